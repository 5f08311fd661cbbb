#pragma once
// The next voucher number of a month: the one routine every writer of new vouchers asks (bill
// posting, finance documents, cards, the voucher window).

#include <optional>
#include <string>

#include "runtime/data/table_database.h"

namespace accounting {

// One more than the highest 号 among the store's lines of that 年 and 月; 1 for a month with no
// lines. The store is read through the session, inside the caller's transaction when one runs
// (a store the caller holds open stays open). The answer comes from one probe of an index on
// (年, 月, 号), so a month of a million lines costs what one of ten does: its lines are not read.
// nullopt, with the session's error, when the store cannot be opened or read.
std::optional<int> nextVoucherNumber(rt::TableSession& session, const std::string& storePath,
                                     const std::string& password, int year, int month);

// Builds that index in the store when it is missing: the first build reads every line once, so
// a writer calls this before its transaction starts. False with the session's error.
bool prepareVoucherNumbers(rt::TableSession& session, const std::string& storePath, const std::string& password);

}  // namespace accounting
