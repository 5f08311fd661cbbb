// The scroll bar on a form: arrows that repeat on the manual clock, the wheel, and a thumb drag
// driven by the form's own mouse messages, with what the change callback hears.
#include <gtest/gtest.h>

#include <vector>

#include "skin/skin.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;

// Counts paint messages before passing every message on to the real bar, so a test can show that a
// step drew nothing while the bar behaves as usual.
struct CountingBar : ScrollBarItem {
    int paints = 0;
    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override {
        if (message == ItemPaintMessage)
            ++paints;
        return ScrollBarItem::handleMessage(window, message, wParam, lParam, windowIndex, itemIndex, present);
    }
};

// A horizontal bar at (20, 20, 160, 14) on a bare form, fades off.
struct BarForm {
    BarForm() {
        bar.create(form.handle(), 20, 20, 160, 14, 1);
        // The lambda keeps this pointer, so a BarForm has to stay where it was built. The bound
        // control is expected to be null, so a test that binds the bar must not cause a callback.
        bar.setChangeCallback([this](SkinItem* bound, int position) {
            EXPECT_EQ(bound, nullptr);
            told.push_back(position);
        });
    }
    void mouse(int message, int x, int y) { form.window().handleMessage(message, 0, packPoint(x, y)); }
    void wheel(int delta) {
        // The wheel delta goes in the high 16 bits, as in a Windows wheel message; a negative
        // delta, toward the user, raises the position.
        sendItemMessage(form.index(), form.window().itemIndexOf(&bar), ItemWheelMessage, delta << 16, 0, PresentInside);
    }
    bool repeating() { return controlTimerRunning(form.handle(), &bar); }
    QRgb shown(int x, int y) const { return surfaces.windowSurface().pixel(x, y); }

    // Declared before the form, which is given its address: members are built in this order and
    // destroyed in reverse, so the surfaces outlive the form.
    QImageSurfaces surfaces{400, 300};
    FormFixture form{FormSetup{.captionButtons = 0, .captionIcon = false, .surfaces = &surfaces}};
    CountingBar bar;
    std::vector<int> told;
};

TEST(ScrollBarItem, AHeldArrowRepeatsOnTheClockUntilReleasedOrAtTheEnd) {
    BarForm f;
    // The arrows take 14 pixels at each end: the track starts at 20 + 14 = 34 and is 160 - 28 =
    // 132 wide. So x = 172 presses the far arrow and x = 25 the near one.
    EXPECT_EQ(f.bar.lastParts.track, (RectF{34, 21, 132, 12}));
    f.mouse(WindowLeftDownMessage, 172, 27);
    // The bar starts at 1 and the press alone does not move it; the first step comes with the tick
    // at 80 ms.
    EXPECT_EQ(f.bar.position(), 1);
    EXPECT_TRUE(f.told.empty());
    f.form.clock().advance(79);
    EXPECT_EQ(f.bar.position(), 1);
    f.form.clock().advance(1);
    EXPECT_EQ(f.bar.position(), 2);
    f.form.clock().advance(80);
    EXPECT_EQ(f.bar.position(), 3);
    EXPECT_EQ(f.told, (std::vector<int>{2, 3}));
    f.mouse(WindowLeftUpMessage, 172, 27);
    // The release leaves the timer running. The next tick finds the arrow up and ends it without a
    // step or a callback.
    EXPECT_TRUE(f.repeating());
    f.form.clock().advance(80);
    EXPECT_FALSE(f.repeating());
    EXPECT_EQ(f.bar.position(), 3);
    EXPECT_EQ(f.told, (std::vector<int>{2, 3}));

    // Held at the minimum: one tick keeps it, ends the repeat and still tells once.
    f.bar.minimum(3);
    f.mouse(WindowLeftDownMessage, 25, 27);
    f.form.clock().advance(80);
    EXPECT_FALSE(f.repeating());
    EXPECT_EQ(f.bar.position(), 3);
    EXPECT_EQ(f.told, (std::vector<int>{2, 3, 3}));
    f.mouse(WindowLeftUpMessage, 25, 27);
}

