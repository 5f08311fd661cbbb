/*
 * Builds, updates, copies and paints a button with a picture and a caption. create fills
 * kindFields, adds the control to its form, registers the caption's key and asks for a first paint
 * when visible. From then on handleMessage lets lookButtonStep sort each message into leaving,
 * drawing or nothing, and paint turns the message into a look and a layout. The two share
 * lastMessage and fadeAlpha, which paint writes at its end and the next step is given.
 */
#include "skin/ui/kinds/image_button_item.h"

#include "skin/core/button_rules.h"
#include "skin/core/colour.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/text_draw.h"

namespace skin {

int ImageButtonItem::create(FormHandle hwnd, const std::string& caption, int left, int top, int width, int height,
                            const ImageButtonOptions& o) {
    ImageButtonFields& k = kindFields;
    // Without bytes the old picture is dropped, so a second create on the same object does not
    // show it.
    if (!o.imageBytes.isEmpty())
        k.image.loadFromMemory(o.imageBytes);
    else
        k.image.release();
    // Kept for the layout: setImage does not touch these two, so a 32 by 32 picture replaced by a
    // 64 by 64 one is still laid out as 32 by 32.
    k.imageWidth = static_cast<int>(k.image.width());
    k.imageHeight = static_cast<int>(k.image.height());
    k.caption = caption;
    k.verticalLayout = o.verticalLayout.value_or(0);
    k.alternateColours = o.alternateColours.value_or(0);
    k.font = ItemFont::forControl(o.fontFace, o.fontSize, o.fontStyle);
    // Reads verticalLayout, which must be set first: with verticalLayout 1 and no alignment given
    // the result is 4, with 0 it is 3.
    k.alignment = o.alignment.value_or(k.verticalLayout != 0 ? 4 : 3);
    k.hotkeyPrefix = o.hotkeyPrefix.value_or(1);
    k.formatFlags = o.formatFlags.value_or(kFormatNoWrap);
    k.textColour = o.textColour.value_or(argb(0x000000, 210));
    k.trimming = o.trimming.value_or(0);
    k.textEffect = o.textEffect.value_or(0);
    const int visible = o.visible.value_or(1);
    addToWindow(hwnd,
                {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                 static_cast<float>(height)},
                KindImageButton, visible, 1);
    registerCaptionAccelerator(*this, k.caption);
    if (visible != 0)
        redraw();
    return id();
}

int ImageButtonItem::alternateColours(std::optional<int> value) {
    if (value && *value != kindFields.alternateColours) {
        kindFields.alternateColours = *value;
        redraw();
    }
    return kindFields.alternateColours;
}

std::string ImageButtonItem::caption(std::optional<std::string> text) {
    if (text) {
        kindFields.caption = std::move(*text);
        // The stored caption is read here because text has already been moved from.
        registerCaptionAccelerator(*this, kindFields.caption);
        redraw();
    }
    return kindFields.caption;
}

void ImageButtonItem::setImage(const QByteArray& bytes) {
    kindFields.image.loadFromMemory(bytes);
    redraw();
}

void ImageButtonItem::setTextColour(std::uint32_t colour) {
    kindFields.textColour = colour;
    redraw();
}

int ImageButtonItem::autoTextColour(std::optional<int> value) {
    if (value)
        kindFields.autoTextColour = *value;
    return kindFields.autoTextColour;
}

std::unique_ptr<ImageButtonItem> ImageButtonItem::copy() const {
    auto c = std::make_unique<ImageButtonItem>();
    c->fields = fields;
    c->fields.windowIndex = 0;
    c->fields.id = 0;
    // ItemFont cannot be copied, so neither can the whole struct, and the fields are carried over
    // one by one. A field added to ImageButtonFields must be added here too, or the copy gets its
    // default.
    ImageButtonFields& k = c->kindFields;
    const ImageButtonFields& s = kindFields;
    k.lastMessage = s.lastMessage;
    k.image = s.image;  // a hold of its own on the same picture
    k.verticalLayout = s.verticalLayout;
    k.imageWidth = s.imageWidth;
    k.imageHeight = s.imageHeight;
    k.fadeAlpha = 0;    // the copy has no timer running
    k.caption = s.caption;
    k.font = s.font.duplicate();
    k.formatFlags = s.formatFlags;
    k.trimming = s.trimming;
    k.alignment = s.alignment;
    k.hotkeyPrefix = s.hotkeyPrefix;
    k.textEffect = s.textEffect;
    k.textColour = s.textColour;
    k.alternateColours = s.alternateColours;
    k.autoTextColour = s.autoTextColour;
    return c;
}

void ImageButtonItem::paint(SkinWindow& window, int message, int windowIndex, int itemIndex, int present) {
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (!r)
        return;
    ImageButtonFields& k = kindFields;
    const RectF bounds = r->bounds;
    const bool hasImage = !k.image.isNull();
    const ImageButtonRow row = imageButtonRow(message, fields.disabled != 0, k.alternateColours != 0);
    const ImageButtonLayout at = imageButtonLayout(bounds, hasImage, k.verticalLayout != 0, k.imageWidth,
                                                   k.imageHeight, row == ImageButtonRow::Pressed);
    // A result other than 1 skips only the drawing; the fade level, endItemPaint and lastMessage
    // below are still handled.
    if (beginItemPaint(windowIndex, itemIndex, at.frame, k.fadeAlpha, present) == 1) {
        if (QPainter* g = compositionPainterOf(window)) {
            const LookColours c = lookColours(imageButtonLook(row));
            drawRoundedRect(*g, at.frame, 7.0f, std::nullopt, c.outer, 1.0f);
            RectF inner = at.frame;
            makeRectF(inner, 1, 1, -2, -2);
            drawRoundedRect(*g, inner, 5.0f, std::nullopt, c.inner, 1.0f);
            fillGradientRect(*g, inner, c.fillTop, c.fillBottom);
            if (hasImage)
                drawImageInRect(*g, k.image.image(), at.image.left, at.image.top, at.image.width, at.image.height,
                                true);
            // The result is stored back in textColour, so turning autoTextColour off later does
            // not bring the earlier colour back.
            if (k.autoTextColour != 0)
                k.textColour = autoTextColourFor(k.textColour, windowBackgroundIsDark(windowIndex, at.text));
            drawTextInRect(at.text, *g, QString::fromStdString(k.caption), k.font.font(), k.textColour,
                           {k.alignment, k.trimming, k.hotkeyPrefix, k.formatFlags}, k.textEffect);
        }
    }
    // Comes after beginItemPaint, which is given the level from before this paint.
    k.fadeAlpha = fadeLevelAfterPaint(imageButtonFadeStart(row), present, k.fadeAlpha);
    endItemPaint(windowIndex, itemIndex, bounds, 0, present);
    k.lastMessage = message;
}

int ImageButtonItem::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                   int itemIndex, int present) {
    (void)wParam;
    (void)lParam;
    ImageButtonFields& k = kindFields;
    switch (lookButtonStep(*this, window, message, windowIndex, itemIndex, present, k.lastMessage, k.fadeAlpha)) {
    case LookStep::Leave:
        // Only this control's holds go: a copy has its own font and its own hold on the picture,
        // and keeps drawing.
        k.image.release();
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
