/*
 * Defines the two payroll tables, the account sets and the monthly salary sheets, and converts
 * their records to rows and back. A store method clears its error text, opens its table on the
 * shared session through a TableUse, checks that the key fields are texts, and only then scans,
 * searches or rewrites records. Reading picks fields by name, but writing pairs values with the
 * table's field list by position, so the two orders must be kept in step. The lists of an account
 * set travel as one "!"-joined text each, which is why the definitions also carry rules for what
 * their texts may hold.
 */
#include "payroll/core/tables.h"

#include "common/core/matrix_text.h"
#include "common/core/template_tables.h"
#include "common/core/text_items.h"

namespace payroll {

using K = rt::FieldKind;

// At most one empty last item is dropped, and empty items further in stay. That matters for the
// codes, which are matched to the members by position.
std::vector<std::string> splitBangList(const std::string& text) {
    std::vector<std::string> items;
    // Returns before the splitter is asked, so an empty field means a list of no items rather than
    // a list of one empty item.
    if (text.empty()) return items;
    items = common::splitItems(text, kBangSeparator);
    if (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}

// The space the header describes keeps an empty last item alive: {"001", ""} is stored as "001! "
// and splits into two items again, the last now a single space. Without it the text "001!" would
// come back as one item and the codes would be shorter than the members.
std::string joinBangList(const std::vector<std::string>& items) { return common::joinItems(items, kBangSeparator); }

namespace {
// One rule serves the four list fields of a set: "!" is the joint inside the field, and the row
// separator of the sheet texts is named beside it.
common::TextRule sheetNameList(const char* field) {
    return common::joinedItems(field, {kBangSeparator}, common::kMatrixRowSeparator);
}
}  // namespace

// Built on the first call and kept until the program ends, so references to it stay valid. The
// order of the seven fields is a contract with RecordCodec<PayrollSetRecord>::values: moving a
// field here without moving its value there would write texts into the wrong columns.
const common::TableDef& payrollSetTable() {
    static const common::TableDef def = common::defineTable({kPayrollFolder,
                                                             "gzzt.edb",
                                                             {
                                                                 {kSetName, K::Text, kSetNameWidth},
                                                                 {kSetMembers, K::Memo, 0},
                                                                 {kSetEarnings, K::Memo, 0},
                                                                 {kSetDeductions, K::Memo, 0},
                                                                 {kSetCodes, K::Memo, 0},
                                                                 {kSetFirstLevel, K::Text, kAccountWidth},
                                                                 {kSetDetail, K::Text, kAccountWidth},
                                                             },
                                                             {},
                                                             // A set's name heads its lists and names its month files.
                                                             {{kSetName, common::TextUse::Value, "!&|\\/:"},
                                                              {kSetFirstLevel, common::TextUse::Copy},
                                                              {kSetDetail, common::TextUse::Copy},
                                                              // Each member and item heads a row or a
                                                              // column of the sheets, whose texts put "&"
                                                              // between rows and "!" between cells.
                                                              sheetNameList(kSetMembers),
                                                              sheetNameList(kSetEarnings),
                                                              sheetNameList(kSetDeductions),
                                                              sheetNameList(kSetCodes)}});
    return def;
}

// The eight fields stand in the order in which RecordCodec<SalarySheetRecord>::values lists its
// values. The key starts with the set, the one field that listOfSet tests, while find and save
// test all three.
const common::TableDef& salarySheetTable() {
    // A month's sheet of a set is found by the three, and a set's sheets by the set: a sheet
    // holds the whole month, so a read of every sheet would decode every month kept.
    static const common::TableDef def = common::withKeyIndexes({kPayrollFolder,
                                                             "gzjl.edb",
                                                             {
                                                                 {kSheetSet, K::Text, kSetNameWidth},
                                                                 {kSheetYear, K::Text, 10},
                                                                 {kSheetMonth, K::Text, 4},
                                                                 {kSheetBody, K::Memo, 0},
                                                                 {kSheetHeader, K::Memo, 0},
                                                                 {kSheetSplit, K::Text, 10},
                                                                 {kSheetEarnings, K::Text, 30},
                                                                 {kSheetDeductions, K::Text, 30},
                                                             },
                                                             {{kSheetSet, kSheetYear, kSheetMonth}},
                                                             {{kSheetSet, common::TextUse::Copy},
                                                              common::joinedItems(kSheetHeader,
                                                                                  {common::kMatrixRowSeparator,
                                                                                   common::kMatrixCellSeparator},
                                                                                  "")}});
    return def;
}

void addTemplateTables() {
    // Both definitions are function statics, so the pointers outlive the loop, and the registry is
    // given the same field lists the stores write with.
    for (const common::TableDef* t : {&payrollSetTable(), &salarySheetTable()})
        common::addTemplateTable({t->programPath(), t->fields});
    common::addTemplateFile({kSampleMonthFile, ""});
}

namespace {

// The key fields are compared as texts; a table whose key field is of another kind cannot be
// searched, and says so instead of matching nothing.
bool keysAreTexts(rt::TableSession& session, const std::vector<const char*>& names, std::string& error) {
    for (const char* name : names) {
        // Presence is checked first, so the kind is asked only of a field the table has. The first
        // failing field ends the check, and the message names the table's path and that field.
        if (!session.hasField(name)) {
            error = session.currentPath() + ": 缺少字段" + name;
            return false;
        }
        const K kind = session.fieldKind(name);
        // A memo passes as well as a plain text, since both hold texts that can be compared.
        if (kind != K::Text && kind != K::Memo) {
            error = session.currentPath() + ": 字段" + name + "不是文本字段";
            return false;
        }
    }
    return true;
}

// Overwrites the first record that passes the tests, which SQLite finds through the table's keys,
// or appends; the session's table is current.
bool overwriteFirstOrAppend(rt::TableSession& session, const std::vector<rt::StoredTest>& tests,
                            const std::vector<rt::Value>& values, const std::vector<rt::FieldDef>& fields,
                            std::string& error) {
    // Above 0 a record was found, 0 means none passed, and below 0 the search failed. A failure
    // must not be taken for "none": appending then could add a second record with the same key.
    const int found = session.findFirstPassing(tests);
    bool ok = found >= 0;
    if (found > 0) {
        std::vector<std::pair<std::string, rt::Value>> set;
        // Value i goes to field i, and the shorter of the two lists ends the loop. A set has seven
        // of each, so its whole record is rewritten, key included. replace() is given no record
        // number and works on the record the search stopped at, so nothing may move the session in
        // between.
        for (size_t i = 0; i < values.size() && i < fields.size(); ++i) set.emplace_back(fields[i].name, values[i]);
        ok = session.replace(set);
    } else if (found == 0) {
        ok = session.append(values);
    }
    if (!ok) error = session.lastError();
    return ok;
}

// Deletes the matching records of the current table for good; the number removed, -1 on error.
int deleteAndPack(rt::TableSession& session, const std::function<bool(const rt::Row&)>& match, std::string& error) {
    const int n = session.deleteWhere(match);
    // A failed deletion skips the pack. A failed pack also gives -1, although the deletion itself
    // has then already run, so callers cannot read -1 as "nothing was touched". With no match the
    // pack still runs and the result is 0.
    if (n < 0 || !session.pack()) {
        error = session.lastError();
        return -1;
    }
    return n;
}

}  // namespace

// ---- PayrollSetStore ------------------------------------------------------------------------------

PayrollSetStore::PayrollSetStore(rt::TableSession& session, std::string path, std::string password)
    : session_(session), path_(std::move(path)), password_(std::move(password)) {}

std::optional<std::vector<PayrollSetRecord>> PayrollSetStore::list() {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    // The key check asks the session about its current table, so it must come after the test that
    // the table was opened. The TableUse is a named local so that it lasts until the method
    // returns.
    if (!use || !keysAreTexts(session_, {kSetName}, error_)) return std::nullopt;
    std::vector<PayrollSetRecord> out;
    // countWhere serves as a plain walk over the records: the lambda collects each row and answers
    // false, so nothing is counted and the result is not needed.
    session_.countWhere([&](const rt::Row& row) {
        out.push_back(common::RecordCodec<PayrollSetRecord>::read(row));
        return false;
    });
    return out;
}

std::optional<PayrollSetRecord> PayrollSetStore::find(const std::string& name) {
    // Clearing the old error is what lets a caller tell the two empty results apart: nullopt with
    // an empty lastError() means there is no such set, nullopt with a text means the table could
    // not be used.
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSetName}, error_)) return std::nullopt;
    std::optional<PayrollSetRecord> found;
    session_.countWhere([&](const rt::Row& row) {
        // Only the first match is decoded. The walk goes on over the remaining records, but later
        // sets of the same name are passed by.
        if (!found && row.text(kSetName) == name) found = common::RecordCodec<PayrollSetRecord>::read(row);
        return false;
    });
    return found;
}

