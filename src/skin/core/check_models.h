#pragma once
// The check box and the round (option) item without pixels: where the box, tick, disc, dot and
// caption lie, how a click changes the state, how a round item unchecks its group mates, and which
// mouse messages repaint. Both draw through a hook the ui fills; their captions register their "&"
// key with the form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "skin/core/colour.h"
#include "skin/core/geometry.h"
#include "skin/core/skin_item.h"
#include "skin/core/text_layout.h"

namespace skin {

// Check-state values.
inline constexpr int Unchecked = 0, Checked = 1, PartlyChecked = 2;

// Fade levels each kind's paint starts from.
inline constexpr int kCheckBoxFadeStart = 204;
inline constexpr int kRoundItemFadeStart = 153;

// Fixed colours of both kinds, ARGB.
struct CheckLookColours {
    std::uint32_t boxFill = argb(0xFFFFFF, 220);
    std::uint32_t boxOutline = argb(0xC06000, 210);
    std::uint32_t discOutline = argb(0xC06000, 220);
    std::uint32_t hoverOutline = argb(0xFF8800, 190);
    std::uint32_t mark = argb(0x17A13B, 250);  // tick, third-state square and dot
};
const CheckLookColours& checkLookColours();

struct CheckBoxGeometry {
    RectF box;                      // 13 x 13
    std::array<PointF, 4> tick{};   // the checked mark; its upper right point lies outside the box
    RectF partSquare;               // the third state's mark
    RectF caption;
};
// From the control's rectangle: alignment 0..2 puts the box 2 px below the top, 3 and above
// centres it on the height (not rounded).
CheckBoxGeometry checkBoxGeometry(const RectF& bounds, int alignment);

struct RoundGeometry {
    RectF circle;  // 15 x 15, where the hover ring goes
    RectF disc;    // 13 x 13
    RectF dot;     // 7 x 7
    RectF caption;
};
RoundGeometry roundGeometry(const RectF& bounds, int alignment);

// A click unchecks a checked or partly checked box and checks an unchecked one.
int checkStateAfterClick(int state);

// What both kinds take at create beyond caption, rectangle and state; the font is the ui's.
struct CheckCaptionStyle {
    std::uint32_t textColour = argb(0x000000, 210);
    std::uint32_t backgroundColour = 0;  // 0 none
    int alignment = 3;
    int formatFlags = kFormatNoWrap;
    int trimming = 0;
    int hotkeyPrefix = 1;
    int textEffect = 0;
    std::uint32_t border = 0;  // 0 none, 1..4 a border style, else an outline colour
};

// Which look a paint draws.
struct CheckPaint {
    RectF bounds;
    bool hover = false;  // a mouse message, not a plain paint
};

// What the check box and the round item share: the caption with its "&" key, the caption style,
// the look message last painted, the fade level, the drawing hook and the own font's release.
class CheckKindModel : public SkinItem {
public:
    // Setting registers the new caption's "&" key (a caption without one keeps the old key) and
    // repaints.
    std::string caption(std::optional<std::string> text = {});

    int lastMessage = 0;
    std::string captionText;
    CheckCaptionStyle style;
    int fadeAlpha = 0;

protected:
    // Registers the control (a tab stop) and its caption's key, and paints it when shown.
    int addControl(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height, int kind,
                   const CheckCaptionStyle& captionStyle, int show);
    // One paint of the look for a paint or mouse message, fading in from start.
    void paintLook(SkinWindow& window, int message, int windowIndex, int itemIndex, int present, int start);
    // The leaving message: no timer or font outlives the record.
    void leave();
    virtual void drawLook(SkinWindow& window, const CheckPaint& paint) {
        (void)window;
        (void)paint;
    }
    // The control's own font, when it has one, goes with its record.
    virtual void releaseFont() {}
};

class CheckBoxModel : public CheckKindModel {
public:
    int create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height, int checked = 0,
               const CheckCaptionStyle& style = {}, int show = 1);
    // True when checked; false in the third state.
    bool checked(std::optional<int> value = {});
    bool partlyChecked(std::optional<int> value = {});
    void setTextColour(std::uint32_t colour);

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    int checkState = Unchecked;

private:
    bool clickRepaint_ = false;
};

class RoundModel : public CheckKindModel {
public:
    // group not given: the form's handle, so every round item of the form is one group.
    int create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height, int checked = 0,
               std::optional<int> group = {}, const CheckCaptionStyle& style = {}, int show = 1);
    // Setting touches no group mate.
    int checked(std::optional<int> value = {});

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    int group = 0;
    int checkedValue = 0;

private:
    void click(SkinWindow& window, int windowIndex);
};

// The group value of a form's handle.
int groupOfForm(FormHandle hwnd);

}  // namespace skin
