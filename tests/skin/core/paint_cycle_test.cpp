// The order of a control's paint cycle, the frame band, presenting and fading, on recording
// surfaces and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/core/colour.h"
#include "skin/core/control_base.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;
using testing::SpyItem;

using testing::linesOf;
// These forms start without stubs, so the first spy is record 1. The tests below pass that index
// as a plain number.
constexpr FormSetup kBare = testing::kBareForm;

TEST(SkinPaintCycle, NeighboursBelowThenTheControlThenThoseAbove) {
    FormFixture form(kBare);
    SpyItem& l = form.addSpy("L", {0, 0, 40, 40});
    SpyItem& m = form.addSpy("M", {20, 20, 40, 40});
    SpyItem& e = form.addSpy("E", {60, 20, 10, 10});
    // U starts at 50,50 and M ends at 60,60, so they share a 10 by 10 corner. Being added later, U
    // lies above M and is drawn after it.
    form.addSpy("U", {50, 50, 40, 40});
    // A control of no width still counts as a neighbour when its position, here x = 30, lies
    // strictly inside M, which spans 20 to 60.
    form.addSpy("Z", {30, 30, 0, 10});
    (void)l;
    form.clearLog();
    e.clear();
    // In the expected log p1 marks the control that asked for the repaint and will show the
    // result; neighbours get p0 and only draw. The clip keeps L and U from painting outside M's
    // rectangle.
    m.redraw();
    // L reaches into the frame band at the top left, but the band is only redrawn for the area
    // repainted, which lies clear of it.
    const std::vector<std::string> expected = {
        "M 15 -1 p1",
        "copy background>composition 20,20,40,40",
        "clip 20,20,40,40",
        "L 15 -1 p0",
        "M draws",
        "U 15 -1 p0",
        "Z 15 -1 p0",
        "unclip",
        "blend window 20,20,40,40 255",
    };
    EXPECT_EQ(form.log(), expected);
    EXPECT_TRUE(e.messages().empty());  // it only shares M's edge
}

TEST(SkinPaintCycle, OverlapNeedsMoreThanAnEdge) {
    struct Case {
        RectF a, b;
        int expected;
    };
    // Each rectangle must start strictly before the other ends, on both axes. A zero-width one at
    // x = 5 passes against 0 to 10, since 5 < 10 and 0 < 5; at x = 0 it fails, since 0 < 0 is
    // false.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, 0},    // shared edge
        {{0, 0, 10, 10}, {10, 10, 5, 5}, 0},     // shared corner
        {{0, 0, 10, 10}, {9.5f, 9.5f, 5, 5}, 1},
        {{5, 5, 0, 2}, {0, 0, 10, 10}, 1},       // zero width, strictly inside
        {{0, 5, 0, 2}, {0, 0, 10, 10}, 0},       // zero width on the edge
        {{0, 0, 10, 10}, {0, 10, 10, 10}, 0},
        {{0, 0, 10, 10}, {2, 2, 2, 2}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectsOverlap(c.a, c.b), c.expected) << c.a.left << "," << c.a.top << " " << c.b.left;
}

TEST(SkinPaintCycle, FrameRedrawnOnlyInTheFrameBand) {
    struct Case {
        float left;
        bool zoomed;
        int style;
        bool framed;
    };
    // The band is 8 wide on a normal form and 3 on a zoomed one. On the 400 wide form a control at
    // 373 ends at 393, past 392, and touches it; one at 372 ends exactly at 392 and does not.
    // Style 1 has no frame to redraw, whatever the position.
    const Case cases[] = {
        {7, false, 5, true},   {8, false, 5, false},  {373, false, 5, true}, {372, false, 5, false},
        {2, true, 5, true},    {3, true, 5, false},   {7, false, 0, true},   {7, false, 1, false},
        {2, true, 1, false},   {373, false, 1, false},
    };
    for (const Case& c : cases) {
        FormFixture form(kBare);
        form.window().zoomed = c.zoomed;
        form.window().frameStyle = c.style;
        SpyItem& x = form.addSpy("X", {c.left, 100, 20, 20});
        form.clearLog();
        x.redraw();
        const std::vector<std::string> frames = linesOf(form.log(), "frame");
        if (c.framed) {
            // The frame is drawn 5 in from the edge, or on the edge itself when zoomed. In both
            // cases the band reaches 3 beyond that inset.
            const std::string inset = c.zoomed ? "0" : "5";
            EXPECT_EQ(frames, (std::vector<std::string>{"frame 400x300 inset " + inset + " style " +
                                                        std::to_string(c.style)}))
                << c.left;
        } else {
            EXPECT_TRUE(frames.empty()) << c.left << " zoomed " << c.zoomed << " style " << c.style;
        }
    }
}

