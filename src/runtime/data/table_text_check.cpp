// Text checks: what the files of one table name refuse to store in their text fields, declared by
// whoever defines the table and run by every write that is handed new values.

#include <map>
#include <mutex>

#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace {

struct TextCheckDeclarations {
    std::mutex lock;
    std::map<std::string, TextCheck> byName;  // ASCII-folded file name
};

TextCheckDeclarations& textCheckDeclarations() {
    static TextCheckDeclarations d;
    return d;
}

// The file name of a program or native path, ASCII letters folded to lower case.
std::string textCheckFileName(const std::string& pathOrName) {
    std::string name = fileNameOf(pathOrName);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

void declareTextCheck(const std::string& fileName, TextCheck check) {
    TextCheckDeclarations& d = textCheckDeclarations();
    std::lock_guard<std::mutex> hold(d.lock);
    if (check)
        d.byName[textCheckFileName(fileName)] = std::move(check);
    else
        d.byName.erase(textCheckFileName(fileName));
}

std::string TableSession::lastRefusal() const { return s_->refusal; }

namespace detail {

TextChecks::TextChecks(const std::string& nativePath) {
    TextCheckDeclarations& d = textCheckDeclarations();
    std::lock_guard<std::mutex> hold(d.lock);
    if (d.byName.empty()) return;
    // Every write asks, and most ask for the file the last one wrote: its name is found once.
    thread_local std::string lastPath, lastName;
    if (nativePath != lastPath) {
        lastName = textCheckFileName(nativePath);
        lastPath = nativePath;
    }
    auto it = d.byName.find(lastName);
    if (it != d.byName.end()) check_ = it->second;
}

std::optional<std::string> TextChecks::refusal(const FieldMeta& field, const Value& value) const {
    if (!check_ || (field.kind != FieldKind::Text && field.kind != FieldKind::Memo)) return std::nullopt;
    if (value.type() != Value::Type::Text) return std::nullopt;
    return check_(FieldDef{field.name, field.kind, field.width}, *value.rawText());
}

}  // namespace detail

}  // namespace rt
