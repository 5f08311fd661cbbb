#include "accounting/ledgers/core/ledger_accounts.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace accounting {

template <class Record>
std::vector<Record> readUnitTable(const std::string& acctFolder, const std::string& password, std::string* error) {
    if (error) error->clear();
    const common::TableDef& def = common::RecordCodec<Record>::table();
    const std::string path = def.pathIn(acctFolder);
    if (!rt::exists(path)) return {};
    rt::TableSession session;
    std::vector<Record> rows;
    std::string err;
    bool damaged = false;
    {
        common::TableUse use(session, path, password, err);
        damaged = use && !common::hasFieldsOf(session, def);
        if (use && !damaged && session.countWhere([&](const rt::Row& row) {
                rows.push_back(common::RecordCodec<Record>::read(row));
                return false;
            }) < 0)
            err = session.lastError();
        if (!use && err.empty()) err = session.lastError();
    }
    if (!damaged && err.empty()) return rows;
    if (error) *error = damaged || err.empty() || common::saysDamaged(err) ? common::damagedTableMessage(path) : err;
    return {};
}
template std::vector<DetailAccount> readUnitTable<DetailAccount>(const std::string&, const std::string&, std::string*);
template std::vector<ColumnAccount> readUnitTable<ColumnAccount>(const std::string&, const std::string&, std::string*);

}  // namespace accounting
