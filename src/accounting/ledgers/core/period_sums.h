#pragma once
// The period sums: they turn lines and balance rows of any periods into one balance row per
// account, dated to the period asked for. A row's balance follows from the summed debit and
// credit by the direction of the group's first row ("真" debit minus credit, "假" credit minus
// debit); a group whose first row has any other direction gives no row. Groups come out in the
// order of their first row, and account names compare exactly ("现金" and "现金 " are two).

#include <string>
#include <vector>

#include "accounting/core/tables.h"

namespace accounting {

// Balance of debit and credit by direction; false for a direction that is neither side.
bool balanceByDirection(const std::string& direction, double debit, double credit, double& balance);

// One row per first-level account (总账科目).
std::vector<AccountBalanceRow> sumGeneralBalances(const std::vector<AccountBalanceRow>& rows, int year, int month);
// One row per pair (总账科目, 明细科目).
std::vector<DetailBalanceRow> sumAccountBalances(const std::vector<DetailBalanceRow>& rows, int year, int month);

// A voucher line as an input row of the sums: the first-level sum groups by the line's
// 总账科目, the detail sum by its 核算科目 and 明细科目.
AccountBalanceRow generalRowOf(const VoucherLine& line);
DetailBalanceRow detailRowOf(const VoucherLine& line);

}  // namespace accounting
