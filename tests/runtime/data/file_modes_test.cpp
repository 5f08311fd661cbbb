// Every file the program writes holds the shop's data, and the data folder is protected by file
// modes alone: each kind of file is created readable and writable by its owner only, and every
// folder the program makes its owner's alone, under the usual umask and under one that takes
// nothing away; a file written over one that others could read is the owner's alone afterwards.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/data/zip_archive.h"
#include "support/raw_table_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(rt::nativePath(path).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// The process's umask for the test: 022 lets others read what it creates, 000 lets them write it
// too, unless the program says otherwise.
class FileModes : public testing::TestWithParam<mode_t> {
protected:
    FileModes() : was_(::umask(GetParam())) {}
    ~FileModes() override { ::umask(was_); }

private:
    mode_t was_;
};

INSTANTIATE_TEST_SUITE_P(Umask, FileModes, testing::Values(mode_t{022}, mode_t{0}),
                         [](const testing::TestParamInfo<mode_t>& info) {
                             return info.param == 0 ? std::string("Umask000") : std::string("Umask022");
                         });

void putReadableByAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

TEST_P(FileModes, EveryKindOfFileAJobWritesIsItsOwnersAlone) {
    testsupport::TempDir dir;
    rt::setScratchFolders({dir.file("lsk")});
    const std::vector<rt::FieldDef> fields = {{"名称", rt::FieldKind::Text, 10}, {"备注", rt::FieldKind::Memo}};
    const std::string table = dir.file("spk/t.edb");
    ASSERT_TRUE(rt::createFolder(dir.file("spk")) && rt::createFolder(dir.file("lsk")));
    putReadableByAll(dir.file("ys/template.edb"), "a template file installed readable by all");
    putReadableByAll(dir.file("spk/old.ini"), "[a]\r\nk=v\r\n");

    rt::TableSession session;
    const struct {
        const char* kind;
        std::string file;
        std::function<bool()> write;
    } cases[] = {
        {"table", table, [&] { return session.createTable(table, fields); }},
        {"its memo file", dir.file("spk/t.edt"), [] { return true; }},
        {"its index file", dir.file("spk/t名称.enx"),
         [&] { return session.open(table, "") && session.createIndex(dir.file("spk/t名称.enx"), "名称"); }},
        {"work table", dir.file("lsk/w.edb"), [&] { return session.createTable(dir.file("lsk/w.edb"), fields); }},
        {"copy of a table", dir.file("spk/copy.edb"), [&] { return rt::copyTableFiles(table, dir.file("spk/copy.edb")); }},
        {"copy of a reading", dir.file("lsk/read.edb"),
         [&] {
             session.closeAll();
             rt::TableReading reading(table, "");
             return reading.copyTo(dir.file("lsk/read.edb"));
         }},
        {"copy of a file readable by all", dir.file("spk/from_template.edb"),
         [&] { return rt::copyFile(dir.file("ys/template.edb"), dir.file("spk/from_template.edb")); }},
        {"copy over a file readable by all", dir.file("spk/old.ini"),
         [&] { return rt::copyFile(dir.file("ys/template.edb"), dir.file("spk/old.ini")); }},
        {"settings", dir.file("spk/new.ini"), [&] { return rt::IniFile::write(dir.file("spk/new.ini"), "a", "k", "v"); }},
        {"log", dir.file("log.txt"), [&] { return rt::appendText(dir.file("log.txt"), "a line"); }},
        {"archive", dir.file("out/main.zb"),
         [&] { return rt::createFolder(dir.file("out")) && rt::ZipArchive::compressFolder(dir.file("spk"), dir.file("out/main.zb")) == 1; }},
        {"unpacked archive", dir.file("restore/t.edb"),
         [&] { return rt::ZipArchive::extract(dir.file("out/main.zb"), dir.file("restore")) == 1; }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.write()) << c.kind << ": " << session.lastError();
        EXPECT_EQ(modeOf(c.file), 0600u) << c.kind << " " << c.file;
    }
    session.closeAll();
    // A file put over one that only its owner could read keeps that.
    ASSERT_EQ(::chmod(rt::nativePath(dir.file("spk/new.ini")).c_str(), 0400), 0);
    ASSERT_TRUE(rt::writeAll(dir.file("spk/new.ini"), "[a]\r\nk=w\r\n"));
    EXPECT_EQ(modeOf(dir.file("spk/new.ini")), 0400u);
    rt::setScratchFolders({});
}

