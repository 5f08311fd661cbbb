// The cost allocation window and the allocation scheme editor, driven as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "../core/allocation_fixture.h"
#include "accounting/ledgers/ui/allocation_scheme_window.h"
#include "accounting/ledgers/ui/cost_allocation_window.h"
#include "common/core/table_store.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"

namespace accountingtest {
namespace {

using namespace accounting;

// Drives both windows over tables built by the allocation fixture, through the controls a user
// would touch. A test opens a window on a voucher line's amounts and side, edits the grid or picks
// a scheme, and clicks. It then compares the share cells, the messages caught by a DialogScript
// and the stored rows that work() gives as text. Both windows are given session_, which is
// declared before them so that it outlives them, and TearDown destroys them before the base
// fixture takes down its own state.
class CostAllocationWindowTest : public AllocationFixture {
protected:
    void TearDown() override {
        window_.reset();
        schemes_.reset();
        AllocationFixture::TearDown();
    }
    // The new window is built before the assignment destroys the old one. A reference from an
    // earlier call dangles afterwards, while grid() and shares() look the grid up again and follow
    // the newest window.
    CostAllocationWindow& open(double debit, double credit, const std::string& direction) {
        window_ = std::make_unique<CostAllocationWindow>(session_, folder(), kPassword,
                                                         request(debit, credit, direction, 1));
        return *window_;
    }
    AllocationSchemeWindow& openSchemes(const std::string& account) {
        schemes_ = std::make_unique<AllocationSchemeWindow>(session_, folder(), kPassword, account);
        return *schemes_;
    }
    rt::Grid* grid() { return rt::find<rt::Grid>(window_.get(), "高级表格1"); }
    // Reads row 1 from the first column after the fixed ones, which in these tests means columns
    // 10 to 12.
    std::vector<std::string> shares() {
        std::vector<std::string> out;
        for (int c = kMultiColumnFixedFieldCount; c < grid()->colCount(); ++c) out.push_back(grid()->text(1, c));
        return out;
    }

    rt::TableSession session_;
    std::unique_ptr<CostAllocationWindow> window_;
    std::unique_ptr<AllocationSchemeWindow> schemes_;
};

// On the debit side the amount to split is debit minus credit, so a credit of 0.10 shows as 0 -
// 0.10 = -0.1.
TEST_F(CostAllocationWindowTest, ShowsTheLineAndWritesNothingUntilSaved) {
    CostAllocationWindow& w = open(0, 0.10, kDebitSide);
    ASSERT_TRUE(w.loadResult());
    EXPECT_EQ(w.caption(), kCostAllocationTitle);
    auto* amount = rt::find<QLineEdit>(&w, "编辑框1");
    EXPECT_EQ(amount->text(), "-0.1");
    EXPECT_TRUE(amount->isReadOnly());
    ASSERT_EQ(grid()->colCount(), 13);
    ASSERT_EQ(grid()->rowCount(), 2);
    // The fixed columns stay in the grid at width 0, so column numbers still match the stored
    // fields and the shares start at 10.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(grid()->columnWidth(c), 0) << c;
    EXPECT_EQ(grid()->text(0, 10), "工资");
    EXPECT_EQ(grid()->text(0, 12), "水电");
    EXPECT_GT(grid()->columnWidth(10), 0);
    EXPECT_EQ(grid()->cellKind(1, 10), rt::CellKind::Numeric);
    EXPECT_TRUE(grid()->cellEditable(1, 10));
    EXPECT_FALSE(grid()->cellEditable(1, 5)) << "the line's own values are not typed here";
    EXPECT_EQ(grid()->text(1, 4), "办公");
    EXPECT_EQ(shares(), (std::vector<std::string>{"0", "0", "0"}));
    w.close();
    EXPECT_EQ(work(), "");
}

// A quarter of 0.10 is 0.025, which does not fit in cents. Shares of 0.03, 0.03 and 0.05 would
// total 0.11, so the first one gives up the extra cent and becomes 0.02. On the debit side the
// same figures are negative.
TEST_F(CostAllocationWindowTest, ASchemeSplitsTheAmountByTheAccountsSide) {
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "季度", {{"工资", "25"}, {"房租", "25"}, {"水电", "50"}}));
    struct Case {
        const char* direction;
        std::vector<std::string> shares;
    };
    for (const Case& c : std::vector<Case>{{"真", {"-0.02", "-0.03", "-0.05"}}, {"假", {"0.02", "0.03", "0.05"}}}) {
        SCOPED_TRACE(c.direction);
        CostAllocationWindow& w = open(0, 0.10, c.direction);
        auto* box = rt::find<rt::ComboBox>(&w, "组合框1");
        // The scheme names are read as the list is about to drop down, so the signal is sent by
        // hand before the items are checked.
        emit box->dropDownAboutToOpen();
        EXPECT_EQ(box->items(), std::vector<std::string>{"季度"});
        box->setText("季度");
        rt::DialogScript script;
        drive::click(&w, "按钮1");
        EXPECT_TRUE(script.shown().empty()) << "a scheme's rounding is corrected without a message";
        EXPECT_EQ(shares(), c.shares);
    }
}

