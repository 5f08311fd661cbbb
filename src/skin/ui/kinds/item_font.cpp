/*
 * Gives a control's caption either a font of its own or the kit's default. An ItemFont with an
 * empty own_ stands for the default, so a request that names nothing or yields no font simply
 * returns one like that.
 */
#include "skin/ui/kinds/item_font.h"

#include "skin/core/button_rules.h"
#include "skin/ui/fonts.h"
#include "skin/ui/kit.h"

namespace skin {

ItemFont ItemFont::forControl(const std::optional<std::string>& face, std::optional<float> size,
                              std::optional<int> style) {
    ItemFont f;
    if (!face && !size && !style) return f;
    const std::string systemFace = face ? std::string() : systemFontFace(kit().families, kit().defaultFont.has_value());
    const std::optional<ControlFontChoice> choice = controlFontChoice(face, size, style, systemFace);
    if (!choice) return f;
    if (std::optional<QFont> made = createFont(choice->face, choice->size, choice->style))
        f.own_ = std::make_unique<QFont>(*made);
    return f;
}

const QFont& ItemFont::font() const {
    if (own_) return *own_;
    if (kit().defaultFont) return *kit().defaultFont;
    // Static because the caller gets a reference that must outlive this call.
    static const QFont plain;
    return plain;
}

ItemFont ItemFont::duplicate() const {
    ItemFont f;
    if (own_) f.own_ = std::make_unique<QFont>(*own_);
    return f;
}

}  // namespace skin
