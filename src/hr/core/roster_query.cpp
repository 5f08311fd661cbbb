/*
 * Lists the fields a roster query may use and runs the query itself. queryRoster first refuses
 * incomplete input, then opens the roster, checks the field's kind, builds one row condition for
 * the chosen kind of query and has the session copy the matching records to the work table.
 * Refusals come before that copy, so the work table keeps its earlier content when one is given.
 */
#include "hr/core/roster_query.h"

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "hr/core/hr_context.h"
#include "hr/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"

namespace hr {

QueryFieldLists queryFieldLists(rt::TableSession& session, const std::string& rosterPath, const std::string& password,
                                std::string* error) {
    QueryFieldLists out;
    if (error) error->clear();
    if (!rt::exists(rosterPath)) return out;
    std::string why;
    common::TableUse use(session, rosterPath, password, why);
    if (!use) {
        if (error) *error = common::unreadTableMessage(rosterPath, why);
        return out;
    }
    for (const rt::FieldDef& f : session.fields()) {
        // Fields of other kinds fall through both tests and are left out, which matches the two
        // kinds queryRoster accepts.
        if (f.kind == rt::FieldKind::Text) out.textFields.push_back(f.name);
        if (f.kind == rt::FieldKind::DateTime) out.dateFields.push_back(f.name);
    }
    return out;
}

std::vector<std::string> fieldOptions(const std::string& hrSettingsPath, const std::string& field) {
    if (field.empty()) return {};
    const std::string text = rt::IniFile::read(hrSettingsPath, kOptionSection, field);
    // A missing key and an empty one both mean that the field offers nothing, rather than one
    // blank option.
    if (text.empty()) return {};
    return common::splitItems(text, "&");
}

namespace {

common::RuleResult refusal(const char* text) { return common::RuleResult::failure(text, common::NoticeIcon::Question); }


}  // namespace

QueryOutcome queryRoster(rt::TableSession& session, const std::string& rosterPath, const std::string& password,
                         const std::string& workTablePath, const RosterQuery& query) {
    QueryOutcome out;
    using Kind = RosterQuery::Kind;
    // These checks need no table, so they run before the roster is opened. A text query without a
    // field passes here and is caught by the field check below.
    if (query.kind == Kind::Text && query.value.empty()) return {refusal(kNoQueryValue)};
    if (query.kind == Kind::Date && query.field.empty()) return {refusal(kNoQueryValue)};
    if (query.kind == Kind::Department && !query.departmentChosen) return {refusal(kNoDepartmentChosen)};

    std::string error;
    common::TableUse use(session, rosterPath, password, error);
    if (!use) return {common::RuleResult::failure(error, common::NoticeIcon::Error)};
    if (query.kind != Kind::Department) {
        // A typed name counts only when the roster holds it with the kind the query compares.
        const rt::FieldKind wanted = query.kind == Kind::Text ? rt::FieldKind::Text : rt::FieldKind::DateTime;
        // The existence test comes first, so the kind is asked only of a field that is there. A
        // date field named in a text query is refused like an unknown name.
        if (!session.hasField(query.field) || session.fieldKind(query.field) != wanted)
            return {refusal(kChooseQueryField)};
    }
    rt::ConditionRoutine cond;
    switch (query.kind) {
    case Kind::Text: {
        // The whole text must be equal, byte for byte; part of a value does not match. Capturing
        // by reference works because the condition is used only within this call.
        cond = [&](const rt::Row& r) { return r.text(query.field) == query.value; };
        break;
    }
    case Kind::Date: {
        const rt::DateTime from{query.from.year, query.from.month, query.from.day};
        const rt::DateTime to{query.to.year, query.to.month, query.to.day};
        // from and to are copied into the condition because they belong to this case block, which
        // ends before copyRecordsTo runs it.
        cond = [&, from, to](const rt::Row& r) {
            const rt::DateTime d = r.date(query.field);
            if (d.isNull()) return false;
            // Only the day is compared, so both ends of the range count in full: with a last day
            // of 31 May, a record dated 31 May 18:30 becomes 31 May and matches. A first day later
            // than the last matches nothing, which is a success with count 0.
            const rt::DateTime day{d.year, d.month, d.day};
            return day >= from && day <= to;
        };
        break;
    }
    case Kind::Department:
        cond = [&](const rt::Row& r) { return departmentMatches(query.departmentPath, r.text(kDepartment)); };
        break;
    }
    ensureFolderOf(workTablePath);
    const int n = session.copyRecordsTo(workTablePath, cond);
    if (n < 0) return {common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error)};
    out.count = n;
    return out;
}

}  // namespace hr
