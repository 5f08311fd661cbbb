#include "skin/ui/kit.h"

#include "runtime/ui/fonts.h"
#include "skin/ui/fonts.h"

namespace skin {

// Written at build time by the glyph strip generator.
extern const unsigned char kGlyphStripPngBytes[];
extern const unsigned kGlyphStripPngSize;

Kit& kit() {
    static Kit k;
    return k;
}

QByteArray glyphStripPng() {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(kGlyphStripPngBytes),
                                   static_cast<qsizetype>(kGlyphStripPngSize));
}

void kitStartUp() {
    Kit& k = kit();
    if (k.started) return;
    k.started = true;
    k.windowsMajorVersion = kWindowsMajorVersion;
    // The Chinese faces the kit asks for exist through the runtime's substitutes.
    rt::installFontSubstitutes();
    k.families = systemFamilies();
    k.defaultFont = createDefaultFont(k.families, systemFontFace(k.families, false));
    k.hoverTimerInterval = kHoverTimerInterval;
    k.glyphStrip.loadFromMemory(glyphStripPng());
}

}  // namespace skin
