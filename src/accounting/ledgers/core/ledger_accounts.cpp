/*
 * Reads a whole table from a unit's folder into records, opening a table session of its own per
 * call.
 */
#include "accounting/ledgers/core/ledger_accounts.h"

#include "common/core/table_store.h"

namespace accounting {

template <class Record>
std::vector<Record> readUnitTable(const std::string& acctFolder, const std::string& password, std::string* error) {
    rt::TableSession session;
    return common::recordsIfAny<Record>(session, common::RecordCodec<Record>::table().pathIn(acctFolder), password,
                                        error);
}
// The template body is only in this source file, so a record type needs an instantiation here to
// link elsewhere.
template std::vector<DetailAccount> readUnitTable<DetailAccount>(const std::string&, const std::string&, std::string*);
template std::vector<ColumnAccount> readUnitTable<ColumnAccount>(const std::string&, const std::string&, std::string*);

}  // namespace accounting
