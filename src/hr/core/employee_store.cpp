/*
 * Reads and edits the roster through one borrowed table session, addressing fields by name because
 * the table's columns can vary. Each operation that touches the table opens it through a TableUse
 * of its own, gives up when that fails, and finds its record anew. Errors land in error_, which
 * lastError() hands out. Callers keep record numbers between calls, which is why remove compares
 * the file number again before it deletes.
 */
#include "hr/core/employee_store.h"

#include "common/core/table_store.h"
#include "hr/core/tables.h"
#include "runtime/data/paths.h"

namespace hr {

// The comparison is exact, unlike the table's own matching, which ignores ASCII case. The first
// match wins.
rt::Value Employee::get(const std::string& name) const {
    for (const auto& [n, v] : values)
        if (n == name) return v;
    return {};
}

void Employee::set(const std::string& name, rt::Value value) {
    for (auto& [n, v] : values)
        if (n == name) {
            // Replacing in place keeps the field order, which lets the search in append find each
            // field at its first try.
            v = std::move(value);
            return;
        }
    values.emplace_back(name, std::move(value));
}

EmployeeStore::EmployeeStore(rt::TableSession& session, std::string path, std::string password)
    : session_(session), path_(std::move(path)), password_(std::move(password)) {}

bool EmployeeStore::fail() {
    error_ = session_.lastError();
    return false;
}

std::vector<rt::FieldDef> EmployeeStore::fields() {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return {};
    return session_.fields();
}

std::vector<Employee> EmployeeStore::list(const Match& match) {
    std::vector<Employee> out;
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return out;
    const std::vector<rt::FieldDef> defs = session_.fields();
    // Part of a roster is no roster: a table that cannot be read to its end gives nothing.
    if (session_.countWhere([&](const rt::Row& row) {
            // The callback collects the rows itself and answers false each time, so the count
            // stays 0 and a negative result can only mean a failed read.
            if (match && !match(row)) return false;
            Employee e;
            e.recordNumber = row.recordNumber();
            e.values.reserve(defs.size());
            // Row fields are counted from 1, defs from 0. rebuildRosterTable relies on values[i]
            // belonging to the table's field i.
            for (size_t i = 0; i < defs.size(); ++i) e.values.emplace_back(defs[i].name, row.get(static_cast<int>(i) + 1));
            out.push_back(std::move(e));
            return false;
        }) < 0) {
        error_ = session_.lastError();
        out.clear();
    }
    return out;
}

int EmployeeStore::count() {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return -1;
    return session_.recordCount();
}

namespace {
// Needs the roster open already, since hasField asks the session about its current table.
std::vector<std::pair<std::string, rt::Value>> knownValues(rt::TableSession& session, const Employee& e) {
    std::vector<std::pair<std::string, rt::Value>> out;
    for (const auto& [name, value] : e.values)
        if (session.hasField(name)) out.emplace_back(name, value);
    return out;
}
}  // namespace

bool EmployeeStore::append(const Employee& employee, int* recordNumber) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return false;
    // The record is written whole with its values in one append. A field the employee leaves out
    // gets an empty value, which stores the field's blank as a blank record holds, and a field
    // named twice keeps its last value.
    // An employee read from the table holds its fields in table order, so each search starts
    // after the field the last one found.
    const std::vector<rt::FieldDef> defs = session_.fields();
    std::vector<rt::Value> values(defs.size());
    size_t from = 0;
    for (const auto& [name, value] : employee.values)
        for (size_t k = 0; k < defs.size(); ++k) {
            // The search wraps round: with five fields and from at 5 it starts again at index 0,
            // so names out of table order are still found. With no fields the loop body never
            // runs, so the remainder is never taken by zero.
            const size_t i = (from + k) % defs.size();
            if (rt::asciiEqualNoCase(defs[i].name, name)) {  // as the table matches names
                values[i] = value;
                from = i + 1;
                break;
            }
        }
    if (!session_.append(values)) return fail();
    if (recordNumber) *recordNumber = session_.recordNumber();
    return true;
}

bool EmployeeStore::update(int recordNumber, const Employee& employee) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return false;
    if (!session_.gotoRecord(recordNumber)) return fail();
    return session_.replace(knownValues(session_, employee), rt::TableSession::Unknown::Skip) || fail();
}

common::RuleResult EmployeeStore::remove(int recordNumber, const std::string& fileNumber) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return common::RuleResult::failure(error_, common::NoticeIcon::Error);
    // Packing shifts the later records: once record 5 is gone, the old 6 is the new 5. A caller
    // still holding 6 would then hit another employee, so the stored file number must match as
    // well.
    if (recordNumber < 1 || !session_.gotoRecord(recordNumber) ||
        session_.read(kEmployeeFileNumber).text() != fileNumber)
        return common::RuleResult::failure(kDeleteTargetGone, common::NoticeIcon::Error);
    if (!session_.deleteCurrent() || !session_.pack()) {
        fail();
        return common::RuleResult::failure(error_, common::NoticeIcon::Error);
    }
    return common::RuleResult::success();
}

bool EmployeeStore::fileNumberTaken(const std::string& number, int exceptRecord) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return false;
    bool taken = false;
    session_.countWhere([&](const rt::Row& row) {
        if (!taken && row.recordNumber() != exceptRecord && row.text(kEmployeeFileNumber) == number) taken = true;
        return false;
    });
    return taken;
}

common::RuleResult EmployeeStore::checkNewNumber(const std::string& number) {
    if (number.empty()) return common::RuleResult::failure(kEmptyFileNumber);
    // Record numbers start at 1, so 0 leaves no record out of the search.
    if (fileNumberTaken(number, 0)) return common::RuleResult::failure(kFileNumberTaken);
    return common::RuleResult::success();
}

common::RuleResult EmployeeStore::checkChangedNumber(int recordNumber, const std::string& number) {
    if (recordNumber < 1) return common::RuleResult::failure(kNotSavedYet);
    if (number.empty()) return common::RuleResult::failure(kEmptyFileNumber);
    // The employee's own record is left out, so saving with the number unchanged passes.
    if (fileNumberTaken(number, recordNumber)) return common::RuleResult::failure(kFileNumberTaken);
    return common::RuleResult::success();
}

}  // namespace hr
