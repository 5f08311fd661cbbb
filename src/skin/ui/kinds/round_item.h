#pragma once
// The round item as drawn: the white disc with its blue outline, the light-blue ring while the
// mouse is on it, the green dot when checked, and the caption beside it.

#include <string>

#include "skin/core/check_models.h"
#include "skin/ui/kinds/check_box_item.h"
#include "skin/ui/kinds/item_font.h"

namespace skin {

class RoundItem : public RoundModel {
public:
    int create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height, int checked = 0,
               std::optional<int> group = {}, const CheckCaptionStyle& style = {}, const FontRequest& font = {},
               int show = 1);
    const QFont& font() const { return font_.font(); }
    bool ownsFont() const { return font_.ownsFont(); }

protected:
    void drawLook(SkinWindow& window, const CheckPaint& paint) override;
    void releaseFont() override { font_.release(); }

private:
    ItemFont font_;
};

}  // namespace skin
