/*
 * Picks a second window's background picture from the main window's setting, and a caption colour
 * that can be read on its backdrop. The colour choice rests on contrastRatio, which compares the
 * luminances built from the three linearised channels.
 */
#include "common/core/kit_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/data/ini_file.h"

namespace common {

// "2" gives "3", "5" gives "1", and text without a leading number gives "1".
std::string loginBackgroundNumber(const std::string& setting) {
    char* end = nullptr;
    long n = std::strtol(setting.c_str(), &end, 10);
    if (end == setting.c_str()) n = 0;
    long next = n + 1;
    if (next == 6) next = 1;
    return std::to_string(next);
}

std::string secondBackgroundPicturePath(const std::string& runFolder) {
    const std::string n = loginBackgroundNumber(rt::IniFile::read(runFolder + "\\skin\\bl.ini", "底图路径", "记录", "2"));
    return runFolder + "\\skin\\bk\\" + n + ".jpg";
}

namespace {

// The mask takes the lowest byte, so callers pass the colour shifted but not cut.
double channelLuminance(unsigned value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(unsigned rgb) {
    return 0.2126 * channelLuminance(rgb >> 16) + 0.7152 * channelLuminance(rgb >> 8) + 0.0722 * channelLuminance(rgb);
}

double contrastRatio(unsigned rgb1, unsigned rgb2) {
    const double a = relativeLuminance(rgb1), b = relativeLuminance(rgb2);
    // The 0.05 terms keep the divisor above zero for black, and max over min makes the argument
    // order irrelevant.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

unsigned legibleCaptionColour(unsigned preferredRgb, unsigned backdropRgb) {
    if (contrastRatio(preferredRgb, backdropRgb) >= kLegibleContrast) return preferredRgb;
    constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;
    return contrastRatio(kBlack, backdropRgb) >= contrastRatio(kWhite, backdropRgb) ? kBlack : kWhite;
}

}  // namespace common
