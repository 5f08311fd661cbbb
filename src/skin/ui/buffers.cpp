#include "skin/ui/buffers.h"

#include <algorithm>
#include <cstdint>

namespace skin {

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// The premultiplied words of src, converted only when it is held in another format.
QImage asBufferFormat(const QImage& src) { return src.format() == kFormat ? src : src.convertToFormat(kFormat); }

std::uint32_t mix(std::uint32_t s, std::uint32_t d, int a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const int c = (sc * a + dc * (255 - a) + 127) / 255;
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// Calls put(dstWord, srcWordOrZero) over the part of dst the source rectangle lands on.
template <class Put>
void walk(QImage& dst, int dstX, int dstY, const QImage& srcIn, const QRect& srcRect, Put put) {
    if (dst.isNull() || srcRect.isEmpty()) return;
    if (dst.format() != kFormat) dst = dst.convertToFormat(kFormat);
    const QImage src = asBufferFormat(srcIn);
    const QRect target = QRect(dstX, dstY, srcRect.width(), srcRect.height()).intersected(dst.rect());
    for (int y = target.top(); y <= target.bottom(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
        const int sy = srcRect.top() + (y - dstY);
        const bool rowInside = !src.isNull() && sy >= 0 && sy < src.height();
        const auto* in = rowInside ? reinterpret_cast<const std::uint32_t*>(src.constScanLine(sy)) : nullptr;
        for (int x = target.left(); x <= target.right(); ++x) {
            const int sx = srcRect.left() + (x - dstX);
            const std::uint32_t word = (in && sx >= 0 && sx < src.width()) ? in[sx] : 0u;
            out[x] = put(out[x], word);
        }
    }
}

}  // namespace

QImage makeBuffer(int width, int height) {
    QImage image(std::max(width, 0), std::max(height, 0), kFormat);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    return image;
}

void copyRect(QImage& dst, int dstX, int dstY, const QImage& src, const QRect& srcRect) {
    walk(dst, dstX, dstY, src, srcRect, [](std::uint32_t, std::uint32_t s) { return s; });
}

void blendRect(QImage& dst, int dstX, int dstY, const QImage& src, const QRect& srcRect, int alpha) {
    const int a = std::clamp(alpha, 0, 255);
    if (a == 0) return;
    walk(dst, dstX, dstY, src, srcRect, [a](std::uint32_t d, std::uint32_t s) { return a == 255 ? s : mix(s, d, a); });
}

}  // namespace skin
