#include "partners/core/partner_codes.h"

#include <set>

#include "partners/core/tables.h"
#include "runtime/data/pinyin.h"
#include "runtime/data/text_helpers.h"

namespace partners {

std::string nextPartnerCode(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                            int base) {
    std::string error;
    common::TableUse use(session, tablePath, password, error);
    if (!use) return std::to_string(base);
    std::set<std::string> taken;
    const int n = session.countWhere([&](const rt::Row& row) {
        taken.insert(row.text(kCustomerCode));
        return true;
    });
    long long candidate = n <= 0 ? base : static_cast<long long>(base) + n + 1;
    // Deleted partners leave gaps the count does not see, so the candidate may be taken more than
    // once over; a code is proposed only when no partner holds it.
    while (taken.count(std::to_string(candidate))) ++candidate;
    return std::to_string(candidate);
}

std::string nextCustomerCode(PartnersModule& module) {
    return nextPartnerCode(module.session, module.state.customerTablePath(), module.state.partnersDbPassword,
                           kFirstCustomerCode);
}

std::string nextSupplierCode(PartnersModule& module, const std::string& tablePath, int base) {
    return nextPartnerCode(module.session, tablePath, module.state.partnersDbPassword, base);
}

std::string shortcutFromName(const std::string& name) {
    std::string out;
    for (const std::string& pair : rt::gbkPairs(name))
        if (!pair.empty()) out += rt::pinyinFirstLetter(pair);
    return out;
}

}  // namespace partners
