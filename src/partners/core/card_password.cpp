#include "partners/core/card_password.h"

#include "runtime/data/data_cipher.h"

namespace partners {

namespace {

// The prefixes of the hash strings hashCardPassword writes (and of older algorithm choices).
bool isHashString(const std::string& stored) {
    return stored.rfind("$argon2id$", 0) == 0 || stored.rfind("$argon2i$", 0) == 0 || stored.rfind("$7$", 0) == 0;
}

// Compares without stopping at the first difference, so the time taken tells nothing about how
// much of a guess was right.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::string& longer = a.size() >= b.size() ? a : b;
    for (size_t i = 0; i < longer.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

}  // namespace

std::string hashCardPassword(const std::string& password) { return rt::hashPassword(password); }

bool verifyCardPassword(const std::string& stored, const std::string& password) {
    if (isHashString(stored)) return rt::verifyPassword(stored, password);
    return equalInConstantTime(stored, password);
}

}  // namespace partners
