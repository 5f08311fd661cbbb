#pragma once
// The accounting writes data maintenance runs: the copy of a voucher store (pz.edb) and the
// removal of its lines by period, by account or all, and the detail accounts of one first-level
// account replaced inside the caller's batch.

#include <functional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "accounting/core/tables.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace accounting {

struct VoucherLineCleanup {
    enum class Kind { ByPeriod, ByAccount, All };
    Kind kind = Kind::All;
    rt::DateTime from, to;           // ByPeriod: lines whose 年, 月, 日 fall on a day between, both included
    std::string firstLevel, detail;  // ByAccount: detail "" for every detail account of firstLevel
};

// Removes the chosen lines and packs the store, or empties it (All). By account, every voucher
// (every line of its 年, 月, 号) holding a line of the account goes whole; a line counts as the
// account's when its 总账科目 or 核算科目 is firstLevel (and its 明细科目 the detail, when given).
// The store is open and current in the session and the caller's batch runs on it; the caller
// commits. A failure carries the table error.
common::RuleResult removeVoucherLines(const rt::TableBatch& batch, rt::TableSession& session,
                                      const VoucherLineCleanup& which);

// The voucher store open and current in the session copied whole into copyPath (its folder made,
// a file already there replaced), before its lines are removed. A failure carries the table error.
common::RuleResult copyVoucherStore(rt::TableSession& session, const std::string& copyPath);

// Removes every detail account of firstLevel from the detail chart open and current in the
// session, packs it and appends the given accounts, inside the caller's batch on it; the caller
// commits. appended, when given, runs after each account. A failure carries the table error.
common::RuleResult replaceDetailAccounts(const rt::TableBatch& batch, rt::TableSession& session,
                                         const std::string& firstLevel, const std::vector<DetailAccount>& accounts,
                                         const std::function<void()>& appended = {});

}  // namespace accounting
