/*
 * Rebuilds or empties the customer table through a session the caller lends. Both functions build
 * the table's path from the folder, open it with the password, do their work and close that one
 * table again, leaving the session's other tables alone. The first failing step ends the run, and
 * the session's last error becomes the result.
 */
#include "partners/core/customer_upkeep.h"

#include <utility>

#include "partners/core/tables.h"
#include "runtime/data/file_ops.h"

namespace partners {

common::RuleResult rebuildCustomerIndexes(rt::TableSession& session, const std::string& customerFolder,
                                          const std::string& password) {
    const std::string path = customerTable().pathIn(customerFolder);
    // The error text is taken before the table is closed, so closing cannot replace it.
    const auto fail = [&] {
        auto r = common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
        session.close(path);
        return r;
    };
    if (!session.open(path, password)) return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    // Created in this order, rebuilt code, name, region, as the customer windows expect them.
    const std::pair<const char*, const char*> indexes[] = {{kCustomerCodeIndex, kCustomerCode},
                                                           {kCustomerRegionIndex, kCustomerRegion},
                                                           {kCustomerNameIndex, kCustomerName}};
    for (const auto& [file, field] : indexes)
        if (!session.createIndex(customerFolder + "\\" + file, field)) return fail();
    // The reindex call names no index, so setIndex picks one before each call; it gets the bare
    // file name, where createIndex got the folder too.
    for (const char* file : {kCustomerCodeIndex, kCustomerNameIndex, kCustomerRegionIndex})
        if (!session.setIndex(file) || !session.reindex()) return fail();
    session.close(path);
    return common::RuleResult::success();
}

common::RuleResult emptyCustomerTable(rt::TableSession& session, const std::string& customerFolder,
                                      const std::string& password) {
    const std::string customers = customerTable().pathIn(customerFolder);
    if (!rt::exists(customers)) return common::RuleResult::success();
    // The index files are opened along with the table so that the rebuild after emptying reaches
    // them.
    if (!session.open(customers, password, customerIndexPaths(customerFolder)) || !session.empty() ||
        !session.reindex()) {
        auto r = common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
        session.close(customers);
        return r;
    }
    session.close(customers);
    return common::RuleResult::success();
}

}  // namespace partners
