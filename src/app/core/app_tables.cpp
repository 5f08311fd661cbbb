#include "app/core/tables.h"

#include "common/core/template_tables.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/paths.h"

namespace app {

const common::TableDef& operatorTable() {
    static const common::TableDef def =
        common::defineTable({kUserDataFolderName,
                             "pswd.edb",
                             {
                                 {kOpGroup, rt::FieldKind::Text, kOpGroupWidth},
                                 {kOpNames, rt::FieldKind::Memo, 0},
                                 {kOpPasswords, rt::FieldKind::Memo, 0},
                                 {kOpRightNames, rt::FieldKind::Memo, 0},
                                 {kOpRightFlags, rt::FieldKind::Memo, 0},
                                 {kOpReserve, rt::FieldKind::ByteSet, 0},
                                 {kOpUnit, rt::FieldKind::Memo, 0},
                             },
                             {},
                             // The group is a path of the group tree's titles; the lists
                             // are joined by the operator rules. An operator's name is each
                             // bill's maker, held in the bill's text.
                             {{kOpGroup, common::TextUse::Joined},
                              common::joinedItems(kOpNames, {"|"}, common::kBillTextSeparators)}});
    return def;
}

const common::TableDef& groupTreeTable() {
    static const common::TableDef def = common::defineTable({kUserDataFolderName,
                                                             "ztfl.edb",
                                                             common::treeRowFields(),
                                                             {},
                                                             // A group is kept by its path of titles joined by "\\",
                                                             // and the login lists the part of it after its last "|".
                                                             {common::treeTitleRule("\\|")}});
    return def;
}

const common::TableDef& groupTreeTemplateTable() { return goods::publicParamTable(); }

const common::TableDef& operatorBackupTable() {
    static const common::TableDef def = common::defineTable({"lsk", "lsqx.edb", operatorTable().fields});
    return def;
}

const common::TableDef& accountingUnitTable() { return accounting::unitListTable(); }

std::vector<std::string> splitPipeList(const std::string& text) {
    if (text.empty()) return {};
    return common::splitItems(text, "|");
}

std::string joinPipeList(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += '|';
        out += items[i];
    }
    return out;
}

std::string underDataRoot(const common::TableDef& t) { return t.pathIn(rt::dataRoot() + "\\" + t.folder); }

std::string setupMarkerPath() { return rt::dataRoot() + "\\" + kUserDataFolderName + "\\" + kSetupMarkerFile; }
std::string setupRunningPath() { return setupMarkerPath() + ".part"; }
std::string operatorTablePath() { return underDataRoot(operatorTable()); }
std::string groupTreeTablePath() { return underDataRoot(groupTreeTable()); }

void addTemplateTables() {
    // First-run setup copies the public-parameter tree table as the empty operator-group tree.
    const common::TableDef& t = groupTreeTemplateTable();
    common::addTemplateTable({t.programPath(), t.fields, true});
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kAppTablesDefined = (operatorTable(), groupTreeTable(), true);
}  // namespace

}  // namespace app

app::OperatorGroupRecord common::RecordCodec<app::OperatorGroupRecord>::read(const rt::Row& row) {
    app::OperatorGroupRecord r;
    r.group = row.text(app::kOpGroup);
    r.names = app::splitPipeList(row.text(app::kOpNames));
    r.passwordHashes = app::splitPipeList(row.text(app::kOpPasswords));
    r.rightNames = app::splitPipeList(row.text(app::kOpRightNames));
    r.rightFlags = app::splitPipeList(row.text(app::kOpRightFlags));
    r.reserve = row.get(app::kOpReserve).bytes();
    r.unit = row.text(app::kOpUnit);
    return r;
}

std::vector<rt::Value> common::RecordCodec<app::OperatorGroupRecord>::values(const app::OperatorGroupRecord& r) {
    return {rt::Value(r.group),
            rt::Value(app::joinPipeList(r.names)),
            rt::Value(app::joinPipeList(r.passwordHashes)),
            rt::Value(app::joinPipeList(r.rightNames)),
            rt::Value(app::joinPipeList(r.rightFlags)),
            r.reserve.empty() ? rt::Value() : rt::Value(rt::Bytes{r.reserve}),
            r.unit.empty() ? rt::Value() : rt::Value(r.unit)};
}
