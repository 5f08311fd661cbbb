#pragma once
// Opening balances of the first-level accounts, detail accounts and columns. Mode 1 carries last
// year's closing figures in as balance rows (bb.edb, mxbb.edb); mode 2 records the totals of this
// year's months gone by as opening lines of the voucher store (号 0, 摘要 "\并入手工帐数据").

#include <array>
#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"

namespace accounting {

enum class OpeningMode : int { None = 0, CarryIn = 1, YearToDate = 2 };

// The period as the two boxes hold it.
struct OpeningPeriod {
    std::string year, month;
};
// What choosing a mode puts into the boxes: December of last year for the carry-in, last month
// (December of last year in January) for the year to date; empty boxes for no mode.
OpeningPeriod presetOpeningPeriod(OpeningMode mode, const rt::DateTime& today);

// ---- First-level accounts ----------------------------------------------------------------
enum class OpeningSide : int { Asset = 0, Liability = 1 };

// One half of a grid row: account name, debit, credit and balance as shown.
struct OpeningCells {
    std::string account, debit, credit, balance;
};
// The grid of the first-level tab: one entry per account row (asset half, liability half), then
// the totals row.
struct OpeningGrid {
    std::vector<std::array<OpeningCells, 2>> rows;
    std::array<OpeningCells, 2> totals;
};

// Lays the accounts out and loads their amounts of the period. A missing bb.edb is created in
// mode 1. ok false with "请填写会计年度" for an empty box; an empty grid without notice for no mode.
common::RuleResult openFirstLevelBalances(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                                          OpeningGrid& grid);

// The balance the side computes from its debit and credit boxes, as text.
std::string openingBalanceText(OpeningSide side, const std::string& debit, const std::string& credit);

// Writes the amounts of the account on the side for the period (one record per account and
// period). row: the account row of the grid (0-based), -1 for none. On success the grid shows the
// amounts and its totals follow; on failure nothing changes.
common::RuleResult addOpeningAmounts(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                                     OpeningSide side, OpeningGrid& grid, int row, const std::string& debit,
                                     const std::string& credit, const std::string& balance);

inline constexpr const char* kResetOpeningQuestion = "真的要删除当前余额并重新设置吗？";
// Deletes the period's stored first-level amounts (the window has asked kResetOpeningQuestion).
common::RuleResult resetOpeningAmounts(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period);

// ---- Detail accounts and columns ---------------------------------------------------------
struct DetailOpeningAccount {
    std::string account, direction;
};
struct DetailOpeningRow {
    std::string detail, debit, credit, balance;
};

// The first-level accounts with detail accounts, then those with only columns, each with the
// direction of its first record. A missing mxbb.edb is created in mode 1.
common::RuleResult openDetailBalanceAccounts(AccountingModule& module, OpeningMode mode,
                                             std::vector<DetailOpeningAccount>& accounts);

// The account's rows of the period; a period without rows is seeded with a zero row per detail
// account (or, without any, per column), written at once.
common::RuleResult loadDetailBalances(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                                      const DetailOpeningAccount& account, std::vector<DetailOpeningRow>& rows);

// The balance of a detail row from its debit and credit for the direction, as text ("" for none).
std::string detailBalanceText(const std::string& direction, const std::string& debit, const std::string& credit);
// The sum of the balance texts, as text.
std::string sumDetailBalances(const std::vector<DetailOpeningRow>& rows);

// Adds or changes the row of the detail account for the period.
common::RuleResult saveDetailBalance(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                                     const std::string& account, const std::string& detail,
                                     const std::string& direction, const std::string& debit,
                                     const std::string& credit, const std::string& balance);

// A balance table (bb or mxbb) the period's amounts go into is made, empty and with the unit's
// password, when it is first needed; true when it stands afterwards.
bool ensureBalanceTable(AccountingModule& module, const common::TableDef& def);

}  // namespace accounting
