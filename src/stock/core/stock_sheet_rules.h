#pragma once
// The stored side of the level-2 stock sheet: which goods a sheet shows, and its save into the
// work table the listing shows and the goods table, which happen together or not at all.

#include <optional>
#include <string>

#include "common/core/rule_result.h"
#include "goods/goods.h"
#include "stock/core/stock_sheet_layout.h"

namespace stock {

inline constexpr const char* kSheetSaved = "保存成功";
inline constexpr const char* kGoodsTableSaveFailed = "保存失败1";
inline constexpr const char* kWorkTableSaveFailed = "保存失败2";
inline constexpr const char* kRecordMissing = "记录不存在";

// The goods at a work-table record, provided the record still carries the code of the listing
// row that names it: another window may have refilled the work table since the listing, and
// the sheet must not show, or write, some other goods. nullopt when it does not (or the table
// cannot be read); the window then refuses with kRecordMissing.
std::optional<goods::GoodsRecord> sheetGoodsAt(goods::GoodsModule& module, const std::string& workTablePath,
                                               int workRecord, const std::string& rowCode);

// The stock pair field names of the warehouse at a position of warehouseCodes (0 = the first).
// Empty names when there is no such warehouse.
std::pair<std::string, std::string> warehouseFieldsAt(const goods::GoodsModuleState& state, int position);

// The stock fields of every warehouse of the goods, split into the quantity and the amount texts,
// in warehouse order.
struct WarehouseTexts {
    std::vector<std::string> quantities, amounts;
};
WarehouseTexts warehouseTextsOf(const goods::GoodsRecord& goods);

inline constexpr const char* kSheetShapeChanged = "该商品的参数已在其他窗口改动，请重新打开库存表后再保存";

// Where a save goes: the work-table record the sheet was built from, the code it showed, the
// warehouse chosen on the sheet, and the goods' 扩展方式, 表头 and 内容 the sheet was laid out by.
struct StockSheetTarget {
    std::string workTablePath;
    int workRecord = 0;
    std::string goodsCode;
    int warehousePosition = 0;
    std::string shownFlags, shownHeader, shownContent;
};

// Writes the values into the work-table record and into the goods of that code in the goods
// table, in one transaction. The warehouse's figures are read in the goods' shape as the goods
// table holds it, and the goods' totals are its stock rule's: a matrix total the sum of every
// warehouse's matrix, a plain total moved by what this warehouse's figure moved; the values'
// own totals are not written. The work record must still carry the code, else kRecordMissing and
// nothing is written. No goods of the code gives kRecordMissing, a goods whose shape is no longer
// the one shown kSheetShapeChanged, a failed goods-table write the table's error text and
// kGoodsTableSaveFailed, a failed work-table write the error text and kWorkTableSaveFailed; each
// leaves both tables as they were. Success notes kSheetSaved.
common::RuleResult saveStockSheet(goods::GoodsModule& module, const StockSheetTarget& target,
                                  const StockSheetValues& values);

}  // namespace stock
