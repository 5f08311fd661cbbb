// A skinned form's keyboard accelerators, characters, wheel and edge sizing, through its message
// handler with spy controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/core/item_protocol.h"
#include "skin/core/timer_service.h"
#include "skin/core/window_messages.h"
#include "skin/core/window_rules.h"
#include "skin/support/fake_host.h"
#include "skin/support/spy_item.h"

namespace skin {
namespace {

using testing::FakeHost;
using testing::SpyItem;

// Each test gets a manual clock, a 400x300 form at screen position 100,50 and a log of click
// callbacks. The members outlive TearDown, so the spies are destroyed there while their form is
// still attached and the timer service still set.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        windowTable().setTimers(&clock);
        w = host.attach({.captionMask = 0});
        // A click is logged as id/kind; KindStyledButton shows as "/2" in the checks below.
        w->callbacks.click = [this](FormHandle, int id, SkinItem*, int kind) {
            clicks.push_back(std::to_string(id) + "/" + std::to_string(kind));
        };
    }
    void TearDown() override {
        spies.clear();
        windowTable().setTimers(nullptr);
    }
    // The messages caused by adding the control are cleared, so a test sees just what its own
    // input sent. The reference stays good when more spies are added, because the vector holds
    // pointers and the spies themselves do not move.
    SpyItem& addSpy(RectF rect, int kind = KindStyledButton) {
        spies.push_back(std::make_unique<SpyItem>("X"));
        spies.back()->addToWindow(host.formHandle(), rect, kind, 1, 1);
        spies.back()->clear();
        return *spies.back();
    }
    // The answer is 1 when an entry was stored or removed and 0 when there was nothing to remove.
    int registerKey(const SpyItem& s, int key) { return host.send(SetAcceleratorMessage, s.id(), key).value; }
    void alt(int vk) { host.send(WindowSysKeyDownMessage, vk, 0); }

    ManualClock clock;
    FakeHost host{{100, 50, 500, 350}};
    SkinWindow* w = nullptr;
    std::vector<std::unique_ptr<SpyItem>> spies;
    std::vector<std::string> clicks;
};

