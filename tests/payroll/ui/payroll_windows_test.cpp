// The payroll window over a small payroll folder and roster: the set it opens on, the month
// choice without a set, the sheet's labels, the save's question and messages, deleting and adding
// rows, the import, and the account-set editor with its members picked in the employee filter.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "../core/staff_fixture.h"
#include "payroll/core/account_sets.h"
#include "payroll/core/salary_save.h"
#include "payroll/ui/account_set_window.h"
#include "payroll/ui/employee_filter_window.h"
#include "payroll/ui/payroll_window.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/tree.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

namespace paytest {
namespace {

using Texts = std::vector<std::string>;

// Drives the payroll window, the account-set editor and the employee filter over real table files,
// with scripted answers to their dialogs. Tests store sets and sheets through db, make a window
// that reads them, act on it by its commands or by clicks, and then compare the grid, the labels,
// the dialogs shown and the stored records. A script catches dialogs only while it exists, so it
// is made just before the step it watches. Handlers for modal windows are registered before the
// command that opens the window, because that command returns only after the window has closed.
class PayrollWindows : public StaffFixture {
protected:
    // Codes are numbered from 101 by position and not looked up in the roster: 甲, 乙, 丙 get 101 to
    // 103 as there, but a set that begins with 乙 gives it 101.
    void addSet(const std::string& name, Texts members, Texts earnings, Texts deductions) {
        payroll::PayrollSetRecord set;
        set.name = name;
        set.members = std::move(members);
        set.earnings = std::move(earnings);
        set.deductions = std::move(deductions);
        for (size_t i = 0; i < set.members.size(); ++i) set.codes.push_back(std::to_string(101 + i));
        payroll::PayrollSetStore store(db, ctx.setsPath(), kPassword);
        ASSERT_TRUE(store.save(set)) << store.lastError();
    }
    void addShopSet() { addSet("门店", {"甲", "乙", "丙"}, {"底薪", "提成", "补贴"}, {"社保", "个税"}); }
    // A list that cannot be read comes back as an empty one, so a test that expects sets fails on
    // its size instead of dereferencing nothing.
    std::vector<payroll::PayrollSetRecord> storedSets() {
        payroll::PayrollSetStore store(db, ctx.setsPath(), kPassword);
        return store.list().value_or(std::vector<payroll::PayrollSetRecord>{});
    }
    static Texts items(const rt::ListBox& l) { return l.items(); }
    // Types a cell as a user does: the grid's edit, then the edit's end.
    static void typeCell(rt::Grid& g, int row, int col, const std::string& text) {
        g.setText(row, col, text);
        // The text alone is not a finished edit; this signal reports it, and the checks on net
        // pay, totals and labels depend on it.
        emit g.cellEdited(row, col);
    }
    // Fills 甲 and 乙 of the shop's sheet with the amounts of the month.
    static void fillShopAmounts(rt::Grid& g) {
        // The same amounts as in the sheet's own tests: 甲 nets 2832.25 and 乙 1937.7, together
        // 4769.95. 丙 stays empty.
        const std::vector<std::pair<int, Texts>> rows = {{2, {"2500", "312.5", "200", "180.25", "0"}},
                                                         {3, {"2000", "", "100", "150", "12.3"}}};
        for (const auto& [row, cells] : rows)
            for (size_t c = 0; c < cells.size(); ++c) typeCell(g, row, static_cast<int>(c) + 1, cells[c]);
    }

