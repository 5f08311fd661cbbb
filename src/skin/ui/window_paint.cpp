/*
 * Paints a form's background into an image and supplies the rounded shapes, icon and title that go
 * with a window. drawWindowBackground chooses between three looks by corner size and layer alpha:
 * the picture alone, an opaque background, or a layered one with a single opacity for colour and
 * picture. The layered look hands rounded pictures to drawImageRounded. A StretchedPicture owned
 * by the caller carries the scaled picture from one paint to the next, on the opaque path only.
 */
#include "skin/ui/window_paint.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "skin/core/colour.h"
#include "skin/core/window_rules.h"
#include "skin/ui/image_class.h"
#include "skin/ui/primitives.h"

namespace skin {

namespace {

// White with alpha 1 of 255: almost, but not fully, transparent.
constexpr std::uint32_t kClearColour = 0x01FFFFFF;
// Used for every nonzero cornerSize on the layered path; there the look's value only chooses
// between square and round.
constexpr int kLayeredCorner = 7;

// A layered form's alpha as it is drawn: never fully clear nor fully opaque.
int effectiveAlpha(int layerAlpha) { return std::clamp(layerAlpha, 1, 254); }

// Source mode overwrites the old pixels, alpha included; blending a nearly clear colour would
// leave the last picture visible. SourceOver is put back for the drawing that follows.
void clearTo(QPainter& g, const QRect& whole, std::uint32_t colour) {
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(whole, toQColor(colour));
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawOrdinary(QPainter& g, const BackgroundLook& look, const QImage& image, const RectF& inner,
                  StretchedPicture* cache) {
    clearTo(g, QRect(0, 0, look.width, look.height), argb(look.colour, 255));
    if (image.isNull())
        return;
    if (look.stretch) {
        const QSize size(truncToInt(inner.width), truncToInt(inner.height));
        // The cached copy has whole-pixel size: an inner width of 200.7 gives 200. Without a
        // cache, or when a side truncates to 0, the painter scales the picture itself.
        if (cache && !size.isEmpty())
            g.drawImage(QPointF(inner.left, inner.top), cache->scaled(image, size));
        else
            g.drawImage(toQRectF(inner), image);
        return;
    }
    g.drawImage(QPointF(look.inset, look.inset), image);
    const FadeBands bands = fadeBands(image.width(), image.height(), true, look.fadeEdges, false, false);
    if (bands == FadeBands{})
        return;
    // Both ends have the form's colour and differ only in alpha, so the picture's edge fades into
    // the background cleared behind it.
    const std::uint32_t clear = argb(look.colour, 0), full = argb(look.colour, 255);
    if (bands.bottom > 0)
        fillGradientRect(g, bottomBandRect(image.width(), image.height(), look.inset, bands.bottom), clear, full, 1);
    if (bands.right > 0)
        fillGradientRect(g, rightBandRect(image.width(), image.height(), look.inset, bands.right), clear, full, 0);
}

void drawLayered(QPainter& g, const BackgroundLook& look, const ImageClass& picture, const RectF& inner) {
    clearTo(g, QRect(0, 0, look.width, look.height), kClearColour);
    const int alpha = effectiveAlpha(look.layerAlpha);
    if (look.cornerSize == 0)
        fillRect(g, inner, argb(look.colour, alpha));
    else
        drawRoundedRect(g, inner, kLayeredCorner, argb(look.colour, alpha), std::nullopt);
    if (picture.isNull())
        return;
    // The clamped alpha is used, so a layerAlpha of 255 becomes 254 and an opacity of about 0.996.
    const qreal opacity = alpha / 255.0;
    if (look.cornerSize != 0) {
        drawImageRounded(g, inner, kLayeredCorner, picture, 0x01000000, look.stretch ? 1 : 0, opacity);
        return;
    }
    const QImage& image = picture.image();
    g.save();
    g.setOpacity(opacity);
    // Unstretched, the source rectangle has the target's size, so the picture keeps its scale and
    // is cut at the inner rectangle.
    if (look.stretch)
        g.drawImage(toQRectF(inner), image);
    else
        g.drawImage(toQRectF(inner), image, QRectF(0, 0, inner.width, inner.height));
    g.restore();
}

}  // namespace

// The cache key changes with the image's pixels, so a replaced or edited picture is scaled anew
// even at the same size. The returned reference is to the member, and a later call with another
// picture or size overwrites it.
const QImage& StretchedPicture::scaled(const QImage& image, const QSize& size) {
    if (image.cacheKey() != key_ || size != size_ || scaled_.isNull()) {
        key_ = image.cacheKey();
        size_ = size;
        scaled_ = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return scaled_;
}

void drawWindowBackground(QImage& buffer, const BackgroundLook& look, const ImageClass& picture,
                          StretchedPicture* cache) {
    QPainter g(&buffer);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const RectF inner = innerRect(look.width, look.height, look.inset);
    // Tested before the layer alpha, so this look ignores opacity, inset, colour and stretching,
    // and a form without a picture is just cleared.
    if (look.cornerSize == 1) {
        clearTo(g, QRect(0, 0, look.width, look.height), kClearColour);
        if (!picture.isNull())
            g.drawImage(QPointF(0, 0), picture.image());
    } else if (look.layerAlpha == -1) {
        drawOrdinary(g, look, picture.image(), inner, cache);
    } else {
        drawLayered(g, look, picture, inner);
    }
}

void drawImageRounded(QPainter& g, const RectF& rect, int cornerSize, const ImageClass& picture,
                      std::uint32_t outlineColour, int stretch, qreal opacity) {
    if (picture.isNull())
        return;
    const QImage& image = picture.image();
    // With stretch 1 the corners are cut at the picture's own size and scaled along with it: a 40
    // by 40 picture in a 200 by 100 rectangle has them widened 4.95 times and heightened 2.45
    // times. Otherwise they are cut at the rectangle's size.
    const int w = stretch == 1 ? image.width() : truncToInt(rect.width);
    const int h = stretch == 1 ? image.height() : truncToInt(rect.height);
    if (w <= 0 || h <= 0)
        return;
    QImage clipped(w, h, QImage::Format_ARGB32_Premultiplied);
    clipped.fill(Qt::transparent);
    {
        QPainter p(&clipped);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = roundedRectPath({0, 0, static_cast<float>(w), static_cast<float>(h)},
                                                  static_cast<float>(cornerSize));
        // The picture fills the path from its top-left corner, unscaled and not repeated.
        p.setClipPath(path);
        p.drawImage(QPointF(0, 0), image);
        // The outline is centred on the path, so with the clip still on its outer half would be
        // lost.
        p.setClipping(false);
        p.strokePath(path, createPen(outlineColour));
    }
    g.save();
    g.setOpacity(opacity);
    // The stretched picture sits one pixel inside on each side: 200 by 100 at 0,0 is drawn as 198
    // by 98 at 1,1.
    if (stretch == 1)
        g.drawImage(QRectF(rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2), clipped);
    else
        g.drawImage(QRectF(rect.left, rect.top, rect.width, rect.height), clipped,
                    QRectF(0, 0, rect.width, rect.height));
    g.restore();
}

// The application's icon stands in for a form without one; a null form gets a null icon instead.
QIcon windowIcon(const QWidget* form) {
    if (!form)
        return {};
    const QIcon own = form->windowIcon();
    return own.isNull() ? QApplication::windowIcon() : own;
}

QString windowText(const QWidget* form) { return form ? form->windowTitle() : QString(); }

QRegion roundedRegion(const PixelRect& rect, int cornerSize) {
    if (rect.width <= 0 || rect.height <= 0)
        return {};
    const QRect whole(rect.left, rect.top, rect.width, rect.height);
    if (cornerSize <= 1)
        return QRegion(whole);
    // cornerSize is a diameter, so 8 gives a radius of 4, held to half of the shorter side so that
    // opposite corners cannot overlap.
    const double r = std::min({cornerSize / 2.0, rect.width / 2.0, rect.height / 2.0});
    QRegion region;
    const double top = rect.top, bottom = rect.top + rect.height;
    const double left = rect.left, right = rect.left + rect.width;
    // Row by row through the corner bands, the middle as one rectangle.
    const int band = static_cast<int>(std::ceil(r));
    // A pixel belongs to the row when its centre lies inside the arc. For a 20 by 20 rectangle at
    // 0,0 with radius 4, row 0 has dy 3.5 and inset 2.06, so it runs from pixel 2 to 17.
    auto addRow = [&](int y) {
        const double cy = y + 0.5;
        const double dy = cy < top + r ? top + r - cy : (cy > bottom - r ? cy - (bottom - r) : 0.0);
        const double inset = dy > 0 ? r - std::sqrt(std::max(0.0, r * r - dy * dy)) : 0.0;
        const int first = static_cast<int>(std::ceil(left + inset - 0.5));
        const int last = static_cast<int>(std::floor(right - inset - 0.5));
        if (last >= first)
            region += QRect(first, y, last - first + 1, 1);
    };
    for (int y = rect.top; y < rect.top + std::min(band, rect.height); ++y)
        addRow(y);
    const int middleTop = rect.top + band, middleBottom = rect.top + rect.height - band;
    if (middleBottom > middleTop)
        region += QRect(rect.left, middleTop, rect.width, middleBottom - middleTop);
    // Starts no higher than the end of the top band, so no row is done twice: with height 5 and
    // radius 2.5 the band is 3, the top loop does rows 0 to 2 and this one 3 and 4.
    for (int y = std::max(middleBottom, rect.top + band); y < rect.top + rect.height; ++y)
        addRow(y);
    return region;
}

}  // namespace skin
