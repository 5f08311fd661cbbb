/*
 * Answers a module's questions about rights and passwords from its copy of the context. A password
 * is made on each call: piece picks the stored hex item, hexToBytes decodes it and the cipher
 * opens it with dbPieceKey, so no deciphered text is kept in the context.
 */
#include "common/core/module_context.h"

#include <optional>

#include "runtime/data/data_cipher.h"

namespace common {

// An odd length or a character that is no hex digit refuses the whole text; "4a" gives the single
// byte 74.
std::optional<std::string> hexToBytes(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::string bytesToHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned, since a negative char would index outside digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Bad hex and a failed decryption both come back as an empty text.
std::string decipherPiece(const std::string& piece, const std::string& key) {
    const auto bytes = hexToBytes(piece);
    if (!bytes) return {};
    auto plain = rt::DataCipher::decrypt(*bytes, key);
    return plain ? *plain : std::string();
}

bool ModuleContext::hasRight(const std::string& name) const {
    // A name without a flag at its position is not granted, so rightFlags may be shorter than
    // rightNames.
    for (size_t i = 0; i < rightNames.size(); ++i)
        if (rightNames[i] == name) return i < rightFlags.size() && rightFlags[i];
    return false;
}

std::string ModuleContext::piece(int item1) const {
    return item1 >= 1 && static_cast<int>(dbKeyPieces.size()) >= item1 ? dbKeyPieces[item1 - 1] : std::string();
}

std::string ModuleContext::tablePassword() const { return decipherPiece(piece(2), dbPieceKey); }
std::string ModuleContext::settingsPassword() const { return decipherPiece(piece(1), dbPieceKey); }

}  // namespace common
