/*
 * Encrypts texts with libsodium's secretbox and hashes passwords with its password hashing
 * functions. Encrypting and decrypting derive the same key from the key text and share one byte
 * layout: nonce, then authentication tag and ciphertext. The hashing cost is read from the
 * environment at each hash, while verifying relies on the stored hash alone.
 */
#include "runtime/data/data_cipher.h"

#include <sodium.h>

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace rt {

namespace {

// Hashes a key text of any length down to the fixed size secretbox needs. No salt is mixed in,
// since decrypt() must reach the same key from the text alone.
struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    explicit Key(std::string_view keyText) {
        crypto_generichash(bytes, sizeof bytes, reinterpret_cast<const unsigned char*>(keyText.data()),
                           keyText.size(), nullptr, 0);
    }
    // sodium_memzero is used because a compiler may drop a plain memset on an object about to die.
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

}  // namespace

void ensureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        // sodium_init() returns 1 when the library is already initialised, so only a negative
        // result is a failure.
        if (sodium_init() < 0)
            std::abort();  // no safe random source: nothing can be encrypted
    });
}

std::string DataCipher::encrypt(std::string_view text, std::string_view keyText) {
    ensureSodium();
    Key key(keyText);
    // With a 24 byte nonce and a 16 byte tag, a 5 byte text becomes 45 bytes.
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // Every message needs a fresh nonce, as reuse under one key would expose relations between
    // texts. It travels in front because decrypt() needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(text.data()),
                          text.size(), nonce, key.bytes);
    return out;
}

std::optional<std::string> DataCipher::decrypt(std::string_view bytes, std::string_view keyText) {
    ensureSodium();
    // Keeps the unsigned subtractions below from wrapping. Exactly 40 bytes pass and can hold an
    // encrypted empty text.
    if (bytes.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    Key key(keyText);
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* boxed = nonce + crypto_secretbox_NONCEBYTES;
    size_t boxedLen = bytes.size() - crypto_secretbox_NONCEBYTES;
    std::string plain(boxedLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), boxed, boxedLen, nonce,
                                   key.bytes) != 0)
        return std::nullopt;
    return plain;
}

PasswordHashCost interactivePasswordHashCost() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost minimumPasswordHashCost() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHashCost passwordHashCostFrom(const char* cost, const char* testMode) {
    // Both pointers are tested before use because getenv() gives null for an unset variable, which
    // a string_view must not be built from.
    const bool inTestMode = testMode && std::string_view(testMode) == "1";
    if (inTestMode && cost && std::string_view(cost) == "minimum")
        return minimumPasswordHashCost();
    return interactivePasswordHashCost();
}

PasswordHashCost passwordHashCost() {
    return passwordHashCostFrom(std::getenv("SHOPDESK_PASSWORD_HASH_COST"), std::getenv("SHOPDESK_TEST_MODE"));
}

std::string hashPassword(std::string_view text) {
    ensureSodium();
    const PasswordHashCost cost = passwordHashCost();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.data(), text.size(), cost.passes, cost.memoryBytes) != 0)
        return {};
    return out;
}

bool verifyPassword(std::string_view hash, std::string_view text) {
    ensureSodium();
    // An empty hash, which hashPassword() returns on failure, matches no password. The upper limit
    // leaves room for the terminating zero that the zeroed buffer supplies.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    return crypto_pwhash_str_verify(stored, text.data(), text.size()) == 0;
}

}  // namespace rt
