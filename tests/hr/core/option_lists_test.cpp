// The option lists of the roster's fields: the tree's roots and values as [人事可选] keys.
#include <gtest/gtest.h>

#include "common/core/tree_table.h"
#include "hr/core/option_lists.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace {

using common::TreeRowRecord;

// Checks how a flat run of tree rows becomes one option list per roster field. A level 1 row opens
// a field and the level 2 rows after it, up to the next level 1 row, are its values, so the order
// of rows carries the meaning. Titles are checked first, then the rows go to the tree table and
// the joined values to the settings file. The save tests read both places back, and also make each
// one fail in turn.
TreeRowRecord rootRow(const char* t) { return {t, 0, 0, 0, 0, 1}; }
TreeRowRecord valueRow(const char* t) { return {t, 0, 0, 0, 0, 2}; }

// New roots are numbered from 1 in field order. The search for missing roots looks at level 1 rows
// only, so 在职职位 still counts as missing when it appears merely as a value, and the names come back
// in the order of the field list.
TEST(OptionLists, FieldNamesAndRootsFollowTheFieldList) {
    const auto roots = hr::optionRootRows({"在职职位", "文化程度"});
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1].title, "文化程度");
    EXPECT_EQ(roots[1].itemValue, 2);
    EXPECT_EQ(roots[1].level, 1);

    // "刷新" adds the fields the tree lacks, leaving the others and their values alone.
    EXPECT_EQ(hr::missingOptionRoots({rootRow("文化程度"), valueRow("在职职位")}, {"在职职位", "文化程度", "性别"}),
              (std::vector<std::string>{"在职职位", "性别"}));
}

TEST(OptionLists, EveryRootGivesOneKeyTheLastOneAndEmptyOnesIncluded) {
    // The repeated 大专 is kept: building the lists drops nothing, and refusing repeats is left to
    // checkOptionTitles.
    const auto lists = hr::optionLists({rootRow("在职职位"), rootRow("文化程度"), valueRow("本科"), valueRow("大专"), valueRow("大专"),
                                        rootRow("户口所在地")});
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].field, "在职职位");
    EXPECT_EQ(lists[0].values, "");
    EXPECT_EQ(lists[1].values, "本科&大专&大专");
    EXPECT_EQ(lists[2].field, "户口所在地");
    EXPECT_EQ(lists[2].values, "");
    // The list ends on a value with no further root behind it, so the last field must still be
    // given its values.
    EXPECT_EQ(hr::optionLists({rootRow("性别"), valueRow("男")}).back().values, "男");
}

TEST(OptionLists, TitlesThatWouldSplitAKeyOrAValueAreRefused) {
    // The values are joined with & and stored as key=value lines under a bracketed section, so
    // these characters or a line break could change what is read back.
    for (const char* bad : {"A=B", "A&B", "[A", "A]", "A\nB", "A\rB", ""})
        EXPECT_EQ(hr::checkOptionTitles({rootRow("文化程度"), valueRow(bad)}).message(), "名称含有非法字符") << bad;
    EXPECT_EQ(hr::checkOptionTitles({rootRow("文化=程度")}).message(), "名称含有非法字符");
    EXPECT_TRUE(hr::checkOptionTitles({rootRow("文化程度"), valueRow("本科（含函授）")}).ok);
    // A value offered twice under one field is refused on its second place; under two fields it is no repeat.
    EXPECT_EQ(hr::checkOptionTitles({rootRow("文化程度"), valueRow("博士"), valueRow("博士")}).message(),
              "填写有误：文化程度“博士”重复");
    // The index counts all rows from 0, roots included: 性别 0, 男 1, 文化程度 2, 博士 3, 硕士 4, 博士 5. The
    // repeat is found although 硕士 stands between.
    const auto repeated = hr::repeatedOptionValue({rootRow("性别"), valueRow("男"), rootRow("文化程度"), valueRow("博士"),
                                                   valueRow("硕士"), valueRow("博士")});
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->index, 5u);
    EXPECT_TRUE(hr::checkOptionTitles({rootRow("文化程度"), valueRow("博士"), rootRow("职称"), valueRow("博士")}).ok);
}

// Gives each test an empty tree table and a settings file that already holds a key for a field no
// longer in the tree. `root` must stay declared before `tables`, whose paths are built from it
// during initialisation.
class OptionSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(tables.optionTreePath, common::treeRowFields()));
        ASSERT_TRUE(rt::writeAll(tables.settingsPath, "[人事可选]\r\n已删字段=旧值\r\n"));
    }
    void TearDown() override { rt::setDataRoot(""); }
    std::string key(const std::string& k) { return rt::IniFile::read(tables.settingsPath, "人事可选", k, "<none>"); }

    testsupport::TempDir root;
    hr::OptionTables tables{root.file("rssz.edb"), root.file("dycc.ini"), ""};
};

TEST_F(OptionSaveTest, WritesTreeAndKeysAndKeepsKeysOfDeletedFields) {
    const std::vector<TreeRowRecord> rows = {rootRow("文化程度"), valueRow("本科"), valueRow("大专"), rootRow("户口所在地")};
    const common::RuleResult saved = hr::saveOptionLists(tables, rows);
    ASSERT_TRUE(saved.ok) << saved.message();
    EXPECT_EQ(key("文化程度"), "本科&大专");
    EXPECT_EQ(key("户口所在地"), "");
    // The save sets keys one by one and does not replace the section, so the seeded key survives.
    EXPECT_EQ(key("已删字段"), "旧值");
    rt::TableSession s;
    ASSERT_TRUE(s.open(tables.optionTreePath, ""));
    const auto stored = common::readTreeRows(s);
    ASSERT_EQ(stored.size(), 4u);
    // The flag read back depends on what a root holds: 3 for 文化程度 with two values, 0 for 户口所在地
    // with none.
    EXPECT_EQ(stored[0].flag, 3);
    EXPECT_EQ(stored[3].flag, 0);
}

TEST_F(OptionSaveTest, ARefusedOrFailedSaveSaysSo) {
    EXPECT_EQ(hr::saveOptionLists(tables, {rootRow("文化程度"), valueRow("A=B")}).message(), "名称含有非法字符");
    // The titles are checked before any key is written, so the valid root leaves no trace either.
    EXPECT_EQ(key("文化程度"), "<none>");

    hr::OptionTables noFolder = tables;
    noFolder.settingsPath = root.file("没有/dycc.ini");
    EXPECT_EQ(hr::saveOptionLists(noFolder, {rootRow("文化程度"), valueRow("本科")}).message(), "保存失败！");

    hr::OptionTables noTable = tables;
    noTable.optionTreePath = root.file("没有.edb");
    EXPECT_EQ(hr::saveOptionLists(noTable, {rootRow("文化程度")}).message(), "保存失败！");
    // The settings file was writable in this last case, so the absent key shows that a failed tree
    // save stops the keys from being written.
    EXPECT_EQ(key("文化程度"), "<none>");
}

}  // namespace
