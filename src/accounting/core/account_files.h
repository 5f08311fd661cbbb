#pragma once
// Files named after an account: the two ledger tables of a multi-column account lie in the unit's
// folder as "<account>fzpz.edb" and "<account>fzpzmb.edb". An account name is typed by the user,
// so it becomes part of a path only when it is a plain file name that keeps the file in the folder.

#include <string>

namespace accounting {

// True for a name that can stand as one file name: not empty, "." or "..", and holding no "/",
// "\", NUL or other control character.
bool isPlainFileComponent(const std::string& name);

// "<acctFolder>\<account><suffix>", or "" when the account cannot name a file there: an empty
// name, one holding "/", "\", NUL or another control character, "." or "..", or a result that
// would not lie directly in acctFolder.
std::string accountFilePath(const std::string& acctFolder, const std::string& account, const std::string& suffix);

}  // namespace accounting
