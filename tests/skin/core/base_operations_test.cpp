// SkinItem's base operations: moving, sizing, showing, restacking and removing with the right
// repaints, and the form's input state following its controls.
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/core/control_base.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;
using testing::SpyItem;

using testing::linesOf;
// On this bare form the first control added stands at position 1, which is why the tests below
// read itemRecord(form.index(), 1). The default form already holds three caption buttons and an
// icon, so there the first one stands at 5.
constexpr FormSetup kBare = testing::kBareForm;

// Looks the position up afresh by id. An id survives restacking and removal while a position does
// not, so a test has to call this again after each such step instead of keeping the number.
int position(const FormFixture& form, const SkinItem& item) { return findItemIndex(form.index(), item.id()); }

// The log is compared whole, so the order counts: the old area is recomposed and copied to the
// window first, and only then does X get its paint message at the new place. Painting X first
// would let the copy of the old area overwrite the part where the two overlap, here 12,50 to
// 112,54.
TEST(SkinItemOperations, MovingPresentsTheOldAreaThenPaintsTheNewOne) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {12, 30, 100, 24});
    form.clearLog();
    EXPECT_EQ(x.top(50), 50);
    const std::vector<std::string> expected = {
        "copy background>composition 12,30,100,24",  // the old area, without X
        "clip 12,30,100,24",
        "unclip",
        "copy composition>window 12,30,100,24",
        "X 15 -1 p1",
        "copy background>composition 12,50,100,24",
        "clip 12,50,100,24",
        "X draws",
        "unclip",
        "blend window 12,50,100,24 255",
    };
    EXPECT_EQ(form.log(), expected);
    // The bounds live in the form's record and are also answered by the control, so both views
    // have to agree after a move.
    EXPECT_EQ(itemRecord(form.index(), 1)->bounds, (RectF{12, 50, 100, 24}));
    EXPECT_EQ(x.bounds(), (RectF{12, 50, 100, 24}));
}

TEST(SkinItemOperations, CoordinatesReadCutTowardZero) {
    FormFixture form(kBare);
    struct Case {
        float left;
        int reads;
    };
    // The negative cases tell cutting from flooring: -0.7 reads 0 and -1.5 reads -1, where
    // flooring would give -1 and -2. 7.9 rules out rounding, which would give 8.
    for (const Case& c : {Case{7.9f, 7}, Case{-0.7f, 0}, Case{-1.5f, -1}, Case{10.7f, 10}}) {
        SpyItem& x = form.addSpy("X", {c.left, 30, 100, 24});
        EXPECT_EQ(x.left(), c.reads) << c.left;
        // Takes the control off again so that every pass starts with an empty form.
        x.remove();
    }
}

TEST(SkinItemOperations, SizesBelowZeroStoreZero) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {12, 30, 100, 24});
    // The setter returns the value it stored, 0, and not the -3 it was given.
    EXPECT_EQ(x.height(-3), 0);
    EXPECT_EQ(x.width(-5), 0);
    EXPECT_EQ(itemRecord(form.index(), 1)->bounds, (RectF{12, 30, 0, 0}));
    // Changing one coordinate keeps the other three, so the zero sizes from above are still there
    // afterwards.
    EXPECT_EQ(x.left(10), 10);
    EXPECT_EQ(x.bounds(), (RectF{10, 30, 0, 0}));
}

TEST(SkinItemOperations, MovesThatPaintNothing) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {12, 30, 100, 24});
    form.clearLog();
    // The last argument switches painting off. The new bounds are stored all the same, so a caller
    // using 0 has to see to the repaint itself.
    x.move(20, 40, 50, 10, 0);
    EXPECT_TRUE(form.log().empty());
    EXPECT_EQ(x.bounds(), (RectF{20, 40, 50, 10}));
    // While the form is busy with a full paint a move stores its bounds and draws nothing, even
    // though painting was not switched off in the call.
    form.window().fullPaintBusy = 1;
    // An empty value means "leave as it is": from 20,40,50,10 only the left edge changes, giving
    // 30,40,50,10.
    x.move(30, {});
    EXPECT_TRUE(form.log().empty());
    EXPECT_EQ(x.bounds(), (RectF{30, 40, 50, 10}));
    EXPECT_EQ(itemRecord(form.index(), 1)->bounds, (RectF{30, 40, 50, 10}));
    // Has to be reset before the next part, since with the flag still up the hidden control's move
    // would log nothing either.
    form.window().fullPaintBusy = 0;
    // A hidden control only has its old area recomposed.
    SpyItem& hidden = form.addSpy("H", {200, 200, 10, 10}, 0);
    form.clearLog();
    // The log stops after the copy to the window. Compared with the first test, the whole second
    // half is absent: no paint message and no blend at 210,200.
    hidden.move(210, {});
    EXPECT_EQ(form.log(), (std::vector<std::string>{"copy background>composition 200,200,10,10",
                                                    "clip 200,200,10,10", "unclip",
                                                    "copy composition>window 200,200,10,10"}));
    EXPECT_EQ(itemRecord(form.index(), 2)->visible, 0);
}

