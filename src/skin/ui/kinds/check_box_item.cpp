/*
 * Draws a check box in layers onto the window's composition painter: surround, box, hover outline,
 * mark, then caption. The model keeps the state and style, and this code adds the font and the
 * look. Box, tick, inner square and caption area come from one geometry call, so they agree on the
 * alignment.
 */
#include "skin/ui/kinds/check_box_item.h"

#include <vector>

#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/text_draw.h"

namespace skin {

int CheckBoxItem::create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height,
                         int checked, const CheckCaptionStyle& style, const FontRequest& font, int show) {
    // Set before the model's create runs, so the font is in place for anything that call sets off.
    font_ = ItemFont::forControl(font.face, font.size, font.style);
    return CheckBoxModel::create(hwnd, caption, x, y, width, height, checked, style, show);
}

// A colour of 0 means no fill and a border of 0 no frame; the fill goes first so that it can't
// cover the border.
void drawCheckSurround(QPainter& g, const RectF& bounds, const CheckCaptionStyle& style) {
    if (style.backgroundColour != 0)
        fillRect(g, bounds, style.backgroundColour);
    if (style.border != 0)
        drawBorderStyle(g, bounds, style.border);
}

void drawCheckCaption(QPainter& g, const RectF& rect, const std::string& caption, const QFont& font,
                      const CheckCaptionStyle& style) {
    drawTextInRect(rect, g, QString::fromStdString(caption), font, style.textColour,
                   {style.alignment, style.trimming, style.hotkeyPrefix, style.formatFlags}, style.textEffect);
}

void CheckBoxItem::drawLook(SkinWindow& window, const CheckPaint& paint) {
    QPainter* g = compositionPainterOf(window);
    if (!g)
        return;
    const CheckLookColours& c = checkLookColours();
    drawCheckSurround(*g, paint.bounds, style);
    const CheckBoxGeometry geo = checkBoxGeometry(paint.bounds, style.alignment);
    fillRect(*g, geo.box, c.boxFill);
    drawBorderStyle(*g, geo.box, c.boxOutline);
    // Drawn over the normal outline and before the mark, so the mark stays on top.
    if (paint.hover)
        drawBorderStyle(*g, geo.box, c.hoverOutline, std::nullopt, 2.0f);
    // An unchecked box matches neither branch and stays empty.
    if (checkState == Checked) {
        drawPolygon(*g, std::vector<PointF>(geo.tick.begin(), geo.tick.end()), c.mark, c.mark);
    } else if (checkState == PartlyChecked) {
        fillRect(*g, geo.partSquare, c.mark);
        drawBorderStyle(*g, geo.partSquare, c.mark);
    }
    drawCheckCaption(*g, geo.caption, captionText, font_.font(), style);
}

}  // namespace skin
