// The kit's tooltip on the manual clock: a control's tip shows 500 ms after the pointer enters it,
// hides as the pointer leaves, and every form keeps its own tip state until it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/core/item_protocol.h"
#include "skin/core/kit_state.h"
#include "skin/core/timer_service.h"
#include "skin/core/tooltip.h"
#include "skin/core/window_messages.h"
#include "skin/support/fake_host.h"
#include "skin/support/spy_item.h"

namespace skin {
namespace {

using testing::FakeHost;
using testing::SpyItem;

class RecordingDisplay : public TooltipDisplay {
public:
    void show(TooltipForm form, const std::string& text, const TooltipLook& look) override {
        shown = text;
        shownOn = form;
        width = look.maxWidth;
        textColour = look.textColour;
        backgroundColour = look.backgroundColour;
        ++shows;
    }
    void hide() override {
        shown.clear();
        shownOn = nullptr;
        ++hides;
    }
    std::string shown;
    TooltipForm shownOn = nullptr;
    int width = 0;
    std::optional<std::uint32_t> textColour, backgroundColour;
    int shows = 0;
    int hides = 0;
};

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        windowTable().setTimers(&clock);
        kitState().tooltip.setDisplay(&display);
    }
    void TearDown() override {
        kitState().tooltip.setDisplay(nullptr);
        windowTable().setTimers(nullptr);
    }
    std::unique_ptr<SpyItem> addSpy(FakeHost& host, const std::string& name, RectF rect, const std::string& tip) {
        auto spy = std::make_unique<SpyItem>(name);
        spy->addToWindow(host.formHandle(), rect, KindStyledButton, 1, 1);
        spy->fields.text = tip;
        return spy;
    }
    ManualClock clock;
    RecordingDisplay display;
};

TEST_F(TooltipTest, ATipShowsHalfASecondAfterEnteringAndHidesOnLeaving) {
    FakeHost host;
    host.attach({.captionMask = 0});
    auto a = addSpy(host, "A", {50, 50, 40, 20}, "abc");
    auto empty = addSpy(host, "E", {150, 50, 40, 20}, "");
    clock.advance(1000);
    host.send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    EXPECT_EQ(kitState().tooltip.pendingShowAt(host.formHandle()), 1500);
    clock.advance(499);
    EXPECT_EQ(display.shows, 0);
    clock.advance(1);
    EXPECT_EQ(display.shown, "abc");
    EXPECT_EQ(display.width, 1024);
    EXPECT_FALSE(kitState().tooltip.pendingShowAt(host.formHandle()));
    clock.advance(5000);
    EXPECT_EQ(display.shows, 1);  // shown once, not again on every period

    // Over no control: hidden.
    host.send(WindowMouseMoveMessage, 0, packPoint(300, 200));
    EXPECT_EQ(display.shown, "");
    EXPECT_EQ(kitState().tooltip.shownForm(), nullptr);

    // A control with an empty tip shows nothing, however long the pointer stays.
    host.send(WindowMouseMoveMessage, 0, packPoint(160, 60));
    clock.advance(2000);
    EXPECT_EQ(display.shows, 1);

    // Entering and leaving before the delay is up: nothing shows.
    host.send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    clock.advance(300);
    host.send(WindowMouseMoveMessage, 0, packPoint(300, 200));
    clock.advance(1000);
    EXPECT_EQ(display.shows, 1);

    // The pointer leaving the form takes a waiting tip with it.
    host.send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    host.send(WindowMouseLeaveMessage);
    clock.advance(1000);
    EXPECT_EQ(display.shows, 1);
}

TEST_F(TooltipTest, EveryFormKeepsItsOwnTipAndTheFirstOneShows) {
    auto first = std::make_unique<FakeHost>();
    first->attach({.captionMask = 0});
    FakeHost second;
    second.attach({.captionMask = 0});  // recorded last
    auto a = addSpy(*first, "A", {50, 50, 40, 20}, "on the first");
    auto b = addSpy(second, "B", {50, 50, 40, 20}, "on the second");

    // The newly opened form's first tip shows: it is not added and removed at once.
    second.send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    clock.advance(500);
    EXPECT_EQ(display.shown, "on the second");
    EXPECT_EQ(display.shownOn, second.formHandle());

    first->send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    EXPECT_EQ(kitState().tooltip.tip(first->formHandle()), "on the first");
    EXPECT_EQ(kitState().tooltip.tip(second.formHandle()), "on the second");
    clock.advance(500);
    EXPECT_EQ(display.shown, "on the first");

    // Closing a form that was not recorded last removes its tip state, and its shown tip.
    second.send(WindowMoveMessage);
    ASSERT_EQ(kitState().tooltip.lastForm(), second.formHandle());
    const TooltipForm firstForm = first->formHandle();
    a.reset();
    first.reset();
    EXPECT_EQ(display.shown, "");
    EXPECT_FALSE(kitState().tooltip.hasForm(firstForm));
    EXPECT_TRUE(kitState().tooltip.hasForm(second.formHandle()));
}

