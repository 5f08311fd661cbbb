// The statements window, the statement items editor and its formula editor, driven as a user
// would.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "../core/accounting_fixture.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/statements/core/statement_computation.h"
#include "accounting/statements/core/statement_template.h"
#include "accounting/statements/ui/statement_formula_window.h"
#include "accounting/statements/ui/statement_items_window.h"
#include "accounting/statements/ui/statement_window_parts.h"
#include "accounting/statements/ui/statements_window.h"
#include "accounting/ui/accounting_import_window.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "support/table_fixture.h"

namespace accountingtest {
namespace {

using namespace accounting;

// A file that cannot be read gives "<missing>", so a comparison with real contents fails with
// readable text instead of touching an empty optional.
std::string bytesOf(const std::string& path) { return rt::readAll(path).value_or("<missing>"); }

// Holds at most one window of each kind and builds it on first use. A test can therefore write
// books or a template first and still see what the window does with them when it opens. Input goes
// through the named controls and toolbar buttons, and results are read from the grids, the
// template file and the scripted dialogs.
class StatementWindowsTest : public AccountingFixture {
protected:
    // The windows were built on ctx_, so they must go before the base fixture clears up. Left to
    // the member destructors they would outlive AccountingFixture::TearDown.
    void TearDown() override {
        items_.reset();
        statements_.reset();
        AccountingFixture::TearDown();
    }
    std::string templateFile() const { return statementTemplatePath(folder()); }

    // The first call opens the window, and opening writes the default template when there is none.
    // Call it only after any file the test wants to put there itself.
    StatementsWindow& statements() {
        if (!statements_) statements_ = std::make_unique<StatementsWindow>(ctx_);
        return *statements_;
    }
    StatementItemsWindow& items() {
        if (!items_) items_ = std::make_unique<StatementItemsWindow>(ctx_);
        return *items_;
    }
    void tab(QWidget* window, const char* tabs, int page) { rt::find<rt::TabControl>(window, tabs)->setCurrentPage(page); }
    // Buttons count from 0. In the statements window 0 loads the items, 1 computes, 2 prints and 3
    // opens the print settings. In the items editor 0 inserts a row, 1 deletes, 2 saves, 3 clears,
    // 5 opens the print settings and 6 the import. A failed ASSERT here leaves only this helper,
    // and the test runs on.
    void tool(QWidget* window, int index) { ASSERT_TRUE(rt::find<rt::ToolBar>(window, "工具条1")->click(index)); }
    // Takes text rather than numbers, so that tests can also type an empty year or digits that
    // form no period.
    void period(const char* year, const char* month) {
        rt::find<QLineEdit>(&statements(), "编辑框1")->setText(year);
        rt::find<QLineEdit>(&statements(), "编辑框2")->setText(month);
    }
    rt::Grid* grid(QWidget* window, const char* name) { return rt::find<rt::Grid>(window, name); }
    void balanceRow(int year, int month, const char* account, double debit, double credit, const char* direction) {
        add(AccountBalanceRow{year, month, account, debit, credit, 0, direction, 0});
    }
    // Posts straight to a first-level account of 2025, with no detail account. The month doubles
    // as the voucher number, so lines of different months never share a number, while two lines of
    // one month do.
    void line(int month, const char* account, double debit, double credit, const char* direction) {
        VoucherLine l;
        l.year = 2025;
        l.month = month;
        l.day = 1;
        l.number = month;
        l.columnKind = "假";
        l.firstLevel = account;
        l.posted = account;
        l.debit = debit;
        l.credit = credit;
        l.direction = direction;
        add(l);
    }

