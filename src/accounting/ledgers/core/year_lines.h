#pragma once
// A ledger window's copy of one year's voucher lines, read once when it opens and again when a
// change of its year is confirmed, and the chart rows it lists.

#include <set>
#include <string>
#include <vector>

#include "accounting/core/tables.h"

namespace accounting {

// The lines of the voucher store whose 年 is the year, in table order; false with the table's
// error when the store cannot be read.
bool readYearVoucherLines(const std::string& storePath, const std::string& password, int year,
                          std::vector<VoucherLine>* out, std::string* error = nullptr);

// Every row of a table of the unit's folder, in table order; empty when the table is missing.
template <class Record>
std::vector<Record> readUnitTable(const std::string& acctFolder, const std::string& password);

// The first-level accounts that own rows of a chart table (slkm.edb or dlkm.edb), each once in
// the order of its first row, with that row's 方向.
struct OwnerAccount {
    std::string name, direction;
};
template <class Record>
std::vector<OwnerAccount> ownerAccounts(const std::vector<Record>& rows) {
    std::vector<OwnerAccount> out;
    std::set<std::string> seen;
    for (const Record& r : rows)
        if (seen.insert(r.firstLevel).second) out.push_back({r.firstLevel, r.direction});
    return out;
}

}  // namespace accounting
