// What a table leaves on disk, plain file copies of tables, passwords, file-name case, and files
// that are not tables.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/data/zip_archive.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::TableSession;

// Collects the bare names directly in the folder, not those in subfolders. A set makes comparisons
// independent of the order in which directory_iterator yields entries, which is unspecified, and
// the names keep their case on disk.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

using testsupport::dump;

// Runs SQL on a file through a connection of its own, the way an outside tool would.
std::string rawSql(const std::string& path, const std::string& sql) {
    // The result is the returned values, each followed by ";", so a statement run that succeeds
    // without rows gives "". Callers use that empty string as their check that the SQL worked,
    // because an error gives a text in angle brackets instead.
    sqlite3* db = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed on this path
    // too.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "<cannot open>";
    }
    std::string out;
    char* err = nullptr;
    // sqlite3_exec calls this once per result row with the pointer to out as its first argument. A
    // captureless lambda is needed here because it must convert to a plain C function pointer. SQL
    // NULL arrives as a null pointer and is written as "NULL", and returning 0 lets the execution
    // go on.
    auto collect = [](void* to, int n, char** values, char**) {
        for (int i = 0; i < n; ++i)
            *static_cast<std::string*>(to) += std::string(values[i] ? values[i] : "NULL") + ";";
        return 0;
    };
    // On an error the message replaces the rows collected so far, so a partly successful run
    // cannot be mistaken for a good one.
    if (sqlite3_exec(db, sql.c_str(), collect, &out, &err) != SQLITE_OK)
        out = std::string("<") + (err ? err : "error") + ">";
    sqlite3_free(err);
    sqlite3_close(db);
    return out;
}

