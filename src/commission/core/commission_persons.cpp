/*
 * Reads the roster and the commission persons from the HR folder and writes the persons back.
 * Lists for picking a name come from the person table and turn to the roster only when that table
 * yields neither names nor an error. Saving checks the names first and then replaces the whole
 * table, while adding a person is only a search whose outcome the caller turns into a row.
 */
#include "commission/core/commission_persons.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace commission {

std::vector<std::string> rosterNames(rt::TableSession& session, const std::string& hrFolder,
                                     const std::string& password, std::string* error) {
    return hr::staffNames(session, hr::rosterTable().pathIn(hrFolder), password, error);
}

std::vector<CommissionPersonRecord> commissionPersons(rt::TableSession& session, const std::string& hrFolder,
                                                      const std::string& password, std::string* error) {
    return common::recordsIfAny<CommissionPersonRecord>(session, commissionPersonTable().pathIn(hrFolder), password,
                                                        error);
}

std::vector<std::string> loadCommissionPersons(rt::TableSession& session, const std::string& hrFolder,
                                               const std::string& password, std::string* error) {
    std::string unread;
    // The fallback below needs to know whether the read failed, so a local text takes the place of
    // an error the caller did not ask for.
    if (!error) error = &unread;
    std::vector<std::string> names =
        hr::staffNames(session, commissionPersonTable().pathIn(hrFolder), password, error);
    // Only a table without persons falls back to the roster: a damaged one would offer every name.
    if (names.empty() && error->empty()) names = rosterNames(session, hrFolder, password, error);
    return names;
}

std::optional<common::ListEntryRefusal> personNameRefusal(const std::vector<CommissionPersonRecord>& persons) {
    std::vector<std::string> names;
    // Keeps the order of `persons`, so that a position in `names` is the same position there.
    for (const CommissionPersonRecord& p : persons) names.push_back(p.name);
    return common::uniqueNamesRefusal("姓名", names);
}

common::RuleResult saveCommissionPersons(rt::TableSession& session, const std::string& hrFolder,
                                         const std::string& password, const std::vector<CommissionPersonRecord>& persons) {
    // Comes before the store is made, so a refused list never touches the table.
    if (auto refused = personNameRefusal(persons)) return common::refusalResult(refused->message);
    common::TableStore<CommissionPersonRecord> store(session, commissionPersonTable().pathIn(hrFolder), password);
    if (!store.replaceAll(persons)) return common::writeFailure(store.refusal(), kSaveFailedMessage);
    return common::RuleResult::success().notify(kPersonsSavedMessage);
}

PersonAddition addPerson(const std::vector<std::string>& names, const std::optional<std::string>& chosen) {
    if (!chosen) return {common::RuleResult::failure(kChooseRosterNameMessage), std::nullopt};
    // Compares exactly and stops at the first match: with names A and B, choosing B gives index 1,
    // while C gives success without an index.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == *chosen) return {common::RuleResult::success(), static_cast<int>(i)};
    return {common::RuleResult::success(), std::nullopt};
}

}  // namespace commission
