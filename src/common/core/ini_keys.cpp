#include "common/core/ini_keys.h"

#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/protected_text_file.h"

namespace common {

namespace {

// The file's text as it stands, line ends included, rebuilt from the line reads.
std::string readWhole(rt::ProtectedTextFile& file) {
    std::string text;
    file.setPosition(0);
    while (!file.eof()) {
        const size_t before = file.position();
        const std::string line = file.readLine();
        const size_t used = file.position() - before;
        text += line;
        if (used >= line.size() + 2)
            text += "\r\n";
        else if (used == line.size() + 1)
            text += "\n";
        if (used == 0) break;  // never spin on a reader that does not move
    }
    return text;
}

}  // namespace

std::string resolveIniName(const std::string& fileName) {
    if (fileName.find_first_of("\\/") == std::string::npos) return rt::settingsFolder() + "/" + fileName;
    return fileName;
}

std::string readIniKey(const std::string& fileName, const std::string& password, const std::string& section,
                       const std::string& key, const std::string& fallback) {
    const std::string path = resolveIniName(fileName);
    // A shop that has never saved a setting has no file yet; its callers' defaults apply.
    if (!rt::exists(path)) return fallback;
    rt::ProtectedTextFile file;
    if (!file.openRead(path, password)) return {};
    const std::string text = readWhole(file);
    file.close();
    auto value = IniText::find(text, section, key);
    return value ? *value : fallback;
}

bool writeIniKey(const std::string& fileName, const std::string& password, const std::string& section,
                 const std::string& key, const std::string& value) {
    if (trimSpaces(fileName).empty() || !IniText::acceptable(section, key, value)) return false;
    // The key's declared rule holds here as in the plain settings files.
    if (rt::iniKeyRefusal(fileName, section, key, value)) return false;
    const std::string path = resolveIniName(fileName);
    rt::ProtectedTextFile file;
    if (!file.openReadWrite(path, password)) return false;
    const std::string text = readWhole(file);
    const auto edit = IniText::plan(text, section, key, value);
    if (!edit) {
        file.close();
        return false;
    }
    bool ok = file.setPosition(edit->at);
    if (ok && edit->remove) ok = file.deleteBytes(edit->remove);
    if (ok && edit->endLastLineFirst) ok = file.insertLine("");
    for (const auto& line : edit->lines)
        if (ok) ok = file.insertLine(line);
    const bool written = file.close();
    return ok && written;
}

}  // namespace common
