#pragma once
// The level-2 stock sheet's document: one goods of a listing in one warehouse, laid out one data
// row per parameter combination, with the texts every sheet column shows. The sheet window is a
// view of it: it draws the document, writes every edit into it, and its save stores the document.
// Whoever moves along the listing (the stock navigator, the goods editor) names the goods; the
// document is loaded again for it, so nothing typed for one goods can land on another.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "goods/goods.h"
#include "stock/core/stock_sheet_layout.h"

namespace stock {

// A goods as a listing names it: its work-table record and the code that record must still carry.
struct SheetGoods {
    int workRecord = 0;
    std::string code;
    bool operator==(const SheetGoods&) const = default;
};

// The fields a user edits on the sheet.
enum class SheetField { Quantity, Amount, Price, ItemCode, Detail };

struct StockSheetDocument {
    std::string workTablePath;
    SheetGoods goods;
    goods::GoodsRecord record;  // as loaded
    int warehousePosition = 0;  // in warehouseCodes
    bool swapped = false;
    StockSheetLayout layout;
    // One text per data row (hidden rows included). A column kept once for the goods holds its
    // text on the first row and nothing on the others: the sheet shows it as one merged cell.
    SheetColumns columns;
    std::vector<std::string> otherQuantity, otherAmount;
    bool amountsPerCell = true;  // false: the amount columns are one figure for the goods

    int rowCount() const { return static_cast<int>(columns.quantity.size()); }
    // False for a field kept once for the goods, whose only row is the first.
    bool keptPerRow(SheetField field) const;
};

// The document of a goods in a warehouse, read from the work table; nullopt when the record no
// longer carries the code (the listing went stale) or cannot be read.
std::optional<StockSheetDocument> loadStockSheetDocument(goods::GoodsModule& module, const std::string& workTablePath,
                                                         const SheetGoods& goods, int warehousePosition, bool swapped);

// A user's edit of one field on one data row; a field kept once is edited on row 0. A typed
// quantity or amount moves its 合计 (this warehouse's new figure plus the others'). Rows out of
// range change nothing.
void setSheetText(StockSheetDocument& doc, SheetField field, int row, const std::string& text);
std::string sheetText(const StockSheetDocument& doc, SheetField field, int row);

// "清空库存": every edited and computed text of every row goes.
void clearSheetTexts(StockSheetDocument& doc);

// Stores the document into its work-table record and its goods, as saveStockSheet does.
common::RuleResult saveStockSheetDocument(goods::GoodsModule& module, const StockSheetDocument& doc);

}  // namespace stock