TEST(ScrollBarItem, TheWheelStepsTellsAtTheEndsAndLeavesADisabledBarAlone) {
    BarForm f;
    f.bar.wheelStep(10);
    f.wheel(-120);
    EXPECT_EQ(f.bar.position(), 11);
    f.bar.position(100);
    f.wheel(-120);  // toward the user at the maximum: kept, and still told
    EXPECT_EQ(f.bar.position(), 100);
    // The 100 comes from the wheel at the maximum; setting the position by call told nothing.
    EXPECT_EQ(f.told, (std::vector<int>{11, 100}));
    f.wheel(120);
    EXPECT_EQ(f.bar.position(), 90);

    f.bar.disabled(1);
    // Read after disabling, so that a repaint from that call cannot upset the comparison.
    const int paints = f.bar.paints;
    f.wheel(120);
    EXPECT_EQ(f.bar.position(), 90);
    EXPECT_EQ(f.told.size(), 3u);
    EXPECT_EQ(f.bar.paints, paints);
}

TEST(ScrollBarItem, TheRangeBindsTheBarAndHidesItWhenTheRunIsShorterThanItsTrack) {
    BarForm f;
    const int self = f.form.window().itemIndexOf(&f.bar);
    // An index with no control behind it is refused with 0 and binds nothing.
    EXPECT_EQ(f.bar.setRange(f.form.index(), self + 1, 300), 0);
    EXPECT_EQ(f.bar.boundControl(), nullptr);
    EXPECT_EQ(f.bar.setRange(f.form.index(), self, 300, 1), 1);
    EXPECT_EQ(f.bar.boundControl(), &f.bar);
    EXPECT_EQ(f.bar.lastParts.thumb.width, 58);
    EXPECT_EQ(f.bar.visible(), 1);
    // A run of 100 fits in the 132 pixel track, so the call succeeds but hides the bar.
    EXPECT_EQ(f.bar.setRange(f.form.index(), self, 100), 1);
    EXPECT_EQ(f.bar.visible(), 0);
}

TEST(ScrollBarItem, AThumbDragMovesThePositionAndTellsEachChange) {
    BarForm f;
    f.mouse(WindowMouseMoveMessage, 40, 27);
    f.mouse(WindowLeftDownMessage, 40, 27);
    EXPECT_EQ(f.bar.model.pressedPart, BarThumb);
    const QRgb before = f.shown(70, 27);
    // One pixel on maps to the same position: nothing drawn, nothing told.
    const int paints = f.bar.paints;
    f.mouse(WindowMouseMoveMessage, 41, 27);
    EXPECT_EQ(f.bar.paints, paints);
    EXPECT_TRUE(f.told.empty());
    f.mouse(WindowMouseMoveMessage, 60, 27);
    // The drag counts from the press at x = 40: one pixel gives 1, where the bar already stood,
    // and 20 pixels give 20.
    EXPECT_EQ(f.bar.position(), 20);
    EXPECT_EQ(f.told, std::vector<int>{20});
    EXPECT_EQ(f.bar.lastParts.thumb.left, 53);
    EXPECT_NE(f.shown(70, 27), before);  // the thumb is drawn there now
    f.mouse(WindowLeftUpMessage, 60, 27);
    // The move already told 20, so the release adds nothing.
    EXPECT_EQ(f.told, std::vector<int>{20});
    EXPECT_EQ(f.bar.model.pressedPart, BarNone);
}

TEST(ScrollBarItem, WithoutTrackingTheChangeIsToldOnceAtTheRelease) {
    BarForm f;
    f.bar.notifyWhileTracking(0);
    f.mouse(WindowMouseMoveMessage, 40, 27);
    f.mouse(WindowLeftDownMessage, 40, 27);
    f.mouse(WindowMouseMoveMessage, 60, 27);
    f.mouse(WindowMouseMoveMessage, 70, 27);
    EXPECT_TRUE(f.told.empty());
    f.mouse(WindowLeftUpMessage, 70, 27);
    // Both moves stay silent and only the final position is told: 70 - 40 = 30 pixels, position
    // 30.
    EXPECT_EQ(f.told, std::vector<int>{f.bar.position()});
    EXPECT_EQ(f.bar.position(), 30);
}

}  // namespace
}  // namespace skin
