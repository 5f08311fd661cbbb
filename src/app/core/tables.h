#pragma once
// Table files of the application core: one definition each (folder, file name, fields), the
// typed records and the codecs their stores use.

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "app/core/main_context.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/tree_table.h"

namespace app {

// ---- Operator groups pswd.edb: one record per group ------------------------------------------
inline constexpr const char* kOpGroup = "分组";      // group path in the group tree, the record's key
inline constexpr const char* kOpNames = "姓名";      // operator names, "|"-joined
inline constexpr const char* kOpPasswords = "密码";  // salted password hashes, parallel to 姓名
inline constexpr const char* kOpRightNames = "名称";
inline constexpr const char* kOpRightFlags = "权限";
inline constexpr const char* kOpReserve = "备用";
inline constexpr const char* kOpUnit = "单位";
inline constexpr int kOpGroupWidth = 30;

const common::TableDef& operatorTable();

struct OperatorGroupRecord {
    std::string group;                        // 分组
    std::vector<std::string> names;           // 姓名
    std::vector<std::string> passwordHashes;  // 密码, parallel to names
    std::vector<std::string> rightNames;      // 名称
    std::vector<std::string> rightFlags;      // 权限, parallel to rightNames
    std::string reserve;                      // 备用, carried over untouched
    std::string unit;                         // 单位
};

// "|" lists as the table stores them: the empty text is the empty list.
std::vector<std::string> splitPipeList(const std::string& text);
std::string joinPipeList(const std::vector<std::string>& items);

// ---- The operator-group tree ztfl.edb (tree-row layout) ---------------------------------------
const common::TableDef& groupTreeTable();
// First-run setup starts the group tree from the empty public-parameter tree of the templates.
const common::TableDef& groupTreeTemplateTable();

// ---- The copy of the operator table a rights save takes first (work table) -------------------
const common::TableDef& operatorBackupTable();

// ---- Accounting units hsdw.edb: the units the accounting import offers ---------------------
inline constexpr const char* kUnitName = accounting::kUnitListName;
inline constexpr const char* kUnitCode = accounting::kUnitListCode;
const common::TableDef& accountingUnitTable();

struct AccountingUnitRecord {
    std::string name;  // 单位名称
    std::string code;  // 单位代码, read as text whatever its kind
};

// ---- The set-up marker -----------------------------------------------------------------------
// "lykt.edb" in the user-data folder is an empty file, not a table: first-run setup writes it last
// so that a setup that stopped half-way runs again.
inline constexpr const char* kSetupMarkerFile = "lykt.edb";
std::string setupMarkerPath();  // under the data root
// Written before a set-up copies anything and removed once its marker is written.
std::string setupRunningPath();

// The accounting area's voucher store under the data root, one of the files the templates bring.
inline constexpr const char* kVoucherStoreFile = accounting::kVoucherStoreFile;
inline const std::string kVoucherStorePath = std::string("hsk\\") + kVoucherStoreFile;

// Full paths under the data root.
std::string underDataRoot(const common::TableDef& table);
std::string operatorTablePath();
std::string groupTreeTablePath();

// Adds the templates the application core needs to the template registry.
void addTemplateTables();
// The tables of every area, as the template folder the build writes holds them.
void addEveryAreaTemplateTables();

}  // namespace app

template <>
struct common::RecordCodec<app::OperatorGroupRecord> {
    static const TableDef& table() { return app::operatorTable(); }
    static app::OperatorGroupRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const app::OperatorGroupRecord& r);
};

template <>
struct common::RecordCodec<app::AccountingUnitRecord> {
    static const TableDef& table() { return app::accountingUnitTable(); }
    static app::AccountingUnitRecord read(const rt::Row& row) {
        return {row.text(app::kUnitName), row.text(app::kUnitCode)};
    }
    static std::vector<rt::Value> values(const app::AccountingUnitRecord& r) {
        return {rt::Value(r.name), rt::Value(r.code)};
    }
};
