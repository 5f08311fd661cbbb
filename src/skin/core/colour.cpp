#include "skin/core/colour.h"

namespace skin {

std::uint32_t argb(std::uint32_t colour, int alpha) {
    if (alpha == 255) alpha = 254;
    const std::uint32_t red = colour & 0xFFu;
    const std::uint32_t green = (colour >> 8) & 0xFFu;
    const std::uint32_t blue = (colour >> 16) & 0xFFu;
    const std::uint32_t a = static_cast<std::uint32_t>(alpha) << 24;
    return a | (red << 16) | (green << 8) | blue;
}

ArgbParts splitArgb(std::uint32_t colour) {
    return ArgbParts{static_cast<int>((colour >> 24) & 0xFFu), static_cast<int>((colour >> 16) & 0xFFu),
                     static_cast<int>((colour >> 8) & 0xFFu), static_cast<int>(colour & 0xFFu)};
}

bool isDarkColour(std::uint32_t argbColour) {
    const ArgbParts p = splitArgb(argbColour);
    const int bright = (p.red > 125) + (p.green > 125) + (p.blue > 125);
    return bright < 2;
}

}  // namespace skin
