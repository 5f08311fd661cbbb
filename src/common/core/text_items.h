#pragma once
// Separated-text routines every module uses the same way: a byte piece of a text, one item of a
// separated text, items joined back with the trailing-separator rule.

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The separators of the texts a bill is held in: "$" between the fields of its header and between
// its lines, "￥" between the cells of a line. Nothing escapes them, so no value a bill's header or
// lines take (a party, a warehouse, a person, a goods' code or name, a unit) may hold either.
inline constexpr const char* kBillTextSeparators = "$￥";

// `length` GBK bytes from byte `start` (1 = first byte), cut on character boundaries.
std::string textMiddle(std::string_view text, int start, int length);

// All items of text split at separator (a separator of several bytes is matched whole).
// The empty text gives one empty item, as a split always does.
std::vector<std::string> splitItems(std::string_view text, std::string_view separator);
// The same items as views into text, for a reader that only looks at them: a long listing
// splits several fields of every record, and copying each item was most of its cost.
std::vector<std::string_view> splitItemViews(std::string_view text, std::string_view separator);

// Item n (1 = first) of text split at separator; "" when the text has fewer than n items.
std::string splitItem(std::string_view text, int n, std::string_view separator);
std::string_view splitItemView(std::string_view text, int n, std::string_view separator);

// Items joined with separator. When the result ends with the separator (the last item is empty
// or ends with it) one space is appended, so a reader that drops a trailing empty item still
// finds every item.
std::string joinItems(const std::vector<std::string>& items, std::string_view separator);

// Blanks trimmed at both ends (ASCII space only, as the stored texts use).
std::string trimSpaces(std::string_view text);

}  // namespace common
