/*
 * Turns a face name, a pixel size and style bits into a QFont. The family lists come from Qt's
 * font database and substitution table, and the rules in skin/core settle which family stands for
 * a face. When they find none, the empty optional is handed on to the caller instead of a font Qt
 * would pick by itself.
 */
#include "skin/ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "skin/core/geometry.h"
#include "skin/ui/kit.h"

namespace skin {

FontFamilies systemFamilies() {
    FontFamilies families;
    for (const QString& f : QFontDatabase::families()) families.installed.push_back(f.toStdString());
    for (const QString& f : QFont::substitutions()) {
        std::vector<std::string>& to = families.substitutes[f.toStdString()];
        for (const QString& s : QFont::substitutes(f)) to.push_back(s.toStdString());
    }
    return families;
}

std::string systemFontFace(const FontFamilies& families, bool haveDefaultFont) {
    const std::string face = QFontDatabase::systemFont(QFontDatabase::TitleFont).family().toStdString();
    return systemFaceRule(face, families, haveDefaultFont);
}

std::optional<QFont> createFont(const std::string& face, float size, int style, const FontFamilies& families,
                                const std::optional<QFont>& defaultFont) {
    const std::optional<std::string> defaultFamily =
        defaultFont ? std::optional<std::string>(defaultFont->family().toStdString()) : std::nullopt;
    const std::optional<std::string> family = fontFamilyFor(face, families, defaultFamily);
    if (!family) return std::nullopt;
    QFont font(QString::fromStdString(*family));
    // A size such as 0.6 is cut to 0, which QFont::setPixelSize refuses, so 1 is the least.
    font.setPixelSize(std::max(1, truncToInt(size)));
    font.setBold((style & 1) != 0);
    font.setItalic((style & 2) != 0);
    font.setUnderline((style & 4) != 0);
    font.setStrikeOut((style & 8) != 0);
    return font;
}

std::optional<QFont> createFont(const std::string& face, float size, int style) {
    const Kit& k = kit();
    return createFont(face, size, style, k.families, k.defaultFont);
}

std::optional<QFont> createDefaultFont(const FontFamilies& families, const std::string& captionFace) {
    const std::optional<std::string> face = defaultFaceChoice(kWindowsMajorVersion, captionFace, families);
    if (!face) return std::nullopt;
    // No default font is passed, since this call makes it: there is no default family to fall back
    // on here.
    return createFont(*face, kDefaultFontSize, 0, families, std::nullopt);
}

}  // namespace skin