    std::unique_ptr<StatementsWindow> statements_;
    std::unique_ptr<StatementItemsWindow> items_;
};

// ---- Statements window ------------------------------------------------------------------------

TEST_F(StatementWindowsTest, OpeningWritesTheDefaultTemplateAndEachTabLoadsItsItems) {
    // Without this check a template left in the folder would let the comparison below pass or fail
    // for the wrong reason.
    ASSERT_FALSE(rt::exists(templateFile()));
    StatementsWindow& w = statements();
    EXPECT_EQ(w.caption(), kStatementsTitle);
    EXPECT_EQ(bytesOf(templateFile()), defaultStatementTemplate());
    // The row counts are those of the items alone. Each grid has a caption row 0 on top, hence the
    // + 1 in the check.
    const struct {
        const char* grid;
        int rows, cols;
    } tabs[] = {{"资产表", 58, 9}, {"利润表", 16, 4}, {"利润分配表", 22, 4}, {"现金流量表", 36, 7}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(tabs[i].grid);
        tab(&w, "主要报表选择夹", i);
        // Tabs count from 0 and statements from 1, so tab 0 is statement 1.
        EXPECT_EQ(w.currentStatement(), i + 1);
        tool(&w, 0);
        rt::Grid* g = grid(&w, tabs[i].grid);
        EXPECT_EQ(g->rowCount(), tabs[i].rows + 1);
        EXPECT_EQ(g->colCount(), tabs[i].cols);
        // Every default row text is "0", shown as nothing.
        EXPECT_EQ(g->text(1, 1), "");
    }
    EXPECT_EQ(grid(&w, "资产表")->text(7, 0), "应收账款");
    EXPECT_EQ(grid(&w, "资产表")->text(58, 5), "负债权益类总计");
    // The comma inside this name is the half-width one. Lists in the template are split at the
    // full-width "，", so the name stays in one piece.
    EXPECT_EQ(grid(&w, "利润分配表")->text(3, 0), "        其他转入,二、可供分配利润");
    EXPECT_EQ(grid(&w, "现金流量表")->text(31, 4), "现金及现金等价物净增加额");
    // The two halves of a grid may differ in length: the right names stop at row 31 here, while
    // the left ones run on to row 36.
    EXPECT_EQ(grid(&w, "现金流量表")->text(32, 4), "");
    EXPECT_EQ(grid(&w, "现金流量表")->text(36, 0), "五、现金及现金等价物净增加额:");

    // A second opening leaves an existing file alone.
    ASSERT_TRUE(rt::IniFile::write(templateFile(), "lrb", kItemNamesLeft, "甲"));
    // The changed name makes the file differ from the default, so a template written anew by the
    // second window would show in the bytes.
    const std::string edited = bytesOf(templateFile());
    StatementsWindow again(ctx_);
    EXPECT_EQ(bytesOf(templateFile()), edited);
}

// Column 2 is the start of the year and column 3 the end of the period. The receivable opens at
// 8000 - 5000 = 3,000 and ends at 3000 + 1000 - 400 = 3,600. The provision, on the credit side,
// goes from 150 to 150 + 50 = 200. Row 9 is row 7 less row 8: 2,850 and 3,400.
TEST_F(StatementWindowsTest, BalanceSheetOfAPeriodAndARecomputeThatEmptiesIt) {
    balanceRow(2024, 12, "应收账款", 8000, 5000, kDebitSide);
    balanceRow(2024, 12, "坏账准备", 0, 150, kCreditSide);
    line(1, "应收账款", 1000, 0, kDebitSide);
    line(3, "应收账款", 0, 400, kDebitSide);
    line(2, "坏账准备", 0, 50, kCreditSide);
    StatementsWindow& w = statements();
    period("2025", "3");
    tool(&w, 0);
    tool(&w, 1);
    rt::Grid* g = grid(&w, "资产表");
    const std::vector<std::vector<std::string>> want = {
        {"3,000.00", "3,600.00"}, {"150.00", "200.00"}, {"2,850.00", "3,400.00"}};
    for (int r = 7; r <= 9; ++r) {
        EXPECT_EQ(g->text(r, 2), want[static_cast<size_t>(r - 7)][0]) << r;
        EXPECT_EQ(g->text(r, 3), want[static_cast<size_t>(r - 7)][1]) << r;
    }
    EXPECT_EQ(g->text(58, 0), "资产总计");
    // Loading put "负债权益类总计" in this cell. Computing writes its own captions into the totals row,
    // which also lets other tests tell that a computation ran.
    EXPECT_EQ(g->text(58, 5), "负债及权益总计");
    EXPECT_EQ(g->alignment(7, 2), 6);
    EXPECT_EQ(g->alignment(7, 0), 4);

    // A period without books: nothing of the last computation stays.
    period("2026", "3");
    // The items are not loaded again in between, so it is the computation itself that has to empty
    // the figures on both halves, columns 2 and 3 on the left and 7 and 8 on the right.
    tool(&w, 1);
    for (int r = 1; r < g->rowCount(); ++r)
        for (int c : {2, 3, 7, 8}) EXPECT_EQ(g->text(r, c), "") << r << "," << c;
}

// Column 2 is the month and column 3 the year to date. Income is 500 in March and 300 + 500 = 800
// for the year. Row 4 takes off the cost of 2,468.05, which gives -1,968.05 and -1,668.05. The
// 9,000 carried from 2024 must not appear in either column.
TEST_F(StatementWindowsTest, IncomeStatementOfAMonthAndItsYear) {
    balanceRow(2024, 12, "营业收入", 0, 9000, kCreditSide);
    line(1, "营业收入", 0, 300, kCreditSide);
    line(3, "营业收入", 0, 500, kCreditSide);
    line(3, "生产成本", 2468.05, 0, kDebitSide);
    StatementsWindow& w = statements();
    period("2025", "3");
    tab(&w, "主要报表选择夹", 1);
    tool(&w, 0);
    tool(&w, 1);
    rt::Grid* g = grid(&w, "利润表");
    EXPECT_EQ(g->text(1, 2), "500.00");
    EXPECT_EQ(g->text(1, 3), "800.00");
    EXPECT_EQ(g->text(4, 2), "-1,968.05");
    EXPECT_EQ(g->text(4, 3), "-1,668.05");
    for (int r : {12, 13})
        for (int c : {2, 3}) EXPECT_EQ(g->text(r, c), "") << r;
}

TEST_F(StatementWindowsTest, ComputeRefusesAMissingPeriodOrTemplate) {
    StatementsWindow& w = statements();
    rt::DialogScript script;
    // Neither a year nor loaded items are there yet, but only the period is complained of: it is
    // checked first, and each refusal shows one message and stops.
    period("", "3");
    tool(&w, 1);
    period("2025", "3");
    tool(&w, 1);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请填写会计期间", "请打开模板项目"}));
    // The balance sheet keeps its own lists after another tab was loaded.
    tool(&w, 0);
    tab(&w, "主要报表选择夹", 1);
    tool(&w, 0);
    tab(&w, "主要报表选择夹", 0);
    tool(&w, 1);
    EXPECT_EQ(grid(&w, "资产表")->text(58, 0), "资产总计");
    // Still two messages, so the last computation was not refused although the income statement
    // was the latest one loaded.
    EXPECT_EQ(script.shownTexts().size(), 2u);
}

TEST_F(StatementWindowsTest, ComputeRefusesADateThatIsNoPeriodAndAStoreThatIsNoVoucherStore) {
    line(3, "现金", 100, 0, "真");
    StatementsWindow& w = statements();
    tool(&w, 0);
    rt::DialogScript script;
    // The first two pairs have a wrong year and the last two a wrong month. Full-width digits are
    // refused in both boxes, as are year 0 and month 13.
    for (const auto& [year, month] : std::vector<std::pair<const char*, const char*>>{
             {"１００００", "3"}, {"0", "3"}, {"2025", "13"}, {"2025", "１３"}}) {
        period(year, month);
        tool(&w, 1);
    }
    // A valid table with other fields in place of pz.edb.
    ASSERT_TRUE(rt::deleteFile(ctx_.voucherStorePath));
    makeTable(ctx_.voucherStorePath, {{"编号", rt::FieldKind::Text, 10}, {"金额", rt::FieldKind::Double, 0}});
    period("2025", "3");
    tool(&w, 1);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kPeriodYearWrong, kPeriodYearWrong, kPeriodMonthWrong,
                                                             kPeriodMonthWrong, common::damagedTableMessage(ctx_.voucherStorePath)}));
    rt::Grid* g = grid(&w, "资产表");
    // No refused computation may leave a figure behind. ASSERT stops at the first one instead of
    // reporting every row.
    for (int r = 1; r < g->rowCount(); ++r)
        for (int c : {2, 3}) ASSERT_EQ(g->text(r, c), "") << r;
}

