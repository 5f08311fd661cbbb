#include "partners/core/partner_search.h"

#include "common/core/table_store.h"
#include "partners/core/tables.h"

namespace partners {

std::vector<PartnerHit> findPartnersByShortcut(rt::TableSession& session, const std::string& tablePath,
                                               const std::string& password, const std::string& prefix,
                                               std::string* error) {
    std::vector<PartnerHit> hits;
    if (error) error->clear();
    if (prefix.empty()) return hits;
    // A prefix of whole characters compares equal bytes, so a double-byte character only matches
    // itself; the text is compared as it stands, never as a pattern.
    if (!common::walkTableIfAny(session, tablePath, password, {kCustomerShortcut, kCustomerCode, kCustomerName},
                                [&](const rt::Row& row) {
                                    const std::string s = row.text(kCustomerShortcut);
                                    if (s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0)
                                        hits.push_back({row.text(kCustomerCode), row.text(kCustomerName)});
                                },
                                error))
        return {};
    return hits;
}

}  // namespace partners
