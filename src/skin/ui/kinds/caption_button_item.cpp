#include "skin/ui/kinds/caption_button_item.h"

#include "skin/ui/kit.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"

namespace skin {

void CaptionButtonItem::drawCell(SkinWindow& window, const RectF& dest, const GlyphCell& cell) {
    QPainter* g = compositionPainterOf(window);
    const QImage& strip = kit().glyphStrip.image();
    if (!g || strip.isNull() || cell.width == 0)
        return;
    RectF src{static_cast<float>(cell.left), 2, static_cast<float>(cell.width), 19};
    drawImageToRect(*g, strip, dest, src, true);
}

}  // namespace skin
