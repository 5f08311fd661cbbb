#pragma once
// Checks of what a user typed into a settings window before anything is written. A setting's
// readers take its value as a number, a list item or a name; a value they cannot use is refused
// with "填写有误：" and the field's label, so every settings window refuses alike and its readers
// never meet a text they would misread (an "abc" read as 0, a "|" that splits one item into two).
// One rule per kind of value: amount, ratio or factor, count (wholeNumberRefusal), month, list item
// and a name unique in its list.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/rule_result.h"

namespace common {

inline constexpr const char* kBadEntryPrefix = "填写有误：";
inline constexpr double kNoUpperBound = std::numeric_limits<double>::infinity();

// "填写有误：" + the label, its trailing "：" or ":" left out.
std::string badEntryMessage(const std::string& label);

// The refusal of a box that must hold a whole number of at least `least` (blanks around it do not
// count); nullopt when it does. An empty box passes only when emptyAllowed. This is the count rule.
std::optional<std::string> wholeNumberRefusal(const std::string& label, const std::string& text, int least = 0,
                                              bool emptyAllowed = false);

// An amount: a plain decimal (the one a number cell takes) of 0 or more.
std::optional<std::string> amountRefusal(const std::string& label, const std::string& text, bool emptyAllowed = false);

// A ratio or factor: a plain decimal from 0 to `most`.
std::optional<std::string> ratioRefusal(const std::string& label, const std::string& text, double most = kNoUpperBound,
                                        bool emptyAllowed = false);

// A percentage a size is changed by (the size times 1 + p / 100): a plain decimal above -100, so
// that every size it scales stays above 0. An empty box passes: it changes nothing.
std::optional<std::string> percentChangeRefusal(const std::string& label, const std::string& text);

// A month: a whole number from 1 to 12.
std::optional<std::string> monthRefusal(const std::string& label, const std::string& text);

// One item of a stored list: not empty (unless emptyAllowed) and free of every character of
// `separators`, which would split it when the list is read back. "填写有误：<label>不能为空" or
// "填写有误：<label>不能含“|”" (the first separator found).
std::optional<std::string> listItemRefusal(const std::string& label, const std::string& text,
                                           std::string_view separators, bool emptyAllowed = false);

// The refusal of a text to be stored that holds a character it may not: the first, in text
// order, that is a control character below U+0020 (unless controlsAllowed) or one of `separators`
// (each one UTF-8 character). "填写有误：<label>不能含“&”", or "…不能含换行" for a line break,
// "…不能含制表符" for a tab and "…不能含控制字符" for the others, which cannot be shown.
std::optional<std::string> heldCharacterRefusal(const std::string& label, const std::string& text,
                                                std::string_view separators, bool controlsAllowed = false);

// The names of one list, each a list item as above and none twice (blanks around a name count as
// none): the position of the first name refused and its message; a repeat gives
// "填写有误：<label>“<name>”重复" at its second place. With emptyAllowed an empty name (a blank row)
// passes and is compared with none.
struct ListEntryRefusal {
    std::size_t index = 0;
    std::string message;
};
std::optional<ListEntryRefusal> uniqueNamesRefusal(const std::string& label, const std::vector<std::string>& names,
                                                   std::string_view separators = {}, bool emptyAllowed = false);

// A grid of typed texts checked column by column: the rule of a column gives the refusal of a cell.
struct CellRule {
    int column = 0;
    std::function<std::optional<std::string>(const std::string& text)> refusal;
};
struct CellRefusal {
    int row = 0;     // index into the rows checked
    int column = 0;
    std::string message;
};
// The first refused cell in row order, then rule order; a row shorter than a rule's column holds
// an empty text there.
std::optional<CellRefusal> firstRefusedCell(const std::vector<std::vector<std::string>>& rows,
                                            const std::vector<CellRule>& rules);

// The rows with the cells of `columns` as the number text the number rules read
// (rt::plainNumberText): a number typed in full-width digits ("０．７") is stored as the plain
// number ("0.7") every reader of the table and every print then shows. For cells the rules above
// took as numbers; a row shorter than a column is left as it is.
std::vector<std::vector<std::string>> withPlainNumbers(std::vector<std::vector<std::string>> rows,
                                                       const std::vector<int>& columns);

// The refusal as the result a window shows: a warning, nothing written.
RuleResult refusalResult(const std::string& message);

}  // namespace common
