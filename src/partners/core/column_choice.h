#pragma once
// Which columns of a list are shown: a column is hidden by the width 0 in the list's width list,
// so the choice is read from and written back to that list.

#include <string>
#include <vector>

namespace partners {

// The list cut or padded with empty items to count items.
std::vector<std::string> fittedItems(std::vector<std::string> items, int count);

// One flag per item: shown unless the item is exactly "0" (an empty item counts as shown).
std::vector<bool> shownColumns(const std::vector<std::string>& widths);

// The width list after the user's choice: an unchecked column becomes "0"; a checked column that
// was hidden gets its re-show width; the other widths stay as they are.
std::vector<std::string> chosenWidths(const std::vector<bool>& checked, std::vector<std::string> current,
                                      const std::vector<std::string>& reshow);

}  // namespace partners