// A scheme table that is there but cannot be read is said when its names are listed and when a
// scheme is applied; the shares stay as they were, not all 0, and nothing is written.
TEST_F(CostAllocationWindowTest, ADamagedSchemeTableIsNamedAndNotApplied) {
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "季度", {{"工资", "25"}, {"房租", "25"}, {"水电", "50"}}));
    const std::string file = place().schemePath();
    const std::string message = common::damagedTableMessage(file);
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // Both sessions are closed before the file is damaged, so the window does not work from a
        // table opened while it was still whole.
        session_.closeAll();
        fx_.closeAll();
        const testsupport::DamagedTableFile damaged(file, damage, kPassword);
        CostAllocationWindow& w = open(0, 0.10, "真");
        // A typed share makes "left as they were" distinguishable from "reset to 0". It equals the
        // whole amount, so no mismatch message can join the expected ones.
        grid()->setText(1, kMultiColumnFixedFieldCount, "-0.1");
        auto* box = rt::find<rt::ComboBox>(&w, "组合框1");
        rt::DialogScript script;
        emit box->dropDownAboutToOpen();
        EXPECT_TRUE(box->items().empty());
        box->setText("季度");
        drive::click(&w, "按钮1");
        // The first message comes from opening the list, the second from applying the scheme.
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{message, message}));
        EXPECT_EQ(shares(), (std::vector<std::string>{"-0.1", "0", "0"}));
        window_.reset();
        session_.closeAll();
        EXPECT_EQ(work(), "");
        EXPECT_TRUE(damaged.untouched());
    }
}

TEST_F(CostAllocationWindowTest, TypedSharesThatMissTheAmountAreCorrectedAfterSayingSo) {
    CostAllocationWindow& w = open(5, 0, kDebitSide);
    // The typed shares come to 2 + 2 + 0 = 4 against an amount of 5. The missing 1 goes to the
    // first share, which becomes 3.
    grid()->setText(1, 10, "2");
    grid()->setText(1, 11, "2");
    {
        rt::DialogScript script;
        drive::click(&w, "按钮1");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, kAllocationMismatch);
        EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    }
    EXPECT_EQ(shares(), (std::vector<std::string>{"3", "2", "0"}));
    {
        rt::DialogScript script;
        // The shares now add up to 5, so saving has nothing to correct and says nothing.
        drive::click(&w, "按钮2");
        EXPECT_TRUE(script.shown().empty());
    }
    // The stored row holds the ten fixed values and then the three shares, and ends with a
    // semicolon.
    EXPECT_EQ(work(), "2026|3|15|7|办公|5|0|0|1|真|3|2|0;");

    // Opened again, the line shows its stored shares; 保存 corrects typed ones before writing.
    CostAllocationWindow& again = open(5, 0, kDebitSide);
    EXPECT_EQ(shares(), (std::vector<std::string>{"3", "2", "0"}));
    // Now 3 + 2 + 1 = 6 is one too many, and again the first share absorbs the difference, going
    // from 3 to 2.
    grid()->setText(1, 12, "1");
    rt::DialogScript script;
    drive::click(&again, "按钮2");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kAllocationMismatch});
    // There is still a single row: saving the same line again replaces its shares instead of
    // adding a second row.
    EXPECT_EQ(work(), "2026|3|15|7|办公|5|0|0|1|真|2|2|1;");
}

