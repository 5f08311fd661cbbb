#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Authenticated encryption of short texts under a key text. The same text encrypts differently each
// time (random nonce); only decrypt(encrypt(x)) == x is promised. Anything that is not a ciphertext
// made under the same key, including a tampered one, decrypts to nullopt.
class DataCipher {
public:
    static std::string encrypt(std::string_view text, std::string_view keyText);
    static std::optional<std::string> decrypt(std::string_view bytes, std::string_view keyText);
};

// Slow salted hashes for operator and card passwords, so a copied table reveals none of them.
// hashPassword gives "" only when the system is out of memory.
std::string hashPassword(std::string_view text);
bool verifyPassword(std::string_view hash, std::string_view text);

// Makes sure libsodium is initialised; every entry point of the cipher code calls it.
void ensureSodium();

}  // namespace rt
