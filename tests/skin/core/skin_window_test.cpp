// The skinned form's window object: attach and detach, caption buttons and icon, the message
// handler's routing of mouse and keys, its properties, and the caption buttons' and pictures'
// timers on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/control_base.h"
#include "skin/core/kit_state.h"
#include "skin/core/timer_service.h"
#include "skin/support/fake_host.h"
#include "skin/support/spy_item.h"

namespace skin {
namespace {

using testing::FakeHost;
using testing::SpyItem;

// A picture for the rules: its size, a recorded pixel read and frames with delays.
class FakeImage : public KitImage {
public:
    // The delays are in hundredths of a second, as the frame tests show: 5 is due after 50 ms. A
    // picture made without delays reports no frames and refuses to list them, which makes it a
    // still picture.
    FakeImage(unsigned w, unsigned h, std::vector<int> delays = {}) : w_(w), h_(h), delays_(std::move(delays)) {}
    unsigned width() const override { return w_; }
    unsigned height() const override { return h_; }
    std::uint32_t pixel(int x, int y) const override {
        asked.push_back({x, y});
        // The three colour bytes differ, so a test can tell whether red and blue were swapped on
        // the way to the theme colour.
        return 0xFF112233;
    }
    unsigned frameCount() const override { return static_cast<unsigned>(delays_.size()); }
    bool frameDelays(std::vector<int>& out) const override {
        if (delays_.empty())
            return false;
        out = delays_;
        return true;
    }
    bool selectFrame(int index) override {
        // An index outside the list is refused and leaves the selected frame as it was.
        if (index < 0 || index >= static_cast<int>(delays_.size()))
            return false;
        selected = index;
        return true;
    }
    struct Point {
        int x, y;
        bool operator==(const Point&) const = default;
    };
    // Mutable because pixel() is const yet has to record the point it was asked for.
    mutable std::vector<Point> asked;
    int selected = 0;

private:
    unsigned w_, h_;
    std::vector<int> delays_;
};

// A picture over a fake image that records which frame each paint drew.
class TestPicture : public PictureModel {
public:
    // The image is borrowed, so it must outlive the picture; the tests declare it first. Null is
    // accepted and stands for a picture with nothing to show.
    explicit TestPicture(KitImage* img) : img_(img) {}
    std::vector<int> drawn;

protected:
    KitImage* image() override { return img_; }
    // Notes the frame selected in the image itself, not the model's shownFrame, so a paint that
    // forgot to select its frame first would show up in the list.
    void drawFrame(SkinWindow&, const RectF&) override { drawn.push_back(shownFrameNow()); }

private:
    // The cast holds because the tests pass nothing but a FakeImage or null here; null is recorded
    // as -1.
    int shownFrameNow() const { return img_ ? static_cast<FakeImage*>(img_)->selected : -1; }
    KitImage* img_;
};

// Every test runs on a manual clock.
class SkinWindowTest : public ::testing::Test {
protected:
    // The window table keeps a pointer to this fixture's clock, so the clock is installed before a
    // test attaches a form and taken out again before the fixture is destroyed.
    void SetUp() override { windowTable().setTimers(&clock); }
    void TearDown() override { windowTable().setTimers(nullptr); }

