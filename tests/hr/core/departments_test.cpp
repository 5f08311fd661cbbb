// The department tree and the roster paths that follow its renames.
#include <gtest/gtest.h>

#include "common/core/tree_table.h"
#include "hr/core/departments.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace {

using common::TreeRowRecord;

// A department matches a path when it is the same or lies below it. The backslash marks the
// boundary: 门店仓库 begins with 门店 but is another department. An empty text on either side matches
// nothing.
TEST(DepartmentPath, MatchesByWholePathComponentsAsRenamesDo) {
    struct Case {
        const char* path;
        const char* department;
        bool matches;
    } cases[] = {
        {"门店", "门店", true},          {"门店", "门店\\东店", true}, {"门店", "门店仓库", false},
        {"门店", "门店仓库\\一库", false}, {"门店\\东店", "门店", false}, {"门店", "", false},
        {"", "门店", false},              {"门店\\东店", "门店\\东店\\柜台", true},
    };
    for (const auto& c : cases) EXPECT_EQ(hr::departmentMatches(c.path, c.department), c.matches) << c.path << " / " << c.department;
}

// 门店\东店\柜台 fits two renames. The longer one must win, since the shorter would give 零售门店\东店\柜台 and
// lose the new title 东区店. A department that no rename covers gives nullopt, which tells it apart
// from one with a new path.
TEST(DepartmentPath, RenamesTakeTheLongestPathAndAllAgainstTheOldTree) {
    const common::TreeRenames renames = {{"门店", "零售门店"}, {"门店\\东店", "零售门店\\东区店"}, {"甲", "乙"}, {"乙", "甲"}};
    struct Case {
        const char* department;
        std::optional<std::string> want;
    } cases[] = {
        {"门店", "零售门店"},
        {"门店\\西店", "零售门店\\西店"},
        {"门店\\东店\\柜台", "零售门店\\东区店\\柜台"},
        {"门店仓库", std::nullopt},
        {"甲", "乙"},  // a swap is not undone by the second rename
        {"乙\\组", "甲\\组"},
    };
    for (const auto& c : cases) EXPECT_EQ(hr::renamedDepartment(renames, c.department), c.want) << c.department;
}

// The backslash separates the levels of a department path, so a title that held one would read as
// two departments.
TEST(DepartmentTitles, RefusesEmptyBackslashAndSiblingTitles) {
    EXPECT_EQ(hr::checkDepartmentTitle("", {}).message(), "名称含有非法字符");
    EXPECT_EQ(hr::checkDepartmentTitle("门店\\东店", {}).message(), "名称含有非法字符");
    EXPECT_EQ(hr::checkDepartmentTitle("总部", {"门店", "总部"}).message(), "名称重复，请修改");
    EXPECT_TRUE(hr::checkDepartmentTitle("总部", {"门店"}).ok);

    // Equal titles under different parents are different departments.
    EXPECT_TRUE(hr::checkDepartmentTree({{"门店", 0, 0, 0, 0, 1}, {"一组", 0, 0, 0, 0, 2}, {"仓库", 0, 0, 0, 0, 1},
                                         {"一组", 0, 0, 0, 0, 2}}).ok);
    // The last number of a row is its level, and a row's parent is the nearest one above it with a
    // lower level. Both 一组 are therefore children of 门店, although the deeper 东店 stands between
    // them; comparing neighbouring rows would miss the repeat.
    EXPECT_EQ(hr::checkDepartmentTree({{"门店", 0, 0, 0, 0, 1}, {"一组", 0, 0, 0, 0, 2}, {"东店", 0, 0, 0, 0, 3},
                                       {"一组", 0, 0, 0, 0, 2}}).message(),
              "名称重复，请修改");
    EXPECT_EQ(hr::checkDepartmentTree({{"门店", 0, 0, 0, 0, 1}, {"门店", 0, 0, 0, 0, 1}}).message(), "名称重复，请修改");
    EXPECT_EQ(hr::checkDepartmentTree({{std::string(41, 'x'), 0, 0, 0, 0, 1}}).ok, false);
}

// Sets up a department tree and a roster of five employees in a temporary data folder. The helpers
// open their own sessions, so they see what was stored rather than what a save holds in memory.
class DepartmentSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(tables.departmentPath, common::treeRowFields()));
        ASSERT_TRUE(s.createTable(tables.rosterPath, {{"档案编号", rt::FieldKind::Text, 20},
                                                      {"姓名", rt::FieldKind::Text, 30},
                                                      {"部门", rt::FieldKind::Text, 20}}));
        ASSERT_TRUE(s.open(tables.departmentPath, ""));
        // The order of the rows carries the tree: 东店 at level 2 belongs to 门店 because it follows
        // it directly. The roster names it by the whole path, 门店\东店.
        for (const auto& [title, level] : {std::pair{"门店", 1}, {"东店", 2}, {"门店仓库", 1}, {"总部", 1}})
            ASSERT_TRUE(s.append(common::treeRowValues({title, 0, 0, 0, 0, level})));
        ASSERT_TRUE(s.open(tables.rosterPath, ""));
        for (const auto& [number, dept] : staff) ASSERT_TRUE(s.append({rt::Value(number), rt::Value("人"), rt::Value(dept)}));
    }
    // The data root is shared by the whole program, so it is reset before the temporary folder
    // goes away.
    void TearDown() override { rt::setDataRoot(""); }

    std::vector<std::string> departments() {
        rt::TableSession s;
        EXPECT_TRUE(s.open(tables.rosterPath, ""));
        std::vector<std::string> out;
        // countWhere() serves as a walk over the rows here. The condition collects the department
        // and returns false, so the count itself is of no use.
        s.countWhere([&](const rt::Row& r) {
            out.push_back(r.text("部门"));
            return false;
        });
        return out;
    }
    std::vector<TreeRowRecord> savedRows() {
        rt::TableSession s;
        EXPECT_TRUE(s.open(tables.departmentPath, ""));
        return common::readTreeRows(s);
    }

    testsupport::TempDir root;
    hr::DepartmentTables tables{root.file("rsbm.edb"), root.file("hmc.edb"), ""};
    std::vector<std::pair<std::string, std::string>> staff = {
        {"1", "门店"}, {"2", "门店\\东店"}, {"3", "门店仓库"}, {"4", "总部"}, {"5", "门店\\东店\\柜台"}};
    std::vector<TreeRowRecord> renamed = {{"零售门店", 0, 0, 1, 0, 1}, {"东店", 0, 0, 2, 0, 2},
                                          {"门店仓库", 0, 0, 3, 0, 1}, {"总部", 0, 0, 4, 0, 1}};
    // Renaming 门店 also changes the path of 东店, which keeps its title. That is why the second entry
    // is there.
    common::TreeRenames renames = {{"门店", "零售门店"}, {"门店\\东店", "零售门店\\东店"}};
};

