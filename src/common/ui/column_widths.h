#pragma once
// Grid windows remember their column widths as a list of number texts, one per column, in key
// 设置列宽 of the section named by the window's caption in their module's dycc.ini. They read the
// list when they open and write it back when they go, but only after the user resized a column.

#include <string>
#include <utility>
#include <vector>

namespace rt {
class Grid;
class TableSession;
}

namespace common {

inline constexpr const char* kColumnWidthKey = "设置列宽";

// Sets column i - 1 of the grid from entry i of defaults (useDefaults) or of stored, for every
// entry of stored. A default list shorter than stored leaves the remaining columns as they are.
// Returns the number of stored entries.
int applyColumnWidths(rt::Grid& grid, const std::vector<std::string>& stored,
                      const std::vector<std::string>& defaults, bool useDefaults);

// The saved and the default width lists, both cut or padded with empty entries to columnCount.
// The saved list is the key's value, or defaultText when the key is missing.
std::pair<std::vector<std::string>, std::vector<std::string>> restoreColumnWidths(
    const std::string& iniPath, const std::string& section, const std::string& key, const std::string& defaultText,
    int columnCount);

// The grid's column-resized event: the column's present width becomes entry column + 1 of widths
// and changed is set. Column -1 (no column) and columns beyond the list change nothing.
void recordColumnWidth(const rt::Grid& grid, int column, std::vector<std::string>& widths, bool& changed);

// A window going away: when changed, writes widths joined by "," (a list that would end with ","
// gets a space) into 设置列宽 of the section. Nothing is written otherwise. False only when a
// write was due and failed.
bool saveColumnWidthsOnClose(const std::string& iniPath, const std::string& section,
                             const std::vector<std::string>& widths, bool changed);

// The same after closing every table the window's session holds open, for the windows that own
// their module's tables while they are up.
bool closeAndSaveColumnWidths(rt::TableSession& session, const std::string& iniPath, const std::string& section,
                              const std::vector<std::string>& widths, bool changed);

}  // namespace common