// SQLite's own files: while one is installed as the default file system of SQLite, every database
// file it opens that is still empty (one just made) has its mode taken at that moment, before its
// first byte is written.
class FirstByteModes {
public:
    FirstByteModes() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "first_byte_modes";
        vfs_.pAppData = this;
        vfs_.xOpen = &FirstByteModes::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FirstByteModes() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FirstByteModes(const FirstByteModes&) = delete;
    FirstByteModes& operator=(const FirstByteModes&) = delete;

    std::vector<std::pair<std::string, unsigned>> seen;

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FirstByteModes*>(vfs->pAppData);
        const int rc = self->base_->xOpen(self->base_, name, file, flags, outFlags);
        struct stat st {};
        if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB) && ::stat(name, &st) == 0 && st.st_size == 0)
            self->seen.emplace_back(name, st.st_mode & 07777);
        return rc;
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
};

TEST_P(FileModes, ATableFileIsItsOwnersAloneFromItsFirstByte) {
    testsupport::TempDir dir;
    const std::vector<rt::FieldDef> fields = {{"名称", rt::FieldKind::Text, 10}, {"备注", rt::FieldKind::Memo}};
    const std::string old = dir.file("old.edb");
    {
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(old, fields));
        ASSERT_TRUE(s.open(old, ""));
        ASSERT_TRUE(s.append({"甲", "memo"}));
    }
    testsupport::rawUntypedLayout(old);
    FirstByteModes modes;
    {
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(dir.file("new.edb"), fields));
        ASSERT_TRUE(s.open(old, "")) << s.lastError();  // converts it into a new file
        ASSERT_TRUE(s.copyStructure(dir.file("shape.edb"), {}));
    }
    ASSERT_GE(modes.seen.size(), 3u);
    for (const auto& [file, mode] : modes.seen) EXPECT_EQ(mode, 0600u) << file;
}

