#pragma once
// The picture control as drawn: its image (a frame of it, for an animation) stretched over the
// rectangle, the border style over it.

#include <QByteArray>

#include "skin/core/picture_model.h"
#include "skin/ui/image_class.h"

namespace skin {

class PictureItem : public PictureModel {
public:
    // The bytes of any picture Qt reads; an empty or unreadable set shows only the border.
    int create(FormHandle hwnd, const RectF& rect, const QByteArray& bytes, int animated = 0, int border = 0,
               int visible = 1);
    void loadImage(const QByteArray& bytes, int repaint = 1);
    const ImageClass& picture() const { return image_; }

protected:
    KitImage* image() override { return &image_; }
    void releaseImage() override { image_.release(); }
    void drawFrame(SkinWindow& window, const RectF& rect) override;

private:
    ImageClass image_;
};

}  // namespace skin
