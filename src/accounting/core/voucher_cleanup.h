#pragma once
// The removal of voucher lines from a voucher store (pz.edb) by period, by account or all, which
// data maintenance runs after copying the store.

#include <string>

#include "common/core/rule_result.h"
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

}  // namespace accounting