    skin::ManualClock clock;
};

// Comparable as a whole, so one expectation covers the flag, place and width of a row of buttons.
struct ButtonPlace {
    int flag, left, top, width;
    bool operator==(const ButtonPlace&) const = default;
};

// Keeps the order of captionButtons, which runs from the right edge leftwards: Close comes first.
std::vector<ButtonPlace> places(const SkinWindow& w) {
    std::vector<ButtonPlace> out;
    for (const auto& b : w.captionButtons)
        out.push_back({b->flag(), b->left(), b->top(), b->width()});
    return out;
}

// The form must already be attached, since the spy joins it by handle. The caller owns the spy and
// has to keep the pointer for as long as the form should have the control.
std::unique_ptr<SpyItem> addSpy(FakeHost& host, const std::string& name, RectF rect, int tabStop = 1,
                                int kind = KindStyledButton) {
    auto spy = std::make_unique<SpyItem>(name);
    spy->addToWindow(host.formHandle(), rect, kind, 1, tabStop);
    return spy;
}

TEST_F(SkinWindowTest, CaptionButtonsStandFromTheRightAndFollowTheSize) {
    FakeHost host({0, 0, 800, 600});
    SkinWindow* w = host.attach({.captionMask = CaptionClose | CaptionMaximise | CaptionMinimise});
    // Close ends 8 pixels from the right edge: 753 + 39 = 792 of 800. The others are 28 wide and
    // stand edge to edge to its left: 753 - 28 = 725, 725 - 28 = 697.
    const std::vector<ButtonPlace> at800 = {{4, 753, 6, 39}, {8, 725, 6, 28}, {16, 697, 6, 28}};
    EXPECT_EQ(places(*w), at800);
    EXPECT_EQ(w->captionButtons[0]->bounds().height, 19);
    // The form gets 160 narrower and the whole row moves by as much, 753 to 593, with tops and
    // widths unchanged.
    host.resizeTo(640, 600);
    const std::vector<ButtonPlace> at640 = {{4, 593, 6, 39}, {8, 565, 6, 28}, {16, 537, 6, 28}};
    EXPECT_EQ(places(*w), at640);
    EXPECT_EQ(w->icon, nullptr);
    EXPECT_TRUE(w->systemMenu);
}

TEST_F(SkinWindowTest, MaximisedMainWindowButtonsAndIcon) {
    FakeHost host({0, 0, 800, 600}, {0, 0, 1024, 768});
    host.zoomed = true;
    SkinWindow* w = host.attach({.colour = 0, .captionMask = 255, .stretchBackground = 1});
    std::vector<int> lefts;
    for (const auto& b : w->captionButtons) {
        lefts.push_back(b->left());
        EXPECT_EQ(b->top(), 1);
    }
    // Maximised, the row stands 5 pixels nearer the edge and the top: 982 + 39 = 1021, 3 short of
    // 1024, at top 1 instead of 6. Mask 255 gives six buttons, as bits 1 and 2 add none.
    EXPECT_EQ(lefts, (std::vector<int>{982, 954, 926, 898, 870, 842}));
    ASSERT_NE(w->icon, nullptr);
    EXPECT_EQ(w->icon->bounds(), (RectF{6, 6, 16, 16}));
    // The state has to change before the resize, because the resize is what lays the icon out
    // again; it then moves from 6 to 11, the same 5 pixels as the buttons.
    host.zoomed = false;
    host.resizeTo(800, 600);
    EXPECT_EQ(w->icon->bounds(), (RectF{11, 11, 16, 16}));
}

TEST_F(SkinWindowTest, CaptionMaskWhenNoneIsGivenAndMaskZero) {
    FakeHost hinted;
    hinted.maximiseHint = true;
    // No mask is passed, so the form picks one itself; for a host that hints at maximising it
    // includes CaptionMaximise, the 8.
    EXPECT_EQ(hinted.attach()->captionMask, 1 | 2 | 4 | 8);
    FakeHost bare;
    SkinWindow* w = bare.attach({.captionMask = 0});
    EXPECT_TRUE(w->captionButtons.empty());
    EXPECT_EQ(w->icon, nullptr);
    EXPECT_FALSE(w->systemMenu);
    // With mask 0 the form adds no items of its own, so the first control a test adds gets
    // position 1. Several tests below count on that.
    EXPECT_EQ(w->itemCount(), 0);
}

TEST_F(SkinWindowTest, ColourIsSampledAtEightyFivePercentOfThePicture) {
    struct Case {
        unsigned w, h;
        int x, y;
    };
    // Fractions are cut off, not rounded: 150 * 0.85 = 127.5 gives 127 and 70 * 0.85 = 59.5 gives
    // 59. The 200 by 100 case has exact products, 170 and 85, which must not slip down by one.
    for (const Case& c : {Case{150, 70, 127, 59}, Case{37, 37, 31, 31}, Case{200, 100, 170, 85}, Case{99, 99, 84, 84}}) {
        FakeImage picture(c.w, c.h);
        FakeHost host;
        SkinWindow* w = host.attach({}, &picture);
        ASSERT_EQ(picture.asked.size(), 1u);
        EXPECT_EQ(picture.asked[0], (FakeImage::Point{c.x, c.y})) << c.w << "x" << c.h;
        // The pixel 0xFF112233 loses its alpha and has its red and blue bytes exchanged, giving
        // 0x00332211.
        EXPECT_EQ(w->themeColour, 0x00332211u);
    }
    FakeImage picture(150, 70);
    FakeHost given;
    // A colour given at attach wins, and the picture is then not read at all.
    EXPECT_EQ(given.attach({.colour = 0xFFFFFF}, &picture)->themeColour, 0xFFFFFFu);
    EXPECT_TRUE(picture.asked.empty());
}

TEST_F(SkinWindowTest, ClickOnTheIconPopsTheSystemMenuAndStillCallsClick) {
    FakeHost host({100, 50, 500, 350});
    SkinWindow* w = host.attach({.captionMask = 255});
    std::vector<std::pair<int, int>> clicks;
    w->callbacks.click = [&](FormHandle, int id, SkinItem*, int kind) { clicks.push_back({id, kind}); };
    host.send(WindowLeftDownMessage, 0, packPoint(14, 12));
    host.send(WindowLeftUpMessage, 0, packPoint(14, 12));
    // The menu opens in screen coordinates: taking off the form's corner at (100, 50) leaves (19,
    // 22) inside the form.
    EXPECT_EQ(host.menus, (std::vector<FakeHost::Point>{{119, 72}}));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (std::pair<int, int>{w->iconId(), int(KindPicture)}));
}

// A spy that acts once on a message of one number, as a control's own handler may: takes itself
// off the form or restacks itself.
class ActingSpy : public SpyItem {
public:
    using SpyItem::SpyItem;
    // The spy records the message before it acts, so the record is complete even when the action
    // takes the control off the form.
    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override {
        const int r = SpyItem::handleMessage(window, message, wParam, lParam, windowIndex, itemIndex, present);
        // The action is emptied before it runs. Removing or restacking may send further messages
        // to this same spy, and they must not start it a second time.
        if (message == actOn && act)
            std::exchange(act, nullptr)();
        return r;
    }
    int actOn = 0;
    std::function<void()> act;
};

// B, then A, then C on top: a control that leaves or moves lowest shifts the others' positions.
struct ThreeControls {
    // On a form with mask 0 the positions are B 1, A 2, C 3. Once A moves lowest, position 2 is B;
    // once A is removed, position 2 is C. Code that kept the old position through a callback would
    // therefore reach the wrong control, and the tests can see which one.
    explicit ThreeControls(FakeHost& host) {
        b = addSpy(host, "B", {50, 100, 40, 20});
        a = std::make_unique<ActingSpy>("A");
        a->addToWindow(host.formHandle(), {50, 50, 40, 20}, KindStyledButton, 1, 1);
        c = addSpy(host, "C", {50, 150, 40, 20});
    }
    std::unique_ptr<SpyItem> b;
    std::unique_ptr<ActingSpy> a;
    std::unique_ptr<SpyItem> c;
};

struct Reported {
    std::vector<int> ids;
    // The callback holds this object's address, so the object must stay in place while the window
    // may still call it.
    ItemCallback callback() {
        return [this](FormHandle, int id, SkinItem*, int) { ids.push_back(id); };
    }
};

TEST_F(SkinWindowTest, AClickThatRemovesOrRestacksItsControlIsReportedForThatControl) {
    struct Case {
        const char* name;
        bool remove;
    };
    for (const Case& c : {Case{"restacked", false}, Case{"removed", true}}) {
        FakeHost host;
        SkinWindow* w = host.attach({.captionMask = 0});
        ThreeControls controls(host);
        ActingSpy& a = *controls.a;
        const int aId = a.id();
        // The action runs inside the click message, that is, between the release and the window's
        // own click and mouse-up callbacks.
        a.actOn = ItemClickMessage;
        a.act = [&a, remove = c.remove] { remove ? (void)a.remove() : a.changeZOrder(2); };
        Reported clicks, ups;
        w->callbacks.click = clicks.callback();
        w->callbacks.mouseUp = ups.callback();
        host.send(WindowLeftDownMessage, 0, packPoint(60, 60));
        host.send(WindowLeftUpMessage, 0, packPoint(60, 60));
        // Restacked, A is reported under its own id in both callbacks. Removed, it is not
        // reported, and neither is the neighbour that took over its position.
        const std::vector<int> expected = c.remove ? std::vector<int>{} : std::vector<int>{aId};
        EXPECT_EQ(clicks.ids, expected) << c.name;
        EXPECT_EQ(ups.ids, expected) << c.name;
        // Capture and press must end even when the pressed control has left the form during its
        // own click.
        EXPECT_EQ(w->captureFlag, 0) << c.name;
        EXPECT_EQ(w->pressedItem(), 0) << c.name;
    }
}

TEST_F(SkinWindowTest, APressWhoseFocusCallbacksRemoveOrRestackItsControl) {
    struct Case {
        const char* name;
        bool onLost;  // the focus-lost callback acts, else the focus-gained one
        bool remove;
    };
    const std::vector<Case> cases = {
        {"gained restacks", false, false},
        {"gained removes", false, true},
        {"lost restacks", true, false},
        {"lost removes", true, true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        SkinWindow* w = host.attach({.captionMask = 0});
        ThreeControls controls(host);
        ActingSpy& a = *controls.a;
        const int aId = a.id();
        // B has the focus before the press on A.
        w->setFocusItem(controls.b->id());
        // Shared by reference with the callback below and emptied on first use, so later focus
        // changes in the same case do not repeat the removal or restacking.
        std::function<void()> act = [&a, remove = c.remove] { remove ? (void)a.remove() : a.changeZOrder(2); };
        auto acting = [&act](FormHandle, int, SkinItem*, int) {
            if (act)
                std::exchange(act, nullptr)();
        };
        (c.onLost ? w->callbacks.focusLost : w->callbacks.focusGained) = acting;
        Reported downs, gained;
        w->callbacks.mouseDown = downs.callback();
        // When the lost callback acts, the gained slot is free to record. In the other cases the
        // acting callback occupies it, which is why gained is checked for onLost alone.
        if (c.onLost)
            w->callbacks.focusGained = gained.callback();
        // Drops the messages from adding the controls and giving B the focus, so that what follows
        // comes from the press alone.
        controls.b->clear();
        controls.c->clear();
        a.clear();
        host.send(WindowLeftDownMessage, 0, packPoint(60, 60));
        // The press reaches A wherever it stands now, and no neighbour: B, hovered and focused
        // before, only hears that it lost both.
        EXPECT_EQ(controls.c->messageNumbers(), std::vector<int>{}) << c.name;
        std::vector<int> bLooks;
        // Paint messages are listed by their reason and others as a negative number, so a stray
        // press, 513, would appear as -613 and fail the comparison readably.
        for (const testing::SpyMessage& m : controls.b->messages())
            bLooks.push_back(m.message == ItemPaintMessage ? m.lParam : -100 - m.message);
        EXPECT_EQ(bLooks, (std::vector<int>{PaintMouseLeft, PaintFocusLost})) << c.name;
        const std::vector<int> aNumbers = a.messageNumbers();
        // A also receives paints for hover and focus, so the press is counted on its own: once if
        // A is still on the form, not at all if the callback removed it.
        EXPECT_EQ(std::count(aNumbers.begin(), aNumbers.end(), WindowLeftDownMessage), c.remove ? 0 : 1) << c.name;
        const std::vector<int> expected = c.remove ? std::vector<int>{} : std::vector<int>{aId};
        EXPECT_EQ(downs.ids, expected) << c.name;
        if (c.onLost) {
            EXPECT_EQ(gained.ids, expected) << c.name;
        }
        // After a removal both must be null, not the control that moved into A's old position.
        EXPECT_EQ(w->hoveredControl(), c.remove ? nullptr : &a) << c.name;
        EXPECT_EQ(w->focusedControl(), c.remove ? nullptr : &a) << c.name;
    }
}

TEST_F(SkinWindowTest, TheTooltipKeepsOnlyWhatItWasLastTold) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    auto a = addSpy(host, "A", {50, 50, 40, 20});
    a->fields.text = "A's tip";
    const TooltipClass& tip = kitState().tooltip;
    host.send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    EXPECT_EQ(tip.tip(host.formHandle()), "A's tip");
    EXPECT_EQ(tip.lastCall(), "tip A's tip");
    // Moving and sizing the form refresh the tooltip's rectangle. However many times that happens,
    // the last call is the one thing on record and the text set for the hover remains.
    for (int i = 0; i < 1000; ++i) {
        host.send(WindowMoveMessage);
        host.send(WindowSizeMessage, 0, packPoint(400, 300));
    }
    EXPECT_EQ(tip.lastCall(), "rect");
    EXPECT_EQ(tip.lastForm(), host.formHandle());
    EXPECT_EQ(tip.tip(host.formHandle()), "A's tip");
    // The point (200, 200) lies outside A, which covers 50 to 90 by 50 to 70, so leaving it
    // empties the tip.
    host.send(WindowMouseMoveMessage, 0, packPoint(200, 200));
    EXPECT_EQ(tip.tip(host.formHandle()), "");
    EXPECT_EQ(w->hoveredItem(), 0);
}

TEST_F(SkinWindowTest, PressMoveOffReleaseGivesNoClick) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    auto a = addSpy(host, "A", {50, 50, 40, 20});
    int clicks = 0;
    w->callbacks.click = [&](FormHandle, int, SkinItem*, int) { ++clicks; };
    host.send(WindowLeftDownMessage, 0, packPoint(60, 60));
    EXPECT_EQ(w->captureFlag, 1);
    EXPECT_TRUE(host.captured);
    // The capture taken by the press keeps the mouse with the form while the cursor is away from
    // the control.
    host.send(WindowMouseMoveMessage, 0, packPoint(200, 200));
    a->clear();
    host.send(WindowLeftUpMessage, 0, packPoint(200, 200));
    // The release goes to the control that was pressed although the cursor is no longer over it,
    // so it can drop its pressed look; no click message comes with it.
    EXPECT_EQ(a->messageNumbers(), (std::vector<int>{ItemLeftUpMessage}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(w->pressedItem(), 0);
    EXPECT_EQ(w->captureFlag, 0);
    EXPECT_FALSE(host.captured);
}

TEST_F(SkinWindowTest, DoubleClickOnAControlWithoutTabStop) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    auto q = addSpy(host, "Q", {50, 50, 40, 20}, 0);
    int down = 0, up = 0, dbl = 0, click = 0;
    w->callbacks.mouseDown = [&](FormHandle, int, SkinItem*, int) { ++down; };
    w->callbacks.mouseUp = [&](FormHandle, int, SkinItem*, int) { ++up; };
    w->callbacks.doubleClick = [&](FormHandle, int, SkinItem*, int) { ++dbl; };
    w->callbacks.click = [&](FormHandle, int, SkinItem*, int) { ++click; };
    const int at = packPoint(60, 60);
    host.send(WindowLeftDownMessage, 0, at);
    host.send(WindowLeftUpMessage, 0, at);
    EXPECT_EQ(host.send(WindowLeftDoubleClickMessage, 0, at), MessageResult::result(0));
    host.send(WindowLeftUpMessage, 0, at);
    // A double click reaches the control as a second press followed by 515. That press carries
    // DoubleClickMark in wParam, and the mouseDown callback does not count it: one down and one
    // double click against two ups.
    EXPECT_EQ(q->messageNumbers(), (std::vector<int>{513, 514, 513, 515, 514}));
    EXPECT_EQ(q->messages()[2].wParam, DoubleClickMark);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(up, 2);
    // Without a tab stop the control gets presses and releases but no click. Its two presses also
    // ask the host to move the form, so it can be dragged by such a control, and it does not take
    // the focus.
    EXPECT_EQ(click, 0);
    EXPECT_EQ(host.moveRequests, 2);
    EXPECT_EQ(w->focusedItem(), 0);
}

TEST_F(SkinWindowTest, DoubleClickOnTheCaptionBarMaximisesAndRestores) {
    struct Case {
        int mask, y;
        std::vector<WindowCommand> expected;
    };
    // The double click counts within the caption bar, at y 3 but not at y 30, and needs
    // CaptionMaximise in the mask; without it the form does nothing.
    const std::vector<Case> cases = {
        {CaptionClose | CaptionMaximise, 3, {WindowCommand::Maximise, WindowCommand::Restore}},
        {CaptionClose | CaptionMaximise, 30, {}},
        {CaptionClose, 3, {}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.attach({.captionMask = c.mask});
        host.send(WindowLeftDoubleClickMessage, 0, packPoint(200, c.y));
        // The test plays the system's part: after a Maximise request it reports the form as
        // maximised, so the second double click asks for Restore.
        if (!host.commands.empty())
            host.zoomed = true;
        host.send(WindowLeftDoubleClickMessage, 0, packPoint(200, c.y));
        EXPECT_EQ(host.commands, c.expected) << c.mask << " at y " << c.y;
    }
}

TEST_F(SkinWindowTest, BackgroundPressDragsUnlessDragIsOffOrMaximised) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    host.send(WindowLeftDownMessage, 0, packPoint(200, 100));
    EXPECT_EQ(host.moveRequests, 1);
    EXPECT_EQ(host.focusTaken, 1);
    // The argument works the other way round from the name: 1 stops dragging and 0 allows it
    // again.
    w->movable(1);
    host.send(WindowLeftDownMessage, 0, packPoint(200, 100));
    EXPECT_EQ(host.moveRequests, 1);
    // Dragging is allowed again first, so that being maximised is the one thing left to stop the
    // next press.
    w->movable(0);
    host.zoomed = true;
    host.send(WindowLeftDownMessage, 0, packPoint(200, 100));
    EXPECT_EQ(host.moveRequests, 1);
}

TEST_F(SkinWindowTest, LeaveClearsHoverPressAndCapture) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    auto a = addSpy(host, "A", {50, 50, 40, 20});
    host.send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    EXPECT_EQ(w->mouseTracking, 1);
    host.send(WindowLeftDownMessage, 0, packPoint(60, 60));
    a->clear();
    host.send(WindowMouseLeaveMessage);
    // Leaving sends the control a single repaint with the reason PaintMouseLeft. It gets no
    // release message, although the press is dropped and the capture given back.
    EXPECT_EQ(a->messages(), (std::vector<testing::SpyMessage>{{ItemPaintMessage, 0, PaintMouseLeft, 1, 1}}));
    EXPECT_EQ(w->hoveredItem(), 0);
    EXPECT_EQ(w->pressedItem(), 0);
    EXPECT_EQ(w->captureFlag, 0);
    EXPECT_EQ(w->mouseTracking, 0);
    EXPECT_FALSE(host.captured);
}

