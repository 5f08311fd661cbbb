#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Plain settings files. Every call reads the file from disk (no cache), so settings written by one
// window are seen by the next read anywhere. A name without a folder ("cspz.ini") lives in the
// settings folder; other paths are program paths.
//
// Values are raw: everything after the first "=" with blanks kept; readers trim where they compare.
// Section and key names match ASCII-case-insensitively; the first matching section and the first
// matching key in it win. Files are written as UTF-8 with CR LF; an old GBK file is read as GBK and
// comes out as UTF-8 at its next write. Lines the write does not touch keep their bytes.
struct IniKey {
    std::string section;
    std::string key;
    std::string value;
};

// What one key refuses to store: the words the write is refused with, nullopt when the value may
// be stored. A key that holds a name, a title or a list declares its check once, for every file
// of its file name (ASCII letters in either case, any folder), and every write of the key runs
// it, whoever writes it: a refused value is never stored, and nothing else of that write is.
// An empty section stands for every section (a key its callers keep in sections they name), an
// empty file name for every file; the most particular declaration of a key is the one run.
using IniKeyCheck = std::function<std::optional<std::string>(const std::string& value)>;
void declareIniKeyCheck(const std::string& fileName, const std::string& section, const std::string& key,
                        IniKeyCheck check);
// The words of the declared check that refuses this value of the key in a file at `path` (a
// program path or a settings name); nullopt when none refuses it.
std::optional<std::string> iniKeyRefusal(const std::string& path, const std::string& section, const std::string& key,
                                         const std::string& value);
// The words for the first key of the list a declared check refuses, in order.
std::optional<std::string> iniKeysRefusal(const std::string& path, const std::vector<IniKey>& keys);

class IniFile {
public:
    // The value, or `fallback` when the file, the section or the key is missing. "key=" gives "".
    static std::string read(const std::string& path, const std::string& section, const std::string& key,
                            const std::string& fallback = "");

    // Replaces the first matching key in place, or adds it after the section's last key, or adds the
    // section at the end. False for an empty key, a key with "=", a section, key or value with CR or
    // LF or that is not valid UTF-8, a value a declared key check refuses (lastRefusal says why), a
    // folder that does not exist, or a file marked read-only. The file is replaced atomically.
    static bool write(const std::string& path, const std::string& section, const std::string& key,
                      const std::string& value);

    // Sets every key, in order (a later one of the same section and key wins), in one replacement
    // of the file: either all of them are written or the file is left as it was. False on the
    // first key `write` would refuse, for an empty list, or when the file is marked read-only.
    static bool writeKeys(const std::string& path, const std::vector<IniKey>& keys);

    // The words of the declared key check that refused the last write on this thread (see
    // declareIniKeyCheck); empty when the last write was not refused by one.
    static std::string lastRefusal();

    // The native path a settings name refers to.
    static std::string resolve(const std::string& path);
};

}  // namespace rt
