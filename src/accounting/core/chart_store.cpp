#include "accounting/core/chart_store.h"

#include <unordered_set>

namespace accounting {

namespace {

template <class Record>
std::vector<std::string> distinctFirstLevels(AccountingModule& module) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Record& r : module.store<Record>().list())
        if (seen.insert(r.firstLevel).second) names.push_back(r.firstLevel);
    return names;
}

}  // namespace

std::vector<FirstLevelAccount> listFirstLevelAccounts(AccountingModule& module) {
    return module.store<FirstLevelAccount>().list();
}

std::vector<std::string> detailNamesOf(AccountingModule& module, const std::string& firstLevel) {
    std::vector<std::string> names;
    for (const DetailAccount& d :
         module.store<DetailAccount>().list([&](const rt::Row& row) { return row.text(kFirstLevel) == firstLevel; }))
        names.push_back(d.name);
    return names;
}

std::vector<std::string> columnNamesOf(AccountingModule& module, const std::string& firstLevel) {
    std::vector<std::string> names;
    for (const ColumnAccount& c :
         module.store<ColumnAccount>().list([&](const rt::Row& row) { return row.text(kFirstLevel) == firstLevel; }))
        names.push_back(c.name);
    return names;
}

std::vector<std::string> detailFirstLevelNames(AccountingModule& module) {
    return distinctFirstLevels<DetailAccount>(module);
}
std::vector<std::string> partnerFirstLevelNames(AccountingModule& module) {
    return distinctFirstLevels<PartnerUnitInfo>(module);
}

}  // namespace accounting