bool PayrollSetStore::save(const PayrollSetRecord& record) {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSetName}, error_)) return false;
    // The name is the key, so saving a record under a changed name appends a new set and leaves
    // the one with the old name in place.
    return overwriteFirstOrAppend(session_, {rt::StoredTest::textIs(kSetName, record.name)},
                                  common::RecordCodec<PayrollSetRecord>::values(record), payrollSetTable().fields,
                                  error_);
}

// Unlike find and save, which stop at the first record of a name, this removes each record that
// bears it. 0 means that no set had the name.
int PayrollSetStore::remove(const std::string& name) {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSetName}, error_)) return -1;
    return deleteAndPack(session_, [&](const rt::Row& row) { return row.text(kSetName) == name; }, error_);
}

// ---- SalarySheetStore -----------------------------------------------------------------------------

SalarySheetStore::SalarySheetStore(rt::TableSession& session, std::string path, std::string password)
    : session_(session), path_(std::move(path)), password_(std::move(password)) {}

std::optional<SalarySheetRecord> SalarySheetStore::find(const std::string& setName, const std::string& year,
                                                        const std::string& month) {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSheetSet, kSheetYear, kSheetMonth}, error_)) return std::nullopt;
    std::optional<SalarySheetRecord> found;
    using T = rt::StoredTest;
    // The three tests go to the session, so the lambda sees only rows that pass them. The
    // comparison is of texts: a sheet stored under month "8" is not found by "08". As in list(),
    // answering false makes this a walk rather than a count.
    session_.countPassing({T::textIs(kSheetSet, setName), T::textIs(kSheetYear, year), T::textIs(kSheetMonth, month)},
                          {}, [&](const rt::Row& row) {
                              if (!found) found = common::RecordCodec<SalarySheetRecord>::read(row);
                              return false;
                          });
    return found;
}

