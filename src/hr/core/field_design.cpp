/*
 * Turns the designer's grid rows into a field design, checks its names and lengths, finds the
 * stored data it would drop, and rebuilds the roster table to match. lostFields and
 * rebuildRosterTable both go through convertedValue, so the warning and the carry-over judge a
 * value by the same conversion. The rebuild fills a separate work table first and replaces the
 * live files only after the record count agrees. During that replacement a stored mark covers the
 * table, its memo file and the design file together.
 */
#include "hr/core/field_design.h"

#include <algorithm>

#include "common/core/guarded_replace.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "hr/core/employee_store.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace hr {

namespace {

using K = rt::FieldKind;

common::RuleResult refuse(const char* text) { return common::RuleResult::failure(text); }

bool blank(const std::string& s) { return common::trimSpaces(s).empty(); }

std::vector<std::string> allNames(const FieldDesign& design) {
    std::vector<std::string> names = fixedFieldNames();
    for (const TableField& f : design.tableFields) names.push_back(f.name);
    names.insert(names.end(), design.clauses.begin(), design.clauses.end());
    return names;
}

const rt::FieldDef* findField(const std::vector<rt::FieldDef>& fields, const std::string& name) {
    for (const rt::FieldDef& f : fields)
        if (sameFieldName(f.name, name)) return &f;
    return nullptr;
}

}  // namespace

std::vector<TableField> tableFieldsOfRows(const std::vector<DesignRow>& rows) {
    std::vector<TableField> out;
    for (const DesignRow& r : rows) {
        // A row with a length but no name stays in, so that checkFieldDesign can refuse it rather
        // than have it vanish.
        if (blank(r.name) && blank(r.length)) continue;
        // The length is kept as the number it reads as ("２０" as 20) for every reader of the design.
        out.push_back({r.name, r.typeCaption == kTextTypeCaption ? kTextTypeCode : kDateTypeCode,
                       rt::plainNumberText(r.length)});
    }
    return out;
}

std::vector<DesignRow> rowsOfTableFields(const std::vector<TableField>& fields) {
    std::vector<DesignRow> out;
    for (const TableField& f : fields) out.push_back({f.name, f.isDate() ? kDateTypeCaption : kTextTypeCaption, f.length});
    return out;
}

bool sameFieldName(const std::string& a, const std::string& b) { return rt::asciiEqualNoCase(a, b); }

