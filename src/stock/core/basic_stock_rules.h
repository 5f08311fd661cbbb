#pragma once
// Saving the level-1 stock sheet: the edited cells go into the work table record by record, then
// the listed goods of the goods table are replaced by the work table's records. Both tables change
// in one transaction, so a failed save leaves both as they were.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "goods/goods.h"
#include "stock/core/stock_listing.h"

namespace stock {

inline constexpr const char* kSaveDoneMessage = "保存成功！";
inline constexpr const char* kSaveFailedMessage = "保存失败！";

// The cells of one grid row that the save writes, in grid-row order (row r is work-table record
// r - 1). 总条码 takes the goods code. The goods' totals are not among them: the save moves each
// total by what the warehouse's figure moved (the goods' stock rule), so they stay the sum of
// the stored figures whatever the grid shows.
struct BasicStockEdit {
    std::string code, quantity, amount, price, picture;
};

// Writes the rows into the work table with the warehouse's pair and the totals, then deletes the
// scope's goods from the goods table, appends the work table and packs, all or nothing. The saved goods move to
// the end of the goods table in listing order. A record whose flags do not hold eight items keeps
// every stored value. Refused with "保存失败！", changing nothing, when there is no row, when the
// work table no longer holds the listed goods in order, or when the goods table holds goods of
// the scope that the listing does not (they would be lost).
common::RuleResult saveBasicStock(goods::GoodsModule& module, const ListingScope& scope, const WarehousePair& pair,
                                  const std::vector<BasicStockEdit>& rows);

}  // namespace stock
