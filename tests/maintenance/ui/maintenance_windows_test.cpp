// The repair and cleanup windows, driven by their controls over a small data root.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/accounting.h"
#include "common/core/table_store.h"
#include "goods/goods.h"
#include "hr/hr.h"
#include "maintenance/core/data_cleanup.h"
#include "maintenance/core/data_repair.h"
#include "maintenance/core/demo_tables.h"
#include "common/core/data_folders.h"
#include "maintenance/ui/cleanup_window.h"
#include "maintenance/ui/demo_data_window.h"
#include "maintenance/ui/repair_window.h"
#include "maintenance/ui/work_progress.h"
#include "partners/partners.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"

namespace maintenance {
namespace {

// Drives the repair, cleanup and demonstration-data controls over small locked tables, then reads
// the tables, files and dialog texts back. The fixture creates the folders and base tables; each
// test adds its own rows before it uses the window, and closes the shared session so that the
// window can open the same tables. Dialogs are answered and recorded by a DialogScript that lives
// for the presses it covers. The last test needs no tables and feeds a progress bar directly.
constexpr const char* kPw = "pw";

// Holds the context and table session for the window tests. Customer and goods tables start empty,
// while the warehouse table has one row, 401.
class MaintenanceWindows : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        for (const char* f : {"spk", "khk", "lsk", "hsk", "xsk", "cgk", "cwk"}) ASSERT_TRUE(rt::createFolder(f));
        ctx.dbPieceKey = "maintenance-test-key";
        // The table password is the second key piece here, at index 1, and the first is left
        // empty. Swapping them would leave the windows without the password the tables were made
        // with.
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPw, ctx.dbPieceKey))};
        testsupport::makeLockedTable(session, partners::customerTable().programPath(), partners::customerTable().fields, kPw);
        testsupport::makeLockedTable(session, goods::warehouseTable().programPath(), goods::warehouseTable().fields, kPw);
        ASSERT_TRUE(common::TableStore<goods::WarehouseRecord>(session, goods::warehouseTable().programPath(), kPw)
                        .append({401, "一库", ""}));
        testsupport::makeLockedTable(session, goodsPath(), goods::goodsTable().fields, kPw);
    }
    static std::string goodsPath() { return goods::goodsTable().programPath(); }
    // Adds goods G0 to G(count-1), all with the same flags, in one batch. Nothing counts as
    // written until the commit succeeds, and the table is closed afterwards for the window's own
    // use.
    void addGoods(int count, const std::string& flags) {
        ASSERT_TRUE(session.open(goodsPath(), kPw));
        rt::TableBatch batch = session.batch();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(session.appendBlank());
            ASSERT_TRUE(session.replace({{goods::kGoodsCode, rt::Value("G" + std::to_string(i))},
                                         {goods::kGoodsFlags, rt::Value(flags)}}));
        }
        ASSERT_TRUE(batch.commit());
        session.close(goodsPath());
    }
    common::ModuleContext ctx;
    rt::TableSession session;
};

TEST_F(MaintenanceWindows, RepairListsTheErrorsWithTheBarFollowingTheGoods) {
    // The 9 in the last flag field is what the repair reports as 扩展方式错误, once for each of the 150
    // goods.
    addGoods(150, "0|0|0|0|0|0|0|9");
    RepairWindow window(ctx);
    auto* bar = drive::find<QProgressBar>(&window, "进度条1");
    auto* start = drive::find<QPushButton>(&window, "按钮2");
    std::vector<int> values;
    bool disabledMeanwhile = true;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        // The ends are left out: at 0 the run may not have begun, and at 100 it may already be
        // over.
        if (v > 0 && v < 100 && start->isEnabled()) disabledMeanwhile = false;
    });
    drive::click(start);
    const QString box = drive::find<QPlainTextEdit>(&window, "错误汇总框")->toPlainText();
    EXPECT_EQ(box.count("扩展方式错误"), 150);
    EXPECT_TRUE(box.startsWith("扩展方式错误    商品编号：G0"));
    EXPECT_EQ(bar->value(), 100);
    // More than ten moves show that the bar follows the goods instead of jumping from start to
    // end.
    EXPECT_GT(values.size(), 10u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(start->isEnabled());

    // The first run also corrected the flags, so a second run over the same goods finds nothing.
    drive::click(start);
    EXPECT_EQ(drive::find<QPlainTextEdit>(&window, "错误汇总框")->toPlainText(), "没有错误");
}

