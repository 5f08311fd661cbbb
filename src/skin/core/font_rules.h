#pragma once
// How the kit chooses its faces. The families a system offers are handed in, so the rules run the
// same on any machine: a face exists when it is installed or when the font substitutes map it to
// something (Qt draws a mapped face with its substitute).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skin {

// The kit draws as on the Windows versions from 6 on.
inline constexpr int kWindowsMajorVersion = 6;

inline constexpr const char* kFallbackFace = "宋体";
inline constexpr const char* kModernFace = "微软雅黑";
inline constexpr float kDefaultFontSize = 12.0f;

struct FontFamilies {
    std::vector<std::string> installed;
    std::map<std::string, std::vector<std::string>> substitutes;  // face -> faces drawn in its place

    // Family names match without regard to the case of Latin letters, as font lookups do.
    bool exists(const std::string& face) const;
};

// The face the system's caption font names, as the kit takes it: "Tahoma" exactly becomes "宋体",
// and so does a face no font can be made of (also an empty one).
std::string systemFaceRule(const std::string& captionFace, const FontFamilies& families, bool haveDefaultFont);

// The default font's face: "微软雅黑" from version 6 on, else "宋体", when it exists; else the
// system face when it exists; nothing when neither does.
std::optional<std::string> defaultFaceChoice(int windowsMajor, const std::string& systemFace,
                                             const FontFamilies& families);

// The family a font of face is made in: the face when it exists, else the default font's family;
// nothing when neither exists.
std::optional<std::string> fontFamilyFor(const std::string& face, const FontFamilies& families,
                                         const std::optional<std::string>& defaultFamily);

}  // namespace skin