// Caption buttons, the icon, P (tab stop), Q (no tab stop), R (disabled) and S (tab stop).
class KeysTest : public SkinWindowTest {
protected:
    void SetUp() override {
        // The base must run first: it installs the clock, and attaching the form and adding
        // controls come after that.
        SkinWindowTest::SetUp();
        w = host.attach({.captionMask = 255});
        p = addSpy(host, "P", {20, 50, 40, 20});
        q = addSpy(host, "Q", {20, 80, 40, 20}, 0);
        r = addSpy(host, "R", {20, 110, 40, 20});
        r->fields.disabled = 1;
        s = addSpy(host, "S", {20, 140, 40, 20});
        w->callbacks.click = [this](FormHandle, int id, SkinItem*, int) { log.push_back("click " + std::to_string(id)); };
    }
    void TearDown() override {
        // The controls go while the clock is still installed, before the base takes it out of the
        // window table.
        p.reset(), q.reset(), r.reset(), s.reset();
        SkinWindowTest::TearDown();
    }
    // Gives the position in the form's list, which setFocusedItem expects. setFocusItem, used in
    // other tests, takes a control's id instead.
    int at(const SpyItem& spy) const { return w->itemIndexOf(&spy); }
    // Sends both halves of the key, because the focus moves on the release.
    void tab() {
        host.send(WindowKeyDownMessage, KeyTab);
        host.send(WindowKeyUpMessage, KeyTab);
    }

