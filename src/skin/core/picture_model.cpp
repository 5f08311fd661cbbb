/*
 * Steps an image through its frames inside a control's rectangle, or shows frame 0 when the
 * picture is not animated. Paint and timer messages both lead to paintPicture, which draws a frame
 * and, when asked to advance, arms the timer with that frame's delay and moves frameIndex on.
 * After an advance frameIndex names the next frame, while shownFrame remembers the one last drawn.
 * imageChanged has to run after the image is replaced, since the frame count and delays are cached
 * here.
 */
#include "skin/core/picture_model.h"

#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"

namespace skin {

int PictureModel::create(FormHandle hwnd, const RectF& rect, int animated, int border, int visible) {
    animated_ = animated;
    borderStyle = border;
    addToWindow(hwnd, rect, KindPicture, visible, 1);
    // Frame count and delays are read without a repaint, because the redraw below already depends
    // on them.
    imageChanged(0);
    if (visible != 0)
        redraw();
    return id();
}

int PictureModel::animated(std::optional<int> value) {
    if (value) {
        frameIndex = 0;
        animated_ = *value;
        // With the flag cleared, switching the animation on again begins with an advancing paint,
        // which arms the timer.
        if (*value == 0)
            animationStarted = 0;
        redraw();
    }
    return animated_;
}

void PictureModel::imageChanged(int repaint) {
    KitImage* img = image();
    frameCount = img ? static_cast<int>(img->frameCount()) : 0;
    if (img)
        img->frameDelays(frameDelays);
    if (repaint != 0)
        redraw();
}

int PictureModel::frameDelayMs(int index) const {
    if (index < 0 || index >= static_cast<int>(frameDelays.size()))
        return kDefaultFrameDelayMs;
    // The product is formed in long long so it cannot overflow: 7 gives 70 ms, 0 is raised to 10,
    // and the cap keeps the result inside int.
    const long long ms = static_cast<long long>(frameDelays[static_cast<std::size_t>(index)]) * 10;
    return ms < kMinFrameDelayMs ? kMinFrameDelayMs : static_cast<int>(ms > 1'000'000'000 ? 1'000'000'000 : ms);
}

void PictureModel::paintPicture(SkinWindow& window, int windowIndex, int itemIndex, const RectF& rect, int present,
                                bool advance) {
    if (visible() != 0) {
        // The wrap is made here and not at the increment: with 3 frames, frameIndex stands at 3
        // after the last one and returns to 0 on the next call.
        if (frameIndex >= frameCount || frameIndex < 0)
            frameIndex = 0;
        const int drawn = advance ? frameIndex : (shownFrame >= 0 && shownFrame < frameCount ? shownFrame : 0);
        if (beginItemPaint(windowIndex, itemIndex, rect, 0, present) == 1) {
            if (KitImage* img = image())
                img->selectFrame(drawn);
            drawFrame(window, rect);
            shownFrame = drawn;
        }
        if (frameCount == 0) {
            endItemPaint(windowIndex, itemIndex, rect, 0, present, 1);
        } else {
            endItemPaint(windowIndex, itemIndex, rect, 0, present, 0, 1);
            if (advance) {
                killTimer();
                // The wait belongs to the frame just drawn, as frameIndex moves on only at the
                // end.
                startTimer(frameDelayMs(frameIndex));
            }
            if (present == PresentSelf)
                fadeRect(windowIndex, rect, 255);
        }
    }
    if (advance)
        ++frameIndex;
}

int PictureModel::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                int itemIndex, int present) {
    (void)wParam;
    (void)lParam;
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    const RectF rect = r ? r->bounds : fields.bounds;
    switch (message) {
    case ItemDestroyMessage:
        killTimer();
        if (animated_ != 0) {
            frameIndex = 0;
            frameCount = 0;
        }
        releaseImage();
        break;
    case ItemTimerMessage:
        if (animated_ != 0 && frameCount > 0)
            paintPicture(window, windowIndex, itemIndex, rect, present, true);
        else
            killTimer();
        break;
    case ItemPaintMessage:
        if (animated_ != 0) {
            if (animationStarted != 0) {
                // The frame timer steps the animation; a repaint of the form in between draws the
                // frame now showing, so the area is never left blank until the next tick.
                paintPicture(window, windowIndex, itemIndex, rect, present, false);
            } else {
                paintPicture(window, windowIndex, itemIndex, rect, present, true);
                animationStarted = 1;
            }
        } else {
            // A still picture with frames arms the timer too; the next tick finds animated_ 0 and
            // kills it.
            frameIndex = 0;
            paintPicture(window, windowIndex, itemIndex, rect, present, true);
        }
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace skin
