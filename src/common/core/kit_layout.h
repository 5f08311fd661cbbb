#pragma once
// What the skinned windows of every module share without a widget: the rectangle of a drawn item
// and the rule that picks a second window's background picture.

#include <string>

namespace common {

struct ItemRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ItemRect&, const ItemRect&) = default;
};

// The picture after the main window's one, 5 wrapping to 1, so a window opened over the main
// window never looks the same; a text that is no number counts as 0.
std::string loginBackgroundNumber(const std::string& mainBackgroundSetting);

// <runFolder>\skin\bk\<n>.jpg with n = loginBackgroundNumber of <runFolder>\skin\bl.ini
// [底图路径] 记录 (default "2").
std::string secondBackgroundPicturePath(const std::string& runFolder);

// The relative luminance of a 0xRRGGBB colour: 0 (black) to 1 (white), as readability is measured.
double relativeLuminance(unsigned rgb);
// The contrast ratio of two 0xRRGGBB colours by their relative luminance: 1 (the same) to 21
// (black on white).
double contrastRatio(unsigned rgb1, unsigned rgb2);
// The ratio at which a caption reads on what lies behind it.
inline constexpr double kLegibleContrast = 4.5;
// The caption colour to draw on a backdrop: the preferred one while it stands out from the
// backdrop by kLegibleContrast, else black or white, whichever stands out more.
unsigned legibleCaptionColour(unsigned preferredRgb, unsigned backdropRgb);

}  // namespace common
