/*
 * Turns the texts of a registration card into a typed employee record and adds, changes or removes
 * that record through the roster store. Saving and modifying read the store's field list first,
 * convert each card value to its field's kind, and check text widths and the file number before
 * writing. A modified record must still hold the number its roster row showed, so a stale row
 * cannot overwrite another employee. Failures come back as results with notices and not as
 * exceptions of this code's own. The values offered for a field are read separately from the
 * settings file.
 */
#include "hr/core/employee_card.h"

#include <optional>

#include "common/core/table_def.h"
#include "common/core/text_items.h"
#include "hr/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace hr {

namespace {

// Conversion follows the field's kind, not the look of the text. A date that cannot be parsed
// becomes an empty date, and a number for a whole-number field loses its fraction, so 3.9 is
// stored as 3.
rt::Value valueOfKind(const std::string& text, rt::FieldKind kind) {
    switch (kind) {
    case rt::FieldKind::DateTime: {
        auto d = rt::parseDate(text);
        return d ? rt::Value(*d) : rt::Value(rt::DateTime{});
    }
    case rt::FieldKind::Double: return rt::Value(rt::textToNumber(text));
    case rt::FieldKind::Single: return rt::Value(static_cast<float>(rt::textToNumber(text)));
    case rt::FieldKind::Int32: return rt::Value(static_cast<int>(rt::textToNumber(text)));
    case rt::FieldKind::Logical: return rt::Value(rt::Value(text).logical());
    default: return rt::Value(text);
    }
}

// The pointer leads into the caller's vector and is valid while that vector lives unchanged; null
// means the table has no such field.
const rt::FieldDef* fieldNamed(const std::vector<rt::FieldDef>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The number a stored record holds now, read through the store so that a stale roster row is
// caught before anything is written.
bool recordHolds(EmployeeStore& store, int recordNumber, const std::string& number) {
    // Record 0 marks a row not stored yet, so there is nothing to look up.
    if (recordNumber <= 0) return false;
    // The stored number is trimmed here but the one passed in is not, so the caller has to trim
    // it.
    for (const Employee& e : store.list([&](const rt::Row& row) { return row.recordNumber() == recordNumber; }))
        if (e.recordNumber == recordNumber) return common::trimSpaces(e.text(kEmployeeFileNumber)) == number;
    return false;
}

// The store's refusals, shown with the error icon as every refusal of the card is.
common::RuleResult refusal(common::RuleResult r) {
    // Changes the icons alone; the texts and the outcome stay as the store gave them.
    for (common::Notice& n : r.notices) n.icon = common::NoticeIcon::Error;
    return r;
}

// A text wider than its field would be stored cut without a word: a file number would then be
// another employee's, a name would lose its end. Refused before anything is written, naming the
// field, as every other area refuses such a value.
std::optional<common::RuleResult> tooWideText(const std::vector<rt::FieldDef>& fields, const Employee& employee) {
    for (const auto& [name, value] : employee.values) {
        const rt::FieldDef* f = fieldNamed(fields, name);
        // Dates, numbers and logical values are not stored as the typed text, so a text width does
        // not apply to them.
        if (!f || f->kind != rt::FieldKind::Text) continue;
        if (auto tooWide = common::widthRefusal(f->name, value.text(), f->width))
            return refusal(common::RuleResult::failure(*tooWide));
    }
    return std::nullopt;
}

// Uses the store's own error when there is one, so the user sees the cause, and falls back to a
// general text otherwise.
common::RuleResult storeFailure(EmployeeStore& store) {
    const std::string error = store.lastError();
    return common::RuleResult::failure(error.empty() ? std::string("保存失败！") : error);
}

}  // namespace

Employee employeeFromCard(const std::vector<rt::FieldDef>& fields, const CardEntry& entry) {
    Employee e;
    // Cells whose field the table lacks are skipped. When a field occurs twice, the later cell
    // replaces the earlier one.
    for (const CardFieldValue& v : entry.values)
        if (const rt::FieldDef* f = fieldNamed(fields, v.field)) e.set(f->name, valueOfKind(v.text, f->kind));
    // These three are set after the cells and so win over a cell of the same field. The file
    // number replaces the raw cell text with its trimmed form, which is the form the number checks
    // use.
    if (fieldNamed(fields, kPhoto)) e.set(kPhoto, rt::Value(entry.photoPath));
    if (fieldNamed(fields, kDepartment)) e.set(kDepartment, rt::Value(entry.departmentPath));
    if (fieldNamed(fields, kEmployeeFileNumber)) e.set(kEmployeeFileNumber, rt::Value(cardFileNumber(entry)));
    return e;
}

// The last cell wins, as in employeeFromCard, so the number checked is the number stored. A card
// without such a cell gives an empty text.
std::string cardFileNumber(const CardEntry& entry) {
    std::string number;
    for (const CardFieldValue& v : entry.values)
        if (v.field == kEmployeeFileNumber) number = v.text;
    return common::trimSpaces(number);
}

CardWrite saveEmployeeCard(EmployeeStore& store, const CardEntry& entry) {
    CardWrite w;
    const std::string number = cardFileNumber(entry);
    // An empty number is refused before the field list is read. The store's own check is called
    // for its message.
    if (number.empty()) {
        w.result = refusal(store.checkNewNumber(number));
        return w;
    }
    const std::vector<rt::FieldDef> fields = store.fields();
    // A table always has fields, so an empty list means the store could not read it.
    if (fields.empty()) {
        w.result = storeFailure(store);
        return w;
    }
    w.employee = employeeFromCard(fields, entry);
    // Widths are tested on the converted employee, before the store is asked whether the number is
    // free. The employee is cleared on refusal, as nothing was written.
    if (auto tooWide = tooWideText(fields, w.employee)) {
        w.result = std::move(*tooWide);
        w.employee = {};
        return w;
    }
    if (common::RuleResult check = store.checkNewNumber(number); !check.ok) {
        w.result = refusal(std::move(check));
        return w;
    }
    // append puts the new record's number into the employee it returns, so the caller can tie its
    // roster row to the stored record.
    if (!store.append(w.employee, &w.employee.recordNumber)) {
        w.result = storeFailure(store);
        return w;
    }
    w.result.notify(kCardSaved);
    return w;
}

CardWrite modifyEmployeeCard(EmployeeStore& store, int recordNumber, const std::string& rowFileNumber,
                             const CardEntry& entry) {
    CardWrite w;
    const std::vector<rt::FieldDef> fields = store.fields();
    if (fields.empty()) {
        w.result = storeFailure(store);
        return w;
    }
    // A row whose record no longer holds its number counts as not stored: writing there would
    // change somebody else.
    const int stored = recordHolds(store, recordNumber, common::trimSpaces(rowFileNumber)) ? recordNumber : 0;
    // Passing the record lets an employee keep its own number while one held by somebody else is
    // refused. A stale row goes in as 0, the same as a row never stored.
    if (common::RuleResult check = store.checkChangedNumber(stored, cardFileNumber(entry)); !check.ok) {
        w.result = refusal(std::move(check));
        return w;
    }
    w.employee = employeeFromCard(fields, entry);
    if (auto tooWide = tooWideText(fields, w.employee)) {
        w.result = std::move(*tooWide);
        w.employee = {};
        return w;
    }
    // The card has no cell for the record number, so it is filled in here for the result.
    w.employee.recordNumber = recordNumber;
    if (!store.update(recordNumber, w.employee)) {
        w.result = storeFailure(store);
        return w;
    }
    w.result.notify(kCardModified, common::NoticeIcon::Information);
    return w;
}

common::RuleResult deleteEmployeeCard(EmployeeStore& store, int recordNumber, const std::string& rowFileNumber) {
    if (recordNumber <= 0) return common::RuleResult::success();   // a row never stored: nothing to remove
    // Both the record and the number are passed on, so the store can tell a stale row from the
    // right one.
    return store.remove(recordNumber, rowFileNumber);
}

std::vector<std::string> fieldOptionValues(const std::string& settingsPath, const std::string& field) {
    std::vector<std::string> values;
    if (field.empty()) return values;
    const std::string text = rt::IniFile::read(settingsPath, kOptionSection, field);
    if (common::trimSpaces(text).empty()) return values;
    // Blank items are dropped but the others keep their blanks: "A& &B&" gives A and B, while "
    // A&B" keeps the blank before A.
    for (const std::string& item : common::splitItems(text, "&"))
        if (!common::trimSpaces(item).empty()) values.push_back(item);
    return values;
}

}  // namespace hr