TEST_F(MaintenanceWindows, RepairShowsTheTableErrorWhenAGoodsTableDoesNotOpen) {
    // Makes the goods table again under another password, so the one in ctx no longer opens it.
    testsupport::makeLockedTable(session, goodsPath(), goods::goodsTable().fields, "other");
    RepairWindow window(ctx);
    rt::DialogScript script;
    drive::click(drive::find<QPushButton>(&window, "按钮2"));
    ASSERT_EQ(script.shownTexts().size(), 1u);
    EXPECT_NE(script.shownTexts()[0], kNoRepairErrors);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    // A table that cannot be read must not pass for one without errors, so the box stays empty
    // instead of saying so.
    EXPECT_TRUE(drive::find<QPlainTextEdit>(&window, "错误汇总框")->toPlainText().isEmpty());
}

TEST_F(MaintenanceWindows, CleanupChecksItsInputsBeforeAnyWork) {
    CleanupWindow window(ctx);
    rt::DialogScript script;
    auto* from = drive::find<rt::DateBox>(&window, "日期框3");
    auto* to = drive::find<rt::DateBox>(&window, "日期框4");
    from->setValue({2025, 6, 10});
    to->setValue({2026, 3, 2});
    // The end date takes the year of the start date and keeps its month and day: 2026-03-02
    // becomes 2025-03-02, which lies before 2025-06-10.
    EXPECT_EQ(to->value(), (rt::DateTime{2025, 3, 2}));

    drive::click(drive::find<QPushButton>(&window, "按钮2"));
    // This choice needs an account, and the fixture makes no account table to choose one from.
    drive::click(drive::find<QRadioButton>(&window, "单选框6"));
    drive::click(drive::find<QPushButton>(&window, "按钮2"));
    // Cancel ends the restore at its question, so no result text follows in the list below.
    script.answerMessage(rt::kCancel, kRestoreQuestion);
    drive::click(drive::find<QPushButton>(&window, "按钮1"));
    EXPECT_EQ(script.shownTexts(),
              (std::vector<std::string>{kWrongBillPeriod, kChooseCleanupItem, kChooseAccount, kRestoreQuestion}));
}

TEST_F(MaintenanceWindows, DemoDatabaseHidesTheDataAndTheRestoreBringsItBack) {
    // The templates: template-fresh tables of every folder the demonstration data writes.
    std::string error;
    ASSERT_TRUE(demotest::makeTemplateFreshTables(kPw, &error)) << error;
    // The templates are copies of the live tables while these are still empty, so the ys folder
    // must be filled before any demonstration data is written.
    for (const char* f : {"rsk", "gyk", "hsk", "khk", "spk", "tck"})
        ASSERT_TRUE(common::copyDirectory(at(f), at(std::string("ys/") + f)));
    // Two different file names in the same folder tell the user's data from the template after
    // each switch.
    put("xsk/real.edb", "real bill");
    put("ys/xsk/template.edb", "template");
    CleanupWindow window(ctx);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kRestoreQuestion);
        drive::click(drive::find<QPushButton>(&window, "按钮1"));
        // Nothing has been set aside yet, so even a confirmed restore has to report failure.
        EXPECT_EQ(script.shownTexts().back(), kCleanupRestoreFailed);
    }
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, kDemoQuestion);
        drive::click(drive::find<QPushButton>(&window, "大清理按钮1"));
        // The whole xsk folder is exchanged: the real bill disappears and the template file takes
        // its place.
        EXPECT_FALSE(rt::exists("xsk/real.edb"));
        EXPECT_TRUE(rt::exists("xsk/template.edb"));
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kDemoQuestion, kLoaded}));
        EXPECT_EQ(drive::find<QLabel>(&window, "标签1")->text().toStdString(), kLoaded);
        EXPECT_EQ(testsupport::tableRecords(partners::supplierTable().programPath(), kPw).size(), 2000u);
    }
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kRestoreQuestion);
        drive::click(drive::find<QPushButton>(&window, "按钮1"));
        EXPECT_EQ(script.shownTexts().back(), kCleanupRestored);
        EXPECT_EQ(testsupport::fileBytes("xsk/real.edb"), "real bill");
        // The 2000 demonstration suppliers are gone again, because the restored table is the empty
        // one from before.
        EXPECT_TRUE(testsupport::tableRecords(partners::supplierTable().programPath(), kPw).empty());
    }
}

