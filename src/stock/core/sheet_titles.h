#pragma once
// The three tab titles of a stock sheet's detail panel. They are stored inside the detail text,
// which separates its fields with "※" and the titles with "|", so a title may hold neither.

#include <array>
#include <optional>
#include <string>

namespace stock {

using SheetTitles = std::array<std::string, 3>;

// The message that refuses the titles, or nothing when they may be taken as typed.
std::optional<std::string> sheetTitleRefusal(const SheetTitles& titles);

}  // namespace stock
