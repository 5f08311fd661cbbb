#pragma once
// The shop settings file: "[section]" and "key=value" lines in a password-protected text file,
// read and written only through these two routines so every module sees the same rules.
//
// - A section runs from its header to the next line that, trimmed, looks like "[...]".
// - Section names match ASCII-case-insensitively against the line as it stands (untrimmed).
// - A key matches the text before the first "=", trimmed, byte for byte.
// - The value is everything after the first "=", blanks kept, so a value holding "=" reads back
//   whole.

#include <optional>
#include <string>
#include <vector>

namespace common {

// The value of key in section, else fallback. A missing file also gives fallback; a file that
// exists but cannot be opened with the password gives "".
std::string readIniKey(const std::string& fileName, const std::string& password, const std::string& section,
                       const std::string& key, const std::string& fallback = "");

// Sets key in section (adding the section or key when missing). False, with the file unchanged,
// when the name, section, key or value is blank, when the key holds "=", when any of them holds a
// line break, when a declared check of the key refuses the value (rt::declareIniKeyCheck, which
// rt::iniKeyRefusal words), or when the file cannot be opened or written.
bool writeIniKey(const std::string& fileName, const std::string& password, const std::string& section,
                 const std::string& key, const std::string& value);

// A bare file name lives in the settings folder; a name with a folder is a program path.
std::string resolveIniName(const std::string& fileName);

// The line rules on the plain text of a file, for the two routines above and their tests.
struct IniText {
    // One change: at byte `at` remove `remove` bytes and insert `lines` (each ended by CR LF).
    // endLastLineFirst: the text ends in an unterminated line that must be ended before inserting.
    struct Edit {
        size_t at = 0;
        size_t remove = 0;
        bool endLastLineFirst = false;
        std::vector<std::string> lines;
    };
    static std::optional<Edit> plan(const std::string& text, const std::string& section, const std::string& key,
                                    const std::string& value);
    static std::string apply(const std::string& text, const Edit& edit);
    // nullopt: section or key not present.
    static std::optional<std::string> find(const std::string& text, const std::string& section,
                                           const std::string& key);
    // The new text; nullopt when the arguments are refused.
    static std::optional<std::string> set(const std::string& text, const std::string& section,
                                          const std::string& key, const std::string& value);
    static bool acceptable(const std::string& section, const std::string& key, const std::string& value);
};

}  // namespace common
