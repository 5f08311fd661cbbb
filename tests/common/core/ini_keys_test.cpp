/*
 * Checks reading and writing single ini values in a file under a password, in a plain file and
 * through a bare file name. Each test works in a temporary folder that the fixture also makes the
 * data root. Results are compared through readIniKey and on the file itself, so a reader and a
 * writer that agree on a wrong form still fail.
 */
#include <gtest/gtest.h>

#include "common/core/ini_keys.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

class IniKeysTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir.str()); }
    // The root is not held by the fixture, so it is cleared here, before dir is destroyed.
    void TearDown() override { rt::setDataRoot(""); }
    std::string path() const { return dir.str() + "\\lykt.ini"; }
    testsupport::TempDir dir;
};

TEST_F(IniKeysTest, FileIsEncipheredAndReadsBackOnlyWithItsPassword) {
    EXPECT_EQ(common::readIniKey(path(), "pw", "标题控制", "纵向", "一级参数"), "一级参数");  // no file yet
    ASSERT_TRUE(common::writeIniKey(path(), "pw", "标题控制", "纵向", "颜色"));
    ASSERT_TRUE(common::writeIniKey(path(), "pw", "标题控制", "横向", "尺码"));
    ASSERT_TRUE(common::writeIniKey(path(), "pw", "自动备份", "备份时间1", "2024年5月9日 18:00:00"));

    const auto raw = rt::readAll(path());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->find("标题控制"), std::string::npos);
    EXPECT_EQ(raw->find("颜色"), std::string::npos);

    EXPECT_EQ(common::readIniKey(path(), "pw", "标题控制", "纵向", "x"), "颜色");
    EXPECT_EQ(common::readIniKey(path(), "pw", "标题控制", "横向", "x"), "尺码");
    // The section exists but this key does not, so the default comes back.
    EXPECT_EQ(common::readIniKey(path(), "pw", "自动备份", "备份时间2", "none"), "none");
    // A wrong password gives the empty text, not the default, and changes nothing.
    EXPECT_EQ(common::readIniKey(path(), "wrong", "标题控制", "纵向", "x"), "");
    EXPECT_FALSE(common::writeIniKey(path(), "wrong", "标题控制", "纵向", "y"));
    EXPECT_EQ(common::readIniKey(path(), "pw", "标题控制", "纵向", "x"), "颜色");
}

TEST_F(IniKeysTest, PlainFileKeepsTheExactLinesAndRefusesBlankValues) {
    ASSERT_TRUE(rt::writeAll(path(), "[A]\r\n k = v\r\n[B]\r\nb=1"));
    // "a" matches [A], and just the part after "=" is replaced: " k = v" becomes " k =new".
    ASSERT_TRUE(common::writeIniKey(path(), "", "a", "k", "new"));
    ASSERT_TRUE(common::writeIniKey(path(), "", "A", "n", "2"));
    // The text ends without a line break, so one has to go in before the new key: "b=1" becomes
    // "b=1\r\nc=3\r\n".
    ASSERT_TRUE(common::writeIniKey(path(), "", "B", "c", "3"));
    EXPECT_FALSE(common::writeIniKey(path(), "", "B", "b", "   "));
    EXPECT_FALSE(common::writeIniKey("", "", "B", "b", "1"));
    EXPECT_EQ(rt::readAll(path()).value_or(""), "[A]\r\n k =new\r\nn=2\r\n[B]\r\nb=1\r\nc=3\r\n");
    EXPECT_EQ(common::readIniKey(path(), "", "B", "b", "x"), "1");
}

TEST_F(IniKeysTest, BareNamesLiveInTheSettingsFolder) {
    ASSERT_TRUE(common::writeIniKey("bare.ini", "", "S", "k", "v"));
    EXPECT_TRUE(rt::exists(rt::settingsFolder() + "/bare.ini"));
    EXPECT_EQ(common::readIniKey("bare.ini", "", "S", "k"), "v");
}

}  // namespace