TEST_F(MaintenanceWindows, AFailedSupplierAppendShowsTheTableErrorAndNoLoadedNotice) {
    // Template suppliers one field short: every supplier append fails.
    std::string error;
    ASSERT_TRUE(demotest::makeTemplateFreshTables(kPw, &error)) << error;
    const std::string suppliers = partners::supplierTable().programPath();
    auto fields = partners::supplierTable().fields;
    fields.pop_back();
    testsupport::makeLockedTable(session, suppliers, fields, kPw);
    ASSERT_TRUE(session.open(suppliers, kPw));
    // The vector has as many values as the full table has fields, one more than this short table.
    // The append fails as the window's will, and yields the exact text to expect.
    ASSERT_FALSE(session.append(std::vector<rt::Value>(fields.size() + 1, rt::Value("x"))));
    // Read before closeAll, while the failed append is still the session's latest action.
    const std::string tableError = session.lastError();
    session.closeAll();
    // Copied only after the supplier table was shortened, so the template carries the fault into
    // the demonstration run.
    for (const char* f : {"rsk", "gyk", "hsk", "khk", "spk", "tck"})
        ASSERT_TRUE(common::copyDirectory(at(f), at(std::string("ys/") + f)));
    CleanupWindow window(ctx);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, kDemoQuestion);
        drive::click(drive::find<QPushButton>(&window, "大清理按钮1"));
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kDemoQuestion, tableError}));
        EXPECT_FALSE(drive::find<QLabel>(&window, "标签1")->isVisible());
        // The steps before stand; nothing after the suppliers ran.
        EXPECT_EQ(testsupport::tableRecords(hr::departmentTable().programPath(), kPw).size(), 175u);
        EXPECT_TRUE(testsupport::tableRecords(suppliers, kPw).empty());
        EXPECT_TRUE(testsupport::tableRecords(partners::customerTable().programPath(), kPw).empty());
    }
    // The window runs on, and the data waits in qlk for 清理库恢复.
    rt::DialogScript script;
    script.answerMessage(rt::kOk, kRestoreQuestion);
    drive::click(drive::find<QPushButton>(&window, "按钮1"));
    EXPECT_EQ(script.shownTexts().back(), kCleanupRestored);
}

