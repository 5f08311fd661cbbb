#pragma once
// What the stock navigator and the level-1 stock sheet list: the goods a listing admits, copied
// into the goods work table, and the grid rows made from it. Both windows show work-table record
// r - 1 in grid row r, so every routine here reads the work table in record order.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "goods/goods.h"
#include "runtime/data/table_database.h"
#include "stock/core/stock_sheet_layout.h"

namespace stock {

// The listings of the navigator; the level-1 sheet lists like Basic.
enum class NavigatorMode : int {
    AllGoods = 0,  // every goods but bundle kits, with the stock-level marks
    Basic = 1,     // one figure per stock field
    TwoClass = 2,
    Advanced = 3,  // stock per parameter cell
};

// The listing title of a mode ("商品总库存表" …); "" outside 0 to 3.
std::string navigatorModeTitle(int mode);

// Only goods whose flags hold all their items (goods::ExtensionFlags::hasAllItems) carry stock values.
bool modeAdmits(NavigatorMode mode, const std::string& flags);

// What one listing took from the goods table: its mode and, unless every category was listed,
// the category path. A goods lies in the category when its path is the category's or lies below
// it, never in a sibling whose title merely starts alike.
struct ListingScope {
    NavigatorMode mode = NavigatorMode::AllGoods;
    bool allCategories = true;
    std::string category;
};
bool scopeAdmits(const ListingScope& scope, const rt::Row& goods);

// Empties the work table and copies into it every goods the scope admits, in goods-table order.
// False when either step fails.
bool fillStockWorkTable(rt::TableSession& session, const std::string& workTablePath,
                        const std::string& goodsTablePath, const ListingScope& scope);

// The stock pair of one warehouse: the fields K<编号>数量 and K<编号>金额.
struct WarehousePair {
    std::string quantityField, amountField;
};
// The pair of the warehouse at that index of the module's warehouse list; empty names when there
// is no such warehouse.
WarehousePair warehousePairOf(const goods::GoodsModuleState& state, int warehouseIndex);

// The value a stock cell shows: a field not kept per cell (its flag of goods::ExtensionFlags) is a
// plain number, otherwise a matrix text whose last cell is its grand total. Read as a number, so an
// empty field shows "0".
std::string stockCellValue(const std::string& fieldText, bool perCell);

// ---- The navigator's grid 库存总表 --------------------------------------------------------------
inline constexpr int kNavigatorColumns = 12;
inline constexpr const char* kNavigatorCaption = "商品库存编辑导航";
inline constexpr const char* kNavigatorDefaultWidths = "87,123,0,0,0,0,87,87,87,67,87,87";

struct NavigatorStockRow {
    std::array<std::string, kNavigatorColumns> texts;
    bool hasStock = false;  // false: malformed flags, only columns 0 to 4 are filled
};
// One row per work-table record, in order; empty when the table cannot be made current.
std::vector<NavigatorStockRow> navigatorStockRows(rt::TableSession& session, const std::string& workTablePath,
                                                  const WarehousePair& pair);

// How a goods stands against its limits, from its total quantity q and limits u and l; a limit of
// 0 is not set, and nothing is over or short against it.
enum class StockMark { Normal, Short, Over };
StockMark stockMarkOf(double quantity, double upperLimit, double lowerLimit);
// The row text colour of a mark, 0x00BBGGRR.
int stockMarkColour(StockMark mark);

// ---- The level-1 sheet's grid 一级库存总表 ---------------------------------------------------------
inline constexpr int kBasicColumns = 17;
inline constexpr const char* kBasicCaption = "基本参数商品库存编辑";
inline constexpr const char* kBasicDefaultWidths = "87,123,0,0,0,0,87,87,87,67,87,87,87,0,0,0,0";
// Grid columns of the level-1 sheet.
enum BasicColumn : int {
    kBasicCode = 0,
    kBasicName = 1,
    kBasicFlags = 2,
    kBasicQuantity = 6,
    kBasicAmount = 7,
    kBasicTotalQuantity = 8,
    kBasicUnit = 9,
    kBasicTotalAmount = 10,
    kBasicAverage = 11,
    kBasicPrice = 12,
    kBasicPictureButton = 13,
    kBasicPicture = 14,
    kBasicOtherQuantity = 15,
    kBasicOtherAmount = 16,
};

struct BasicStockRow {
    std::array<std::string, kBasicColumns> texts;
    bool hasStock = false;
};
std::vector<BasicStockRow> basicStockRows(rt::TableSession& session, const std::string& workTablePath,
                                          const WarehousePair& pair);

// The warehouse cells of one work-table record after a warehouse change. The totals are read
// again with the pair, so that the other warehouses' share (total - this warehouse) is made of
// stored values only.
struct WarehouseCells {
    bool hasStock = false;
    std::string flags, quantity, amount, totalQuantity, totalAmount;
};
std::vector<WarehouseCells> warehouseCellsOf(rt::TableSession& session, const std::string& workTablePath,
                                             const WarehousePair& pair);

// "a - b" of two cell texts read as numbers.
std::string differenceText(const std::string& a, const std::string& b);

// True when the work table still holds exactly the listed goods: one record per code, in order,
// each carrying its row's 商品编号. Another window may have refilled the table since the listing.
bool workTableMatches(rt::TableSession& session, const std::string& workTablePath,
                      const std::vector<std::string>& codes);

}  // namespace stock