TEST_F(CostAllocationWindowTest, SchemeEditorSavesChecksAndOpensSchemes) {
    // Saved as b and then a, to show that the list is in name order and not in order of saving.
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "b", {{"工资", "100"}}));
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "a", {{"房租", "40"}, {"水电", "60"}}));
    AllocationSchemeWindow& w = openSchemes("管理费用");
    ASSERT_TRUE(w.loadResult());
    EXPECT_EQ(w.caption(), kAllocationSchemeTitle);
    auto* g = rt::find<rt::Grid>(&w, "方案表");
    auto* list = rt::find<rt::ListBox>(&w, "列表框1");
    auto* name = rt::find<QLineEdit>(&w, "编辑框1");
    EXPECT_EQ(g->text(0, 0), "科目名称");
    EXPECT_EQ(g->text(0, 1), "分配比例");
    // Before a scheme is chosen the grid has a heading and one row for each of the account's three
    // columns. Choosing "a" replaces them with that scheme's two rows.
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->text(3, 0), "水电");
    EXPECT_FALSE(g->cellEditable(1, 0));
    EXPECT_TRUE(g->cellEditable(1, 1));
    EXPECT_EQ(list->items(), (std::vector<std::string>{"a", "b"}));

    emit list->chosen(0);
    EXPECT_EQ(name->text(), "a");
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(1, 0), "房租");
    EXPECT_EQ(g->text(2, 1), "60");

    // A new name over the shown rows saves a copy; shares 62.5, 37.5 and an empty one.
    name->setText("新");
    g->setText(1, 1, "62.5");
    g->setText(2, 1, "37.5");
    // The added row has no ratio. It counts as 0 in the sum, 62.5 + 37.5 = 100, and is stored as a
    // share of 0.
    g->appendRow();
    g->setText(3, 0, "工资");
    {
        rt::DialogScript script;
        drive::click(&w, "方案编辑");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kSchemeSaved});
    }
    EXPECT_EQ(list->items(), (std::vector<std::string>{"a", "b", "新"}));
    const auto saved = schemeRows(place(), "管理费用", "新");
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].share, 0);
    {
        rt::DialogScript script;
        drive::click(&w, "方案编辑");
        EXPECT_EQ(list->items().size(), 3u) << "a name is listed once";
        g->setText(1, 1, "60");
        // 60 + 39.99 is 99.99, so this save is refused. The shares are still short when the name
        // is emptied next, yet only the missing name is reported, so the name is checked first.
        g->setText(2, 1, "39.99");
        drive::click(&w, "方案编辑");
        name->setText("");
        drive::click(&w, "方案编辑");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kSchemeSaved, kSchemeSharesNot100, kSchemeNameMissing}));
    }
    // The first share is still 62.5 and not 60, because neither refused save wrote anything.
    EXPECT_EQ(schemeRows(place(), "管理费用", "新")[0].share, 62.5);
}

TEST_F(CostAllocationWindowTest, SchemeEditorRefusesAnAccountWithoutColumnsAndClearsTheNameOnFocus) {
    EXPECT_EQ(openSchemes("财务费用").loadResult().message(), kNoColumnTemplate);
    AllocationSchemeWindow& w = openSchemes("管理费用");
    auto* name = rt::find<QLineEdit>(&w, "编辑框1");
    name->setText("旧");
    // The focus event is sent straight to the box, so the test does not depend on the window being
    // active on the desktop.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(name, &focus);
    EXPECT_EQ(name->text(), "");
}

TEST_F(CostAllocationWindowTest, RatioEditingOpensTheSchemeEditorForTheLinesAccount) {
    CostAllocationWindow& w = open(5, 0, kDebitSide);
    std::string account;
    // The hook has to be in place before the click, since it is what reads and closes the modal
    // editor. It captures a local by reference and is therefore removed before the test ends.
    const int hook = rt::onModalShown(kAllocationSchemeTitle, [&](QWidget* s) {
        account = rt::find<rt::Grid>(s, "方案表")->text(1, 0);
        s->close();
    });
    drive::click(&w, "按钮3");
    rt::removeModalHook(hook);
    // The captured text is the editor's first row, a sub-account of 管理费用, which shows that the
    // editor opened on the line's account.
    EXPECT_EQ(account, "工资");
}

}  // namespace
}  // namespace accountingtest
