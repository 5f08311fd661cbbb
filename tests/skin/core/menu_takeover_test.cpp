// The kit's one menu takeover: each menu's state from its first showing to its end, on only while
// a skinned form exists, and the application's menu effects off meanwhile and given back after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/core/kit_state.h"
#include "skin/core/menu_takeover.h"
#include "skin/support/fake_host.h"

namespace skin {
namespace {

using testing::FakeHost;

class RecordingEffects : public MenuEffects {
public:
    bool animateEnabled() const override { return animate; }
    bool fadeEnabled() const override { return fade; }
    void setAnimateEnabled(bool on) override {
        animate = on;
        calls.push_back(std::string("animate ") + (on ? "on" : "off"));
    }
    void setFadeEnabled(bool on) override {
        fade = on;
        calls.push_back(std::string("fade ") + (on ? "on" : "off"));
    }
    bool animate = true;
    bool fade = true;
    std::vector<std::string> calls;
};

int menuA, menuB, menuC, systemMenu;

TEST(MenuTakeover, AMenuLivesSubclassedTakenOverAndGone) {
    MenuTakeover t;
    FakeHost host;
    host.attach({.captionMask = 0});
    EXPECT_EQ(t.state(&menuA), MenuState::Gone);
    EXPECT_TRUE(t.subclass(&menuA, false));
    EXPECT_EQ(t.state(&menuA), MenuState::Subclassed);
    // Made ready again (a style change polishes twice): never a second takeover.
    EXPECT_FALSE(t.subclass(&menuA, false));

    EXPECT_TRUE(t.open(&menuA));
    EXPECT_EQ(t.state(&menuA), MenuState::TakenOver);
    EXPECT_EQ(t.hotItem(&menuA), -1);
    // Told again while open: the buffers stay, nothing is painted again.
    EXPECT_FALSE(t.open(&menuA));

    EXPECT_FALSE(t.select(&menuA, -1));  // nothing highlighted yet
    EXPECT_TRUE(t.select(&menuA, 2));
    EXPECT_FALSE(t.select(&menuA, 2));
    EXPECT_EQ(t.hotItem(&menuA), 2);
    EXPECT_TRUE(t.select(&menuA, -1));
    EXPECT_EQ(t.takenOverCount(), 1);

    // Closing drops the buffers; the next opening paints afresh with no highlight.
    EXPECT_TRUE(t.close(&menuA));
    EXPECT_FALSE(t.close(&menuA));
    EXPECT_EQ(t.state(&menuA), MenuState::Subclassed);
    EXPECT_EQ(t.takenOverCount(), 0);
    EXPECT_TRUE(t.open(&menuA));
    t.select(&menuA, 1);
    // Destroyed while open: the buffers go too.
    EXPECT_TRUE(t.destroy(&menuA));
    EXPECT_EQ(t.state(&menuA), MenuState::Gone);
    EXPECT_FALSE(t.select(&menuA, 3));
    EXPECT_FALSE(t.destroy(&menuA));
}

TEST(MenuTakeover, SystemMenusAndMenusMadeWithoutASkinnedFormStayPlain) {
    MenuTakeover t;
    EXPECT_FALSE(t.subclass(&menuB, false));  // no skinned form
    EXPECT_EQ(t.state(&menuB), MenuState::Gone);
    EXPECT_FALSE(t.open(&menuB));
    {
        FakeHost host;
        host.attach({.captionMask = 0});
        EXPECT_FALSE(t.open(&menuB));  // made ready while none existed: stays plain
        EXPECT_FALSE(t.subclass(&systemMenu, true));
        EXPECT_EQ(t.state(&systemMenu), MenuState::HandedBack);
        EXPECT_FALSE(t.open(&systemMenu));
        EXPECT_TRUE(t.subclass(&menuC, false));
    }
    // The last form closed: a watched menu opens plain now, and is taken over once a form is back.
    EXPECT_FALSE(t.open(&menuC));
    EXPECT_EQ(t.state(&menuC), MenuState::Subclassed);
    FakeHost again;
    again.attach({.captionMask = 0});
    EXPECT_TRUE(t.open(&menuC));
}

TEST(MenuTakeover, ASecondMenuGoingLeavesTheOthersRecords) {
    MenuTakeover t;
    FakeHost host;
    host.attach({.captionMask = 0});
    for (int* m : {&menuA, &menuB, &menuC}) {
        t.subclass(m, false);
        t.open(m);
    }
    t.select(&menuC, 4);
    EXPECT_TRUE(t.destroy(&menuB));
    EXPECT_EQ(t.takenOverCount(), 2);
    EXPECT_EQ(t.hotItem(&menuC), 4);
    EXPECT_EQ(t.state(&menuA), MenuState::TakenOver);
}

TEST(MenuTakeover, EffectsAreOffWhileFormsExistAndComeBackAsTheyWere) {
    struct Case {
        bool animate, fade;
    } cases[] = {{true, true}, {true, false}, {false, false}, {false, true}};
    for (const Case& c : cases) {
        RecordingEffects effects;
        effects.animate = c.animate;
        effects.fade = c.fade;
        MenuEffects* before = menuTakeover().effects();
        menuTakeover().setEffects(&effects);
        {
            FakeHost first;
            first.attach({.captionMask = 0});
            EXPECT_FALSE(effects.animate);
            EXPECT_FALSE(effects.fade);
            {
                FakeHost second;
                second.attach({.captionMask = 0});
            }
            // One form is still open: the effects stay off.
            EXPECT_FALSE(effects.animate);
            EXPECT_FALSE(effects.fade);
        }
        EXPECT_EQ(effects.animate, c.animate);
        EXPECT_EQ(effects.fade, c.fade);
        // Fade is put back before animation: turning fade on turns animation on in Qt.
        EXPECT_EQ(effects.calls.size(), 4u);
        EXPECT_EQ(effects.calls[2].rfind("fade", 0), 0u);
        menuTakeover().setEffects(before);
    }
}

TEST(MenuTakeover, TheStartedHookRunsAsTheFirstFormOpens) {
    int started = 0;
    menuTakeover().setOnStarted([&started] { ++started; });
    {
        FakeHost first;
        first.attach({.captionMask = 0});
        FakeHost second;
        second.attach({.captionMask = 0});
        EXPECT_EQ(started, 1);
    }
    FakeHost again;
    again.attach({.captionMask = 0});
    EXPECT_EQ(started, 2);
    menuTakeover().setOnStarted(nullptr);
}

}  // namespace
}  // namespace skin
