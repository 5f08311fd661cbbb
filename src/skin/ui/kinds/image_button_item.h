#pragma once
// The kit's picture tile: a picture above (vertical) or left of a caption, under one of four looks
// from imageButtonLooks (a rounded double outline and a translucent white gradient) that fade in on
// the control's timer: normal (invisible unless alternateColours), hover, pressed and disabled. A
// click reaches the program through the form's click callback with kind 7.

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/core/skin_item.h"
#include "skin/ui/image_class.h"
#include "skin/ui/kinds/item_font.h"

namespace skin {

// What create takes beyond the caption and the rectangle; each one not given takes its default.
struct ImageButtonOptions {
    std::optional<int> alternateColours;      // 0
    QByteArray imageBytes;                    // a picture file's bytes; empty for none
    std::optional<int> verticalLayout;        // 0: the picture left of the caption
    std::optional<std::uint32_t> textColour;  // ARGB; argb(0x000000, 210)
    std::optional<std::string> fontFace;      // none of face, size, style: the default font
    std::optional<float> fontSize;            // pixels; 12
    std::optional<int> fontStyle;             // 0
    std::optional<int> alignment;             // 4 vertical, else 3
    std::optional<int> formatFlags;           // 0x1000
    std::optional<int> trimming;              // 0
    std::optional<int> hotkeyPrefix;          // 1: the "&" character underlined
    std::optional<int> textEffect;            // 0
    std::optional<int> visible;               // 1
};

struct ImageButtonFields {
    int lastMessage = 0;  // the look message drawn last; a repeat is dropped
    ImageClass image;
    int verticalLayout = 0;
    int imageWidth = 0;   // the picture's size when the control was made: the layout keeps it
    int imageHeight = 0;
    int fadeAlpha = 0;    // the level of the running fade, 0 for none
    std::string caption;  // UTF-8; "&" marks the accelerator
    ItemFont font;
    int formatFlags = 0x1000;
    int trimming = 0;
    int alignment = 3;
    int hotkeyPrefix = 1;
    int textEffect = 0;
    std::uint32_t textColour = 0;
    int alternateColours = 0;
    int autoTextColour = 0;
};

class ImageButtonItem : public SkinItem {
public:
    // Registers the tile (a tab stop), its caption's "&" key with the form, and paints it when
    // visible; the id, 0 on a handle of no form.
    int create(FormHandle hwnd, const std::string& caption, int left, int top, int width, int height,
               const ImageButtonOptions& options = {});
    // Setting a different value repaints.
    int alternateColours(std::optional<int> value = {});
    // Setting registers the new caption's "&" key (a caption without one keeps the old key) and
    // repaints.
    std::string caption(std::optional<std::string> text = {});
    // A new picture, drawn at its own size centred where the first one was laid out.
    void setImage(const QByteArray& bytes);
    void setTextColour(std::uint32_t colour);
    // Setting changes no pixels; the next paint uses it.
    int autoTextColour(std::optional<int> value = {});
    // The same tile unadded; it holds the picture and a font of its own, so a release of either
    // tile's leaves the other drawing.
    std::unique_ptr<ImageButtonItem> copy() const;

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    ImageButtonFields kindFields;

private:
    void paint(SkinWindow& window, int message, int windowIndex, int itemIndex, int present);
};

}  // namespace skin
