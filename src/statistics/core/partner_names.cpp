/*
 * Collects one text field of a table into a list in a single walk, in record order, passing over
 * repeats on request.
 */
#include "statistics/core/partner_names.h"

#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/text_set.h"

namespace statistics {

std::vector<std::string> partnerNames(rt::TableSession& session, const std::string& path, const std::string& password,
                                      NameRepeats repeats, std::string* error) {
    std::vector<std::string> names;
    rt::TextSet seen;
    if (!common::walkTableIfAny(session, path, password, {partners::kPartnerName}, [&](const rt::Row& row) {
            std::string name = row.text(partners::kPartnerName);
            // Under Drop, B, A, B gives B, A; the set must see the name before the move empties
            // it.
            if (repeats == NameRepeats::Keep || seen.add(name)) names.push_back(std::move(name));
        }, error))
        return {};
    return names;
}

}  // namespace statistics
