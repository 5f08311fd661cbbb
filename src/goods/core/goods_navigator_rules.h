#pragma once
// What the goods navigator shows: the goods of a category copied into the work table, one grid row
// per goods, and the column widths it keeps in the goods folder's dycc.ini.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/data/table_database.h"

namespace goods {

inline constexpr int kNavigatorColumns = 15;
inline constexpr const char* kNavigatorCaption = "商品录入导航";
inline constexpr const char* kNavigatorDefaultWidths = "90,146,59,38,38,38,38,38,55,90,70,70,0,0,0,0";

// A goods belongs to the chosen category when its path is the category's or lies below it
// ("鞋\男鞋" under "鞋", never "鞋帽").
bool categoryMatches(const std::string& goodsCategory, const std::string& chosenCategory);

struct NavigatorRow;

// Empties the work table and copies into it every goods of the chosen category and its
// sub-categories, in goods-table order. False when either step fails. With `listed`, the
// navigator rows of the copied goods are put there (emptied on failure); with `copied`, the
// number of goods copied (-1 on failure), which a listing sizes its grid by without counting the
// work table's records again.
bool fillGoodsWorkTable(rt::TableSession& session, const std::string& workTablePath,
                        const std::string& goodsTablePath, const std::string& chosenCategory,
                        std::vector<NavigatorRow>* listed = nullptr, int* copied = nullptr);

// Whether a goods keeps its stock per parameter cell: 数量 ticked (ExtensionFlags::quantityPerCell) and its
// parameters giving at least one combination, a level-1 and a level-2 value. A goods ticked but
// without a combination has no cell to hold a figure, so it keeps one figure as a plain goods
// does; that figure is the grand total of its matrix of no cells. Every reader and writer of
// per-cell stock asks this, so the sheet, a bill and the editor agree on what is stored.
bool keptPerParameterCell(const std::string& flags, int levelOneValues, int levelTwoValues);
// The same from the goods' 表头: the level-1 values, "&", the level-2 values, each "!"-joined.
bool keptPerParameterCell(const std::string& flags, const std::string& header);

std::string baseUnitOf(std::string_view unitList, std::string_view entrySep, std::string_view fieldSep);
std::string allUnitNames(std::string_view unitList, std::string_view entrySep, std::string_view fieldSep);

// One navigator row as the grid takes it: the 15 cell texts and the check columns (of 3–7, 10,
// 11) whose marks are set, in increasing order.
struct NavigatorRow {
    std::vector<std::string> texts = std::vector<std::string>(kNavigatorColumns);
    std::vector<int> checked;
    bool isChecked(int column) const;
};
NavigatorRow navigatorRowOf(std::string_view code, std::string_view name, std::string_view shortcut,
                            std::string_view flags, std::string_view units, std::string_view header);
// One row per record of a table of the goods-table layout (the navigator's work table), in order;
// empty when the table is not open.
std::vector<NavigatorRow> navigatorRowsOf(rt::TableSession& session, const std::string& tablePath);
// The same rows handed to `take` one at a time, so a long listing is never held twice: each text
// is copied once, from the record into the row the grid takes over. The number of rows, -1 when
// the table is not open.
int forEachNavigatorRow(rt::TableSession& session, const std::string& tablePath,
                        const std::function<void(NavigatorRow&&)>& take);

// True when a goods of the table has exactly this code.
bool goodsCodeExists(rt::TableSession& session, const std::string& goodsTablePath, const std::string& code);

// The goods folder's print-settings file.
std::string goodsPrintSettingsPath(const std::string& goodsDataFolder);

}  // namespace goods
