/*
 * Reads ledger records straight from table files through a short-lived session of each call's own,
 * either one year's voucher lines with an error report or a whole table of the unit's folder.
 */
#include "accounting/ledgers/core/year_lines.h"

#include <cmath>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace accounting {

bool readYearVoucherLines(const std::string& storePath, const std::string& password, int year,
                          std::vector<VoucherLine>* out, std::string* error) {
    rt::TableSession session;
    common::TableStore<VoucherLine> store(session, storePath, password);
    *out = store.list([year](const rt::Row& r) { return std::fabs(r.number(kYear) - year) <= 1e-7; });
    // An empty list alone cannot tell a year without lines from a failed read, so the store's
    // error decides.
    if (!store.lastError().empty()) {
        if (error) *error = store.lastError();
        return false;
    }
    return true;
}

template <class Record>
std::vector<Record> readUnitTable(const std::string& acctFolder, const std::string& password) {
    const std::string path = common::RecordCodec<Record>::table().pathIn(acctFolder);
    if (!rt::exists(path)) return {};
    rt::TableSession session;
    return common::TableStore<Record>(session, path, password).list();
}
// The template's body is in this source file, so other files can link only the record types
// instantiated here; a new type needs its own line.
template std::vector<DetailAccount> readUnitTable<DetailAccount>(const std::string&, const std::string&);
template std::vector<ColumnAccount> readUnitTable<ColumnAccount>(const std::string&, const std::string&);
template std::vector<DetailBalanceRow> readUnitTable<DetailBalanceRow>(const std::string&, const std::string&);

}  // namespace accounting
