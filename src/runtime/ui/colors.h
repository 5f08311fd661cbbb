#pragma once
// Colours at the API are Windows integers 0x00BBGGRR (0x0000FF is red). Values of 0x01000000 and
// above (and negative ones) mean "the control's default".

#include <QColor>

namespace rt {

constexpr int rgb(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr bool isDefaultColor(int bgr) { return bgr < 0 || bgr >= 0x01000000; }
constexpr int kDefaultColor = static_cast<int>(0xFF000000u);

QColor toQColor(int bgr);                   // invalid QColor for a default value
QColor toQColor(int bgr, const QColor& fallback);
int fromQColor(const QColor& color);        // kDefaultColor for an invalid colour

}  // namespace rt
