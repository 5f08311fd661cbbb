/*
 * Builds the path of an account's file, checking the name first and then the normalized path; an
 * empty result means refusal.
 */
#include "accounting/core/account_files.h"

#include <filesystem>

#include "runtime/data/paths.h"

namespace accounting {

bool isPlainFileComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Unsigned, so bytes from 0x80 up, as in Chinese names, don't turn negative and count as
    // control characters.
    for (unsigned char ch : name)
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f) return false;
    return true;
}

std::string accountFilePath(const std::string& acctFolder, const std::string& account, const std::string& suffix) {
    if (!isPlainFileComponent(account)) return {};
    const std::string path = acctFolder + "\\" + account + suffix;
    // The name check keeps separators out; this keeps the result in the folder whatever the suffix.
    namespace fs = std::filesystem;
    const fs::path file = fs::path(rt::nativePath(path)).lexically_normal();
    const fs::path folder = fs::path(rt::nativePath(acctFolder)).lexically_normal();
    // With folder "hsk", a suffix "\..\..\x.edb" normalizes to a file above it, so the parents
    // differ.
    if (file.parent_path() != folder || file.filename() == "." || file.filename() == "..") return {};
    return path;
}

}  // namespace accounting
