/*
 * Loads a tree control from a table by way of a scratch file and checks both results. The fixture
 * gives each test its own data root with an empty tree table, already open in the session. A test
 * appends rows through that session, calls loadTreeFromTable with it, then compares spk/spfl.dat
 * and the tree with the rows.
 */
#include <gtest/gtest.h>

#include "common/core/tree_table.h"
#include "common/ui/tree_view_load.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/tree.h"
#include "support/temp_dir.h"

namespace {

class TreeViewLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        // The folder has to exist before the table is created in it; the scratch file is written
        // there too.
        ASSERT_TRUE(rt::createFolder(dir.file("spk")));
        ASSERT_TRUE(session.createTable(table(), common::treeRowFields()));
        ASSERT_TRUE(session.open(table(), ""));
    }
    void TearDown() override {
        session.closeAll();
        // The data root is global state, so it is reset rather than left pointing at this test's
        // folder.
        rt::setDataRoot("");
    }
    std::string table() const { return dir.str() + "\\spk\\flsz.edb"; }
    testsupport::TempDir dir;
    rt::TableSession session;
};

// The last number of a record is its level: 1, 2, 2 puts both later rows under 服装. The fourth, 70
// in the first row, reaches the scratch entry's value but not the tree, whose first item gets 1.
TEST_F(TreeViewLoadTest, LoadsLevelsPositionsAndPaths) {
    for (const auto& r : std::vector<common::TreeRowRecord>{{"服装", 0, 0, 70, 9, 1}, {"男士服装", 1, 1, 80, 0, 2},
                                                              {"女士服装", 2, 2, 90, 0, 2}})
        ASSERT_TRUE(session.append(common::treeRowValues(r)));
    rt::Tree tree;
    ASSERT_TRUE(common::loadTreeFromTable(session, tree, table()));

    // The scratch file holds the entries byte for byte.
    const auto bytes = rt::readAll(dir.file("spk/spfl.dat"));
    ASSERT_TRUE(bytes);
    const auto entries = common::TreeContentFile::decode(*bytes);
    ASSERT_EQ(entries.size(), 3u);
    // Two GBK characters of two bytes each and a closing zero byte make the 5 bytes compared.
    EXPECT_EQ(bytes->substr(0, 5), rt::toGbk("服装") + std::string(1, '\0'));
    EXPECT_EQ(entries[0].positionFlag, 3);
    EXPECT_EQ(entries[1].positionFlag, 2);
    EXPECT_EQ(entries[2].positionFlag, 0);
    EXPECT_EQ(entries[0].value, 70);

    ASSERT_EQ(tree.itemCount(), 3);
    EXPECT_EQ(tree.parentOf(2), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tree.value(i), i + 1);  // the position, whatever 项目数值 held
        EXPECT_FALSE(tree.treeItem(i)->isExpanded());
    }
    EXPECT_EQ(common::treeItemPath(tree, 2), "服装\\女士服装");
    EXPECT_EQ(common::treeItemPath(tree, 0), "服装");
    // Index 7 is past the three items and yields an empty path.
    EXPECT_EQ(common::treeItemPath(tree, 7), "");
}

// The scratch file follows the table: a changed title, or a file left holding something else, is
// written again before the tree is loaded from it.
TEST_F(TreeViewLoadTest, EachLoadLeavesTheScratchFileHoldingTheTable) {
    ASSERT_TRUE(session.append(common::treeRowValues({"服装", 0, 0, 0, 0, 1})));
    rt::Tree tree;
    // Reads the file afresh on each call; a missing file or one without entries gives an empty
    // title.
    auto scratchTitle = [&] {
        const auto bytes = rt::readAll(dir.file("spk/spfl.dat"));
        const auto entries = common::TreeContentFile::decode(bytes.value_or(""));
        return entries.empty() ? std::string() : entries[0].title;
    };
    ASSERT_TRUE(common::loadTreeFromTable(session, tree, table()));
    ASSERT_TRUE(common::loadTreeFromTable(session, tree, table()));
    EXPECT_EQ(scratchTitle(), "服装");
    // first() puts the session on the row that replace then changes; if it fails, nothing is
    // replaced.
    ASSERT_TRUE(session.first() && session.replace({{common::kTreeTitle, rt::Value("鞋")}}));
    ASSERT_TRUE(common::loadTreeFromTable(session, tree, table()));
    EXPECT_EQ(scratchTitle(), "鞋");
    EXPECT_EQ(tree.title(0), "鞋");
    ASSERT_TRUE(rt::writeAll(dir.file("spk/spfl.dat"), "other"));
    ASSERT_TRUE(common::loadTreeFromTable(session, tree, table()));
    EXPECT_EQ(scratchTitle(), "鞋");
    EXPECT_EQ(tree.title(0), "鞋");
}

// An empty table counts as a successful load that leaves the old item in place, whereas a table
// that does not exist makes the load return false.
TEST_F(TreeViewLoadTest, AnEmptyTableLeavesTheTreeAsItWas) {
    rt::Tree tree;
    tree.addItem(-1, "旧");
    ASSERT_TRUE(common::loadTreeFromTable(session, tree, table()));
    ASSERT_EQ(tree.itemCount(), 1);
    EXPECT_EQ(tree.title(0), "旧");
    EXPECT_FALSE(common::loadTreeFromTable(session, tree, dir.str() + "\\spk\\none.edb"));
}

}  // namespace
