// The statistics entry's query kinds open their windows, each on its own copy of the context.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "common/core/year_letters.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "statistics/statistics_windows.h"
#include "support/data_root_test.h"

namespace {

// Creates the data folders without any tables and a context that names them, then lets the
// module's entry open the windows. A test finds its window by type among the visible top-level
// widgets.
class QueryWindowsLaunch : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        rt::setClockForTests([] { return rt::DateTime{2026, 1, 10, 9}; });
        for (const char* f : {"spk", "khk", "gyk", "xsk", "cgk", "cwk", "lsk"}) rt::createFolder(f);
        ctx.goodsFolder = "spk";
        ctx.customerFolder = "khk";
        ctx.supplierFolder = "gyk";
        ctx.salesDocFolder = "xsk";
        ctx.purchaseDocFolder = "cgk";
        ctx.financeDocFolder = "cwk";
    }
    void TearDown() override {
        // Closing one window may take others with it (the panel goes with its statistics window).
        std::vector<QPointer<QWidget>> open;
        // The windows are gathered as QPointers before the first is deleted. One that goes down
        // with another turns null here, and deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<rt::Window*>(w)) open.emplace_back(w);
        for (const auto& w : open) delete w.data();
        DataRootTest::TearDown();
    }
    template <class T>
    static T* openWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
        return nullptr;
    }

    common::ModuleContext ctx;
};

TEST_F(QueryWindowsLaunch, KindThreeOpensTheFundDocumentQueryOnTheFinanceFolder) {
    // Type 0 with kind 3 leads to this window. No year is passed, so the path below takes its
    // letters from the clock's 2026.
    statistics::openStatisticsModule(ctx, 0, 3);
    auto* w = openWindow<statistics::FundDocQueryWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->yearTablePath(), "cwk\\" + common::yearToLetters(2026) + "cwltt.edb");
}

TEST_F(QueryWindowsLaunch, TheReconciliationSummaryIsModalAndChangesNoOtherWindowsYear) {
    rt::DialogScript script;  // the missing tables are reported and answered
    statistics::openStatisticsModule(ctx, 1, 0);
    auto* goods = openWindow<statistics::GoodsStatisticsWindow>();
    ASSERT_NE(goods, nullptr);
    // The goods window is moved to 2025 while the clock says 2026. If the summary shared its
    // state, opening it would bring the goods window back to 2026, and the last two checks would
    // show it.
    statistics::setStatisticsYear(goods->state(), statistics::statisticsContext(ctx), 2025);
    const std::string before = goods->state().billHeaderPath;

    std::string openedOn;
    // The handler is registered before the entry is called, because a modal window holds that call
    // until it is closed. The handler notes the year and closes the window, which lets the test go
    // on.
    rt::onModalShown("ReconciliationSummaryWindow", [&](QWidget* w) {
        auto* summary = qobject_cast<statistics::ReconciliationSummaryWindow*>(w);
        ASSERT_NE(summary, nullptr);
        openedOn = summary->yearPrefix();
        summary->close();
    });
    statistics::openStatisticsModule(ctx, 0, 1);
    // openedOn is empty until the handler runs, so this also fails if the summary was never shown.
    EXPECT_EQ(openedOn, common::yearToLetters(2026));
    EXPECT_EQ(goods->state().yearPrefix, common::yearToLetters(2025));
    EXPECT_EQ(goods->state().billHeaderPath, before);
}

}  // namespace
