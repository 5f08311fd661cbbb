/*
 * Picks the font a caption is drawn with: one made for the control when the request names a face,
 * size or style, else the kit's default, read afresh at each call.
 */
#include "skin/ui/kinds/control_font.h"

#include "skin/ui/fonts.h"
#include "skin/ui/kit.h"

namespace skin {

void ControlFont::choose(const FontRequest& request) {
    own_.reset();
    if (!request.given())
        return;
    const Kit& k = kit();
    const std::string face = request.face ? *request.face : systemFontFace(k.families, k.defaultFont.has_value());
    own_ = createFont(face, request.size.value_or(12.0f), request.style.value_or(0));
}

QFont ControlFont::font() const {
    if (own_)
        return *own_;
    if (kit().defaultFont)
        return *kit().defaultFont;
    return QFont();
}

}  // namespace skin
