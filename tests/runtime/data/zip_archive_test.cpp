/*
 * Packs folders and unpacks archives with rt::ZipArchive below a temporary data root, then
 * compares the folder trees that result. put lays files down, makeArchive writes archives through
 * libzip directly, and tree turns a folder into a map that a single EXPECT_EQ can check for
 * missing, extra and changed files alike. The fixture sets the data root before each test, so bare
 * names such as "t" or "out" land in that test's own folder. The refusal tests place a good entry
 * ahead of the bad one and expect the target unchanged, which makes unpacking all or nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Replaces a file that is already there. The stream is a temporary that closes at the end of its
// statement, so the bytes are on disk when this returns, and binary mode keeps "\r\n" and zero
// bytes as given.
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every file (with content) and folder (with "/") below root, by relative name.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    // A missing root and an empty one both give an empty map, so tests that care about the
    // difference ask fs::exists as well.
    if (!fs::exists(root))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = e.path().lexically_relative(root).string();
        // is_directory follows symbolic links while the iterator does not descend into them: a
        // link to a folder shows up as "link/" with nothing below it.
        if (e.is_directory()) {
            out[rel + "/"] = "";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

// For a symlink entry, data holds the path the link points to.
struct Entry {
    std::string name;
    std::string data;
    zip_flags_t encoding = ZIP_FL_ENC_UTF_8;
    bool symlink = false;
};

// Builds an archive entry by entry, so tests can write names our own packer never would.
void makeArchive(const std::string& file, const std::vector<Entry>& entries) {
    // The ASSERT macros need a void function and leave only this helper, not the test that called
    // it.
    int err = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& e : entries) {
        // With 0 as its last argument libzip neither copies nor frees the buffer. It reads the
        // bytes in zip_close, so entries must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        // Without ZIP_FL_OVERWRITE libzip refuses a name the archive already holds, so the tests
        // for duplicates have to spell the second copy differently.
        zip_int64_t idx = zip_file_add(za, e.name.c_str(), src, e.encoding);
        ASSERT_GE(idx, 0) << e.name;
        // Unix keeps the file mode in the upper 16 bits of the external attributes: S_IFLNK | 0777
        // is 0xA1FF, stored as 0xA1FF0000. The type bits in it are what make the entry a link.
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir.str()); }
    testsupport::TempDir dir;
};

TEST_F(ZipArchiveTest, RoundTripKeepsNamesContentAndEmptyFolders) {
    const fs::path src = dir.path() / "数据";
    // 7 is odd, so i * 7 runs through all 256 byte values before it repeats; a text conversion
    // anywhere on the way would show.
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    put(src / "软件说明" / "说明.txt", "第一行\r\n");
    put(src / "a.txt", "");
    put(src / "x" / "y" / "z.bin", binary);
    fs::create_directories(src / "空目录");
    const auto before = tree(src);

    // compressFolder does not create the folder its archive should go in: it returns 0 and leaves
    // no "bak" behind.
    ASSERT_EQ(rt::ZipArchive::compressFolder("数据", "bak\\b.zb"), 0) << "no folder for the archive";
    EXPECT_FALSE(fs::exists(dir.path() / "bak"));
    ASSERT_EQ(rt::ZipArchive::compressFolder("数据", "b.zb"), 1);
    // The archive was written as "b.zb"; the lookup ignores case, and the target folder is created
    // on demand.
    ASSERT_EQ(rt::ZipArchive::extract("B.ZB", "out"), 1);
    EXPECT_EQ(tree(dir.path() / "out"), before);

    // Names are stored as flagged UTF-8, so other tools show them right.
    int err = 0;
    zip_t* za = zip_open((dir.path() / "b.zb").c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr);
    // With ZIP_FL_ENC_STRICT libzip reads unflagged names as CP437, so these UTF-8 names match
    // only if their entries carry the UTF-8 flag.
    EXPECT_GE(zip_name_locate(za, "软件说明/说明.txt", ZIP_FL_ENC_STRICT), 0);
    EXPECT_GE(zip_name_locate(za, "空目录/", ZIP_FL_ENC_STRICT), 0);
    zip_discard(za);

    EXPECT_EQ(rt::ZipArchive::compressFolder("missing", "c.zip"), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "c.zip"));
    fs::create_directories(dir.path() / "nothing");
    // An empty folder is a success, unlike a missing one. Since extract returns 0 for an archive
    // that does not exist, a real file must have been written here.
    ASSERT_EQ(rt::ZipArchive::compressFolder("nothing", "empty.zip"), 1);
    EXPECT_EQ(rt::ZipArchive::extract("empty.zip", "out2"), 1);
}

TEST_F(ZipArchiveTest, ExtractOverwritesAndDeletesNothing) {
    const std::string archive = dir.file("u.zip");
    // "Spk\\" has to split at the backslash and find the existing "spk" in spite of its case; the
    // folder on disk keeps its spelling. "./dot.txt" loses its "./".
    makeArchive(archive, {{"Spk\\spkc.edb", "new"}, {"readme.txt", "r"}, {"./dot.txt", "d"}});
    put(dir.path() / "t" / "spk" / "spkc.edb", "old");
    put(dir.path() / "t" / "spk" / "keep.edb", "k");
    ASSERT_EQ(rt::ZipArchive::extract(archive, "t"), 1);
    EXPECT_EQ(tree(dir.path() / "t"), (std::map<std::string, std::string>{{"spk/", ""},
                                                                          {"spk/spkc.edb", "new"},
                                                                          {"spk/keep.edb", "k"},
                                                                          {"readme.txt", "r"},
                                                                          {"dot.txt", "d"}}));
}

// Unpacking over an open table on the UI thread goes through the table layer's watcher; a worker
// thread must not call into it, since open tables belong to the UI thread.
TEST_F(ZipArchiveTest, WatcherSeesUiThreadReplacesOnly) {
    struct Recorder : rt::FileWatcher {
        std::vector<std::string> replaced;
        bool beforeReplace(const std::string&) override { return true; }
        void afterReplace(const std::string& p) override { replaced.push_back(p); }
        void beforeDelete(const std::string&) override {}
    } recorder;
    rt::setFileWatcher(&recorder);
    const std::string archive = dir.file("p.zip");
    makeArchive(archive, {{"spkc.edb", "new"}});
    ASSERT_EQ(rt::ZipArchive::extract(archive, "ui"), 1);
    // The target did not exist before, so afterReplace is told about newly created files too, with
    // their full path.
    EXPECT_EQ(recorder.replaced, (std::vector<std::string>{dir.file("ui/spkc.edb")}));

    recorder.replaced.clear();
    int result = 0;
    // The worker only stores its result; join makes that write visible to the checks, which run on
    // the test's own thread.
    std::thread worker([&] { result = rt::ZipArchive::extract(archive, dir.file("worker")); });
    worker.join();
    rt::setFileWatcher(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(recorder.replaced.empty());
    EXPECT_TRUE(fs::exists(dir.path() / "worker" / "spkc.edb"));
}

TEST_F(ZipArchiveTest, LegacyNamesAreCp936) {
    // ZIP_FL_ENC_CP437 keeps libzip from setting the UTF-8 flag and stores the name's bytes as
    // given, so extract has to work out the encoding itself.
    const std::string archive = dir.file("old.zip");
    // "软件说明\说明.txt" in CP936, without the UTF-8 flag, the way old Chinese tools wrote it.
    makeArchive(archive, {{"\xC8\xED\xBC\xFE\xCB\xB5\xC3\xF7\\\xCB\xB5\xC3\xF7.txt", "x", ZIP_FL_ENC_CP437}});
    ASSERT_EQ(rt::ZipArchive::extract(archive, "t"), 1);
    EXPECT_EQ(tree(dir.path() / "t"), (std::map<std::string, std::string>{{"软件说明/", ""}, {"软件说明/说明.txt", "x"}}));
}

TEST_F(ZipArchiveTest, HostileArchivesAreRefusedWhole) {
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    fs::create_directories(dir.path() / "t");
    // "LINK/e" reaches this link when case is ignored, and following it would write outside/e.
    fs::create_directory_symlink(outside, dir.path() / "t" / "link");
    // Empty limits mean the defaults. The two rows that set them go over by one: three entries
    // against 2, and 1 + 20 = 21 unpacked bytes against 20.
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        rt::ZipLimits limits;
    } cases[] = {
        {"parent part", {{"ok.txt", "1"}, {"../e", "x"}}, {}},
        {"parent part behind a backslash", {{"ok.txt", "1"}, {"a\\..\\..\\e", "x"}}, {}},
        {"absolute", {{"ok.txt", "1"}, {"/abs", "x"}}, {}},
        {"drive letter", {{"ok.txt", "1"}, {"C:\\boot.ini", "x"}}, {}},
        {"symlink entry", {{"ok.txt", "1"}, {"evil", "/etc/passwd", ZIP_FL_ENC_UTF_8, true}}, {}},
        {"through a link in the target", {{"ok.txt", "1"}, {"LINK/e", "x"}}, {}},
        {"too many entries", {{"ok.txt", "1"}, {"b", "2"}, {"c", "3"}}, {2, 1000}},
        {"too large", {{"ok.txt", "1"}, {"b", std::string(20, 'b')}}, {100, 20}},
        // A file and a folder of the same name cannot both be unpacked.
        {"a file and a file under it", {{"ok.txt", "1"}, {"a", "x"}, {"a/b", "y"}}, {}},
        {"a file under a file, listed first", {{"ok.txt", "1"}, {"a/b", "y"}, {"a", "x"}}, {}},
        {"a folder entry and a file, in another case", {{"ok.txt", "1"}, {"A/", ""}, {"a", "x"}}, {}},
        // One name twice, spelt so that the packer lets it in: the last copy would win.
        {"one name twice, once behind ./", {{"ok.txt", "1"}, {"dup.txt", "first"}, {"./dup.txt", "second"}}, {}},
        {"one name twice, in another case", {{"ok.txt", "1"}, {"dup.txt", "first"}, {"DUP.txt", "second"}}, {}},
        {"one name twice, once with backslashes", {{"ok.txt", "1"}, {"d/e.txt", "first"}, {"d\\e.txt", "second"}}, {}},
        // Megabytes of zeros pack a thousand to one: in one entry, or spread over entries each
        // too small to be checked alone.
        {"one entry expanding too far", {{"ok.txt", "1"}, {"zeros", std::string(3 << 20, '\0')}}, {}},
        {"entries expanding too far together",
         {{"ok.txt", "1"}, {"z1", std::string(600 << 10, '\0')}, {"z2", std::string(600 << 10, '\0')},
          {"z3", std::string(600 << 10, '\0')}},
         {}},
    };
    // The cases share the target "t", so a file left behind by one would also fail the ones after
    // it.
    for (const auto& c : cases) {
        const std::string archive = dir.file("bad.zip");
        makeArchive(archive, c.entries);
        EXPECT_EQ(rt::ZipArchive::extract(archive, "t", c.limits), 0) << c.what;
        EXPECT_EQ(tree(dir.path() / "t"), (std::map<std::string, std::string>{{"link/", ""}})) << c.what;
        EXPECT_TRUE(fs::is_empty(outside)) << c.what;
        // From "t", both "../e" and "a\\..\\..\\e" lead to this path.
        EXPECT_FALSE(fs::exists(dir.path() / "e")) << c.what;
    }
    // A file that merely starts like an archive gives the same 0 as one that is missing.
    put(dir.file("notzip.zip"), "PK but not really");
    EXPECT_EQ(rt::ZipArchive::extract("notzip.zip", "t"), 0);
    EXPECT_EQ(rt::ZipArchive::extract("none.zip", "t"), 0);
}

TEST_F(ZipArchiveTest, EntriesThatClashWithTheDiskAreRefusedWhole) {
    put(dir.path() / "t" / "sub" / "keep.txt", "k");
    put(dir.path() / "t" / "f.txt", "f");
    // The snapshot holds "sub/", "sub/keep.txt" and "f.txt"; an "ok.txt" appearing beside them
    // would show that writing began before the clash was noticed.
    const auto before = tree(dir.path() / "t");
    const struct {
        const char* what;
        std::vector<Entry> entries;
    } cases[] = {
        {"a file where a folder is", {{"ok.txt", "1"}, {"SUB", "x"}}},
        {"a folder where a file is", {{"ok.txt", "1"}, {"f.txt/inner", "x"}}},
        {"a folder entry where a file is", {{"ok.txt", "1"}, {"F.TXT/", ""}}},
    };
    for (const auto& c : cases) {
        const std::string archive = dir.file("clash.zip");
        makeArchive(archive, c.entries);
        EXPECT_EQ(rt::ZipArchive::extract(archive, "t"), 0) << c.what;
        EXPECT_EQ(tree(dir.path() / "t"), before) << c.what;
    }
    // Into a folder that does not exist yet: not even the folder is left behind.
    makeArchive(dir.file("clash.zip"), {{"ok.txt", "1"}, {"a", "x"}, {"a/b", "y"}});
    EXPECT_EQ(rt::ZipArchive::extract(dir.file("clash.zip"), "fresh"), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "fresh"));
}

TEST_F(ZipArchiveTest, DamagedDataInAnyEntryLeavesTheFolderAsItWas) {
    // Stored, not deflated, so the second entry's bytes can be found in the archive and damaged.
    const std::string archive = dir.file("damaged.zip");
    // 5 + 1000 + 4 = 1009 bytes, distinctive enough to be found in the raw archive.
    const std::string marked = "first" + std::string(1000, 'm') + "last";
    {
        int err = 0;
        zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(za, nullptr);
        // The list holds pointers to marked rather than copies of it: its elements die with the
        // loop, but libzip still reads the buffers in zip_close after that.
        for (const auto& [name, data] : {std::pair<std::string, const std::string*>{"ok.txt", &marked},
                                         {"b.txt", &marked}}) {
            zip_int64_t idx = zip_file_add(za, name.c_str(), zip_source_buffer(za, data->data(), data->size(), 0),
                                           ZIP_FL_ENC_UTF_8);
            ASSERT_GE(idx, 0);
            zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(za), 0);
    }
    std::string bytes = *rt::readAll(archive);
    // Searching again from behind the first copy finds the data of "b.txt".
    size_t second = bytes.find(marked, bytes.find(marked) + marked.size());
    ASSERT_NE(second, std::string::npos);
    // Offset 500 lies within the run of 'm', so one byte changes while all sizes stay the same,
    // and only the entry's checksum can tell.
    bytes[second + 500] = 'X';
    put(archive, bytes);
    put(dir.path() / "t" / "ok.txt", "old");
    EXPECT_EQ(rt::ZipArchive::extract(archive, "t"), 0);
    // "ok.txt" is intact in the archive and comes first, yet its old content must survive: no file
    // may be replaced until the data of every entry has been verified.
    EXPECT_EQ(tree(dir.path() / "t"), (std::map<std::string, std::string>{{"ok.txt", "old"}}));
}

TEST_F(ZipArchiveTest, OrdinaryFilesPassTheExpansionCheck) {
    // The high byte of a linear congruential sequence hardly compresses, and its fixed start value
    // gives the same bytes on every run. The unsigned arithmetic wraps at 32 bits by definition.
    std::string noise(3 << 20, '\0');
    uint32_t x = 12345;
    for (char& c : noise) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    const std::vector<Entry> entries = {
        {"noise.bin", noise},                                 // large, barely packs
        {"small zeros.bin", std::string(512 << 10, '\0')},  // packs far, but small
        {"text.txt", "第一行\r\n第二行\r\n"},
    };
    makeArchive(dir.file("fine.zip"), entries);
    // The 512 KiB of zeros packs as tightly as the refused archives do, whose zeros come to 3 MiB
    // in one entry and 1800 KiB over three; the expansion check has to weigh size as well as
    // ratio.
    ASSERT_EQ(rt::ZipArchive::extract(dir.file("fine.zip"), "out"), 1);
    std::map<std::string, std::string> expected;
    for (const auto& e : entries)
        expected[e.name] = e.data;
    EXPECT_EQ(tree(dir.path() / "out"), expected);
}

TEST_F(ZipArchiveTest, PackingAndUnpackingReportEveryEntry) {
    const fs::path src = dir.path() / "src";
    put(src / "empty.txt", "");
    put(src / "a.txt", "a");
    put(src / "x" / "b.bin", std::string(300000, 'b'));
    fs::create_directories(src / "空目录");
    struct Call {
        uint64_t done, total;
    };
    std::vector<Call> packed, unpacked;
    const std::string archive = (dir.path() / "a.zb").string();
    ASSERT_EQ(rt::ZipArchive::compressFolder(src.string(), archive,
                                             [&](uint64_t d, uint64_t t) { packed.push_back({d, t}); }),
              1);
    // Four entries: the three files and the empty folder; each done count is told, in order.
    std::vector<uint64_t> steps;
    // Packing may report the same done count more than once, so repeats are folded before the
    // order is checked. Folder "x" is not counted, because the file in it already implies it.
    for (const auto& c : packed) {
        EXPECT_EQ(c.total, 4u);
        if (steps.empty() || steps.back() != c.done) steps.push_back(c.done);
    }
    EXPECT_EQ(steps.back(), 4u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    for (uint64_t k = 1; k <= 4; ++k) EXPECT_NE(std::find(steps.begin(), steps.end(), k), steps.end()) << k;

    ASSERT_EQ(rt::ZipArchive::extract(archive, (dir.path() / "out").string(), {},
                                      [&](uint64_t d, uint64_t t) { unpacked.push_back({d, t}); }),
              1);
    // Unpacking is held to more than packing: exactly one call per entry, counting from 1 to 4
    // with no repeats.
    ASSERT_EQ(unpacked.size(), 4u);
    for (uint64_t k = 0; k < 4; ++k) {
        EXPECT_EQ(unpacked[k].done, k + 1);
        EXPECT_EQ(unpacked[k].total, 4u);
    }
    // A refused archive reports no entry as done.
    std::vector<Call> refused;
    // "ok.txt" comes before the bad name, so a report made while entries are still being checked
    // would be caught here.
    makeArchive((dir.path() / "bad.zip").string(), {{"ok.txt", "x"}, {"../x", "y"}});
    EXPECT_EQ(rt::ZipArchive::extract((dir.path() / "bad.zip").string(), (dir.path() / "out2").string(), {},
                                      [&](uint64_t d, uint64_t t) { refused.push_back({d, t}); }),
              0);
    EXPECT_TRUE(refused.empty());
}

}  // namespace
