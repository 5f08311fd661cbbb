#pragma once
// The page settings a list grid prints with, kept in a section of its module's dycc.ini: seven
// margins in key 边距文本 and the title with its font in key 标题二项.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr const char* kPrintMarginsKey = "边距文本";
inline constexpr const char* kPrintTitleKey = "标题二项";
// left, right, top, bottom, page header, page footer, gap between the title and the table
inline constexpr const char* kDefaultPrintMargins = "80,30,80,20,60,60,30";
inline constexpr const char* kDefaultPrintTitleFont = "黑体,24";
inline constexpr int kPrintMarginCount = 7;

struct GridPrintPage {
    std::string title, font;
    int fontSize = 0;
    std::array<int, kPrintMarginCount> margins{};
};

// text split at separator and cut or padded with empty items to exactly n items.
std::vector<std::string> fittedItems(std::string_view text, std::string_view separator, int n);

// 标题二项 when the section has none: the caller's title, the default face and size.
std::string defaultPrintTitleItems(const std::string& title);

// The section's settings, each missing key taking its default; an empty or non-numeric margin or
// size counts as 0, and a title holding "," is cut there (its next piece is the font).
GridPrintPage readGridPrintPage(const std::string& iniPath, const std::string& section, const std::string& title);

}  // namespace common