    // Declared before the spies, so that it is destroyed after them.
    FakeHost host{{0, 0, 500, 400}};
    SkinWindow* w = nullptr;
    std::unique_ptr<SpyItem> p, q, r, s;
    std::vector<std::string> log;
};

TEST_F(KeysTest, TabSkipsCaptionButtonsIconAndUnreachableControls) {
    // S is the last control, so the first Tab has to wrap round. It passes the caption buttons and
    // the icon and lands on P; the second one skips Q, which has no tab stop, and the disabled R.
    w->setFocusedItem(at(*s));
    tab();
    EXPECT_EQ(w->focusedItem(), at(*p));
    EXPECT_EQ(w->focusCue, 1);
    tab();
    EXPECT_EQ(w->focusedItem(), at(*s));
    // The focus moves on the key's release, not its press.
    host.send(WindowKeyDownMessage, KeyTab);
    EXPECT_EQ(w->focusedItem(), at(*s));
}

TEST_F(KeysTest, EnterClicksTheFocusedControl) {
    w->setFocusedItem(at(*s));
    s->clear();
    host.send(WindowKeyDownMessage, KeyEnter);
    // The order matters: the control is clicked, then repainted in its current state, and hears of
    // the key itself last.
    EXPECT_EQ(s->messageNumbers(), (std::vector<int>{ItemClickMessage, ItemPaintMessage, ItemKeyDownMessage}));
    EXPECT_EQ(s->messages()[1].lParam, PaintCurrentState);
    EXPECT_EQ(log, (std::vector<std::string>{"click " + std::to_string(s->id())}));
}

