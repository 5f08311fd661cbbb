#include "statistics/core/partner_names.h"

#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/text_set.h"

namespace statistics {

std::vector<std::string> partnerNames(rt::TableSession& session, const std::string& path, const std::string& password,
                                      NameRepeats repeats) {
    std::vector<std::string> names;
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) return names;
    rt::TextSet seen;
    session.countWhere([&](const rt::Row& row) {
        std::string name = row.text(partners::kPartnerName);
        if (repeats == NameRepeats::Keep || seen.add(name)) names.push_back(std::move(name));
        return false;
    });
    return names;
}

}  // namespace statistics
