#pragma once
// Kit colours. Callers hold Windows-order colours 0x00BBGGRR (red in the low byte) and an alpha;
// the painters take 0xAARRGGBB. argb is the one place the two meet, and it never yields a fully
// opaque colour: 255 becomes 254, so a kit colour always blends with what lies under it a little.

#include <cstdint>

namespace skin {

inline constexpr int kDefaultAlpha = 254;

// The one change of colour order: 0x00BBGGRR to 0x00RRGGBB and back (red and blue trade bytes),
// the top byte dropped, so an 0xAARRGGBB colour gives its 0x00BBGGRR without the alpha.
std::uint32_t swapRedBlue(std::uint32_t colour);

// (alpha << 24) | (red << 16) | (green << 8) | blue from the colour's three low bytes; the top byte
// of the colour is dropped, alpha 255 becomes 254 and an alpha above 255 keeps its low eight bits.
std::uint32_t argb(std::uint32_t colour, int alpha = kDefaultAlpha);

struct ArgbParts {
    int alpha = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ArgbParts&) const = default;
};

// Bits 24-31, 16-23, 8-15 and 0-7, each 0..255.
ArgbParts splitArgb(std::uint32_t colour);

// Light when at least two of red, green and blue are above 125; alpha plays no part.
bool isDarkColour(std::uint32_t argbColour);

}  // namespace skin
