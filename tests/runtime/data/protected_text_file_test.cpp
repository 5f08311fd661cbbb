/*
 * Checks a text file edited by byte position and stored encrypted when a password is given. Edits
 * are made on an open file object and reach the disk at close or in the destructor, so the tests
 * end the object's scope before they look at the raw bytes. Text is compared through a fresh
 * object, which shows that the stored form can be read back and not just the state in memory.
 * Failed opens, unchanged files and read-only use must leave the bytes on disk alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/data/paths.h"
#include "runtime/data/protected_text_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class ProtectedTextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        path = dir.file("lykt.ini");
    }
    std::string raw() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void putRaw(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // Puts "|" after each line so that line boundaries show in one string. The marker for a failed
    // open keeps it apart from an empty file, which gives "".
    std::string plainText(const std::string& password) {
        rt::ProtectedTextFile f;
        if (!f.openRead(path, password))
            return "<cannot open>";
        std::string all;
        while (!f.eof())
            all += f.readLine() + "|";
        return all;
    }
    testsupport::TempDir dir;
    std::string path;
};

TEST_F(ProtectedTextFileTest, EditsKeepEveryOtherByte) {
    const std::string pw = "口令";
    {
        rt::ProtectedTextFile f;
        // Opening for writing accepts a missing file and starts empty, hence at its end. Each
        // insert leaves the position behind the new line, so the three lines keep their order.
        ASSERT_TRUE(f.openReadWrite(path, pw));
        EXPECT_TRUE(f.eof());
        EXPECT_TRUE(f.insertLine("[系统]"));
        EXPECT_TRUE(f.insertLine("名称=张三"));
        EXPECT_TRUE(f.insertLine("end=1"));
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(raw().substr(0, 6), "LZPT1\n");
    EXPECT_EQ(raw().find("张三"), std::string::npos) << "the text must not be readable on disk";
    EXPECT_EQ(plainText(pw), "[系统]|名称=张三|end=1|");

    {
        // Replace the middle line the way a key writer does: find it, delete its bytes, insert.
        rt::ProtectedTextFile f;
        ASSERT_TRUE(f.openReadWrite(path, pw));
        f.readLine();
        // Taken before the read because readLine moves past the line. Positions count bytes:
        // "[系统]" is 8 bytes plus CR LF, so this is 10.
        size_t at = f.position();
        std::string line = f.readLine();
        EXPECT_EQ(line, "名称=张三");
        ASSERT_TRUE(f.setPosition(at));
        EXPECT_TRUE(f.deleteBytes(line.size() + 2));  // UTF-8 bytes of the line plus CR LF
        EXPECT_TRUE(f.insertLine("名称=李四五"));
        // The old line took 13 + 2 bytes and the new one takes 16 + 2, so the rest moved by 3.
        // Reading "end=1" next shows that the position follows the inserted line and the tail is
        // whole.
        EXPECT_EQ(f.readLine(), "end=1");
        f.moveToEnd();
        EXPECT_TRUE(f.eof());
        EXPECT_TRUE(f.insertLine("追加"));
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(plainText(pw), "[系统]|名称=李四五|end=1|追加|");
}

TEST_F(ProtectedTextFileTest, OpenFailures) {
    {
        rt::ProtectedTextFile f;
        EXPECT_FALSE(f.openRead(path, "pw")) << "read needs an existing file";
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(f.openReadWrite(dir.file("nofolder/x.ini"), "pw"));
        ASSERT_TRUE(f.openReadWrite(path, "pw"));
        f.insertLine("secret=1");
    }  // the destructor writes back
    // Read only after the scope above has closed, since the insert is not on disk before the
    // destructor has run.
    const std::string good = raw();

    // The password differs only in case, the flipped byte by one bit at unchanged length, and the
    // 30 bytes still include the 6-byte mark, so recognising the mark is not enough to open a
    // file.
    struct Case {
        const char* what;
        std::string bytes;
        std::string password;
    } cases[] = {
        {"wrong password", good, "PW"},
        {"empty password on an encrypted file", good, ""},
        {"flipped byte", [&] { auto b = good; b[b.size() - 3] ^= 1; return b; }(), "pw"},
        {"truncated", good.substr(0, 30), "pw"},
    };
    for (const auto& c : cases) {
        putRaw(c.bytes);
        rt::ProtectedTextFile f;
        EXPECT_FALSE(f.openRead(path, c.password)) << c.what;
        EXPECT_FALSE(f.openReadWrite(path, c.password)) << c.what;
        EXPECT_EQ(raw(), c.bytes) << c.what << ": a failed open must not touch the file";
    }
}

TEST_F(ProtectedTextFileTest, PlainFilesAndMigration) {
    putRaw("a=1\nb=2\r\n");
    EXPECT_EQ(plainText(""), "a=1|b=2|");
    EXPECT_EQ(plainText("pw"), "a=1|b=2|") << "an old plain file is readable under a password";
    {
        // A password alone does not convert a plain file: without an edit, close succeeds and
        // leaves the bytes, mixed line endings included.
        rt::ProtectedTextFile f;
        ASSERT_TRUE(f.openReadWrite(path, "pw"));
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(raw(), "a=1\nb=2\r\n") << "nothing changed, nothing written";
    {
        rt::ProtectedTextFile f;
        ASSERT_TRUE(f.openReadWrite(path, "pw"));
        f.moveToEnd();
        f.insertLine("c=3");
    }
    EXPECT_EQ(raw().substr(0, 6), "LZPT1\n") << "encrypted at its first write";
    EXPECT_EQ(plainText("pw"), "a=1|b=2|c=3|");

    fs::path plain = dir.path() / "lykt" / "lykt.ini";
    // The folder is made first because opening for writing does not create one. The relative name
    // with a backslash is resolved under the data root, and the empty password keeps the text
    // plain.
    fs::create_directories(plain.parent_path());
    {
        rt::ProtectedTextFile f;
        ASSERT_TRUE(f.openReadWrite("lykt\\lykt.ini", ""));
        f.insertLine("用户=1");
    }
    std::ifstream in(plain, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "用户=1\r\n");
}

TEST_F(ProtectedTextFileTest, ReadOnlyRefusesEdits) {
    // The content is 3 bytes long, so position 3 is the end and valid, while 4 lies beyond it and
    // is refused. Moving is allowed in read-only mode; inserting and deleting are not.
    putRaw("x\r\n");
    rt::ProtectedTextFile f;
    ASSERT_TRUE(f.openRead(path, ""));
    EXPECT_FALSE(f.insertLine("y"));
    EXPECT_FALSE(f.deleteBytes(1));
    EXPECT_FALSE(f.setPosition(4));
    EXPECT_TRUE(f.setPosition(3));
    EXPECT_TRUE(f.eof());
    EXPECT_TRUE(f.close());
    EXPECT_EQ(raw(), "x\r\n");
}

}  // namespace