    // The test's own session, apart from the windows under test. The helpers and the stores made
    // in the tests share it.
    rt::TableSession db;
};

TEST_F(PayrollWindows, OpensOnTheLastSetAndTheCurrentMonth) {
    addSet("门店", {"甲"}, {"底薪"}, {});
    addSet("后勤", {"乙", "丙"}, {"底薪"}, {"社保"});
    payroll::PayrollWindow w(ctx);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(items(w.setList()), (Texts{"门店", "后勤"}));
    EXPECT_EQ(w.setList().current(), 1);
    // The month list counts from 0, so January is entry 0 and today's month stands one lower than
    // its number.
    EXPECT_EQ(w.monthList().current(), today.month() - 1);
    EXPECT_EQ(w.yearBox().text().toInt(), today.year());
    ASSERT_TRUE(w.hasSheet());
    EXPECT_EQ(w.sheet().names, (Texts{"乙", "丙"}));
    // Two heading rows, the two members of 后勤 and 累计.
    EXPECT_EQ(w.sheetGrid().rowCount(), 5);
    EXPECT_EQ(w.sheetGrid().text(2, 0), "乙");
    EXPECT_EQ(w.labelText("sheetCaptionLabel"),
              std::to_string(today.year()) + "年" + std::to_string(today.month()) + "月份工资表");
    EXPECT_EQ(w.labelText("headCountLabel"), "2");
}

TEST_F(PayrollWindows, WithoutASetChoosingAMonthAsksForOne) {
    payroll::PayrollWindow w(ctx);
    EXPECT_EQ(w.setList().count(), 0);
    EXPECT_EQ(w.sheetGrid().rowCount(), 2);
    rt::DialogScript script;
    // Entry 3 is April. Without a set neither this nor adding a row has a sheet to work on, so
    // both ask for a set and the grid keeps just its two heading rows.
    w.chooseMonth(3);
    w.runPayrollCommand(payroll::PayrollWindow::kAddRow);
    EXPECT_EQ(script.shownTexts(), (Texts{"请在帐套表中选择一个帐套", "请在帐套表中选择一个帐套"}));
    EXPECT_EQ(w.sheetGrid().rowCount(), 2);
}

TEST_F(PayrollWindows, EditsTotalTheSheetAndTheSaveAsksUnderItsTitle) {
    addShopSet();
    payroll::PayrollWindow w(ctx);
    w.yearBox().setText("2025");
    // setCurrent moves the list and chooseMonth then shows that month; the tests make both calls,
    // with the same index. Entry 1 is February.
    w.monthList().setCurrent(1);
    w.chooseMonth(1);
    rt::Grid& g = w.sheetGrid();
    ASSERT_EQ(g.rowCount(), 6);
    ASSERT_EQ(g.colCount(), 7);
    EXPECT_EQ(g.text(0, 1), "应发项目");
    // The heading at row 0, column 4 spans one row and two columns, over 社保 and 个税.
    EXPECT_EQ(g.mergeAt(0, 4), (rt::GridRange{0, 4, 1, 2}));
    // The sheet as loaded holds nothing unsaved; the typed amounts do until the save went through
    // (the lock asks about them).
    EXPECT_FALSE(w.holdsUnsavedInput());
    fillShopAmounts(g);
    EXPECT_TRUE(w.holdsUnsavedInput());
    EXPECT_EQ(g.text(2, 6), "2832.25");
    EXPECT_EQ(g.text(3, 6), "1937.7");
    EXPECT_EQ(w.labelText("earningsLabel"), "5112.50");
    EXPECT_EQ(w.labelText("deductionsLabel"), "342.55");
    EXPECT_EQ(w.labelText("netPayLabel"), "4769.95");
    // A refused text is not kept: the cell shows the sheet's amount again.
    {
        rt::DialogScript script;
        // The ! would split the amount into two cells in the stored text, so it is refused before
        // it reaches the sheet.
        typeCell(g, 2, 1, "25!00");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text.rfind("底薪须是金额", 0), 0u);
    }
    EXPECT_EQ(g.text(2, 1), "2500");
    EXPECT_EQ(w.labelText("netPayLabel"), "4769.95");
    // 累计 and the 合计 column are worked out from the other cells, so neither can be typed into.
    EXPECT_TRUE(g.readOnly(5, 1));
    EXPECT_TRUE(g.readOnly(2, 6));

