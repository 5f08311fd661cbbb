#pragma once
// Where the table password and the settings password come from. Neither is kept in the clear:
// the context holds enciphered items and a key, and each password is deciphered at the moment
// it is needed. The items and key live in a local setting so an installation can change them;
// when the setting is absent the built-in source keeps existing data files readable.

#include <string>
#include <vector>

#include "app/core/main_context.h"

namespace app {

// The plain settings file (under the settings folder) that may hold the password source and the
// initial administrator password.
inline constexpr const char* kSecuritySettingsFile = "shopdesk.ini";

struct PasswordSource {
    std::vector<std::string> pieces;  // four enciphered items, as stored (hex text)
    std::string key;
};

// The source from the setting, else the built-in one. Never fails: a malformed setting falls back
// to the built-in source so the program keeps opening its own files.
PasswordSource loadPasswordSource();

// The source the program shipped with; the template tables the build writes carry its passwords.
PasswordSource builtInPasswordSource();

// Fills ctx.dbKeyPieces and ctx.dbPieceKey.
void prepareTablePasswordSource(MainContext& ctx);

// Deciphers one item with the key; "" when it cannot be deciphered. For modules that are handed
// an enciphered item and the key instead of a password.
std::string decipherPiece(const std::string& piece, const std::string& key);

// Item 2 of the pieces: opens every table file.
std::string tablePassword(const MainContext& ctx);
// Item 1 of the pieces: opens the shop settings file.
std::string settingsPassword(const MainContext& ctx);

// Enciphers a password text as an item for a password source (the setting's tool and tests).
std::string encipherPiece(const std::string& password, const std::string& key);

// The password the built-in administrator starts with ("903" unless the installation sets another).
std::string initialAdminPassword();

}  // namespace app
