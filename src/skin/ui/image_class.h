#pragma once
// The kit's owner of one picture: loaded from the bytes of an image file (PNG, GIF, JPEG, BMP, ICO
// and whatever else Qt's readers take), from a file, from a QImage, or made blank; with its size,
// single pixels and the frames of an animation with their delays.
//
// The picture is held by shared ownership: a copy of an ImageClass draws the same picture, and a
// release (or a load, or setHandle) drops only this object's hold, so a copy never loses what the
// other still draws. Every query of an empty object answers 0 or false; frame indexes are checked.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/image.h"

namespace skin {

// One decoded picture: its frames (one for a still picture) and, for an animation, their delays.
struct Picture {
    std::vector<QImage> frames;
    std::vector<int> delays;  // hundredths of a second, one per frame; empty when the format has none
    bool animated = false;
    int current = 0;
};

// The image as the bytes of a PNG file, transparency kept; what a picture made in memory is
// handed on as.
QByteArray pngBytes(const QImage& image);

class ImageClass : public KitImage {
public:
    using Handle = std::shared_ptr<Picture>;

    ImageClass() = default;
    // A copy shares the picture.
    ImageClass(const ImageClass&) = default;
    ImageClass& operator=(const ImageClass&) = default;

    // Drops this object's hold on its picture.
    void release() { picture_.reset(); }
    // Each load first releases; a failed load leaves the object empty and answers false.
    bool loadFromMemory(const QByteArray& bytes);
    bool loadFromMemory(const std::string& bytes) { return loadFromMemory(QByteArray::fromStdString(bytes)); }
    bool loadFromFile(const QString& path);
    bool loadFromImage(const QImage& image);
    // A transparent 32-bit ARGB bitmap; false for a size that is not positive.
    bool createBlank(int width, int height);

    Handle handle() const { return picture_; }
    // Holds the given picture from now on, releasing the one it replaces.
    void setHandle(Handle picture) { picture_ = std::move(picture); }
    bool isNull() const { return !picture_ || picture_->frames.empty(); }
    // The frame drawn now; a null image when empty.
    const QImage& image() const;

    unsigned width() const override;
    unsigned height() const override;
    std::uint32_t pixel(int x, int y) const override;
    unsigned frameCount() const override;
    bool frameDelays(std::vector<int>& delays) const override;
    bool selectFrame(int index) override;
    // 0 none, 1 90°, 2 180°, 3 270° clockwise; 4..7 the same followed by a horizontal flip. Every
    // frame is turned; other values do nothing.
    void rotateFlip(int type);

private:
    Handle picture_;
};

}  // namespace skin
