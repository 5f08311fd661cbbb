/*
 * Converts between the two colour byte orders with shifts and masks, and judges brightness; argb
 * builds on swapRedBlue, and isDarkColour on splitArgb.
 */
#include "skin/core/colour.h"

namespace skin {

std::uint32_t swapRedBlue(std::uint32_t colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

std::uint32_t argb(std::uint32_t colour, int alpha) {
    if (alpha == 255) alpha = 254;
    // Colour 0xC06000 with alpha 210 (0xD2) gives 0xD20060C0.
    return (static_cast<std::uint32_t>(alpha) << 24) | swapRedBlue(colour);
}

ArgbParts splitArgb(std::uint32_t colour) {
    return ArgbParts{static_cast<int>((colour >> 24) & 0xFFu), static_cast<int>((colour >> 16) & 0xFFu),
                     static_cast<int>((colour >> 8) & 0xFFu), static_cast<int>(colour & 0xFFu)};
}

bool isDarkColour(std::uint32_t argbColour) {
    const ArgbParts p = splitArgb(argbColour);
    // Exactly 125 does not count as bright: (200, 126, 0) is light, (200, 125, 0) dark.
    const int bright = (p.red > 125) + (p.green > 125) + (p.blue > 125);
    return bright < 2;
}

}  // namespace skin
