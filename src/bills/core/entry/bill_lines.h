#pragma once
// The arithmetic of bill lines and totals, the partner hint of the bill footer, and the two texts
// a bill travels in between the bill window, the goods detail window and the held-bill table:
// the line text 内容 and the header text 基本.
//
// A line is the 38 cell texts of a row of a line grid, column 0 first. Numbers in cells are texts
// read with the run time's conversion (empty or not a number reads 0).

#include <optional>
#include <string>
#include <vector>

#include "common/core/money.h"
#include "common/core/rule_result.h"

namespace bills {

// The columns of a bill line: the one set of names for the bill window's and the goods detail
// window's line grids, the bill document, the posting and the printing.
enum BillLineColumn : int {
    kColItemNumber = 0,   // 货号
    kColGoodsCode = 1,    // 商品编号
    kColGoodsName = 2,    // 商品名称
    kColColour = 3,       // 颜色
    kColSize = 4,         // 尺码
    kColQuantity = 5,     // 数量, in the line's unit
    kColUnit = 6,         // 单位
    kColUnitPrice = 7,    // 单价, per line unit
    kColDiscount = 8,     // 折扣, 1 = full price
    kColAmount = 9,       // 金额
    kColProfit = 10,      // 利润
    kColCategory = 11,    // 大类名称
    kColBillNumber = 12,  // 单据编号
    kColRowTitle = 13,    // 行标题
    kColWarehouse = 14,   // 对应仓库
    kColFlags = 15,       // 扩展方式
    kColStockQuantity = 16,
    kColStockAmount = 17,   // the stock amount; on a kit line, its components' stock rows
    kColPrice = 18,
    kColUnits = 19,
    kColTotalQuantity = 20,
    kColTotalAmount = 21,   // the total amount; on a kit line, its components' line rows
    kColActualCode = 22,  // 实际编号
    kColMatrixRow = 23,   // 行
    kColMatrixCol = 24,   // 列
    kColBaseQuantity = 25,  // 基本数量
    kColBaseUnit = 26,      // 基本单位
    kColBasePrice = 27,     // 基本单价
    kColBaseCost = 28,      // 基本成本
    kColConversion = 29,    // 换算: base units per line unit
    kColCommissionRatio = 30,   // 提成比例
    kColCommissionAmount = 31,  // 提成金额
    kColCommissionText = 32,
    kColBarcode = 33,
    kColColumnTitle = 34,   // 列标题
    kColLevel2Name = 35,
    kColAllDetails = 36,
    kColCellDetails = 37,
};
inline constexpr int kBillLineColumnCount = 38;

// The titles of the 38 columns, in column order.
const std::vector<std::string>& billLineColumnTitles();

using BillLine = std::vector<std::string>;

// Rewrites the result cells of one line after a change of column editedColumn, by the document
// group (1 sales, 2 purchases, 3 warehouse), the document type and the shop's price strategy.
// A type the group does not handle changes nothing and fails with "没有此单据". A line shorter
// than 38 cells is padded first.
common::RuleResult computeBillLine(BillLine& line, int group, int type, const std::string& priceStrategy,
                                   int editedColumn);
inline constexpr const char* kNoSuchBillMessage = "没有此单据";

// Puts the bill discount into every line and reruns the line arithmetic for every column, so a
// line ends as after an edit of its last column. Stops at the first failure.
common::RuleResult recomputeAllBillLines(std::vector<BillLine>& lines, const std::string& billDiscount, int group,
                                         int type, const std::string& priceStrategy);

// The bill's sums in whole 分. Every line amount is rounded to 分 before it is added, so the total
// of many lines is exact.
struct BillTotals {
    common::Fen undiscounted = 0;  // Σ 数量 × 单价
    common::Fen total = 0;         // Σ 金额: 小计
    common::Fen stockCost = 0;     // Σ 基本数量 × 基本成本
    common::Fen profit = 0;        // Σ 利润
    common::Fen commission = 0;    // Σ 提成金额
};
BillTotals computeBillTotals(const std::vector<BillLine>& lines);

// The bill discount as it may stand: a factor in (0, 1]; anything else (0, negative, above 1,
// not a number) becomes "1". A factor within 1e-7 of the bounds is kept as typed.
std::string boundedBillDiscount(const std::string& text);

// The switches of the partner hint ([商品单据设置] of the bill folder's dycc.ini).
struct FooterHintSettings {
    std::string title;  // 信息标题
    bool lastNumber = true, lastBalance = true, newBalance = true;  // 上次单号, 上次余额, 本次余额
};
// The partner hint of 窗底表 (2, 1); empty for the types that settle nothing with a partner.
// onAccount is what the bill puts on the partner's account: the bill window forecasts it with the
// bill total, the posting takes the settled credit.
std::string billFooterHint(int group, int type, const FooterHintSettings& settings, const std::string& lastBillNumber,
                           const std::string& hungAmountText, common::Fen onAccount);

// ---- the line text 内容 and the header text 基本 ---------------------------------------------------
inline constexpr const char* kLineRowSeparator = "$";
inline constexpr const char* kLineCellSeparator = "￥";
inline constexpr const char* kHeaderFieldSeparator = "$";

// Cells joined by "￥", rows by "$"; no lines give the empty text. The texts have no escaping, so
// no cell may hold either separator (holdsTextSeparator).
std::string linesToRowText(const std::vector<BillLine>& lines);
// The lines of a line text: one per row text, cells in column order; a row text with fewer cells
// leaves the rest empty. The empty text gives no line.
std::vector<BillLine> rowTextToLines(const std::string& text);

// The twelve fields of the header text, in their order.
struct BillHeaderText {
    std::string typePosition;   // 1 the position of the type in the group's list, from 0
    std::string party;          // 2 基本表 (1, 1)
    std::string partyCode;      // 3 查询表 (0, 1)
    std::string warehouse;      // 4 基本表 (2, 1)
    std::string staff;          // 5 基本表 (1, 3)
    std::string maker;          // 6 窗底表 (1, 5)
    std::string remark;         // 7 窗底表 (3, 1)
    std::string discount;       // 8 窗底表 (1, 3)
    std::string warehouseCode;  // 9
    std::string billDate;       // 10 基本表 (0, 5)
    std::string associate;      // 11 基本表 (2, 3)
    std::string freight;        // 12 窗底表 (0, 5)
};
// Joined by "$"; an empty freight becomes one space, so the text ends "$ " and keeps 12 fields.
std::string billHeaderToText(const BillHeaderText& header);
// The fields of a header text, split at "$" (no field for the empty text).
std::vector<std::string> headerTextFields(const std::string& text);

// True when the text holds "$" or "￥", which would break the texts above.
bool holdsTextSeparator(const std::string& text);
// Why a value may not go into a bill, under the label the window shows it with: the texts above
// are split at "$" and "￥" with nothing escaped, so "填写有误：<label>不能含“$”". A header value
// holds no control character either; a line's cells may (a detail text is a note of lines).
// Typed, picked or loaded, every value meets this one rule before it is held.
std::optional<std::string> billTextRefusal(const std::string& label, const std::string& value, bool lineCell = false);
// The label a party's code is refused under: the header shows the code in the party panel.
inline constexpr const char* kPartyCodeLabel = "单位编号";

}  // namespace bills
