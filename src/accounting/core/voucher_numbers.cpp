/*
 * Answers what a month's next voucher number is from one probe for its highest, and runs the same
 * probe ahead of time to get the index ready. Both entry points share one helper, whose empty
 * result means a failed open or read.
 */
#include "accounting/core/voucher_numbers.h"

#include "accounting/core/tables.h"
#include "common/core/table_store.h"

namespace accounting {

namespace {

std::optional<rt::Extreme> highestOfMonth(rt::TableSession& session, const std::string& storePath,
                                          const std::string& password, int year, int month) {
    std::string error;
    common::TableUse use(session, storePath, password, error);
    if (!use) return std::nullopt;
    const rt::Extreme top = session.highestWhereEqual({{kYear, year}, {kMonth, month}}, kVoucherNumber);
    if (!session.lastError().empty()) return std::nullopt;
    return top;
}

}  // namespace

std::optional<int> nextVoucherNumber(rt::TableSession& session, const std::string& storePath,
                                     const std::string& password, int year, int month) {
    const auto top = highestOfMonth(session, storePath, password, year, month);
    if (!top) return std::nullopt;
    // A highest number of 7 gives 8.
    return top->found ? static_cast<int>(top->value) + 1 : 1;
}

bool prepareVoucherNumbers(rt::TableSession& session, const std::string& storePath, const std::string& password) {
    // The number found is dropped; only that the probe ran without an error counts.
    return highestOfMonth(session, storePath, password, 0, 0).has_value();
}

}  // namespace accounting
