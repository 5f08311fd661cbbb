// The operator-table rules behind the login and the rights window: saving a group, changing a
// password and moving the records of renamed groups with the group tree.
#include <gtest/gtest.h>

#include "app/core/operator_rules.h"
#include "common/core/tree_rows.h"
#include "data_root_fixture.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "support/unread_table.h"

namespace {

// 商品采购 is granted at stored index 1 but shown at index 2, so the result has true at 2. Going by
// position would grant 商品销售 instead. 新权限 has no stored flag and comes out false.
TEST(RightsFlags, FlagsAreTakenByNameNotByPosition) {
    const std::vector<std::string> rows = {"营业管理", "商品销售", "商品采购", "新权限"};
    // Stored with an older order and without the new right.
    const std::vector<std::string> names = {"营业管理", "商品采购", "商品销售"};
    const std::vector<std::string> flags = {"0", "1", "0"};
    EXPECT_EQ(app::flagsByName(rows, names, flags), (std::vector<bool>{false, false, true, false}));
}

// Each test starts from a fresh data root whose operator table holds one record, 管理员 with yyy.
// Refused and failed saves are checked by comparing whole files before and after, which also
// catches a write that would leave the same records.
class OperatorRulesTest : public apptest::DataRoot {
protected:
    // A file that cannot be read compares as "<missing>", so it is not mistaken for an empty one.
    std::string bytes(const std::string& path) const { return rt::readAll(path).value_or("<missing>"); }
    std::string backupPath() const { return app::underDataRoot(app::operatorBackupTable()); }

    // A save of `group` with one new operator and every right granted.
    app::GroupRightsSave saveOf(const std::string& group) const {
        // Index 0 of the list is the heading 营业管理 with flag "0", and index 1 is 商品销售 with "1"; the
        // group names vary from test to test, the operator 张三 does not.
        app::GroupRightsSave save;
        save.group = group;
        save.operators = {{"张三", "pw1", ""}};
        const auto list = app::buildRightsList(app::rightsCatalogue(app::kFullCatalogueCode), true);
        save.rightNames = list.names;
        save.rightFlags = list.flags;
        return save;
    }

    // Replaces the operator table with one of the given fields holding the administrator's record
    // as first-run setup wrote it, so a later write through the full definition fails half-way.
    void damageOperatorTable(const std::vector<rt::FieldDef>& fields) {
        // The record has to be read before createTable replaces the file. Values are picked by
        // field name, in the order of the given fields, so leaving out a first or a last field
        // does not shift the others.
        const auto admin = operatorRecords().at(0);
        const auto full = common::RecordCodec<app::OperatorGroupRecord>::values(admin);
        std::vector<rt::Value> values;
        for (const auto& f : fields)
            for (std::size_t i = 0; i < app::operatorTable().fields.size(); ++i)
                if (app::operatorTable().fields[i].name == f.name) values.push_back(full[i]);
        // The new table is opened and filled with an empty password and gets the real one last;
        // without that step the rules, which open it with tablePassword(), would fail at opening
        // and not at the write under test.
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(app::operatorTablePath(), fields));
        ASSERT_TRUE(s.open(app::operatorTablePath(), ""));
        ASSERT_TRUE(s.append(values));
        ASSERT_TRUE(s.setPassword(tablePassword()));
        s.closeAll();
    }
};

