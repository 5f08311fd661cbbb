#pragma once
// The kit's scroll bar: an arrow button at each end, a track and a rounded thumb. It moves its
// position while an arrow is held (repeating on its own timer), under the wheel and by a thumb
// drag, and tells every change to its change callback, with the control setRange bound it to.

#include <functional>
#include <optional>

#include "skin/core/scroll_bar_model.h"
#include "skin/core/skin_item.h"

namespace skin {

class ScrollBarItem : public SkinItem {
public:
    // (bound control or null, new position).
    using ChangeCallback = std::function<void(SkinItem*, int)>;

    // Registers the bar (kind 13, a tab stop) and paints it when visible; the id. Colours: base
    // 0x00BBGGRR (0 the form's), background ARGB (0 none).
    int create(FormHandle hwnd, int left, int top, int width, int height, int orientation = 0,
               std::uint32_t baseColour = 0, std::uint32_t backgroundColour = 0, int visible = 1);

    // Setting stores the value as it is (no clamp, no notify) and repaints.
    int position(std::optional<int> value = {});
    int minimum(std::optional<int> value = {});
    int maximum(std::optional<int> value = {});
    int spareValue(std::optional<int> value = {});
    int wheelStep(std::optional<int> value = {});
    int notifyWhileTracking(std::optional<int> value = {});
    int orientation(std::optional<int> value = {});
    // Binds the bar to the control at (window, item) and sets the range 0 .. maximum (see
    // ScrollBarModel::setRange); 0 when the positions name no control.
    int setRange(int windowIndex, int itemIndex, int maximum, int repaint = 0);
    void setChangeCallback(ChangeCallback cb) { changed_ = std::move(cb); }
    int valueToPixel(int value) const { return model.valueToPixel(value); }
    int pixelToValue(float pixel) const { return model.pixelToValue(pixel); }
    void clampPosition() { model.clampPosition(); }
    void notifyChange();
    SkinItem* boundControl() const { return bound_; }

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    ScrollBarModel model;
    // The parts of the last paint, for tests.
    BarParts lastParts;

private:
    void paintPath(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                   int present);
    void draw(SkinWindow& window, const BarParts& parts, const BarLook& look);
    void repaintSelf(int windowIndex, int itemIndex, int wParam, int lParam);

    ChangeCallback changed_;
    SkinItem* bound_ = nullptr;
};

}  // namespace skin
