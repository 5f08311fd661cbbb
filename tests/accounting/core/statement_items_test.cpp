// The items editor's row commands: row formulas keep naming the same items across inserts and
// deletes, and the editor's composing helpers.

#include <gtest/gtest.h>

#include "accounting_fixture.h"
#include "accounting/statements/core/formula_editor.h"
#include "accounting/statements/core/statement_grids.h"
#include "accounting/statements/core/statement_items.h"
#include "accounting/statements/core/statement_template.h"

namespace accountingtest {
namespace {

using namespace accounting;

StatementItems itemsOf(const StatementTemplate& t, bool twoSided) {
    StatementItems items;
    items.left = t.left;
    items.right = t.right;
    items.twoSided = twoSided;
    return items;
}

// A one-sided statement of the given formulas, named a, b, c …
StatementItems oneSided(const std::vector<std::string>& formulas) {
    StatementItems items;
    for (size_t i = 0; i < formulas.size(); ++i) {
        items.left.names.push_back(std::string(1, static_cast<char>('a' + i)));
        items.left.rowTexts.push_back("");
        items.left.formulas.push_back(formulas[i]);
    }
    return items;
}

class StatementItemsTest : public AccountingFixture {
protected:
    StatementItems defaultBalanceSheet() {
        EXPECT_TRUE(createDefaultStatementTemplate(folder()));
        return itemsOf(readStatementTemplate(statementTemplatePath(folder()), StatementKind::BalanceSheet), true);
    }
};

TEST_F(StatementItemsTest, InsertBelowARowMovesEveryLaterPositionOnBothSides) {
    StatementItems items = defaultBalanceSheet();
    ASSERT_EQ(items.rowCount(), 58);
    ASSERT_TRUE(insertStatementItemRow(items, 8).ok);
    ASSERT_EQ(items.rowCount(), 59);
    EXPECT_EQ(items.right.names.size(), 59u);
    // The new row 9 is empty on both sides.
    EXPECT_EQ(items.left.names[8], "");
    EXPECT_EQ(items.right.formulas[8], "");
    // 应收账款净额 moved to row 10; the rows it names stayed where they were.
    EXPECT_EQ(items.left.names[9], "应收账款净额");
    EXPECT_EQ(items.left.formulas[9], "%+07应收账款，-08减：坏账准备");
    EXPECT_EQ(items.left.names[26], "流动资产合计");
    EXPECT_NE(items.left.formulas[26].find("+10应收账款净额"), std::string::npos);
    EXPECT_NE(items.left.formulas[26].find("+02货币资金"), std::string::npos);
    EXPECT_EQ(items.right.names[21], "流动负债合计");
    EXPECT_NE(items.right.formulas[21].find("+10应交税金"), std::string::npos);
    EXPECT_NE(items.right.formulas[21].find("+08应付股利"), std::string::npos);
    // Account formulas are untouched.
    EXPECT_EQ(items.left.formulas[1], "$+现金y，+银行存款y，+其他货币资金y");
}

TEST_F(StatementItemsTest, InsertRenumbersLikeTheTable) {
    struct Case {
        const char* name;
        std::vector<std::string> formulas;
        int below;
        bool ok;
        std::vector<std::string> after;  // formulas after the insert, the new row included
    };
    const std::vector<Case> cases = {
        {"first", {"$+现金y", "%+01a"}, 0, true, {"", "$+现金y", "%+02a"}},
        {"append", {"%+02b", "0"}, 2, true, {"%+02b", "0", ""}},
        {"only later positions", {"%+01a，-03c", "0", "0"}, 1, true, {"%+01a，-04c", "", "0", "0"}},
        // A formula the grammar rejects keeps its text: nothing in it can be trusted to be a position.
        {"outside the grammar", {"%+02b，x", "0"}, 0, true, {"", "%+02b，x", "0"}},
        {"past 99", {"%+99z", "0"}, 1, false, {"%+99z", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatementItems items = oneSided(c.formulas);
        const common::RuleResult r = insertStatementItemRow(items, c.below);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.message(), kRowOutOfRange);
        }
        EXPECT_EQ(items.left.formulas, c.after);
        EXPECT_TRUE(items.right.names.empty());
    }
}

TEST_F(StatementItemsTest, DeleteDropsTheTermsNamingTheRow) {
    StatementItems items = oneSided({"$+现金y", "$+银行存款y", "%+01a，+02b", "%-02b", "%+04d，+01a"});
    EXPECT_TRUE(rowIsReferenced(items, 2));
    EXPECT_FALSE(rowIsReferenced(items, 3));
    EXPECT_FALSE(rowIsReferenced(items, 9));
    deleteStatementItemRow(items, 2);
    EXPECT_EQ(items.left.names, (std::vector<std::string>{"a", "c", "d", "e"}));
    // Terms naming row 2 are gone, later positions went down by one, a formula left without terms
    // is empty.
    EXPECT_EQ(items.left.formulas, (std::vector<std::string>{"$+现金y", "%+01a", "", "%+03d，+01a"}));
    deleteStatementItemRow(items, 7);
    EXPECT_EQ(items.rowCount(), 4);
}

TEST_F(StatementItemsTest, DeleteOnATwoSidedStatementRenumbersEachSideByItsOwnRows) {
    StatementItems items = defaultBalanceSheet();
    ASSERT_TRUE(rowIsReferenced(items, 9));  // 流动资产合计 adds 应收账款净额
    deleteStatementItemRow(items, 9);
    EXPECT_EQ(items.left.names[24], "流动资产合计");
    EXPECT_EQ(items.left.formulas[24].find("应收账款净额"), std::string::npos);
    EXPECT_NE(items.left.formulas[24].find("+09其他应收款"), std::string::npos);
    // Right row 9 (应交税金) went as well, and with it its term in 流动负债合计.
    EXPECT_EQ(items.right.names[19], "流动负债合计");
    EXPECT_EQ(items.right.formulas[19].find("应交税金"), std::string::npos);
    EXPECT_NE(items.right.formulas[19].find("+09其他应交款"), std::string::npos);
}

TEST_F(StatementItemsTest, ALoadedFormulaCellGivesItsFormToTheChoice) {
    struct Case {
        const char* cell;
        FormulaForm form;
        const char* box;
    };
    const Case cases[] = {{"$+现金y", FormulaForm::Account, "+现金y"},
                          {"%+07应收账款", FormulaForm::Row, "+07应收账款"},
                          {"0", FormulaForm::None, ""},
                          {"", FormulaForm::None, ""},
                          {"$+营业外支出", FormulaForm::Account, "+营业外支出"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const LoadedFormulaCell l = loadFormulaCell(c.cell);
        EXPECT_EQ(l.form, c.form);
        EXPECT_EQ(l.box, c.box);
        // Written back untouched, the cell keeps its bytes whatever the form choice is now.
        EXPECT_EQ(formulaCellText(l, "%", l.box), c.cell);
    }
    const LoadedFormulaCell l = loadFormulaCell("$+现金y");
    EXPECT_EQ(formulaCellText(l, "$", appendFormulaTerm(l.box, "-银行存款j")), "$+现金y，-银行存款j");
    EXPECT_EQ(formulaCellText(l, "$", ""), "");
    EXPECT_EQ(appendFormulaTerm("", "+现金y"), "+现金y");
}

// Accounts stored before the chart refused the formulas' separators in their names.
TEST_F(StatementItemsTest, AccountsThatCannotStandInATermAreNotOffered) {
    addAccount("银行存款", kDebitSide, "yhck");
    addAccount("其他应付款", kCreditSide, "qtyf");
    addDetail("其他应付款", "代收运费", kCreditSide);
    for (const common::TableDef* t : {&firstLevelAccountTable(), &detailAccountTable()}) rt::declareTextCheck(t->file, {});
    addAccount("甲/乙", kDebitSide, "yj");
    addAccount("丙，丁", kDebitSide, "yb");
    addDetail("其他应付款", "戊。己", kCreditSide);
    for (const common::TableDef* t : {&firstLevelAccountTable(), &detailAccountTable()}) common::defineTable(*t);
    addColumn("其他应付款", "押金");
    EXPECT_EQ(formulaAccounts(fx_, ctx_), (std::vector<std::string>{"银行存款", "其他应付款"}));
    EXPECT_EQ(formulaAccountsByShortcut(fx_, ctx_, "y"), std::vector<std::string>{"银行存款"});
    EXPECT_EQ(formulaAccountsByShortcut(fx_, ctx_, "Y"), std::vector<std::string>{});
    EXPECT_EQ(formulaDetailChoices(fx_, ctx_, "其他应付款"), (std::vector<std::string>{"留空", "代收运费", "押金"}));
    EXPECT_EQ(formulaDetailChoices(fx_, ctx_, "银行存款"), std::vector<std::string>{"留空"});
}

TEST(StatementGrids, ColumnsOfBothWindows) {
    EXPECT_EQ(statementGridColumns(1).size(), 9u);
    EXPECT_EQ(statementGridColumns(3).size(), 4u);
    EXPECT_EQ(statementGridColumns(4).size(), 7u);
    EXPECT_EQ(itemsGridColumns(1).size(), 7u);
    EXPECT_EQ(itemsGridColumns(2).size(), 3u);
    EXPECT_EQ(columnWidthsFor(statementGridColumns(2), 1000), (std::vector<int>{500, 60, 205, 205}));
    EXPECT_TRUE(isItemsFormulaColumn(4, 6));
    EXPECT_FALSE(isItemsFormulaColumn(2, 6));
    EXPECT_EQ(statementSideColumns(4, true).values, std::vector<int>{6});
    EXPECT_EQ(templateTitle(3), "利润分配表计算模板");
}

}  // namespace
}  // namespace accountingtest
