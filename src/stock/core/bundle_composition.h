#pragma once
// Kits and their compositions. A kit is a goods whose eighth flag item is "1"; its 合计数量 holds
// what one kit is made of instead of a stock total:
// - a kit without a parameter range: one composition, components joined by "^", each component
//   "code*level-1 index*level-2 index*quantity*level-2 list";
// - a kit with a parameter range: a matrix text with one composition of four-field components per
//   cell of the kit's own level-1 × level-2 matrix, plus its 累计 row and 合计 column.
// The separators are not escaped, so a component's code must not hold any of them. Bill entry and
// posting read these texts back, so their shape is kept exactly.
//
// While a composition is edited each component is one row of eleven texts (ComponentRow); the
// window shows the first five and keeps the rest hidden.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "goods/goods.h"

namespace stock {

inline constexpr const char* kBundleComponentSeparator = "^";
inline constexpr const char* kBundleFieldSeparator = "*";
inline constexpr const char* kBundleGeneral = "综合";

inline constexpr const char* kBundleIncompleteMessage = "表中数据填列不完整，不能添加";
inline constexpr const char* kBundleDuplicateMessage = "商品重复";
inline constexpr const char* kBundleMatrixSavedMessage = "保存成功";
inline constexpr const char* kBundleSavedMessage = "保存成功！";
inline constexpr const char* kBundleSaveFailedMessage = "保存失败";
inline constexpr const char* kBundleNoCellMessage = "没有选择添加数据的行列";
inline constexpr const char* kBundleChooseKitMessage = "请在套餐列表中选择一条套餐商品";
inline constexpr const char* kBundleChooseCellMessage = "请在合成总表中选择填列的单元格";
inline constexpr const char* kBundleCodeSeparatorMessage = "商品编号中含有“^”“*”“&”“!”，不能作为套件的组成商品";
inline constexpr const char* kBundleNotOpenedMessage = "当前行不是正在编辑的套件，请先双击打开它再保存";
inline constexpr const char* kBundleListStaleMessage = "商品列表已被其他窗口改变，已重新列出，请重新选择";

// The columns of a component row, in the order of the edit grid.
enum ComponentColumn : int {
    kComponentCode = 0,
    kComponentName = 1,
    kComponentLevel1 = 2,       // chosen level-1 value, or 综合
    kComponentLevel2 = 3,       // chosen level-2 value, 综合 or empty
    kComponentQuantity = 4,     // per kit, as typed
    kComponentLevel1List = 5,   // the component's level-1 values ("!"-joined), or 综合
    kComponentLevel2List = 6,   // its level-2 values for the chosen level-1 value, 综合 or empty
    kComponentLevel1Index = 7,  // 1-based, "0" or 综合
    kComponentLevel2Index = 8,
    kComponentContent = 9,      // the component's 内容
    kComponentRangeFlag = 10,   // item 1 of its 扩展方式 (goods::ExtensionFlags::quantityItem)
    kComponentColumnCount = 11,
};
using ComponentRow = std::array<std::string, kComponentColumnCount>;

// What a component row takes of a goods.
struct ComponentGoods {
    std::string code, name, flags, header, content;
};

// The refusal of a goods code that would split a composition, nullopt when the code is usable.
std::optional<std::string> componentCodeRefusal(const std::string& code);

// A new component row for a goods picked from the goods list: without a parameter matrix it is
// general at once; with one, its level-1 list waits for a choice.
ComponentRow componentRowOf(const ComponentGoods& goods);

// The component rows of a composition text. findGoods looks a code up in the goods table; a code
// it no longer finds keeps its stored indexes and quantity, with an empty name.
using GoodsLookup = std::function<std::optional<ComponentGoods>(const std::string& code)>;
std::vector<ComponentRow> loadComponentRows(const std::string& composition, const GoodsLookup& findGoods);

// The BundleComposition of the rows; withLevel2List adds the fifth field (kits without a range).
// Incomplete when a row lacks its code or an index, or its quantity is not a number above 0.
struct BundleComposition {
    bool complete = true;
    std::string text;
};
BundleComposition buildComposition(const std::vector<ComponentRow>& rows, bool withLevel2List);

// The values the drop-down list offers for the row's column 2 (level 1) or 3 (level 2).
std::vector<std::string> componentValueItems(const ComponentRow& row, int column);
// A column whose list offers nothing becomes general: the value 综合 and index "0".
void markComponentValueGeneral(ComponentRow& row, int column);

// The pick of item k (1-based) with text itemText for the row's column 2 or 3. False when the
// pick is ignored (an empty level-2 entry) and the row is unchanged.
bool pickComponentValue(ComponentRow& row, int column, int k, const std::string& itemText);

// The index among rows of another row with the same code and values as rows[row]; -1 when none.
int duplicateComponentRow(const std::vector<ComponentRow>& rows, int row);

// The 数量 text after a wheel turn: one up or down, whole, never below 0.
std::string wheelQuantity(const std::string& text, int delta);
// The kit list row the wheel moves the cursor to; rows 1 … rowCount − 1 hold kits. -1 without a
// cursor row.
int wheelKitRow(int cursorRow, int rowCount, int delta);

// ---- The goods table ----------------------------------------------------------------------

// One row of the kit list.
struct KitRow {
    std::string code, name;
    bool ranged = false;  // the first flag item is not "0": one composition per matrix cell
    std::string data;     // 合计数量
    std::string level1Titles, level2Titles;  // the two "&"-items of 表头
};

// Refills the goods work table with every kit of the goods table and returns them in table order.
// Empty when a step fails, with *error set to what the user is told: a goods table that cannot be
// read is not a shop without kits.
std::vector<KitRow> listBundleKits(goods::GoodsModule& module, std::string* error);

inline constexpr int kComponentGoodsColumns = 17;
// Refills the goods work table with the goods of the category and below it that are no kits, and
// returns fields 1 to 17 of each, in table order (record j of the work table is element j − 1).
// Empty when a step fails, with *error set as listBundleKits sets it.
std::vector<std::vector<std::string>> listComponentGoods(goods::GoodsModule& module, const std::string& categoryPath,
                                                         std::string* error);

// The work-table goods at a record number, provided it still carries the code the list showed;
// nullopt when another listing has replaced it meanwhile.
std::optional<ComponentGoods> componentGoodsAt(goods::GoodsModule& module, int recordNumber,
                                               const std::string& listedCode);

// The goods with the code in the goods table, for loading a composition.
std::optional<ComponentGoods> findComponentGoods(goods::GoodsModule& module, const std::string& code);

// Writes a kit's composition matrix into 合计数量 of every goods with the kit's code.
common::RuleResult saveBundleMatrix(goods::GoodsModule& module, const std::string& kitCode,
                                    const std::string& matrixText);
// Writes a kit's composition into 合计数量 of the first goods with the kit's code.
common::RuleResult saveBundleComposition(goods::GoodsModule& module, const std::string& kitCode,
                                         const std::string& composition);

}  // namespace stock
