// Ids, lookups, the hit test and the delivery gate of a form's item list.
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/core/control_base.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;
using testing::SpyItem;

// A new control takes the lowest id no record holds. With ids 1 to 4 used by the stubs the first
// spy gets 5, and gets it again once that control is removed.
TEST(SkinItemIds, StubsLeadAndFreedIdsAreTakenAgain) {
    FormFixture form;  // three caption-button stubs and the icon stub: ids 1 to 4
    ASSERT_EQ(form.stubCount(), 4);
    SpyItem& first = form.addSpy("first", {20, 40, 50, 20});
    EXPECT_EQ(first.id(), 5);
    EXPECT_EQ(first.windowIndex(), form.index());
    EXPECT_TRUE(first.remove());
    SpyItem& next = form.addSpy("next", {20, 40, 50, 20});
    EXPECT_EQ(next.id(), 5);

    SpyItem& six = form.addSpy("six", {20, 70, 50, 20});
    SpyItem& seven = form.addSpy("seven", {20, 100, 50, 20});
    ASSERT_EQ(six.id(), 6);
    ASSERT_EQ(seven.id(), 7);
    // Id 7 is still in use here, so the answer 6 shows that the gap is filled rather than counting
    // on from the highest id.
    six.remove();
    EXPECT_EQ(form.addSpy("again", {20, 70, 50, 20}).id(), 6);
}

TEST(SkinItemIds, LookupsCheckTheirIndexes) {
    FormFixture form;
    SpyItem& a = form.addSpy("a", {20, 40, 50, 20});
    const int w = form.index();
    ASSERT_EQ(windowTable().count(), 1);
    // Record indexes start at 1, so the control after the four stubs is record 5, and 0 is free to
    // mean "not found".
    EXPECT_EQ(findItemIndex(w, a.id()), 5);
    EXPECT_EQ(findItemIndexByHwnd(form.handle(), a.id()), 5);
    struct Case {
        int window;
        int id;
    };
    // Each pair fails on one side only: the windows -1, 0 and 2 lie outside the single open form,
    // and the ids 0 and 99 belong to no record.
    for (const Case& c : {Case{-1, 5}, Case{0, 5}, Case{2, 5}, Case{w, 0}, Case{w, 99}})
        EXPECT_EQ(findItemIndex(c.window, c.id), 0) << c.window << " " << c.id;
    EXPECT_EQ(windowIndexOfHwnd(nullptr), 0);
    // The address of a control serves as a handle that no form owns. With no records to search,
    // the first id is the answer.
    EXPECT_EQ(nextFreeId(&a), 1);  // a handle of no form

    // The last argument decides whether the item index is checked as well. Without it item 0
    // passes as long as the window is valid; with it the index must lie between 1 and the record
    // count, here 5.
    EXPECT_TRUE(isValidIndex(w, 0, false));
    EXPECT_FALSE(isValidIndex(w, 0, true));
    EXPECT_TRUE(isValidIndex(w, 5, true));
    EXPECT_FALSE(isValidIndex(w, 6, true));
    EXPECT_FALSE(isValidIndex(0, 1, false));
    EXPECT_FALSE(isValidIndex(2, 1, false));
    EXPECT_EQ(itemRecord(w, 6), nullptr);
    EXPECT_EQ(itemRecord(-3, 1), nullptr);
    EXPECT_EQ(sendItemMessage(w, 6, ItemClickMessage, 0, 0, 1), 0);
    EXPECT_EQ(sendItemMessage(0, 5, ItemClickMessage, 0, 0, 1), 0);
    EXPECT_FALSE(removeItemRecord(w, 99));
    EXPECT_FALSE(removeItemRecord(7, 5));
    // None of the refused removals above may have touched the list: four stubs and one spy remain.
    EXPECT_EQ(form.window().itemCount(), 5);
}

