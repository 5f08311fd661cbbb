#pragma once
// The chart rows a ledger window lists its accounts from.

#include <set>
#include <string>
#include <vector>

#include "accounting/core/tables.h"

namespace accounting {

// Every row of a table of the unit's folder, in table order; empty when the table is missing,
// and empty with *error set when it is there but cannot be read (common::damagedTableMessage for
// a damaged one).
template <class Record>
std::vector<Record> readUnitTable(const std::string& acctFolder, const std::string& password,
                                  std::string* error = nullptr);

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
