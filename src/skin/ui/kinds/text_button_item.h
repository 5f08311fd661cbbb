#pragma once
// The kit's text label: a caption in its own font, colour, alignment and effect over an optional
// two-colour gradient and kit border, its colour optionally chosen from the background (white on
// dark, black on light). It has no hover, pressed or focused look and no timer, and it is no tab
// stop: a press on it drags the form like a press on the background, and no click is reported.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/core/skin_item.h"
#include "skin/ui/kinds/item_font.h"

namespace skin {

// What create takes beyond the caption and the rectangle; each one not given takes its default.
struct TextButtonOptions {
    std::optional<std::uint32_t> textColour;     // ARGB; argb(0x000000, 230)
    std::optional<int> gradientMode;             // 0..3, -1 no fill; -1
    std::optional<std::uint32_t> gradientStart;  // ARGB, 0xFFFFFFFF transparent black; that
    std::optional<std::uint32_t> gradientEnd;
    std::optional<std::string> fontFace;         // none of face, size, style: the default font
    std::optional<float> fontSize;               // pixels; 12
    std::optional<int> fontStyle;                // 1 bold, 2 italic, 4 underline, 8 strikeout; 0
    std::optional<int> alignment;                // drawTextInRect's codes; 3
    std::optional<int> formatFlags;              // 0x1000 no wrapping
    std::optional<int> trimming;                 // 0
    std::optional<int> hotkeyPrefix;             // 0: "&" is drawn
    std::optional<int> textEffect;               // 0
    std::optional<int> borderStyle;              // 0 none
    std::optional<int> visible;                  // 1
};

struct TextButtonFields {
    std::string caption;  // UTF-8; "\r\n" is one line break
    ItemFont font;
    int alignment = 3;
    int formatFlags = 0x1000;
    int trimming = 0;
    int hotkeyPrefix = 0;
    std::uint32_t textColour = 0;
    int gradientMode = -1;
    std::uint32_t gradientStart = 0xFFFFFFFFu;
    std::uint32_t gradientEnd = 0xFFFFFFFFu;
    int textEffect = 0;
    int borderStyle = 0;
    int autoTextColour = 0;
};

class TextButtonItem : public SkinItem {
public:
    // Registers the label (no tab stop) and paints it when visible; the id, 0 on a handle of no form.
    int create(FormHandle hwnd, const std::string& caption, int left, int top, int width, int height,
               const TextButtonOptions& options = {});
    // Setting stores the text and repaints (an empty text leaves border and fill).
    std::string caption(std::optional<std::string> text = {});
    void setTextColour(std::uint32_t colour);
    // Setting changes no pixels; the next paint uses it.
    int autoTextColour(std::optional<int> value = {});
    // The same label unadded, with a font of its own where this one has one.
    std::unique_ptr<TextButtonItem> copy() const;

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    TextButtonFields kindFields;

private:
    void paint(SkinWindow& window, int windowIndex, int itemIndex, int present);
};

}  // namespace skin
