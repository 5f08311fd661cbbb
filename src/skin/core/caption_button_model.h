#pragma once
// A caption-bar button: close, maximise (restore while the form is maximised), minimise, and the
// program's menu, skin and about buttons. It draws one cell of the kit's glyph strip in its normal,
// hover or pressed look, each fading in over the hover timer's ticks, and its click carries out
// the form's own command for close, maximise and minimise. The drawing of a cell is the ui's.

#include "skin/core/skin_item.h"

namespace skin {

// Caption-button flags as the attach mask carries them.
inline constexpr int CaptionClose = 4, CaptionMaximise = 8, CaptionMinimise = 16, CaptionMenu = 32,
                     CaptionSkin = 64, CaptionAbout = 128;

// A glyph-strip cell: left edge and width of the source (top 2, height 19).
struct GlyphCell {
    int left = 0;
    int width = 0;
    bool operator==(const GlyphCell&) const = default;
};

enum class CaptionLook { Normal, Hover, Pressed };

// The cell a button of the flag draws in the look; zoomed picks the restore cells. An unknown
// flag answers a zero cell.
GlyphCell glyphCell(int flag, CaptionLook look, bool zoomed);

class CaptionButtonModel : public SkinItem {
public:
    // Registers the button (visible unless show is 0, a tab stop) and paints it; the id, 0 when the
    // handle is of no form.
    int create(FormHandle hwnd, int x, int y, int width, int height, int flag, int show = 1);
    int flag() const { return flag_; }

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    int lastMessage = 0;
    int fadeAlpha = 0;
    // The last cell drawn, for tests and the ui.
    GlyphCell lastCell;

protected:
    // Draws the cell stretched over the button's rectangle into the composition.
    virtual void drawCell(SkinWindow& window, const RectF& dest, const GlyphCell& cell);

private:
    void paintLook(SkinWindow& window, CaptionLook look, int newFade, int windowIndex, int itemIndex, int present);
    int flag_ = 0;
};

}  // namespace skin