    const std::string question = "将要保存2025年2的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。";
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "将要保存");
        w.runPayrollCommand(payroll::PayrollWindow::kSave);
        EXPECT_EQ(script.shownTexts(), (Texts{question}));
    }
    // Cancelling must leave the table empty and the typed amounts still marked as unsaved.
    EXPECT_TRUE(testsupport::tableRecords(ctx.sheetsPath(), kPassword).empty());
    EXPECT_TRUE(w.holdsUnsavedInput());
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "将要保存");
        w.runPayrollCommand(payroll::PayrollWindow::kSave);
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[0].text, question);
        EXPECT_EQ(script.shown()[0].title, "请认真核对时间");
        EXPECT_EQ(script.shown()[0].buttons, rt::kButtonsOkCancel);
        EXPECT_EQ(script.shown()[1].text, "保存成功");
    }
    EXPECT_FALSE(w.holdsUnsavedInput());
    const auto records = testsupport::tableRecords(ctx.sheetsPath(), kPassword);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("表头"), "甲!乙!丙&底薪!提成!补贴!社保!个税");
    // The number of earnings, which marks where the deductions begin in the list of titles above.
    EXPECT_EQ(records[0].at("分割号"), "3");
    // The save also writes the month's voucher, here as two records in the voucher store.
    EXPECT_EQ(testsupport::tableRecords(ctx.voucherStorePath(), kPassword).size(), 2u);

    // The saved month comes back with its amounts.
    w.chooseSet(0);
    EXPECT_EQ(w.sheetGrid().text(2, 2), "312.5");
    EXPECT_EQ(w.labelText("netPayLabel"), "4769.95");
}

// The sheet lives in the window until 保存: another month or set shown over typed amounts, or the
// window closed, lets them go without a question (only the lock and the exit ask about them).
TEST_F(PayrollWindows, TypedAmountsGoWithoutAQuestionWhenTheSheetIsReplacedOrTheWindowCloses) {
    addShopSet();
    payroll::PayrollWindow w(ctx);
    w.show();
    w.yearBox().setText("2025");
    // Each step is one way of leaving a sheet with typed amounts. Closing comes last, since the
    // other steps need the window open.
    const std::function<void()> steps[] = {
        [&] {
            w.monthList().setCurrent(2);
            w.chooseMonth(2);
            EXPECT_FALSE(w.holdsUnsavedInput());
        },
        [&] {
            w.chooseSet(0);
            EXPECT_FALSE(w.holdsUnsavedInput());
        },
        [&] { EXPECT_TRUE(w.close()); },
    };
    for (const auto& step : steps) {
        // Goes back to February and types again before each step, because the step before has
        // dropped the amounts.
        w.monthList().setCurrent(1);
        w.chooseMonth(1);
        fillShopAmounts(w.sheetGrid());
        ASSERT_TRUE(w.holdsUnsavedInput());
        rt::DialogScript script;
        step();
        // front() is safe to write here: the streamed text is evaluated only when the check fails,
        // and then at least one dialog was shown.
        EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
    }
}

TEST_F(PayrollWindows, NoSheetIsSavedWithoutOneOrAfterAFailedMonthLoad) {
    {
        payroll::PayrollWindow w(ctx);
        rt::DialogScript script;
        w.runPayrollCommand(payroll::PayrollWindow::kSave);
        // Nothing is stored yet, so the window has no sheet. The save stops at this message and
        // never reaches its question.
        EXPECT_EQ(script.shownTexts(), (Texts{"请在帐套表中选择一个帐套"}));
    }
    addShopSet();
    payroll::PayrollWindow w(ctx);
    w.yearBox().setText("2025");
    w.monthList().setCurrent(1);
    w.chooseMonth(1);
    fillShopAmounts(w.sheetGrid());
    ASSERT_TRUE(w.hasSheet());
    // March cannot be read: February's sheet must not stay behind to be saved as March's.
    put("gzk/gzjl.edb", "not a table");
    {
        rt::DialogScript script;
        w.monthList().setCurrent(2);
        w.chooseMonth(2);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    }
    // A failed load drops the sheet and clears the grid to its headings, so the save below is
    // refused with the same message as when no set is chosen.
    EXPECT_FALSE(w.hasSheet());
    EXPECT_EQ(w.sheetGrid().rowCount(), 2);
    {
        rt::DialogScript script;
        w.runPayrollCommand(payroll::PayrollWindow::kSave);
        EXPECT_EQ(script.shownTexts(), (Texts{"请在帐套表中选择一个帐套"}));
    }
    // Neither refused save may have written a voucher, as a voucher without its sheet would book
    // wages that nobody stored.
    EXPECT_TRUE(testsupport::tableRecords(ctx.voucherStorePath(), kPassword).empty());
}

