#pragma once
// A picture control: one image stretched over its rectangle, or the frames of an animation stepped
// by the control's own timer with the delays the image carries. The icon area of a skinned form's
// caption is one too (made without an image). The drawing of a frame is the ui's.

#include <vector>

#include "skin/core/image.h"
#include "skin/core/skin_item.h"

namespace skin {

// A frame without a delay of its own waits this long; no frame waits less than the floor.
inline constexpr int kDefaultFrameDelayMs = 100;
inline constexpr int kMinFrameDelayMs = 10;

class PictureModel : public SkinItem {
public:
    // Registers the picture (a tab stop) and paints it when visible; the id.
    int create(FormHandle hwnd, const RectF& rect, int animated = 0, int borderStyle = 0, int visible = 1);
    // Setting rewinds to frame 0 and repaints.
    int animated(std::optional<int> value = {});
    // The image changed: frame count and delays are read again; repaint unless told not to.
    void imageChanged(int repaint = 1);

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    // The milliseconds frame index waits, read within the delay list's bounds.
    int frameDelayMs(int index) const;

    int borderStyle = 0;
    int frameIndex = 0;
    int frameCount = 0;
    int animationStarted = 0;
    std::vector<int> frameDelays;  // hundredths of a second
    int shownFrame = -1;           // the frame last drawn, -1 before the first

protected:
    // The picture; null for none.
    virtual KitImage* image() { return nullptr; }
    virtual void releaseImage() {}
    // Draws the selected frame (and the border) into the composition.
    virtual void drawFrame(SkinWindow& window, const RectF& rect) {
        (void)window;
        (void)rect;
    }

private:
    void paintPicture(SkinWindow& window, int windowIndex, int itemIndex, const RectF& rect, int present,
                      bool advance);
    int animated_ = 0;
};

}  // namespace skin