// Setting the value the control already has still sends one paint message, so a caller may use
// disabled() to force a repaint but should not call it in a loop for free.
TEST(SkinItemOperations, SettingDisabledRepaintsEvenUnchanged) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {12, 30, 100, 24});
    // Empties the spy's list so that the comparison below sees just what disabled(0) sends.
    x.clear();
    EXPECT_EQ(x.disabled(0), 0);
    EXPECT_EQ(x.messages(), (std::vector<testing::SpyMessage>{{ItemPaintMessage, 0, PaintCurrentState, 1, 1}}));
    EXPECT_EQ(x.disabled(2), 2);  // stored as given
}

// Positions at the start: caption buttons 1 to 3, icon 4, low 5, mid 6, top 7. A higher position
// is nearer the front of the list's end, and each restack shifts the records in between by one.
TEST(SkinItemOperations, RestackingKeepsTheCaptionButtonsInFront) {
    FormFixture form;  // caption1..3, icon
    SpyItem& low = form.addSpy("low", {20, 40, 50, 20});
    SpyItem& mid = form.addSpy("mid", {20, 70, 50, 20});
    SpyItem& top = form.addSpy("top", {20, 100, 50, 20});
    ASSERT_EQ(position(form, low), 5);
    // 1 moves the record to the end: low goes from 5 to 7, and mid and top close up to 5 and 6.
    low.changeZOrder(1);
    EXPECT_EQ(position(form, low), 7);
    EXPECT_EQ(position(form, mid), 5);
    low.clear();
    // 0 moves the record to the first place after the caption buttons. Top goes from 6 to 4 and
    // pushes the icon to 5, mid to 6 and low to 7.
    top.changeZOrder(0);
    EXPECT_EQ(position(form, top), 4);  // after the caption buttons, before the icon
    EXPECT_EQ(itemRecord(form.index(), 5)->kind, KindPicture);
    // The repaint goes out after the move, so the message already carries the new position 4.
    EXPECT_EQ(top.messages().back(), (testing::SpyMessage{ItemPaintMessage, 0, PaintCurrentState, 1, 4}));
    // Without an argument the call acts like 1: mid leaves 6 for the end of the list.
    mid.changeZOrder();
    EXPECT_EQ(position(form, mid), 7);
}

// The two caption buttons hold 1 and 2 and there is no icon, so the lowest place open to X is 3,
// the one it already has.
TEST(SkinItemOperations, RestackingAmongCaptionButtonsOnlyAppends) {
    FormFixture form(FormSetup{.captionButtons = 2, .captionIcon = false});
    SpyItem& x = form.addSpy("X", {20, 40, 50, 20});
    x.changeZOrder(0);
    EXPECT_EQ(position(form, x), 3);
}

TEST(SkinItemOperations, RemoveTwiceAndAddAgain) {
    FormFixture form;
    SpyItem& x = form.addSpy("X", {12, 30, 100, 24});
    const int id = x.id();
    // A second add is ignored as a whole: id, bounds and the count of five (three caption buttons,
    // icon, X) stay as they were, and the new rectangle is not taken over.
    x.addToWindow(form.handle(), {0, 0, 1, 1}, KindStyledButton, 1, 1);  // already added
    EXPECT_EQ(x.id(), id);
    EXPECT_EQ(x.bounds(), (RectF{12, 30, 100, 24}));
    EXPECT_EQ(form.window().itemCount(), 5);
    EXPECT_TRUE(x.remove());
    // Removing a control that is already off the form reports success too, so callers need not
    // check isAdded() first.
    EXPECT_TRUE(x.remove());
    EXPECT_FALSE(x.isAdded());
    // With its record gone the control answers 0 for its geometry and visibility instead of the
    // last known values.
    EXPECT_EQ(x.left(), 0);
    EXPECT_EQ(x.visible(), 0);
    // One destroy message after two removals: the second call sends nothing.
    EXPECT_EQ(x.messageNumbers(), (std::vector<int>{ItemDestroyMessage}));
    x.addToWindow(form.handle(), {1, 2, 3, 4}, KindStyledButton, 1, 1);
    EXPECT_TRUE(x.isAdded());
    // The id belongs to the control and not to its stay on the form, so it is the same after being
    // added again.
    EXPECT_EQ(x.id(), id);
}