// A balance table that is there but cannot be read stops the computation with the file named:
// read as empty it would give a balance sheet of other figures.
TEST_F(StatementWindowsTest, ComputeNamesADamagedBalanceTable) {
    balanceRow(2024, 12, "应收账款", 8000, 5000, kDebitSide);
    add(DetailBalanceRow{2024, 12, "应收账款", "甲店", 3000, 0, 3000, kDebitSide, 0});
    line(3, "应收账款", 0, 400, kDebitSide);
    StatementsWindow& w = statements();
    tool(&w, 0);
    period("2025", "3");
    // Each table goes through each kind of damage in turn, and the trace names the pair when a
    // check fails.
    for (const common::TableDef* table : {&accountBalanceTable(), &detailBalanceTable()})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(table->file + " " + testsupport::tableDamageName(damage));
            const std::string file = path(*table);
            tool(&w, 1);
            // Every round starts with a good computation: 8000 - 5000 - 400 = 2,600. It puts
            // figures on the grid for the failing run to clear, and it needs the damage of the
            // round before to be undone, which happens when damaged leaves its scope.
            ASSERT_EQ(grid(&w, "资产表")->text(7, 3), "2,600.00");
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            rt::DialogScript script;
            tool(&w, 1);
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(file)});
            rt::Grid* g = grid(&w, "资产表");
            for (int r = 1; r < g->rowCount(); ++r)
                for (int c : {2, 3}) EXPECT_EQ(g->text(r, c), "") << r;
            // Refusing must not repair or rewrite the file, as its contents may still be wanted.
            EXPECT_TRUE(damaged.untouched());
        }
}

