#include "accounting/ledgers/core/ledger_accounts.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace accounting {

template <class Record>
std::vector<Record> readUnitTable(const std::string& acctFolder, const std::string& password) {
    const std::string path = common::RecordCodec<Record>::table().pathIn(acctFolder);
    if (!rt::exists(path)) return {};
    rt::TableSession session;
    return common::TableStore<Record>(session, path, password).list();
}
template std::vector<DetailAccount> readUnitTable<DetailAccount>(const std::string&, const std::string&);
template std::vector<ColumnAccount> readUnitTable<ColumnAccount>(const std::string&, const std::string&);

}  // namespace accounting
