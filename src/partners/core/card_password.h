#pragma once
// The stored-value card password is kept only as a salted hash in 储值密码.

#include <string>

namespace partners {

// A salted password hash string of the password (the interactive limits of the hash); "" only when
// the system is out of memory.
std::string hashCardPassword(const std::string& password);

// Whether password matches what 储值密码 holds. A stored value that is no hash string (data
// written before passwords were hashed) is compared as plain text, in constant time.
bool verifyCardPassword(const std::string& stored, const std::string& password);

}  // namespace partners