TEST_F(StatementWindowsTest, PrintingLeavesTheTotalsRowUnnumbered) {
    StatementsWindow& w = statements();
    ctx_.acctUnitName = "本店";
    rt::DialogScript script;
    // The sink is shared by the whole test program, so jobs of earlier tests have to go before any
    // are counted.
    rt::printSinkForTests().clear();
    tool(&w, 2);  // only the caption row: nothing to print
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"当前没有可打印的内容。"});
    EXPECT_TRUE(rt::printSinkForTests().jobs().empty());

    // Written after the window has opened, so the setting must be read later than that. The
    // opening also created the file this goes into.
    ASSERT_TRUE(rt::IniFile::write(templateFile(), "资产负债打印设置", "是否序号", "真"));
    period("2025", "3");
    tool(&w, 0);
    tool(&w, 2);
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    const rt::ReportSheet& sheet = w.report();
    // The 9 columns of the grid and one for the row numbers.
    ASSERT_EQ(sheet.colCount(), 10);
    EXPECT_EQ(sheet.text(6, 1), "1");
    // Numbers start with 1 in sheet row 6. Of the 58 items the last is the totals row, so the row
    // above it carries 57 and the totals row none.
    EXPECT_EQ(sheet.text(sheet.rowCount() - 1, 1), "57");
    EXPECT_EQ(sheet.text(sheet.rowCount(), 1), "");
    // Only the heading row is fixed. The text may stand in any column, so all of them are
    // searched.
    bool dated = false;
    for (int c = 1; c <= sheet.colCount(); ++c) dated = dated || sheet.text(4, c) == "报告时间：2025年3月";
    EXPECT_TRUE(dated);
}

TEST_F(StatementWindowsTest, PrintSettingsOpenOnTheStatementsSection) {
    StatementsWindow& w = statements();
    tool(&w, 3);
    QWidget* settings = rt::findTopLevelByTitle(kStatementPrintSettingsCaption);
    ASSERT_NE(settings, nullptr);
    // The settings are a top-level window of their own, found by title. One left open could be
    // found by a later test that looks for the same title.
    settings->close();
}

// ---- Items editor ------------------------------------------------------------------------------

TEST_F(StatementWindowsTest, SavingTheIncomeStatementWritesItBackWithZeroRowTexts) {
    // The items editor does not create the file itself, so it has to be there before the first
    // items() call.
    ASSERT_TRUE(createDefaultStatementTemplate(folder()));
    const std::string names = rt::IniFile::read(templateFile(), "lrb", kItemNamesLeft);
    const std::string formulas = rt::IniFile::read(templateFile(), "lrb", kFormulasLeft);
    StatementItemsWindow& w = items();
    tab(&w, "选择夹1", 1);
    EXPECT_EQ(grid(&w, "利润表")->rowCount(), 17);
    rt::DialogScript script;
    tool(&w, 2);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存完成"});
    EXPECT_EQ(rt::IniFile::read(templateFile(), "lrb", kItemNamesLeft), names);
    EXPECT_EQ(rt::IniFile::read(templateFile(), "lrb", kFormulasLeft), formulas);
    // One "0" for each of the 16 items: an empty row text is stored as "0", which keeps the lists
    // equally long and the positions aligned.
    std::vector<std::string> zeros(16, "0");
    EXPECT_EQ(rt::IniFile::read(templateFile(), "lrb", kRowTextsLeft), joinStatementList(zeros, "，"));
}

