#pragma once
// Table files of the application core: where they live under the data root and their fields.

#include <vector>

#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"

namespace app {

// Operator groups: one record per group.
inline constexpr const char* kOperatorTablePath = "lykt\\pswd.edb";
// The operator-group tree (tree-table layout), copied from the public-parameter template.
inline constexpr const char* kGroupTreeTablePath = "lykt\\ztfl.edb";
inline constexpr const char* kGroupTreeTemplatePath = "spk\\flsz.edb";  // under the template folder

// Fields of the operator table.
inline constexpr const char* kOpGroup = "分组";      // group path in the group tree, the record's key
inline constexpr const char* kOpNames = "姓名";      // operator names, "|"-joined
inline constexpr const char* kOpPasswords = "密码";  // salted password hashes, parallel to 姓名
inline constexpr const char* kOpRightNames = "名称";
inline constexpr const char* kOpRightFlags = "权限";
inline constexpr const char* kOpReserve = "备用";
inline constexpr const char* kOpUnit = "单位";
inline constexpr int kOpGroupWidth = 30;

inline const std::vector<rt::FieldDef>& operatorTableFields() {
    static const std::vector<rt::FieldDef> fields = {
        {kOpGroup, rt::FieldKind::Text, kOpGroupWidth},
        {kOpNames, rt::FieldKind::Memo, 0},
        {kOpPasswords, rt::FieldKind::Memo, 0},
        {kOpRightNames, rt::FieldKind::Memo, 0},
        {kOpRightFlags, rt::FieldKind::Memo, 0},
        {kOpReserve, rt::FieldKind::ByteSet, 0},
        {kOpUnit, rt::FieldKind::Memo, 0},
    };
    return fields;
}

inline const std::vector<rt::FieldDef>& groupTreeTableFields() { return common::treeRowFields(); }

// Adds the templates the application core needs to the template registry.
void addTemplateTables();

}  // namespace app