TEST_F(PayrollWindows, RowsAreDeletedOnlyWhereEmployeesStandAndAddedThroughTheFilter) {
    addShopSet();
    payroll::PayrollWindow w(ctx);
    rt::Grid& g = w.sheetGrid();
    fillShopAmounts(g);
    // Row 1 is a heading and row 5 is 累计; with three employees only rows 2 to 4 can be deleted.
    for (int row : {1, 5}) {
        SCOPED_TRACE(row);
        g.setCursor(row, 0);
        rt::DialogScript script;
        w.runPayrollCommand(payroll::PayrollWindow::kDeleteRow);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "请选择要删除的职工姓名！");
        EXPECT_EQ(script.shown()[0].icon, rt::kIconInformation);
        EXPECT_EQ(g.rowCount(), 6);
    }
    // The cursor stands on an amount, not on the name: the row alone decides who is deleted.
    g.setCursor(3, 1);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "将要删除乙本月帐户，继续操作吗？");
        w.runPayrollCommand(payroll::PayrollWindow::kDeleteRow);
    }
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.text(3, 0), "丙");
    // With 乙 gone and 丙 empty, the overall net pay is that of 甲 alone.
    EXPECT_EQ(g.text(4, 6), "2832.25");

    // 甲 stands in the sheet already: the filter asks, and OK adds a second row above 累计.
    rt::onModalShown("SheetEmployeeFilterWindow", [](QWidget* win) {
        auto* names = drive::find<rt::CheckedListBox>(win, "所有名框");
        ASSERT_NE(names, nullptr);
        drive::click(win, "全部显示按钮1");  // 清空
        EXPECT_EQ(names->count(), 0);
        drive::click(win, "全部显示按钮");
        // The filter offers the whole roster of five, not just the members of the set.
        EXPECT_EQ(names->count(), 5);
        drive::click(win, "按钮1");  // nobody highlighted: nothing happens, the window stays
        EXPECT_TRUE(win->isVisible());
        // Entry 0 is 甲, whose name is already on the sheet and therefore brings up the question
        // about duplicates.
        names->setCurrent(0);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "姓名重复，还要继续添加吗？");
        drive::click(win, "按钮1");
    });
    w.runPayrollCommand(payroll::PayrollWindow::kAddRow);
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.text(4, 0), "甲");
    EXPECT_EQ(g.text(5, 0), "累计");
    // The head count goes by rows, not by distinct names: 甲, 丙 and 甲 again make 3.
    EXPECT_EQ(w.labelText("headCountLabel"), "3");
}