TEST(SkinPaintCycle, FrameOutlinesSquareAndRounded) {
    // Two outlines are nested, a dark one at the inset and a light one a pixel further in. With
    // inset 5 the first is 400 - 10 = 390 wide and the second 388.
    const std::vector<FrameOutline> square = windowFrameOutlines(400, 300, 5, 0);
    ASSERT_EQ(square.size(), 2u);
    EXPECT_EQ(square[0], (FrameOutline{{5, 5, 390, 290}, argb(0x000000, 110), 0}));
    EXPECT_EQ(square[1], (FrameOutline{{6, 6, 388, 288}, argb(0xFFFFFF, 70), 0}));
    // The inner corner is smaller than the outer one, 4 against 7, so that it fits inside the
    // outer curve.
    const std::vector<FrameOutline> rounded = windowFrameOutlines(400, 300, 0, 5);
    EXPECT_EQ(rounded[0].rect, (RectF{0, 0, 400, 300}));
    EXPECT_EQ(rounded[0].corner, 7);
    EXPECT_EQ(rounded[1].corner, 4);
}

TEST(SkinPaintCycle, FocusFrameOnlyAfterTheKeyboardMovedTheFocus) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {50, 50, 40, 20});
    form.addSpy("Y", {60, 60, 40, 20});
    // Holding the focus is not enough: the first repaint must log no focus frame, and the second
    // differs only in the cue flag.
    form.window().setFocusedItem(findItemIndex(form.index(), x.id()));
    form.clearLog();
    x.redraw();
    EXPECT_TRUE(linesOf(form.log(), "focus").empty());
    form.window().focusCue = 1;
    form.clearLog();
    x.redraw();
    const std::vector<std::string>& log = form.log();
    const auto focus = std::find(log.begin(), log.end(), "focus 50,50,40,20");
    ASSERT_NE(focus, log.end());
    // Under the control's clip, before the controls above are drawn again.
    EXPECT_LT(std::find(log.begin(), log.end(), "X draws"), focus);
    EXPECT_LT(focus, std::find(log.begin(), log.end(), "Y 15 -1 p0"));
}

TEST(SkinPaintCycle, LayeredFormsBlendIntoTheLayerAndPushItWhole) {
    FormFixture form(kBare);
    // A layered alpha sends the output to the layer instead of the window. The blend level stays
    // at 255, so the form's own 200 is not mixed into the control's pixels. The push covers all
    // 400x300 although only 40x20 changed.
    form.window().record.layeredAlpha = 200;
    SpyItem& x = form.addSpy("X", {50, 50, 40, 20});
    form.clearLog();
    x.redraw();
    EXPECT_EQ(linesOf(form.log(), "blend"), (std::vector<std::string>{"blend layer 50,50,40,20 255"}));
    EXPECT_EQ(linesOf(form.log(), "push"), (std::vector<std::string>{"push 400x300"}));
    form.clearLog();
    // Hiding goes through a plain copy rather than a blend, but it must end on the layer as well
    // and be pushed once, or the old look would stay on screen.
    x.visible(0);
    EXPECT_EQ(linesOf(form.log(), "copy composition"),
              (std::vector<std::string>{"copy composition>layer 50,50,40,20"}));
    EXPECT_EQ(linesOf(form.log(), "push").size(), 1u);
}

