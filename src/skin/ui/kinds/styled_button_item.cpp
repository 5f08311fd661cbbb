/*
 * Draws a caption button whose look depends on the message, the disabled flag and the focus.
 * create sets up kindFields, adds the control to the form and registers the caption's key;
 * handleMessage then asks lookButtonStep whether to release the font, paint or do nothing. A
 * finished paint leaves fadeAlpha and lastMessage behind for the next message, which is how a
 * running fade and the previous look carry over.
 */
#include "skin/ui/kinds/styled_button_item.h"

#include "skin/core/button_rules.h"
#include "skin/core/colour.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/text_draw.h"

namespace skin {

namespace {

// Centred both ways, cut with an ellipsis, the "&" character underlined, on one line.
constexpr StringFormatCodes kCaptionFormat{4, 3, 1, kFormatNoWrap};

}  // namespace

int StyledButtonItem::create(FormHandle hwnd, const std::string& caption, int left, int top, int width,
                             int height, const StyledButtonOptions& o) {
    StyledButtonFields& k = kindFields;
    const int visible = o.visible.value_or(1);
    k.font = ItemFont::forControl(o.fontFace, o.fontSize, o.fontStyle);
    // With no colour given the caption is black at alpha 210 of 255, so a little of the fill shows
    // through it.
    k.textColour = o.textColour.value_or(argb(0x000000, 210));
    k.textEffect = o.textEffect.value_or(0);
    k.caption = caption;
    addToWindow(hwnd,
                {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                 static_cast<float>(height)},
                KindStyledButton, visible, 1);
    registerCaptionAccelerator(*this, k.caption);
    if (visible != 0)
        redraw();
    return id();
}

std::string StyledButtonItem::caption(std::optional<std::string> text) {
    if (text) {
        kindFields.caption = std::move(*text);
        // Uses the stored caption, since text was moved from.
        registerCaptionAccelerator(*this, kindFields.caption);
        redraw();
    }
    return kindFields.caption;
}

std::unique_ptr<StyledButtonItem> StyledButtonItem::copy() const {
    auto c = std::make_unique<StyledButtonItem>();
    c->fields = fields;
    c->fields.windowIndex = 0;
    c->fields.id = 0;
    // Done field by field because ItemFont can only be moved; a field left out here would keep its
    // default in the copy.
    c->kindFields.lastMessage = kindFields.lastMessage;
    c->kindFields.caption = kindFields.caption;
    c->kindFields.font = kindFields.font.duplicate();
    c->kindFields.fadeAlpha = 0;  // the copy has no timer running
    c->kindFields.textColour = kindFields.textColour;
    c->kindFields.textEffect = kindFields.textEffect;
    return c;
}

void StyledButtonItem::paint(SkinWindow& window, int message, int windowIndex, int itemIndex, int present) {
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (!r)
        return;
    StyledButtonFields& k = kindFields;
    const RectF frame = r->bounds;
    const StyledButtonChoice choice = styledButtonChoice(message, fields.disabled != 0, isFocused(), k.textColour);
    // Only the caption moves: with the frame at 10, 10 its rectangle starts at 11, 11, while the
    // outlines and fill stay put.
    const RectF text = choice.shifted ? offsetRect(frame, 1, 1) : frame;
    if (beginItemPaint(windowIndex, itemIndex, frame, k.fadeAlpha, present) == 1) {
        if (QPainter* g = compositionPainterOf(window)) {
            const LookColours c = lookColours(*choice.look);
            RectF fill = frame;
            makeRectF(fill, 1, 1, -2, -2);
            // The fill goes first so that the inner outline, drawn on the same rectangle, lies
            // over it.
            fillGradientRect(*g, fill, c.fillTop, c.fillBottom);
            drawRoundedRect(*g, frame, 7.0f, std::nullopt, c.outer, 1.0f);
            drawRoundedRect(*g, fill, 4.0f, std::nullopt, c.inner, 1.0f);
            // choice.textColour serves this paint only; the colour in kindFields stays as it was
            // set for later paints.
            drawTextInRect(text, *g, QString::fromStdString(k.caption), k.font.font(), choice.textColour,
                           kCaptionFormat, k.textEffect);
        }
    }
    k.fadeAlpha = fadeLevelAfterPaint(choice.fadeStart, present, k.fadeAlpha);
    // Runs even when beginItemPaint did not return 1 and nothing was drawn.
    endItemPaint(windowIndex, itemIndex, frame, 0, present);
    k.lastMessage = message;
}

int StyledButtonItem::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                    int itemIndex, int present) {
    (void)wParam;
    (void)lParam;
    StyledButtonFields& k = kindFields;
    switch (lookButtonStep(*this, window, message, windowIndex, itemIndex, present, k.lastMessage, k.fadeAlpha)) {
    case LookStep::Leave:
        k.font.release();
        break;
    case LookStep::Draw:
        paint(window, message, windowIndex, itemIndex, present);
        break;
    case LookStep::None:
        break;
    }
    return 0;
}

}  // namespace skin
