/*
 * Converts the roster's field design between its stored text and a record layout, and defines the
 * four HR tables. Stored text is parsed into a FieldDesign, and recordFields turns that into the
 * ordered field list, sizing text fields by designedTextWidth. The table functions build their
 * definitions once and hand out references to them. Two file-level constants exist for their
 * initializers, which declare the design texts and define the tables during program start.
 */
#include "hr/core/tables.h"

#include <cmath>
#include <cstdlib>

#include "common/core/setting_texts.h"
#include "common/core/table_store.h"
#include "common/core/template_tables.h"
#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace hr {

using K = rt::FieldKind;

const std::vector<std::string>& fixedFieldNames() {
    static const std::vector<std::string> names{kEmployeeFileNumber, kStaffName, kDepartment, kPhoto, kReceivable};
    return names;
}

std::vector<TableField> parseTableFields(const std::string& text) {
    std::vector<TableField> out;
    if (text.empty()) return out;
    for (const std::string& item : common::splitItems(text, "&")) {
        // "手机号码!10!15" gives that name, type "10" and length "15". Parts left out become empty
        // strings, so a bare name gets an empty type in place of the struct's default "10"; it
        // still counts as text, since isDate() accepts only "8".
        const std::vector<std::string> cells = common::splitItems(item, "!");
        TableField f;
        f.name = cells[0];
        f.type = cells.size() > 1 ? cells[1] : std::string();
        f.length = cells.size() > 2 ? cells[2] : std::string();
        out.push_back(std::move(f));
    }
    return out;
}

std::string tableFieldsText(const std::vector<TableField>& fields) {
    std::vector<std::string> items;
    // All three parts are written even when empty, so a field read from a bare name "a" is stored
    // as "a!!" and parses back to the same field.
    for (const TableField& f : fields) items.push_back(f.name + "!" + f.type + "!" + f.length);
    return items.empty() ? std::string() : common::joinItems(items, "&");
}

std::vector<std::string> parseClauses(const std::string& text) {
    // Empty text stands for no clauses, so what clausesText writes for an empty list parses back
    // to an empty list.
    if (text.empty()) return {};
    return common::splitItems(text, "&");
}

std::string clausesText(const std::vector<std::string>& clauses) {
    return clauses.empty() ? std::string() : common::joinItems(clauses, "&");
}

FieldDesign defaultFieldDesign() { return {parseTableFields(kDefaultTableFields), parseClauses(kDefaultClauseFields)}; }

FieldDesign readFieldDesign(const std::string& settingsPath) {
    // Each key falls back on its own, so a file holding only the table fields is combined with the
    // default clauses.
    return {parseTableFields(rt::IniFile::read(settingsPath, kDesignSection, kTableFieldsKey, kDefaultTableFields)),
            parseClauses(rt::IniFile::read(settingsPath, kDesignSection, kClauseFieldsKey, kDefaultClauseFields))};
}

namespace {

// The roster design is two "&" lists of field names ("name!type!length" for a table field); a
// control character in one would become part of the roster's own field name.
[[maybe_unused]] const bool kDesignTextsDeclared = [] {
    common::declareSettingText({kHrSettingsFile, kDesignSection, kTableFieldsKey,
                                common::TextRule{kTableFieldsKey, common::TextUse::Value, {}}, "&"});
    common::declareSettingText({kHrSettingsFile, kDesignSection, kClauseFieldsKey,
                                common::TextRule{kClauseFieldsKey, common::TextUse::Value, {}}, "&"});
    return true;
}();

}  // namespace

bool writeFieldDesign(const FieldDesign& design, const std::string& settingsPath) {
    // Both lists go out in one call, so a single result covers the pair.
    return rt::IniFile::writeKeys(settingsPath, {{kDesignSection, kTableFieldsKey, tableFieldsText(design.tableFields)},
                                                 {kDesignSection, kClauseFieldsKey, clausesText(design.clauses)}});
}

int designedTextWidth(const TableField& field) {
    // The length is kept as typed and may be no number at all; atof then gives 0, which ends up as
    // width 1.
    const double length = std::atof(rt::plainNumberText(field.length).c_str());
    const double whole = std::trunc(length);
    // Written as a negation so that NaN, for which every comparison is false, also gives 1. "0.5"
    // is cut to 0 and gives 1 too, while "12.9" gives 12.
    if (!(whole >= 1)) return 1;
    // The limit is applied while the value is still a double, because converting one too large for
    // int is undefined behaviour. A typed 300 gives 254.
    return whole > 254 ? 254 : static_cast<int>(whole);
}