TEST(SkinPaintCycle, RectanglesAreCutTowardZeroOneByOne) {
    // Left, top, width and height are cut separately, not the right and bottom edges. The exact
    // right edge is 7.9 + 10.99 = 18.89, while the cut rectangle ends at 7 + 10 = 17.
    EXPECT_EQ(pixelRect({7.9f, -0.7f, 10.99f, 3.5f}), (PixelRect{7, 0, 10, 3}));
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {10.6f, 20.2f, 30.9f, 5.5f});
    form.clearLog();
    x.redraw();
    EXPECT_EQ(linesOf(form.log(), "copy"), (std::vector<std::string>{"copy background>composition 10,20,30,5"}));
}

TEST(SkinPaintCycle, FadesStepOnTheControlsTimer) {
    FormFixture form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    SpyItem& x = form.addSpy("X", {50, 50, 40, 20});
    form.clearLog();
    x.redraw();
    EXPECT_TRUE(linesOf(form.log(), "blend").empty());  // the new look waits for the fade
    EXPECT_TRUE(controlTimerRunning(form.handle(), &x));
    // A tick comes every 80 ms and adds 51 to the level, so five ticks in 400 ms climb from 51 to
    // 255.
    form.clock().advance(400);
    EXPECT_EQ(linesOf(form.log(), "blend"),
              (std::vector<std::string>{"blend window 50,50,40,20 51", "blend window 50,50,40,20 102",
                                        "blend window 50,50,40,20 153", "blend window 50,50,40,20 204",
                                        "blend window 50,50,40,20 255"}));
    EXPECT_TRUE(controlTimerRunning(form.handle(), &x));
    // The timer outlives the last blend by one tick: the fifth reaches 255 and the sixth, at 480
    // ms, finds the fade done and stops it.
    form.clock().advance(80);
    EXPECT_FALSE(controlTimerRunning(form.handle(), &x));
    const testing::SpyMessage tick = x.messages().back();
    EXPECT_EQ(tick, (testing::SpyMessage{ItemTimerMessage, itemTimerId(form.index(), 1), 0, 1, 1}));

    // A second repaint in the middle of a fade completes it on screen before composing anew.
    x.redraw();
    // Two ticks bring the new fade to 102, so the next repaint arrives while it is still under
    // way.
    form.clock().advance(160);
    form.clearLog();
    x.redraw();
    const std::vector<std::string> log = form.log();
    ASSERT_GE(log.size(), 2u);
    // The old look must be shown in full before the background copy overwrites the composition it
    // is blended from. Otherwise the screen would be left at a half-finished level.
    EXPECT_EQ(log[1], "blend window 50,50,40,20 255");
    EXPECT_EQ(log[2], "copy background>composition 50,50,40,20");
    form.clearLog();
    form.clock().advance(80);
    // The new fade starts over at 51 instead of carrying on from the level the interrupted one had
    // reached.
    EXPECT_EQ(linesOf(form.log(), "blend"), (std::vector<std::string>{"blend window 50,50,40,20 51"}));
}

TEST(SkinPaintCycle, NoFadeAndLevelOneShowAtOnce) {
    FormFixture form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    SpyItem& x = form.addSpy("X", {50, 50, 40, 20});
    const int w = form.index();
    struct Case {
        int level, noFade;
    };
    // Level 1, or a nonzero no-fade argument, shows the control in one step and starts no timer.
    // The last pair shows that no-fade wins even over a level in the middle of a fade.
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{51, 3}}) {
        form.clearLog();
        beginItemPaint(w, 1, x.bounds(), 0, 1);
        endItemPaint(w, 1, x.bounds(), c.level, 1, c.noFade);
        EXPECT_EQ(linesOf(form.log(), "blend"), (std::vector<std::string>{"blend window 50,50,40,20 255"}))
            << c.level << " " << c.noFade;
        EXPECT_FALSE(controlTimerRunning(form.handle(), &x));
    }
    form.clearLog();
    beginItemPaint(w, 1, x.bounds(), 0, 1);
    // The final argument holds back the output only. The clip set up at the beginning must still
    // be taken off, so "unclip" remains the last entry.
    endItemPaint(w, 1, x.bounds(), 0, 1, 0, 1);  // the caller shows the area itself
    EXPECT_TRUE(linesOf(form.log(), "blend").empty());
    EXPECT_EQ(form.log().back(), "unclip");
    EXPECT_FALSE(controlTimerRunning(form.handle(), &x));
}