TEST_F(MaintenanceWindows, VoucherCleanupByAccountOffersTheChart) {
    testsupport::makeLockedTable(session, accounting::firstLevelAccountTable().pathIn("hsk"),
                                 accounting::firstLevelAccountTable().fields, kPw);
    ASSERT_TRUE(common::TableStore<accounting::FirstLevelAccount>(session, accounting::firstLevelAccountTable().pathIn("hsk"), kPw)
                    .appendAll({{"现金", "真", "xj"}, {"银行存款", "真", "yhck"}}));
    const std::string store = accounting::voucherLineTable().pathIn("hsk");
    testsupport::makeLockedTable(session, store, accounting::voucherLineTable().fields, kPw);
    // Voucher 1 has a line on each account, voucher 2 a single line on 银行存款.
    for (auto [number, account] : {std::pair{1, "现金"}, {1, "银行存款"}, {2, "银行存款"}}) {
        accounting::VoucherLine l;
        l.year = 2025;
        l.month = 5;
        l.day = 1;
        l.number = number;
        l.firstLevel = l.posted = account;
        ASSERT_TRUE(accounting::appendVoucherLine(session, store, kPw, l));
    }
    session.closeAll();
    // Built after the accounts are stored, since the list is expected to be filled as soon as the
    // window exists.
    CleanupWindow window(ctx);
    auto* accounts = drive::find<QComboBox>(&window, "组合框70");
    ASSERT_EQ(accounts->count(), 2);
    accounts->setCurrentIndex(0);
    drive::click(drive::find<QRadioButton>(&window, "单选框6"));
    rt::DialogScript script;
    script.answerMessage(rt::kYes, kVoucherPeriodQuestion);
    drive::click(drive::find<QPushButton>(&window, "按钮2"));
    EXPECT_EQ(script.shownTexts().back(), kDeleted);
    // Whole vouchers are deleted, not single lines. Voucher 1 touches 现金 and loses both its lines,
    // and of the three only the line of voucher 2 remains.
    EXPECT_EQ(testsupport::tableRecords(store, kPw).size(), 1u);
}

// A bar that follows a run of many quick steps moves, and repaints, only in its whole steps, in
// order, and its last paint shows the end of the run.
TEST(WorkProgressBar, MovesAndRepaintsOnlyInItsShownSteps) {
    struct Case {
        int shownStep, steps;
        std::vector<int> expected;  // the values the bar takes after 0, in order
    };
    std::vector<int> everyPercent, everyFifth;
    for (int v = 1; v <= 100; ++v) everyPercent.push_back(v);
    for (int v = 5; v <= 100; v += 5) everyFifth.push_back(v);
    // The last value is 100 even where the step does not divide it: a step of 30 over 4003 gives
    // 30, 60, 90, 100. With only two steps, the first stands at 50 percent and shows as 30, and
    // the second ends at 100.
    const std::vector<Case> cases = {
        {1, 997, everyPercent}, {kDemoBarStep, 997, everyFifth}, {30, 4003, {30, 60, 90, 100}}, {30, 2, {30, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.shownStep) + " over " + std::to_string(c.steps));
        QWidget window;
        window.resize(200, 38);
        auto* bar = new QProgressBar(&window);
        bar->setGeometry(8, 9, 184, 20);
        window.show();
        std::vector<int> values, painted;
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
        // Notes the bar's value at each paint event. Returning false lets the event go on to the
        // bar, so it still paints as usual.
        struct PaintLog : QObject {
            QProgressBar* bar;
            std::vector<int>* painted;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) painted->push_back(bar->value());
                return false;
            }
        } log;
        log.bar = bar;
        log.painted = &painted;
        {
            WorkProgress progress(bar, {}, {}, c.shownStep);
            // Drops whatever the constructor did to the bar, leaving only the values of the run.
            values.clear();
            bar->installEventFilter(&log);
            // Counts from 1 up to and including the total; the final call is the one that brings
            // the bar to 100.
            for (int done = 1; done <= c.steps; ++done) progress.step(done, c.steps);
        }
        const std::vector<int>& expected = c.expected;
        EXPECT_EQ(values, expected);
        // One paint for each value at most (and none between), and the last shows 100.
        ASSERT_FALSE(painted.empty());
        // One extra paint is allowed beyond the value changes, for instance a first paint at 0.
        EXPECT_LE(painted.size(), expected.size() + 1);
        EXPECT_EQ(painted.back(), 100);
        EXPECT_TRUE(std::is_sorted(painted.begin(), painted.end()));
    }
}

}  // namespace
}  // namespace maintenance
