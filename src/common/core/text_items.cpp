/*
 * Cuts, splits, joins and trims separated texts by plain byte search. The two splitters that
 * return strings run the ones that return views and copy the result, so both forms agree on where
 * an item starts and ends. The views point into the caller's text and hold only as long as that
 * text does.
 */
#include "common/core/text_items.h"

#include "runtime/data/text_helpers.h"

namespace common {

std::string textMiddle(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    return rt::gbkMid(text, start, length);
}

std::vector<std::string_view> splitItemViews(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> items;
    if (separator.empty()) {
        items.push_back(text);
        return items;
    }
    size_t from = 0;
    // The piece after the last separator is pushed even when it is empty: "a,b," split at ","
    // gives "a", "b" and "".
    for (;;) {
        size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            items.push_back(text.substr(from));
            return items;
        }
        items.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

std::vector<std::string> splitItems(std::string_view text, std::string_view separator) {
    const std::vector<std::string_view> views = splitItemViews(text, separator);
    return {views.begin(), views.end()};
}

std::string_view splitItemView(std::string_view text, int n, std::string_view separator) {
    if (n < 1) return {};
    if (separator.empty()) return n == 1 ? text : std::string_view();
    size_t from = 0;
    for (int k = 1;; ++k) {
        const size_t at = text.find(separator, from);
        // This test comes before the end-of-text test, so the last item is found though no
        // separator follows it: in "a,b" item 2 is "b" and item 3 is empty.
        if (k == n) return at == std::string_view::npos ? text.substr(from) : text.substr(from, at - from);
        if (at == std::string_view::npos) return {};
        from = at + separator.size();
    }
}

std::string splitItem(std::string_view text, int n, std::string_view separator) {
    return std::string(splitItemView(text, n, separator));
}

std::string joinItems(const std::vector<std::string>& items, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) joined += separator;
        joined += items[i];
    }
    // The items "a" and "" joined with "," become "a, ", which splits back into "a" and " ". An
    // empty separator is left out because every text ends with it.
    if (!separator.empty() && joined.size() >= separator.size() &&
        std::string_view(joined).substr(joined.size() - separator.size()) == separator)
        joined += ' ';
    return joined;
}

std::string trimSpaces(std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

}  // namespace common
