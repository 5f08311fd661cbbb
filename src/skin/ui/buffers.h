#pragma once
// The kit's picture buffers: QImages in premultiplied ARGB32 at pixel ratio 1, and the two ways one
// is put onto another. copy writes the stored words as they are; blend mixes each stored channel,
// alpha included, by one constant alpha (a fade), never by the source pixel's own alpha. A source
// rectangle reaching outside its image reads transparent there; the target is clipped to itself.

#include <QImage>
#include <QRect>

namespace skin {

// A transparent buffer of that size (0 x 0 for a non-positive size).
QImage makeBuffer(int width, int height);

// Puts source part srcRect of src at (dstX, dstY) of dst, word for word.
void copyRect(QImage& dst, int dstX, int dstY, const QImage& src, const QRect& srcRect);

// dst = (src * alpha + dst * (255 - alpha)) / 255 on every stored channel; alpha 255 is copyRect,
// 0 leaves dst as it was. Alpha is clamped to 0..255.
void blendRect(QImage& dst, int dstX, int dstY, const QImage& src, const QRect& srcRect, int alpha);

}  // namespace skin
