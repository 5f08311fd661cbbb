/*
 * Exercises the folder helpers on real files below a temporary data root: copying trees, listing
 * by pattern, deleting payroll files and emptying tables. Each test builds its files with put(),
 * runs one helper and then checks the disk or reopens the table. The helpers report failure
 * through their return value, so cases that must fail are checked beside those that succeed.
 */
#include <gtest/gtest.h>

#include "common/core/data_folders.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/data_root_test.h"
#include "support/temp_dir.h"

namespace {

class DataFoldersTest : public testsupport::DataRootTest {};

TEST_F(DataFoldersTest, CopyDirectoryCopiesTreesButNotDotFolders) {
    put("src/a.edb", "A");
    put("src/sub/deep/b.txt", "B");
    put("src/.hidden/c", "C");
    put("dst/a.edb", "old");
    ASSERT_TRUE(common::copyDirectory(at("src"), at("dst")));
    EXPECT_EQ(rt::readAll(at("dst/a.edb")).value_or(""), "A");
    EXPECT_EQ(rt::readAll(at("dst/sub/deep/b.txt")).value_or(""), "B");
    // The dot folder itself is created in the target, but nothing inside it is copied.
    EXPECT_TRUE(rt::isFolder(at("dst/.hidden")));
    EXPECT_FALSE(rt::exists(at("dst/.hidden/c")));

    // A folder with subfolders only, and a source that does not exist.
    put("only/sub/x", "X");
    EXPECT_TRUE(common::copyDirectory(at("only"), at("only2")));
    EXPECT_TRUE(rt::exists(at("only2/sub/x")));
    // A missing source counts as success and leaves an empty target folder, so the result does not
    // tell whether anything was there to copy.
    EXPECT_TRUE(common::copyDirectory(at("missing"), at("empty")));
    EXPECT_TRUE(rt::isFolder(at("empty")));

    // A target that cannot be created is a failure, not a success.
    put("blocker", "file");
    // "blocker" is a file, so no folder can be made beneath it.
    EXPECT_FALSE(common::copyDirectory(at("src"), at("blocker/inside")));

    // An empty list of names is a failure, not a copy of nothing.
    EXPECT_FALSE(common::copyDataFolders("", at(""), at("out")));
    EXPECT_TRUE(common::copyDataFolders("src,only", dir.str(), at("out")));
    EXPECT_TRUE(rt::exists(at("out/src/a.edb")));
    EXPECT_TRUE(rt::exists(at("out/only/sub/x")));

    // The first folder that fails is named.
    std::string failed;
    EXPECT_FALSE(common::copyDataFolders("src,only", dir.str(), at("blocker"), &failed));
    EXPECT_EQ(failed, "src");
}

TEST_F(DataFoldersTest, ListFilesGoesPatternByPatternInNameOrder) {
    put("f/b.edb");
    put("f/a.edb");
    put("f/c.txt");
    put("f/sub/d.edb");
    std::vector<std::string> out = {"earlier"};
    // Matches are appended and the result is the size of the whole list: one earlier entry plus
    // three matches is 4. d.edb is left out because subfolders are not searched.
    EXPECT_EQ(common::listFiles(at("f"), "*.txt|*.edb", out, false), 4);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NE(out[1].find("c.txt"), std::string::npos);  // the first pattern's matches first
    EXPECT_NE(out[2].find("a.edb"), std::string::npos);
    EXPECT_NE(out[3].find("b.edb"), std::string::npos);
    std::vector<std::string> all;
    // An empty pattern matches every file, and with subfolders searched d.edb comes after the
    // folder's own files.
    EXPECT_EQ(common::listFiles(at("f"), "", all, true), 4);
    EXPECT_NE(all.back().find("d.edb"), std::string::npos);
}

TEST_F(DataFoldersTest, DeletePayrollFilesKeepsTheTables) {
    put("gzk/管理人员2024年5月");
    put("gzk/x.1");
    put("gzk/gzjl.edb");
    put("gzk/gzzt.edb");
    // Names with another extension or none are deleted, while the .edb tables in the same folder
    // stay.
    EXPECT_TRUE(common::deletePayrollFiles());
    EXPECT_FALSE(rt::exists(at("gzk/管理人员2024年5月")));
    EXPECT_FALSE(rt::exists(at("gzk/x.1")));
    EXPECT_TRUE(rt::exists(at("gzk/gzjl.edb")));
    EXPECT_TRUE(rt::exists(at("gzk/gzzt.edb")));
}

TEST_F(DataFoldersTest, EmptyFolderTablesRemovesEveryRecord) {
    rt::TableSession s;
    ASSERT_TRUE(rt::createFolder(at("khk")));
    ASSERT_TRUE(s.createTable(at("khk/a.edb"), {{"x", rt::FieldKind::Text, 5}}));
    ASSERT_TRUE(s.open(at("khk/a.edb"), ""));
    ASSERT_TRUE(s.setPassword("pw"));
    ASSERT_TRUE(s.append({rt::Value("1")}));
    // The session lets go of the table before emptyFolderTables() works on it.
    s.closeAll();
    EXPECT_TRUE(common::emptyFolderTables("khk", "pw"));
    ASSERT_TRUE(s.open(at("khk/a.edb"), "pw"));
    EXPECT_EQ(s.recordCount(), 0);
    s.closeAll();
    // A password that does not open the table makes the call fail.
    EXPECT_FALSE(common::emptyFolderTables("khk", "wrong"));
}

}  // namespace
