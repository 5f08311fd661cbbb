// The check box and the round item without pixels: their geometry, the check state a click or a
// setter leaves, the round items' group, which messages repaint and with which look, the fade
// levels on the manual clock, the caption's accelerator and the font released on removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/core/check_models.h"
#include "skin/core/control_base.h"
#include "skin/core/window_messages.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;
using testing::kBareForm;

// Compares with EXPECT_FLOAT_EQ because the geometry yields values such as 282.8 that have no
// exact float form. The text names the case and the part, since a failure would otherwise point at
// this helper.
void expectRect(const RectF& r, float l, float t, float w, float h, const std::string& what) {
    EXPECT_FLOAT_EQ(r.left, l) << what;
    EXPECT_FLOAT_EQ(r.top, t) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
}

// The caption starts 20 right and 2 down and loses 22 in width and 4 in height, whatever the
// alignment. The box sits 3 from the left. Alignments 0 and 2 put it 3 from the top, while 3 and 5
// centre it by (height - 14) / 2, which is 4 for a height of 22 and 3.5 for 21.
TEST(CheckGeometry, BoxTickAndCaptionFollowTheRectangleAndAlignment) {
    struct Case {
        RectF bounds;
        int alignment;
        RectF box;
        RectF caption;
    } cases[] = {
        {{20, 272, 460, 22}, 3, {23, 276, 13, 13}, {40, 274, 438, 18}},
        {{20, 272, 460, 22}, 0, {23, 275, 13, 13}, {40, 274, 438, 18}},
        {{20, 100, 200, 22}, 3, {23, 104, 13, 13}, {40, 102, 178, 18}},
        {{20, 100, 200, 22}, 2, {23, 103, 13, 13}, {40, 102, 178, 18}},
        // The centring is not rounded, and the position is cut to whole pixels first.
        {{10.7f, 50.9f, 100, 21}, 5, {13, 53.5f, 13, 13}, {30.7f, 52.9f, 78, 17}},
    };
    for (const Case& c : cases) {
        // In the fractional case only the box uses the cut position: 10.7 becomes 10 and the box
        // starts at 13, while the caption keeps its fraction and starts at 30.7.
        const CheckBoxGeometry g = checkBoxGeometry(c.bounds, c.alignment);
        const std::string what = "alignment " + std::to_string(c.alignment) + " top " + std::to_string(c.bounds.top);
        expectRect(g.box, c.box.left, c.box.top, c.box.width, c.box.height, what + " box");
        expectRect(g.caption, c.caption.left, c.caption.top, c.caption.width, c.caption.height, what + " caption");
        // The mark of the partly checked state is the box inset by 3 on each side: 13-6=7.
        expectRect(g.partSquare, c.box.left + 3, c.box.top + 3, 7, 7, what + " third state");
    }
    const CheckBoxGeometry login = checkBoxGeometry({20, 272, 460, 22}, 3);
    // The tick hangs on the box at 23,276 and reaches beyond it: its third point is 14 right of
    // the box's left edge, though the box is 13 wide, and 1 above its top.
    const PointF tick[] = {{23, 280.5f}, {28.5f, 282.8f}, {37, 275}, {28.5f, 287}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(login.tick[i].x, tick[i].x) << i;
        EXPECT_FLOAT_EQ(login.tick[i].y, tick[i].y) << i;
    }
    // The same offsets at another height: the box top is 104, so the points lie at 104+6.8 and
    // 104+11.
    const CheckBoxGeometry edge = checkBoxGeometry({20, 100, 200, 22}, 3);
    EXPECT_FLOAT_EQ(edge.tick[1].y, 110.8f);
    EXPECT_FLOAT_EQ(edge.tick[3].y, 115);
}

