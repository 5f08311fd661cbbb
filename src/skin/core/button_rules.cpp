/*
 * Turns item messages and control settings into the looks, rectangles, colours, fonts and caption
 * text the buttons use, without painting anything itself. A message goes first through
 * lookButtonStep, which handles ticks and leaving the form and lets the message filter judge the
 * look messages. On Draw it is left to the caller to pick a table row or a styled choice, turn it
 * into ARGB with lookColours and start the fade at the matching level. Most functions depend on
 * their arguments alone; the accelerator and background checks look the form up by its index, and
 * lookButtonStep changes the control's timer and the caller's fade level.
 */
#include "skin/core/button_rules.h"

#include "skin/core/colour.h"
#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/skin_item.h"
#include "skin/core/skin_surfaces.h"
#include "skin/core/text_layout.h"
#include "skin/core/window_table.h"

namespace skin {

// The enumerator is the index into the table, so the order of the rows and the values of
// ImageButtonRow must change together.
const ImageButtonLook& imageButtonLook(ImageButtonRow row) {
    return imageButtonLooks[static_cast<std::size_t>(row)];
}

LookColours lookColours(const ImageButtonLook& look) {
    return {argb(look.outerColour, look.outerAlpha), argb(look.innerColour, look.innerAlpha),
            argb(look.gradientColour, look.topAlpha), argb(look.gradientColour, look.bottomAlpha)};
}

int imageButtonFadeStart(ImageButtonRow row) {
    switch (row) {
    case ImageButtonRow::Disabled: return 204;
    case ImageButtonRow::FramedNormal:
    case ImageButtonRow::Normal: return 51;
    case ImageButtonRow::Hover:
    case ImageButtonRow::Pressed: return 153;
    }
    // Reached only by a value outside the enumerators; it fades like a normal row.
    return 51;
}

ImageButtonRow imageButtonRow(int message, bool disabled, bool alternateColours) {
    if (disabled) return ImageButtonRow::Disabled;
    switch (message) {
    case ItemMouseMoveMessage: return ImageButtonRow::Hover;
    case ItemLeftDownMessage:
    case ItemLeftUpMessage: return ImageButtonRow::Pressed;
    default: return alternateColours ? ImageButtonRow::FramedNormal : ImageButtonRow::Normal;
    }
}

LookColours lookColours(const StyledButtonLook& look) {
    return {argb(look.frameColour, look.frameAlpha), argb(look.innerColour, look.innerAlpha),
            argb(kStyledFillStartColour, look.fillStartAlpha), argb(look.fillEndColour, look.fillEndAlpha)};
}

std::uint32_t styledDisabledTextColour() { return argb(0x000000, 140); }

// The look pointer refers to a constant with static lifetime, so the result may be kept. Focus
// shows only at rest: hover and pressed win over it, and disabled wins over everything, including
// the caller's text colour.
StyledButtonChoice styledButtonChoice(int message, bool disabled, bool focused, std::uint32_t textColour) {
    if (disabled) return {&disabledLook, styledDisabledTextColour(), 204, false};
    switch (message) {
    case ItemMouseMoveMessage: return {&hoverLook, textColour, 153, false};
    case ItemLeftDownMessage:
    case ItemLeftUpMessage: return {&pressedLook, textColour, 204, true};
    default: return {focused ? &focusedLook : &normalLook, textColour, 204, false};
    }
}

// The order matters: paint is let through first, so a disabled control or a repeated paint still
// gets drawn. The last test keeps the pressed look while the mouse moves with the button held.
bool dropsLookMessage(int message, int lastMessage, bool disabled, int present, bool isPressedControl) {
    if (message == ItemPaintMessage) return false;
    if (disabled && present == PresentSelf) return true;
    if (message == lastMessage) return true;
    return message == ItemMouseMoveMessage && isPressedControl;
}

ImageButtonLayout imageButtonLayout(const RectF& bounds, bool hasImage, bool vertical, int imageWidth,
                                    int imageHeight, bool pressed) {
    // Picture and caption start from truncated numbers, while the frame keeps the bounds as given,
    // fractions included.
    const float l = static_cast<float>(truncToInt(bounds.left)), t = static_cast<float>(truncToInt(bounds.top));
    const float w = static_cast<float>(truncToInt(bounds.width)), h = static_cast<float>(truncToInt(bounds.height));
    const float iw = static_cast<float>(imageWidth), ih = static_cast<float>(imageHeight);
    ImageButtonLayout out{bounds, bounds, bounds};
    if (!hasImage) {
        out.text = {l + 4, t + 4, w - 8, h - 8};
    } else if (vertical) {
        out.image = {l + 4, t + 4, w - 8, ih};
        // The caption starts 2 below the picture and ends 4 above the bottom. With h 80 and ih 32
        // the picture takes 4 to 36 and the caption 38 to 76, a height of 38.
        out.text = {l + 4, t + ih + 6, w - 8, h - 2 - ih - 8};
    } else {
        out.image = {l + 4, t + 4, iw, h - 8};
        out.text = {l + iw + 6, t + 4, w - 2 - iw - 8, h - 8};
    }
    if (pressed) {
        out.image = offsetRect(out.image, 1, 1);
        out.text = offsetRect(out.text, 1, 1);
    }
    return out;
}

std::uint32_t textButtonDefaultColour() { return argb(0x000000, kTextButtonTextAlpha); }

std::uint32_t gradientColourOf(std::uint32_t colour) {
    return colour == kTransparentMark ? argb(0x000000, 0) : colour;
}

RectF textButtonTextRect(const RectF& bounds) {
    RectF r = bounds;
    // The size shrinks by 4 because moving the origin by 2 already uses up half of that.
    makeRectF(r, 2, 2, -4, -4);
    return r;
}

std::string textButtonLines(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Only a "\r" directly before "\n" is dropped, so "a\r\nb" becomes "a\nb" while a lone
        // "\r" stays.
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') continue;
        out.push_back(caption[i]);
    }
    return out;
}