// The cast to unsigned matters: where char is signed, bytes from 0x80 up are negative and would
// all count as below 0x20, which would refuse Chinese names.
bool hasIllegalNameCharacter(const std::string& name) {
    // A control character would become part of a roster field's name and of the design key.
    return name.find_first_of("!&=[]\r\n") != std::string::npos ||
           std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

common::RuleResult checkClauseName(const FieldDesign& design, const std::string& name, bool rename) {
    if (name.empty()) return refuse(rename ? kEmptyClauseEdit : kEmptyFieldName);
    if (hasIllegalNameCharacter(name)) return refuse(kIllegalName);
    for (const std::string& n : allNames(design))
        if (sameFieldName(n, name)) return refuse(kDuplicateFieldName);
    return common::RuleResult::success();
}

common::RuleResult checkFieldDesign(const FieldDesign& design) {
    const std::vector<std::string> names = allNames(design);
    for (size_t i = 0; i < names.size(); ++i) {
        if (blank(names[i])) return refuse(kEmptyFieldName);
        if (hasIllegalNameCharacter(names[i])) return refuse(kIllegalName);
        for (size_t j = 0; j < i; ++j)
            if (sameFieldName(names[i], names[j])) return refuse(kDuplicateFieldName);
    }
    // The negated >= makes not-a-number fail as well, and text that atof cannot read gives 0 and
    // is refused too. The length of a date field is not looked at.
    for (const TableField& f : design.tableFields)
        if (!f.isDate() && !(std::atof(rt::plainNumberText(f.length).c_str()) >= 1)) return refuse("栏目长度至少为1，请修改");
    return common::RuleResult::success();
}

rt::Value convertedValue(const rt::Value& value, const rt::FieldDef& from, const rt::FieldDef& to) {
    if (value.isEmpty()) return {};
    switch (to.kind) {
    case K::Text: {
        std::string text = from.kind == K::DateTime ? rt::dateText(value.date()) : value.text();
        return rt::Value(rt::gbkLeft(text, to.width));
    }
    case K::Memo:
        return rt::Value(from.kind == K::DateTime ? rt::dateText(value.date()) : value.text());
    case K::DateTime: {
        if (from.kind == K::DateTime) return value;
        const auto d = rt::parseDate(value.text());
        // Text that does not read as a date becomes empty, which valueLost takes as a loss.
        return d ? rt::Value(*d) : rt::Value();
    }
    case K::Double: {
        if (from.kind == K::Double || from.kind == K::Single || from.kind == K::Int32) return rt::Value(value.number());
        return rt::Value(rt::textToNumber(value.text()));
    }
    default: return value;
    }
}

namespace {
// A stored value the new field does not hold as it was.
bool valueLost(const rt::Value& value, const rt::FieldDef& from, const rt::FieldDef& to) {
    if (value.isEmpty()) return false;
    const rt::Value after = convertedValue(value, from, to);
    if (after.isEmpty()) return true;
    if (to.kind == K::Text || to.kind == K::Memo) {
        // This must build the text exactly as convertedValue does, dates through dateText
        // included, or unchanged values would be reported as lost.
        const std::string before = from.kind == K::DateTime ? rt::dateText(value.date()) : value.text();
        // A cut text is not empty but still counts as lost: abcdefgh in a field of width 6 becomes
        // abcdef and differs from before.
        return after.text() != before;
    }
    return false;
}
}  // namespace

std::vector<std::string> lostFields(rt::TableSession& session, const std::string& rosterPath,
                                    const std::string& password, const FieldDesign& design, std::string* error) {
    std::vector<std::string> out;
    std::string unread;
    // Pointing a null error at a local lets the steps below write and test it without further
    // checks.
    if (!error) error = &unread;
    error->clear();
    if (!rt::exists(rosterPath)) return out;
    // Read as empty, a roster that cannot be read would lose nothing, and the rebuild would go on.
    std::vector<rt::FieldDef> oldFields;
    std::vector<std::vector<rt::Value>> rows;
    bool damaged = false;
    {
        common::TableUse use(session, rosterPath, password, *error);
        if (use) {
            oldFields = session.fields();
            damaged = !common::hasFieldsNamed(session, {kStaffName});
            if (!damaged && session.countWhere([&](const rt::Row& row) {
                    std::vector<rt::Value>& values = rows.emplace_back();
                    for (size_t i = 0; i < oldFields.size(); ++i) values.push_back(row.get(static_cast<int>(i) + 1));
                    return false;
                }) < 0)
                *error = session.lastError();
        }
    }
    // The list is still empty here, so a caller must look at error to tell this from a design that
    // loses nothing.
    if (damaged || !error->empty()) {
        if (damaged || common::saysDamaged(*error)) *error = common::damagedTableMessage(rosterPath);
        return out;
    }
    const std::vector<rt::FieldDef> newFields = recordFields(design);
    for (size_t i = 0; i < oldFields.size(); ++i) {
        const rt::FieldDef& from = oldFields[i];
        const rt::FieldDef* to = findField(newFields, from.name);
        for (const std::vector<rt::Value>& values : rows) {
            const rt::Value& v = values[i];
            if (v.isEmpty()) continue;
            // One lost value is enough to list the field, and the break keeps its name from being
            // added again. A dropped field whose values are all empty is not listed.
            if (!to || valueLost(v, from, *to)) {
                out.push_back(from.name);
                break;
            }
        }
    }
    return out;
}

std::string dataLossQuestion(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) joined += (i ? "、" : "") + names[i];
    return "保存后以下栏目中的数据将丢失：" + joined + "，确定吗？";
}

namespace {

common::RuleResult saveFailed(const std::string& tableError = {}) {
    common::RuleResult r = common::RuleResult::failure(kDesignSaveFailed, common::NoticeIcon::Error);
    if (!tableError.empty()) r.notices.insert(r.notices.begin(), common::Notice{tableError, "", common::NoticeIcon::None});
    return r;
}

// Expects a path ending in a dot and three letters: lsrssjk.edb with _old.edb gives
// lsrssjk_old.edb.
std::string withExtension(const std::string& edb, const char* ext) { return edb.substr(0, edb.size() - 4) + ext; }

// The mark of a design save begun, and how the program's start names one it puts back.
constexpr const char* kDesignSaveJob = "hr_design";
constexpr const char* kDesignSaveCaption = "花名册栏目设计的保存";

}  // namespace