// Disc and dot are nested in the circle at offsets 1 and 4. The circle is 2 from the left;
// alignment 1 puts it 2 from the top, while 3 and 4 centre it by (height - 16) / 2, giving 0 for
// 16 and 4.5 for 25. The caption follows the same rule as the check box's.
TEST(CheckGeometry, RoundItemCircleDiscDotAndCaption) {
    struct Case {
        RectF bounds;
        int alignment;
        RectF circle, disc, dot, caption;
    } cases[] = {
        {{632, 80, 152, 16}, 3, {634, 80, 15, 15}, {635, 81, 13, 13}, {638, 84, 7, 7}, {652, 82, 130, 12}},
        {{632, 80, 152, 16}, 1, {634, 82, 15, 15}, {635, 83, 13, 13}, {638, 86, 7, 7}, {652, 82, 130, 12}},
        {{0, 10, 80, 25}, 4, {2, 14.5f, 15, 15}, {3, 15.5f, 13, 13}, {6, 18.5f, 7, 7}, {20, 12, 58, 21}},
    };
    for (const Case& c : cases) {
        const RoundGeometry g = roundGeometry(c.bounds, c.alignment);
        const std::string what = "alignment " + std::to_string(c.alignment);
        expectRect(g.circle, c.circle.left, c.circle.top, 15, 15, what + " circle");
        expectRect(g.disc, c.disc.left, c.disc.top, 13, 13, what + " disc");
        expectRect(g.dot, c.dot.left, c.dot.top, 7, 7, what + " dot");
        expectRect(g.caption, c.caption.left, c.caption.top, c.caption.width, c.caption.height, what + " caption");
    }
}

// Box and disc share the blue 0060C0 at different opacities, 210 and 220, so the two outlines are
// not interchangeable.
TEST(CheckGeometry, LookColoursAreMadeByArgb) {
    const CheckLookColours& c = checkLookColours();
    EXPECT_EQ(c.boxFill, 0xDCFFFFFFu);
    EXPECT_EQ(c.boxOutline, 0xD20060C0u);
    EXPECT_EQ(c.discOutline, 0xDC0060C0u);
    EXPECT_EQ(c.hoverOutline, 0xBE0088FFu);
    EXPECT_EQ(c.mark, 0xFA3BA117u);
    EXPECT_EQ(CheckCaptionStyle{}.textColour, 0xD2000000u);
}

// The looks a control drew, "plain" or "hover", with the state it drew.
template <typename Model>
class Recording : public Model {
public:
    // One entry per draw, so the length of the list also counts the repaints. Tests clear it
    // before the step they look at.
    std::vector<std::string> looks;
    int releases = 0;

protected:
    // Stands in for the real drawing, so these tests need no pixels. Messages dropped before this
    // point leave no entry.
    void drawLook(SkinWindow&, const CheckPaint& paint) override { looks.push_back(paint.hover ? "hover" : "plain"); }
    void releaseFont() override { ++releases; }
};
using RecordingBox = Recording<CheckBoxModel>;
using RecordingRound = Recording<RoundModel>;

// Asks the window for the control's current position by its address, as clickItem and
// sendItemMessage take positions.
int indexOf(const FormFixture& f, const SkinItem& c) { return f.window().itemIndexOf(&c); }