// Row formulas name an item by its two-digit position and its name, so every position below the
// new row must move up by one. The row goes in below the cursor: row 8 gives a new row 9, and the
// old row 9 becomes row 10.
TEST_F(StatementWindowsTest, InsertingARowKeepsRowFormulasOnTheirItems) {
    ASSERT_TRUE(createDefaultStatementTemplate(folder()));
    StatementItemsWindow& w = items();
    rt::Grid* g = grid(&w, "资产表");
    g->setCursor(8, 2);
    tool(&w, 0);
    EXPECT_EQ(g->cursorRow(), 9);
    EXPECT_EQ(g->cursorCol(), 2);
    EXPECT_EQ(g->rowCount(), 60);
    EXPECT_EQ(g->text(9, 0), "");
    // Positions 07 and 08 lie above the new row and keep their numbers. Only the formula itself
    // has moved, from row 9 to row 10.
    EXPECT_EQ(g->text(10, 2), "%+07应收账款，-08减：坏账准备");
    EXPECT_EQ(g->text(27, 0), "流动资产合计");
    EXPECT_NE(g->text(27, 2).find("+10应收账款净额"), std::string::npos);
    // The new row runs across the whole grid, so positions on the right half shift as well.
    EXPECT_NE(g->text(22, 6).find("+10应交税金"), std::string::npos);
    // With no cursor row the row goes at the end.
    g->setCursor(-1, -1);
    tool(&w, 0);
    EXPECT_EQ(g->rowCount(), 61);
    EXPECT_EQ(g->text(60, 0), "");
}

TEST_F(StatementWindowsTest, DeletingANamedRowAsksFirst) {
    ASSERT_TRUE(createDefaultStatementTemplate(folder()));
    StatementItemsWindow& w = items();
    rt::Grid* g = grid(&w, "资产表");
    g->setCursor(7, 0);
    {
        rt::DialogScript script;
        // Row 7 is named by the formula of the row for the net receivable, "%+07应收账款，-08减：坏账准备",
        // and that is why the editor asks. No has to leave both the row and the formula alone.
        script.answerMessage(rt::kNo, "第7行");
        tool(&w, 1);
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_EQ(g->rowCount(), 59);
    EXPECT_EQ(g->text(7, 0), "应收账款");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "第7行");
        tool(&w, 1);
    }
    EXPECT_EQ(g->rowCount(), 58);
    EXPECT_EQ(g->text(7, 0), "减：坏账准备");
    // The term of the deleted row is gone from the formula, and the remaining one follows its item
    // from 08 to 07.
    EXPECT_EQ(g->text(8, 2), "%-07减：坏账准备");
    EXPECT_EQ(g->cursorRow(), 8);
    // A row no formula names goes without a question.
    g->setCursor(1, 0);
    rt::DialogScript script;
    tool(&w, 1);
    EXPECT_TRUE(script.shown().empty());
    // Row 1 held a heading, so the item below it has moved up.
    EXPECT_EQ(g->text(1, 0), "货币资金");
}

