#pragma once
// The record side of the goods editor: codes, shortcut codes, flags and unit lists, and the save,
// modify and delete rules that keep the goods table, the navigator's work table and the
// commission table in step. Each rule writes all three in one table transaction: it completes in
// all three or leaves all three as they were. None shows anything; the editor shows the result.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "goods/core/goods_module_state.h"
#include "goods/core/tables.h"
#include "goods/core/warehouse_rules.h"

namespace goods {

struct UnitRow {
    std::string name, factor;
};

// The shortcut code of a name: the pinyin initial of each double-byte pair of its GBK form, as the
// runtime's pinyin gives it.
std::string pinyinInitials(const std::string& name);

// What the editor's checks say; managed follows the list 数量 金额 价格 货号 描述.
struct FlagChecks {
    std::array<bool, 5> managed{};
    int unitCount = 0;
    bool discontinued = false, kit = false;
};
std::string buildExtensionFlags(const FlagChecks& checks);

inline constexpr const char* kNoBaseUnitMessage = "计量之间的换算数值必须有一个为1";

// The refusal of a unit whose 换算数值 is typed but is not a positive number ("件!0", "箱!abc"):
// bills would read such a factor as 1 and move the wrong quantity. nullopt when every factor typed
// is one. An empty factor is a row left unfinished and is skipped, as the unit list skips it.
std::optional<std::string> unitFactorRefusal(const std::vector<UnitRow>& rows);

// "件" for one unit; "件!1&箱!12" for several, which must include a factor of 1 (else "" with
// kNoBaseUnitMessage in *problem). Rows with an empty cell are skipped.
std::string buildUnitListText(const std::vector<UnitRow>& rows, std::string* problem = nullptr);

// The numeric tail of a code plus one, as text: leading zeros and every other digit are kept
// ("0101104" → "0101105", "A099" → "A100"). A code without a numeric tail gets "1" appended.
std::string incrementCodeSuffix(const std::string& code);

inline constexpr const char* kNoAutoCodeMessage = "系统不能自动编号，请你手工输入编号";

// The automatic code of a new goods at data-row position `position` (1 = first goods of the
// category): the category code followed by 100 + position, moved on while a goods already has it.
// After five taken candidates gives "" with kNoAutoCodeMessage.
CodeProposal nextAutoGoodsCode(GoodsModule& module, const std::string& categoryCode, int position);

// The editor's content as the write rules take it.
struct GoodsEntry {
    std::string category, code, name, shortcut, upperText, lowerText;
    FlagChecks checks;
    std::vector<UnitRow> units;
    bool hasParameters = false;  // the parameter tree holds any item
    std::string parameterKinds, parameterPositionTitles, parameterContent;
    std::vector<std::string> managedTexts;  // 5 managed fields, then the stock pairs in field order
    // The same members as the editor showed them when it loaded the goods (or last took them from
    // the store). A member still as shown was not edited here, and a modify keeps what the table
    // holds for it: a stock sheet may have saved it since. Empty: none was edited.
    std::vector<std::string> shownManagedTexts;
    int summaryRows = 2, summaryCols = 2;   // shape of the quantity summary grid
};

// What a write rule tells the editor: the notices to show and, when it succeeded, what it wrote
// for the editor's state and the navigator row.
struct GoodsWriteResult {
    common::RuleResult result;
    std::string unitListText, flags;
    std::vector<std::string> managedTexts;  // the members as written, in entry order
    // A modify changed the goods' parameters or flags: a stock sheet built on the old ones would
    // save its stock in a shape the goods no longer has.
    bool shapeChanged = false;
    bool ok() const { return result.ok; }
};

// The blank matrix of a summary grid of that shape: (rows − 1) × (cols − 1) empty cells.
std::string blankMatrixOf(int summaryRows, int summaryCols);

// The refusal of a code, name or shortcut wider than its field, before anything is written.
std::optional<std::string> goodsWidthRefusal(const GoodsEntry& entry);
// The refusal of a code, name, shortcut or unit holding a character its readers split at (or a
// control character), with the goods table's own words, before anything is written.
inline constexpr const char* kUnitColumnTitle = "计量单位";
std::optional<std::string> goodsTextRefusal(const GoodsEntry& entry);

// Appends a new goods (refusing an existing code) and its work-table and commission records.
// selectedCategory fills an empty category. The entry is updated with what was written.
GoodsWriteResult saveNewGoods(GoodsModule& module, GoodsEntry& entry, bool isNewGoods,
                              const std::string& selectedCategory);

// Rewrites the goods that had oldCode, and its work-table record. workRecord is the navigator's
// record of it (0 when no goods row is chosen). The commission record follows the new code and
// flags and keeps its ratios. The managed and stock fields the editor did not edit keep what the
// goods table holds, read in the same transaction as the write; one the editor reshaped while
// another window changed it refuses the modify with kStaleStockMessage.
GoodsWriteResult modifyGoods(GoodsModule& module, GoodsEntry& entry, bool isNewGoods, bool navigatorHasGoods,
                             const std::string& oldCode, int workRecord, const std::string& selectedCategory);

inline constexpr const char* kStaleStockMessage = "该商品的库存已在其他窗口改动，请重新显示该商品后再修改参数";

// True when the goods holds a quantity: in its total matrix or in any warehouse.
bool holdsQuantity(const GoodsRecord& goods);
// holdsQuantity of the module's goods with that code; false when there is none.
bool goodsHasQuantity(GoodsModule& module, const std::string& code);

// Deletes the goods from the goods table, the work table and the commission table. Fails with
// "删除失败", and changes nothing, when any step fails or no goods has the code.
common::RuleResult deleteGoodsEverywhere(GoodsModule& module, const std::string& code);

}  // namespace goods
