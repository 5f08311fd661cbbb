#pragma once
// The kit's fonts and its start-up. Font choice follows skin/core/font_rules.h over the families
// this system offers, or over lists a test hands in.

#include <QFont>
#include <optional>
#include <string>

#include "skin/core/font_rules.h"

namespace skin {

// The installed families and the font substitutes of this system.
FontFamilies systemFamilies();

// The face of the system's caption (title) font, as the kit takes it.
std::string systemFontFace(const FontFamilies& families, bool haveDefaultFont);

// Style bits: 1 bold, 2 italic, 4 underline, 8 strikeout. The size is in pixels, cut to a whole
// number. Nothing when neither the face nor the default family exists.
std::optional<QFont> createFont(const std::string& face, float size, int style, const FontFamilies& families,
                                const std::optional<QFont>& defaultFont);
// The same over the kit's families and default font (after kitStartUp).
std::optional<QFont> createFont(const std::string& face, float size, int style);

// 12 px regular in the face of defaultFaceChoice; nothing when no candidate exists.
std::optional<QFont> createDefaultFont(const FontFamilies& families, const std::string& captionFace);

}  // namespace skin