TEST(CheckBoxModelTest, ClicksToggleAndThePartlyCheckedStateOnlyComesFromItsSetter) {
    FormFixture f(kBareForm);
    RecordingBox box;
    box.create(f.handle(), "记住", 20, 272, 460, 22);
    EXPECT_FALSE(box.checked());
    // The steps run on one box, each starting from the state the one before left, so their order
    // is part of the test. "click from partly", for instance, gives Unchecked and needs the setter
    // step ahead of it.
    struct Step {
        const char* what;
        std::function<void()> act;
        int state;
    } steps[] = {
        {"click", [&] { f.window().clickItem(indexOf(f, box)); }, Checked},
        {"click", [&] { f.window().clickItem(indexOf(f, box)); }, Unchecked},
        {"partly", [&] { box.partlyChecked(1); }, PartlyChecked},
        {"click from partly", [&] { f.window().clickItem(indexOf(f, box)); }, Unchecked},
        {"checked(1)", [&] { box.checked(1); }, Checked},
        {"partly(0) from checked", [&] { box.partlyChecked(0); }, Unchecked},
        {"partly then checked(1)", [&] { box.partlyChecked(1), box.checked(1); }, Checked},
        {"checked(0)", [&] { box.checked(0); }, Unchecked},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(box.checkState, s.state) << s.what;
        // The two getters exclude each other: checked() is false for a partly checked box, so a
        // caller interested in both states has to ask both.
        EXPECT_EQ(box.checked(), s.state == Checked) << s.what;
        EXPECT_EQ(box.partlyChecked(), s.state == PartlyChecked) << s.what;
    }
    // The box is Unchecked at this point, so a click that got through would show as Checked.
    box.disabled(1);
    f.window().clickItem(indexOf(f, box));
    EXPECT_EQ(box.checkState, Unchecked) << "a disabled box keeps its state";
}

TEST(CheckBoxModelTest, MouseMessagesPaintOnceWithTheHoverLookAndAClickShowsTheNewState) {
    FormFixture f(kBareForm);
    RecordingBox box;
    box.create(f.handle(), "box", 20, 100, 200, 22);
    const int i = indexOf(f, box);
    EXPECT_EQ(box.looks, (std::vector<std::string>{"plain"})) << "create paints";
    box.looks.clear();
    // The second move repeats the first and is dropped, but two equal paints both draw, hence one
    // "hover" and two "plain".
    sendItemMessage(f.index(), i, ItemMouseMoveMessage, 0, 0, PresentSelf);
    sendItemMessage(f.index(), i, ItemMouseMoveMessage, 0, 0, PresentSelf);
    sendItemMessage(f.index(), i, ItemPaintMessage, 0, PaintMouseLeft, PresentSelf);
    sendItemMessage(f.index(), i, ItemPaintMessage, 0, PaintMouseLeft, PresentSelf);
    EXPECT_EQ(box.looks, (std::vector<std::string>{"hover", "plain", "plain"}));
    // A keyboard click right after a hover paint still shows the new state.
    sendItemMessage(f.index(), i, ItemMouseMoveMessage, 0, 0, PresentSelf);
    box.looks.clear();
    // The click has to draw although the last message was a hover paint with the same look. If the
    // repeat rule swallowed it, the box would be checked and still look unchecked.
    f.window().clickItem(i);
    EXPECT_EQ(box.looks, (std::vector<std::string>{"hover"}));
    EXPECT_TRUE(box.checked());
    // Disabled: mouse messages are dropped, paints still draw.
    box.disabled(1);
    // Cleared after disabled(1), whose own repaint would otherwise be counted.
    box.looks.clear();
    sendItemMessage(f.index(), i, ItemLeftDownMessage, 0, 0, PresentSelf);
    sendItemMessage(f.index(), i, ItemPaintMessage, 0, PaintCurrentState, PresentSelf);
    EXPECT_EQ(box.looks, (std::vector<std::string>{"plain"}));
}

TEST(CheckBoxModelTest, MovesDuringAPressAreNotDrawn) {
    FormFixture f(kBareForm);
    RecordingBox box;
    box.create(f.handle(), "box", 20, 100, 200, 22);
    SkinWindow& w = f.window();
    // The point 30,110 has to lie inside the window as well as inside the box, which spans 20 to
    // 220 by 100 to 122.
    w.width = 400, w.height = 300;
    box.looks.clear();
    w.handleMessage(WindowMouseMoveMessage, 0, packPoint(30, 110));
    w.handleMessage(WindowLeftDownMessage, 1, packPoint(30, 110));
    // The held move adds no entry; a fifth "hover" in the list would come from here.
    w.handleMessage(WindowMouseMoveMessage, 1, packPoint(31, 110));
    w.handleMessage(WindowLeftUpMessage, 0, packPoint(31, 110));
    EXPECT_EQ(box.looks, (std::vector<std::string>{"hover", "hover", "hover", "hover"}))
        << "move, press, release, then the click's own repaint";
    EXPECT_TRUE(box.checked());
}

