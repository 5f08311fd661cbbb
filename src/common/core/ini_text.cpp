/*
 * Finds a key's value in settings text and works out the bytes to change when it is set, without
 * opening a file. The text is cut into lines that remember their byte offsets; find and plan then
 * walk those lines under the same section and key rules. The Edit from plan is either applied to a
 * string by apply, as set does, or carried out on the open file by writeIniKey. Its offsets hold
 * only for the exact text plan was given.
 */
#include "common/core/ini_keys.h"

#include <vector>

#include "common/core/text_items.h"

namespace common {

namespace {

// The view points into the string given to splitLines, so that string must outlive the lines and
// stay unchanged while they are used.
struct Line {
    size_t start = 0;   // byte offset of the text
    size_t length = 0;  // bytes of the text, without its line end
    size_t endLength = 0;  // 2 for CR LF, 1 for a lone LF, 0 for an unterminated last line
    std::string_view text;
};

// "a\r\nb" gives a (start 0, length 1, endLength 2) and b (start 3, length 1, endLength 0). A
// final line end adds no empty line after it.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t lf = text.find('\n', at);
        Line line;
        line.start = at;
        if (lf == std::string::npos) {
            line.length = text.size() - at;
            line.endLength = 0;
            at = text.size();
        } else {
            size_t end = lf;
            line.endLength = 1;
            // The end > at test keeps the look-back inside this line, which also covers a text
            // that begins with LF. A CR without an LF after it stays part of the line's text.
            if (end > at && text[end - 1] == '\r') {
                --end;
                line.endLength = 2;
            }
            line.length = end - at;
            at = lf + 1;
        }
        line.text = std::string_view(text).substr(line.start, line.length);
        lines.push_back(line);
    }
    return lines;
}

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The size test comes first because front and back need a non-empty text. "[]" counts as a header
// too.
bool isHeader(std::string_view line) {
    const std::string t = trimSpaces(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// Stricter than isHeader: an indented " [Shop]" ends the section above it, yet is not found as
// Shop.
bool matchesSection(std::string_view line, const std::string& section) {
    return asciiUpper(line) == asciiUpper("[" + section + "]");
}

// The line "size = 3" matches the key "size"; a line without "=" matches no key.
bool matchesKey(std::string_view line, const std::string& key) {
    const size_t eq = line.find('=');
    return eq != std::string_view::npos && trimSpaces(line.substr(0, eq)) == key;
}

bool hasBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// The first header of that name wins; a repeated section further down is neither read nor changed.
int findSection(const std::vector<Line>& lines, const std::string& section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (matchesSection(lines[i].text, section)) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::optional<std::string> IniText::find(const std::string& text, const std::string& section,
                                         const std::string& key) {
    const auto lines = splitLines(text);
    const int header = findSection(lines, section);
    if (header < 0) return std::nullopt;
    for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
        // Stops here so that a key of the same name in a later section is not taken for this one.
        if (isHeader(lines[i].text)) return std::nullopt;
        if (matchesKey(lines[i].text, key)) {
            const auto eq = lines[i].text.find('=');
            // A line "key=" gives an empty value, not nullopt, so readIniKey returns "" for it and
            // not its fallback.
            return std::string(lines[i].text.substr(eq + 1));
        }
    }
    return std::nullopt;
}

bool IniText::acceptable(const std::string& section, const std::string& key, const std::string& value) {
    if (trimSpaces(section).empty() || trimSpaces(key).empty() || trimSpaces(value).empty()) return false;
    // A key with "=" could never be found again; a line break would smuggle in lines of its own.
    if (key.find('=') != std::string::npos) return false;
    return !hasBreak(section) && !hasBreak(key) && !hasBreak(value);
}

// Setting k to 22 in section a of "[a]\r\nk=1\r\n" finds the key line at byte 5, removes 5 bytes
// (3 of text, 2 of line end) and inserts "k=22".
std::optional<IniText::Edit> IniText::plan(const std::string& text, const std::string& section,
                                           const std::string& key, const std::string& value) {
    if (!acceptable(section, key, value)) return std::nullopt;
    const auto lines = splitLines(text);
    const std::string keyLine = key + "=" + value;
    Edit edit;

    // Without endLastLineFirst the first added line would be joined to an unterminated last line.
    auto atEnd = [&](std::vector<std::string> add) {
        edit.at = text.size();
        edit.endLastLineFirst = !text.empty() && text.back() != '\n';
        edit.lines = std::move(add);
        return edit;
    };

    const int header = findSection(lines, section);
    if (header < 0) return atEnd({"[" + section + "]", keyLine});

    for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Blank lines before the next header stay above the new key, since the insertion point is
        // the header's own start.
        if (isHeader(line.text)) {
            // Just before the next header, so the key ends its own section.
            edit.at = line.start;
            edit.lines = {keyLine};
            return edit;
        }
        if (matchesKey(line.text, key)) {
            // The key keeps its spelling and blanks; only the value changes.
            edit.at = line.start;
            // The old line end goes too, because each inserted line brings its own CR LF; leaving
            // it would add a blank line.
            edit.remove = line.length + line.endLength;
            // Blanks before "=" stay and those after it go with the old value: "size = 3" set to 5
            // becomes "size =5".
            edit.lines = {std::string(line.text.substr(0, line.text.find('='))) + "=" + value};
            return edit;
        }
    }
    // The section is the last one in the text and lacks the key, so the end of the text is the end
    // of the section.
    return atEnd({keyLine});
}

// Follows the same order as writeIniKey does on the file: go to at, drop the removed bytes, end
// the last line if asked, then insert the lines.
std::string IniText::apply(const std::string& text, const Edit& edit) {
    std::string out = text.substr(0, edit.at);
    if (edit.endLastLineFirst) out += "\r\n";
    for (const auto& l : edit.lines) out += l + "\r\n";
    out += text.substr(edit.at + edit.remove);
    return out;
}

std::optional<std::string> IniText::set(const std::string& text, const std::string& section,
                                        const std::string& key, const std::string& value) {
    auto edit = plan(text, section, key, value);
    if (!edit) return std::nullopt;
    return apply(text, *edit);
}

}  // namespace common
