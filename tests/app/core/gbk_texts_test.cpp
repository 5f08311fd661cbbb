// The texts the program writes into GBK files: every tree is shown through a tree file holding its
// titles in GBK, so every tree table refuses, where the title is stored, a character GBK cannot
// hold; no tree file then holds a "？" where the user typed something else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/tables.h"
#include "common/core/table_def.h"
#include "common/core/template_tables.h"
#include "common/core/tree_rows.h"
#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

std::vector<common::TableDef> everyTableDefinition() {
    common::clearTemplatesForTests();
    app::addEveryAreaTemplateTables();
    common::clearTemplatesForTests();
    return common::definedTables();
}

// A tree table: its fields begin with the tree-row fields.
bool isTreeTable(const common::TableDef& def) {
    const auto& tree = common::treeRowFields();
    if (def.fields.size() < tree.size()) return false;
    for (size_t i = 0; i < tree.size(); ++i)
        if (def.fields[i].name != tree[i].name || def.fields[i].kind != tree[i].kind) return false;
    return true;
}

TEST(GbkTexts, EveryTreeTableRefusesATitleGbkCannotHold) {
    int trees = 0;
    for (const common::TableDef& def : everyTableDefinition()) {
        if (!isTreeTable(def)) continue;
        SCOPED_TRACE(def.file);
        ++trees;
        EXPECT_TRUE(def.textRule(common::kTreeTitle, rt::FieldKind::Text).gbk);
        testsupport::TempDir dir;
        const std::string path = dir.file(def.file);
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(path, def.fields));
        ASSERT_TRUE(s.open(path, ""));
        const std::string before = testsupport::fileBytes(path);
        common::TreeRowRecord row;
        row.title = "衬😀衫";
        std::vector<rt::Value> values = common::treeRowValues(row);
        values.resize(def.fields.size());
        EXPECT_FALSE(s.append(values));
        EXPECT_EQ(s.lastRefusal(), "填写有误：标题不能含“😀”");
        EXPECT_EQ(testsupport::fileBytes(path), before);
        row.title = "衬衫€";
        values = common::treeRowValues(row);
        values.resize(def.fields.size());
        EXPECT_TRUE(s.append(values)) << s.lastError();
    }
    // Goods categories, public parameters, model categories, departments, option lists, account
    // groups and supplier categories.
    EXPECT_GE(trees, 7);
}

// The tree editors that check a whole tree before any write say so too, naming the title.
TEST(GbkTexts, TreeSavesRefuseTheTitleBeforeWriting) {
    std::vector<common::TreeRowRecord> rows(2);
    rows[0].title = "衬衫";
    rows[1].title = "衬😀衫";
    rows[1].level = 2;
    const auto refused = common::tooWideTreeTitle(rows);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->index, 1u);
    EXPECT_EQ(refused->message, "填写有误：标题不能含“😀”");
}

}  // namespace
