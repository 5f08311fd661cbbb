/*
 * Shows a caption in a rectangle of a form, with an optional border and gradient. Its settings
 * live in kindFields: create fills them, the setters change them, and paint reads them afresh on
 * each paint message. Of the messages only destroy and paint have an effect here; the others,
 * mouse and keys included, are ignored. The item owns its font, which is released on destroy and
 * duplicated for a copy.
 */
#include "skin/ui/kinds/text_button_item.h"

#include "skin/core/button_rules.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/text_draw.h"

namespace skin {

// The fields are filled before addToWindow, so a paint that follows registration finds them
// complete. The automatic text colour is not among the options and keeps its value until
// autoTextColour sets it.
int TextButtonItem::create(FormHandle hwnd, const std::string& caption, int left, int top, int width, int height,
                           const TextButtonOptions& o) {
    const int visible = o.visible.value_or(1);
    kindFields.font = ItemFont::forControl(o.fontFace, o.fontSize, o.fontStyle);
    kindFields.textColour = o.textColour.value_or(textButtonDefaultColour());
    kindFields.alignment = o.alignment.value_or(kTextButtonAlignment);
    kindFields.formatFlags = o.formatFlags.value_or(kFormatNoWrap);
    kindFields.gradientMode = o.gradientMode.value_or(kNoGradient);
    // The mark is stored as given and turned into a real colour by gradientColourOf only when
    // painting.
    kindFields.gradientStart = o.gradientStart.value_or(kTransparentMark);
    kindFields.gradientEnd = o.gradientEnd.value_or(kTransparentMark);
    kindFields.trimming = o.trimming.value_or(0);
    kindFields.hotkeyPrefix = o.hotkeyPrefix.value_or(0);
    kindFields.textEffect = o.textEffect.value_or(0);
    kindFields.borderStyle = o.borderStyle.value_or(0);
    kindFields.caption = caption;
    addToWindow(hwnd,
                {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                 static_cast<float>(height)},
                KindTextButton, visible, 0);
    if (visible != 0)
        redraw();
    return id();
}

std::string TextButtonItem::caption(std::optional<std::string> text) {
    // An empty string still counts as given: it clears the caption, and paint then draws no text.
    if (text) {
        kindFields.caption = std::move(*text);
        redraw();
    }
    return kindFields.caption;
}

// With the automatic colour switched on, the next painting can replace the colour set here.
void TextButtonItem::setTextColour(std::uint32_t colour) {
    kindFields.textColour = colour;
    redraw();
}

// Only stores the switch without a repaint, so a change shows at the next painting.
int TextButtonItem::autoTextColour(std::optional<int> value) {
    if (value)
        kindFields.autoTextColour = *value;
    return kindFields.autoTextColour;
}

std::unique_ptr<TextButtonItem> TextButtonItem::copy() const {
    auto c = std::make_unique<TextButtonItem>();
    c->fields = fields;
    // With index and id at 0 the copy does not pass for the registered original and can be added
    // on its own.
    c->fields.windowIndex = 0;
    c->fields.id = 0;
    // Copied field by field because the font must be duplicated: each item releases its own on
    // destroy. A new field needs its line here too.
    TextButtonFields& k = c->kindFields;
    k.caption = kindFields.caption;
    k.font = kindFields.font.duplicate();
    k.alignment = kindFields.alignment;
    k.formatFlags = kindFields.formatFlags;
    k.trimming = kindFields.trimming;
    k.hotkeyPrefix = kindFields.hotkeyPrefix;
    k.textColour = kindFields.textColour;
    k.gradientMode = kindFields.gradientMode;
    k.gradientStart = kindFields.gradientStart;
    k.gradientEnd = kindFields.gradientEnd;
    k.textEffect = kindFields.textEffect;
    k.borderStyle = kindFields.borderStyle;
    k.autoTextColour = kindFields.autoTextColour;
    return c;
}

void TextButtonItem::paint(SkinWindow& window, int windowIndex, int itemIndex, int present) {
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (!r)
        return;
    // Copied by value, so the rectangle does not depend on the record while painting.
    const RectF rect = r->bounds;
    if (beginItemPaint(windowIndex, itemIndex, rect, 0, present) == 1) {
        if (QPainter* g = compositionPainterOf(window)) {
            // A reference, not a copy: the automatic colour written to kindFields below is the one
            // k.textColour then gives to the text.
            const TextButtonFields& k = kindFields;
            // The border style is itself used as the colour of the border, and 0 means no border.
            if (k.borderStyle != 0)
                drawBorderStyle(*g, rect, static_cast<std::uint32_t>(k.borderStyle));
            // The fill goes over the border.
            if (k.gradientMode != kNoGradient)
                fillGradientRect(*g, rect, gradientColourOf(k.gradientStart), gradientColourOf(k.gradientEnd),
                                 k.gradientMode);
            if (!k.caption.empty()) {
                // The background is judged dark or light within the text box, not over the whole
                // item.
                const RectF box = textButtonTextRect(rect);
                // The chosen colour is kept, so it stays after the switch is cleared.
                if (k.autoTextColour != 0)
                    kindFields.textColour = autoTextColourFor(k.textColour, windowBackgroundIsDark(windowIndex, box));
                drawTextInRect(box, *g, QString::fromStdString(textButtonLines(k.caption)), k.font.font(),
                               k.textColour, {k.alignment, k.trimming, k.hotkeyPrefix, k.formatFlags}, k.textEffect);
            }
        }
    }
    endItemPaint(windowIndex, itemIndex, rect, 0, present, present != 0 ? 1 : 0);
}

int TextButtonItem::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                  int itemIndex, int present) {
    (void)wParam;
    (void)lParam;
    switch (message) {
    case ItemDestroyMessage:
        kindFields.font.release();
        break;
    case ItemPaintMessage:
        paint(window, windowIndex, itemIndex, present);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace skin