TEST_F(PayrollWindows, TheButtonsOpenTheFillOnAnItemColumnThePayslipsAndTheStatistics) {
    addShopSet();
    payroll::PayrollWindow w(ctx);
    // Column 0 holds the names and column 6 is 合计. Neither is an item that can be filled, so a
    // message appears and no window opens.
    for (int col : {0, 6}) {
        SCOPED_TRACE(col);
        w.sheetGrid().setCursor(2, col);
        rt::DialogScript script;
        w.runPayrollCommand(payroll::PayrollWindow::kFill);
        EXPECT_EQ(script.shownTexts(), (Texts{"请将光标置于工资表对应列中"}));
        EXPECT_EQ(w.findChild<QWidget*>("SalaryFillWindow"), nullptr);
    }
    // Column 5, 个税, is the last item before 合计 and so the highest column that may be filled.
    w.sheetGrid().setCursor(2, 5);
    w.runPayrollCommand(payroll::PayrollWindow::kFill);
    // The fill, payslip and statistics windows do not block: each command returns at once, and its
    // window is then found as a child of the payroll window.
    EXPECT_NE(w.findChild<QWidget*>("SalaryFillWindow"), nullptr);
    w.runPayrollCommand(payroll::PayrollWindow::kPayslips);
    EXPECT_NE(w.findChild<QWidget*>("PayslipWindow"), nullptr);
    w.runTool(payroll::PayrollWindow::kStatistics);
    EXPECT_NE(w.findChild<QWidget*>("PayrollStatsWindow"), nullptr);
    // 打印表格 prints the grid under the sheet's caption.
    auto& sink = rt::printSinkForTests();
    sink.clear();
    w.runPayrollCommand(payroll::PayrollWindow::kPrintSheet);
    ASSERT_NE(sink.lastJob(), nullptr);
    ASSERT_FALSE(sink.lastJob()->pages.empty());
    EXPECT_EQ(sink.lastJob()->pages[0].title, w.labelText("sheetCaptionLabel"));
    EXPECT_NE(sink.dump().find("应发项目"), std::string::npos);
    // 打印设置 edits the sheet's page settings, section [工资表] of the payroll folder's dycc.ini.
    int settingsOpened = 0;
    rt::onModalShown("GridPrintSettingsWindow", [&](QWidget* win) {
        ++settingsOpened;
        EXPECT_EQ(win->windowTitle().toStdString(), "打印设置");
        win->close();
    });
    w.runTool(payroll::PayrollWindow::kPrintSettings);
    // The checks inside the handler run only if the settings window appears. Without this count
    // the test would pass even if it never opened.
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(PayrollWindows, AnImportShowsAnotherMonthUnderTheWindowsOwnCaption) {
    addShopSet();
    payroll::SalarySheetStore sheets(db, ctx.sheetsPath(), kPassword);
    // The net pay is 1 + 2 + 3 - 4 - 5 = -3, a negative amount that is stored like others. The
    // body has a blank row beyond its single name, and the imported sheet still lists only 甲.
    ASSERT_TRUE(sheets.save({"门店", "2023", "4", "1!2!3!4!5!-3&!!!!!&1!2!3!4!5!-3", "甲&底薪!提成!补贴!社保!个税",
                             "3", "6", "9"}));
    payroll::PayrollWindow w(ctx);
    // The window stands on May 2024, as entry 4 is the fifth month, while the import below asks
    // for April 2023.
    w.yearBox().setText("2024");
    w.monthList().setCurrent(4);
    w.chooseMonth(4);
    rt::onModalShown("SalaryImportWindow", [](QWidget* win) {
        drive::find<QLineEdit>(win, "年框")->setText("2023");
        drive::find<QLineEdit>(win, "月框")->setText("4");
        drive::click(win, "按钮1");
        win->close();
    });
    w.runPayrollCommand(payroll::PayrollWindow::kImport);
    EXPECT_EQ(w.sheet().names, (Texts{"甲"}));
    EXPECT_EQ(w.sheetGrid().text(2, 1), "1");
    // Only the names and amounts come from the imported month. The window stays on its own year
    // and month.
    EXPECT_EQ(w.labelText("sheetCaptionLabel"), "2024年5月份工资表");
}

TEST_F(PayrollWindows, ASetSavedWithEmptyAccountsTakesTheDefaultsAndItsMembersTheirCodes) {
    int reloads = 0;
    payroll::AccountSetWindow w(ctx, [&] { ++reloads; });
    {
        rt::DialogScript script;
        script.answerInput("门店", "填写帐套名称");
        // The first call lists 门店, the second is refused because the name is taken, and the third
        // gets an empty name and ends without a message. The list therefore keeps one set.
        w.newSet();
        script.answerInput("门店", "填写帐套名称");
        w.newSet();
        script.answerInput("", "填写帐套名称");
        w.newSet();
        EXPECT_EQ(script.shownTexts(), (Texts{"填写帐套名称", "填写帐套名称", "名称重复，请修改", "填写帐套名称"}));
    }
    auto* sets = drive::find<rt::ListBox>(&w, "结构列表");
    EXPECT_EQ(items(*sets), (Texts{"门店"}));

    rt::onModalShown("EmployeeFilterWindow", [](QWidget* win) {
        auto* tree = drive::find<rt::Tree>(win, "部门树型框");
        auto* names = drive::find<rt::CheckedListBox>(win, "所有名框");
        ASSERT_TRUE(tree && names);
        ASSERT_EQ(tree->itemCount(), 4);
        // Moving off the tree first makes the choice of entry 0 a real change, even if the tree
        // already stood on it.
        tree->setCurrent(-1);
        tree->setCurrent(0);  // 门店 and the departments below it
        // 乙 belongs to 门店\东店, below the chosen department. 丁 of 门店二部 is left out, though that
        // title begins with the same characters, so a plain comparison of prefixes would be wrong.
        EXPECT_EQ(names->items(), (Texts{"甲", "乙", "丙"}));
        drive::click(drive::find<QCheckBox>(win, "选择框1"));
        drive::click(win, "按钮2");
        names->checkAll(false);
        // Entry 1 is 乙, who was already taken over with the others, so adding again must not list
        // the name twice.
        names->setChecked(1, true);
        drive::click(win, "按钮2");  // 乙 again adds nothing
        EXPECT_EQ(drive::find<rt::ListBox>(win, "已选名框")->items(), (Texts{"甲", "乙", "丙"}));
        drive::click(win, "按钮1");
    });
    w.editMembers();
    EXPECT_EQ(items(*drive::find<rt::ListBox>(&w, "员工列表")), (Texts{"甲", "乙", "丙"}));
    // The codes come from the roster along with the names and must stay in the same order, since a
    // set stores the two as separate lists.
    EXPECT_EQ(items(*drive::find<rt::ListBox>(&w, "编号列表")), (Texts{"101", "102", "103"}));
    auto* status = drive::find<rt::StatusBar>(&w, "状态条1");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->partText(1), "门店");
    // This part of the status bar shows how many members the set has.
    EXPECT_EQ(status->partText(7), "3");

    {
        rt::DialogScript script;
        drive::find<QLineEdit>(&w, "应发框")->setText("底!薪");
        w.addEarning();
        EXPECT_EQ(script.shownTexts(), (Texts{"名称含有非法字符"}));
    }
    // A pasted line break or tab would cut the item's column head and its payslip line.
    for (const auto& [pasted, message] : {std::pair<std::string, std::string>{"甲\n乙", "填写有误：工资项目不能含换行"},
                                          {"甲\t乙", "填写有误：工资项目不能含制表符"}}) {
        rt::DialogScript script;
        drive::find<QLineEdit>(&w, "应发框")->setText(QString::fromStdString(pasted));
        w.addEarning();
        EXPECT_EQ(script.shownTexts(), (Texts{message}));
        EXPECT_TRUE(items(*drive::find<rt::ListBox>(&w, "应发列表")).empty()) << message;
    }
    drive::find<QLineEdit>(&w, "应发框")->setText("底薪");
    w.addEarning();
    {
        rt::DialogScript script;
        w.saveSet();
        EXPECT_EQ(script.shownTexts(), (Texts{"保存完成"}));
    }
    const auto stored = storedSets();
    ASSERT_EQ(stored.size(), 1u);
    // No account was entered in this test, so the save itself fills in 管理费用 and 工资.
    EXPECT_EQ(stored[0].firstLevel, "管理费用");
    EXPECT_EQ(stored[0].detail, "工资");
    EXPECT_EQ(stored[0].members, (Texts{"甲", "乙", "丙"}));
    EXPECT_EQ(stored[0].codes, (Texts{"101", "102", "103"}));
    EXPECT_EQ(stored[0].earnings, (Texts{"底薪"}));
    // Still true after the save: it records that the stored sets differ from what the payroll
    // window has read, not that something is unsaved.
    EXPECT_TRUE(w.setsChanged());
    // Closing after the save has the payroll window read its sets again, once.
    EXPECT_EQ(reloads, 0);
    w.close();
    EXPECT_EQ(reloads, 1);
}

