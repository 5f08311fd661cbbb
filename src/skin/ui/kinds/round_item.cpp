/*
 * Draws a round check control and its caption. create makes the caption font and leaves the rest
 * to RoundModel; drawLook then paints from the model's state, starting with the surround and
 * ending with the caption, so the hover ring and the dot lie over the filled disc.
 */
#include "skin/ui/kinds/round_item.h"

#include <QPainter>

#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/text_draw.h"

namespace skin {

namespace {

// The outline of the ellipse inscribed in the rectangle.
void drawEllipse(QPainter& g, const RectF& rect, std::uint32_t colour, float width = 1.0f) {
    // The pen, brush and antialiasing set here must not leak into what is drawn next with the same
    // painter.
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setBrush(Qt::NoBrush);
    g.setPen(createPen(colour, width));
    g.drawEllipse(toQRectF(rect));
    g.restore();
}

}  // namespace

int RoundItem::create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height, int checked,
                      std::optional<int> group, const CheckCaptionStyle& style, const FontRequest& font, int show) {
    // Made before the model's create, so a paint during that call already finds the font.
    font_ = ItemFont::forControl(font.face, font.size, font.style);
    return RoundModel::create(hwnd, caption, x, y, width, height, checked, group, style, show);
}

void RoundItem::drawLook(SkinWindow& window, const CheckPaint& paint) {
    QPainter* g = compositionPainterOf(window);
    if (!g)
        return;
    const CheckLookColours& c = checkLookColours();
    drawCheckSurround(*g, paint.bounds, style);
    const RoundGeometry geo = roundGeometry(paint.bounds, style.alignment);
    fillEllipse(*g, geo.disc, c.boxFill);
    drawEllipse(*g, geo.disc, c.discOutline);
    if (paint.hover)
        drawEllipse(*g, geo.circle, c.hoverOutline, 2.0f);
    if (checkedValue != 0)
        fillEllipse(*g, geo.dot, c.mark);
    drawCheckCaption(*g, geo.caption, captionText, font_.font(), style);
}

}  // namespace skin
