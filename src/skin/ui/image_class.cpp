/*
 * Decodes picture bytes, files or images into a freshly built Picture, then answers queries and
 * edits through the shared handle. Both file and memory input end in the same decoding loop, and a
 * blank bitmap goes through the image load. Loads replace the handle, so copies keep the old
 * picture, while frame selection and turning change the shared Picture itself and show in every
 * copy.
 */
#include "skin/ui/image_class.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

namespace skin {

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool ImageClass::loadFromMemory(const QByteArray& bytes) {
    release();
    if (bytes.isEmpty()) return false;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    auto picture = std::make_shared<Picture>();
    picture->animated = reader.supportsAnimation();
    // A frame that fails to decode ends the loop, but the frames read before it are kept; the load
    // fails only when there are none.
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        picture->frames.push_back(std::move(frame));
        // The reader keeps delays in milliseconds; the kit counts hundredths as the file stores them.
        if (picture->animated) picture->delays.push_back(reader.nextImageDelay() / 10);
        // A still format stops after its first image, even if the file holds several.
        if (!picture->animated || !reader.canRead()) break;
    }
    if (picture->frames.empty()) return false;
    picture_ = std::move(picture);
    return true;
}

bool ImageClass::loadFromFile(const QString& path) {
    release();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return loadFromMemory(file.readAll());
}

// Leaves the picture marked as not animated, so frameCount answers 0 although one frame is held.
bool ImageClass::loadFromImage(const QImage& image) {
    release();
    if (image.isNull()) return false;
    auto picture = std::make_shared<Picture>();
    picture->frames.push_back(image);
    picture_ = std::move(picture);
    return true;
}

bool ImageClass::createBlank(int width, int height) {
    release();
    if (width <= 0 || height <= 0) return false;
    QImage blank(width, height, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return loadFromImage(blank);
}

const QImage& ImageClass::image() const {
    // An empty object still needs something to return by reference, hence a null image that
    // outlives the call.
    static const QImage none;
    return isNull() ? none : picture_->frames[static_cast<std::size_t>(picture_->current)];
}

unsigned ImageClass::width() const { return static_cast<unsigned>(image().width()); }

unsigned ImageClass::height() const { return static_cast<unsigned>(image().height()); }

std::uint32_t ImageClass::pixel(int x, int y) const {
    const QImage& img = image();
    if (img.isNull() || !img.valid(x, y)) return 0;
    return img.pixel(x, y);
}

unsigned ImageClass::frameCount() const {
    if (isNull() || !picture_->animated) return 0;
    return static_cast<unsigned>(picture_->frames.size());
}

bool ImageClass::frameDelays(std::vector<int>& delays) const {
    if (isNull() || picture_->delays.empty()) return false;
    delays = picture_->delays;
    return true;
}

bool ImageClass::selectFrame(int index) {
    if (isNull() || index < 0 || static_cast<std::size_t>(index) >= picture_->frames.size()) return false;
    picture_->current = index;
    return true;
}

// The remainder by 4 gives the quarter turns and 4 or more adds the flip: type 5 turns by 90° and
// then mirrors, so a 40x20 frame becomes 20x40, while type 4 only mirrors.
void ImageClass::rotateFlip(int type) {
    if (isNull() || type < 0 || type > 7) return;
    QTransform turn;
    turn.rotate(90.0 * (type % 4));
    for (QImage& frame : picture_->frames) {
        if (type % 4 != 0) frame = frame.transformed(turn);
        if (type >= 4) frame = frame.mirrored(true, false);
    }
}

}  // namespace skin
