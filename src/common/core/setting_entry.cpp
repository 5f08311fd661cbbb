#include "common/core/setting_entry.h"

#include <algorithm>
#include <set>

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace common {

std::string badEntryMessage(const std::string& label) {
    std::string shown = label;
    for (const std::string colon : {"：", ":"})
        if (shown.size() >= colon.size() && shown.compare(shown.size() - colon.size(), colon.size(), colon) == 0)
            shown.erase(shown.size() - colon.size());
    return kBadEntryPrefix + shown;
}

std::optional<std::string> wholeNumberRefusal(const std::string& label, const std::string& text, int least,
                                              bool emptyAllowed) {
    const std::string t = rt::plainNumberText(text);
    if (t.empty()) {
        if (emptyAllowed) return std::nullopt;
        return badEntryMessage(label);
    }
    // Digits only: a sign, a point or an exponent is no whole number a printout can use, and nine
    // digits keep the value inside an int.
    if (t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return badEntryMessage(label);
    if (std::stoi(t) < least) return badEntryMessage(label);
    return std::nullopt;
}

namespace {

// A plain decimal from `least` to `most`, read as the readers read it (rt::textToNumber, which
// gives 0 for anything that is not a plain decimal: so such a text is refused, not stored).
std::optional<std::string> numberRefusal(const std::string& label, const std::string& text, double least, double most,
                                         bool emptyAllowed) {
    const std::string t = rt::plainNumberText(text);
    if (t.empty()) {
        if (emptyAllowed) return std::nullopt;
        return badEntryMessage(label);
    }
    if (!rt::isPlainNumber(t)) return badEntryMessage(label);
    const double value = rt::textToNumber(t);
    if (value < least || value > most) return badEntryMessage(label);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> amountRefusal(const std::string& label, const std::string& text, bool emptyAllowed) {
    return numberRefusal(label, text, 0, kNoUpperBound, emptyAllowed);
}

std::optional<std::string> ratioRefusal(const std::string& label, const std::string& text, double most,
                                        bool emptyAllowed) {
    return numberRefusal(label, text, 0, most, emptyAllowed);
}

std::optional<std::string> percentChangeRefusal(const std::string& label, const std::string& text) {
    const std::string t = rt::plainNumberText(text);
    if (t.empty()) return std::nullopt;
    if (!rt::isPlainNumber(t) || !(rt::textToNumber(t) > -100)) return badEntryMessage(label);
    return std::nullopt;
}

std::optional<std::string> monthRefusal(const std::string& label, const std::string& text) {
    if (auto refusal = wholeNumberRefusal(label, text, 1)) return refusal;
    if (std::stoi(rt::plainNumberText(text)) > 12) return badEntryMessage(label);
    return std::nullopt;
}

namespace {

// The first character of `separators` (each one UTF-8 character or byte) that `text` holds.
std::optional<std::string> separatorIn(const std::string& text, std::string_view separators) {
    for (size_t i = 0; i < separators.size();) {
        const auto lead = static_cast<unsigned char>(separators[i]);
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string one(separators.substr(i, n));
        if (text.find(one) != std::string::npos) return one;
        i += n;
    }
    return std::nullopt;
}

std::string shownSeparator(const std::string& s) {
    if (s == "\r" || s == "\n") return "换行";
    if (s == "\t") return "制表符";
    if (s.size() == 1 && static_cast<unsigned char>(s[0]) < 0x20) return "控制字符";
    return "“" + s + "”";
}

size_t utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

std::optional<std::string> heldCharacterRefusal(const std::string& label, const std::string& text,
                                                std::string_view separators, bool controlsAllowed) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = std::min(utf8Length(lead), text.size() - i);
        const std::string_view one(text.data() + i, n);
        const bool control = lead < 0x20 && !controlsAllowed;
        bool separator = false;
        for (size_t j = 0; !separator && j < separators.size();) {
            const size_t m = utf8Length(static_cast<unsigned char>(separators[j]));
            separator = separators.substr(j, m) == one;
            j += m;
        }
        if (control || separator) return badEntryMessage(label) + "不能含" + shownSeparator(std::string(one));
        i += n;
    }
    return std::nullopt;
}

std::optional<std::string> listItemRefusal(const std::string& label, const std::string& text,
                                           std::string_view separators, bool emptyAllowed) {
    if (trimSpaces(text).empty()) {
        if (emptyAllowed) return std::nullopt;
        return badEntryMessage(label) + "不能为空";
    }
    if (auto s = separatorIn(text, separators)) return badEntryMessage(label) + "不能含" + shownSeparator(*s);
    return std::nullopt;
}

std::optional<ListEntryRefusal> uniqueNamesRefusal(const std::string& label, const std::vector<std::string>& names,
                                                   std::string_view separators, bool emptyAllowed) {
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        if (auto refusal = listItemRefusal(label, names[i], separators, emptyAllowed)) return ListEntryRefusal{i, *refusal};
        const std::string name = trimSpaces(names[i]);
        if (name.empty()) continue;
        if (!seen.insert(name).second) return ListEntryRefusal{i, badEntryMessage(label) + "“" + name + "”重复"};
    }
    return std::nullopt;
}

std::optional<CellRefusal> firstRefusedCell(const std::vector<std::vector<std::string>>& rows,
                                            const std::vector<CellRule>& rules) {
    static const std::string kNoText;
    for (size_t r = 0; r < rows.size(); ++r)
        for (const CellRule& rule : rules) {
            const auto c = static_cast<size_t>(rule.column);
            const std::string& text = c < rows[r].size() ? rows[r][c] : kNoText;
            if (auto refusal = rule.refusal(text)) return CellRefusal{static_cast<int>(r), rule.column, *refusal};
        }
    return std::nullopt;
}

std::vector<std::vector<std::string>> withPlainNumbers(std::vector<std::vector<std::string>> rows,
                                                       const std::vector<int>& columns) {
    for (auto& row : rows)
        for (const int column : columns) {
            const auto c = static_cast<size_t>(column);
            if (column >= 0 && c < row.size()) row[c] = rt::plainNumberText(row[c]);
        }
    return rows;
}

RuleResult refusalResult(const std::string& message) {
    return RuleResult::failure(message, NoticeIcon::Warning, "提示");
}

}  // namespace common
