/*
 * Pins down how INI files are read, edited and refused, comparing exact bytes on disk as well as
 * the values read back. Each test works in its own temporary folder, which also serves as the data
 * root against which bare and relative names are resolved. The tests put raw bytes in a file, go
 * through the static read and write calls, then compare the whole content, so a change to an
 * untouched line is noticed too. Key checks are declared outside any file object, so the test that
 * adds them also withdraws them at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        path = dir.file("t.ini");
    }
    // Binary mode keeps CR, LF and non-UTF-8 bytes as given. The temporary stream closes at the
    // end of the statement, so the file is complete before the next call opens it.
    void put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string content() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testsupport::TempDir dir;
    std::string path;
};

TEST_F(IniFileTest, Reads) {
    put("top=0\r\n"
        "[ABC]\r\n"
        "线型= 1\r\n"
        "empty=\r\n"
        " Key = v=w \r\n"
        "dup=first\r\n"
        "dup=second\n"
        "[]\n"
        "k=in empty section\r\n"
        "  [汇总（月）]  \r\n"
        "x=y\r\n"
        "[abc]\r\n"
        "later=hidden\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"abc", "线型", "", " 1"},          // header names fold ASCII case; values keep blanks
        {"ABC", "empty", "x", ""},          // "key=" is an empty value, not a missing one
        {"abc", "KEY", "", " v=w "},        // key trimmed, value is everything after the first "="
        {"abc", "dup", "", "first"},
        {"abc", "missing", "x", "x"},
        {"abc", "later", "x", "x"},         // only the first matching section counts
        {"", "k", "", "in empty section"},
        {"汇总（月）", "x", "", "y"},
        {"nosuch", "k", "d", "d"},
        {"abc", "top", "d", "d"},           // keys before any header belong to no section
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::IniFile::read(path, c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
    // A missing file reads like a missing key: the fallback comes back, and it is an empty string
    // when the caller gives none.
    EXPECT_EQ(rt::IniFile::read(dir.file("none.ini"), "a", "b", "x"), "x");
    EXPECT_EQ(rt::IniFile::read(dir.file("none.ini"), "a", "b"), "");
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndUseCrLf) {
    put("; note\n"
        "[a]\n"
        "k1=1\n"
        "\n"
        "[b]\r\n"
        "K=old\r\n"
        "tail=  keep  \r\n");
    // Section and key match without regard to ASCII case, and the spelling in the file stays:
    // "K=old" becomes "K= 1" under "[b]", with the leading blank of the value kept.
    EXPECT_TRUE(rt::IniFile::write(path, "B", "k", " 1"));
    // A new key goes after the last non-blank line of its section, so new1 lands behind k1 and
    // new2 behind new1, both ahead of the blank line that separates "[b]".
    EXPECT_TRUE(rt::IniFile::write(path, "a", "new1", "x"));
    EXPECT_TRUE(rt::IniFile::write(path, "a", "new2", ""));
    // The empty name is a section of its own. None exists yet, so a "[]" header is added at the
    // end of the file.
    EXPECT_TRUE(rt::IniFile::write(path, "", "k", "v"));
    // Lines that ended in a bare LF come out with CR LF as well, including the comment and the
    // blank line no write addressed.
    EXPECT_EQ(content(),
              "; note\r\n"
              "[a]\r\n"
              "k1=1\r\n"
              "new1=x\r\n"
              "new2=\r\n"
              "\r\n"
              "[b]\r\n"
              "K= 1\r\n"
              "tail=  keep  \r\n"
              "[]\r\n"
              "k=v\r\n");
    EXPECT_EQ(rt::IniFile::read(path, "b", "k"), " 1");
    EXPECT_EQ(rt::IniFile::read(path, "", "K"), "v");
}

TEST_F(IniFileTest, RefusesWhatWouldBreakTheFile) {
    put("[a]\r\nk=v\r\n");
    // Each entry would read back as something else. A line break in a value or section name would
    // start a new line, a key of blanks trims to nothing, and "k=x" with value "v" would be split
    // at the first "=" into key "k" and value "x=v".
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"a", "k", "two\r\nlines"}, {"a", "k", "lf\n"}, {"a", "k", "cr\r"},
        {"a", "", "v"},             {"a", "  ", "v"},   {"a", "k=x", "v"},
        {"a\nb", "k", "v"},
        // Not UTF-8 (GBK bytes, a lone byte): the next read would take the whole file for GBK.
        {"a", "k", "\xD5\xC5\xC8\xFD"}, {"a", "k\xFF", "v"}, {"\xB2\xCE", "k", "v"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(rt::IniFile::write(path, c.section, c.key, c.value)) << c.key << "=" << c.value;
    EXPECT_EQ(content(), "[a]\r\nk=v\r\n");
    EXPECT_EQ(rt::IniFile::read(path, "a", "k"), "v");
    // Chinese text in valid UTF-8 is accepted, so the refusals above concern the encoding and not
    // characters outside ASCII.
    EXPECT_TRUE(rt::IniFile::write(path, "a", "名称", "张三"));
    EXPECT_EQ(rt::IniFile::read(path, "a", "名称"), "张三");
    // Writing creates a missing file, but not the missing folder of a full path.
    EXPECT_FALSE(rt::IniFile::write(dir.file("nofolder/x.ini"), "a", "k", "v"));
}

TEST_F(IniFileTest, CreatesFileAndBareNamesGoToSettingsFolder) {
    EXPECT_TRUE(rt::IniFile::write("cspz.ini", "参数", "年度", "2024"));
    EXPECT_TRUE(fs::exists(dir.path() / "system" / "cspz.ini"));
    // The name in capitals finds the lower-case file, although file names on Linux are
    // case-sensitive.
    EXPECT_EQ(rt::IniFile::read("CSPZ.INI", "参数", "年度"), "2024");
    fs::create_directories(dir.path() / "spk");
    // A name with a folder part starts at the data root instead of its system folder. The
    // backslash counts as a separator, and "SPK" finds the existing "spk".
    EXPECT_TRUE(rt::IniFile::write("SPK\\x.ini", "s", "k", "v"));
    EXPECT_TRUE(fs::exists(dir.path() / "spk" / "x.ini"));
    EXPECT_TRUE(rt::IniFile::write(path, "s", "k", "v"));
    EXPECT_EQ(content(), "[s]\r\nk=v\r\n");
}

TEST_F(IniFileTest, LegacyGbkAndBom) {
    // "[参数]\r\n名称=张三\r\n" in GBK.
    put("[\xB2\xCE\xCA\xFD]\r\n\xC3\xFB\xB3\xC6=\xD5\xC5\xC8\xFD\r\n");
    EXPECT_EQ(rt::IniFile::read(path, "参数", "名称"), "张三");
    // Adding one key converts the whole file: the old GBK lines are written back as UTF-8, because
    // a file with both encodings could not be read as either.
    EXPECT_TRUE(rt::IniFile::write(path, "参数", "x", "1"));
    EXPECT_EQ(content(), "[参数]\r\n名称=张三\r\nx=1\r\n");

    // The byte order mark stands before the first "[", so it has to be skipped for that header to
    // be recognised. The next write drops it.
    put("\xEF\xBB\xBF[a]\nk=v\n");
    EXPECT_EQ(rt::IniFile::read(path, "a", "k"), "v");
    EXPECT_TRUE(rt::IniFile::write(path, "a", "k", "w"));
    EXPECT_EQ(content(), "[a]\r\nk=w\r\n");
}

TEST_F(IniFileTest, WriteKeysSetsSeveralSectionsInOneReplacement) {
    put("[a]\r\nk=old\r\n\r\n[b]\r\nx=1\r\n");
    // Entries apply in order, and later ones see earlier ones: "B/x" and "b/X" name the same key,
    // so "second" replaces "first". The new section "[c]" follows directly, with no blank line put
    // before it.
    EXPECT_TRUE(rt::IniFile::writeKeys(path, {{"a", "k", "new"},
                                              {"a", "n", "2"},
                                              {"c", "名称", "九折&特价"},
                                              {"B", "x", "first"},
                                              {"b", "X", "second"}}));
    EXPECT_EQ(content(), "[a]\r\nk=new\r\nn=2\r\n\r\n[b]\r\nx=second\r\n[c]\r\n名称=九折&特价\r\n");

    // One refused key refuses them all; nothing of the list reaches the file.
    const std::string before = content();
    // The first entry is valid by itself and would change k if entries were written one at a time.
    // An empty list also counts as a failure.
    EXPECT_FALSE(rt::IniFile::writeKeys(path, {{"a", "k", "changed"}, {"a", "bad", "two\nlines"}}));
    EXPECT_FALSE(rt::IniFile::writeKeys(path, {}));
    EXPECT_EQ(content(), before);
}

TEST_F(IniFileTest, ReadOnlyFileIsLeftAsItWas) {
    put("[a]\r\nk=v\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(rt::IniFile::writeKeys(path, {{"a", "k", "w"}, {"b", "x", "1"}}));
    EXPECT_FALSE(rt::IniFile::write(path, "a", "k", "w"));
    EXPECT_EQ(content(), "[a]\r\nk=v\r\n");
    // Adds the write bit and keeps the read bits. The same write then succeeds, so the permission
    // alone caused the refusals.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(rt::IniFile::write(path, "a", "k", "w"));
    EXPECT_EQ(content(), "[a]\r\nk=w\r\n");
}

}  // namespace

namespace {

// A declared key refuses its value on every write of a file of that name, with the check's words,
// and writes nothing else of that write; the most particular declaration of a key is the one run.
TEST_F(IniFileTest, DeclaredKeyChecksRefuseWholeWrites) {
    // Builds a check that accepts a value by returning nullopt and refuses it by returning the
    // words to report. The words are captured by copy because the check is kept after this call
    // has returned.
    const auto refuseTab = [](std::string words) {
        return [words](const std::string& v) -> std::optional<std::string> {
            if (v.find('\t') == std::string::npos) return std::nullopt;
            return words;
        };
    };
    rt::declareIniKeyCheck("T.INI", "名单", "名称", refuseTab("file section"));
    rt::declareIniKeyCheck("t.ini", "", "名称", refuseTab("file"));
    rt::declareIniKeyCheck("", "", "名称", refuseTab("any file"));
    put("[名单]\r\n名称=甲\r\n");
    const std::string before = content();
    struct Case {
        std::string path, section, words;
    };
    // The first case fits all three declarations and gets the one for file and section. Section
    // "其他" leaves the one for the file, and other.ini leaves the one for any file.
    for (const Case& c : {Case{path, "名单", "file section"}, Case{path, "其他", "file"},
                          Case{dir.file("other.ini"), "名单", "any file"}}) {
        // The harmless entry comes first, so the later checks on the content also show that it was
        // not written ahead of the refusal.
        EXPECT_FALSE(rt::IniFile::writeKeys(c.path, {{"甲", "k", "v"}, {c.section, "名称", "a\tb"}})) << c.words;
        EXPECT_EQ(rt::IniFile::lastRefusal(), c.words);
        // The same verdict is available without writing, and the key is trimmed before its check
        // is looked up.
        EXPECT_EQ(rt::iniKeyRefusal(c.path, c.section, " 名称 ", "a\tb"), c.words);
    }
    EXPECT_EQ(content(), before) << "a refused write changed the file";
    EXPECT_FALSE(fs::exists(dir.file("other.ini")));

    // An accepted write clears the words left by the earlier refusal.
    EXPECT_TRUE(rt::IniFile::write(path, "名单", "名称", "乙"));
    EXPECT_EQ(rt::IniFile::lastRefusal(), "");
    EXPECT_EQ(rt::IniFile::read(path, "名单", "名称"), "乙");
    // A write the line rules refuse is no declared refusal.
    EXPECT_FALSE(rt::IniFile::write(path, "名单", "名称", "a\nb"));
    EXPECT_EQ(rt::IniFile::lastRefusal(), "");

    // An empty check withdraws a declaration, and file and section must be those it was declared
    // with: "T.INI" goes with "名单", the other two with the empty section. Left in place, the
    // checks would also affect later tests in this process.
    for (const char* file : {"T.INI", "t.ini", ""}) rt::declareIniKeyCheck(file, file[0] == 'T' ? "名单" : "", "名称", {});
    EXPECT_TRUE(rt::IniFile::write(path, "名单", "名称", "a\tb"));
    EXPECT_EQ(rt::iniKeyRefusal(path, "名单", "名称", "a\tb"), std::nullopt);
}

}  // namespace
