/*
 * Holds a form's pixel buffers and carries out the core's copies, blends and frame drawing on
 * them. Drawing into the composition goes through one painter, opened on demand and closed before
 * the buffer is replaced or copied into. The clip is stored apart from the painter, so a reopened
 * one takes it over. Copies and blends are cut to the target, and those that reach the window
 * surface report the changed rectangle through onShow_.
 */
#include "skin/ui/qimage_surfaces.h"

#include <algorithm>

#include "skin/core/paint_cycle.h"
#include "skin/ui/buffers.h"
#include "skin/ui/primitives.h"

namespace skin {

namespace {

// At least 1 by 1, because a QImage with a zero side is null and no painter can open on it.
QImage blankImage(int width, int height) { return makeBuffer(std::max(width, 1), std::max(height, 1)); }

// A copy of the image at the new size, what it held kept at the top left.
QImage regrown(const QImage& old, int width, int height) {
    QImage image = blankImage(width, height);
    // Only the part both sizes share is copied: going from 100 x 50 to 80 x 60 keeps 80 x 50.
    skin::copyRect(image, 0, 0, old, old.rect() & image.rect());
    return image;
}

}  // namespace

QImageSurfaces::QImageSurfaces(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      background_(blankImage(width_, height_)), composition_(blankImage(width_, height_)),
      window_(blankImage(width_, height_)) {}

QImageSurfaces::~QImageSurfaces() { endPainter(); }

void QImageSurfaces::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    background_ = regrown(background_, width, height);
    // A layer nobody has asked for stays null, and layer() later makes it at the size then
    // current.
    if (!layer_.isNull())
        layer_ = regrown(layer_, width, height);
    window_ = regrown(window_, width, height);
    if (width > composition_.width() || height > composition_.height()) {
        // The painter is bound to the old buffer, so it has to end before that is replaced. Each
        // side grows on its own: a 300 x 200 composition and a 250 x 260 form give 300 x 260.
        endPainter();
        composition_ = regrown(composition_, std::max(width, composition_.width()),
                               std::max(height, composition_.height()));
    }
}

QPainter& QImageSurfaces::compositionPainter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&composition_);
        // A new painter starts with default settings, so the hints and the clip are set on each
        // opening.
        painter_->setRenderHint(QPainter::Antialiasing);
        painter_->setRenderHint(QPainter::TextAntialiasing);
        if (clip_)
            painter_->setClipRect(*clip_, Qt::ReplaceClip);
    }
    return *painter_;
}

void QImageSurfaces::endPainter() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

const QImage& QImageSurfaces::layer() const {
    if (layer_.isNull())
        layer_ = blankImage(width_, height_);
    return layer_;
}

QImage& QImageSurfaces::image(Surface s) {
    switch (s) {
    case Surface::Background: return background_;
    case Surface::Composition: return composition_;
    // The call makes the buffer if it is still null; its const result is not needed here.
    case Surface::Layer: layer(); return layer_;
    case Surface::Window: break;
    }
    return window_;
}

const QImage& QImageSurfaces::image(Surface s) const { return const_cast<QImageSurfaces*>(this)->image(s); }

void QImageSurfaces::copyRect(Surface from, Surface to, const PixelRect& rect) {
    if (from == to)
        return;
    // The composition's painter holds the buffer; writing its words directly needs it closed. It
    // reopens with the same clip on the next draw.
    if (to == Surface::Composition)
        endPainter();
    QImage& dst = image(to);
    // The rectangle has the same place in both buffers, and only the target's bounds cut it here.
    const QRect r = QRect(rect.left, rect.top, rect.width, rect.height) & dst.rect();
    if (r.isEmpty())
        return;
    skin::copyRect(dst, r.left(), r.top(), image(from), r);
    if (to == Surface::Window && onShow_)
        onShow_(r);
}

void QImageSurfaces::blendRect(Surface to, const PixelRect& rect, int alpha) {
    // The composition is the source of every blend, so it cannot be the target too.
    if (to == Surface::Composition)
        return;
    QImage& dst = image(to);
    const QRect r = QRect(rect.left, rect.top, rect.width, rect.height) & dst.rect();
    if (r.isEmpty())
        return;
    skin::blendRect(dst, r.left(), r.top(), composition_, r, alpha);
    if (to == Surface::Window && onShow_)
        onShow_(r);
}

void QImageSurfaces::pushLayer(int width, int height) {
    if (onPush_)
        onPush_(width, height);
}

void QImageSurfaces::setCompositionClip(const RectF& rect) {
    // Kept even when no painter is open, for compositionPainter to apply later.
    clip_ = QRectF(rect.left, rect.top, rect.width, rect.height);
    if (painter_)
        painter_->setClipRect(*clip_, Qt::ReplaceClip);
}

void QImageSurfaces::resetCompositionClip() {
    clip_.reset();
    if (painter_)
        painter_->setClipping(false);
}

void QImageSurfaces::drawFocusFrame(const RectF& rect) { drawBorderStyle(compositionPainter(), rect, 4); }

void QImageSurfaces::drawWindowFrame(int width, int height, int inset, int style) {
    QPainter& p = compositionPainter();
    for (const FrameOutline& o : windowFrameOutlines(width, height, inset, style)) {
        // A square outline passes its colour as the border style, which is read as ARGB unless it
        // is 1 to 4.
        if (o.corner == 0)
            drawBorderStyle(p, o.rect, o.colour);
        else
            drawRoundedRect(p, o.rect, o.corner, std::nullopt, o.colour);
    }
}

std::uint32_t QImageSurfaces::pixel(Surface surface, int x, int y) const {
    const QImage& img = image(surface);
    if (!img.valid(x, y))
        return 0;
    // This is the stored word, its colour already multiplied by alpha: white at alpha 0x80 reads
    // 0x80808080.
    return reinterpret_cast<const std::uint32_t*>(img.constScanLine(y))[x];
}

QPainter* compositionPainterOf(SkinWindow& window) {
    // The cast gives null for other surfaces and for none at all, so callers have to test the
    // result.
    auto* surfaces = dynamic_cast<QImageSurfaces*>(window.surfaces);
    return surfaces ? &surfaces->compositionPainter() : nullptr;
}

}  // namespace skin
