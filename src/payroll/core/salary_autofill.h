#pragma once
// Filling one column of a salary sheet for every employee at once: the same amount for everybody,
// the same amount added or subtracted, or each employee's sales commission of the sheet's own
// month, computed from the kept sales lines under the shop's commission scheme. Amounts are kept
// in whole 分: a filled cell reads back as exactly the amount it shows.

#include <optional>
#include <string>
#include <vector>

#include "common/core/commission_scheme.h"
#include "common/core/money.h"
#include "common/core/rule_result.h"
#include "commission/commission.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/salary_sheet.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kFillCaption = "自动填列数据";
enum class FillMode : int { Full = 0, Increase = 1, Decrease = 2, Commission = 3 };
// The modes of 增减类型, in their order.
inline constexpr const char* kFillModeNames[] = {"全额填列", "同步增加", "同步减少", "计算提成"};
inline constexpr int kFillModeCount = 4;
inline constexpr const char* kFillAmountLabel = "金额";

inline constexpr const char* kChooseFillMode = "请选择增减类型，是增加还是减少";
inline constexpr const char* kPutCursorInColumn = "请将光标置于工资表对应列中";
inline constexpr const char* kCommissionReplaceQuestion =
    "本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？";
inline constexpr const char* kCommissionClosed = "提成已经关闭，如果需要，请从提成设置中打开";
inline constexpr const char* kCommissionClosedTitle = "提示";

// A column the fill may write: an item column, never the names (0) nor the net pay (the last).
// "请将光标置于工资表对应列中" otherwise.
common::RuleResult checkFillColumn(int column, int columnCount);

// The amount typed for a plain fill, in 分: empty counts as 0 (and a full fill then empties the
// column); anything but a plain amount of at most two places is refused with a message naming
// the box.
struct FillAmount {
    common::RuleResult result;
    common::Fen fen = 0;
    bool empty = true;
};
FillAmount readFillAmount(const std::string& text);

// The new text of one cell under a plain fill (modes 0 to 2). The cell's old amount counts to the
// 分 (an empty cell is 0); the result is the plain decimal text of the amount in 分, or "" when a
// full fill writes an empty amount.
std::string filledCellText(FillMode mode, const FillAmount& amount, const std::string& cellText);

// What the commission fill reads once, when its window opens.
struct CommissionSettings {
    std::vector<commission::SalesTier> tiers;  // zetc.edb in record order
    std::string associateRatio;                // 降低 of the first record of fcbl.edb
    std::string error;  // why zetc.edb or fcbl.edb, there but unreadable, gave nothing
};
CommissionSettings loadCommissionSettings(rt::TableSession& session, const PayrollContext& ctx);

// One commission person's sales of a month, in 分.
struct PersonSales {
    common::Fen own = 0;         // lines without 提成关联
    common::Fen associated = 0;  // lines with one
    common::Fen lineCommission = 0;  // the lines' own 提成金额
    bool hasLines = false;
};

// The tier commission: own × ratio and associated × ratio × 降低, each rounded to 2 places, where
// the ratio is the tier of own + associated. "" when the person sold nothing (the cell is emptied).
std::string tierCommissionText(const std::vector<commission::SalesTier>& tiers, const std::string& associateRatio,
                               const PersonSales& sales);
// The value a scheme writes: "1" the tier commission, "2" the lines' 提成金额 ("0" for none), "4"
// the sum of the two.
std::string commissionCellText(const common::CommissionScheme& scheme, const CommissionSettings& settings,
                               const PersonSales& sales);

// The commission column for the given employee names, from the kept sales lines of the sheet's
// year and month. Not ok with "提成已经关闭…" when the scheme is closed or not set; ok without
// values when the year has no sales table (nothing changes then); not ok with the table's error
// when it cannot be read. values holds one text per name otherwise.
struct CommissionColumn {
    common::RuleResult result;
    bool fill = false;
    std::vector<std::string> values;
};
CommissionColumn computeCommissionColumn(rt::TableSession& session, const PayrollContext& ctx,
                                         const CommissionSettings& settings, int year, int month,
                                         const std::vector<std::string>& names);

// ---- On the sheet ------------------------------------------------------------------------------
// A plain fill of one item column (modes 0 to 2) for every employee row, then each row's net pay
// and the totals row. "请选择增减类型，是增加还是减少" without a plain mode; the column and the
// amount are checked as above; nothing changes on a refusal.
common::RuleResult fillSalaryColumn(SalarySheet& sheet, int column, std::optional<FillMode> mode,
                                    const std::string& amount);
// The commission fill of one item column: each employee's commission of the sheet's year and
// month, then the net pays and the totals row. *filled tells whether the column was written (not
// when the scheme is closed, the column refused or the year has no sales table).
common::RuleResult fillCommissionColumn(rt::TableSession& session, const PayrollContext& ctx,
                                        const CommissionSettings& settings, SalarySheet& sheet, int column, int year,
                                        int month, bool* filled = nullptr);

// Where a plain fill goes on: the next column, and whether that is the net pay (the window then
// closes), with the caption of the next column.
struct FillStep {
    int column = 0;
    bool done = false;
    std::string caption;
};
FillStep nextFillColumn(const SalarySheet& sheet, int column);

}  // namespace payroll
