/*
 * Reads and rewrites a list's width texts on copies, with the exact text "0" as the one mark of a
 * hidden column.
 */
#include "partners/core/column_choice.h"

namespace partners {

std::vector<std::string> fittedItems(std::vector<std::string> items, int count) {
    items.resize(static_cast<size_t>(count < 0 ? 0 : count));
    return items;
}

std::vector<bool> shownColumns(const std::vector<std::string>& widths) {
    std::vector<bool> shown;
    shown.reserve(widths.size());
    for (const std::string& w : widths) shown.push_back(w != "0");
    return shown;
}

std::vector<std::string> chosenWidths(const std::vector<bool>& checked, std::vector<std::string> current,
                                      const std::vector<std::string>& reshow) {
    // Padding keeps current[i] in range below; widths beyond the flags stay as they are.
    if (current.size() < checked.size()) current.resize(checked.size());
    for (size_t i = 0; i < checked.size(); ++i) {
        // With checked {false, true}, current {"80", "0"} and reshow {"", "60"} the result is
        // {"0", "60"}.
        if (!checked[i]) current[i] = "0";
        else if (current[i] == "0") current[i] = i < reshow.size() ? reshow[i] : std::string();
    }
    return current;
}

}  // namespace partners
