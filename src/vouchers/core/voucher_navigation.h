#pragma once
// Moving through the books by year, month and number, and loading one voucher. Navigation reads
// only the work tables: the store is copied once per working year into the year table, one month
// is sorted into the month table per month selection, and one voucher into lsk\tcpz.edb per load.

#include <optional>
#include <string>
#include <vector>

#include "vouchers/core/voucher_module.h"

namespace vouchers {

// Fills the module's chart from zzkm.edb, in table order; an empty or missing chart gives one
// blank entry. A chart that is there but cannot be read gives that blank entry too and what
// went wrong, for the window to show; else "".
std::string readFirstLevelAccounts(VoucherModule& module);

// Rebuilds the year table from the store's lines of that year and makes it the working year.
// A missing or unreadable store leaves the year table empty.
void rebuildYearTable(VoucherModule& module, const std::string& yearText);

// Sorts the month's lines of the year table into the month table by number and refills the
// module's number list with the distinct numbers in that order.
void selectMonth(VoucherModule& module, const std::string& monthText);

// The lines of one voucher of the month table, in line order (through lsk\tcpz.edb). Remembers
// the voucher as the loaded one when it has lines. A month table that is there but cannot be read
// gives none, with *error set to what the user is told: its voucher is not one without lines.
std::vector<accounting::VoucherLine> loadVoucherLines(VoucherModule& module, const std::string& numberText,
                                                      std::string* error);

// The number a new voucher of that year and month proposes: one more than the larger of the
// list's last number and the highest number in the store itself (other writers may have added
// vouchers since the window opened). 1 for an empty month.
std::string newVoucherNumberText(VoucherModule& module, const std::string& yearText, const std::string& monthText);

// The index of the item that equals the text exactly; nullopt for an empty text or no match.
std::optional<size_t> findVoucherNumber(const std::vector<std::string>& numberList, const std::string& text);

// The header boxes of a voucher, from its first line.
VoucherHeader headerFromLine(const accounting::VoucherLine& first);

}  // namespace vouchers