std::vector<rt::FieldDef> recordFields(const FieldDesign& design) {
    // The order here is the order of the fields in the table. The default design gives 2 leading
    // fields, 25 designed ones, department and photo, 4 clauses and the receivable, 34 in all.
    // buildDefaultColumnWidths relies on the designed fields following the two leading ones.
    std::vector<rt::FieldDef> fields{{kEmployeeFileNumber, K::Text, kFileNumberWidth},
                                     {kStaffName, K::Text, kStaffNameWidth}};
    // A date field ignores its typed length: "出生年月!8!14" becomes a DateTime field of size 0,
    // though the 14 still counts for its default column width. Every type code other than "8"
    // gives a text field.
    for (const TableField& f : design.tableFields)
        fields.push_back(f.isDate() ? rt::FieldDef{f.name, K::DateTime, 0}
                                    : rt::FieldDef{f.name, K::Text, designedTextWidth(f)});
    fields.push_back({kDepartment, K::Memo, 0});
    fields.push_back({kPhoto, K::Memo, 0});
    for (const std::string& c : design.clauses) fields.push_back({c, K::Memo, 0});
    fields.push_back({kReceivable, K::Double, 0});
    return fields;
}

const common::TableDef& rosterTable() {
    // The layout comes from the default design, not from the stored one, and is fixed at the first
    // call. Code that needs the layout of the shop's own design has to pass that design to
    // recordFields.
    static const common::TableDef def = common::defineTable([] {
        const FieldDesign design = defaultFieldDesign();
        // An account set lists its employees' names and file numbers joined by "!", and a bill
        // names its handler in its header and lines. The department is a path of the department
        // tree's titles; the clauses are notes of several lines.
        std::vector<common::TextRule> texts{
            {kEmployeeFileNumber, common::TextUse::Value, "!"},
            {kStaffName, common::TextUse::Value, std::string("!") + common::kBillTextSeparators},
            {kDepartment, common::TextUse::Joined},
            {kPhoto, common::TextUse::Joined}};
        // The clause names come from the design, so their rules are added in a loop; the fixed
        // fields have theirs listed above.
        for (const std::string& c : design.clauses) texts.push_back({c, common::TextUse::Note});
        return common::TableDef{kHrFolder, "hmc.edb", recordFields(design), {}, std::move(texts)};
    }());
    return def;
}

const common::TableDef& handlerTable() {
    // Being local to the function, the definition is built on the first call, so an initializer in
    // another source file that runs earlier still gets a finished one.
    static const common::TableDef def =
        common::defineTable({kHrFolder,
                             "jsyg.edb",
                             {{kStaffName, K::Text, kStaffNameWidth}},
                             {},
                             {{kStaffName, common::TextUse::Value, common::kBillTextSeparators}}});
    return def;
}

const common::TableDef& departmentTable() {
    static const common::TableDef def = common::defineTable(
        {kHrFolder, "rsbm.edb", common::treeRowFields(), {}, {common::treeTitleRule("\\")}});
    return def;
}

const common::TableDef& optionTreeTable() {
    static const common::TableDef def =
        common::defineTable({kHrFolder, "rssz.edb", common::treeRowFields(), {}, {common::treeTitleRule()}});
    return def;
}

void ensureFolderOf(const std::string& tablePath) {
    const std::string folder = rt::folderOf(tablePath);
    // A bare file name has no folder part and needs nothing made. queryRoster and rosterByName
    // call this just before writing their work tables, whose folder may not exist yet.
    if (!folder.empty() && !rt::isFolder(folder)) rt::createFolder(folder);
}

void addTemplateTables() {
    // Only the path and the fields are registered, and the roster goes in with its default design,
    // since that is what rosterTable() holds.
    for (const common::TableDef* t : {&rosterTable(), &handlerTable(), &departmentTable(), &optionTreeTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows, const std::function<void()>& appended) {
    return common::appendRowsInBatch(batch, session, rows, appended);
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kHrTablesDefined =
    (rosterTable(), handlerTable(), departmentTable(), optionTreeTable(), true);
}  // namespace

}  // namespace hr