// Works in three stages: read the old roster into memory, fill and count the work table, then
// replace the live files under the mark. The design is not checked here, so it must have passed
// checkFieldDesign before. Tables the caller had open in the session are closed on the way.
common::RuleResult rebuildRosterTable(rt::TableSession& session, const HrContext& ctx, const FieldDesign& design,
                                      const std::string& workTablePath, const TableFileCopy& copyFiles) {
    const TableFileCopy copy = copyFiles ? copyFiles : TableFileCopy(rt::copyTableFiles);
    const std::string roster = ctx.rosterPath();
    // A save killed halfway is put back before its kept copies are taken anew.
    if (!common::putBackUnfinished(common::replacementMarker(kDesignSaveJob))) return saveFailed();
    const std::vector<rt::FieldDef> fields = recordFields(design);
    session.closeAll();
    ensureFolderOf(workTablePath);
    if (!session.createTable(workTablePath, fields)) return saveFailed(session.lastError());

    // Every employee, carried over by field name; a value that does not fit stays empty or is cut.
    EmployeeStore oldStore(session, roster, ctx.hrDbPassword);
    const bool hadRoster = rt::exists(roster);
    // Without a roster the rebuild goes on with no employees and yields an empty table of the new
    // structure.
    const std::vector<rt::FieldDef> oldFields = hadRoster ? oldStore.fields() : std::vector<rt::FieldDef>{};
    if (hadRoster && oldFields.empty()) return saveFailed(oldStore.lastError());
    // A table without the roster's fields, or one that cannot be read to its end, is no roster
    // to rebuild: put in its place, the new table would go without the employees.
    if (hadRoster && !findField(oldFields, kStaffName)) return saveFailed(common::damagedTableMessage(roster));
    const std::vector<Employee> employees = hadRoster ? oldStore.list() : std::vector<Employee>{};
    // An empty list can mean no employees or a failed read; only lastError() tells the two apart.
    if (hadRoster && !oldStore.lastError().empty()) return saveFailed(oldStore.lastError());
    {
        // The work table was created without a password, so it is opened with an empty one and
        // given the roster's password before any employee is written. It needs that password
        // because its file later takes the roster's place.
        if (!session.open(workTablePath, "") || !session.setPassword(ctx.hrDbPassword)) {
            const std::string e = session.lastError();
            session.closeAll();
            return saveFailed(e);
        }
        rt::TableBatch batch = session.batch();
        bool ok = batch.active();
        for (size_t k = 0; ok && k < employees.size(); ++k) {
            std::vector<rt::Value> values(fields.size());
            for (size_t j = 0; j < fields.size(); ++j) {
                const rt::FieldDef* from = findField(oldFields, fields[j].name);
                if (!from) continue;
                const size_t i = static_cast<size_t>(from - oldFields.data());
                // list() gives each employee one value per field in table order, so an index found
                // in oldFields also fits the employee's values. Fields new to the design keep
                // their empty value.
                values[j] = convertedValue(employees[k].values[i].second, *from, fields[j]);
            }
            ok = session.append(values);
        }
        ok = ok && batch.commit();
        const int copied = ok ? session.recordCount() : -1;
        // The error text is fetched before closeAll, so that closing cannot replace it.
        const std::string e = session.lastError();
        session.closeAll();
        // Three employees read but two records counted also ends here, with only the general
        // message, because the table layer reported no error of its own.
        if (!ok || copied != static_cast<int>(employees.size())) return saveFailed(ok ? std::string() : e);
    }

    // The table, its memo file and the design change together or not at all: each is kept whole
    // aside and the change marked begun, so a failure now or a kill (at the next start) puts the
    // three back as they were.
    const std::string oldMemo = withExtension(roster, ".edt");
    const std::string designPath = ctx.designSettingsPath;
    // The kept copies sit beside the work table under names made from its own. A target that is
    // not there yet has existed false, so the copy loop passes over it.
    const std::vector<common::GuardedItem> items{
        {roster, withExtension(workTablePath, "_old.edb"), false, hadRoster},
        {oldMemo, withExtension(workTablePath, "_old.edt"), false, rt::exists(oldMemo)},
        {designPath, withExtension(workTablePath, "_old.ini"), false, rt::exists(designPath)}};
    for (const common::GuardedItem& item : items)
        if (item.existed && !rt::copyFile(item.target, item.kept)) return saveFailed();
    const std::string marker = common::replacementMarker(kDesignSaveJob);
    // The mark comes after the copies and before the first overwrite. Set earlier, a kill could
    // lead to a restore from incomplete copies; set later, a kill could leave a half-changed
    // roster with nothing to say so.
    if (!common::markReplacementBegun(marker, kDesignSaveCaption, items)) return saveFailed();
    bool ok = copy(workTablePath, roster);
    // When the work table has no memo file, the copy brings none to lay over the old one. The old
    // file must go, or it would sit beside a table it does not belong to.
    if (ok && !rt::exists(withExtension(workTablePath, ".edt")) && rt::exists(oldMemo)) ok = rt::deleteFile(oldMemo);
    ok = ok && writeFieldDesign(design, designPath);
    // The change counts as done only once the mark is gone. If clearing it fails, the old files
    // are put back even though the new ones were written, since a mark left standing would undo
    // them at the next start.
    if (!ok || !common::clearReplacementMark(marker)) {
        // Left marked when even that fails: the next start puts them back.
        if (common::putBackItems(items)) common::clearReplacementMark(marker);
        return saveFailed();
    }
    common::RuleResult done;
    done.notify(kDesignSaved, common::NoticeIcon::Information);
    return done;
}

}  // namespace hr
