#pragma once
// The accounting area's public windows; only window code and the application include it: the
// entry that loads an accounting window.

#include "accounting/accounting.h"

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

// Loads the accounting window of the type on accountingContext(), not modal, owned by the host
// window; true when the type is one of this area's windows, false (nothing opened) otherwise.
bool loadAccountingWindow(int type);

}  // namespace accounting