// The memo marker beside a table is replaced whole: a marker there before, even one others could
// read, is the owner's alone afterwards, and no writer opens it to cut it short.
TEST_P(FileModes, TheMemoMarkerIsReplacedWhole) {
    testsupport::TempDir dir;
    putReadableByAll(dir.file("t.edt"), "a marker from before, longer than the one written now, and others could read it");
    struct stat before {};
    ASSERT_EQ(::stat(dir.file("t.edt").c_str(), &before), 0);
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(dir.file("t.edb"), {{"备注", rt::FieldKind::Memo}}));
    EXPECT_EQ(modeOf(dir.file("t.edt")), 0600u);
    const std::optional<std::string> bytes = rt::readAll(dir.file("t.edt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "memo fields of this table are kept inside its .edb file\r\n");
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("t.edt").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the marker was written over where it stood";
}

// A data folder made before folders were made owner-only, as it is opened: the folder and every
// folder below it become its owner's alone, and a link inside it to a folder elsewhere is not
// followed.
TEST_P(FileModes, AnOlderDataFolderBecomesItsOwnersAloneAsItIsOpened) {
    testsupport::TempDir dir;
    putReadableByAll(dir.file("data/spk/t.edb"), "a table");
    putReadableByAll(dir.file("data/zdbf/bf/spk/t.edb"), "a backup");
    putReadableByAll(dir.file("elsewhere/x.txt"), "not the data");
    for (const char* folder : {"data", "data/spk", "data/zdbf", "data/zdbf/bf", "data/zdbf/bf/spk", "elsewhere"})
        ASSERT_EQ(::chmod(dir.file(folder).c_str(), 0755), 0);
    fs::create_directory_symlink(dir.file("elsewhere"), dir.file("data/link"));

    EXPECT_EQ(rt::makeFoldersOwnerOnly(dir.file("data")), 5);
    for (const char* folder : {"data", "data/spk", "data/zdbf", "data/zdbf/bf", "data/zdbf/bf/spk"})
        EXPECT_EQ(modeOf(dir.file(folder)), 0700u) << folder;
    EXPECT_EQ(modeOf(dir.file("elsewhere")), 0755u);
    EXPECT_EQ(rt::makeFoldersOwnerOnly(dir.file("data")), 0);
}

// The records of a data folder as an earlier version left it (folders and files others could read,
// the untyped table layout) read, once it is opened, as those of the same folder made now.
TEST_P(FileModes, AnOlderDataFolderReadsAsOneMadeNow) {
    testsupport::TempDir dir;
    const std::vector<rt::FieldDef> fields = {{"名称", rt::FieldKind::Text, 10}, {"数量", rt::FieldKind::Double},
                                              {"备注", rt::FieldKind::Memo}};
    const auto records = [](const std::string& path) {
        std::vector<std::string> out;
        rt::TableSession s;
        EXPECT_TRUE(s.open(path, "pw")) << s.lastError();
        s.countWhere([&](const rt::Row& row) {
            out.push_back(row.get(1).text() + "|" + row.get(2).text() + "|" + row.get(3).text());
            return false;
        });
        return out;
    };
    for (const char* folder : {"now/spk", "before/spk"}) {
        const std::string table = dir.file(std::string(folder) + "/t.edb");
        ASSERT_TRUE(rt::createFolder(dir.file(folder)));
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(table, fields));
        ASSERT_TRUE(s.open(table, ""));
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(s.append({"名" + std::to_string(i), i * 0.5, std::string(i, 'm')}));
        ASSERT_TRUE(s.setPassword("pw"));
    }
    const std::string old = dir.file("before/spk/t.edb");
    testsupport::rawUntypedLayout(old);
    for (const char* folder : {"before", "before/spk"}) ASSERT_EQ(::chmod(dir.file(folder).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(old.c_str(), 0644), 0);

    rt::makeFoldersOwnerOnly(dir.file("before"));
    EXPECT_EQ(modeOf(dir.file("before/spk")), 0700u);
    const std::vector<std::string> now = records(dir.file("now/spk/t.edb"));
    ASSERT_EQ(now.size(), 20u);
    EXPECT_EQ(records(old), now);
    EXPECT_EQ(testsupport::rawTableLayout(old), "typed");
    EXPECT_EQ(modeOf(old), 0600u);
}

// Others who may write a folder may delete or replace any file in it, whatever the file's mode.
TEST_P(FileModes, EveryFolderTheProgramMakesIsItsOwnersAlone) {
    testsupport::TempDir dir;
    const std::string oldRoot = rt::dataRoot();
    rt::setDataRoot(dir.file("root"));
    // A folder already there, as the user made it, keeps its mode; what is made inside it does not.
    ASSERT_TRUE(fs::create_directory(dir.file("mine")));
    fs::permissions(dir.file("mine"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    putReadableByAll(dir.file("tree/sub/deeper/t.edb"), "a table");
    ASSERT_EQ(::chmod(dir.file("tree/sub").c_str(), 0755), 0);
    ASSERT_TRUE(rt::createFolder(dir.file("zipped")));
    ASSERT_EQ(rt::ZipArchive::compressFolder(dir.file("tree"), dir.file("zipped/tree.zb")), 1);

    const struct {
        const char* kind;
        std::function<bool()> make;
        std::vector<std::string> folders;
    } cases[] = {
        {"a folder and the parents it lacks", [&] { return rt::createFolder(dir.file("root/spk/sub")); },
         {dir.file("root"), dir.file("root/spk"), dir.file("root/spk/sub")}},
        {"a folder inside the user's own", [&] { return rt::createFolder(dir.file("mine/lsk")); },
         {dir.file("mine/lsk")}},
        {"a folder by its program path", [&] { return rt::createFolder("lykt\\bak"); },
         {dir.file("root/lykt"), dir.file("root/lykt/bak")}},
        {"the settings folder", [&] { return !rt::settingsFolder().empty(); }, {dir.file("root/system")}},
        {"a copied tree", [&] { return rt::copyDirectory(dir.file("tree"), dir.file("root/copy")); },
         {dir.file("root/copy"), dir.file("root/copy/sub"), dir.file("root/copy/sub/deeper")}},
        {"an unpacked archive", [&] { return rt::ZipArchive::extract(dir.file("zipped/tree.zb"), dir.file("root/restore")) == 1; },
         {dir.file("root/restore"), dir.file("root/restore/sub"), dir.file("root/restore/sub/deeper")}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.make()) << c.kind;
        for (const std::string& folder : c.folders) EXPECT_EQ(modeOf(folder), 0700u) << c.kind << " " << folder;
    }
    EXPECT_EQ(modeOf(dir.file("mine")), 0755u);
    EXPECT_EQ(modeOf(dir.file("root/copy/sub/deeper/t.edb")), 0600u);
    EXPECT_EQ(modeOf(dir.file("root/restore/sub/deeper/t.edb")), 0600u);
    rt::setDataRoot(oldRoot);
}

}  // namespace