// X gets its destroy message before the area is recomposed, and U beneath it is then painted
// inside X's rectangle alone, although U covers 100 by 100. U is drawn with p0, into the
// composition, and a single copy brings the finished area to the window.
TEST(SkinItemOperations, RemovalPresentsTheAreaWithoutTheControl) {
    FormFixture form(kBare);
    SpyItem& under = form.addSpy("U", {0, 0, 100, 100});
    SpyItem& x = form.addSpy("X", {12, 30, 50, 24});
    form.clearLog();
    x.remove();
    EXPECT_EQ(form.log(), (std::vector<std::string>{"X 2 0 p1", "copy background>composition 12,30,50,24",
                                                    "clip 12,30,50,24", "U 15 -1 p0", "unclip",
                                                    "copy composition>window 12,30,50,24"}));
    (void)under;
}

TEST(SkinItemOperations, TextTagCursorActiveAndTabStop) {
    FormFixture form(kBare);
    SpyItem& x = form.addSpy("X", {12, 30, 50, 24}, 1, 0);
    EXPECT_EQ(x.cursor(), ArrowCursor);
    EXPECT_EQ(x.cursor(0x7F89), 0x7F89);
    EXPECT_EQ(x.text(), "");
    EXPECT_EQ(x.text(std::string("提示")), "提示");
    EXPECT_EQ(x.tag(std::string("标签")), "标签");
    EXPECT_EQ(x.tabStop(), 0);
    // Cleared here, after text and tag, so the empty log at the end speaks for the tab stop and
    // active calls and not for those two.
    form.clearLog();
    EXPECT_EQ(x.tabStop(5), 5);
    EXPECT_EQ(x.active(0), 0);
    // Undoes the active(0) above, so the 1 read next comes from this call.
    x.activate();
    EXPECT_EQ(x.active(), 1);
    EXPECT_TRUE(form.log().empty());  // none of these repaints
}

TEST(SkinItemOperations, IsFocusedFollowsTheControl) {
    FormFixture form;
    SpyItem& a = form.addSpy("A", {12, 30, 50, 24});
    SpyItem& b = form.addSpy("B", {12, 60, 50, 24});
    EXPECT_FALSE(a.isFocused());
    // b stands at 6 here and at 5 once a is removed. The focus is set by position yet has to stay
    // with b through that shift.
    form.window().setFocusedItem(position(form, b));
    EXPECT_TRUE(b.isFocused());
    a.remove();
    EXPECT_TRUE(b.isFocused());
    b.remove();
    EXPECT_FALSE(b.isFocused());
    // 0 means no focused item, since positions start at 1.
    EXPECT_EQ(form.window().focusedItem(), 0);
}

