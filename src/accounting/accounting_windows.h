#pragma once
// The accounting area's public windows; only window code and the application include it: the
// entry that loads an accounting window.

#include <string>

#include "accounting/accounting.h"

class QWidget;

namespace rt {
class TableSession;
}

namespace accounting {

// Window types of the accounting module that this area opens.
inline constexpr int kSettingsWindowType = 4;  // 会计设置
inline constexpr int kAccountSummaryWindowType = 2;     // 科目汇总表
inline constexpr int kFirstLevelLedgerWindowType = 3;  // 一级科目明细账
inline constexpr int kDetailLedgerWindowType = 5;       // 二级科目明细账
inline constexpr int kMultiColumnLedgerWindowType = 6;  // 多栏科目明细账
inline constexpr int kAuxiliaryReportsWindowType = 8;    // 辅助报表
inline constexpr int kStatementsWindowType = 7;          // 各类会计报表
inline constexpr int kStatementItemsWindowType = 9;      // 会计报表项目设置
inline constexpr int kYearEndCarryWindowType = 10;      // 年末余额结转

// Loads the accounting window of the type on a copy of ctx, not modal, owned by the host window,
// and returns it; nullptr (nothing opened) when the type is none of this area's windows.
QWidget* loadAccountingWindow(const AccountingContext& ctx, int type);

// 多栏账簿费用分摊 for one voucher line of a multi-column account, modal over owner: its shares are
// saved into the line's row of the account's allocation work table, which the caller has made.
// The tables of acctFolder open in the caller's session with the table password.
void openCostAllocation(rt::TableSession& session, const std::string& acctFolder, const std::string& password,
                        const AllocationRequest& request, QWidget* owner);

}  // namespace accounting
