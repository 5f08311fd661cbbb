#include "skin/ui/qimage_surfaces.h"

#include <algorithm>
#include <cstring>

#include "skin/core/paint_cycle.h"

namespace skin {

namespace {

QImage blankImage(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    return image;
}

// A copy of the image at the new size, what it held kept at the top left.
QImage regrown(const QImage& old, int width, int height) {
    QImage image = blankImage(width, height);
    const int w = std::min(old.width(), image.width()), h = std::min(old.height(), image.height());
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), old.constScanLine(y), static_cast<std::size_t>(w) * 4);
    return image;
}

// The rectangle cut to what both images hold.
QRect within(const PixelRect& r, const QImage& a, const QImage& b) {
    return QRect(r.left, r.top, r.width, r.height) & a.rect() & b.rect();
}

// Anything not ARGB32 premultiplied (a background the caller replaced) is brought to it.
void ensureFormat(QImage& image) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QColor colourOf(std::uint32_t argbColour) {
    return QColor::fromRgba(argbColour);
}

}  // namespace

QImageSurfaces::QImageSurfaces(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      background_(blankImage(width_, height_)), composition_(blankImage(width_, height_)),
      layer_(blankImage(width_, height_)), window_(blankImage(width_, height_)) {}

QImageSurfaces::~QImageSurfaces() { endPainter(); }

void QImageSurfaces::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    background_ = regrown(background_, width, height);
    layer_ = regrown(layer_, width, height);
    window_ = regrown(window_, width, height);
    if (width > composition_.width() || height > composition_.height()) {
        endPainter();
        composition_ = regrown(composition_, std::max(width, composition_.width()),
                               std::max(height, composition_.height()));
    }
}

QPainter& QImageSurfaces::compositionPainter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&composition_);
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

QImage& QImageSurfaces::image(Surface s) {
    switch (s) {
    case Surface::Background: return background_;
    case Surface::Composition: return composition_;
    case Surface::Layer: return layer_;
    case Surface::Window: break;
    }
    return window_;
}

const QImage& QImageSurfaces::image(Surface s) const { return const_cast<QImageSurfaces*>(this)->image(s); }

void QImageSurfaces::copyRect(Surface from, Surface to, const PixelRect& rect) {
    if (from == to)
        return;
    // The composition's painter holds the buffer; writing its bits directly needs it closed. It
    // reopens with the same clip on the next draw.
    if (to == Surface::Composition)
        endPainter();
    ensureFormat(image(from));
    QImage& dst = image(to);
    const QImage& src = image(from);
    const QRect r = within(rect, src, dst);
    if (r.isEmpty())
        return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(dst.scanLine(y) + static_cast<std::size_t>(r.left()) * 4,
                    src.constScanLine(y) + static_cast<std::size_t>(r.left()) * 4, bytes);
    if (to == Surface::Window && onShow_)
        onShow_(r);
}

void QImageSurfaces::blendRect(Surface to, const PixelRect& rect, int alpha) {
    if (to == Surface::Composition)
        return;
    alpha = std::clamp(alpha, 0, 255);
    QImage& dst = image(to);
    const QRect r = within(rect, composition_, dst);
    if (r.isEmpty())
        return;
    const unsigned a = static_cast<unsigned>(alpha), keep = 255u - a;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(composition_.constScanLine(y)) + r.left();
        auto* d = reinterpret_cast<std::uint32_t*>(dst.scanLine(y)) + r.left();
        for (int x = 0; x < r.width(); ++x) {
            const std::uint32_t sp = s[x], dp = d[x];
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned sc = (sp >> shift) & 0xFFu, dc = (dp >> shift) & 0xFFu;
                out |= ((sc * a + dc * keep + 127u) / 255u) << shift;
            }
            d[x] = out;
        }
    }
    if (to == Surface::Window && onShow_)
        onShow_(r);
}

void QImageSurfaces::pushLayer(int width, int height) {
    if (onPush_)
        onPush_(width, height);
}

void QImageSurfaces::setCompositionClip(const RectF& rect) {
    clip_ = QRectF(rect.left, rect.top, rect.width, rect.height);
    if (painter_)
        painter_->setClipRect(*clip_, Qt::ReplaceClip);
}

void QImageSurfaces::resetCompositionClip() {
    clip_.reset();
    if (painter_)
        painter_->setClipping(false);
}

void QImageSurfaces::drawFocusFrame(const RectF& rect) {
    QPainter& p = compositionPainter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(0, 0, 0, 160));
    pen.setWidth(1);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.width - 1, rect.height - 1));
    p.restore();
}

void QImageSurfaces::drawWindowFrame(int width, int height, int inset, int style) {
    QPainter& p = compositionPainter();
    p.save();
    p.setBrush(Qt::NoBrush);
    for (const FrameOutline& o : windowFrameOutlines(width, height, inset, style)) {
        QPen pen(colourOf(o.colour));
        pen.setWidth(1);
        p.setPen(pen);
        const QRectF r(o.rect.left + 0.5, o.rect.top + 0.5, o.rect.width - 1, o.rect.height - 1);
        if (o.corner == 0) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.drawRect(r);
        } else {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawRoundedRect(r, o.corner, o.corner);
        }
    }
    p.restore();
}

std::uint32_t QImageSurfaces::pixel(Surface surface, int x, int y) const {
    const QImage& img = image(surface);
    if (!img.valid(x, y))
        return 0;
    return reinterpret_cast<const std::uint32_t*>(img.constScanLine(y))[x];
}

QPainter* compositionPainterOf(SkinWindow& window) {
    auto* surfaces = dynamic_cast<QImageSurfaces*>(window.surfaces);
    return surfaces ? &surfaces->compositionPainter() : nullptr;
}

}  // namespace skin