// Closing the set window, or choosing a set, over a set changed and not saved asks first; as read,
// or saved, it goes without a question. A new set listed and not saved is unsaved too.
TEST_F(PayrollWindows, ClosingOrChoosingASetOverUnsavedChangesAsksFirst) {
    addShopSet();
    addSet("后勤", {"丁"}, {"底薪"}, {});
    // Flattens each stored set into one text, so that comparing two of these texts shows a change
    // in members, codes, items or accounts.
    const auto stored = [&] {
        std::string text;
        for (const auto& set : storedSets())
            text += set.name + ":" + testsupport::joinedRows(std::vector<Texts>{set.members, set.codes, set.earnings, set.deductions}) +
                    set.firstLevel + "/" + set.detail + "\n";
        return text;
    };
    // Each subject gets a new window with 门店 chosen: setCurrent moves the list and selectSet then
    // reads the set into the fields.
    const auto open = [&] {
        auto w = std::make_unique<payroll::AccountSetWindow>(ctx, std::function<void()>{});
        drive::find<rt::ListBox>(w.get(), "结构列表")->setCurrent(0);
        w->selectSet(0);
        return w;
    };
    const auto earnings = [](rt::Window& w) { return items(*drive::find<rt::ListBox>(&w, "应发列表")); };
    const auto save = [](rt::Window& w) { drive::click(&w, "按钮5"); };
    const auto addEarning = [&](const char* name) {
        // name is copied because it is a parameter of addEarning, which has returned by the time
        // this lambda runs. earnings belongs to the test and outlives it, so a reference is
        // enough.
        return [&, name](rt::Window& w) {
            drive::type(drive::find<QLineEdit>(&w, "应发框"), name);
            drive::click(&w, "添加发");
            ASSERT_EQ(earnings(w).back(), name);
        };
    };
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a column added", open, addEarning("jj"), save, stored,
         [&](rt::Window& w) { return earnings(w).back() == "jj"; }},
        {"a new set", open,
         [](rt::Window& w) {
             // The name is asked for in an input dialog, so its answer must be ready before the
             // button is clicked.
             rt::DialogScript script;
             script.answerInput("仓库", "填写帐套名称");
             drive::click(&w, "按钮8");
         },
         save, stored, [](rt::Window& w) { return items(*drive::find<rt::ListBox>(&w, "结构列表")).back() == "仓库"; }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);

    // Choosing a set over a change: 否 keeps the set shown with the change, 是 reads the chosen one.
    auto w = open();
    w->show();
    // Read from the window and not spelled out, because the subjects above may have saved further
    // items to 门店.
    Texts changed = earnings(*w);
    changed.push_back("kk");
    addEarning("kk")(*w);
    auto* sets = drive::find<rt::ListBox>(w.get(), "结构列表");
    // Clicks the middle of the entry with the mouse, through the viewport, so the list moves and
    // reports the choice as it does for a user; setCurrent alone would not test the question.
    const auto clickSet = [&](int i) { drive::click(sets->viewport(), Qt::LeftButton, {}, sets->visualItemRect(sets->item(i)).center()); };
    // 否 comes first: it leaves the change in place and the list back on entry 0, so the second
    // click raises the same question again and 是 can be tested.
    for (const int answer : {rt::kNo, rt::kYes}) {
        rt::DialogScript script;
        script.answerMessage(answer, "以下窗口中有尚未保存的内容：\n帐套设计\n打开其他帐套后");
        clickSet(1);
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(sets->current(), answer == rt::kNo ? 0 : 1);
        EXPECT_EQ(earnings(*w), answer == rt::kNo ? changed : Texts{"底薪"});
    }
    rt::DialogScript none;
    clickSet(1);  // nothing changed since it was read
    clickSet(0);
    EXPECT_TRUE(none.shown().empty());
    EXPECT_TRUE(w->close());
}

