/*
 * Checks what is handed to the external updater and when. updaterHandOver splits the window
 * caption into name and version and builds the package address. prepareUpdater first checks the
 * program, then writes those values to updata.ini and clears the old marker. The settings it works
 * from are read from the online update section of an ini file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/core/ini_keys.h"
#include "maintenance/core/online_update.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "support/data_root_test.h"

namespace {

using maintenance::OnlineUpdateSettings;

// Lengths are GBK bytes. ABCD and eight Chinese characters make 4 + 16 = 20, so the version starts
// right after them. A caption under 20 bytes is all name and leaves the version empty. Blanks and
// trailing slashes are dropped from the server before the fixed path is added, and an empty server
// gives an empty address.
TEST(UpdaterHandOver, NameIsTheCaptionsFirstTwentyBytesCutOnACharacter) {
    struct Case {
        const char* caption;
        const char* server;
        const char* name;
        const char* version;
        const char* address;
    } cases[] = {
        {"ABCD立店商业批零管理3.47.0.0", "https://upd.example", "ABCD立店商业批零管理", "3.47.0.0",
         "https://upd.example/other/updata/pavd.zip"},
        // The eleventh double-byte character would straddle byte 20: it goes to the version side.
        {"ABCDE立店商业批零管理3.47.0.0", "https://upd.example/", "ABCDE立店商业批零管", "理3.47.0.0",
         "https://upd.example/other/updata/pavd.zip"},
        {"立店服装鞋帽全面管理3.47.0.0", "", "立店服装鞋帽全面管理", "3.47.0.0", ""},
        {"短名", " https://u.example// ", "短名", "", "https://u.example/other/updata/pavd.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto h = maintenance::updaterHandOver(c.caption, c.server);
        EXPECT_EQ(h.name, c.name);
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.address, c.address);
    }
}

class PrepareUpdaterTest : public testsupport::DataRootTest {
protected:
    std::string root() const { return rt::dataRoot(); }
    std::string ini() const { return root() + "\\updata.ini"; }
};

TEST_F(PrepareUpdaterTest, StartsOnlyAnExecutableUpdaterAndWritesTheHandOverFirst) {
    // The marker shows how far a call got: a refused call must leave it, and a successful one
    // removes it.
    put("updata/updata.edb", "marker");
    put("tools/readme.txt", "text");
    put("tools/up.sh", "#!/bin/sh\n");
    ::chmod(at("tools/up.sh").c_str(), 0755);
    const std::string caption = "ABCD立店商业批零管理3.47.0.0";
    // No program, a missing one, a file without the execute bit and a folder. The folder needs its
    // own case, since folders usually carry that bit too.
    for (const char* program : {"", "tools\\missing", "tools\\readme.txt", "tools"}) {
        SCOPED_TRACE(program);
        OnlineUpdateSettings s{program, "https://upd.example", ""};
        // A preset value reveals whether a refused call writes to the output.
        std::string started = "unchanged";
        const auto r = maintenance::prepareUpdater(root(), caption, s, &started);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), "没有找到升级程序");
        EXPECT_EQ(started, "unchanged");
        EXPECT_FALSE(rt::exists(ini()));
        EXPECT_TRUE(rt::exists(root() + "\\updata\\updata.edb"));
    }

    OnlineUpdateSettings s{"tools\\up.sh", "https://upd.example", ""};
    std::string started;
    ASSERT_TRUE(maintenance::prepareUpdater(root(), caption, s, &started).ok);
    // The program comes back as written in the settings, still relative and with its backslash.
    EXPECT_EQ(started, "tools\\up.sh");
    EXPECT_FALSE(rt::exists(root() + "\\updata\\updata.edb"));
    EXPECT_EQ(rt::IniFile::read(ini(), "更新", "名称"), "ABCD立店商业批零管理");
    EXPECT_EQ(rt::IniFile::read(ini(), "更新", "更新地址"), "https://upd.example/other/updata/pavd.zip");
    EXPECT_EQ(rt::IniFile::read(ini(), "更新", "当前版本"), "3.47.0.0");
}

TEST_F(PrepareUpdaterTest, MakesTheUpdataFolderWhenMissing) {
    put("up.sh", "#!/bin/sh\n");
    ::chmod(at("up.sh").c_str(), 0700);
    ASSERT_FALSE(rt::isFolder(root() + "\\updata"));
    // The output pointer may be null. The caption is 2 + 8 = 10 bytes, so all of it becomes the
    // name.
    EXPECT_TRUE(maintenance::prepareUpdater(root(), "名3.47.0.0", {"up.sh", "", ""}, nullptr).ok);
    EXPECT_TRUE(rt::isFolder(root() + "\\updata"));
    // The default of a question mark would show up if the key had not been written.
    EXPECT_EQ(rt::IniFile::read(ini(), "更新", "名称", "?"), "名3.47.0.0");
}

TEST_F(PrepareUpdaterTest, SettingsAreReadFromTheOnlineUpdateSectionAndEmptyByDefault) {
    const std::string settings = root() + "\\lykt.ini";
    // Read before the file has any keys, so every field must fall back to empty.
    auto s = maintenance::readOnlineUpdateSettings(settings, "pw");
    EXPECT_EQ(s.updaterProgram, "");
    EXPECT_EQ(s.updateServer, "");
    EXPECT_EQ(s.manualServer, "");
    ASSERT_TRUE(common::writeIniKey(settings, "pw", "在线升级", "升级程序", "bin\\updater"));
    ASSERT_TRUE(common::writeIniKey(settings, "pw", "在线升级", "更新服务器", "https://upd.example"));
    ASSERT_TRUE(common::writeIniKey(settings, "pw", "在线升级", "说明书服务器", "https://doc.example"));
    s = maintenance::readOnlineUpdateSettings(settings, "pw");
    EXPECT_EQ(s.updaterProgram, "bin\\updater");
    EXPECT_EQ(s.updateServer, "https://upd.example");
    EXPECT_EQ(s.manualServer, "https://doc.example");
}

}  // namespace