TEST_F(OperatorRulesTest, AGroupPathIsRefusedOneByteOverItsFieldAndStoredAtTheExactWidth) {
    // Fifteen characters of two bytes each fill the field's 30 bytes. Both refused groups have 31,
    // but with the "a" in front a cut at byte 30 would fall inside the last character: 1 + 14 * 2
    // = 29.
    const std::string exact = "一二三四五六七八九十一二三四五";  // 30 GBK bytes
    struct Case {
        std::string group;
        bool stored;
    } cases[] = {{exact + "a", false}, {"a" + exact, false}, {exact, true}};
    // The cases share one data root, so the two refusals come first: the check that no backup
    // exists would mean nothing after a successful save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const std::string before = bytes(app::operatorTablePath());
        const auto saved = app::saveGroupRights(tables(), backupPath(), saveOf(c.group));
        EXPECT_EQ(saved.result.ok, c.stored);
        if (!c.stored) {
            EXPECT_EQ(saved.result.message(), "分组最长30个字节（一个汉字占两个字节）");
            EXPECT_TRUE(bytes(app::operatorTablePath()) == before) << "the table file changed";
            EXPECT_FALSE(rt::exists(backupPath()));  // refused before any write, the backup included
            continue;
        }
        EXPECT_EQ(saved.result.message(), "添加成功");
        const auto found = app::findOperatorGroup(tables(), c.group);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->names, std::vector<std::string>{"张三"});
        EXPECT_TRUE(rt::verifyPassword(found->passwordHashes.at(0), "pw1"));
        // Index 1 is the first real right; index 0 is a heading and is not granted even in a full
        // list.
        EXPECT_TRUE(app::groupRights(tables(), c.group).flags.at(1));
        // A second save replaces the record instead of adding one it could not find.
        EXPECT_TRUE(app::saveGroupRights(tables(), backupPath(), saveOf(c.group)).result.ok);
        // The administrator and the new group make two; a third record would mean the second save
        // had missed the first one's.
        EXPECT_EQ(operatorRecords().size(), 2u);
    }
}

TEST_F(OperatorRulesTest, ASaveWhoseAppendFailsLeavesTheTableAsItWas) {
    // Without 单位 the table takes six values: the old record is removed, the new one cannot go in.
    auto fields = app::operatorTable().fields;
    // The last field goes, while 分组 stays, so the save still finds the 管理员 record and gets as far
    // as removing it before the append fails.
    fields.pop_back();
    damageOperatorTable(fields);
    const std::string before = bytes(app::operatorTablePath());
    const auto saved = app::saveGroupRights(tables(), backupPath(), saveOf("管理员"));
    EXPECT_FALSE(saved.result.ok);
    EXPECT_EQ(saved.result.message(), "添加失败");
    EXPECT_TRUE(bytes(app::operatorTablePath()) == before) << "the table file changed";
    // Listing still works on the table without 单位. Finding yyy and not 张三 shows that the removal
    // was undone.
    ASSERT_EQ(operatorRecords().size(), 1u);
    EXPECT_EQ(operatorRecords()[0].names, std::vector<std::string>{"yyy"});
}

TEST_F(OperatorRulesTest, RefusalsOfTheOperatorListWriteNothing) {
    // In turn: one name twice with different passwords, the list separator in a name, and the
    // separator in a password. The group exists and the rights are valid, so the operator list
    // alone can cause the refusal.
    const std::vector<app::OperatorEntry> bad[] = {
        {{"yyy", "", ""}, {"yyy", "x", ""}},
        {{"a|b", "", ""}},
        {{"yyy", "p|q", ""}},
    };
    const std::string before = bytes(app::operatorTablePath());
    for (const auto& ops : bad) {
        auto save = saveOf("管理员");
        save.operators = ops;
        EXPECT_FALSE(app::saveGroupRights(tables(), backupPath(), save).result.ok);
    }
    EXPECT_EQ(app::saveGroupRights(tables(), backupPath(), saveOf("")).result.message(), "请选择分组");
    // One comparison after the loop covers all the refusals, since none of them may have written
    // anything.
    EXPECT_TRUE(bytes(app::operatorTablePath()) == before) << "the table file changed";
}

