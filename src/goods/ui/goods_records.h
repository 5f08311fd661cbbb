#pragma once
// The record side of the goods editor: codes, shortcut codes, flags and unit lists, and the save,
// modify and delete commands that keep the goods table, the navigator's work table and the
// commission table in step. Each command either completes in all three or leaves all three as
// they were.

#include <array>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"

namespace goods {

struct UnitRow {
    std::string name, factor;
};

// The shortcut code of a name: the pinyin initial of each double-byte pair of its GBK form.
std::string pinyinInitials(const std::string& name);

// What the editor's checks say; managed follows the list 数量 金额 价格 货号 描述.
struct FlagChecks {
    std::array<bool, 5> managed{};
    int unitCount = 0;
    bool discontinued = false, kit = false;
};
std::string buildExtensionFlags(const FlagChecks& checks);

// "件" for one unit; "件!1&箱!12" for several, which must include a factor of 1 (else the message
// "计量之间的换算数值必须有一个为1" and ""). Rows with an empty cell are skipped.
std::string buildUnitListText(const std::vector<UnitRow>& rows);

// The numeric tail of a code plus one, as text: leading zeros and every other digit are kept
// ("0101104" → "0101105", "A099" → "A100"). A code without a numeric tail gets "1" appended.
std::string incrementCodeSuffix(const std::string& code);

// The automatic code of a new goods at data-row position `position` (1 = first goods of the
// category): the category code followed by 100 + position, moved on while a goods already has it.
// After five taken candidates shows "系统不能自动编号，请你手工输入编号" and gives "".
std::string nextAutoGoodsCode(rt::TableSession& session, const std::string& goodsTablePath,
                              const std::string& categoryCode, int position);

// The editor's content as the write commands take it.
struct GoodsEntry {
    std::string category, code, name, shortcut, upperText, lowerText;
    FlagChecks checks;
    std::vector<UnitRow> units;
    bool hasParameters = false;  // the parameter tree holds any item
    std::string parameterKinds, parameterPositionTitles, parameterContent;
    std::vector<std::string> managedTexts;  // 5 managed fields, then the stock pairs in field order
    int summaryRows = 2, summaryCols = 2;   // shape of the quantity summary grid
};

// What a successful write left behind, for the editor's state and the navigator row.
struct GoodsWriteResult {
    bool ok = false;
    std::string unitListText, flags;
};

// The blank matrix of a summary grid of that shape: (rows − 1) × (cols − 1) empty cells.
std::string blankMatrixOf(int summaryRows, int summaryCols);

// Appends a new goods (refusing an existing code) and its work-table and commission records.
// selectedCategory fills an empty category.
GoodsWriteResult saveNewGoods(GoodsEntry& entry, bool isNewGoods, const std::string& selectedCategory);

// Rewrites the goods that had oldCode (shown at work-table record workRecord). The commission
// record follows the new code and flags and keeps its ratios.
GoodsWriteResult modifyGoods(GoodsEntry& entry, bool isNewGoods, bool navigatorHasGoods,
                             const std::string& oldCode, int workRecord, const std::string& selectedCategory);

// True when the goods holds a quantity: in its total matrix or in any warehouse.
bool goodsHasQuantity(rt::TableSession& session, const std::string& goodsTablePath, const std::string& code);

// Deletes the goods from the goods table, the work table and the commission table; on any failure
// puts back what was deleted and shows "删除失败".
bool deleteGoodsEverywhere(const std::string& code);

}  // namespace goods