TEST(SkinPaintCycle, InsideALargerRepaintNothingIsPreparedAndAFadingControlDrawsToo) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {50, 50, 40, 20});
    const int w = form.index();
    form.clearLog();
    // A last argument of 0 means the control is drawn as part of someone else's repaint. The
    // answer 1 tells it to draw, but the background, clip and output are left to the outer
    // repaint, so the log stays empty.
    EXPECT_EQ(beginItemPaint(w, 1, x.bounds(), 0, 0), 1);
    EXPECT_EQ(beginItemPaint(w, 1, x.bounds(), 51, 0), 1);
    endItemPaint(w, 1, x.bounds(), 0, 0);
    EXPECT_TRUE(form.log().empty());
    // A record index or window that does not exist answers 0, which tells the caller not to draw,
    // and leaves the surfaces alone.
    EXPECT_EQ(beginItemPaint(w, 2, x.bounds(), 0, 1), 0);
    EXPECT_EQ(beginItemPaint(w + 1, 1, x.bounds(), 0, 1), 0);
    EXPECT_TRUE(form.log().empty());
}

TEST(SkinPaintCycle, AFullPaintHoldsPresentingAndTicks) {
    FormFixture form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    SpyItem& x = form.addSpy("X", {50, 50, 40, 20});
    SpyItem& y = form.addSpy("Y", {60, 60, 40, 20});
    // This repaint starts X's fade before the busy flag is set, so a timer is already running when
    // the full paint begins.
    x.redraw();
    form.window().fullPaintBusy = 1;
    form.clearLog();
    presentRect(form.index(), {0, 0, 200, 200}, 1);
    EXPECT_TRUE(form.log().empty());
    EXPECT_EQ(beginItemPaint(form.index(), 1, x.bounds(), 0, 1), 0);
    EXPECT_TRUE(form.log().empty());
    x.clear();
    // Three ticks of 80 ms fall due here. The timer itself must keep running, since the fade can
    // only go on with the first tick after the flag is cleared.
    form.clock().advance(240);
    EXPECT_TRUE(x.messages().empty());  // dropped, not queued
    EXPECT_TRUE(controlTimerRunning(form.handle(), &x));
    // A control repainting itself meanwhile draws over the composition as it is, still redraws
    // what lies above it and waits for its timer.
    form.clearLog();
    x.redraw();
    EXPECT_EQ(form.log(), (std::vector<std::string>{"X 15 -1 p1", "X draws", "Y 15 -1 p0", "unclip"}));
    form.window().fullPaintBusy = 0;
    form.clock().advance(80);
    EXPECT_EQ(x.messageNumbers().back(), ItemTimerMessage);
    (void)y;
}

TEST(SkinPaintCycle, PresentRectRecomposesJustTheArea) {
    FormFixture form(kBare);
    form.addSpy("A", {10, 10, 50, 30});
    form.addSpy("B", {100, 100, 10, 10});
    // C overlaps the area but is hidden, and B is visible but lies outside it, so A alone is asked
    // to draw.
    form.addSpy("C", {40, 20, 50, 30}, 0);
    form.clearLog();
    presentRect(form.index(), {20, 20, 30, 30}, 1);
    // Clipped to the area: A drawn whole would lay its look a second time over the rest of itself.
    EXPECT_EQ(form.log(), (std::vector<std::string>{"copy background>composition 20,20,30,30", "clip 20,20,30,30",
                                                    "A 15 -1 p0", "unclip", "copy composition>window 20,20,30,30"}));
    form.clearLog();
    // With both arguments 0 the controls are drawn over the composition as it stands: no
    // background is copied in and nothing is sent to the window, but the clip is still set and
    // removed.
    presentRect(form.index(), {20, 20, 30, 30}, 0, 0);
    EXPECT_EQ(form.log(), (std::vector<std::string>{"clip 20,20,30,30", "A 15 -1 p0", "unclip"}));
}

}  // namespace
}  // namespace skin
