/*
 * Translates the kit's ARGB colours and float rectangles into QPainter calls. Lines, fills and
 * shapes work inside a PaintScope, which puts the painter back on leaving; the two image functions
 * change no state and draw with the painter's settings as they stand. Borders are put together
 * from line and outline, and lessOne gives rectangle fills and outlines their shortened size.
 * Strokes are moved by half a pixel and fills are not, so a shape with both needs a scope for
 * each.
 */
#include "skin/ui/primitives.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include "skin/core/colour.h"

namespace skin {

namespace {

// Saves the painter, turns smoothing on as the kit's surfaces draw, and for strokes moves by half a
// pixel so a line on integer x covers column x.
class PaintScope {
public:
    PaintScope(QPainter& g, bool stroke) : g_(g) {
        g_.save();
        g_.setRenderHint(QPainter::Antialiasing, true);
        if (stroke) g_.translate(0.5, 0.5);
    }
    // Takes back the hint, the shift and any pen or brush set meanwhile, on early returns too.
    ~PaintScope() { g_.restore(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    QPainter& g_;
};

// A side of 1 becomes 0, so a fill of that size colours nothing, while an outline still covers one
// pixel.
QRectF lessOne(const RectF& r) { return QRectF(r.left, r.top, double(r.width) - 1.0, double(r.height) - 1.0); }

void line(QPainter& g, const QPen& pen, double x1, double y1, double x2, double y2) {
    PaintScope s(g, true);
    g.setPen(pen);
    g.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void outline(QPainter& g, const QPen& pen, const RectF& r) {
    // Dashes cannot be filled as a band, so any pen that is not solid is stroked.
    if (pen.style() != Qt::SolidLine) {
        PaintScope s(g, true);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        g.drawRect(lessOne(r));
        return;
    }
    // A solid outline is filled as the band between two rectangles: a stroked one blends its
    // corners twice or short, which shows with a half-transparent colour.
    const double half = pen.widthF() / 2;
    // The half-pixel shift is applied here, which is why the scope below is not a stroke one. For
    // (0, 0, 10, 6) and width 1, outer runs from (0, 0) to (10, 6) and inner from (1, 1) to (9,
    // 5), leaving a border of exactly one pixel.
    const QRectF outer = lessOne(r).translated(0.5, 0.5).adjusted(-half, -half, half, half);
    QPainterPath band;
    // Both rectangles wind the same way, so only the odd-even rule leaves the inner one empty.
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(outer);
    const QRectF inner = outer.adjusted(pen.widthF(), pen.widthF(), -pen.widthF(), -pen.widthF());
    // When the strokes of opposite sides meet there is no hole, and the whole outer rectangle is
    // filled.
    if (inner.width() > 0 && inner.height() > 0) band.addRect(inner);
    PaintScope s(g, false);
    g.fillPath(band, pen.brush());
}

}  // namespace

// fromRgba keeps the alpha byte, which QColor's constructor from a QRgb would drop.
QColor toQColor(std::uint32_t c) { return QColor::fromRgba(c); }

// fromRgb ignores the top byte, so the 0 there does not make the colour transparent.
QColor colourRefToQColor(std::uint32_t colourRef) { return QColor::fromRgb(swapRedBlue(colourRef)); }

QRectF toQRectF(const RectF& r) { return QRectF(r.left, r.top, r.width, r.height); }

QPen createPen(std::uint32_t colour, float width) {
    QPen pen(toQColor(colour));
    pen.setWidthF(width);
    // The square cap adds half the width at each end, so a 1-px line from x 0 to x 9 covers
    // columns 0 to 9 in full.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QBrush createSolidBrush(std::uint32_t colour) { return QBrush(toQColor(colour)); }

void drawBorderStyle(QPainter& g, const RectF& rect, std::uint32_t style, std::optional<std::uint32_t> colour,
                     float width) {
    const double l = rect.left, t = rect.top, w = rect.width, h = rect.height;
    const double r = rect.right(), b = rect.bottom();
    switch (style) {
        case 1: {
            const QPen dark = createPen(argb(0x000000, 160), width);
            line(g, dark, l, t, l + w - 1, t);
            line(g, dark, l, t, l, t + h - 1);
            // At half the width, a border of width 1 covers only half of each light pixel, which
            // softens that side.
            const QPen light = createPen(argb(0xFFFFFF, 245), width / 2);
            line(g, light, l, b - 1, r - 1, b - 1);
            line(g, light, r - 1, t, r - 1, b - 1);
            break;
        }
        case 2: {
            const QPen light = createPen(argb(0xFFFFFF, 245), width / 2);
            line(g, light, l, t, l + w - 2, t);
            line(g, light, l, t, l, t + h - 2);
            const QPen dark = createPen(argb(0x000000, 168), width);
            line(g, dark, l, b - 1, r - 1, b - 1);
            // Ends a row early because the bottom line already covers the corner; a second
            // half-transparent stroke would darken it. In (0, 0, 10, 6) the bottom line takes row
            // 5 up to column 9, and this one stops at row 4.
            line(g, dark, r - 1, t, r - 1, b - 2);
            break;
        }
        case 3:
            outline(g, createPen(colour ? *colour : argb(0x646464, 255), width), rect);
            break;
        case 4: {
            QPen pen = createPen(colour ? *colour : argb(0x000000, 160), width);
            pen.setStyle(Qt::DashLine);
            // Caps apply to each dash, so square ones would lengthen the dashes and narrow the
            // gaps.
            pen.setCapStyle(Qt::FlatCap);
            outline(g, pen, rect);
            break;
        }
        default:
            // The colour argument is not used here, and a style of 0 gives a fully transparent
            // outline.
            outline(g, createPen(style, width), rect);
            break;
    }
}

void fillRect(QPainter& g, const RectF& rect, std::uint32_t colour) {
    PaintScope s(g, false);
    g.fillRect(lessOne(rect), toQColor(colour));
}

void fillEllipse(QPainter& g, const RectF& rect, std::uint32_t colour) {
    PaintScope s(g, false);
    g.setPen(Qt::NoPen);
    g.setBrush(createSolidBrush(colour));
    g.drawEllipse(toQRectF(rect));
}

QPainterPath roundedRectPath(const RectF& rect, float d) {
    const double l = rect.left, t = rect.top;
    // d is the corner's diameter, not its radius. For (0, 0, 20, 10) and d 6 the right arcs start
    // at x 13 and end at 19, and the bottom ones end at y 9.
    const double x2 = static_cast<float>(l + rect.width - d - 1);
    const double y2 = static_cast<float>(t + rect.height - d - 1);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // Qt counts angles counter-clockwise; the kit's arcs run clockwise from 180, 270, 0 and 90.
    path.arcMoveTo(l, t, d, d, 180);
    // arcTo first draws a straight line from the current point to its arc, so the sides need no
    // calls of their own; closing the path adds the left one.
    path.arcTo(l, t, d, d, 180, -90);
    path.arcTo(x2, t, d, d, 90, -90);
    path.arcTo(x2, y2, d, d, 0, -90);
    path.arcTo(l, y2, d, d, 270, -90);
    path.closeSubpath();
    return path;
}

void drawRoundedRect(QPainter& g, const RectF& rect, float cornerSize, std::optional<std::uint32_t> fill,
                     std::optional<std::uint32_t> outlineColour, float outlineWidth) {
    const QPainterPath path = roundedRectPath(rect, cornerSize);
    if (fill) {
        PaintScope s(g, false);
        g.fillPath(path, createSolidBrush(*fill));
    }
    // Drawn after the fill so that the outline lies on top.
    if (outlineColour) {
        PaintScope s(g, true);
        g.strokePath(path, createPen(*outlineColour, outlineWidth));
    }
}

void drawPolygon(QPainter& g, const std::vector<PointF>& points, std::optional<std::uint32_t> fill,
                 std::optional<std::uint32_t> outlineColour, float outlineWidth) {
    QPolygonF polygon;
    for (const PointF& p : points) polygon << QPointF(p.x, p.y);
    if (fill) {
        PaintScope s(g, false);
        g.setPen(Qt::NoPen);
        g.setBrush(createSolidBrush(*fill));
        g.drawPolygon(polygon, Qt::OddEvenFill);
    }
    if (outlineColour) {
        PaintScope s(g, true);
        g.setPen(createPen(*outlineColour, outlineWidth));
        g.setBrush(Qt::NoBrush);
        g.drawPolygon(polygon);
    }
}

void drawGlyphLine(QPainter& g, std::uint32_t colour, float x1, float y1, float x2, float y2, float width) {
    line(g, createPen(colour, width), x1, y1, x2, y2);
}

bool drawImageToRect(QPainter& g, const QImage& image, const RectF& dst, RectF& src, bool srcGiven) {
    if (!srcGiven) {
        // Written before the test for an empty image, so the caller then gets 0 by 0 back. The
        // left and top stay as passed.
        src.width = static_cast<float>(image.width());
        src.height = static_cast<float>(image.height());
    }
    if (image.isNull()) return false;
    // Counts as drawn, and keeps the divisions below from a zero size.
    if (src.width <= 0 || src.height <= 0) return true;
    // Only the part of the source inside the image is drawn, into the matching part of dst: the
    // rest reads transparent and so leaves the target as it was.
    const QRectF source(src.left, src.top, src.width, src.height);
    const QRectF inside = source.intersected(QRectF(0, 0, image.width(), image.height()));
    if (inside.isEmpty()) return true;
    // The scale comes from the whole source, so cutting it does not change the stretch. With an
    // image 10 wide, a source from 5 to 15 and a target from 0 to 20, the scale is 2 and columns 5
    // to 10 land on 0 to 10.
    const double sx = dst.width / source.width(), sy = dst.height / source.height();
    const QRectF target(dst.left + (inside.left() - source.left()) * sx, dst.top + (inside.top() - source.top()) * sy,
                        inside.width() * sx, inside.height() * sy);
    g.drawImage(target, image, inside);
    return true;
}

void drawImageInRect(QPainter& g, const QImage& image, float x, float y, std::optional<float> width,
                     std::optional<float> height, bool centre) {
    const double iw = image.width(), ih = image.height();
    if (centre) {
        const double bw = width.value_or(0), bh = height.value_or(0);
        // A size not given counts as 0, which centres the image on x or y itself. An image 16 wide
        // in a box of 10 starts 3 px left of it.
        const float left = static_cast<float>(x + (bw - iw) / 2), top = static_cast<float>(y + (bh - ih) / 2);
        g.drawImage(QRectF(left, top, iw, ih), image);
        return;
    }
    g.drawImage(QRectF(x, y, width ? double(*width) : iw, height ? double(*height) : ih), image);
}

void fillGradientRect(QPainter& g, const RectF& rect, std::uint32_t startColour, std::uint32_t endColour, int mode) {
    // The colours span the full rectangle while the fill stops one short: at left 0 and width 100,
    // mode 0 runs its ramp to 100 and fills to 99.
    const double l = rect.left, t = rect.top, r = rect.right(), b = rect.bottom();
    QLinearGradient gradient;
    switch (mode) {
        case 0: gradient = QLinearGradient(l, t, r, t); break;
        case 2: gradient = QLinearGradient(l, t, r, b); break;
        case 3: gradient = QLinearGradient(r, t, l, b); break;
        default: gradient = QLinearGradient(l, t, l, b); break;
    }
    gradient.setColorAt(0, toQColor(startColour));
    gradient.setColorAt(1, toQColor(endColour));
    gradient.setSpread(QGradient::ReflectSpread);
    PaintScope s(g, false);
    g.fillRect(lessOne(rect), QBrush(gradient));
}

}  // namespace skin
