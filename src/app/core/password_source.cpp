/*
 * Supplies the passwords for the table files and the settings files, kept in the main context as
 * enciphered pieces with one key. The source comes from the security settings file when it is
 * complete and can be deciphered, otherwise from the built-in values. prepareTablePasswordSource
 * has to fill the context before tablePassword or settingsPassword is called.
 */
#include "app/core/password_source.h"

#include "common/core/module_context.h"

#include "common/core/text_items.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/ini_file.h"

namespace app {

namespace {

// The source every installation had before the setting existed; existing table files and
// settings files are protected with these passwords.
constexpr const char* kBuiltInKey = "ld-pieces-7f3a91c2";
constexpr const char* kBuiltInPieces[4] = {
    "9df3e9014f463f33e4aa724e2db3bb5a0f83037382fe9495a206e33c978a840aca5a1793e8137f4d20fd4ebd00e6155bfbbc8245d1",
    "538f487ddf3af780d9c3e4a679bfff31c33cd3f8323e0d645ef4b8230e6bb5b2805e75cfb2ee8c023d7555bcbc931539f5675b363b",
    "e92279ee83fd999067ebd432ba709f48c2bbc8b5e145994023d3440179a55f58a5f81347e7446d31812b6511df643e6e6f75c6e04f",
    "771e3a61709855be708f920a446683c99f4831197c99f022f2656614df286f47c61158679825ace7815d7cf6d33df69acd17cd5a8c",
};

constexpr const char* kSourceSection = "密码来源";
constexpr const char* kPiecesKey = "片段";
constexpr const char* kKeyKey = "密钥";
constexpr const char* kAdminSection = "管理员";
constexpr const char* kAdminPasswordKey = "初始密码";
constexpr const char* kDefaultAdminPassword = "903";


PasswordSource builtInSource() {
    PasswordSource s;
    s.key = kBuiltInKey;
    for (const char* p : kBuiltInPieces) s.pieces.emplace_back(p);
    return s;
}

// item1 counts from 1. A number outside the list gives an empty string, which is also the result
// while the context holds no pieces.
std::string piece(const MainContext& ctx, size_t item1) {
    if (item1 < 1 || item1 > ctx.dbKeyPieces.size()) return {};
    return decipherPiece(ctx.dbKeyPieces[item1 - 1], ctx.dbPieceKey);
}

}  // namespace

PasswordSource builtInPasswordSource() { return builtInSource(); }

PasswordSource loadPasswordSource() {
    const std::string pieces = common::trimSpaces(rt::IniFile::read(kSecuritySettingsFile, kSourceSection, kPiecesKey));
    const std::string key = rt::IniFile::read(kSecuritySettingsFile, kSourceSection, kKeyKey);
    // Pieces and key belong together, so if either is missing both come from the built-in source
    // and the two are not mixed.
    if (pieces.empty() || key.empty()) return builtInSource();
    PasswordSource s;
    s.key = key;
    s.pieces = common::splitItems(pieces, "|");
    // A source that cannot give both passwords would lock the shop out of its own files.
    if (s.pieces.size() < 2) return builtInSource();
    // Just the first two pieces are tested, since piece 1 gives the settings password and piece 2
    // the table password. The hex check comes first because decrypt needs the decoded bytes.
    for (size_t i = 0; i < 2; ++i)
        if (!common::hexToBytes(s.pieces[i]) || !rt::DataCipher::decrypt(*common::hexToBytes(s.pieces[i]), s.key)) return builtInSource();
    return s;
}

void prepareTablePasswordSource(MainContext& ctx) {
    PasswordSource s = loadPasswordSource();
    ctx.dbKeyPieces = std::move(s.pieces);
    ctx.dbPieceKey = std::move(s.key);
}

std::string decipherPiece(const std::string& piece, const std::string& key) { return common::decipherPiece(piece, key); }

// Produces the form loadPasswordSource accepts as a piece: the encrypted password written as hex,
// which cannot contain the "|" separator.
std::string encipherPiece(const std::string& password, const std::string& key) {
    return common::bytesToHex(rt::DataCipher::encrypt(password, key));
}

std::string tablePassword(const MainContext& ctx) { return piece(ctx, 2); }
std::string settingsPassword(const MainContext& ctx) { return piece(ctx, 1); }

std::string initialAdminPassword() {
    const std::string value = rt::IniFile::read(kSecuritySettingsFile, kAdminSection, kAdminPasswordKey, kDefaultAdminPassword);
    // The default passed to read is not relied on alone: an empty value also gives the default
    // password.
    return value.empty() ? std::string(kDefaultAdminPassword) : value;
}

}  // namespace app