TEST(SkinItemIds, AControlOnAHandleOfNoFormStaysUnadded) {
    FormFixture form;
    SpyItem lost("lost");
    // The control is given its own address as the form handle, so no form is found. Its own fields
    // are still filled in, but it gets no record, id or window index.
    lost.addToWindow(&lost, {1, 2, 3, 4}, KindStyledButton, 1, 1, 0x7F01);
    EXPECT_FALSE(lost.isAdded());
    EXPECT_EQ(lost.id(), 0);
    EXPECT_EQ(lost.windowIndex(), 0);
    EXPECT_EQ(lost.fields.active, 1);
    EXPECT_EQ(lost.cursor(), 0x7F01);
    EXPECT_EQ(lost.bounds(), (RectF{1, 2, 3, 4}));
    // Without a record the setters change nothing: asking for visible or tab stop returns 0, and
    // the move below leaves the left edge at 1.
    EXPECT_EQ(lost.visible(1), 0);
    EXPECT_EQ(lost.tabStop(1), 0);
    lost.move(50, 50);
    EXPECT_EQ(lost.left(), 1);
    EXPECT_TRUE(lost.messages().empty());
}

TEST(SkinItemHitTest, TopmostVisibleRecordWins) {
    FormFixture form;
    SpyItem& a = form.addSpy("A", {10, 10, 50, 30});
    SpyItem& b = form.addSpy("B", {40, 20, 50, 30});
    const int w = form.index();
    const int ia = findItemIndex(w, a.id()), ib = findItemIndex(w, b.id());
    struct Case {
        int x, y, expected;
    };
    // Left and top edges belong to a control, right and bottom edges do not. A covers x 10 to 59
    // and B x 40 to 89, so 59,39 is in both and goes to B, the later record, while 60,10 and 90,30
    // hit nothing.
    for (const Case& c : {Case{45, 25, ib}, Case{60, 25, ib}, Case{39, 15, ia}, Case{90, 30, 0}, Case{40, 20, ib},
                          Case{59, 39, ib}, Case{10, 10, ia}, Case{60, 10, 0}}) {
        int id = -1;
        EXPECT_EQ(itemAtPoint(w, c.x, c.y, &id), c.expected) << c.x << "," << c.y;
        // The id is compared only on a hit; what a miss leaves in it is not fixed here.
        if (c.expected) {
            EXPECT_EQ(id, itemRecord(w, c.expected)->id);
        }
    }
    // Hiding the upper control uncovers the one below at the same point.
    b.visible(0);
    EXPECT_EQ(itemAtPoint(w, 45, 25), ia);
    EXPECT_EQ(itemAtPoint(3, 45, 25), 0);
}

TEST(SkinItemGate, OnlyActiveVisibleControlsReceive) {
    FormFixture form;
    SpyItem& a = form.addSpy("A", {10, 10, 50, 30});
    const int w = form.index(), i = findItemIndex(w, a.id());
    // Adding a control may already have sent it messages, so the record is emptied before the gate
    // is tried.
    a.clear();
    a.deactivate();
    a.redraw();
    EXPECT_EQ(sendItemMessage(w, i, ItemClickMessage, 0, 0, 1), 0);
    EXPECT_TRUE(a.messages().empty());
    a.activate();
    // The flag is written straight into the record because visible(0) would itself send a message
    // and repaint the area.
    itemRecord(w, i)->visible = 0;
    EXPECT_EQ(sendItemMessage(w, i, ItemClickMessage, 0, 0, 1), 0);
    EXPECT_TRUE(a.messages().empty());
    itemRecord(w, i)->visible = 1;
    a.fields.disabled = 1;  // a disabled control still hears; its handler decides
    sendItemMessage(w, i, ItemClickMessage, 7, 8, 1);
    ASSERT_EQ(a.messages().size(), 1u);
    EXPECT_EQ(a.messages()[0], (testing::SpyMessage{ItemClickMessage, 7, 8, 1, i}));
}