// A table of one text field holding the given records, closed again.
void oneFieldTable(const std::string& path, std::initializer_list<const char*> records) {
    // An ASSERT that fails here returns from this helper only, not from the test that called it.
    // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE. The session is local, so it is
    // gone before the caller touches the file.
    TableSession db;
    ASSERT_TRUE(db.createTable(path, {{"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(db.open(path, ""));
    for (const char* r : records) ASSERT_TRUE(db.append({r}));
}

// Covers a table without a memo field and one with it, since the two leave different sets of
// files.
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
    // The folder is listed only after this, so that whatever an open session might keep beside its
    // tables would have to be gone by then.
    db.closeAll();
    // The comparison is exact: a leftover journal or temporary file fails it as much as a missing
    // file does. Only the table with the memo field has a companion, m.edt.
    EXPECT_EQ(namesIn(dir.str()), (std::set<std::string>{"x.edb", "m.edb", "m.edt"}));
    // Masking with the group and other bits leaves just the access granted beyond the owner, which
    // must be none. The owner's own bits are not checked.
    auto perms = std::filesystem::status(dir.file("x.edb")).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

// The password travels inside the file: copying the bytes is enough for the copy to demand the
// same password and show the same records.
TEST(TableFiles, APlainCopyIsTheSameTableUnderItsPassword) {
    testsupport::TempDir dir;
    TableSession db;
    std::string x = dir.file("x.edb");
    ASSERT_TRUE(db.createTable(x, {{"名称", FieldKind::Text, 10}, {"NOTE", FieldKind::Memo}, {"N", FieldKind::Double}}));
    ASSERT_TRUE(db.open(x, ""));
    ASSERT_TRUE(db.append({"一", "memo 1", 1.5}));
    ASSERT_TRUE(db.append({"二", "memo 2", -2.0}));
    // The password is set after the records are written, so the dump and the copies below are of a
    // table whose existing records had to survive the change.
    ASSERT_TRUE(db.setPassword("秘密"));
    std::string before = dump(db);
    // Copying while the table is open and current is a plain copy.
    ASSERT_TRUE(rt::copyFile(x, dir.file("Y.EDB")));
    // The memo marker is a file of its own, so a plain copy of a table with a memo field has to
    // take it along.
    ASSERT_TRUE(rt::copyFile(dir.file("x.edt"), dir.file("Y.EDT")));
    db.closeAll();

    struct Case {
        const char* path;
        const char* password;
        bool opens;
    };
    // The copy was written as Y.EDB and the original as x.edb, so "y.edb" and "X.EDB" each reach a
    // file whose name on disk has the other case. The empty password is tried as well as a wrong
    // one, and both must be refused.
    const std::vector<Case> cases = {
        {"y.edb", "秘密", true}, {"Y.EDB", "秘密", true}, {"y.edb", "wrong", false}, {"y.edb", "", false},
        {"X.EDB", "秘密", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.password);
        // A new session for each case keeps a table opened with the right password in one case
        // from being current in the next.
        TableSession s;
        EXPECT_EQ(s.open(dir.file(c.path), c.password), c.opens);
        if (c.opens) {
            EXPECT_EQ(dump(s), before);
        } else {
            // The error must contain the word for password, so that the user can tell a wrong
            // password from a damaged or foreign file. The refused open must also leave the
            // session without a current table.
            EXPECT_NE(s.lastError().find("密码"), std::string::npos) << s.lastError();
            EXPECT_FALSE(s.hasCurrentTable());
        }
    }
    // Removing the password opens it with anything again.
    TableSession s;
    ASSERT_TRUE(s.open(x, "秘密"));
    // An empty string clears the password. Afterwards the password given to open no longer
    // matters, as the "whatever" below shows.
    ASSERT_TRUE(s.setPassword(""));
    s.closeAll();
    EXPECT_TRUE(s.open(x, "whatever"));
}

// Relative names are resolved below the data root, and both slashes and backslashes separate
// folders. The folder and the file are created in lower case, so the later spellings succeed only
// if the lookup ignores ASCII case.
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
    // The record appended through the first spelling is counted through the second one, which
    // shows that both names lead to the same table.
    EXPECT_EQ(db.recordCount(), 1);
    // Recreating through another spelling replaces the existing file, not a second one.
    ASSERT_TRUE(db.createTable("Spk\\SPKC.edb", {{"B", FieldKind::Int32}}));
    // On a case-sensitive file system a file created under the new spelling would appear as a
    // second name in this set. The name on disk stays the one the table was first created with.
    EXPECT_EQ(namesIn(dir.file("spk")), (std::set<std::string>{"spkc.edb"}));
    // No open follows the second createTable, so this also shows that the session's current table
    // already has the new structure.
    EXPECT_TRUE(db.hasField("B"));
}

// Each content is written under a telling name, and an open that fails must mention that name, so
// the text leads the user to the right file.
TEST(TableFiles, FilesThatAreNotTablesFailWithAClearText) {
    testsupport::TempDir dir;
    TableSession db;
    std::string good = dir.file("good.edb");
    ASSERT_TRUE(db.createTable(good, {{"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(db.open(good, ""));
    {
        // The records are appended in one batch and count only once commit succeeds. 300 of them
        // make the file larger than 8192 bytes, so the half cut off below still leaves a sizeable
        // start of a real table.
        auto batch = db.batch();
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(db.append({"record"}));
        ASSERT_TRUE(batch.commit());
    }
    db.closeAll();
    auto bytes = rt::readAll(good);
    // The optional is tested first because its size can only be asked for when the read succeeded.
    ASSERT_TRUE(bytes && bytes->size() > 8192);

    struct Case {
        const char* name;
        std::string content;
    };
    // The contents go from no table at all to a real table cut short. The 100-byte piece holds
    // just SQLite's file header, while the half file keeps a valid beginning and loses its end.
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
        // Either outcome is accepted here, because damage behind the start of a file may show only
        // when the records are read.
        bool opened = db.open(dir.file(c.name), "");
        if (opened) {
            // A half file may still open; reading it must then fail cleanly, never crash.
            db.recordCount();
            // The results are ignored on purpose: what counts is that the walk ends and nothing
            // crashes. A step that fails returns false and so ends the loop like the end of the
            // table does.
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
    // This makes a valid SQLite database without the structure table that table files carry, so
    // being readable by SQLite cannot be enough to pass as a table.
    sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const char* name : {"text.edb", "foreign.edb"}) {
        TableSession s;
        EXPECT_FALSE(s.open(dir.file(name), ""));
        // Both the plain text and the foreign database must give the same words, "not a table
        // file", rather than an error of the database library.
        EXPECT_NE(s.lastError().find("不是表文件"), std::string::npos) << s.lastError();
    }
}

// The base table has a password and an index, so that the structure table holds rows for fields,
// format, salt, verifier and index, and each of the updates below has a row to hit.
TEST(TableFiles, AStructureHoldingANullIsADamagedFile) {
    testsupport::TempDir dir;
    std::string base = dir.file("base.edb");
    {
        TableSession db;
        ASSERT_TRUE(db.createTable(base, {{"A", FieldKind::Text, 8}, {"N", FieldKind::Double}}));
        ASSERT_TRUE(db.open(base, ""));
        ASSERT_TRUE(db.append({"a", 1.0}));
        ASSERT_TRUE(db.setPassword("pw"));
        ASSERT_TRUE(db.createIndex(dir.file("A.enx"), "A"));
    }
    // The structure table without its NOT NULL, so that even a key can be NULL.
    const std::string loose = "CREATE TABLE m AS SELECT * FROM __meta; DROP TABLE __meta; ALTER TABLE m RENAME TO __meta;";
    struct Case {
        const char* what;
        std::string sql;
    };
    // Field positions count from 0, so pos=0 is the field A and pos=1 is N. Each case damages a
    // single value, which shows that no one of them is read without a check for NULL.
    const std::vector<Case> cases = {
        {"key", loose + "INSERT INTO __meta(key) VALUES(NULL);"},
        {"field name", "UPDATE __meta SET name=NULL WHERE key='field' AND pos=1;"},
        {"field position", "UPDATE __meta SET pos=NULL WHERE key='field' AND pos=0;"},
        {"field kind", "UPDATE __meta SET kind=NULL WHERE key='field' AND pos=0;"},
        {"field width", "UPDATE __meta SET width=NULL WHERE key='field' AND pos=0;"},
        {"format", "UPDATE __meta SET value=NULL WHERE key='format';"},
        {"salt", "UPDATE __meta SET value=NULL WHERE key='salt';"},
        {"verifier", "UPDATE __meta SET value=NULL WHERE key='verifier';"},
        {"index name", "UPDATE __meta SET name=NULL WHERE key='index';"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.file("damaged.edb");
        // Overwriting with the undamaged base for each case keeps the damage of one case from
        // adding to that of the next.
        std::filesystem::copy_file(base, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(rawSql(path, c.sql), "");
        // The damage must be reported whatever password is given. Even with the right one the file
        // does not open, and a wrong one must not turn the message into one about the password.
        for (const char* password : {"pw", "", "wrong"}) {
            TableSession s;
            EXPECT_FALSE(s.open(path, password));
            EXPECT_NE(s.lastError().find("damaged.edb"), std::string::npos) << s.lastError();
            EXPECT_NE(s.lastError().find("文件已损坏"), std::string::npos) << s.lastError();
        }
    }
}

// SQLite can take a double-quoted name that matches no column for a string literal. A query for
// the lost column "f2" could then succeed and return the text f2 as if it were data.
TEST(TableFiles, AFileThatLostAColumnFailsInsteadOfReadingItsName) {
    testsupport::TempDir dir;
    std::string path = dir.file("t.edb");
    {
        TableSession db;
        ASSERT_TRUE(db.createTable(path, {{"A", FieldKind::Text, 8}, {"B", FieldKind::Text, 8}}));
        ASSERT_TRUE(db.open(path, ""));
        ASSERT_TRUE(db.append({"a", "b"}));
    }
    ASSERT_EQ(rawSql(path, "ALTER TABLE data DROP COLUMN f2;"), "");
    TableSession db;
    // The test accepts two places for the failure. If the open already refuses the file, the text
    // must call it damaged and the test is done; otherwise the checks below demand the same of the
    // reads.
    if (!db.open(path, "")) {
        EXPECT_NE(db.lastError().find("文件已损坏"), std::string::npos) << db.lastError();
        return;
    }
    EXPECT_NE(db.read("B").text(), "f2");
    EXPECT_NE(db.lastError().find("文件已损坏"), std::string::npos) << db.lastError();
    // The condition would match if the column's name came back as its value, giving a count of 1.
    // The expected -1 tells a failed count from a count of no records.
    EXPECT_EQ(db.countWhere([](const rt::Row& r) { return r.text("B") == "f2"; }), -1);
    EXPECT_NE(db.lastError().find("文件已损坏"), std::string::npos) << db.lastError();
}

// A record table that does not match the listed fields is found at the open, whether the table
// is opened on its own or inside a transaction, and named as a damaged file instead of failing
// later with SQLite's words.
TEST(TableFiles, ARecordTableThatDoesNotMatchItsFieldsIsADamagedFile) {
    testsupport::TempDir dir;
    std::string base = dir.file("base.edb");
    {
        TableSession db;
        ASSERT_TRUE(db.createTable(base, {{"A", FieldKind::Text, 8}, {"B", FieldKind::Text, 8}}));
        ASSERT_TRUE(db.open(base, ""));
        ASSERT_TRUE(db.append({"a", "b"}));
    }
    struct Case {
        const char* what;
        const char* sql;
    };
    // The field at pos 0 is stored in column f1 and the one at pos 1 in f2. Listing a third field
    // at pos 2 therefore asks for a column that the record table does not have, the reverse of
    // dropping a column.
    const Case cases[] = {
        {"record table dropped", "DROP TABLE data;"},
        {"last column dropped", "ALTER TABLE data DROP COLUMN f2;"},
        {"a field listed more", "INSERT INTO __meta(key,pos,name,kind,width) VALUES('field',2,'C',10,8);"},
        {"a column renamed", "ALTER TABLE data RENAME COLUMN f1 TO x;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.file("damaged.edb");
        std::filesystem::copy_file(base, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(rawSql(path, c.sql), "");
        {
            TableSession s;
            EXPECT_FALSE(s.open(path, ""));
            EXPECT_NE(s.lastError().find("damaged.edb"), std::string::npos) << s.lastError();
            EXPECT_NE(s.lastError().find("文件已损坏"), std::string::npos) << s.lastError();
            // SQLite's own messages for these cases begin with "no such table" or "no such
            // column", so finding "no such" would mean that its words got through to the user.
            EXPECT_EQ(s.lastError().find("no such"), std::string::npos) << s.lastError();
        }
        {
            TableSession s;
            // The transaction opens its files itself, so the damage has to show here, before open
            // is called. It is reported by the transaction object, not by the session.
            auto tx = s.transaction({path});
            EXPECT_FALSE(tx.active());
            EXPECT_NE(tx.lastError().find("文件已损坏"), std::string::npos) << tx.lastError();
        }
    }
}

// Opens and transactions reuse a file's structure while the file is unchanged: a structure that
// another program changed, or damaged, since is read and checked again, by a new session and by a
// session whose last transaction kept its connection to the file.
TEST(TableFiles, AStructureChangedByAnotherProgramIsReadAgain) {
    testsupport::TempDir dir;
    std::string path = dir.file("t.edb");
    TableSession kept;
    ASSERT_TRUE(kept.createTable(path, {{"A", FieldKind::Text, 8}, {"B", FieldKind::Text, 8}}));
    // Returns the name of the second field after a commit and an error text otherwise, so one
    // string tells the caller both whether the write worked and which structure the session saw.
    // An early return leaves the transaction uncommitted.
    auto writeInTransaction = [&](const char* value) {
        auto tx = kept.transaction({path});
        if (!tx.active())
            return tx.lastError();
        if (!kept.open(path, "") || !kept.append({value, value}))
            return kept.lastError();
        // The name is taken while the table is open, because the table is closed again before the
        // commit.
        std::string name = kept.fieldName(2);
        kept.close(path);
        return tx.commit() ? name : tx.lastError();
    };
    ASSERT_EQ(writeInTransaction("a"), "B");
    {
        TableSession s;
        ASSERT_TRUE(s.open(path, ""));
        EXPECT_EQ(s.fieldName(2), "B");
    }
    // Only the listed name changes and the column f2 stays as it is. The value "a" written under
    // the name B must therefore be found under C below.
    ASSERT_EQ(rawSql(path, "UPDATE __meta SET name='C' WHERE key='field' AND pos=1;"), "");
    {
        TableSession s;
        ASSERT_TRUE(s.open(path, "")) << s.lastError();
        EXPECT_EQ(s.fieldName(2), "C");
        EXPECT_EQ(s.read("C").text(), "a");
    }
    EXPECT_EQ(writeInTransaction("b"), "C");
    // This lists a third field without giving the record table a column for it, so a session that
    // went on with the structure it knew would miss the mismatch.
    ASSERT_EQ(rawSql(path, "INSERT INTO __meta(key,pos,name,kind,width) VALUES('field',2,'D',10,8);"), "");
    {
        TableSession s;
        EXPECT_FALSE(s.open(path, ""));
        EXPECT_NE(s.lastError().find("文件已损坏"), std::string::npos) << s.lastError();
    }
    // The call returns an error text here instead of a field name, whether the transaction or the
    // open inside it found the damage.
    EXPECT_NE(writeInTransaction("c").find("文件已损坏"), std::string::npos);
}

// The open reads the first record ahead; a write between the open and the first read, by another
// session of this process or by another program, is still what that read returns.
TEST(TableFiles, TheFirstReadAfterAnOpenSeesWritesMadeSinceTheOpen) {
    testsupport::TempDir dir;
    std::string path = dir.file("t.edb");
    ASSERT_NO_FATAL_FAILURE(oneFieldTable(path, {"a"}));
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* expected;
    };
    // The cases share one file and build on each other: its record goes from "a" to "b" to "c" and
    // is then marked deleted. The deletion has to come last, since it leaves no live record to
    // read.
    const Case cases[] = {
        {"nothing written", [] {}, "a"},
        {"another session",
         [&] {
             TableSession other;
             ASSERT_TRUE(other.open(path, ""));
             ASSERT_TRUE(other.replace({{"A", rt::Value("b")}}));
         },
         "b"},
        {"another program", [&] { ASSERT_EQ(rawSql(path, "UPDATE data SET f1='c';"), ""); }, "c"},
        {"another program deleting it", [&] { ASSERT_EQ(rawSql(path, "UPDATE data SET __del=1;"), ""); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TableSession s;
        ASSERT_TRUE(s.open(path, ""));
        // The write falls exactly between the open and the first read, so a record fetched at the
        // open and returned without a check would show the value of the case before.
        c.write();
        EXPECT_EQ(s.read("A").text(), c.expected);
        // An empty text could also be a field that is simply empty. The error text is what tells
        // the reader that the record is gone.
        if (*c.expected == 0)
            EXPECT_FALSE(s.lastError().empty());
    }
}

// The record read at the open is not kept for later: stepping away and back reads it again, so
// another program's change made meanwhile shows.
TEST(TableFiles, ARecordSteppedBackToIsReadAgain) {
    // The position moves to the second record before the first one is changed, so the read after
    // previous can return "z" only by going to the file again.
    testsupport::TempDir dir;
    std::string path = dir.file("t.edb");
    ASSERT_NO_FATAL_FAILURE(oneFieldTable(path, {"a", "b"}));
    TableSession s;
    ASSERT_TRUE(s.open(path, ""));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.read("A").text(), "b");
    ASSERT_EQ(rawSql(path, "UPDATE data SET f1='z' WHERE f1='a';"), "");
    ASSERT_TRUE(s.previous());
    EXPECT_EQ(s.read("A").text(), "z");
}

TEST(TableFiles, AFileLeftInWalModeIsOpenedWithARollbackJournal) {
    testsupport::TempDir dir;
    std::string path = dir.file("w.edb");
    ASSERT_NO_FATAL_FAILURE(oneFieldTable(path, {"a"}));
    ASSERT_EQ(rawSql(path, "PRAGMA journal_mode=WAL; INSERT INTO data(f1) VALUES('tool');"), "wal;");
    {
        TableSession db;
        ASSERT_TRUE(db.open(path, "")) << db.lastError();
        EXPECT_EQ(dump(db), "a;tool;");
        ASSERT_TRUE(db.append({"b"}));
    }
    // A connection opened afterwards reports the mode stored in the file, so "delete;" shows that
    // the table's open changed it for good and not just for its own connection.
    EXPECT_EQ(rawSql(path, "PRAGMA journal_mode;"), "delete;");
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));

    // While a tool still holds it open in WAL mode the table cannot leave that mode, so it does
    // not open at all.
    ASSERT_EQ(rawSql(path, "PRAGMA journal_mode=WAL;"), "wal;");
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    // sqlite3_open does not yet touch the file. Running a query makes the connection really use
    // the database, and it then stands in the way of leaving WAL mode until it is closed.
    ASSERT_EQ(sqlite3_exec(tool, "SELECT count(*) FROM data", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        TableSession db;
        EXPECT_FALSE(db.open(path, ""));
        EXPECT_NE(db.lastError().find("w.edb"), std::string::npos) << db.lastError();
    }
    sqlite3_close(tool);
    TableSession db;
    ASSERT_TRUE(db.open(path, "")) << db.lastError();
    // With the tool gone the same open works, and the records from before, including the tool's
    // own, are all there.
    EXPECT_EQ(dump(db), "a;tool;b;");
}

TEST(TableFiles, AFileReplacedByAnotherProgramIsReportedAsReplaced) {
    testsupport::TempDir dir;
    std::string path = dir.file("t.edb"), other = dir.file("other.edb");
    TableSession db;
    ASSERT_TRUE(db.createTable(path, {{"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(db.createTable(other, {{"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(db.open(path, ""));
    ASSERT_TRUE(db.append({"a"}));
    // Renamed over it behind the table layer's back, as another program would.
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    struct Case {
        const char* what;
        std::function<bool(TableSession&)> write;
    };
    const std::vector<Case> cases = {
        {"append", [](TableSession& d) { return d.append({"b"}); }},
        {"replace", [](TableSession& d) { return d.replace({{"A", "c"}}); }},
        {"delete", [](TableSession& d) { return d.deleteCurrent(); }},
    };
    // The three writes run one after another on the same session, so the replacement must be
    // reported each time and not just on the first attempt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.write(db));
        EXPECT_NE(db.lastError().find("文件已被其他程序替换"), std::string::npos) << db.lastError();
        // SQLite may refuse to write to a file moved away under it with a read-only error. That
        // wording would send the user looking for a permission problem, so it must not appear.
        EXPECT_EQ(db.lastError().find("只读"), std::string::npos) << db.lastError();
    }
}

// A table file and its hot journal the way a writer that died in the middle of a change leaves
// them: the writer changed every record, and its cache was too small to hold that, so part of the
// change is already in the file.
struct CrashImage {
    std::string table, journal;  // bytes
    std::string consistent;      // the file as it was before the change
};

// The function returns a value, so it can use only EXPECT checks, which do not stop it. The caller
// has to look for failures before it relies on the image.
CrashImage crashedTable(const testsupport::TempDir& dir, int records) {
    std::string path = dir.file("writer.edb");
    {
        TableSession db;
        EXPECT_TRUE(db.createTable(path, {{"K", FieldKind::Int32}, {"PAD", FieldKind::Text, 200}}));
        EXPECT_TRUE(db.open(path, ""));
        auto batch = db.batch();
        for (int i = 0; i < records; ++i)
            EXPECT_TRUE(db.append({i, std::string(150, 'x')}));
        EXPECT_TRUE(batch.commit());
    }
    auto bytesOf = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    CrashImage image;
    // The session is closed and the batch committed by now, so these bytes are the state that
    // recovery from the journal must bring back.
    image.consistent = bytesOf(path);
    sqlite3* writer = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    // With 400 records of 150 characters the update touches about 60,000 bytes, far more than a
    // cache of two pages holds. SQLite must write changed pages to the file before the commit, and
    // it saves their old content in the journal first.
    EXPECT_EQ(sqlite3_exec(writer, "PRAGMA cache_size=2; BEGIN; UPDATE data SET f2=replace(f2,'x','y');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Both files are read while the transaction is still open. The ROLLBACK below restores the
    // table and does away with the journal, so reading later would find nothing of the crash.
    image.table = bytesOf(path);
    image.journal = bytesOf(path + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // These two checks prove that the image really is a crash: part of the change has reached the
    // table, and there is a journal to undo it with.
    EXPECT_NE(image.table, image.consistent);
    EXPECT_FALSE(image.journal.empty());
    return image;
}

TEST(TableFiles, CopiesOfACrashedTableAreConsistentTables) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    const CrashImage image = crashedTable(dir, 400);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The stream is a temporary that is destroyed at the end of its statement, so the bytes are
    // flushed and the file is closed before the function returns.
    auto write = [](const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    };
    // SQLite finds a journal only by the name of its database with "-journal" added, so the two
    // files must be written under matching names.
    auto plant = [&](const std::string& path) {
        write(path, image.table);
        write(path + "-journal", image.journal);
    };
    // Another table, to be put in the place of a crashed one.
    std::string other = dir.file("other.edb");
    {
        TableSession db;
        ASSERT_TRUE(db.createTable(other, {{"K", FieldKind::Int32}, {"PAD", FieldKind::Text, 200}}));
        ASSERT_TRUE(db.open(other, ""));
        ASSERT_TRUE(db.append({7, "other"}));
    }
    const std::string otherBytes = *rt::readAll(other);
    ASSERT_TRUE(std::filesystem::create_directories(dir.file("otherpack")));
    // The file is packed under the name t.edb so that unpacking it into the restore folder later
    // hits the crashed table of that name.
    ASSERT_TRUE(rt::copyFile(other, dir.file("otherpack/t.edb")));
    ASSERT_EQ(rt::ZipArchive::compressFolder(dir.file("otherpack"), dir.file("other.zip")), 1);

    const std::string crashed = dir.file("crashed.edb");
    struct Case {
        const char* what;
        std::function<bool()> run;
        std::string result;    // the table file it leaves
        std::string expected;  // its bytes
        std::string dump;      // its records
    };
    // Builds the dump expected of the restored table, one "number|padding;" for each record, from
    // "0|xxx...;" to "399|xxx...;". A "y" in the padding would betray a part of the interrupted
    // change.
    const std::string consistentDump = [&] {
        std::string d;
        for (int i = 0; i < 400; ++i)
            d += std::to_string(i) + "|" + std::string(150, 'x') + ";";
        return d;
    }();
    // Every case plants its crashed files again right before the operation, because recovery or a
    // rename in an earlier case changes or removes them.
    const std::vector<Case> cases = {
        {"copyTableFiles", [&] { plant(crashed); return rt::copyTableFiles(crashed, dir.file("c1.edb")); },
         dir.file("c1.edb"), image.consistent, consistentDump},
        {"copyFile", [&] { plant(crashed); return rt::copyFile(crashed, dir.file("c2.edb")); }, dir.file("c2.edb"),
         image.consistent, consistentDump},
        {"renameFile", [&] { plant(crashed); return rt::renameFile(crashed, dir.file("moved.edb")); },
         dir.file("moved.edb"), image.consistent, consistentDump},
        {"copyDirectory",
         [&] {
             plant(dir.file("folder/t.edb"));
             return rt::copyDirectory(dir.file("folder"), dir.file("folder copy"));
         },
         dir.file("folder copy/t.edb"), image.consistent, consistentDump},
        {"archive and unpack",
         [&] {
             plant(dir.file("packed/t.edb"));
             return rt::ZipArchive::compressFolder(dir.file("packed"), dir.file("b.zip")) == 1 &&
                    rt::ZipArchive::extract(dir.file("b.zip"), dir.file("unpacked")) == 1;
         },
         dir.file("unpacked/t.edb"), image.consistent, consistentDump},
        // The crashed file's journal belongs to its old content, not to the file put in its place.
        {"copy onto a crashed table", [&] { plant(crashed); return rt::copyFile(other, crashed); }, crashed,
         otherBytes, "7|other;"},
        {"unpack onto a crashed table",
         [&] {
             plant(dir.file("restore/t.edb"));
             return rt::ZipArchive::extract(dir.file("other.zip"), dir.file("restore")) == 1;
         },
         dir.file("restore/t.edb"), otherBytes, "7|other;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.run());
        // This is checked before the open, since opening a table with a hot journal would roll it
        // back and remove it, which would hide that one had been left.
        EXPECT_FALSE(std::filesystem::exists(c.result + "-journal"));
        // The bytes are compared as well as the records, so the result must already be recovered
        // on disk and not merely become so when it is next opened.
        EXPECT_TRUE(rt::readAll(c.result) == c.expected);
        TableSession s;
        ASSERT_TRUE(s.open(c.result, "")) << s.lastError();
        EXPECT_TRUE(dump(s) == c.dump);
    }
}

// A tool that put a table in WAL mode and stopped may leave commits in the "-wal" file only.
TEST(TableFiles, CopiesOfATableLeftWithAWalKeepItsCommits) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    std::string path = dir.file("writer.edb");
    {
        TableSession db;
        ASSERT_TRUE(db.createTable(path, {{"K", FieldKind::Int32}, {"PAD", FieldKind::Text, 20}}));
        ASSERT_TRUE(db.open(path, ""));
        ASSERT_TRUE(db.append({1, "one"}));
    }
    auto bytesOf = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    // Without automatic checkpoints the new commit stays in the "-wal" file and is not carried
    // over into the table file.
    ASSERT_EQ(sqlite3_exec(tool, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                 "INSERT INTO data(f1,f2) VALUES(2,'tool');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The bytes are read before the tool closes, because closing the last connection normally
    // moves the commits into the table file and deletes the "-wal" file.
    const std::string table = bytesOf(path), wal = bytesOf(path + "-wal");
    sqlite3_close(tool);
    ASSERT_FALSE(wal.empty());
    auto plant = [&](const std::string& p) {
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << table;
        std::ofstream(p + "-wal", std::ios::binary) << wal;
    };
    {
        // The file alone lacks the tool's record.
        std::ofstream(dir.file("alone.edb"), std::ios::binary) << table;
        // This proves the setup: if the table file already held the second record, the cases below
        // would pass even for a copy that ignores the "-wal" file.
        TableSession s;
        ASSERT_TRUE(s.open(dir.file("alone.edb"), "")) << s.lastError();
        ASSERT_EQ(dump(s), "1|one;");
    }
    const std::string left = dir.file("left.edb");
    struct Case {
        const char* what;
        std::function<bool()> run;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"copyFile", [&] { plant(left); return rt::copyFile(left, dir.file("c1.edb")); }, dir.file("c1.edb")},
        {"copyTableFiles", [&] { plant(left); return rt::copyTableFiles(left, dir.file("c2.edb")); }, dir.file("c2.edb")},
        {"copyDirectory",
         [&] {
             plant(dir.file("folder/t.edb"));
             return rt::copyDirectory(dir.file("folder"), dir.file("copied"));
         },
         dir.file("copied/t.edb")},
        {"archive and unpack",
         [&] {
             plant(dir.file("packed/t.edb"));
             return rt::ZipArchive::compressFolder(dir.file("packed"), dir.file("w.zip")) == 1 &&
                    rt::ZipArchive::extract(dir.file("w.zip"), dir.file("unpacked")) == 1;
         },
         dir.file("unpacked/t.edb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.run());
        // The copy must hold the commits in its own file, so no "-wal" may be beside it. As with
        // the journal, an open would blur this, so the check comes first.
        EXPECT_FALSE(std::filesystem::exists(c.result + "-wal"));
        TableSession s;
        ASSERT_TRUE(s.open(c.result, "")) << s.lastError();
        EXPECT_EQ(dump(s), "1|one;2|tool;");
    }
}

TEST(TableFiles, WorkTablesInScratchFoldersAreTablesLikeAnyOther) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    // The list of scratch folders outlives a session, so the destructor clears it even when a
    // failed ASSERT leaves the test early. Otherwise it would carry over into later tests in the
    // same process.
    struct Reset {
        ~Reset() { rt::setScratchFolders({}); }
    } reset;
    rt::setScratchFolders({"lsk", "Work\\tmp", ""});
    ASSERT_TRUE(rt::createFolder("lsk"));
    ASSERT_TRUE(rt::createFolder("spk"));
    struct Case {
        std::string path;
        bool scratch;
    };
    // A path counts when one of the listed folders contains it, at any depth and in any case. A
    // folder that merely begins with the same letters, a file named like the folder, the folder
    // itself and the parent of a listed subfolder do not count.
    const std::vector<Case> cases = {
        {"lsk\\lsflk.edb", true},      {"LSK/lsflk.edb", true},   {"lsk\\sub\\b.edb", true},
        {dir.file("lsk/c.edb"), true}, {"work\\TMP\\x.edb", true}, {"lskx\\a.edb", false},
        {"spk\\lsk.edb", false},       {"lsk", false},            {"work\\x.edb", false},
        {"spkc.edb", false},  // the empty folder name in the list does not make the data root scratch
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::isScratchPath(c.path), c.scratch) << c.path;

    // Written, committed with a durable table in one transaction, and read back after a reopen.
    TableSession db;
    ASSERT_TRUE(db.createTable("lsk\\work.edb", {{"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(db.createTable("spk\\kept.edb", {{"A", FieldKind::Text, 8}}));
    {
        // The transaction names one scratch table and one ordinary table, so a single commit has
        // to cover both kinds.
        auto tx = db.transaction({"lsk\\work.edb", "spk\\kept.edb"});
        ASSERT_TRUE(tx.active()) << tx.lastError();
        for (const char* p : {"lsk\\work.edb", "spk\\kept.edb"}) {
            ASSERT_TRUE(db.open(p, ""));
            ASSERT_TRUE(db.append({"a"}));
        }
        ASSERT_TRUE(tx.commit()) << tx.lastError();
    }
    ASSERT_TRUE(db.open("lsk\\work.edb", ""));
    // This append runs after the transaction has ended, so the scratch table must keep records
    // written both inside and outside of one, as the "a;b;" after the reopen shows.
    ASSERT_TRUE(db.append({"b"}));
    db.closeAll();
    ASSERT_TRUE(db.open("lsk\\work.edb", ""));
    EXPECT_EQ(dump(db), "a;b;");
    ASSERT_TRUE(db.open("spk\\kept.edb", ""));
    EXPECT_EQ(dump(db), "a;");

    // The same path that was scratch above is not one any more, so the answer follows the current
    // list and is not remembered.
    rt::setScratchFolders({});
    EXPECT_FALSE(rt::isScratchPath("lsk\\lsflk.edb"));
}

}  // namespace
