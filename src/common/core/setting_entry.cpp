#include "common/core/setting_entry.h"

#include <algorithm>

#include "common/core/text_items.h"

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
    const std::string t = trimSpaces(text);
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

}  // namespace common