TEST_F(DepartmentSaveTest, SavesTheTreeAndMovesOnlyTheRenamedDepartmentsEmployees) {
    const common::RuleResult saved = hr::saveDepartmentTree(tables, renamed, renames);
    ASSERT_TRUE(saved.ok) << saved.message();

    const auto rows = savedRows();
    ASSERT_EQ(rows.size(), 4u);
    // These flags differ from the values in the rows passed in, so the save has to work them out
    // from the tree.
    const int flags[] = {3, 2, 2, 0}, levels[] = {1, 2, 1, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].flag, flags[i]) << i;
        EXPECT_EQ(rows[i].level, levels[i]) << i;
    }
    EXPECT_EQ(rows[0].title, "零售门店");
    // Employee 5 sits in 门店\东店\柜台, which has no rename of its own and follows the one above it.
    // 门店仓库 stays, though its name begins with 门店.
    EXPECT_EQ(departments(),
              (std::vector<std::string>{"零售门店", "零售门店\\东店", "门店仓库", "总部", "零售门店\\东店\\柜台"}));
    const auto handOff = rt::readAll(root.str() + "/lsk/cmfl.dat");
    ASSERT_TRUE(handOff.has_value());
    EXPECT_EQ(common::TreeContentFile::decode(*handOff).size(), 4u);
}

// The department tree is handed to the other windows through a GBK tree file: a title GBK cannot
// hold is refused, naming the character, before the tree, the roster or that file is written.
TEST_F(DepartmentSaveTest, ATitleGbkCannotHoldIsRefusedBeforeAnyWrite) {
    auto rows = renamed;
    rows[1].title = "衬😀衫";
    const common::RuleResult saved = hr::saveDepartmentTree(tables, rows, {});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message(), "填写有误：标题不能含“😀”");
    // Row 1 still has its old title, and the missing file below shows that the check ran before
    // the hand-off too.
    EXPECT_EQ(savedRows()[1].title, "东店");
    EXPECT_FALSE(rt::readAll(root.str() + "/lsk/cmfl.dat").has_value());
}

// Three refusals run over the same tables, and unchanged() after each compares titles and
// departments with the start. A save that wrote one table before finding the fault in the other
// would be caught there.
TEST_F(DepartmentSaveTest, AFailedOrRefusedSaveLeavesTreeAndRosterAsTheyWere) {
    const auto rowsBefore = savedRows();
    const auto deptsBefore = departments();
    auto unchanged = [&] {
        const auto rows = savedRows();
        ASSERT_EQ(rows.size(), rowsBefore.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].title, rowsBefore[i].title);
        EXPECT_EQ(departments(), deptsBefore);
    };

    // A new path too wide for 部门 would be cut and name no department any more.
    auto wide = renamed;
    // The title itself fits: 9 characters are 18 bytes. The path does not, since \东店 adds 5 bytes
    // and makes 23, over the 20 of 部门. The check must therefore look at the moved paths and not
    // just at the titles.
    wide[0].title = "一个很长的零售门店";
    EXPECT_EQ(hr::saveDepartmentTree(tables, wide, {{"门店", "一个很长的零售门店"}}).message(),
              "部门最长20个字节（一个汉字占两个字节）");
    unchanged();

    // A roster that will not open with the password: the tree is not written either.
    {
        // The password is changed behind the back of tables, which still carries the old one. The
        // department table opens as before, so just the roster half of the save can fail.
        rt::TableSession s;
        ASSERT_TRUE(s.open(tables.rosterPath, ""));
        ASSERT_TRUE(s.setPassword("其他"));
    }
    EXPECT_EQ(hr::saveDepartmentTree(tables, renamed, renames).message(), "保存失败！");
    {
        rt::TableSession s;
        ASSERT_TRUE(s.open(tables.rosterPath, "其他"));
        ASSERT_TRUE(s.setPassword(""));
    }
    unchanged();

    auto twins = renamed;
    // 门店仓库 and 总部 are both at level 1, so this gives two top departments one title.
    twins[3].title = "门店仓库";
    EXPECT_EQ(hr::saveDepartmentTree(tables, twins, {}).message(), "名称重复，请修改");
    unchanged();
}

}  // namespace