std::optional<std::vector<SalarySheetRecord>> SalarySheetStore::listOfSet(const std::string& setName) {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSheetSet, kSheetYear, kSheetMonth}, error_)) return std::nullopt;
    std::vector<SalarySheetRecord> out;
    // Testing the set alone returns its sheets of all years and months, while the long grid texts
    // of other sets are not decoded.
    session_.countPassing({rt::StoredTest::textIs(kSheetSet, setName)}, {}, [&](const rt::Row& row) {
        out.push_back(common::RecordCodec<SalarySheetRecord>::read(row));
        return false;
    });
    return out;
}

std::optional<std::vector<SalarySheetRecord>> SalarySheetStore::listAll() {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSheetSet, kSheetYear, kSheetMonth}, error_)) return std::nullopt;
    std::vector<SalarySheetRecord> out;
    // No test narrows this walk, so the grid and header of each stored sheet are copied into
    // memory. Where one set is enough, listOfSet is the cheaper call.
    session_.countWhere([&](const rt::Row& row) {
        out.push_back(common::RecordCodec<SalarySheetRecord>::read(row));
        return false;
    });
    return out;
}

bool SalarySheetStore::save(const SalarySheetRecord& record) {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    if (!use || !keysAreTexts(session_, {kSheetSet, kSheetYear, kSheetMonth}, error_)) return false;
    using T = rt::StoredTest;
    // Saving the same set, year and month twice leaves one record holding the later sheet. A
    // different text in one of the three, such as another month, appends a new record.
    return overwriteFirstOrAppend(
        session_,
        {T::textIs(kSheetSet, record.setName), T::textIs(kSheetYear, record.year), T::textIs(kSheetMonth, record.month)},
        common::RecordCodec<SalarySheetRecord>::values(record), salarySheetTable().fields, error_);
}

