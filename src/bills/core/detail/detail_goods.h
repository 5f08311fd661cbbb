#pragma once
// The goods of the goods detail window: a goods as the fields a bill line takes of it, how the
// window finds goods (a category, a shortcut prefix, an item number, a name or a code, the barcode
// box) and the cell search in an item-number matrix.
//
// A lookup hands the goods back as a value; no table is left current for a later step to read.
// Typed texts are compared inside the condition routines, so a text never changes what a query
// does.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills {

inline constexpr const char* kNoStockFieldsMessage = "仓库数据不存在";
inline constexpr const char* kLookupMissMessage = "指定的查询对象不存在";
inline constexpr const char* kDiscontinuedMessage = "指定的商品已停售";
inline constexpr const char* kKitSalesOnlyMessage = "套件只能销售";
inline constexpr const char* kBarcodeEmptyMessage = "请填写查询字符";
inline constexpr const char* kBarcodeMissMessage = "对象不存在";
inline constexpr const char* kGeneralTitle = "综合";

// The navigation work table: the goods of the picked category, rebuilt on every pick.
inline constexpr const char* kDetailWorkTablePath = "lsk\\lsmxxzk.edb";

// The navigation grid's 14 columns, in the order of the goods fields the work table copies.
enum NavigatorColumn : int {
    kNavCategory = 0,
    kNavCode = 1,
    kNavName = 2,
    kNavUnits = 3,
    kNavFlags = 4,
    kNavHeader = 5,
    kNavTotalQuantity = 6,
    kNavTotalAmount = 7,
    kNavPrice = 8,
    kNavContent = 9,
    kNavStockQuantity = 10,
    kNavStockAmount = 11,
    kNavBarcode = 12,
    kNavPicture = 13,
};
inline constexpr int kNavigatorColumnCount = 14;

// What a bill line takes of a goods record; the stock pair is the bill warehouse's.
struct DetailGoods {
    std::string category, code, name, units, flags, header, totalQuantity, totalAmount, price, content,
        stockQuantity, stockAmount, barcode, picture, shortcut;
};

// The goods as a row of the navigation grid, and back.
std::vector<std::string> navigatorRowOf(const DetailGoods& goods);
std::vector<std::string> navigatorRowOf(DetailGoods&& goods);
DetailGoods goodsOfNavigatorRow(const std::vector<std::string>& row);

// Flags read as the goods catalogue reads them (goods::ExtensionFlags).
// A goods kept per parameter cell (goods::keptPerParameterCell) goes on a bill as one cell of its
// matrix, picked by colour and size; any other goods, one ticked 数量 but without a combination
// too, as its one figure.
bool isMatrixGoods(const DetailGoods& goods);
// The same for a bill line, from its flags and the level-1 and level-2 titles the goods gave it.
bool isMatrixLine(const std::vector<std::string>& line);
bool isKitGoods(const std::string& flags);     // ExtensionFlags::kit
bool isDiscontinued(const std::string& flags); // ExtensionFlags::discontinued

// The goods table, its password and the bill warehouse whose stock pair a goods brings along.
struct DetailTables {
    std::string goodsTablePath, password, warehouseCode;
};

// The stock pair field names of the warehouse, when its code is digits only and the goods table
// has both fields; nullopt otherwise (the goods table is opened for the check if need be).
std::optional<std::pair<std::string, std::string>> warehouseStockFields(rt::TableSession& session,
                                                                        const DetailTables& tables);

struct GoodsListing {
    common::RuleResult result;
    std::vector<DetailGoods> goods;
};

// The goods of the category and its sub-categories (the path boundary holds: A\B never lists
// A\BC) that a bill of the group may take: a sales bill hides discontinued goods, a purchase or
// warehouse bill hides kits. The work table is rebuilt with the 14 navigation fields of each.
GoodsListing listCategoryGoods(rt::TableSession& session, const DetailTables& tables, const std::string& categoryPath,
                               int group, const std::string& workTablePath);

// The goods whose 助记码 begins with the text, discontinued goods left out on every bill.
// An empty text lists nothing.
GoodsListing listShortcutMatches(rt::TableSession& session, const DetailTables& tables, const std::string& text);

// (row, column) of the item-number matrix cell that equals the wanted text once its blanks are
// trimmed; the data cells only (a row's last cell and the last row hold totals). The last row
// with a match counts, and the first matching cell within it; (0, 0) when nothing matches.
std::pair<int, int> findMatrixCell(const std::string& text, const std::string& wanted);

struct GoodsLookup {
    common::RuleResult result;
    std::optional<DetailGoods> goods;
    int row = 1, column = 1;       // the matrix cell an item number names
    std::string rowTitle, columnTitle;
};

// The first goods in table order whose item number (or one cell of its per-cell item numbers)
// equals the text, refused when the group may not take it.
GoodsLookup lookupByItemNumber(rt::TableSession& session, const DetailTables& tables, const std::string& text,
                               int group);
// The first goods whose 商品名称 or 商品编号 (field) equals the value.
GoodsLookup lookupByField(rt::TableSession& session, const DetailTables& tables, const std::string& field,
                          const std::string& value, int group);

// The barcode box: the first goods whose 商品编号, 商品名称 or 助记码 (searchField, any other
// text finds nothing) equals the query.
struct BarcodeLookup {
    common::RuleResult result;
    std::optional<DetailGoods> goods;
    bool perCellNumbers = false;  // a matrix of item numbers to show
};
BarcodeLookup lookupBarcode(rt::TableSession& session, const DetailTables& tables, const std::string& searchField,
                            const std::string& query);

// The goods whose 商品编号 equals the code, the first in table order.
std::optional<DetailGoods> findGoodsByCode(rt::TableSession& session, const DetailTables& tables,
                                           const std::string& code);

// Cell c of row r (both from 1) of a matrix text, unchanged; "" outside the text.
std::string matrixCell(int r, int c, const std::string& text);

// Cost per base unit of a goods at matrix cell (r, c): the amount over the quantity to 2 decimals,
// 0 for a quantity of 0. A goods not kept per cell (perCell false) reads both texts whole; a matrix goods
// without an amount per cell (item 2 not "1") divides its amount by the grand total of the
// quantity matrix (the part after its last "!"); otherwise both cells (r, c) are read.
double unitCost(const std::string& flags, bool perCell, const std::string& quantityText, const std::string& amountText, int r,
                int c);

// Refusal of a goods the group may not take, "" when it may (sales: no discontinued goods;
// purchases and warehouse: no kits).
std::string groupRefusal(const std::string& flags, int group);

}  // namespace bills
