#pragma once
// Bill line building: a goods becomes one line of the goods detail window's line grid (the 38
// columns every line grid of a bill shares). Three roads lead in: an item-number hit, which names
// the matrix cell; a name or code hit; and a row of the navigation grid. A plain goods becomes a
// complete line at once; a matrix goods found by name or picked from the navigator waits for its
// colour and size (finishMatrixChoice in detail_editing.h completes it).
//
// The lines here are the grid's data rows (grid row 1 is element 0). A rule adds, changes or
// removes lines and returns what the window must show; the duplicate question goes through the
// context's confirm routine.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bills/core/detail/detail_goods.h"
#include "bills/core/detail/detail_kits.h"
#include "bills/core/entry/bill_lines.h"
#include "common/core/rule_result.h"

namespace bills {

inline constexpr const char* kDuplicateLineQuestion = "单据存在，需要重复添加吗";
inline constexpr const char* kDuplicateLineTitle = "询问";
inline constexpr const char* kBaseUnitMessage = "基本计量单位设置错误，不能继续操作！";
inline constexpr const char* kNoKitContentSaleMessage = "没有设置套餐内容，不能销售";

// What a line takes of the bill.
struct DetailLineContext {
    int group = 1;             // 1 sales, 2 purchases, 3 warehouse
    int type = 0;              // the document type, 1 to 12
    std::string priceStrategy = "1";
    std::string warehouseCode;  // 对应仓库
    std::string billDiscount;   // 窗底表 (1, 3); "" puts "1" on the line
    std::string billNumber;     // 正在编辑单据框
    KitContext kit;             // goods and commission look-ups, the commission context
    // Asked with the duplicate question; true keeps the new line. Without one the line stays.
    std::function<bool(const common::Notice& question)> confirm;
};

// What building or finishing a line did.
struct LineBuild {
    common::RuleResult result;  // notices to show; ok false when the line was refused or removed
    int row = -1;               // index of the line in the list, -1 when none stays
    bool complete = false;      // priced and computed; false: it waits for its colour and size
    int cursorColumn = -1;      // where the grid cursor goes on the line
    bool blueName = false;      // 商品名称 in blue: the size titles depend on the colour
};

// The item-number road: a hit of lookupByItemNumber and the typed text.
LineBuild addLineByItemNumber(std::vector<BillLine>& lines, const GoodsLookup& hit, const DetailLineContext& context);
// The name-or-code road.
LineBuild addLineByField(std::vector<BillLine>& lines, const DetailGoods& goods, const DetailLineContext& context);
// The navigator road: a picked row of the navigation grid.
LineBuild addLineFromNavigator(std::vector<BillLine>& lines, const DetailGoods& goods, const DetailLineContext& context);

// True when another line has the same goods code, matrix row and matrix column as line `index`
// (three values, so cells (2, 12) and (21, 2) differ).
bool hasDuplicateLine(const std::vector<BillLine>& lines, int index);
// Asks the duplicate question when line `index` has a duplicate; removes the line when the answer
// is No and returns true then.
bool confirmDuplicateLine(std::vector<BillLine>& lines, int index, const DetailLineContext& context);

// 商品编号 followed by the matrix row and column, as the stored 实际编号 reads.
std::string actualCode(const std::string& goodsCode, int row, int column);

// The price of cell (r, c) of a goods: the cell of its price matrix when it keeps one price per
// cell, else its single price.
std::string cellPrice(const std::string& flags, const std::string& price, int r, int c);
// The warning of a goods without a sales price; a colour-and-size cell without its own price
// gets it too, so a line never sells at 0 unseen.
inline constexpr const char* kNoCellPriceMessage = "没有设置单库销售价格，继续操作将使销售为0";
// Success with that warning when the line's goods keeps one price per cell and its cell has none.
common::RuleResult emptyCellPriceNotice(const BillLine& line);
// Sales line at cell (r, c): 基本单价 from 价格, 基本成本 from the stock pair, 提成比例 from the
// line's per-cell ratio text.
void setSalesPriceAndCost(BillLine& line, int r, int c, const DetailLineContext& context);
// 调拨, 报损, 报溢: the line moves at cost.
void setCostPrice(BillLine& line, int r, int c);
// The kit columns from the composition; false (and a notice) when a component is missing.
common::RuleResult setKitColumns(BillLine& line, const std::string& composition, const DetailLineContext& context);
// 提成比例 of line from its per-cell ratio text (column 32), when it has one.
void setCommissionFromText(BillLine& line, int r, int c, const DetailLineContext& context);
// The commission of a sales line from the goods' commission record.
void applyCommissionScheme(BillLine& line, const DetailLineContext& context);

// The sum of 金额 over the lines, as the total label shows it.
double detailTotal(const std::vector<BillLine>& lines);

// An empty stock matrix of the shape of a quantity text: every cell reads empty.
std::string blankStockText(const std::string& text);

}  // namespace bills
