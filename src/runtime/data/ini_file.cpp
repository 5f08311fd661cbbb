#include "runtime/data/ini_file.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/legacy_codepage.h"
#include "runtime/data/paths.h"

namespace rt {

namespace {

std::string decodeText(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    if (isValidUtf8(bytes))
        return bytes;
    if (auto text = decodeCp936(bytes))
        return *text;
    return bytes;  // neither encoding: keep the bytes rather than lose the file
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        size_t contentEnd = (end > start && text[end - 1] == '\r') ? end - 1 : end;
        lines.push_back(text.substr(start, contentEnd - start));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    return lines;
}

std::string_view trimIniBlanks(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool headerName(std::string_view line, std::string_view& name) {
    std::string_view t = trimIniBlanks(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = t.substr(1, t.size() - 2);
    return true;
}

bool keyOf(std::string_view line, std::string_view& key, size_t& eq) {
    eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trimIniBlanks(line.substr(0, eq));
    return true;
}

// Index range [begin, end) of the lines of the first section named `section`, begin being the header.
bool findSection(const std::vector<std::string_view>& lines, std::string_view section, size_t& begin, size_t& end) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (headerName(lines[i], name) && asciiEqualNoCase(name, section)) {
            begin = i;
            end = lines.size();
            for (size_t k = i + 1; k < lines.size(); ++k) {
                if (headerName(lines[k], name)) {
                    end = k;
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

namespace {

// Declared key checks by (file name, section, key), the names ASCII-folded as the reads match them.
struct IniKeyChecks {
    std::mutex lock;
    std::map<std::tuple<std::string, std::string, std::string>, IniKeyCheck> byKey;
};

IniKeyChecks& iniKeyChecks() {
    static IniKeyChecks checks;
    return checks;
}

thread_local std::string lastIniRefusal;

}  // namespace

void declareIniKeyCheck(const std::string& fileName, const std::string& section, const std::string& key,
                        IniKeyCheck check) {
    IniKeyChecks& d = iniKeyChecks();
    std::lock_guard<std::mutex> hold(d.lock);
    auto at = std::make_tuple(asciiLower(fileNameOf(fileName)), asciiLower(section), asciiLower(key));
    if (check)
        d.byKey[std::move(at)] = std::move(check);
    else
        d.byKey.erase(at);
}

std::optional<std::string> iniKeyRefusal(const std::string& path, const std::string& section, const std::string& key,
                                         const std::string& value) {
    IniKeyCheck check;
    {
        IniKeyChecks& d = iniKeyChecks();
        std::lock_guard<std::mutex> hold(d.lock);
        if (d.byKey.empty()) return std::nullopt;
        const std::string file = asciiLower(fileNameOf(path)), k = asciiLower(trimIniBlanks(key));
        // The most particular declaration wins: this file's section, this file, then any file.
        const std::string sec = asciiLower(section);
        for (const auto& at : {std::make_tuple(file, sec, k), std::make_tuple(file, std::string(), k),
                               std::make_tuple(std::string(), sec, k), std::make_tuple(std::string(), std::string(), k)}) {
            auto it = d.byKey.find(at);
            if (it == d.byKey.end()) continue;
            check = it->second;
            break;
        }
        if (!check) return std::nullopt;
    }
    return check(value);
}

std::optional<std::string> iniKeysRefusal(const std::string& path, const std::vector<IniKey>& keys) {
    for (const auto& k : keys)
        if (auto refusal = iniKeyRefusal(path, k.section, k.key, k.value)) return refusal;
    return std::nullopt;
}

std::string IniFile::lastRefusal() { return lastIniRefusal; }

std::string IniFile::resolve(const std::string& path) {
    if (path.find('\\') == std::string::npos && path.find('/') == std::string::npos)
        return nativePath(settingsFolder() + path);
    return nativePath(path);
}

std::string IniFile::read(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& fallback) {
    assertUiThread();
    auto bytes = readAll(resolve(path));
    if (!bytes)
        return fallback;
    std::string text = decodeText(std::move(*bytes));
    auto lines = splitLines(text);
    size_t begin, end;
    if (!findSection(lines, section, begin, end))
        return fallback;
    std::string_view wanted = trimIniBlanks(key);
    for (size_t i = begin + 1; i < end; ++i) {
        std::string_view k;
        size_t eq;
        if (keyOf(lines[i], k, eq) && asciiEqualNoCase(k, wanted))
            return std::string(lines[i].substr(eq + 1));
    }
    return fallback;
}

namespace {

bool acceptable(const IniKey& k) {
    if (trimIniBlanks(k.key).empty() || k.key.find('=') != std::string::npos || hasLineBreak(k.key) ||
        hasLineBreak(k.value) || hasLineBreak(k.section))
        return false;
    // One line that is not UTF-8 would make the next read take the whole file for GBK, and every
    // key written as UTF-8 would then read as missing.
    return isValidUtf8(k.section) && isValidUtf8(k.key) && isValidUtf8(k.value);
}

// Sets one key in the file's text in memory: replaces the first matching key in place, or adds it
// after the section's last key, or adds the section at the end.
std::string withKey(const std::string& text, const IniKey& k) {
    std::string_view wantedKey = trimIniBlanks(k.key);
    auto lines = splitLines(text);

    std::string newLine = k.key + "=" + k.value;
    std::string replaced;
    size_t insertAt = lines.size();
    bool replace = false;
    bool newSection = false;

    size_t begin, end;
    if (findSection(lines, k.section, begin, end)) {
        insertAt = begin + 1;
        for (size_t i = begin + 1; i < end; ++i) {
            std::string_view key;
            size_t eq;
            if (!keyOf(lines[i], key, eq))
                continue;
            if (asciiEqualNoCase(key, wantedKey)) {
                replaced = std::string(lines[i].substr(0, eq + 1)) + k.value;
                insertAt = i;
                replace = true;
                break;
            }
            insertAt = i + 1;  // new keys go after the last key, ahead of trailing blank lines
        }
    } else {
        newSection = true;
    }

    std::string out;
    out.reserve(text.size() + newLine.size() + k.section.size() + 8);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == insertAt && !newSection) {
            out += replace ? replaced : newLine;
            out += "\r\n";
            if (replace)
                continue;
        }
        out += lines[i];
        out += "\r\n";
    }
    if (!newSection && insertAt == lines.size()) {
        out += newLine;
        out += "\r\n";
    }
    if (newSection) {
        out += "[" + k.section + "]\r\n";
        out += newLine;
        out += "\r\n";
    }
    return out;
}

// A settings file marked read-only stays as it is, even for a user (root) whom the file system
// would let replace it: the replacement goes through a rename, which ignores the file's own bits.
bool markedReadOnly(const std::string& nativeTarget) {
    struct stat st;
    return ::stat(nativeTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

}  // namespace

bool IniFile::write(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    return writeKeys(path, {IniKey{section, key, value}});
}

bool IniFile::writeKeys(const std::string& path, const std::vector<IniKey>& keys) {
    assertUiThread();
    lastIniRefusal.clear();
    if (keys.empty())
        return false;
    // The declared checks come first: a value they refuse is told in their words, even one that
    // the line rules would refuse too (a line break).
    if (auto refusal = iniKeysRefusal(path, keys)) {
        lastIniRefusal = std::move(*refusal);
        return false;
    }
    for (const auto& k : keys)
        if (!acceptable(k))
            return false;
    std::string target = resolve(path);
    if (markedReadOnly(target))
        return false;
    std::string text;
    if (auto bytes = readAll(target))
        text = decodeText(std::move(*bytes));
    for (const auto& k : keys)
        text = withKey(text, k);
    return writeAll(target, text);
}

}  // namespace rt
