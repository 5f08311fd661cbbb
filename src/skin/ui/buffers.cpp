#include "skin/ui/buffers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace skin {

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

std::uint32_t mix(std::uint32_t s, std::uint32_t d, int a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const int c = (sc * a + dc * (255 - a) + 127) / 255;
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// Calls put(dstWords, srcWordsOrNull, count) for each run of the part of dst the source rectangle
// lands on: a null source where the run reads outside the source image (transparent there).
template <class Put>
void walk(QImage& dst, int dstX, int dstY, const QImage& srcIn, const QRect& srcRect, Put put) {
    if (dst.isNull() || srcRect.isEmpty()) return;
    if (dst.format() != kFormat) dst = dst.convertToFormat(kFormat);
    const QRect target = QRect(dstX, dstY, srcRect.width(), srcRect.height()).intersected(dst.rect());
    if (target.isEmpty()) return;
    // The source is read where it lies: a copy of an image a painter is open on would be a deep one.
    QImage converted;
    const QImage* src = &srcIn;
    if (!srcIn.isNull() && srcIn.format() != kFormat) {
        converted = srcIn.convertToFormat(kFormat);
        src = &converted;
    }
    // Taken before the source's words, so a destination sharing them is parted from them first.
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const uchar* srcBits = src->isNull() ? nullptr : src->constBits();
    const qsizetype srcStride = src->bytesPerLine();
    const int srcWidth = src->width(), srcHeight = src->height();
    // The columns of the target whose source column lies inside the source image.
    const int shiftX = srcRect.left() - dstX;
    const int inLeft = std::max(target.left(), -shiftX);
    const int inRight = std::min(target.right(), srcWidth - 1 - shiftX);
    for (int y = target.top(); y <= target.bottom(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(dstBits + y * dstStride);
        const int sy = srcRect.top() + (y - dstY);
        if (!srcBits || sy < 0 || sy >= srcHeight || inLeft > inRight) {
            put(out + target.left(), nullptr, target.width());
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(srcBits + sy * srcStride);
        if (inLeft > target.left()) put(out + target.left(), nullptr, inLeft - target.left());
        put(out + inLeft, in + inLeft + shiftX, inRight - inLeft + 1);
        if (inRight < target.right()) put(out + inRight + 1, nullptr, target.right() - inRight);
    }
}

void copyWords(std::uint32_t* out, const std::uint32_t* in, int count) {
    const auto bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
    if (in)
        std::memmove(out, in, bytes);
    else
        std::memset(out, 0, bytes);
}

}  // namespace

QImage makeBuffer(int width, int height) {
    QImage image(std::max(width, 0), std::max(height, 0), kFormat);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    return image;
}

void copyRect(QImage& dst, int dstX, int dstY, const QImage& src, const QRect& srcRect) {
    walk(dst, dstX, dstY, src, srcRect, copyWords);
}

void blendRect(QImage& dst, int dstX, int dstY, const QImage& src, const QRect& srcRect, int alpha) {
    const int a = std::clamp(alpha, 0, 255);
    if (a == 0) return;
    if (a == 255) {
        copyRect(dst, dstX, dstY, src, srcRect);
        return;
    }
    walk(dst, dstX, dstY, src, srcRect, [a](std::uint32_t* out, const std::uint32_t* in, int count) {
        for (int i = 0; i < count; ++i) out[i] = mix(in ? in[i] : 0u, out[i], a);
    });
}

}  // namespace skin
