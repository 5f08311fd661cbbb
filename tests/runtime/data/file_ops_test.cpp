/*
 * Exercises the runtime's file and path functions on real files in a temporary folder, from
 * wildcard matching and path resolution to copies, deletions, table pairs and the clearing of
 * stray temporary files. The fixture makes that folder the data root, so the relative program
 * paths handed to the functions land inside it. Most tests lay out files with put, call a
 * function, and then check the disk through get or std::filesystem rather than trusting the return
 * value alone. The data root and the file watcher outlive a single call, so the fixture sets the
 * first before each of its tests and clears the second afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Goes straight to the standard library, past the watcher and the path resolution, so the name
// lands on disk with exactly the spelling given. Missing parent folders are made, and an existing
// file is cut to the new bytes.
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string, so a test that cares about absence has to
// check fs::exists as well.
std::string get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records what the table layer would be told, and can refuse like a file in a running transaction.
struct FakeWatcher : rt::FileWatcher {
    // Calls in the order they came, each a word for the hook followed by the path as the hook
    // received it, so one comparison checks order, count and spelling.
    std::vector<std::string> calls;
    // Paths to refuse, compared byte for byte. They have to be spelled as the hooks receive them,
    // which is why the tests fill this through at().
    std::set<std::string> busy;
    // The question is recorded even when the answer is no, so a refused replacement leaves
    // "replace?" without a "replaced" after it.
    bool beforeReplace(const std::string& p) override {
        calls.push_back("replace? " + p);
        return !busy.count(p);
    }
    void afterReplace(const std::string& p) override { calls.push_back("replaced " + p); }
    void beforeDelete(const std::string& p) override { calls.push_back("delete " + p); }
    // Leaves no entry in calls, so a deletion shows there just as its "delete" line.
    bool mayDelete(const std::string& p) override { return !busy.count(p); }
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own temporary
// folder and no files from the test before.
class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir.str()); }
    // The watcher installed by a test is a local of its body. Clearing the pointer here keeps the
    // next test from calling into an object that no longer exists.
    void TearDown() override { rt::setFileWatcher(nullptr); }
    // Gives the absolute path with the spelling of rel untouched, which makes it the expected
    // value for results whose letter case has been resolved.
    std::string at(const std::string& rel) const { return (dir.path() / rel).string(); }
    testsupport::TempDir dir;
};

// Matching works on the names alone, so no files are needed. Letter case is ignored, and "*.?"
// turns down x.edb because one '?' can't cover three characters.
TEST(Wildcards, DosRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.?", "管理人员2024年4月", true},  // no extension counts as "name."
        {"*.?", "a.b", true},
        {"*.?", "x.edb", false},
        {"*.edb", "X.EDB", true},
        {"*.*", "noext", true},
        {"*", "a.b.c", true},
        {"*.", "noext", true},
        {"*.", "a.txt", false},
        {"??.edb", "a.edb", true},  // trailing '?'s before a dot may match nothing
        {"??.edb", "abc.edb", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},       // a '?' inside a run must match a character
        {"张?.ini", "张三.ini", true},  // '?' is one character, not one byte
        {"pz*.edb", "PZ2024.EDB", true},
        {"pz*.edb", "pz2024.edt", false},
        {"spkc.edb", "spkc.edb", true},
        {"noext", "noext", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// The two files in Lsk differ in letter case alone, so this test needs a file system that keeps
// them apart; elsewhere the second put would overwrite the first.
TEST_F(FileOpsTest, NativePathConvertsSeparatorsAndResolvesCase) {
    put(dir.path() / "spk" / "spkc.edb", "x");
    put(dir.path() / "Lsk" / "A.edb", "a");
    put(dir.path() / "Lsk" / "a.EDB", "b");
    struct Case {
        std::string program;
        std::string native;
    } cases[] = {
        {"spk\\spkc.edb", at("spk/spkc.edb")},
        {"SPK\\SPKC.EDB", at("spk/spkc.edb")},
        {"spk\\..\\Spk\\.\\spkc.edb", at("spk/spkc.edb")},
        {"lsk/a.edb", at("Lsk/A.edb")},  // first case variant in name order
        {"Lsk\\a.EDB", at("Lsk/a.EDB")},  // an exact match wins
        {"spk\\新建\\x.ini", at("spk/新建/x.ini")},  // missing parts keep their spelling
        {at("SPK") + "\\spkc.EDB", at("spk/spkc.edb")},
    };
    // "lsk/a.edb" fits neither file exactly, and 'A' sorts before 'a', so A.edb is taken. For
    // "spk\新建\x.ini" the first part is found on disk and the rest is passed through as written.
    for (const auto& c : cases)
        EXPECT_EQ(rt::nativePath(c.program), c.native) << c.program;
    // The folder comes back with a trailing slash, so a file name can be appended directly.
    EXPECT_EQ(rt::settingsFolder(), at("system") + "/");
    // Nothing in this test made the folder, so asking for its name is what creates it.
    EXPECT_TRUE(fs::is_directory(dir.path() / "system"));
}

// These functions work on the text of a path: none of the paths has to exist, and no data root is
// set. The folder part keeps whatever mix of separators it had.
TEST(ProgramPaths, TakenApartAtTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
        const char* stem;
    } cases[] = {
        {"spk\\spkc.edb", "spk", "spkc.edb", "spkc"},
        {"/home/shop\\xsk\\ajbfmx.edb", "/home/shop\\xsk", "ajbfmx.edb", "ajbfmx"},
        {"/home/shop/lykt", "/home/shop", "lykt", "lykt"},
        {"lsk/tj/a.b.edb", "lsk/tj", "a.b.edb", "a"},  // the stem ends at the first dot
        {"bh.enx", "", "bh.enx", "bh"},
        {"spk\\", "spk", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(rt::fileNameOf(c.path), c.file) << c.path;
        EXPECT_EQ(rt::fileStemOf(c.path), c.stem) << c.path;
    }
    // Joining puts a backslash between the parts, but none after an empty folder, where it would
    // turn a relative name into a rooted one.
    EXPECT_EQ(rt::pathIn("spk", "spkc.edb"), "spk\\spkc.edb");
    EXPECT_EQ(rt::pathIn("", "spkc.edb"), "spkc.edb");
    // Taking a backslash path apart and joining it again gives back the same text.
    EXPECT_EQ(rt::pathIn(rt::folderOf("xsk\\ajb.edb"), rt::fileNameOf("xsk\\ajb.edb")), "xsk\\ajb.edb");
}

TEST_F(FileOpsTest, CopyRenameDelete) {
    put(dir.path() / "a.edb", "new");
    put(dir.path() / "b.edb", "old");
    EXPECT_TRUE(rt::copyFile("A.EDB", "b.EDB"));  // replaces the existing case variant
    EXPECT_EQ(get(dir.path() / "b.edb"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "b.EDB"));

    // The source is missing, so the copy has to fail before it touches b.edb, which still holds
    // "new" from the copy above.
    EXPECT_FALSE(rt::copyFile("missing.edb", "b.edb"));
    EXPECT_EQ(get(dir.path() / "b.edb"), "new") << "a failed copy leaves the target alone";
    // Copying doesn't create the folder of its target; callers have to make it first.
    EXPECT_FALSE(rt::copyFile("a.edb", "nofolder\\x.edb"));

    // Unlike a copy, a rename never replaces: B.edb resolves to the existing b.edb, and the call
    // is refused.
    EXPECT_FALSE(rt::renameFile("a.edb", "B.edb")) << "target exists";
    EXPECT_TRUE(rt::renameFile("a.edb", "c.zip"));
    EXPECT_FALSE(fs::exists(dir.path() / "a.edb"));
    EXPECT_EQ(get(dir.path() / "c.zip"), "new");
    EXPECT_FALSE(rt::renameFile("a.edb", "d.zip")) << "source gone";

    // C.Zip resolves to c.zip, the source itself, so the rule against existing targets has to make
    // an exception when both names are the same file.
    EXPECT_TRUE(rt::renameFile("c.zip", "C.Zip")) << "a rename that only changes case";
    EXPECT_TRUE(fs::exists(dir.path() / "C.Zip"));
    EXPECT_FALSE(fs::exists(dir.path() / "c.zip"));
    EXPECT_TRUE(rt::deleteFile("C.ZIP"));
    // Deleting a file that is already gone reports failure rather than success.
    EXPECT_FALSE(rt::deleteFile("C.ZIP"));
    EXPECT_FALSE(rt::exists("c.zip"));
}

TEST_F(FileOpsTest, WholeFileContentAndAppend) {
    // A missing file gives no value, which keeps it distinct from a file that is there but empty.
    EXPECT_FALSE(rt::readAll("none.txt").has_value());
    // The explicit length keeps the bytes after the NUL: five single bytes and three for the UTF-8
    // character make 8. The NUL and the CR LF show that content passes through unchanged.
    const std::string bytes("a\0b\r\n中", 8);
    EXPECT_TRUE(rt::writeAll("x.bin", bytes));
    EXPECT_EQ(rt::readAll("X.BIN").value(), bytes);
    // Five bytes over eight: a write that didn't replace the whole content would leave the last
    // three of the old ones behind.
    EXPECT_TRUE(rt::writeAll("x.bin", "short"));
    EXPECT_EQ(rt::readAll("x.bin").value(), "short");
    EXPECT_FALSE(rt::writeAll("nofolder\\x.bin", "a"));

    // The first call creates the file, and each call adds its own CR LF, so callers pass the line
    // without an ending.
    EXPECT_TRUE(rt::appendText("log.txt", "第一行"));
    EXPECT_TRUE(rt::appendText("log.txt", "2"));
    EXPECT_EQ(get(dir.path() / "log.txt"), "第一行\r\n2\r\n");

    // Nothing but the published file is left behind: no temp files.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // Directory iteration has no guaranteed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "x.bin"}));
}

TEST_F(FileOpsTest, FoldersAndTrees) {
    // None of the three folders exists yet; the missing parents are made along with the last one.
    EXPECT_TRUE(rt::createFolder("bak\\spk\\2024"));
    EXPECT_TRUE(rt::isFolder("BAK\\Spk"));
    EXPECT_FALSE(rt::isFolder("bak\\none"));
    put(dir.path() / "src" / "a.edb", "a");
    put(dir.path() / "src" / "sub" / "b.txt", "b");
    fs::create_directories(dir.path() / "src" / "empty");
    put(dir.path() / "dst" / "keep.txt", "k");
    put(dir.path() / "dst" / "a.edb", "old");

    // The target already exists, so this is a merge: a.edb is replaced, sub and the empty folder
    // are added, and keep.txt stays.
    EXPECT_TRUE(rt::copyDirectory("src", "dst"));
    EXPECT_EQ(get(dir.path() / "dst" / "a.edb"), "a");
    EXPECT_EQ(get(dir.path() / "dst" / "sub" / "b.txt"), "b");
    EXPECT_EQ(get(dir.path() / "dst" / "keep.txt"), "k") << "a merge deletes nothing";
    EXPECT_TRUE(fs::is_directory(dir.path() / "dst" / "empty"));
    EXPECT_FALSE(rt::copyDirectory("nothere", "dst"));

    // Copying a folder into its own subfolder copies what was there and stops.
    EXPECT_TRUE(rt::copyDirectory("src", "src\\sub\\again"));
    // The copy lands inside the tree being read. A walk that also picked up its own output would
    // keep finding new folders to copy.
    EXPECT_EQ(get(dir.path() / "src" / "sub" / "again" / "sub" / "b.txt"), "b");

    EXPECT_TRUE(rt::deleteFolderTree("DST"));
    EXPECT_FALSE(fs::exists(dir.path() / "dst"));
    EXPECT_FALSE(rt::deleteFolderTree("dst"));
    EXPECT_FALSE(rt::deleteFolderTree("")) << "an empty name must never mean the data root";
    // This and the next two names lead back to the data root by other routes: the current folder,
    // a child and up again, and an absolute path through the parent. The check therefore has to
    // look at the resolved path, not at the text.
    EXPECT_FALSE(rt::deleteFolderTree("."));
    EXPECT_FALSE(rt::deleteFolderTree("src\\.."));
    EXPECT_FALSE(rt::deleteFolderTree(dir.str() + "/../" + dir.path().filename().string()));
    EXPECT_TRUE(fs::exists(dir.path() / "src" / "a.edb"));
}

TEST_F(FileOpsTest, ListFilesSortedAndFilesOnly) {
    for (const char* name : {"b.edb", "A.EDB", "c.edt", "管理人员2024年4月", "x.txt"})
        put(dir.path() / "data" / name, "");
    // A folder whose name fits the pattern, to show that matching by name isn't enough to be
    // listed.
    fs::create_directories(dir.path() / "data" / "folder.edb");
    put(dir.path() / "data" / "sub" / "d.edb", "");

    // Cuts the full paths down to the part below "data". The listing was asked for "DATA", so the
    // short names also show that the results carry the spelling on disk.
    auto names = [&](const std::vector<std::string>& full) {
        std::vector<std::string> out;
        for (const auto& f : full)
            out.push_back(fs::path(f).lexically_relative(dir.path() / "data").string());
        return out;
    };
    EXPECT_EQ(names(rt::listFiles("DATA", "*.edb", false)), (std::vector<std::string>{"A.EDB", "b.edb"}));
    // Several patterns can be given in one string, separated by '|', with spaces around it
    // ignored.
    EXPECT_EQ(names(rt::listFiles("data", "*.edb | *.edt", false)),
              (std::vector<std::string>{"A.EDB", "b.edb", "c.edt"}));
    // The one name without an extension fits, as "name." with nothing for the '?' to match.
    EXPECT_EQ(names(rt::listFiles("data", "*.?", false)), (std::vector<std::string>{"管理人员2024年4月"}));
    EXPECT_EQ(names(rt::listFiles("data", "*.edb", true)),
              (std::vector<std::string>{"A.EDB", "b.edb", "sub/d.edb"}));
    EXPECT_TRUE(rt::listFiles("nothere", "*.*", true).empty());
}

TEST_F(FileOpsTest, TableFilesTravelInPairs) {
    put(dir.path() / "spkc.edb", "table");
    put(dir.path() / "spkc.edt", "memo");
    put(dir.path() / "plain.edb", "table");
    fs::create_directories(dir.path() / "bak");
    // The memo file follows without being named, and its extension takes the letter case of the
    // target's: Y.EDB brings Y.EDT.
    EXPECT_TRUE(rt::copyTableFiles("spkc.edb", "bak\\Y.EDB"));
    EXPECT_EQ(get(dir.path() / "bak" / "Y.EDB"), "table");
    EXPECT_EQ(get(dir.path() / "bak" / "Y.EDT"), "memo");
    // A table without a memo file is still a complete copy, and no empty memo is made for it.
    EXPECT_TRUE(rt::copyTableFiles("plain.edb", "bak\\p.edb"));
    EXPECT_FALSE(fs::exists(dir.path() / "bak" / "p.edt"));
    EXPECT_FALSE(rt::copyTableFiles("none.edb", "bak\\n.edb"));
}

// A copy matches its table only while both hold the same bytes, memo companion included, and
// neither has a commit waiting beside it.
TEST_F(FileOpsTest, ATableCopyMatchesOnlyWhileItHoldsTheSameBytes) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;  // name, bytes
        bool matches;
    };
    const std::vector<Case> cases = {
        {"a fresh copy", {}, true},
        {"one byte changed", {{"bak/Y.edb", "tablE"}}, false},
        {"a longer table", {{"spkc.edb", "table2"}}, false},
        {"the copy's memo changed", {{"bak/Y.edt", "memO"}}, false},
        {"a journal beside the table", {{"spkc.edb-journal", "j"}}, false},
        {"a WAL beside the copy", {{"bak/Y.edb-wal", "w"}}, false},
    };
    // Each case starts from a fresh pair and a fresh copy. The source is written again too,
    // because one case changes it and another leaves a journal beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path() / "bak");
        fs::remove(dir.path() / "spkc.edb-journal");
        put(dir.path() / "spkc.edb", "table");
        put(dir.path() / "spkc.edt", "memo");
        fs::create_directories(dir.path() / "bak");
        ASSERT_TRUE(rt::copyTableFiles("spkc.edb", "bak\\Y.edb"));
        // Applied after the copy, so the pair matched until this change; an empty list leaves the
        // fresh copy as it is.
        for (const auto& [name, bytes] : c.files) put(dir.path() / name, bytes);
        EXPECT_EQ(rt::tableFilesMatch("spkc.edb", "bak\\Y.edb"), c.matches);
    }
    // A copy that isn't there counts as no match. The bak folder used here and below is the one
    // left by the last case.
    EXPECT_FALSE(rt::tableFilesMatch("spkc.edb", "bak\\none.edb"));
    // With no memo beside the table, the copy's own memo is not looked at, as the copy leaves it.
    put(dir.path() / "plain.edb", "table");
    put(dir.path() / "bak" / "p.edb", "table");
    put(dir.path() / "bak" / "p.edt", "old memo");
    EXPECT_TRUE(rt::tableFilesMatch("plain.edb", "bak\\p.edb"));
}

TEST_F(FileOpsTest, WatcherIsToldAndCanRefuse) {
    FakeWatcher w;
    rt::setFileWatcher(&w);
    put(dir.path() / "a.edb", "a");
    put(dir.path() / "t.edb", "t");
    // The hooks are given the resolved native path, so the copy to "T.EDB" below is still reported
    // as t.edb.
    const std::string t = at("t.edb");

    EXPECT_TRUE(rt::copyFile("a.edb", "T.EDB"));
    // The target is announced before and after, in that order; the source of the copy is not
    // reported.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"replace? " + t, "replaced " + t}));

    w.calls.clear();
    EXPECT_TRUE(rt::writeAll("t.edb", "w"));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"replace? " + t, "replaced " + t}));

    w.calls.clear();
    // From here on both beforeReplace and mayDelete answer no for this file, which covers
    // replacing, deleting and renaming it away.
    w.busy.insert(t);
    EXPECT_FALSE(rt::copyFile("a.edb", "t.edb"));
    EXPECT_FALSE(rt::writeAll("t.edb", "x"));
    EXPECT_FALSE(rt::deleteFile("t.edb"));
    EXPECT_FALSE(rt::renameFile("t.edb", "u.edb"));
    put(dir.path() / "tree" / "busy.edb", "b");
    w.busy.insert(at("tree/busy.edb"));
    // The busy file is inside the tree, not the folder named in the call, so the files below have
    // to be asked about before anything is removed.
    EXPECT_FALSE(rt::deleteFolderTree("tree"));
    EXPECT_EQ(get(t), "w") << "a refused operation changes nothing";
    EXPECT_EQ(get(dir.path() / "tree" / "busy.edb"), "b");
    w.busy.clear();

    w.calls.clear();
    EXPECT_TRUE(rt::deleteFile("t.edb"));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"delete " + t}));
}

TEST_F(FileOpsTest, FolderCopiesReportEveryFileCopied) {
    put(dir.path() / "src" / "a.txt", "a");
    put(dir.path() / "src" / "sub" / "b.txt", "b");
    put(dir.path() / "src" / "sub" / "deeper" / "c.txt", "c");
    std::vector<std::string> outer, inner;
    {
        // The scope object registers the callback for as long as it lives, and the callback
        // receives the path of the copy, not of its source.
        rt::FileCopyProgress watch([&](const std::string& target) { outer.push_back(target); });
        ASSERT_TRUE(rt::copyDirectory((dir.path() / "src").string(), (dir.path() / "dst").string()));
        // Three files at three depths give three reports; the folders made on the way are not
        // counted.
        EXPECT_EQ(outer.size(), 3u);
        {
            // The innermost scope is told, and only while it lives.
            rt::FileCopyProgress nested([&](const std::string& target) { inner.push_back(target); });
            ASSERT_TRUE(rt::copyFile((dir.path() / "src" / "a.txt").string(), (dir.path() / "one.txt").string()));
        }
        // A failed copy isn't reported, so of this and the next call just the second adds to
        // outer, bringing it to 4.
        EXPECT_FALSE(rt::copyFile((dir.path() / "missing").string(), (dir.path() / "two.txt").string()));
        ASSERT_TRUE(rt::copyFile((dir.path() / "src" / "a.txt").string(), (dir.path() / "three.txt").string()));
    }
    // Both scopes have ended, so this copy succeeds without being reported and outer stays at 4.
    ASSERT_TRUE(rt::copyFile((dir.path() / "src" / "a.txt").string(), (dir.path() / "four.txt").string()));
    EXPECT_EQ(outer.size(), 4u);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0], (dir.path() / "one.txt").string());
}

}  // namespace

namespace {

// What a writer killed between making its temporary file and publishing it leaves beside the
// target; the program's start removes those and nothing else, at any depth.
TEST_F(FileOpsTest, StrayTemporaryFilesGoAndEverythingElseStays) {
    // The names to remove are hidden and carry .tmp followed by six letters or digits, or by
    // digits, an underscore and digits. The first form may have one more dot and six such
    // characters. The other rows each miss one of these conditions, so loosening the match would
    // delete a file that has to stay.
    const struct {
        const char* name;
        bool stray;
    } cases[] = {
        {"spk/.spkc.edb.tmpAb3xZ9", true},         // a copy or a file write
        {"hsk/001/.pz.edb.tmp4242_7", true},       // a table's own temporary copy
        {"zdbf/restore/khk/.t0.edb.tmp0Q9wE1", true},
        {"zdbf/.main1.zb.tmpAb3xZ9.k2m9q0", true},  // libzip's beside an archive's
        {"zdbf/.main1.zb.tmpAb3xZ9.k2m9q", false},  // not six characters after the dot
        {"zdbf/.main1.zb.tmpAb3xZ9.k2m-q0", false},
        {"zdbf/.main1.zb.tmpAb3xZ.k2m9q0", false},
        {"zdbf/.main1.zb.tmp4242_7.k2m9q0", false}, // a table's temporary copy is never zipped
        {"zdbf/main1.zb.tmpAb3xZ9.k2m9q0", false},
        {"spk/spkc.edb", false},
        {"spk/.spkc.edb.tmp", false},              // nothing after the mark
        {"spk/.spkc.edb.tmpAb3x", false},          // not six characters
        {"spk/spkc.edb.tmpAb3xZ9", false},         // not hidden: a user's file
        {"spk/.tmpAb3xZ9", false},
        {"spk/.x.tmp12_", false},
        {"spk/.x.tmp_12", false},
        {"spk/.settings", false},
        {"spk/.x.tmpAb-xZ9", false},
    };
    for (const auto& c : cases) put(dir.path() / c.name, c.name);
    // The count returned is the number of files removed, here the first four rows. The second run
    // further down finds none left.
    EXPECT_EQ(rt::removeStrayTempFiles(dir.str()), 4);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.stray) << c.name;
    EXPECT_EQ(rt::removeStrayTempFiles(dir.str()), 0);
}

// A backup folder the user chose lies outside the data: the backup clears there only the
// temporary files of its own archive, and nothing beside them.
TEST_F(FileOpsTest, TheStrayTemporaryFilesOfOneFileGoAndNothingElse) {
    // The name between the leading dot and .tmp has to be exactly that of the given file, so
    // .main1.zb is left alone when main.zb is asked for.
    const struct {
        const char* name;
        bool stray;
    } cases[] = {
        {".main.zb.tmpAb3xZ9", true},
        {".main.zb.tmpAb3xZ9.k2m9q0", true},
        {"main.zb", false},
        {".main.zb.tmp4242_7", false},       // not a file's
        {".main.zb.tmpAb3xZ9.k2m9q", false},
        {".main1.zb.tmpAb3xZ9", false},      // another file's
        {".other.zb.tmpAb3xZ9.k2m9q0", false},
        {"sub/.main.zb.tmpAb3xZ9", false},   // not beside it
        {"photos.zip", false},
    };
    for (const auto& c : cases) put(dir.path() / c.name, c.name);
    fs::create_directories(dir.path() / ".main.zb.tmpQQQQQQ");  // a folder is never a temporary file
    // main.zb is joined with a backslash to a native path, so mixed separators have to work here
    // too. The two rows marked true are counted, and the folder with a fitting name is not.
    EXPECT_EQ(rt::removeStrayTempFilesOf(dir.str() + "\\main.zb"), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.stray) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path() / ".main.zb.tmpQQQQQQ"));
    EXPECT_EQ(rt::removeStrayTempFilesOf(dir.str() + "\\main.zb"), 0);
}

}  // namespace
