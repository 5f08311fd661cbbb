#include "common/core/text_items.h"

#include "runtime/data/text_helpers.h"

namespace common {

std::string textMiddle(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    return rt::gbkMid(text, start, length);
}

std::vector<std::string> splitItems(std::string_view text, std::string_view separator) {
    std::vector<std::string> items;
    if (separator.empty()) {
        items.emplace_back(text);
        return items;
    }
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            items.emplace_back(text.substr(from));
            return items;
        }
        items.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

std::string splitItem(std::string_view text, int n, std::string_view separator) {
    if (n < 1) return {};
    auto items = splitItems(text, separator);
    if (static_cast<size_t>(n) > items.size()) return {};
    return items[static_cast<size_t>(n) - 1];
}

std::string joinItems(const std::vector<std::string>& items, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) joined += separator;
        joined += items[i];
    }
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
