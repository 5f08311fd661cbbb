#pragma once
// The caption button as drawn: its cell of the kit's glyph strip stretched over its rectangle.

#include "skin/core/caption_button_model.h"

namespace skin {

class CaptionButtonItem : public CaptionButtonModel {
protected:
    void drawCell(SkinWindow& window, const RectF& dest, const GlyphCell& cell) override;
};

}  // namespace skin