TEST_F(StatementWindowsTest, SaveRefusesWhatTheFileCannotHoldAndReportsAFailedWrite) {
    ASSERT_TRUE(createDefaultStatementTemplate(folder()));
    const std::string before = bytesOf(templateFile());
    StatementItemsWindow& w = items();
    rt::Grid* g = grid(&w, "资产表");
    // "，" separates the names in the file, so this one would be read back as two items and push
    // every later item down a row.
    g->setText(7, 0, "甲，乙");
    {
        rt::DialogScript script;
        tool(&w, 2);
        ASSERT_EQ(script.shownTexts().size(), 1u);
        // rfind with position 0 tests only for a prefix: the message must start with the side and
        // row at fault, whatever the rest says.
        EXPECT_EQ(script.shownTexts()[0].rfind("左第7行：", 0), 0u) << script.shownTexts()[0];
    }
    // The check comes before any write, so a refused save leaves every byte as it was.
    EXPECT_EQ(bytesOf(templateFile()), before);
    g->setText(7, 0, "应收账款");
    g->setText(3, 6, "$+应付票据x");
    {
        rt::DialogScript script;
        tool(&w, 2);
        ASSERT_EQ(script.shownTexts().size(), 1u);
        EXPECT_EQ(script.shownTexts()[0].rfind("右第3行：", 0), 0u) << script.shownTexts()[0];
    }
    // A formula the check accepts again, so the third save gets as far as the write and fails
    // there.
    g->setText(3, 6, "$+应付票据y");
    namespace fs = std::filesystem;
    const fs::path native = rt::nativePath(templateFile());
    fs::permissions(native, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        rt::DialogScript script;
        tool(&w, 2);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存失败"});
    }
    // The permission comes back before the fixture clears up its folder.
    fs::permissions(native, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(bytesOf(templateFile()), before);
}

TEST_F(StatementWindowsTest, ClearingAndTheImportRefill) {
    StatementItemsWindow& w = items();
    // Without a file the editor shows the built-in names and writes nothing.
    EXPECT_FALSE(rt::exists(templateFile()));
    EXPECT_EQ(grid(&w, "现金流量表")->rowCount(), 37);
    // Clears the grid of the current tab down to its caption row. The file is not touched by it.
    tool(&w, 3);
    EXPECT_EQ(grid(&w, "资产表")->rowCount(), 1);
    // Names are separated by "，" but formulas by "。", since a formula uses "，" between its own
    // terms. The "0" stands for an empty formula.
    ASSERT_TRUE(rt::IniFile::writeKeys(templateFile(), {{"lrb", kItemNamesLeft, "甲，乙"}, {"lrb", kFormulasLeft, "$+现金y。0"}}));
    // A free function without a window argument: it has to find the open editor by itself, as the
    // import needs it to.
    fillStatementItemGrids();
    rt::Grid* income = grid(&w, "利润表");
    ASSERT_EQ(income->rowCount(), 3);
    EXPECT_EQ(income->text(2, 0), "乙");
    EXPECT_EQ(income->text(1, 2), "$+现金y");
    // The refill rebuilt every grid, the one cleared too.
    EXPECT_EQ(grid(&w, "资产表")->rowCount(), 62);
}

TEST_F(StatementWindowsTest, ImportOpensOnlyWithAUnitListAndRefillsTheGridsWhenItCloses) {
    StatementItemsWindow& w = items();
    int opened = 0;
    // The import window is modal, so the click does not return until it is closed. The hook has to
    // be set beforehand and close the window from inside.
    const int hook = rt::onModalShown("AccountingImportWindow", [&](QWidget* import) {
        ++opened;
        // What a copy of another unit's templates leaves behind.
        EXPECT_TRUE(rt::IniFile::write(templateFile(), "lrb", kItemNamesLeft, "分店收入"));
        import->close();
    });
    tool(&w, 6);
    // There is no unit list yet, so the button must open nothing.
    EXPECT_EQ(opened, 0);
    makeTable(unitListTable().pathIn(ctx_.acctUnitListFolder), unitListTable().fields);
    tool(&w, 6);
    // Qt delivers deferred deletes from an event loop, and none runs here. Sending them by hand
    // finishes the closing of the import window before the grid is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The hook refers to locals of this test and must not outlive them.
    rt::removeModalHook(hook);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(grid(&w, "利润表")->rowCount(), 2);
    EXPECT_EQ(grid(&w, "利润表")->text(1, 0), "分店收入");
}

TEST_F(StatementWindowsTest, HiddenColumnsFollowTheTemplatePrintSection) {
    // One entry for each column from 0 on, so the middle "0" hides column 1. The editor applies it
    // on opening, hence the write before items().
    ASSERT_TRUE(rt::IniFile::write(templateFile(), "利润整体设置", "打印字段", "1,0,1"));
    StatementItemsWindow& w = items();
    EXPECT_EQ(grid(&w, "利润表")->columnWidth(1), 0);
    EXPECT_GT(grid(&w, "利润表")->columnWidth(0), 0);
    tab(&w, "选择夹1", 1);
    tool(&w, 5);
    // The settings window shows every column again.
    EXPECT_GT(grid(&w, "利润表")->columnWidth(1), 0);
    QWidget* settings = rt::findTopLevelByTitle(kStatementPrintSettingsCaption);
    ASSERT_NE(settings, nullptr);
    settings->close();
}

// ---- Formula editor ----------------------------------------------------------------------------

class FormulaEditorTest : public StatementWindowsTest {
protected:
    // Prepares accounts with and without details and one whose name cannot be used, and then a
    // default template for the editor to load.
    void SetUp() override {
        StatementWindowsTest::SetUp();
        addAccount("现金", kDebitSide, "xj");
        addAccount("银行存款", kDebitSide, "yhck");
        addAccount("其他应付款", kCreditSide, "qtyf");
        // Stored before the chart refused the formulas' separators in a name.
        rt::declareTextCheck(firstLevelAccountTable().file, {});
        // "/" stands between account and detail in a term, as in "其他应付款/代收运费y", so a name that has
        // one could not be read back.
        addAccount("应付/暂收", kCreditSide, "yfzs");
        common::defineTable(firstLevelAccountTable());
        addDetail("其他应付款", "代收运费", kCreditSide);
        ASSERT_TRUE(createDefaultStatementTemplate(folder()));
    }
    // The formula editor works on the cell under the grid's cursor, so the cursor is set before it
    // opens.
    StatementFormulaWindow* openOn(int row, int col) {
        grid(&items(), "资产表")->setCursor(row, col);
        items().openFormulaEditor();
        return items().formulaEditor();
    }
    // Looks in the formula editor, so openOn must have run first.
    template <class T>
    T* control(const char* name) {
        return rt::find<T>(items().formulaEditor(), name);
    }
    // Raises chosen by hand after the selection, as a user's pick would, so that the editor
    // reacts. A bare setCurrent only changes the box.
    void choose(const char* combo, int index) {
        auto* box = control<rt::ComboBox>(combo);
        box->setCurrent(index);
        emit box->chosen(index);
    }
    std::string result() { return control<QLineEdit>("结果编辑框")->text().toStdString(); }
    // Stores the result box in the current cell and moves the cursor down a row. Within this class
    // the name hides the fixture's add for table rows.
    void add() { control<QPushButton>("按钮1")->click(); }
};

TEST_F(FormulaEditorTest, AccountTermsComposeAndF5WritesOnePrefix) {
    StatementFormulaWindow* f = openOn(1, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption(), "当前设置对象：资产负债表");
    EXPECT_TRUE(f->formulaMode());
    EXPECT_TRUE(control<QLineEdit>("结果编辑框")->isReadOnly());
    // Accounts whose names cannot stand in a term are not offered.
    EXPECT_EQ(control<rt::ComboBox>("一级科目")->items(), (std::vector<std::string>{"现金", "银行存款", "其他应付款"}));
    choose("加减符号框", 1);
    choose("方向框", 0);
    choose("一级科目", 1);
    auto* detail = control<rt::ComboBox>("二级科目");
    // The detail list is filled only when it is about to open, for the account chosen at that
    // time.
    emit detail->dropDownAboutToOpen();
    ASSERT_EQ(detail->items(), std::vector<std::string>{"留空"});
    // Picking a detail completes the term. "留空" means no detail, so the term is built from sign
    // "-", account and "j" without a slash.
    choose("二级科目", 0);
    EXPECT_EQ(result(), "-银行存款j");
    add();
    rt::Grid* g = grid(&items(), "资产表");
    // The box shows the bare terms, and the form character "$" is put in front only when the cell
    // is written.
    EXPECT_EQ(g->text(1, 2), "$-银行存款j");
    EXPECT_EQ(g->cursorRow(), 2);
    // Row 2's formula shows without its form character, which went into the form choice.
    EXPECT_EQ(result(), "+现金y，+银行存款y，+其他货币资金y");

    // By shortcut: Enter takes the account and opens its details.
    choose("加减符号框", 0);
    choose("方向框", 2);
    // Part of a shortcut is enough: "qt" finds the account stored with "qtyf".
    control<QLineEdit>("快捷编辑框")->setText("qt");
    auto* list = control<rt::ListBox>("项目显示列表框");
    ASSERT_EQ(list->items(), std::vector<std::string>{"其他应付款"});
    f->pickListedItem(0, true);
    auto* details = control<rt::ListBox>("明细列表框");
    EXPECT_FALSE(details->isHidden());
    ASSERT_EQ(details->items(), (std::vector<std::string>{"留空", "代收运费"}));
    // Entry 0 is "留空", so 1 is the first real detail. The new term is added behind the existing
    // ones with "，".
    f->addDetailTerm(1);
    EXPECT_TRUE(details->isHidden());
    EXPECT_EQ(result(), "+现金y，+银行存款y，+其他货币资金y，+其他应付款/代收运费y");
    add();
    EXPECT_EQ(g->text(2, 2), "$+现金y，+银行存款y，+其他货币资金y，+其他应付款/代收运费y");
    EXPECT_EQ(parseStatementFormula(g->text(2, 2)).errorText(), "");
}

TEST_F(FormulaEditorTest, AnAccountTermNeedsItsChoices) {
    StatementFormulaWindow* f = openOn(1, 2);
    rt::DialogScript script;
    emit control<rt::ComboBox>("二级科目")->dropDownAboutToOpen();  // no first-level account yet
    choose("一级科目", 0);
    // An account is chosen now, so this gives no message and fills the list that the picks below
    // need.
    emit control<rt::ComboBox>("二级科目")->dropDownAboutToOpen();
    f->resetFormulaCell();  // empties the form choice
    choose("一级科目", 0);
    choose("二级科目", 0);
    choose("统计形式框", 0);
    choose("二级科目", 0);  // 重设 emptied the sign box as well
    choose("加减符号框", 0);
    // Empties the direction without raising chosen, so that it is the only choice missing.
    control<rt::ComboBox>("方向框")->setCurrent(-1);
    choose("二级科目", 0);
    EXPECT_EQ(script.shownTexts(),
              (std::vector<std::string>{kPickFirstLevelAccount, kPickFormulaForm, kPickTermSign, kPickSignOrAmount}));
    // No refused pick may leave part of a term in the box.
    EXPECT_EQ(result(), "");
    choose("方向框", 1);
    choose("二级科目", 0);
    EXPECT_EQ(result(), "+现金d");
}

TEST_F(FormulaEditorTest, RowTermsNameTheGridsCurrentItems) {
    StatementFormulaWindow* f = openOn(26, 2);
    // The stored "%" became the form choice: the list holds the left names as the grid has them.
    EXPECT_EQ(control<rt::ComboBox>("统计形式框")->current(), 1);
    EXPECT_EQ(f->prefix(), "%");
    auto* list = control<rt::ListBox>("项目显示列表框");
    ASSERT_EQ(list->items().size(), 58u);
    EXPECT_FALSE(control<rt::ComboBox>("一级科目")->isEnabled());
    f->resetFormulaCell();
    rt::Grid* g = grid(&items(), "资产表");
    EXPECT_EQ(g->text(26, 2), "");
    // 重设 empties the boxes; the sign chosen before still holds.
    EXPECT_EQ(control<rt::ComboBox>("加减符号框")->current(), -1);
    choose("统计形式框", 1);
    // List entries count from 0 and grid rows from 1, so entry 8 is row 9, written with two digits
    // as "+09".
    f->pickListedItem(8, false);
    EXPECT_EQ(result(), "+09应收账款净额");
    add();
    EXPECT_EQ(g->text(26, 2), "%+09应收账款净额");

    // A name renamed in the grid is offered as it now reads; a position past 99 is refused.
    g->setRowCount(101);
    g->setText(100, 0, "第一百项");
    g->setText(9, 0, "应收款净额");
    // Choosing the form again refills the list from the grid, which is how the new names get in.
    choose("统计形式框", 1);
    ASSERT_EQ(list->items().size(), 100u);
    f->pickListedItem(8, false);
    EXPECT_EQ(result(), "+09应收款净额");
    rt::DialogScript script;
    f->pickListedItem(99, false);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"表格行数超出范围"});
    EXPECT_EQ(result(), "+09应收款净额");
}