TEST(SkinItemGate, HidingAndShowingTellTheControl) {
    FormFixture form;
    SpyItem& a = form.addSpy("A", {10, 10, 50, 30});
    SpyItem& b = form.addSpy("B", {40, 20, 50, 30});
    form.clearLog();
    EXPECT_EQ(a.visible(0), 0);
    std::vector<std::string> log = form.log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "A 444662 0 p1");  // while still visible, so it passes the gate
    // After the message the area is rebuilt from the background and the controls left there are
    // drawn again: B overlaps A and paints once, A not at all. The finished area then goes to the
    // window in a single copy.
    EXPECT_EQ(log[1], "copy background>composition 10,10,50,30");
    EXPECT_EQ(std::count(log.begin(), log.end(), "A 15 -1 p0"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B 15 -1 p0"), 1);
    EXPECT_EQ(log.back(), "copy composition>window 10,10,50,30");

    form.clearLog();
    EXPECT_EQ(a.visible(0), 0);  // already hidden: nothing at all
    EXPECT_TRUE(form.log().empty());

    a.clear();
    EXPECT_EQ(a.visible(1), 1);
    ASSERT_GE(a.messages().size(), 2u);
    EXPECT_EQ(a.messages()[0].message, ItemShownMessage);
    // The shown message comes first and the paint second, with the present flag set so the control
    // appears at once. The final 5 is its record index after the four stubs.
    EXPECT_EQ(a.messages()[1], (testing::SpyMessage{ItemPaintMessage, 0, PaintCurrentState, 1, 5}));
    a.clear();
    a.visible(1);  // showing a shown control tells it again
    EXPECT_EQ(a.messageNumbers(), (std::vector<int>{ItemShownMessage, ItemPaintMessage}));
    (void)b;
}

// The destroy message goes round the gate that stops clicks. A control that is hidden or inactive
// must still hear that it is leaving, or it could not let go of what it holds.
TEST(SkinItemGate, EveryLeavingControlGetsItsDestroyMessage) {
    FormFixture form;
    SpyItem& hidden = form.addSpy("hidden", {10, 10, 50, 30}, 0);
    SpyItem& deaf = form.addSpy("deaf", {10, 50, 50, 30});
    deaf.deactivate();
    EXPECT_TRUE(hidden.remove());
    EXPECT_TRUE(deaf.remove());
    EXPECT_EQ(hidden.messageNumbers(), (std::vector<int>{ItemDestroyMessage}));
    EXPECT_EQ(deaf.messageNumbers(), (std::vector<int>{ItemDestroyMessage}));
    EXPECT_EQ(deaf.messages()[0].present, 1);
}

TEST(SkinItemGate, ClosingTheFormRemovesEveryControlLastFirst) {
    // With no caption buttons and no icon the form has no stubs, so the log holds just the three
    // spies.
    auto form = std::make_unique<FormFixture>(FormSetup{.captionButtons = 0, .captionIcon = false});
    SpyItem& a = form->addSpy("A", {10, 10, 50, 30});
    SpyItem& b = form->addSpy("B", {10, 50, 50, 30}, 0);
    SpyItem& c = form->addSpy("C", {10, 90, 50, 30});
    c.deactivate();
    form->clearLog();
    windowTable().closeWindow(form->index());
    std::vector<std::string> destroys;
    // Lines with message 2 are picked out because closing may log other work too. C is inactive
    // and B hidden, yet both must appear, in reverse order of adding.
    for (const std::string& line : form->log())
        if (line.find(" 2 0 p1") != std::string::npos)
            destroys.push_back(line);
    EXPECT_EQ(destroys, (std::vector<std::string>{"C 2 0 p1", "B 2 0 p1", "A 2 0 p1"}));
    EXPECT_FALSE(a.isAdded());
    EXPECT_FALSE(b.isAdded());
    EXPECT_EQ(windowTable().count(), 0);
}

TEST(SkinItemGate, ClosingTheFormLetsGoOfTheMouse) {
    auto form = std::make_unique<FormFixture>();
    SpyItem& a = form->addSpy("A", {10, 10, 50, 30});
    int released = 0;
    // The hook is replaced by a counter, so the test can tell one release from none or several.
    // The capture flag and the pressed item stand for a button held down while the form closes.
    form->window().releaseCapture = [&released] { ++released; };
    form->window().captureFlag = 1;
    form->window().setPressedItem(findItemIndex(form->index(), a.id()));
    windowTable().closeWindow(form->index());
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(a.isAdded());
}

// Window indexes have no gaps: when form 1 goes, form 2 becomes form 1. The index is kept by the
// window and by each control, so both must be renumbered or later lookups would reach the wrong
// form.
TEST(SkinItemGate, ALaterFormAndItsControlsMoveDown) {
    auto first = std::make_unique<FormFixture>();
    FormFixture second;
    SpyItem& x = second.addSpy("X", {10, 50, 50, 30});
    ASSERT_EQ(second.index(), 2);
    ASSERT_EQ(x.windowIndex(), 2);
    first.reset();
    EXPECT_EQ(second.index(), 1);
    EXPECT_EQ(second.window().windowIndex, 1);
    EXPECT_EQ(x.windowIndex(), 1);
    // Only the window part changes; the control keeps its record index 5.
    EXPECT_EQ(findItemIndex(1, x.id()), 5);
}

}  // namespace
}  // namespace skin
