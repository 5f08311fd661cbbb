#pragma once
// Matrix text read straight from a grid's data area.

#include <string>
#include <string_view>

#include "common/core/matrix_text.h"

namespace rt { class Grid; }

namespace common {

// The data area of a grid (row 0 and column 0 are titles; with skipSecondTitleRow row 1 is a
// second title row) as matrix text. A grid without data rows gives "".
std::string gridToText(const rt::Grid& grid, std::string_view rowSep, std::string_view cellSep,
                       bool skipSecondTitleRow);

}  // namespace common
