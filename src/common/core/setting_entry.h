#pragma once
// Checks of what a user typed into a print settings box before anything is written: a value that
// would break a stored list or a printout is refused with "填写有误：" and the box's label.

#include <optional>
#include <string>

namespace common {

inline constexpr const char* kBadEntryPrefix = "填写有误：";

// "填写有误：" + the label, its trailing "：" or ":" left out.
std::string badEntryMessage(const std::string& label);

// The refusal of a box that must hold a whole number of at least `least` (blanks around it do not
// count); nullopt when it does. An empty box passes only when emptyAllowed.
std::optional<std::string> wholeNumberRefusal(const std::string& label, const std::string& text, int least = 0,
                                              bool emptyAllowed = false);

}  // namespace common
