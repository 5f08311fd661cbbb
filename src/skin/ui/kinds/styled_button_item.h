#pragma once
// The kit's push button: a rounded, softly shaded button with a centred caption in one of five
// looks (disabled, focused, normal, hover, pressed), each faded in on the control's timer. It is a
// tab stop; a press and release on it, Enter or Space while focused, or its Alt key click it
// through the form's click callback with kind 2.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/core/skin_item.h"
#include "skin/ui/kinds/item_font.h"

namespace skin {

// What create takes beyond the caption and the rectangle; each one not given takes its default.
struct StyledButtonOptions {
    std::optional<std::uint32_t> textColour;  // ARGB; argb(0x000000, 210)
    std::optional<std::string> fontFace;      // none of face, size, style: the default font
    std::optional<float> fontSize;            // pixels; 12
    std::optional<int> fontStyle;             // 0
    std::optional<int> textEffect;            // 0
    std::optional<int> visible;               // 1
};

struct StyledButtonFields {
    int lastMessage = 0;  // the look message drawn last; a repeat is dropped
    std::string caption;  // UTF-8; "&" marks the accelerator
    ItemFont font;
    int fadeAlpha = 0;    // the level of the running fade, 0 for none
    std::uint32_t textColour = 0;
    int textEffect = 0;
};

class StyledButtonItem : public SkinItem {
public:
    // Registers the button (a tab stop), its caption's "&" key with the form, and paints it when
    // visible; the id, 0 on a handle of no form.
    int create(FormHandle hwnd, const std::string& caption, int left, int top, int width, int height,
               const StyledButtonOptions& options = {});
    // Setting registers the new caption's "&" key (a caption without one keeps the old key) and
    // repaints.
    std::string caption(std::optional<std::string> text = {});
    // The same button unadded, with a font of its own where this one has one.
    std::unique_ptr<StyledButtonItem> copy() const;

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    StyledButtonFields kindFields;

private:
    void paint(SkinWindow& window, int message, int windowIndex, int itemIndex, int present);
};

}  // namespace skin
