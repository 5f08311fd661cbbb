/*
 * Checks where the application's passwords come from: pieces enciphered under a key, held in the
 * context and opened on request. Settings are written into a temporary data root, the context is
 * prepared from them, and the passwords read back are compared. With no usable setting, built-in
 * values are expected.
 */
#include <gtest/gtest.h>

#include "app/core/main_context.h"
#include "app/core/password_source.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

class PasswordSourceTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir.str()); }
    // Runs before the fixture's members are destroyed, so the root stops pointing at the folder
    // before `dir` goes.
    void TearDown() override { rt::setDataRoot(""); }
    void setSetting(const std::string& section, const std::string& key, const std::string& value) {
        // ASSERT_TRUE needs a void function; a failure leaves this helper, not the calling test.
        ASSERT_TRUE(rt::IniFile::write(app::kSecuritySettingsFile, section, key, value));
    }
    testsupport::TempDir dir;
};

TEST_F(PasswordSourceTest, BuiltInSourceGivesTwoDistinctPasswords) {
    app::MainContext ctx;
    app::prepareTablePasswordSource(ctx);
    // Must stop the test on failure, since piece 1 is indexed below.
    ASSERT_EQ(ctx.dbKeyPieces.size(), 4u);
    const std::string table = app::tablePassword(ctx), settings = app::settingsPassword(ctx);
    EXPECT_FALSE(table.empty());
    EXPECT_FALSE(settings.empty());
    EXPECT_NE(table, settings);
    // Neither password appears in the context in the clear.
    for (const auto& p : ctx.dbKeyPieces) {
        EXPECT_EQ(p.find(table), std::string::npos);
        EXPECT_EQ(p.find(settings), std::string::npos);
    }
    EXPECT_EQ(app::decipherPiece(ctx.dbKeyPieces[1], ctx.dbPieceKey), table);
    EXPECT_EQ(app::decipherPiece(ctx.dbKeyPieces[1], "wrong key"), "");
}

TEST_F(PasswordSourceTest, TheSettingReplacesTheSourceAndABadOneFallsBack) {
    const auto builtIn = app::builtInPasswordSource();
    const std::string key = "site key";
    setSetting("密码来源", "密钥", key);
    // Piece 0 carries the settings password and piece 1 the table password; x and y stay
    // unenciphered, yet the source is accepted.
    setSetting("密码来源", "片段",
               app::encipherPiece("S-pass", key) + "|" + app::encipherPiece("T-pass", key) + "|x|y");
    app::MainContext ctx;
    app::prepareTablePasswordSource(ctx);
    EXPECT_EQ(app::settingsPassword(ctx), "S-pass");
    EXPECT_EQ(app::tablePassword(ctx), "T-pass");

    // Pieces the key cannot open would lock the shop out of its files: the built-in source applies.
    setSetting("密码来源", "片段", "00ff|abcd");
    // Reuses the filled context, so falling back must overwrite the S-pass and T-pass pieces.
    app::prepareTablePasswordSource(ctx);
    EXPECT_EQ(ctx.dbPieceKey, builtIn.key);
    EXPECT_EQ(ctx.dbKeyPieces, builtIn.pieces);
}

TEST_F(PasswordSourceTest, InitialAdministratorPasswordIsASetting) {
    // Nothing is written yet, so this is the default.
    EXPECT_EQ(app::initialAdminPassword(), "903");
    setSetting("管理员", "初始密码", "x7!");
    EXPECT_EQ(app::initialAdminPassword(), "x7!");
}

}  // namespace
