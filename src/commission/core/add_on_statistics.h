#pragma once
// The business add-on statistics: the sales of a period that carried an add-on object, grouped
// for each object by goods, by customer or as a whole, and the share each object earns on its
// total under its share mode ("固定比例" or "分段比例"). The rows returned are those of the
// window's grid.

#include <string>
#include <vector>

#include "commission/core/period_lines.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace commission {

inline constexpr const char* kAddOnStatsTitle = "业务附加统计";
inline constexpr const char* kAllAddOnLinks = "所有关联人";
inline constexpr const char* kAddOnWrongPeriod = "时间填列错误，请修改";
inline constexpr const char* kAddOnNoMethod = "请选择一种统计方法！";
inline constexpr const char* kAddOnNoMethodTitle = "提示";
inline constexpr const char* kAddOnTotalRow = "累计";

// The method box's entries, in order.
enum class AddOnMethod : int { None = -1, ByGoods = 0, ByCustomer = 1, ByLink = 2 };
inline constexpr const char* kAddOnMethodCaptions[] = {"按商品汇总", "按客户汇总", "按关联人汇总"};
// The caption of column 0 in a method's view ("商品名称", "客户名称", "姓名"); "" for none.
std::string addOnKeyCaption(AddOnMethod method);
// The grid's captions before the first run.
inline constexpr const char* kAddOnHeader[] = {"关联人名称", "销售总额", "分成总额"};

// An add-on object of glyg.edb: its name (field 1) and its share mode (field 3).
struct AddOnLink {
    std::string name, mode;
    friend bool operator==(const AddOnLink&, const AddOnLink&) = default;
};
// The ratios of fcbl.edb as typed: the fixed ratio ("比例" of the first record) and, per further
// record, the tier's 起点, 最高 and 比例.
struct AddOnTier {
    std::string lower, upper, ratio;
};
struct AddOnRatios {
    std::string fixedRatio;
    std::vector<AddOnTier> tiers;
};

// The statistics read the add-on names and share modes (fields 1 and 3 of glyg.edb) and the share
// ratios ("比例" of fcbl.edb) as text; a table that holds another kind of field there, or has no
// such field, is refused with one of these, and nothing is computed from it.
inline constexpr const char* kAddOnLinkFieldsNotText =
    "业务附加对象表glyg.edb的第1个字段（附加对象名称）和第3个字段（分成方式）必须是文本字段，无法统计";
inline constexpr const char* kAddOnShareFieldNotText = "业务附加比例表fcbl.edb的“比例”字段必须是文本字段，无法统计";
// Checks both tables in the commission folder; a missing table passes (it gives no links or no
// ratios), one that will not open is refused with common::damagedTableMessage.
common::RuleResult checkAddOnTables(rt::TableSession& session, const std::string& commissionFolder,
                                    const std::string& password);

// The links of glyg.edb and the ratios of fcbl.edb in the commission folder, in table order;
// empty when a table is missing. A table that is there but cannot be read gives none with *error
// set (common::damagedTableMessage for a damaged one): every share would read as none.
std::vector<AddOnLink> loadAddOnLinks(rt::TableSession& session, const std::string& commissionFolder,
                                      const std::string& password, std::string* error = nullptr);
AddOnRatios loadAddOnRatios(rt::TableSession& session, const std::string& commissionFolder,
                            const std::string& password, std::string* error = nullptr);

// The share of an amount under a share mode, rounded to 2 decimals, as text: "固定比例" takes the
// fixed ratio, "分段比例" the ratio of the first tier with amount − 起点 > 1e-7 and
// amount − 最高 ≤ 1e-7 (the lower bound excluded, the upper included, whatever the settings
// grid's captions say) or 0 when none matches; any other mode gives "0". Never "-0".
std::string addOnShare(const AddOnRatios& ratios, const std::string& mode, double amount);

// The checks of "统计" before anything is read: a start later than the end (full date-time
// values) is refused with "时间填列错误，请修改", a missing method with "请选择一种统计方法！".
common::RuleResult checkAddOnRun(const rt::DateTime& start, const rt::DateTime& end, AddOnMethod method);

// What the window asks for.
struct AddOnRequest {
    AddOnMethod method = AddOnMethod::None;
    // "所有关联人" chosen in the link box: every link in turn, each under its title row.
    bool allLinks = false;
    // Otherwise the link box's text, compared exactly with 提成关联 (empty when no entry is
    // chosen: the lines without an add-on), and the current share mode.
    std::string linkText;
    std::string currentMode;
};

enum class AddOnRowKind {
    LinkTitle,  // merged across the columns, bold, left-aligned
    Key,        // a goods or customer and its sum
    Closing,    // "累计", the link's total and its share; bold on grey
    LinkShare,  // a link's row of "按关联人汇总"; bold on grey
};
struct AddOnRow {
    AddOnRowKind kind = AddOnRowKind::Key;
    std::vector<std::string> cells;  // three texts
    friend bool operator==(const AddOnRow&, const AddOnRow&) = default;
};

struct AddOnView {
    std::vector<AddOnRow> rows;
    // The share mode current after the run: the last link processed leaves its own.
    std::string currentMode;
};

// The rows of a view over the period's lines (selectPeriodLines: returns already negated),
// grouped in one pass by add-on object. A key row shows a key whose sum is not 0, a closing row
// a link whose total is not 0; a link whose total is 0 leaves no row at all, its title row
// included. "按关联人汇总" shows one row per link with sales and no total. Two links of one name are shown twice, each
// with its own mode. Keys keep the order of their first line.
AddOnView addOnViewRows(const AddOnRequest& request, const std::vector<AddOnLink>& links,
                        const AddOnRatios& ratios, const std::vector<PeriodLine>& lines);

// The report title of a run: "提成关联人分成表" for "所有关联人", else the link box's text and
// "分成表".
std::string addOnReportTitle(bool allLinks, const std::string& linkText);

}  // namespace commission