TEST_F(TooltipTest, AClosedFormsWaitingTipNeverShows) {
    auto host = std::make_unique<FakeHost>();
    host->attach({.captionMask = 0});
    auto a = addSpy(*host, "A", {50, 50, 40, 20}, "late");
    host->send(WindowMouseMoveMessage, 0, packPoint(60, 60));
    const TooltipForm form = host->formHandle();
    a.reset();
    host.reset();
    clock.advance(1000);
    EXPECT_EQ(display.shows, 0);
    EXPECT_FALSE(kitState().tooltip.hasForm(form));
}

TEST(TooltipClass, SetTipWithNothingToDoAnswersOneAndPlainValuesAreKept) {
    TooltipClass tip;
    int form = 0;
    EXPECT_EQ(tip.setTip(&form, ""), 1);
    EXPECT_FALSE(tip.hasForm(&form));
    tip.attachTo(&form);
    EXPECT_EQ(tip.setTip(&form, "x", "标题"), 0);  // no timers: shown at once
    EXPECT_EQ(tip.shownForm(), &form);
    EXPECT_EQ(tip.look().title, "标题");
    EXPECT_EQ(tip.setTip(&form, ""), 0);
    EXPECT_EQ(tip.shownForm(), nullptr);
    EXPECT_EQ(tip.look().title, "");
    EXPECT_EQ(tip.updateTip(&form, ""), 1);

    // A background without a text colour sets neither; a text colour alone makes it black.
    tip.setColours(std::nullopt, 0xFFFFFF);
    EXPECT_FALSE(tip.look().backgroundColour);
    tip.setColours(0x0000FF);
    EXPECT_EQ(tip.look().textColour, 0x0000FFu);
    EXPECT_EQ(tip.look().backgroundColour, 0u);
    tip.setInitialDelay(250);
    tip.setAutoPopDelay(4000);
    tip.setTitle("t", 2);
    EXPECT_EQ(tip.look().initialDelay, 250);
    EXPECT_EQ(tip.look().autoPopDelay, 4000);
    EXPECT_EQ(tip.look().icon, 2u);
}

// A tip holds at most 259 GBK bytes, cut where a whole character ends; the shown and the stored
// text are the cut one, for a new tip and for a changed one alike.
TEST(TooltipClass, ATipTextIsCutToItsFirst259BytesOnACharacterBoundary) {
    const std::string han = "汉";  // two GBK bytes
    std::string oddHan = "a";
    for (int i = 0; i < 150; ++i) oddHan += han;  // 301 bytes: 1 + 129 characters fit
    std::string evenHan;
    for (int i = 0; i < 130; ++i) evenHan += han;  // 260 bytes: the last character does not fit
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {std::string(259, 'x'), std::string(259, 'x')},
        {std::string(260, 'x'), std::string(259, 'x')},
        {oddHan, oddHan.substr(0, 1 + 129 * han.size())},
        {evenHan, evenHan.substr(0, 129 * han.size())},
        {"短提示", "短提示"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        TooltipClass tip;
        RecordingDisplay display;
        tip.setDisplay(&display);
        int form = 0;
        tip.attachTo(&form);
        tip.setTip(&form, c.text);  // no timers: shown at once
        EXPECT_EQ(tip.tip(&form), c.kept);
        EXPECT_EQ(display.shown, c.kept);
        tip.updateTip(&form, c.text + c.text);
        EXPECT_EQ(display.shown, c.text.size() >= 259 ? c.kept : c.text + c.text);
        EXPECT_EQ(tooltipText(c.text), c.kept);
    }
}

// The display is handed the colours set on the tooltip with every tip it shows.
TEST(TooltipClass, TheDisplayIsHandedTheStoredColours) {
    TooltipClass tip;
    RecordingDisplay display;
    tip.setDisplay(&display);
    int form = 0;
    tip.attachTo(&form);
    tip.setTip(&form, "x");
    EXPECT_FALSE(display.textColour);
    EXPECT_FALSE(display.backgroundColour);
    tip.setColours(0x0000FF, 0x00FFFF);
    tip.setTip(&form, "y");
    EXPECT_EQ(display.textColour, 0x0000FFu);
    EXPECT_EQ(display.backgroundColour, 0x00FFFFu);
    tip.setColours(0xFF0000);
    tip.updateTip(&form, "z");
    EXPECT_EQ(display.textColour, 0xFF0000u);
    EXPECT_EQ(display.backgroundColour, 0u);
}

}  // namespace
}  // namespace skin
