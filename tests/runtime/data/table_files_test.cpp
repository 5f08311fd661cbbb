// What a table leaves on disk, plain file copies of tables, passwords, file-name case, and files
// that are not tables.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::TableSession;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

using testsupport::dump;

TEST(TableFiles, AClosedTableIsItsFilesAndNothingElse) {
    testsupport::TempDir dir;
    TableSession db;
    ASSERT_TRUE(db.createTable(dir.file("x.edb"), {{"A", FieldKind::Text, 4}}));
    ASSERT_TRUE(db.createTable(dir.file("m.edb"), {{"A", FieldKind::Text, 4}, {"NOTE", FieldKind::Memo}}));
    for (const char* name : {"x.edb", "m.edb"}) {
        ASSERT_TRUE(db.open(dir.file(name), ""));
        ASSERT_TRUE(db.appendBlank());
        ASSERT_TRUE(db.replace({{"A", "b"}}));
        // Idle but open: still no journal beside it.
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(name) + "-journal")));
    }
    db.closeAll();
    EXPECT_EQ(namesIn(dir.str()), (std::set<std::string>{"x.edb", "m.edb", "m.edt"}));
    auto perms = std::filesystem::status(dir.file("x.edb")).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST(TableFiles, APlainCopyIsTheSameTableUnderItsPassword) {
    testsupport::TempDir dir;
    TableSession db;
    std::string x = dir.file("x.edb");
    ASSERT_TRUE(db.createTable(x, {{"名称", FieldKind::Text, 10}, {"NOTE", FieldKind::Memo}, {"N", FieldKind::Double}}));
    ASSERT_TRUE(db.open(x, ""));
    ASSERT_TRUE(db.append({"一", "memo 1", 1.5}));
    ASSERT_TRUE(db.append({"二", "memo 2", -2.0}));
    ASSERT_TRUE(db.setPassword("秘密"));
    std::string before = dump(db);
    // Copying while the table is open and current is a plain copy.
    ASSERT_TRUE(rt::copyFile(x, dir.file("Y.EDB")));
    ASSERT_TRUE(rt::copyFile(dir.file("x.edt"), dir.file("Y.EDT")));
    db.closeAll();

    struct Case {
        const char* path;
        const char* password;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"y.edb", "秘密", true}, {"Y.EDB", "秘密", true}, {"y.edb", "wrong", false}, {"y.edb", "", false},
        {"X.EDB", "秘密", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.password);
        TableSession s;
        EXPECT_EQ(s.open(dir.file(c.path), c.password), c.opens);
        if (c.opens) {
            EXPECT_EQ(dump(s), before);
        } else {
            EXPECT_NE(s.lastError().find("密码"), std::string::npos) << s.lastError();
            EXPECT_FALSE(s.hasCurrentTable());
        }
    }
    // Removing the password opens it with anything again.
    TableSession s;
    ASSERT_TRUE(s.open(x, "秘密"));
    ASSERT_TRUE(s.setPassword(""));
    s.closeAll();
    EXPECT_TRUE(s.open(x, "whatever"));
}

TEST(TableFiles, NamesResolveWithoutRegardToAsciiCase) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    TableSession db;
    ASSERT_TRUE(rt::createFolder("spk"));
    ASSERT_TRUE(db.createTable("spk\\spkc.edb", {{"A", FieldKind::Int32}}));
    EXPECT_TRUE(std::filesystem::exists(dir.file("spk/spkc.edb")));
    ASSERT_TRUE(db.open("SPK\\SPKC.EDB", ""));
    ASSERT_TRUE(db.append({7}));
    // The same file under another spelling is the same open table.
    ASSERT_TRUE(db.open("spk/Spkc.edb", ""));
    EXPECT_EQ(db.recordCount(), 1);
    // Recreating through another spelling replaces the existing file, not a second one.
    ASSERT_TRUE(db.createTable("Spk\\SPKC.edb", {{"B", FieldKind::Int32}}));
    EXPECT_EQ(namesIn(dir.file("spk")), (std::set<std::string>{"spkc.edb"}));
    EXPECT_TRUE(db.hasField("B"));
}

TEST(TableFiles, FilesThatAreNotTablesFailWithAClearText) {
    testsupport::TempDir dir;
    TableSession db;
    std::string good = dir.file("good.edb");
    ASSERT_TRUE(db.createTable(good, {{"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(db.open(good, ""));
    {
        auto batch = db.batch();
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(db.append({"record"}));
        ASSERT_TRUE(batch.commit());
    }
    db.closeAll();
    auto bytes = rt::readAll(good);
    ASSERT_TRUE(bytes && bytes->size() > 8192);

    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"text.edb", "just some text, not a table\r\n"},
        {"empty.edb", ""},
        {"truncated.edb", bytes->substr(0, 100)},
        {"half.edb", bytes->substr(0, bytes->size() / 2)},
        {"zeros.edb", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rt::writeAll(dir.file(c.name), c.content));
        bool opened = db.open(dir.file(c.name), "");
        if (opened) {
            // A half file may still open; reading it must then fail cleanly, never crash.
            db.recordCount();
            for (bool ok = db.first(); ok; ok = db.next())
                db.read(1);
            db.closeAll();
            continue;
        }
        EXPECT_NE(db.lastError().find(c.name), std::string::npos) << db.lastError();
        EXPECT_NE(db.lastError().find("失败"), std::string::npos) << db.lastError();
    }
    // A database file of another program is no table either.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("foreign.edb").c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const char* name : {"text.edb", "foreign.edb"}) {
        TableSession s;
        EXPECT_FALSE(s.open(dir.file(name), ""));
        EXPECT_NE(s.lastError().find("不是表文件"), std::string::npos) << s.lastError();
    }
}

}  // namespace