TEST_F(FormulaEditorTest, F5DownLoadedFormulasChangesNothing) {
    rt::Grid* g = grid(&items(), "资产表");
    std::vector<std::string> before;
    for (int r = 1; r < g->rowCount(); ++r) before.push_back(g->text(r, 2));
    openOn(1, 2);
    // More presses than rows: 57 bring the cursor from row 1 to row 58, and the other three have
    // to stay there and rewrite the last row unchanged.
    for (int i = 0; i < 60; ++i) add();
    EXPECT_EQ(g->cursorRow(), 58);
    for (int r = 1; r < g->rowCount(); ++r) EXPECT_EQ(g->text(r, 2), before[static_cast<size_t>(r - 1)]) << r;
    // The empty formula cells stay empty: a save writes them as "0" as before.
    EXPECT_EQ(g->text(1, 2), "");
}

TEST_F(FormulaEditorTest, PlainCellsAreTypedAndMovesSwitchTheMode) {
    StatementFormulaWindow* f = openOn(1, 0);
    EXPECT_FALSE(f->formulaMode());
    EXPECT_EQ(f->prefix(), "");
    auto* box = control<QLineEdit>("结果编辑框");
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(result(), "流动资产：");
    box->setText("流动资产");
    add();
    rt::Grid* g = grid(&items(), "资产表");
    EXPECT_EQ(g->text(1, 0), "流动资产");
    EXPECT_EQ(g->cursorRow(), 2);
    // After a move a plain cell starts with an empty box, although the cell has a name. Only
    // opening the editor on a cell shows its text.
    EXPECT_EQ(result(), "");
    // F5 on the next row without typing keeps its name.
    add();
    EXPECT_EQ(g->text(2, 0), "货币资金");
    f->moveFormulaCursor(FormulaCursorMove::Right);
    f->moveFormulaCursor(FormulaCursorMove::Right);
    EXPECT_EQ(g->cursorCol(), 2);
    EXPECT_TRUE(f->formulaMode());
    // The cursor was in row 3 after the two stored cells, so this is the formula of that row,
    // shown without its form character.
    EXPECT_EQ(result(), "+短期投资y");
    f->moveFormulaCursor(FormulaCursorMove::Right);
    EXPECT_FALSE(f->formulaMode());
    f->moveFormulaCursor(FormulaCursorMove::Up);
    f->moveFormulaCursor(FormulaCursorMove::Up);
    f->moveFormulaCursor(FormulaCursorMove::Up);
    // Two steps lead from row 3 to row 1. The third must not reach the caption row 0.
    EXPECT_EQ(g->cursorRow(), 1);
}

}  // namespace
}  // namespace accountingtest
