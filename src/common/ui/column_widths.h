#pragma once
// Grid windows remember their column widths as a list of number texts, one per column.

#include <string>
#include <vector>

namespace rt { class Grid; }

namespace common {

// Sets column i - 1 of the grid from entry i of defaults (useDefaults) or of stored, for every
// entry of stored. A default list shorter than stored leaves the remaining columns as they are.
// Returns the number of stored entries.
int applyColumnWidths(rt::Grid& grid, const std::vector<std::string>& stored,
                      const std::vector<std::string>& defaults, bool useDefaults);

}  // namespace common