TEST_F(KeysTest, KeyDownCallbackSwallowsAndDisabledGetsOnlyTheKey) {
    w->setFocusedItem(at(*s));
    // A result of 0 from the callback ends the key there; -1 lets the usual handling go on.
    w->callbacks.keyDown = [](FormHandle, int, int key, int) { return key == KeySpace ? 0 : -1; };
    s->clear();
    host.send(WindowKeyDownMessage, KeySpace);
    EXPECT_TRUE(s->messages().empty());
    EXPECT_TRUE(log.empty());
    w->callbacks.keyDown = nullptr;
    // Tab would pass over a disabled control, so the test sets its focus by position. It still
    // hears the key, but Space does not click it.
    w->setFocusedItem(at(*r));
    r->clear();
    host.send(WindowKeyDownMessage, KeySpace);
    EXPECT_EQ(r->messageNumbers(), (std::vector<int>{ItemKeyDownMessage}));
    EXPECT_TRUE(log.empty());
}

TEST_F(KeysTest, CtrlTabOnATabControlTurnsItsPage) {
    auto t = addSpy(host, "T", {20, 170, 40, 20}, 1, KindTab);
    w->setFocusedItem(at(*t));
    // With Ctrl held the press turns the page, and the release that follows must not move the
    // focus as a plain Tab would.
    host.control = true;
    host.send(WindowKeyDownMessage, KeyTab);
    EXPECT_EQ(t->messageNumbers(), (std::vector<int>{ItemNextTabMessage, ItemKeyDownMessage}));
    host.send(WindowKeyUpMessage, KeyTab);
    EXPECT_EQ(w->focusedItem(), at(*t));
}

