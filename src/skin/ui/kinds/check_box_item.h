#pragma once
// The check box as drawn: the white box with its blue outline, the light-blue outline while the
// mouse is on it, the green tick or third-state square, and the caption beside it.

#include <QPainter>
#include <optional>
#include <string>

#include "skin/core/check_models.h"
#include "skin/ui/kinds/item_font.h"

namespace skin {

// The caption font asked for; none of the three given takes the kit's default font.
struct FontRequest {
    std::optional<std::string> face;
    std::optional<float> size;  // pixels
    std::optional<int> style;   // 1 bold, 2 italic, 4 underline, 8 strikeout
};

// What both check kinds draw alike: the fill and border round the control when they have them,
// and the caption in its rectangle.
void drawCheckSurround(QPainter& g, const RectF& bounds, const CheckCaptionStyle& style);
void drawCheckCaption(QPainter& g, const RectF& rect, const std::string& caption, const QFont& font,
                      const CheckCaptionStyle& style);

class CheckBoxItem : public CheckBoxModel {
public:
    int create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height, int checked = 0,
               const CheckCaptionStyle& style = {}, const FontRequest& font = {}, int show = 1);
    const QFont& font() const { return font_.font(); }
    bool ownsFont() const { return font_.ownsFont(); }

protected:
    void drawLook(SkinWindow& window, const CheckPaint& paint) override;
    void releaseFont() override { font_.release(); }

private:
    ItemFont font_;
};

}  // namespace skin