// The focused, hovered and pressed items are answered from the controls, so neither removal of an
// earlier record nor restacking moves them onto a neighbour.
TEST(SkinItemInputState, NamesTheSameControlsAfterRemovalAndRestacking) {
    // With three caption buttons and the icon in front, early stands at 5, F at 6, H at 7 and P at
    // 8. The expectations below ask for each position again instead of naming these numbers.
    FormFixture form;
    SpyItem& early = form.addSpy("early", {12, 10, 50, 24});
    SpyItem& f = form.addSpy("F", {12, 40, 50, 24});
    SpyItem& h = form.addSpy("H", {12, 70, 50, 24});
    SpyItem& p = form.addSpy("P", {12, 100, 50, 24});
    SkinWindow& w = form.window();
    w.setFocusedItem(position(form, f));
    w.setHoveredItem(position(form, h));
    w.setPressedItem(position(form, p));
    // The capture is faked by hand: the flag says it is held, and the callback counts how often
    // the form lets go of it.
    w.captureFlag = 1;
    int released = 0;
    w.releaseCapture = [&released] { ++released; };

    // F, H and P each move down one place. Had the form kept plain numbers, the focus would now
    // sit on H and the hover on P.
    early.remove();
    EXPECT_EQ(w.focusedItem(), position(form, f));
    EXPECT_EQ(w.hoveredItem(), position(form, h));
    EXPECT_EQ(w.pressedItem(), position(form, p));
    EXPECT_EQ(w.captureFlag, 1);  // another control holds it
    EXPECT_EQ(released, 0);

    // F goes to the end and P to the place after the caption buttons, giving P 4, icon 5, H 6, F
    // 7. All three input states have to follow.
    f.changeZOrder(1);
    p.changeZOrder(0);
    EXPECT_EQ(w.focusedItem(), position(form, f));
    EXPECT_EQ(w.hoveredItem(), position(form, h));
    EXPECT_EQ(w.pressedItem(), position(form, p));
    EXPECT_EQ(w.focusedControl(), &f);

    // Removing the hovered control clears the hover alone; the focus stays on F although its
    // position drops from 7 to 6.
    h.remove();
    EXPECT_EQ(w.hoveredItem(), 0);
    EXPECT_EQ(w.focusedItem(), position(form, f));
    p.remove();  // the control holding the capture: released, pressed cleared
    EXPECT_EQ(w.captureFlag, 0);
    EXPECT_EQ(w.pressedItem(), 0);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(w.focusedItem(), position(form, f));
}

// Both numbers lie outside an empty list, one above and one below. They read back as 0, so code
// using the focused or hovered position has one value to test for.
TEST(SkinItemInputState, PositionsPastTheListCountAsNone) {
    FormFixture form(kBare);
    SkinWindow& w = form.window();
    w.setFocusedItem(9);
    w.setHoveredItem(-1);
    EXPECT_EQ(w.focusedItem(), 0);
    EXPECT_EQ(w.hoveredItem(), 0);
    EXPECT_EQ(w.item(0), nullptr);
    EXPECT_EQ(w.item(1), nullptr);
}

TEST(SkinItemInputState, AControlDestroyedWhileAddedLeavesNoTrace) {
    FormFixture form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    // Held by a pointer of the test and not by the fixture, so the control can be destroyed while
    // still on the form, without a call to remove().
    auto gone = std::make_unique<SpyItem>("gone");
    gone->addToWindow(form.handle(), {10, 10, 20, 20}, KindStyledButton, 1, 1);
    SpyItem& stays = form.addSpy("S", {40, 40, 20, 20});
    form.window().setFocusedItem(1);
    form.window().setPressedItem(1);
    gone->redraw();  // its fade timer runs
    gone.reset();
    EXPECT_EQ(form.window().itemCount(), 1);
    EXPECT_EQ(form.window().focusedItem(), 0);
    EXPECT_EQ(form.window().pressedItem(), 0);
    form.clearLog();
    // 480 covers six ticks of 80, a whole fade. A timer that had outlived the control would have
    // blended within that time.
    form.clock().advance(480);
    EXPECT_TRUE(linesOf(form.log(), "blend").empty());
    // The remaining control now stands at position 1 but keeps the id it was given second.
    EXPECT_EQ(stays.id(), 2);
}

// Control timers are never found by position.
TEST(SkinControlTimers, ATickFollowsItsControlWhereverItStands) {
    FormFixture form(FormSetup{.fadeEnabled = 1});  // caption1..3, icon
    SpyItem& f = form.addSpy("F", {100, 100, 40, 20});
    SpyItem& g = form.addSpy("G", {200, 100, 40, 20});
    ASSERT_EQ(position(form, f), 5);
    // Starts a fade while F is at position 5. After the restack a tick tied to that position would
    // reach the icon, which has moved there.
    f.redraw();
    g.clear();
    f.changeZOrder(0);  // now at 4; restacking repaints it and restarts its fade
    ASSERT_EQ(position(form, f), 4);
    f.clear();
    form.clearLog();
    form.clock().advance(480);
    std::vector<int> ticks;
    for (const testing::SpyMessage& m : f.messages())
        if (m.message == ItemTimerMessage) {
            ticks.push_back(m.wParam);
            EXPECT_EQ(m.itemIndex, 4);
            EXPECT_EQ(m.present, 1);
        }
    // Six ticks in 480, each with the timer id that belongs to position 4, the place F has when
    // the tick arrives.
    EXPECT_EQ(ticks, std::vector<int>(6, itemTimerId(form.index(), 4)));
    // rfind with start 0 is a prefix test: any blend of another area fails here, whatever its
    // level.
    for (const std::string& line : linesOf(form.log(), "blend"))
        EXPECT_EQ(line.rfind("blend window 100,100,40,20 ", 0), 0u) << line;
    // One blend fewer than ticks: the levels rise by 51 to 255 in five steps, and the sixth tick
    // ends the fade.
    EXPECT_EQ(linesOf(form.log(), "blend").size(), 5u);
    EXPECT_TRUE(g.messages().empty());
    EXPECT_FALSE(controlTimerRunning(form.handle(), &f));
}

