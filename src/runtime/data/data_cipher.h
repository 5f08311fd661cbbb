#pragma once

#include <cstddef>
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

// What one hash costs (Argon2id passes and memory). The program hashes at libsodium's interactive
// cost, what a login can wait for. Test runs hash hundreds of passwords whose strength nobody
// relies on: with SHOPDESK_PASSWORD_HASH_COST=minimum they hash at libsodium's minimum, but only in
// test mode (SHOPDESK_TEST_MODE=1), so a stray variable on a shop's machine weakens no stored
// password. Verifying reads the cost from the hash itself, so hashes of either cost verify.
struct PasswordHashCost {
    unsigned long long passes = 0;
    std::size_t memoryBytes = 0;
    bool operator==(const PasswordHashCost&) const = default;
};
PasswordHashCost interactivePasswordHashCost();
PasswordHashCost minimumPasswordHashCost();
PasswordHashCost passwordHashCostFrom(const char* cost, const char* testMode);
PasswordHashCost passwordHashCost();   // from the environment
bool verifyPassword(std::string_view hash, std::string_view text);

// Makes sure libsodium is initialised; every entry point of the cipher code calls it.
void ensureSodium();

}  // namespace rt
