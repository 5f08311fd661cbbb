/*
 * Keeps the column layout of the two statement grids as static tables and answers, by statement
 * number, which column shows what. The functions that give column positions repeat the order of
 * those tables as plain indexes, so a column added, removed or moved in a table needs the same
 * change in them. A number outside 1 to 4 is no error: it gives no columns, positions of -1, false
 * or an empty text.
 */
#include "accounting/statements/core/statement_grids.h"

#include "accounting/statements/core/statement_template.h"

namespace accounting {

namespace {

// The column functions return references, so an unknown statement needs an object that outlives
// the call.
const std::vector<StatementGridColumn> kEmpty;

// Also guards the four-entry name arrays below, which are indexed by statement - 1.
bool valid(int statement) { return statement >= 1 && statement <= 4; }

}  // namespace

const std::vector<StatementGridColumn>& statementGridColumns(int statement) {
    // The column without a caption, 0.3 percent wide, parts the left half from the right. It takes
    // index 4, which is why the right side starts at 5.
    static const std::vector<StatementGridColumn> balance = {
        {"资          产", 18.5}, {"行次", 5}, {"期初数", 12}, {"期末数", 12}, {"", 0.3},
        {"负债及权益类项目", 18.5}, {"行次", 5}, {"期初数", 12}, {"期末数", 12}};
    static const std::vector<StatementGridColumn> income = {{"项目", 50}, {"行次", 6}, {"本月数", 20.5}, {"累计数", 20.5}};
    static const std::vector<StatementGridColumn> cash = {{"项    目", 30}, {"行次", 6}, {"金额", 13.5}, {"", 0.3},
                                                          {"项    目", 30}, {"行次", 6}, {"金额", 13.5}};
    switch (statement) {
    case 1: return balance;
    case 2:
    case 3: return income;
    case 4: return cash;
    default: return kEmpty;
    }
}

const std::vector<StatementGridColumn>& itemsGridColumns(int statement) {
    static const std::vector<StatementGridColumn> balance = {
        {"资产类项目", 19}, {"行次", 6}, {"参与计算的科目", 23}, {"", 1},
        {"负债权益类项目", 19}, {"行次", 6}, {"参与计算的科目", 23}};
    static const std::vector<StatementGridColumn> income = {{"利润表项目", 40}, {"行次", 4}, {"参与计算的科目", 50}};
    static const std::vector<StatementGridColumn> profit = {{"利润分配表项目", 40}, {"行次", 4}, {"参与计算的科目", 50}};
    static const std::vector<StatementGridColumn> cash = {
        {"项    目", 22}, {"行次", 6}, {"参与计算的科目", 19}, {"", 1},
        {"项    目", 22}, {"行次", 6}, {"参与计算的科目", 19}};
    switch (statement) {
    case 1: return balance;
    case 2: return income;
    case 3: return profit;
    case 4: return cash;
    default: return kEmpty;
    }
}

std::vector<int> columnWidthsFor(const std::vector<StatementGridColumn>& columns, int gridWidth) {
    std::vector<int> out;
    out.reserve(columns.size());
    // Each width is cut down on its own, so the sum can fall short of the total. 18.5 percent of
    // 777 is 143.745 and gives 143; the 0.3 percent column becomes 0 in a grid narrower than 334.
    for (const StatementGridColumn& c : columns) out.push_back(static_cast<int>(gridWidth * c.widthPercent / 100.0));
    return out;
}

bool statementIsTwoSided(int statement) { return statement == 1 || statement == 4; }

// The lists in values differ in length: two columns for statements 1 to 3, one for the cash flow
// statement, so callers must go by values.size().
StatementSideColumns statementSideColumns(int statement, bool right) {
    switch (statement) {
    case 1: return right ? StatementSideColumns{5, 6, {7, 8}} : StatementSideColumns{0, 1, {2, 3}};
    case 2:
    case 3: return right ? StatementSideColumns{} : StatementSideColumns{0, 1, {2, 3}};
    case 4: return right ? StatementSideColumns{4, 5, {6}} : StatementSideColumns{0, 1, {2}};
    default: return {};
    }
}

ItemsSideColumns itemsSideColumns(int statement, bool right) {
    if (!valid(statement)) return {};
    // The left side has the same three columns on each statement, so only the right side depends
    // on the kind.
    if (!right) return {0, 1, 2};
    if (!statementIsTwoSided(statement)) return {};
    return {4, 5, 6};
}

bool isItemsFormulaColumn(int statement, int column) {
    if (!valid(statement)) return false;
    return column == 2 || (statementIsTwoSided(statement) && column == 6);
}

std::string statementName(int statement) {
    // The cast relies on StatementKind having the values 1 to 4 for the same statements, and the
    // range test must come first.
    return valid(statement) ? statementTitle(static_cast<StatementKind>(statement)) : "";
}

std::string statementPrintSection(int statement) {
    static const char* names[] = {"资产负债打印设置", "利润打印设置", "利润分配打印设置", "现金流量打印设置"};
    return valid(statement) ? names[statement - 1] : "";
}

std::string templatePrintSection(int statement) {
    static const char* names[] = {"资产负债整体设置", "利润整体设置", "利润分配整体设置", "现金流量整体设置"};
    return valid(statement) ? names[statement - 1] : "";
}

std::string templateTitle(int statement) { return valid(statement) ? statementName(statement) + "计算模板" : ""; }

}  // namespace accounting