// With nothing typed, choosing a set and closing ask nothing: not on the first click, which moves
// the list off the empty start, nor after the list took the focus and stands on a set unchosen.
TEST_F(PayrollWindows, ChoosingASetWithNothingChangedAsksNothing) {
    addShopSet();
    payroll::AccountSetWindow w(ctx, {});
    w.show();
    // Focus and mouse clicks need a window that is really on the screen.
    ASSERT_TRUE(drive::waitForExposed(&w));
    auto* sets = drive::find<rt::ListBox>(&w, "结构列表");
    rt::DialogScript none;
    sets->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w.holdsUnsavedInput()) << "the list standing on a set nobody chose";
    // The list may already stand on this entry after taking the focus; the click must still read
    // the set, which the status bar then names.
    drive::click(sets->viewport(), Qt::LeftButton, {}, sets->visualItemRect(sets->item(0)).center());
    EXPECT_EQ(drive::find<rt::StatusBar>(&w, "状态条1")->partText(1), "门店");
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(none.shown().empty());
}

TEST_F(PayrollWindows, ANewSetTakesTheDefaultAccountsNotThoseOfTheSetShownBefore) {
    {
        // Both accounts differ from the defaults, so any value carried over into the new set would
        // show up in the stored record.
        payroll::PayrollSetRecord back{"后勤", {"丁"}, {"底薪"}, {}, {"104"}, "销售费用", "薪酬"};
        payroll::PayrollSetStore store(db, ctx.setsPath(), kPassword);
        ASSERT_TRUE(store.save(back));
    }
    payroll::AccountSetWindow w(ctx, {});
    auto* sets = drive::find<rt::ListBox>(&w, "结构列表");
    sets->setCurrent(0);
    w.selectSet(0);
    EXPECT_EQ(drive::find<rt::ComboBox>(&w, "组合框1")->text(), "销售费用");
    rt::DialogScript script;
    script.answerInput("仓库", "填写帐套名称");
    w.newSet();
    // The new set starts with empty account fields; the defaults are put in only when it is saved.
    EXPECT_EQ(drive::find<rt::ComboBox>(&w, "组合框1")->text(), "");
    EXPECT_EQ(drive::find<rt::ComboBox>(&w, "组合框2")->text(), "");
    w.saveSet();
    EXPECT_EQ(script.shownTexts(), (Texts{"填写帐套名称", "保存完成"}));
    bool found = false;
    for (const auto& set : storedSets())
        if (set.name == "仓库") {
            found = true;
            EXPECT_EQ(set.firstLevel, "管理费用");
            EXPECT_EQ(set.detail, "工资");
        }
    // Without this the test would also pass if 仓库 had never been stored, as the loop would then
    // check nothing.
    EXPECT_TRUE(found);
}