// Creating a control paints it and so starts its fade. The round item starts lower and needs one
// tick more: after 80 the box is at 255 and the round item at 204.
TEST(CheckKindsFade, LevelsStepOnTheManualClockAndTheTimerStopsWithTheControl) {
    FormFixture f(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1});
    RecordingBox box;
    RecordingRound round;
    box.create(f.handle(), "box", 20, 20, 100, 22);
    round.create(f.handle(), "round", 20, 60, 100, 16);
    EXPECT_EQ(box.fadeAlpha, kCheckBoxFadeStart);
    EXPECT_EQ(round.fadeAlpha, kRoundItemFadeStart);
    f.clock().advance(80);
    EXPECT_EQ(box.fadeAlpha, 255);
    EXPECT_EQ(round.fadeAlpha, 204);
    f.clock().advance(80);
    // The tick after 255 ends the fade and puts the level back to 0, so 0 stands for "no fade
    // running" and not for an invisible control.
    EXPECT_EQ(box.fadeAlpha, 0);
    EXPECT_FALSE(controlTimerRunning(f.handle(), &box)) << "gone on the second tick";
    EXPECT_EQ(round.fadeAlpha, 255);
    f.clock().advance(80);
    EXPECT_FALSE(controlTimerRunning(f.handle(), &round)) << "gone on the third tick";
    // A fade running when the control leaves the form dies with it.
    round.redraw();
    EXPECT_TRUE(controlTimerRunning(f.handle(), &round));
    round.remove();
    EXPECT_FALSE(controlTimerRunning(f.handle(), &round));
    EXPECT_EQ(round.releases, 1) << "its font goes with its record";
}

// After creation a full paint has to draw the control once more and with its plain look, also on a
// form where no timer ever steps the level.
TEST(CheckKindsFade, WithoutFadesNoLevelIsLeftStandingForTheNextFullPaint) {
    FormFixture f(kBareForm);
    RecordingBox box;
    box.create(f.handle(), "box", 20, 20, 100, 22);
    box.looks.clear();
    f.window().paintItems(box.id());
    EXPECT_EQ(box.looks, (std::vector<std::string>{"plain"}));
}

// The form is declared before the items. Members are destroyed in reverse order, so the items go
// while their form still exists.
struct RoundForm {
    FormFixture f{kBareForm};
    RecordingRound a, b, c, other;
    RoundForm() {
        // The last arguments are the check state and the group. Creating an item as checked does
        // not clear its mates, so a and c start with a dot each.
        a.create(f.handle(), "a", 10, 10, 100, 16, 1);
        b.create(f.handle(), "b", 10, 30, 100, 16);
        c.create(f.handle(), "c", 10, 50, 100, 16, 1);  // checked by its setter: two dots
        // Group 7 keeps this one apart from the other three, which take the form's group.
        other.create(f.handle(), "other", 10, 70, 100, 16, 1, 7);
    }
    // Read in the order a, b, c, other, which is how to read the lists of numbers below.
    std::vector<int> states() { return {a.checked(), b.checked(), c.checked(), other.checked()}; }
    void click(SkinItem& x) { f.window().clickItem(f.window().itemIndexOf(&x)); }
};