TEST_F(WindowInputTest, AltLetterClicksItsControlAndRepaintsIt) {
    SpyItem& k = addSpy({20, 20, 60, 20}, KindCheckBox);
    // 0x6B is a lower-case k, while the key press below carries the upper-case K; the match
    // ignores case.
    EXPECT_EQ(registerKey(k, 0x6B), 1);
    alt('K');
    EXPECT_EQ(k.messageNumbers(), (std::vector<int>{ItemClickMessage, ItemPaintMessage}));
    EXPECT_EQ(k.messages()[1].lParam, PaintCurrentState);
    EXPECT_EQ(clicks, (std::vector<std::string>{std::to_string(k.id()) + "/" + std::to_string(KindCheckBox)}));
    // The focus does not move to the clicked control, and each repeat clicks again.
    EXPECT_EQ(w->focusedItem(), 0);
    alt('K');
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(WindowInputTest, RegisteringReplacesAndKeyZeroRemoves) {
    SpyItem& a = addSpy({20, 20, 60, 20});
    EXPECT_EQ(registerKey(a, 'a'), 1);
    EXPECT_EQ(registerKey(a, 'b'), 1);
    // The second key took the place of the first, so the control has one entry and A no longer
    // clicks it.
    ASSERT_EQ(w->accelerators.size(), 1u);
    alt('A');
    EXPECT_TRUE(clicks.empty());
    alt('B');
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(registerKey(a, 0), 1);
    EXPECT_EQ(registerKey(a, 0), 0);
    alt('B');
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(WindowInputTest, OfTwoControlsWithOneKeyTheFirstReachableIsClicked) {
    SpyItem& first = addSpy({20, 20, 60, 20});
    SpyItem& second = addSpy({20, 50, 60, 20});
    // The same letter in both cases: the two entries compete, and the one registered first wins
    // while its control can be clicked.
    registerKey(first, 'S');
    registerKey(second, 's');
    const std::string one = std::to_string(first.id()) + "/2", two = std::to_string(second.id()) + "/2";
    alt('S');
    EXPECT_EQ(clicks, (std::vector<std::string>{one}));
    first.fields.disabled = 1;
    alt('S');
    EXPECT_EQ(clicks.back(), two);
    first.fields.disabled = 0;
    first.visible(0);
    alt('S');
    EXPECT_EQ(clicks.back(), two);
    // The first control is still hidden, so with the second disabled no candidate is left and the
    // key clicks nothing.
    second.fields.disabled = 1;
    clicks.clear();
    alt('S');
    EXPECT_TRUE(clicks.empty());
}

TEST_F(WindowInputTest, AKeyWhoseControlLeftTheFormIsSkipped) {
    SpyItem& gone = addSpy({20, 20, 60, 20});
    SpyItem& stays = addSpy({20, 50, 60, 20});
    registerKey(gone, '1');
    registerKey(stays, '1');
    const int stayingId = stays.id();
    // The removed control registered the key first, so a search that gave up at its entry would
    // click nothing.
    removeItemRecord(w->windowIndex, gone.id());
    alt('1');
    EXPECT_EQ(clicks, (std::vector<std::string>{std::to_string(stayingId) + "/2"}));
}

TEST_F(WindowInputTest, FunctionAndNumberPadKeysNeverMatchLetters) {
    SpyItem& s = addSpy({20, 20, 60, 20});
    SpyItem& a = addSpy({20, 50, 60, 20});
    // A lower-case s is 0x73 and a lower-case a is 0x61, the same numbers as the virtual keys of
    // F4 and number pad 1. Comparing the registered character unchanged with the key code would
    // click here.
    registerKey(s, 's');
    registerKey(a, 'a');
    int passedOn = 0;
    w->callbacks.message = [&](FormHandle, int message, int, int) {
        if (message == WindowSysKeyDownMessage)
            ++passedOn;
        return -1;
    };
    alt(0x73);  // F4
    alt(0x61);  // number pad 1
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(s.messages().empty());
    EXPECT_TRUE(a.messages().empty());
    // Both still go on to the program and the form's own handling.
    EXPECT_EQ(passedOn, 2);
    EXPECT_TRUE(host.send(WindowSysKeyDownMessage, 0x73).passOn);
}

TEST_F(WindowInputTest, CharactersReachTheFocusedControlUnlessTheCallbackKeepsThem) {
    SpyItem& f = addSpy({20, 20, 60, 20});
    std::vector<int> seen;
    int answer = -1;
    w->callbacks.character = [&](FormHandle, int id, int c, int) {
        // Id and character go into one number: id 7 and x (120) give 7120.
        seen.push_back(id * 1000 + c);
        return answer;
    };
    host.send(WindowCharMessage, 'x');
    EXPECT_TRUE(seen.empty());  // no focused control: nobody hears it
    // The focus is set by item index, not by id. Anything the control receives on gaining it is
    // cleared before the character is sent.
    w->setFocusedItem(w->itemIndexOf(&f));
    f.clear();
    host.send(WindowCharMessage, 'x');
    EXPECT_EQ(seen, (std::vector<int>{f.id() * 1000 + 'x'}));
    EXPECT_EQ(f.messageNumbers(), (std::vector<int>{ItemCharMessage}));
    // With 0 the callback keeps the character, so the control gets nothing; the -1 above let it
    // through.
    answer = 0;
    f.clear();
    host.send(WindowCharMessage, 'y');
    EXPECT_TRUE(f.messages().empty());
}

TEST_F(WindowInputTest, TheWheelReachesOnlyTheUpperOfTwoOverlappingControls) {
    SpyItem& lower = addSpy({20, 20, 100, 100});
    SpyItem& upper = addSpy({50, 50, 100, 100});
    upper.fields.disabled = 1;  // disabled controls are asked too
    // The high half of wParam is the turn, the low half the key flags. The position is in screen
    // coordinates: the form's origin 100,50 plus 60,60, a point inside both controls (20 to 120
    // and 50 to 150).
    const int wParam = (-120 << 16) | 4, at = packPoint(100 + 60, 50 + 60);
    host.send(WindowWheelMessage, wParam, at);
    EXPECT_TRUE(lower.messages().empty());
    ASSERT_EQ(upper.messages().size(), 1u);
    EXPECT_EQ(upper.messages()[0], (testing::SpyMessage{ItemWheelMessage, wParam, at, PresentInside,
                                                        w->itemIndexOf(&upper)}));
    // Over the hidden upper control the one beneath is asked; over nothing, nobody.
    upper.visible(0);
    lower.clear();
    host.send(WindowWheelMessage, wParam, at);
    EXPECT_EQ(lower.messageNumbers(), (std::vector<int>{ItemWheelMessage}));
    lower.clear();
    // 300,200 is inside the 400x300 form but outside both controls.
    host.send(WindowWheelMessage, wParam, packPoint(100 + 300, 50 + 200));
    EXPECT_TRUE(lower.messages().empty());
}

TEST_F(WindowInputTest, ALeftPressInTheEdgeBandSizesTheFormAndPressesNothing) {
    // A control reaching into the left band: the band comes first.
    SpyItem& edge = addSpy({0, 100, 60, 40});
    // Mouse moves carry form coordinates, unlike the wheel. x 30 is on the control but clear of
    // the left band, so the control becomes the hovered one first.
    host.send(WindowMouseMoveMessage, 0, packPoint(30, 120));
    ASSERT_EQ(w->hoveredItem(), w->itemIndexOf(&edge));
    edge.clear();
    host.send(WindowMouseMoveMessage, 0, packPoint(3, 120));
    EXPECT_EQ(host.cursor, kCursorSizeWe);
    // The hovered control is drawn plain and stays the hovered one.
    EXPECT_EQ(edge.messages(), (std::vector<testing::SpyMessage>{
                                   {ItemPaintMessage, 0, PaintPlain, PresentSelf, w->itemIndexOf(&edge)}}));
    EXPECT_EQ(w->hoveredItem(), w->itemIndexOf(&edge));
    edge.clear();
    host.send(WindowLeftDownMessage, 0, packPoint(3, 120));
    EXPECT_EQ(host.resizeRequests, (std::vector<int>{static_cast<int>(BorderZone::Left)}));
    EXPECT_EQ(w->pressedItem(), 0);
    EXPECT_EQ(w->captureFlag, 0);
    EXPECT_EQ(host.moveRequests, 0);
    // A right press only sets the cursor; a release is left to the controls.
    host.send(WindowRightDownMessage, 0, packPoint(395, 295));
    EXPECT_EQ(host.cursor, kCursorSizeNwse);
    EXPECT_EQ(host.resizeRequests.size(), 1u);
    edge.clear();
    host.send(WindowLeftUpMessage, 0, packPoint(3, 120));
    EXPECT_EQ(edge.messageNumbers(), (std::vector<int>{ItemLeftUpMessage}));
    // Out of the band the sizing cursor goes.
    host.send(WindowMouseMoveMessage, 0, packPoint(200, 150));
    EXPECT_EQ(host.cursor, 0);
}

TEST_F(WindowInputTest, NoZoneAnswersMaximisedUnsizableOrCaptured) {
    // 2,2 lies in the top left zone of a sizable form. Each obstacle is taken away before the next
    // is set, so each has to hold the zone back by itself.
    const int corner = packPoint(2, 2);
    host.zoomed = true;
    host.send(WindowLeftDownMessage, 0, corner);
    host.zoomed = false;
    w->resizable(0);
    host.send(WindowLeftDownMessage, 0, corner);
    w->resizable(1);
    SpyItem& held = addSpy({20, 20, 60, 20});
    host.send(WindowLeftDownMessage, 0, packPoint(30, 30));
    // While the pressed control holds the capture, a move over the corner goes to it and neither
    // sizes the form nor changes the cursor.
    ASSERT_EQ(w->captureFlag, 1);
    host.send(WindowMouseMoveMessage, 0, corner);
    EXPECT_EQ(held.messages().back().message, ItemMouseMoveMessage);
    EXPECT_TRUE(host.resizeRequests.empty());
    EXPECT_EQ(host.cursor, 0);
}

}  // namespace
}  // namespace skin
