/*
 * Picks font faces by testing candidates in order of preference against the families handed in.
 * The public rules share FontFamilies::exists, which compares names through sameFace.
 */
#include "skin/core/font_rules.h"

#include <algorithm>

namespace skin {

namespace {

// Only A to Z are folded; other bytes, such as those of Chinese names, must match exactly.
bool sameFace(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

bool FontFamilies::exists(const std::string& face) const {
    if (face.empty()) return false;
    for (const std::string& f : installed)
        if (sameFace(f, face)) return true;
    // A substitute entry with an empty list does not make its face exist.
    for (const auto& [f, to] : substitutes)
        if (!to.empty() && sameFace(f, face)) return true;
    return false;
}

std::string systemFaceRule(const std::string& captionFace, const FontFamilies& families, bool haveDefaultFont) {
    // The match is exact, so "tahoma" is not replaced here and must pass the test below. The
    // fallback itself is returned without checking that it exists.
    const std::string face = captionFace == "Tahoma" ? std::string(kFallbackFace) : captionFace;
    // A font of an unknown face is still made in the default font's family once there is one.
    if (face.empty() || !(families.exists(face) || haveDefaultFont)) return kFallbackFace;
    return face;
}

std::optional<std::string> defaultFaceChoice(int windowsMajor, const std::string& systemFace,
                                             const FontFamilies& families) {
    const std::string first = windowsMajor > 5 ? kModernFace : kFallbackFace;
    if (families.exists(first)) return first;
    if (families.exists(systemFace)) return systemFace;
    return std::nullopt;
}

std::optional<std::string> fontFamilyFor(const std::string& face, const FontFamilies& families,
                                         const std::optional<std::string>& defaultFamily) {
    if (families.exists(face)) return face;
    // The default family is checked as well, so a name no longer offered is not handed back.
    if (defaultFamily && families.exists(*defaultFamily)) return defaultFamily;
    return std::nullopt;
}

}  // namespace skin