TEST(SkinControlTimers, ARemovedControlGetsNoTick) {
    FormFixture form(FormSetup{.fadeEnabled = 1});
    SpyItem& f = form.addSpy("F", {100, 100, 40, 20});
    SpyItem& g = form.addSpy("G", {200, 100, 40, 20});
    // One tick is let through before the removal, so the fade is halted midway. G then moves from
    // 6 to 5, F's old place, and must not inherit the five ticks that were left.
    f.redraw();
    form.clock().advance(80);
    f.remove();
    EXPECT_FALSE(controlTimerRunning(form.handle(), &f));
    // Drops what F has collected so far, including its destroy message, so that anything left in
    // the list would be a late tick.
    f.clear();
    g.clear();
    form.clearLog();
    form.clock().advance(400);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_TRUE(g.messages().empty());
    EXPECT_TRUE(linesOf(form.log(), "blend").empty());
}

// Both controls stand at position 1 of their forms, and advancing one's clock drives both fades,
// so a timer known by position alone would mix them up.
TEST(SkinControlTimers, EachFormKeepsItsOwnTimers) {
    FormFixture one(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    auto two = std::make_unique<FormFixture>(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    SpyItem& a = one.addSpy("A", {10, 10, 20, 20});
    SpyItem& b = two->addSpy("B", {50, 50, 20, 20});  // the same position on another form
    a.redraw();
    b.redraw();
    one.clearLog();
    two->clearLog();
    one.clock().advance(80);
    EXPECT_EQ(linesOf(one.log(), "blend"), (std::vector<std::string>{"blend window 10,10,20,20 51"}));
    EXPECT_EQ(linesOf(two->log(), "blend"), (std::vector<std::string>{"blend window 50,50,20,20 51"}));
    // The key is built beforehand because the form's handle cannot be asked for after two.reset().
    // From then on the pointer in it serves as a name to look up.
    const TimerKey bTimer{two->handle(), &b, ControlTimerPurpose};
    ASSERT_TRUE(one.clock().running(bTimer));
    two.reset();  // a form that closes takes its controls' timers along
    EXPECT_FALSE(one.clock().running(bTimer));
    one.clearLog();
    one.clock().advance(80);
    // Level 102 is the second step of 51: the other form's closing neither stopped nor restarted
    // this fade.
    EXPECT_EQ(linesOf(one.log(), "blend"), (std::vector<std::string>{"blend window 10,10,20,20 102"}));
}

TEST(SkinControlTimers, ATickOfAGoneControlStopsItsTimer) {
    FormFixture form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    SpyItem& x = form.addSpy("X", {10, 10, 20, 20});
    SpyItem stranger("stranger");
    // Starts a timer by hand for a control that was never added. Its tick finds no record on the
    // form, so it stops the timer and sends the control nothing.
    form.clock().start({form.handle(), &stranger, ControlTimerPurpose},
                       [&] { deliverControlTick(form.handle(), &stranger); });
    form.clock().advance(80);
    EXPECT_FALSE(form.clock().running({form.handle(), &stranger, ControlTimerPurpose}));
    EXPECT_TRUE(stranger.messages().empty());
    // Starting a timer needs an existing record: position 2 is past the single item and 0 is no
    // form index, while position 1 succeeds.
    EXPECT_FALSE(startItemTimer(form.index(), 2));
    EXPECT_FALSE(startItemTimer(0, 1));
    EXPECT_TRUE(startItemTimer(form.index(), 1));
    (void)x;
}

}  // namespace
}  // namespace skin
