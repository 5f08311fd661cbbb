// The order and arguments of a skinned form's whole-window paint, its caption, its resize and its
// fade-in on the manual clock, read from a recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/caption_button_model.h"
#include "skin/core/image.h"
#include "skin/core/item_protocol.h"
#include "skin/core/picture_model.h"
#include "skin/core/timer_service.h"
#include "skin/core/window_messages.h"
#include "skin/core/window_rules.h"
#include "skin/support/fake_host.h"
#include "skin/support/spy_item.h"

namespace skin {
namespace {

using testing::FakeHost;
using testing::SpyItem;

// A picture of one colour that remembers the last pixel asked for, so a test can check where the
// colour was sampled. The remembered point is mutable because pixel() is const.
class SolidImage : public KitImage {
public:
    SolidImage(unsigned w, unsigned h, std::uint32_t argbColour) : w_(w), h_(h), colour_(argbColour) {}
    unsigned width() const override { return w_; }
    unsigned height() const override { return h_; }
    std::uint32_t pixel(int x, int y) const override {
        asked = {x, y};
        return colour_;
    }
    unsigned frameCount() const override { return 1; }
    bool frameDelays(std::vector<int>&) const override { return false; }
    bool selectFrame(int) override { return false; }
    mutable PixelPoint asked;

private:
    unsigned w_, h_;
    std::uint32_t colour_;
};

// The hosts are locals of each test, so they detach their forms before TearDown takes the clock
// away from the window table.
class WindowPaintTest : public ::testing::Test {
protected:
    void SetUp() override { windowTable().setTimers(&clock); }
    void TearDown() override { windowTable().setTimers(nullptr); }
    // The log lines that start with one of the prefixes, in order.
    static std::vector<std::string> only(const std::vector<std::string>& log, std::vector<std::string> prefixes) {
        std::vector<std::string> out;
        for (const std::string& line : log)
            for (const std::string& p : prefixes)
                if (line.rfind(p, 0) == 0) {
                    out.push_back(line);
                    // A line that starts with two of the prefixes is still listed once.
                    break;
                }
        return out;
    }
    ManualClock clock;
};

TEST_F(WindowPaintTest, APaintRunsInOrderAndPaintDoneReachesBothBuffers) {
    FakeHost host({0, 0, 360, 240});
    host.text = "标题";
    SkinWindow* w = host.attach({.captionMask = 1 | 2 | CaptionClose});
    std::vector<std::string> order;
    // The callbacks write into the host's own log, which shows their place among the drawing
    // calls.
    w->callbacks.backgroundPaint = [&](FormHandle, int, int) { host.log.push_back("backgroundPaint"); };
    w->callbacks.paintDone = [&](FormHandle, int, int) { host.log.push_back("paintDone"); };
    // Attaching already paints the form, so its lines are dropped before the paint under test.
    host.log.clear();
    EXPECT_TRUE(w->paint());
    // The copy from background to composition follows paintDone, so what that callback draws lands
    // in both buffers. The caption is drawn after the copy and so stays out of the background,
    // which lets a title change restore the area from there. No shadow line is expected: this form
    // gets the frame instead.
    EXPECT_EQ(only(host.log, {"background", "icon", "paintDone", "copy", "caption", "region", "frame", "shadow"}),
              (std::vector<std::string>{"background", "backgroundPaint", "icon 11,11", "paintDone",
                                        "copy background>composition 0,0,360,240", "caption 标题", "region",
                                        "frame 360x240 inset 5 style 5", "copy composition>window 0,0,360,240"}));
    // The region starts at the inset of 5 and is one larger than the inner rectangle: 360 - 2 * 5
    // + 1 = 351 and 240 - 2 * 5 + 1 = 231.
    EXPECT_EQ(host.regions.back(), (FakeHost::Region{{5, 5, 351, 231}, 5}));
    EXPECT_EQ(w->icon->left(), 11);
    EXPECT_EQ(w->fullPaintBusy, 0);
}

TEST_F(WindowPaintTest, PictureOnlyLayeredAndMaximisedForms) {
    FakeHost only1({0, 0, 360, 240});
    only1.text = "x";
    SkinWindow* w = only1.attach({.captionMask = 255, .cornerValue = 1});
    // No icon, caption, frame or shadow; the caption buttons are still laid out, the region still set.
    EXPECT_EQ(only(only1.log, {"icon", "caption", "frame", "shadow"}), std::vector<std::string>{});
    // This is 313, or 47 from the right edge; the resize test finds the same distance at width
    // 500.
    EXPECT_EQ(w->captionButtons[0]->left(), 360 - 5 - 3 - 11 - 28);
    EXPECT_EQ(only1.regions.back(), (FakeHost::Region{{5, 5, 351, 231}, 1}));

    FakeHost layered({0, 0, 360, 240});
    // A layered form gets no region and has its shadow drawn as rings. Its composition is copied
    // to the layer and pushed, not copied to the window.
    layered.attach({.captionMask = 0, .layerAlpha = 200, .cornerValue = 0});
    EXPECT_TRUE(layered.regions.empty());
    EXPECT_EQ(layered.shadow, shadowRings({5, 5, 350, 230}, 0));
    EXPECT_EQ(only(layered.log, {"copy composition", "push"}),
              (std::vector<std::string>{"copy composition>layer 0,0,360,240", "push 360x240"}));

    // The screen is as large as the form because a zoomed host reports the screen as its geometry.
    // Maximised, the inset is 0: the region starts at 0,0 and the icon moves from 11,11 to 6,6.
    FakeHost zoomed({0, 0, 360, 240}, {0, 0, 360, 240});
    zoomed.zoomed = true;
    zoomed.attach({.captionMask = 1 | 2, .layerAlpha = -1});
    EXPECT_EQ(zoomed.regions.back(), (FakeHost::Region{{0, 0, 361, 241}, 5}));
    EXPECT_EQ(only(zoomed.log, {"icon"}), (std::vector<std::string>{"icon 6,6"}));
}

TEST_F(WindowPaintTest, TheColourIsGivenSampledOrKept) {
    FakeHost host({0, 0, 360, 240});
    SolidImage picture(120, 80, 0xFF102030);
    host.pictures["pic"] = &picture;
    SkinWindow* w = host.attach({.colour = 0x00336699, .captionMask = 0});
    EXPECT_EQ(w->themeColour, 0x00336699u);
    // No picture and no colour: kept.
    w->paint();
    EXPECT_EQ(w->themeColour, 0x00336699u);
    // New bytes without a colour (or with the none colour): sampled at 85 %.
    EXPECT_TRUE(w->paint(std::string("pic"), SkinWindow::kNoColour));
    // 85 % of 120 is 102 and of 80 is 68.
    EXPECT_EQ(picture.asked, (PixelPoint{102, 68}));
    // The sampled pixel is 0xFF102030 with red on top; the theme colour has blue on top and no
    // alpha, so 10 20 30 turns into 30 20 10.
    EXPECT_EQ(w->themeColour, 0x00302010u);
    // Bytes that do not decode: no picture, the colour stays.
    w->paint(std::string("junk"));
    EXPECT_EQ(host.backgroundPicture(), nullptr);
    EXPECT_EQ(w->themeColour, 0x00302010u);
    EXPECT_EQ(host.send(WindowBackgroundImageMessage).value, 0);
}

TEST_F(WindowPaintTest, CaptionRectangleAndATitleChange) {
    struct Case {
        int width;
        bool zoomed;
        int mask;
        bool drawn;
        RectF rect;
    };
    // The icon (mask bit 1) moves the text from 13 to 33. Maximised forms lack the inset of 5,
    // which gives 28 and 6 instead of 33 and 11. At width 100 the full set of buttons leaves no
    // room, so nothing is drawn.
    const Case cases[] = {
        {640, false, 1 | 2 | 4 | 8 | 16, true, {33, 11, 502, 17}},
        {800, true, 255, true, {28, 6, 588, 17}},
        {300, false, 2 | 4, true, {13, 11, 238, 17}},
        {100, false, 255, false, {}},
    };
    for (const Case& c : cases) {
        // The screen has the same size as the form, so zooming changes the inset but not the
        // width.
        FakeHost host({0, 0, c.width, 200}, {0, 0, c.width, 200});
        host.zoomed = c.zoomed;
        host.text = "一个很长的标题";
        host.attach({.captionMask = c.mask});
        if (!c.drawn) {
            EXPECT_TRUE(host.captions.empty()) << c.width;
            continue;
        }
        ASSERT_EQ(host.captions.size(), 1u) << c.width;
        // The recording background reads dark everywhere: white text.
        EXPECT_EQ(host.captions[0], (FakeHost::Caption{c.rect, host.text, 0xE1FFFFFF})) << c.width;
        // A new title wipes the old one from the background and shows just its rectangle.
        host.text = "";
        host.window()->title = "";
        host.log.clear();
        host.send(WindowSetTextMessage);
        // The background has to be copied before the caption is drawn, or it would wipe the new
        // title too. An empty title still makes a drawing call, logged as "caption " with nothing
        // after it.
        EXPECT_EQ(only(host.log, {"copy", "caption"}),
                  (std::vector<std::string>{"copy background>composition " + testing::rectText(pixelRect(c.rect)),
                                            "caption ", "copy composition>window " + testing::rectText(pixelRect(c.rect))}))
            << c.width;
    }
}

TEST_F(WindowPaintTest, AResizeCallsBackOnceBeforeTheRepaintAndAMinimiseDoesNothing) {
    FakeHost host({0, 0, 400, 300});
    SkinWindow* w = host.attach({.captionMask = CaptionClose});
    int calls = 0;
    w->callbacks.resize = [&](FormHandle, int width, int height) {
        ++calls;
        host.log.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    };
    // A colour set by hand shows whether the repaint after the resize keeps it.
    w->themeColour = 0x00ABCDEF;
    host.log.clear();
    host.resizeTo(500, 300);
    EXPECT_EQ(calls, 1);
    // The buffers take the new size first, so the repaint has surfaces that fit. The callback runs
    // between the two, and what it changes is in place before the background is drawn.
    EXPECT_EQ(only(host.log, {"buffers", "resize", "background"}),
              (std::vector<std::string>{"buffers 500x300", "resize 500x300", "background"}));
    EXPECT_EQ(w->captionButtons[0]->left(), 453);
    EXPECT_EQ(w->themeColour, 0x00ABCDEFu);
    host.log.clear();
    // A size of 0 by 0 stands for a minimise: no callback, no drawing, and the form keeps its last
    // width of 500.
    host.send(WindowSizeMessage, 0, packPoint(0, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(w->width, 500);
}

TEST_F(WindowPaintTest, AFadeBlendsInFiveStepsPerFormAndDropsControlTicks) {
    FakeHost a({0, 0, 200, 100}), b({0, 0, 300, 100});
    SkinWindow* wa = a.attach({.captionMask = 0});
    SkinWindow* wb = b.attach({.captionMask = 0});
    SpyItem spy("T");
    spy.addToWindow(a.formHandle(), {20, 20, 40, 20}, KindStyledButton, 1, 1);
    a.log.clear();
    b.log.clear();
    EXPECT_TRUE(wa->paint({}, {}, true));
    EXPECT_EQ(only(a.log, {"copy Composition>Window", "blend"}), std::vector<std::string>{});
    // The form counts as busy for the whole fade, not just for the paint call that started it.
    EXPECT_EQ(wa->fullPaintBusy, 1);
    clock.advance(40);
    EXPECT_TRUE(wb->paint({}, {}, true));
    spy.startTimer(80);
    spy.clear();
    // Fade ticks come every 80 ms. At 480 ms a, started at 0, has had its ticks at 80 to 480; b,
    // started at 40, has had those at 120 to 440. The sixth tick draws nothing and just ends the
    // fade, hence five blends each. The control's timer also started at 40 and ticked five times
    // while a was busy.
    clock.advance(440);  // a's sixth tick, b's fifth
    // Each form its own level and its own six ticks.
    EXPECT_EQ(only(a.log, {"blend"}),
              (std::vector<std::string>{"blend window 0,0,200,100 51", "blend window 0,0,200,100 102",
                                        "blend window 0,0,200,100 153", "blend window 0,0,200,100 204",
                                        "blend window 0,0,200,100 255"}));
    EXPECT_EQ(only(b.log, {"blend"}).size(), 5u);
    EXPECT_EQ(wa->fullPaintBusy, 0);
    EXPECT_FALSE(wa->fadeRunning());
    EXPECT_EQ(wa->fadeLevel, 0);
    EXPECT_EQ(wb->fullPaintBusy, 1);  // its sixth tick is still to come
    // The control's ticks during the fade were dropped; the next one after it arrives.
    const std::vector<int> during = spy.messageNumbers();
    EXPECT_EQ(std::count(during.begin(), during.end(), ItemTimerMessage), 0);
    // At 520 ms b gets its sixth tick and the control its next one, which arrives because a's fade
    // ended at 480.
    clock.advance(40);
    EXPECT_EQ(wb->fullPaintBusy, 0);
    const std::vector<int> after = spy.messageNumbers();
    EXPECT_EQ(std::count(after.begin(), after.end(), ItemTimerMessage), 1);
    spy.remove();
}

TEST_F(WindowPaintTest, OnlyTheKitsOwnFadeTimerIsHandled) {
    FakeHost host({0, 0, 200, 100});
    SkinWindow* w = host.attach({.captionMask = 0});
    std::vector<int> passed;
    // The -1 leaves the message unhandled, so recording it does not change the answer that is
    // checked.
    w->callbacks.message = [&](FormHandle, int message, int wParam, int) {
        if (message == WindowTimerMessage)
            passed.push_back(wParam);
        return -1;
    };
    host.log.clear();
    // Another timer of the form, and a fade tick with no fade running: untouched and passed on.
    EXPECT_TRUE(host.send(WindowTimerMessage, 1234).passOn);
    EXPECT_TRUE(host.send(WindowTimerMessage, WindowFadeTimerId).passOn);
    EXPECT_EQ(passed, (std::vector<int>{1234, WindowFadeTimerId}));
    EXPECT_TRUE(host.log.empty());
    // A paint during a fade replaces it: the new one starts from nothing.
    w->paint({}, {}, true);
    // Two ticks bring the first fade to 102. Had the second paint carried on from there, the next
    // blend would be 153, not 51.
    clock.advance(160);
    w->paint({}, {}, true);
    host.log.clear();
    clock.advance(80);
    EXPECT_EQ(only(host.log, {"blend"}), (std::vector<std::string>{"blend window 0,0,200,100 51"}));
    // A plain paint ends a running fade at once and clears the busy mark.
    w->paint();
    EXPECT_FALSE(w->fadeRunning());
    EXPECT_EQ(w->fullPaintBusy, 0);
}

}  // namespace
}  // namespace skin