TEST_F(SkinWindowTest, FormsCloseAndTheOthersRenumber) {
    std::vector<std::unique_ptr<FakeHost>> hosts;
    std::vector<std::unique_ptr<SpyItem>> spies;
    for (int i = 0; i < 4; ++i) {
        hosts.push_back(std::make_unique<FakeHost>());
        hosts.back()->attach({.captionMask = CaptionClose});
        spies.push_back(addSpy(*hosts.back(), "X", {50, 50, 40, 20}));
    }
    EXPECT_EQ(skinnedFormCount(), 4);
    // Closing the first form moves the other three down one place, from 2, 3, 4 to 1, 2, 3, so
    // that host i now has window index i.
    hosts[0]->send(WindowDestroyMessage);
    for (int i = 1; i < 4; ++i) {
        SkinWindow* w = hosts[static_cast<std::size_t>(i)]->window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowIndex, i);
        // Controls and caption buttons carry a copy of their form's index, which has to follow the
        // change or their messages would go to another form.
        EXPECT_EQ(spies[static_cast<std::size_t>(i)]->windowIndex(), i);
        EXPECT_EQ(w->captionButtons[0]->windowIndex(), i);
    }
    // Clicks and hover still reach the right control.
    int clicked = 0;
    hosts[2]->window()->callbacks.click = [&](FormHandle, int id, SkinItem*, int) { clicked = id; };
    hosts[2]->send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    EXPECT_EQ(hosts[2]->window()->hoveredItem(), hosts[2]->window()->itemIndexOf(spies[2].get()));
    hosts[2]->send(WindowLeftDownMessage, 0, packPoint(60, 60));
    // A press held on one form leaves the others alone.
    EXPECT_EQ(hosts[1]->window()->pressedItem(), 0);
    EXPECT_EQ(hosts[3]->window()->pressedItem(), 0);
    hosts[2]->send(WindowLeftUpMessage, 0, packPoint(60, 60));
    EXPECT_EQ(clicked, spies[2]->id());
    for (int i = 1; i < 4; ++i)
        hosts[static_cast<std::size_t>(i)]->send(WindowDestroyMessage);
    EXPECT_EQ(skinnedFormCount(), 0);
    // The menu takeover ends with the last skinned form.
    EXPECT_FALSE(menuTakeoverOn());
}

TEST_F(SkinWindowTest, AttachTwiceOrAgainLeavesOneRecord) {
    FakeHost host;
    SkinWindow* first = host.attach();
    // A second attach to the same form returns the existing window instead of adding a record.
    EXPECT_EQ(host.attach(), first);
    EXPECT_EQ(windowTable().count(), 1);
    detachWindow(host.formHandle());
    EXPECT_EQ(windowTable().count(), 0);
    host.attach();
    EXPECT_EQ(windowTable().count(), 1);
    // After a detach the form starts afresh and gets the first index again.
    EXPECT_EQ(host.window()->windowIndex, 1);
}

TEST_F(SkinWindowTest, MessageCallbackAndPassedOn) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    EXPECT_EQ(host.send(WindowSizeMessage, 0, packPoint(400, 300)), MessageResult::result(0));
    EXPECT_TRUE(host.send(WindowCommandMessage, 0xF060).passOn);
    EXPECT_TRUE(host.commands.empty());
    // A result of -1 leaves the message to the form; another value, here 7, becomes the answer.
    w->callbacks.message = [](FormHandle, int m, int, int) { return m == WindowKeyDownMessage ? 7 : -1; };
    EXPECT_EQ(host.send(WindowKeyDownMessage, 65), MessageResult::result(7));
    EXPECT_TRUE(host.send(WindowMoveMessage).passOn);
}

