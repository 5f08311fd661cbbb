/*
 * Turns the rows of the unit's chart tables into records or plain lists of names. Every read goes
 * through chartRecords, which takes the table and the row decoding from the record type, so the
 * public functions differ only in record type, filter and the field they keep. Nothing is cached:
 * each call walks its table again. An empty result alone does not tell a table without matches
 * from a failed read.
 */
#include "accounting/core/chart_store.h"

#include <unordered_set>

#include "common/core/table_store.h"

namespace accounting {

namespace {

// The records of one of the unit's chart tables that pass the tests (all when none), every one of
// which names its 总账科目; none, with *error set, when the table is there but cannot be read as
// such a table.
template <class Record>
std::vector<Record> chartRecords(AccountingModule& module, std::string* error,
                                 const std::vector<rt::StoredTest>& tests = {}) {
    std::vector<Record> out;
    // Rows collected before a failure are dropped, so a caller never gets a partial list.
    if (!common::walkPassingIfAny(module.session, module.path(common::RecordCodec<Record>::table()), module.password(),
                                  tests, {}, [&](const rt::Row& row) { out.push_back(common::RecordCodec<Record>::read(row)); },
                                  error, rt::WalkOrder::Table, {kFirstLevel}))
        return {};
    return out;
}

// The set only tells whether a name was met; the vector keeps the order, so rows A, B, A give A,
// B.
template <class Record>
std::vector<std::string> distinctFirstLevels(AccountingModule& module, std::string* error) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Record& r : chartRecords<Record>(module, error))
        if (seen.insert(r.firstLevel).second) names.push_back(r.firstLevel);
    return names;
}

// An empty name still makes one test, unlike an empty list of tests, which passes every record.
std::vector<rt::StoredTest> underFirstLevel(const std::string& firstLevel) {
    return {rt::StoredTest::textIs(kFirstLevel, firstLevel)};
}

}  // namespace

std::vector<FirstLevelAccount> listFirstLevelAccounts(AccountingModule& module, std::string* error) {
    return chartRecords<FirstLevelAccount>(module, error);
}

// Repeated names are kept, one per record.
std::vector<std::string> detailNamesOf(AccountingModule& module, const std::string& firstLevel, std::string* error) {
    std::vector<std::string> names;
    for (const DetailAccount& d : chartRecords<DetailAccount>(module, error, underFirstLevel(firstLevel)))
        names.push_back(d.name);
    return names;
}

std::vector<std::string> columnNamesOf(AccountingModule& module, const std::string& firstLevel, std::string* error) {
    std::vector<std::string> names;
    for (const ColumnAccount& c : chartRecords<ColumnAccount>(module, error, underFirstLevel(firstLevel)))
        names.push_back(c.name);
    return names;
}

std::vector<std::string> detailFirstLevelNames(AccountingModule& module, std::string* error) {
    return distinctFirstLevels<DetailAccount>(module, error);
}
// The record type alone picks the table; it needs a firstLevel member.
std::vector<std::string> partnerFirstLevelNames(AccountingModule& module, std::string* error) {
    return distinctFirstLevels<PartnerUnitInfo>(module, error);
}

}  // namespace accounting
