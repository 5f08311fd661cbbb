// The round items of a drawn surface behave as one group of radio buttons: a click checks the item
// and unchecks the others; a click on a checked item changes nothing. The check box toggles.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "common/ui/kit_facade.h"
#include "support/kit_test.h"

namespace {

TEST(KitRoundItem, ClickChecksOneAndNeverUnchecksIt) {
    QWidget window;
    window.resize(300, 200);
    common::KitSurface kit(&window);
    // Made before the window is skinned, drawn once it is.
    const int a = kit.createRoundItem("roundA", "甲", {20, 40, 80, 16}, true, {});
    kit.attach("", common::kCaptionClose);
    window.show();
    const int b = kit.createRoundItem("roundB", "乙", {20, 60, 80, 16}, false, {});
    EXPECT_EQ(kit.findItem("roundB"), b);
    std::vector<int> clicks;
    kit.setClickCallback([&](int id, int, common::KitKind kind) {
        EXPECT_EQ(kind, common::KitKind::Round);
        clicks.push_back(id);
    });

    kittest::click(&window, "roundA");
    EXPECT_TRUE(kit.checked(a));
    kittest::click(&window, "roundB");
    EXPECT_TRUE(kit.checked(b));
    EXPECT_FALSE(kit.checked(a));
    kittest::click(&window, "roundB");
    EXPECT_TRUE(kit.checked(b));
    EXPECT_EQ(clicks, (std::vector<int>{a, b, b}));

    // Set from code, an item may be unchecked.
    kit.setChecked(b, false);
    EXPECT_FALSE(kit.checked(b));
    // A disabled item ignores the click.
    kit.setDisabled(a, true);
    EXPECT_TRUE(kit.disabled(a));
    kittest::click(&window, "roundA");
    EXPECT_FALSE(kit.checked(a));
}

TEST(KitRoundItem, TheCheckBoxTogglesAndKeepsItsStateWhenTheWindowIsSkinnedAgain) {
    QWidget window;
    window.resize(300, 200);
    common::KitSurface kit(&window);
    kit.attach("", common::kCaptionClose);
    window.show();
    const int box = kit.createCheckBox("box", "记住", {20, 40, 200, 22}, false, {});
    kittest::click(&window, "box");
    EXPECT_TRUE(kit.checked(box));
    kittest::click(&window, "box");
    EXPECT_FALSE(kit.checked(box));
    kittest::click(&window, "box");
    // Closed and shown again: the window object and its items are made anew.
    kit.emitClick(kit.captionButtonId(common::kCaptionClose));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(kit.attached());
    window.show();
    ASSERT_TRUE(kit.attached());
    EXPECT_TRUE(kit.checked(box));
    EXPECT_EQ(kit.itemAt(30, 51), box);
    kittest::click(&window, "box");
    EXPECT_FALSE(kit.checked(box));
}

}  // namespace