TEST_F(SkinWindowTest, Properties) {
    FakeHost host({0, 0, 600, 400});
    SkinWindow* w = host.attach({.captionMask = CaptionClose | CaptionMaximise | CaptionMinimise});
    EXPECT_EQ(w->resizable(3), 0);
    EXPECT_EQ(w->resizable(2), 1);
    EXPECT_EQ(w->movable(2), 1);
    EXPECT_EQ(w->movable(3), 0);
    // The count is taken before the refused calls, to show that they present nothing.
    const int shows = host.shows;
    // This form was attached without a layer alpha, so changing it is refused with -1. The layered
    // form at the end accepts the same value and returns it.
    EXPECT_EQ(w->layerAlpha(120), -1);
    EXPECT_EQ(host.shows, shows);
    EXPECT_EQ(w->styleValue(0), 0);
    EXPECT_EQ(host.shows, shows);
    EXPECT_EQ(w->setCaptionButton(8, 1, 1), 0);
    EXPECT_EQ(w->setCaptionButton(32, 1, 1), 0);
    const int maxId = w->captionButtonId(CaptionMaximise);
    EXPECT_EQ(w->captionButtonFlag(maxId), CaptionMaximise);
    // After the setCaptionButton call above, a click on the maximise button gives no command;
    // Close, which was left alone, still works.
    w->clickItem(findItemIndex(w->windowIndex, maxId));
    EXPECT_TRUE(host.commands.empty());
    w->clickItem(findItemIndex(w->windowIndex, w->captionButtonId(CaptionClose)));
    EXPECT_EQ(host.commands, (std::vector<WindowCommand>{WindowCommand::Close}));
    // With 0 a normal form gets the places of a maximised one, 3 from the right edge and 1 from
    // the top: 600 - 3 - 39 = 558.
    w->layoutCaptionButtons(0);
    EXPECT_EQ(places(*w), (std::vector<ButtonPlace>{{4, 558, 1, 39}, {8, 530, 1, 28}, {16, 502, 1, 28}}));
    // The buttons' widths plus 40: 39 + 28 + 28 = 95, and 95 + 40 = 135.
    EXPECT_EQ(w->minMaxInfo().minWidth, 135);

    FakeHost layered;
    EXPECT_EQ(layered.attach({.layerAlpha = 255})->layerAlpha(120), 120);
}

TEST_F(SkinWindowTest, MinimumAndMaximisedSizes) {
    FakeHost a({0, 0, 600, 400}, {0, 0, 1920, 1040});
    const MinMaxInfo info = a.attach({.captionMask = 4 | 32 | 64 | 128})->minMaxInfo();
    // Close and three others: 39 + 3 * 28 = 123, plus 40 is 163. The full mask below has five
    // others: 39 + 5 * 28 = 179, plus 40 is 219.
    EXPECT_EQ(info.minWidth, 163);
    EXPECT_EQ(info.minHeight, 40);
    // The largest size is the host's second rectangle, 1920 by 1040, not the form's own size.
    EXPECT_EQ(info.maxWidth, 1920);
    EXPECT_EQ(info.maxHeight, 1040);
    FakeHost b;
    EXPECT_EQ(b.attach({.captionMask = 255})->minMaxInfo().minWidth, 219);
}

TEST_F(SkinWindowTest, SetFocusItemNeedsATabStop) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    auto a = addSpy(host, "A", {10, 50, 40, 20});
    auto b = addSpy(host, "B", {10, 80, 40, 20}, 0);
    w->setFocusItem(a->id());
    // The id has been turned into a position, 1 for the first control. Hover follows the focus,
    // which other tests rely on when they prepare a hovered and focused control.
    EXPECT_EQ(w->focusedItem(), 1);
    EXPECT_EQ(w->hoveredItem(), 1);
    w->setFocusItem(b->id());
    // B has no tab stop, so the call is refused and the focus stays with A.
    EXPECT_EQ(w->focusedItem(), 1);
}

TEST_F(SkinWindowTest, CaptionButtonFadesOnTheClock) {
    FakeHost host({0, 0, 600, 400});
    SkinWindow* w = host.attach({.captionMask = CaptionClose});
    CaptionButtonModel& close = *w->captionButtons[0];
    const int index = w->itemIndexOf(&close);
    clock.advance(1000);  // the set-up paints are over
    auto blends = [&] {
        std::vector<std::string> out;
        // The alpha is the last word of a recorded blend line, so the text after the last space is
        // kept.
        for (const std::string& line : host.recording.calls("blend"))
            out.push_back(line.substr(line.rfind(' ') + 1));
        return out;
    };
    host.log.clear();
    close.redraw();
    EXPECT_EQ(close.lastCell, (GlyphCell{0, 39}));
    // The blends rise by 51, a fifth of 255, and end at full strength; within four steps of 80 ms
    // the timer has stopped.
    for (int t = 0; t < 4; ++t)
        clock.advance(80);
    EXPECT_EQ(blends(), (std::vector<std::string>{"153", "204", "255"}));
    EXPECT_FALSE(controlTimerRunning(host.formHandle(), &close));

    host.log.clear();
    sendItemMessage(w->windowIndex, index, ItemLeftDownMessage, 0, 0, PresentSelf);
    EXPECT_EQ(close.lastCell, (GlyphCell{80, 39}));
    // After two steps the fade of the press is still running and the third ends it. Its recorded
    // blends begin at 204, not at 153.
    clock.advance(160);
    EXPECT_TRUE(controlTimerRunning(host.formHandle(), &close));
    clock.advance(80);
    EXPECT_EQ(blends(), (std::vector<std::string>{"204", "255"}));
    EXPECT_FALSE(controlTimerRunning(host.formHandle(), &close));
}

