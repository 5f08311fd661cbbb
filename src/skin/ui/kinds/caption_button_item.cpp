#include "skin/ui/kinds/caption_button_item.h"

#include <algorithm>

#include "skin/ui/kit.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"

namespace skin {

namespace {

// The mean grey (0..255) of what is already composed under a rectangle; nothing when the painter
// draws into no image.
std::optional<double> meanGreyUnder(QPainter& g, const RectF& r) {
    const auto* image = dynamic_cast<const QImage*>(g.device());
    if (!image || image->isNull()) return std::nullopt;
    const QRect area = QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                             static_cast<int>(r.height)) &
                       image->rect();
    if (area.isEmpty()) return std::nullopt;
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            sum += qGray(image->pixel(x, y));
            ++n;
        }
    return n ? std::optional<double>(sum / n) : std::nullopt;
}

}  // namespace

void CaptionButtonItem::drawCell(SkinWindow& window, const RectF& dest, const GlyphCell& cell) {
    QPainter* g = compositionPainterOf(window);
    const QImage& strip = kit().glyphStrip.image();
    if (!g || strip.isNull() || cell.width == 0)
        return;
    RectF src{static_cast<float>(cell.left), 2, static_cast<float>(cell.width), 19};
    // The glyphs are light, drawn for the dark top of a picture. Where the caption row is light
    // (a window of a light colour wider than its picture) they are drawn dark, or the window's
    // close, maximise and minimise buttons could not be seen at all.
    constexpr double kLightBackdrop = 170;
    const std::optional<double> under = meanGreyUnder(*g, dest);
    if (!under || *under < kLightBackdrop) {
        drawImageToRect(*g, strip, dest, src, true);
        return;
    }
    QImage dark = strip.copy(QRect(cell.left, 2, cell.width, 19)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&dark);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(dark.rect(), QColor(40, 40, 40));
    tint.end();
    RectF whole{0, 0, static_cast<float>(dark.width()), static_cast<float>(dark.height())};
    drawImageToRect(*g, dark, dest, whole, true);
}

}  // namespace skin
