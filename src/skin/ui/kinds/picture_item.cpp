/*
 * Loads a picture from bytes and draws it, then its border, into the form's composition.
 * PictureModel holds the rest of the control and reaches the picture and the drawing through the
 * overrides.
 */
#include "skin/ui/kinds/picture_item.h"

#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"

namespace skin {

int PictureItem::create(FormHandle hwnd, const RectF& rect, const QByteArray& bytes, int animated, int border,
                        int visible) {
    if (!bytes.isEmpty())
        image_.loadFromMemory(bytes);
    return PictureModel::create(hwnd, rect, animated, border, visible);
}

void PictureItem::loadImage(const QByteArray& bytes, int repaint) {
    image_.loadFromMemory(bytes);
    imageChanged(repaint);
}

void PictureItem::drawFrame(SkinWindow& window, const RectF& rect) {
    QPainter* g = compositionPainterOf(window);
    if (!g)
        return;
    if (!image_.isNull()) {
        RectF src;
        drawImageToRect(*g, image_.image(), rect, src, false);
    }
    // Drawn after the picture, which would otherwise cover it; style 0 means no border.
    if (borderStyle != 0)
        drawBorderStyle(*g, rect, static_cast<std::uint32_t>(borderStyle));
}

}  // namespace skin