int SalarySheetStore::removeSet(const std::string& setName) {
    error_.clear();
    common::TableUse use(session_, path_, password_, error_);
    // Only the set field is compared here, so year and month need not be checked before deleting.
    if (!use || !keysAreTexts(session_, {kSheetSet}, error_)) return -1;
    return deleteAndPack(session_, [&](const rt::Row& row) { return row.text(kSheetSet) == setName; }, error_);
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kPayrollTablesDefined = (payrollSetTable(), salarySheetTable(), true);
}  // namespace

}  // namespace payroll

using namespace payroll;

// Fields are fetched by name, so this does not depend on the table's field order. Members and
// codes are split separately and are not padded to equal length. The stored accounts replace the
// record's defaults even when they are empty.
PayrollSetRecord common::RecordCodec<PayrollSetRecord>::read(const rt::Row& row) {
    PayrollSetRecord r;
    r.name = row.text(kSetName);
    r.members = splitBangList(row.text(kSetMembers));
    r.earnings = splitBangList(row.text(kSetEarnings));
    r.deductions = splitBangList(row.text(kSetDeductions));
    r.codes = splitBangList(row.text(kSetCodes));
    r.firstLevel = row.text(kSetFirstLevel);
    r.detail = row.text(kSetDetail);
    return r;
}

// The order must be that of the fields in payrollSetTable(), because save pairs them by index and
// append receives the bare list.
std::vector<rt::Value> common::RecordCodec<PayrollSetRecord>::values(const PayrollSetRecord& r) {
    return {rt::Value(r.name),
            rt::Value(joinBangList(r.members)),
            rt::Value(joinBangList(r.earnings)),
            rt::Value(joinBangList(r.deductions)),
            rt::Value(joinBangList(r.codes)),
            rt::Value(r.firstLevel),
            rt::Value(r.detail)};
}

// The braces fill the record in the order its members are declared, so reordering
// SalarySheetRecord would silently swap texts here. The split and the totals stay texts, and
// nothing is parsed or checked.
SalarySheetRecord common::RecordCodec<SalarySheetRecord>::read(const rt::Row& row) {
    return {row.text(kSheetSet),    row.text(kSheetYear),  row.text(kSheetMonth),
            row.text(kSheetBody),   row.text(kSheetHeader), row.text(kSheetSplit),
            row.text(kSheetEarnings), row.text(kSheetDeductions)};
}

// The order is that of the fields in salarySheetTable(). All eight are texts, so an exchange of
// two would compile and show only in the stored data.
std::vector<rt::Value> common::RecordCodec<SalarySheetRecord>::values(const SalarySheetRecord& r) {
    return {rt::Value(r.setName), rt::Value(r.year),   rt::Value(r.month),    rt::Value(r.body),
            rt::Value(r.header),  rt::Value(r.split),  rt::Value(r.earnings), rt::Value(r.deductions)};
}