TEST_F(OperatorRulesTest, APasswordChangeTouchesOnlyThatOperator) {
    // Setup puts 营业员 in the group tree but gives it no operator record, so the test adds one.
    putGroup("营业员", {{"张三", "1"}, {"李四", "2"}}, {"商品销售"});
    struct Case {
        std::string name, password, message;
        bool ok;
    } cases[] = {
        {"王五", "x", "用户不存在", false},
        {"张三", "a|b", "密码中不能含有“|”", false},
        {"张三", "new", "修改成功,请用新密码登陆", true},
    };
    // The refused changes run first on the same record; the checks after the loop then show that
    // 张三 has the new password and 李四 kept his.
    for (const auto& c : cases) {
        const auto changed = app::changeOperatorPassword(tables(), "营业员", c.name, c.password);
        EXPECT_EQ(changed.result.ok, c.ok) << c.name;
        EXPECT_EQ(changed.result.message(), c.message) << c.name;
    }
    const auto rec = app::findOperatorGroup(tables(), "营业员");
    ASSERT_TRUE(rec.has_value());
    EXPECT_TRUE(app::checkOperatorPassword(*rec, 0, "new"));
    EXPECT_TRUE(app::checkOperatorPassword(*rec, 1, "2"));
    // An unknown group is refused even though an operator of that name exists in another one.
    EXPECT_FALSE(app::changeOperatorPassword(tables(), "没有", "张三", "x").result.ok);
}

TEST_F(OperatorRulesTest, RenamedGroupsMoveWithTheTreeInOneTransaction) {
    std::vector<common::TreeRowRecord> rows = {{"店长", 0, 0, 1, 0, 1}, {"营业员", 0, 0, 2, 0, 1}};
    rows = common::withPositionFlags(rows);
    // Each pair is the old path and the new one; the new one must match the title in the rows, or
    // the operator record would belong to a group the tree does not show.
    const app::GroupRenames renames = {{"管理员", "店长"}};

    // A new path one byte over 分组 is refused before anything is written.
    const std::string tree = app::groupTreeTablePath();
    const std::string treeBefore = bytes(tree), operatorsBefore = bytes(app::operatorTablePath());
    // At 31 bytes this title fits the tree's 40-byte field, so only the 30-byte limit of 分组 can
    // refuse it. The 41-byte title further down comes without renames, which leaves the tree's own
    // limit as the reason.
    const std::string tooWide = "一二三四五六七八九十一二三四五a";
    auto wide = rows;
    wide[0].title = tooWide;
    EXPECT_EQ(app::saveGroupTree(tables(), tree, wide, {{"管理员", tooWide}}).message(),
              "分组最长30个字节（一个汉字占两个字节）");
    // So is a title over the tree's title field.
    wide[0].title = std::string(41, 'x');
    EXPECT_FALSE(app::saveGroupTree(tables(), tree, wide, {}).ok);
    EXPECT_TRUE(bytes(tree) == treeBefore) << "the table file changed";
    EXPECT_TRUE(bytes(app::operatorTablePath()) == operatorsBefore) << "the table file changed";

    ASSERT_TRUE(app::saveGroupTree(tables(), tree, rows, renames).ok);
    // Both lookups are needed: together they show that the record was moved and not copied.
    EXPECT_FALSE(app::findOperatorGroup(tables(), "管理员").has_value());
    EXPECT_TRUE(app::findOperatorGroup(tables(), "店长").has_value());
    rt::TableSession s;
    ASSERT_TRUE(s.open(tree, tablePassword()));
    const auto stored = common::readTreeRows(s);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].title, "店长");
    // None of the row literals contains a 3; the flag is worked out from the row's position.
    EXPECT_EQ(stored[0].flag, 3);
}

