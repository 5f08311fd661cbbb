#pragma once
// Saving a month's salary sheet: the sheet record in gzjl.edb and the month's payroll voucher in
// pz.edb, in one transaction, after copies of both tables and of the month file into the work
// folder.

#include <string>

#include "common/core/rule_result.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/salary_sheet.h"
#include "payroll/core/salary_voucher.h"

namespace payroll {

inline constexpr const char* kSaveQuestionTitle = "请认真核对时间";
inline constexpr const char* kNoTimeMessage = "请填写时间";
inline constexpr const char* kNoSetMessage = "请选择帐套";
inline constexpr const char* kSaveFailedMessage = "保存失败";
inline constexpr const char* kSaveDoneMessage = "保存成功";
inline constexpr const char* kColumnsChangedMessage = "帐套的工资项目已修改，请重新打开本月工资表";
// The copies every save takes first, in the work folder of the program folder.
inline constexpr const char* kVoucherCopy = accounting::kVoucherStoreCopy;
inline constexpr const char* kSheetsCopy = "lsk\\jlbf.edb";
inline constexpr const char* kMonthFileCopy = "lsk\\wjbf";

// "将要保存2025年2的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。"
std::string saveQuestion(const std::string& year, int month);

struct SalarySave {
    std::string setName;  // the set chosen in the window
    std::string year;     // as typed
    int month = 0;        // 1 … 12; 0 when none is chosen
};

// Stores the sheet under the set, year and month and rewrites the month's voucher, dated today
// (clamped to the month). The set is read by name; its current earnings give 分割号. A sheet whose
// titles are not the set's current earnings and deductions gives
// "帐套的工资项目已修改，请重新打开本月工资表" and nothing is written. 应发 and 应扣 come from the
// sheet's own earning count, as its net pay does. "请填写时间" (no year, a year that is no number, or no month), "请选择帐套" (no
// set, or a set that is no longer stored), "打开表（<file>）失败：文件已损坏" (common::damagedTableMessage)
// for a gzjl.edb or pz.edb that is there but cannot be read as its table, the table layer's own
// message for one that will not open otherwise ("打开表（<file>）失败：密码错误" under another
// password), else "保存失败" (error icon), when any copy or write failed: then neither table changed.
// "保存成功" when both were written.
common::RuleResult saveSalarySheet(const PayrollContext& ctx, const SalarySave& save, const SalarySheet& sheet,
                                   const VoucherLineAppender& appendLine = accounting::appendVoucherLine);

}  // namespace payroll