TEST_F(PayrollWindows, UnreadableTablesShowTheTableErrorOnce) {
    put("rsk/hmc.edb", "not a table");
    {
        // The employee filter lists nobody and says why, once per listing.
        payroll::EmployeeFilterWindow f(ctx, {});
        // Made after the filter window, so it counts only the dialog that the click on the listing
        // button brings up.
        rt::DialogScript script;
        drive::click(&f, "全部显示按钮");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
        EXPECT_FALSE(script.shown()[0].text.empty());
        EXPECT_EQ(f.pane().names().count(), 0);
    }
    put("gzk/gzzt.edb", "not a table");
    // Here the script comes before the window, because the editor reads the sets, and reports the
    // error, while it is being constructed.
    rt::DialogScript script;
    payroll::AccountSetWindow w(ctx, {});
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_FALSE(script.shown()[0].text.empty());
    EXPECT_EQ(drive::find<rt::ListBox>(&w, "结构列表")->count(), 0);
}

TEST_F(PayrollWindows, DeletingASetAsksFirstAndThePayrollWindowReadsItsSetsAgain) {
    addSet("门店", {"甲"}, {"底薪"}, {});
    addSet("后勤", {"乙"}, {"底薪"}, {});
    payroll::SalarySheetStore sheets(db, ctx.sheetsPath(), kPassword);
    ASSERT_TRUE(sheets.save({"后勤", "2025", "1", "", "乙&底薪", "1", "0", "0"}));
    payroll::PayrollWindow payrollWindow(ctx);
    int reloads = 0;
    // The callback does the reloading as well as the counting, so the test can see its effect on
    // the other window's list and grid.
    payroll::AccountSetWindow w(ctx, [&] {
        ++reloads;
        payrollWindow.loadAccountSetList();
    });
    auto* sets = drive::find<rt::ListBox>(&w, "结构列表");
    sets->setCurrent(1);
    w.selectSet(1);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "确定要删除帐套后勤吗?");
        w.deleteSet();
    }
    EXPECT_EQ(storedSets().size(), 2u);
    EXPECT_EQ(items(*sets), (Texts{"门店", "后勤"}));
    // A cancelled deletion changes nothing, so the payroll window is not told to read its sets
    // again.
    EXPECT_EQ(reloads, 0);
    {
        rt::DialogScript script;
        // The two questions are answered apart: OK deletes the set, and Cancel keeps its salary
        // sheets, which is why the sheet stored above can still be listed afterwards.
        script.answerMessage(rt::kOk, "确定要删除帐套后勤吗?").answerMessage(rt::kCancel, "要同时删除本帐套的工资记录吗？");
        w.deleteSet();
    }
    ASSERT_EQ(storedSets().size(), 1u);
    EXPECT_EQ(items(*sets), (Texts{"门店"}));
    EXPECT_EQ(sheets.listOfSet("后勤")->size(), 1u);
    // A deletion reports at once, while the editor is still open, whereas a saved set is reported
    // when the editor closes.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(items(payrollWindow.setList()), (Texts{"门店"}));
    // The payroll window had opened on 后勤, the last set. With that set gone it drops the sheet and
    // shows only headings, though 门店 is still listed.
    EXPECT_EQ(payrollWindow.sheetGrid().rowCount(), 2);
}

}  // namespace
}  // namespace paytest