TEST_F(OperatorRulesTest, ATreeSaveWhoseOperatorWriteFailsLeavesBothTablesAsTheyWere) {
    // An operator table without 分组 takes the tree's rows but not the rename that follows them.
    std::vector<rt::FieldDef> fields(app::operatorTable().fields.begin() + 1, app::operatorTable().fields.end());
    damageOperatorTable(fields);
    const std::string tree = app::groupTreeTablePath();
    // Taken after the damage, so the comparison is with the table the save really met.
    const std::string treeBefore = bytes(tree), operatorsBefore = bytes(app::operatorTablePath());
    const auto rows = common::withPositionFlags({{"店长", 0, 0, 1, 0, 1}, {"营业员", 0, 0, 2, 0, 1}});
    const auto saved = app::saveGroupTree(tables(), tree, rows, {{"管理员", "店长"}});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message(), "保存失败");
    // The tree rows go in before the rename fails, so an unchanged tree file shows that finished
    // writes are taken back too.
    EXPECT_TRUE(bytes(tree) == treeBefore) << "the table file changed";
    EXPECT_TRUE(bytes(app::operatorTablePath()) == operatorsBefore) << "the table file changed";
}

TEST_F(OperatorRulesTest, ATreeTitleAtTheExactWidthIsStoredAndFoundAgain) {
    const std::string exact(40, 'x');
    const common::TreeTableAccess access{app::groupTreeTablePath(), tablePassword()};
    const std::string before = bytes(access.tablePath);
    // The title has 41 bytes, one over the limit. The refusal comes before the existing rows are
    // replaced.
    EXPECT_EQ(common::storeTreeRows(access, common::withPositionFlags({{exact + "x", 0, 0, 0, 0, 1}})).message(),
              "标题最长40个字节（一个汉字占两个字节）");
    EXPECT_TRUE(bytes(access.tablePath) == before) << "the table file changed";
    ASSERT_TRUE(common::storeTreeRows(access, common::withPositionFlags({{exact, 0, 0, 0, 0, 1}})).ok);
    rt::TableSession s;
    ASSERT_TRUE(s.open(access.tablePath, tablePassword()));
    const auto rows = common::readTreeRows(s);
    // Setup left two rows; a single one now shows that storing replaces the whole tree and does
    // not add to it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, exact);
}

}  // namespace

namespace {

TEST_F(OperatorRulesTest, TheOperatorServiceKnowsEachNameOnceAndChecksPasswordsByTheirHashes) {
    // 李四 is in both groups with different passwords. Groups are appended, so 收银组 comes first, and
    // its "pw2" is the one that counts.
    putGroup("收银组", {{"张三", "pw1"}, {"李四", "pw2"}}, {});
    putGroup("二组", {{"李四", "other"}, {"王五", "pw3"}}, {});
    const auto operators = app::operatorService(tables());
    const auto names = operators->operatorNames();
    // The three names are taken from the end, whatever setup put before them; with fewer than
    // three, end() - 3 would point before the list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), (std::vector<std::string>{"张三", "李四", "王五"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "李四"), 1);
    struct Case {
        std::string name, password;
        bool known, right;
    } cases[] = {
        {"张三", "pw1", true, true},   {"张三", "PW1", true, false}, {"张三", "", true, false},
        {"李四", "pw2", true, true},   // the first record naming him decides
        {"李四", "other", true, false}, {"王五", "pw3", true, true}, {"赵六", "", false, false},
    };
    // A wrong password leaves the name known, so the two answers are checked apart; 赵六 fails both,
    // even with an empty password.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.password);
        EXPECT_EQ(operators->hasOperator(c.name), c.known);
        EXPECT_EQ(operators->checkPassword(c.name, c.password), c.right);
    }
}

// An operator table that is there but cannot be read is a failure the login shows, with the file
// named, not a shop where no one can log in.
TEST_F(OperatorRulesTest, AnUnreadableOperatorTableIsAFailureNotAnEmptyLogin) {
    rt::TableSession s;
    // The callback tells whether any record came back and passes on the error text. An empty list
    // alone would look the same as a table without operators.
    testsupport::expectUnreadTableReported(s, app::operatorTablePath(), tablePassword(), [&](std::string* e) {
        return !app::listOperatorGroups(tables(), e).empty();
    });
}

}  // namespace