TEST_F(SkinWindowTest, AFullRepaintDuringAFadeStillDrawsTheButton) {
    FakeHost host({0, 0, 600, 400});
    SkinWindow* w = host.attach({.captionMask = CaptionClose});
    CaptionButtonModel& close = *w->captionButtons[0];
    sendItemMessage(w->windowIndex, w->itemIndexOf(&close), ItemLeftDownMessage, 0, 0, PresentSelf);
    ASSERT_TRUE(controlTimerRunning(host.formHandle(), &close));
    // Blanked so that a filled cell after the paint proves the button was drawn again.
    close.lastCell = {};
    w->paint();
    // The paint uses the normal cell at 0, not the pressed one at 80 that the fade began with.
    EXPECT_EQ(close.lastCell, (GlyphCell{0, 39}));  // drawn, in its normal look
    // Its fade goes on over the composition, which now holds that look, and then ends.
    EXPECT_EQ(close.fadeAlpha, 153);
    for (int t = 0; t < 3; ++t)
        clock.advance(80);
    EXPECT_EQ(close.fadeAlpha, 0);
    EXPECT_FALSE(controlTimerRunning(host.formHandle(), &close));
}

TEST_F(SkinWindowTest, MaximiseButtonDrawsRestoreWhileMaximised) {
    EXPECT_EQ(glyphCell(CaptionMaximise, CaptionLook::Normal, false), (GlyphCell{120, 28}));
    EXPECT_EQ(glyphCell(CaptionMaximise, CaptionLook::Pressed, true), (GlyphCell{265, 28}));
    EXPECT_EQ(glyphCell(CaptionAbout, CaptionLook::Hover, false), (GlyphCell{584, 28}));
    // 3 is not the flag of a single button, so it has no picture and gives an empty cell.
    EXPECT_EQ(glyphCell(3, CaptionLook::Hover, false), (GlyphCell{}));
}

TEST_F(SkinWindowTest, AnimatedPictureStepsItsFrames) {
    FakeHost host;
    SkinWindow* w = host.attach({.captionMask = 0});
    FakeImage gif(10, 10, {5, 15, 40});
    TestPicture picture(&gif);
    picture.create(host.formHandle(), {20, 40, 30, 30}, 1);
    EXPECT_EQ(picture.shownFrame, 0);
    clock.advance(50);
    EXPECT_EQ(picture.shownFrame, 1);
    // A third of the second frame's 150 ms has passed when the repaint comes. The repaint must not
    // restart that delay: 100 ms more are enough for the next frame.
    clock.advance(50);
    w->paint();  // a full repaint draws the frame showing now
    EXPECT_EQ(picture.shownFrame, 1);
    EXPECT_EQ(picture.drawn.back(), 1);
    clock.advance(100);
    EXPECT_EQ(picture.shownFrame, 2);
    // Checks the edge of the last frame's 400 ms: it still shows at 399, and one millisecond later
    // the animation returns to frame 0.
    clock.advance(399);
    EXPECT_EQ(picture.shownFrame, 2);
    clock.advance(1);
    EXPECT_EQ(picture.shownFrame, 0);
    picture.remove();
    // Removal must stop the timer, or it would go on calling a picture that is about to be
    // destroyed.
    EXPECT_FALSE(controlTimerRunning(host.formHandle(), &picture));
}

TEST_F(SkinWindowTest, StillPictureOfAnAnimationAndShortDelays) {
    FakeHost host;
    host.attach({.captionMask = 0});
    FakeImage gif(10, 10, {5, 15, 40});
    TestPicture still(&gif);
    still.create(host.formHandle(), {20, 40, 30, 30}, 0);
    EXPECT_EQ(still.shownFrame, 0);
    // A still picture starts its timer too; the first tick, at 50 ms, keeps frame 0 and ends it.
    EXPECT_TRUE(controlTimerRunning(host.formHandle(), &still));
    clock.advance(50);
    EXPECT_EQ(still.shownFrame, 0);
    EXPECT_FALSE(controlTimerRunning(host.formHandle(), &still));

    // A delay of 0 is raised to 10 ms, so frame 0 lasts through 9 ms and ends at 10. The 3 gives
    // 30 ms as usual.
    FakeImage fast(10, 10, {0, 3});
    TestPicture quick(&fast);
    quick.create(host.formHandle(), {60, 40, 30, 30}, 1);
    clock.advance(9);
    EXPECT_EQ(quick.shownFrame, 0);
    clock.advance(1);
    EXPECT_EQ(quick.shownFrame, 1);
    EXPECT_EQ(quick.frameDelayMs(1), 30);
    // A frame index past either end gets the default delay instead of reading outside the list.
    EXPECT_EQ(quick.frameDelayMs(5), kDefaultFrameDelayMs);
    EXPECT_EQ(quick.frameDelayMs(-1), kDefaultFrameDelayMs);

    TestPicture empty(nullptr);
    empty.create(host.formHandle(), {100, 40, 16, 16});
    // Without an image the picture is still created, but has no frames and so starts no timer.
    EXPECT_EQ(empty.frameCount, 0);
    EXPECT_FALSE(controlTimerRunning(host.formHandle(), &empty));
}

}  // namespace
}  // namespace skin
