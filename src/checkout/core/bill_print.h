#pragma once
// The printed merchandise bill, composed from the bill document: two header lines, a footer line, the shop block and its font, and the matrix of line texts (row 0 the column
// titles). The sheet itself is laid out by printBillSheet (checkout/ui/bill_print_sheet.h); this
// half holds the text composition and the sheet arithmetic, so both are tested without a window.

#include <array>
#include <string>
#include <vector>

#include "bills/bills.h"
#include "common/core/rule_result.h"

namespace checkout {

// What the bill print reads of the bill, as the bill window shows it.
struct BillPrintInput {
    bool busy = false;  // the window is still loading a history bill: nothing prints
    int billType = 0;   // 1 零售 … 12 报溢
    int billGroup = 1;  // 1 sales, 2 purchases, 3 warehouse
    std::string unitName, caption;  // the printed title is both joined ("…零售单")
    std::string level1Title = "一级参数", level2Title = "二级参数";
    std::string settleNote;         // printed as the reconciliation line

    // 基本表
    std::string billNumber, partyCaption, partyName, handler, warehouseCaption, warehouseName, addOn;
    // 窗底表
    std::string freight, deposit, maker;
    // 查询表: level (0, 3), the stored-value card number (0, 7), phone (1, 3), region (1, 5) and
    // the points' cash value (1, 9)
    std::string partyLevel, cardNumber, phone, region, pointsValue;
    std::string year, month, day;   // 年编辑框, 月编辑框, 日编辑框
    std::string phoneLabel;         // 电话标签, the phone of purchase and warehouse parties
    // 物流高级表, row 0 its title row; each row holds the grid's cells from column 0.
    std::vector<std::vector<std::string>> lineRows;
};

// What the bill print reads of a bill document and of the module it is entered in; `busy` when
// the window is still loading a history bill.
BillPrintInput billPrintInput(const bills::BillDocument& bill, const bills::BillModule& module, bool busy = false);

enum class BillPagingMode : int { continuous = 1, paged = 2, wholeBill = 3 };
// "1" and "3" by their names; anything else prints page by page.
BillPagingMode billPagingMode(const std::string& text);

// The five texts a bill sheet is made of, in this order.
enum BillBlock : int { kHeaderLine1 = 0, kHeaderLine2, kFooterLine, kShopBlock, kShopFont, kBillBlockCount };

struct BillPrintJob {
    std::string settingsPath;
    std::string reconciliationLine;  // "\r\n" + the settlement note
    std::string title;
    std::array<std::string, kBillBlockCount> blocks;
    // Row 0 the printed column titles, row i the texts of bill line i; columnCount columns each.
    std::vector<std::vector<std::string>> lines;
    BillPagingMode pagingMode = BillPagingMode::paged;
    int columnCount = 0;
    std::vector<std::string> widths;  // the eleven page-width shares of the candidate columns
    bool empty() const { return lines.empty(); }
};

// Composes the printed bill from the window's values and the layout keys of the print settings
// file at settingsPath. A busy window gives an empty job and success. Layout lists that do not
// fit together (more column numbers than titles, no titles, a shop list short of its ten items)
// give an empty job and the failure "打印设置有误：" followed by the key, so that nothing prints
// with columns shifted against their titles.
common::RuleResult composeBillPrint(const BillPrintInput& input, const std::string& settingsPath,
                                    BillPrintJob& job);

// ---- the sheet's keys and arithmetic ------------------------------------------------------------

struct BillSheetFont {
    std::string name;
    int size = 0;  // in the sheet's unit, a quarter point: three times the stored size, truncated
};

// The sheet keys of [商品单据设置] as one print reads them.
struct BillSheetSettings {
    BillSheetFont titleFont, tableFont, reconcileFont;
    int rowsPerPage = 6;  // 行数; below 1 or no number reads as 6, so every page holds a line
    int rowHeight = 60;
    int paper = 2, orientation = 0, copies = 1;
    int left = 120, right = 120, top = 100, bottom = 100;
    bool reconcileRow = true;  // 对账信息 "是"
    int amountColumn = 9;      // 表格金额列号, 1-based among the printed columns
    bool preview = true;       // 立即打印 "否"
};
BillSheetSettings readBillSheetSettings(const std::string& settingsPath);

// 行数 as the sheet uses it: a whole number of at least 1, else 6.
int billRowsPerPage(const std::string& text);
// Page blocks for lineCount lines at rowsPerPage lines a page: every line gets a page, and a bill
// without lines still prints one.
int billSheetPageCount(int lineCount, int rowsPerPage);
// Rows of one page block: the lines, seven fixed rows, and the reconciliation and shop rows.
int billSheetBlockRows(int rowsPerPage, bool reconcileRow, bool withShopFont);

}  // namespace checkout