std::uint32_t autoTextColourFor(std::uint32_t current, bool darkBackground) {
    // The top byte is the alpha: 0xE6000000 on a dark background gives white at 230.
    return argb(darkBackground ? 0xFFFFFFu : 0x000000u, static_cast<int>(current >> 24));
}

std::optional<ControlFontChoice> controlFontChoice(const std::optional<std::string>& face,
                                                   std::optional<float> size, std::optional<int> style,
                                                   const std::string& systemFace) {
    // One given value is enough to leave the default font; a size of 16 alone yields the system
    // face, 16 and style 0.
    if (!face && !size && !style) return std::nullopt;
    return ControlFontChoice{face.value_or(systemFace), size.value_or(12.0f), style.value_or(0)};
}

bool registerCaptionAccelerator(const SkinItem& control, std::string_view caption) {
    SkinWindow* w = windowAt(control.fields.windowIndex);
    if (!w || control.fields.id == 0) return false;
    const AcceleratorSink sink = [w](int controlId, char32_t key) {
        return w->setAccelerator(controlId, static_cast<int>(key));
    };
    return registerAccelerator(sink, control.fields.id, caption);
}

bool windowBackgroundIsDark(int windowIndex, const RectF& rect) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w || !w->surfaces) return false;
    const SkinSurfaces* surfaces = w->surfaces;
    const int width = w->width, height = w->height;
    return backgroundIsDark(rect, [surfaces, width, height](int x, int y) -> std::optional<std::uint32_t> {
        // A point outside the form has no colour to sample. A width or height of 0 switches off
        // the upper limit on that axis, not the check for negative coordinates.
        if (x < 0 || y < 0 || (width > 0 && x >= width) || (height > 0 && y >= height)) return std::nullopt;
        return surfaces->pixel(Surface::Background, x, y);
    });
}

// Reads lastMessage but does not update it; recording the message that was drawn is up to the
// caller.
LookStep lookButtonStep(SkinItem& control, const SkinWindow& window, int message, int windowIndex, int itemIndex,
                        int present, int lastMessage, int& fadeAlpha) {
    switch (message) {
    case ItemDestroyMessage:
        // Leaving the form (hidden or deactivated too): no tick may outlive the control's place.
        control.killTimer();
        fadeAlpha = 0;
        return LookStep::Leave;
    case ItemTimerMessage:
        stepItemFade(windowIndex, control, fadeAlpha);
        return LookStep::None;
    case ItemPaintMessage:
    case ItemMouseMoveMessage:
    case ItemLeftDownMessage:
    case ItemLeftUpMessage:
        return dropsLookMessage(message, lastMessage, control.fields.disabled != 0, present,
                                window.pressedItem() == itemIndex)
                   ? LookStep::None
                   : LookStep::Draw;
    default:
        return LookStep::None;
    }
}

}  // namespace skin