TEST(RoundModelTest, AClickChecksItAndUnchecksTheVisibleMatesOfItsGroupOnly) {
    RoundForm r;
    EXPECT_EQ(r.a.group, groupOfForm(r.f.handle())) << "no group given: the form's";
    EXPECT_EQ(r.states(), (std::vector<int>{1, 0, 1, 1}));
    r.click(r.b);
    // One click clears a and c together, while other keeps its dot because it is in another group.
    EXPECT_EQ(r.states(), (std::vector<int>{0, 1, 0, 1}));
    // A second click changes nothing and sends no group message: the mates paint nothing.
    r.a.checked(1);
    r.a.looks.clear();
    r.click(r.b);
    EXPECT_EQ(r.states(), (std::vector<int>{1, 1, 0, 1}));
    EXPECT_TRUE(r.a.looks.empty());
}

TEST(RoundModelTest, HiddenMatesKeepTheirDotAndDisabledItemsIgnoreTheClick) {
    RoundForm r;
    // c is hidden with its dot set. The group message passes it by, so after the click both b and
    // c are checked, and c will show its dot when made visible.
    r.c.visible(0);
    r.click(r.b);
    EXPECT_EQ(r.states(), (std::vector<int>{0, 1, 1, 1}));
    // a lost its dot to the click on b, so a click that got through would turn its 0 into 1.
    r.a.disabled(1);
    r.click(r.a);
    EXPECT_EQ(r.a.checked(), 0);
    // Drops earlier paints, including those from disabled(1), so the one entry left comes from the
    // paint message and not from the move before it.
    r.a.looks.clear();
    const int i = r.f.window().itemIndexOf(&r.a);
    sendItemMessage(r.f.index(), i, ItemMouseMoveMessage, 0, 0, PresentSelf);
    sendItemMessage(r.f.index(), i, ItemPaintMessage, 0, PaintPlain, PresentSelf);
    EXPECT_EQ(r.a.looks, (std::vector<std::string>{"plain"})) << "a disabled item still paints";
}

TEST(RoundModelTest, MouseMessagesDrawTheRingOnceAndThePlainPaintDrawsNone) {
    RoundForm r;
    const int i = r.f.window().itemIndexOf(&r.b);
    r.b.looks.clear();
    // Four messages give three drawings, as the second move repeats the first. They go straight to
    // the item, so no click with its own repaint follows the release.
    for (int m : {ItemMouseMoveMessage, ItemMouseMoveMessage, ItemLeftDownMessage, ItemLeftUpMessage})
        sendItemMessage(r.f.index(), i, m, 0, 0, PresentSelf);
    sendItemMessage(r.f.index(), i, ItemPaintMessage, 0, PaintMouseLeft, PresentSelf);
    EXPECT_EQ(r.b.looks, (std::vector<std::string>{"hover", "hover", "hover", "plain"}));
}

TEST(CheckKindsCaption, TheAmpersandKeyIsRegisteredOnCreateAndOnEveryCaptionWithOne) {
    FormFixture f(kBareForm);
    RecordingBox box;
    RecordingRound round;
    box.create(f.handle(), "&Remember", 20, 20, 100, 22);
    round.create(f.handle(), "&Auto", 20, 60, 100, 16);
    // Finds the key by the control's id and gives 0 when there is none. It captures the form by
    // reference, so each call sees the current list.
    auto keyOf = [&](int id) {
        for (const AcceleratorEntry& e : f.window().accelerators)
            if (e.controlId == id)
                return e.keyCode;
        return 0;
    };
    EXPECT_EQ(keyOf(box.id()), 'R');
    EXPECT_EQ(keyOf(round.id()), 'A');
    // The new caption's key takes the place of R, and the Alt+K below has to reach the box through
    // it.
    box.caption("&Keep");
    round.caption("Manual");
    EXPECT_EQ(keyOf(box.id()), 'K');
    EXPECT_EQ(keyOf(round.id()), 'A') << "a caption without & leaves the old key";
    EXPECT_EQ(round.caption(), "Manual");
    // The box was created unchecked, so a single click through the key leaves it checked.
    f.window().handleSysKeyDown('K', 0);
    EXPECT_TRUE(box.checked()) << "Alt+K clicks the box";
}

}  // namespace
}  // namespace skin
