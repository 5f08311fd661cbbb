/*
 * Fills an ARGB32 image with the colour and encodes it as PNG through a QBuffer that writes into
 * the returned bytes.
 */
#include "skin/support/png_bytes.h"

#include <QBuffer>
#include <QImage>

namespace skin::testing {

QByteArray pngOf(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace skin::testing
