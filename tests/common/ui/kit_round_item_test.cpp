// The round items of a drawn surface behave as one group of radio buttons: a click checks the item
// and unchecks the others; a click on a checked item changes nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "common/ui/kit_facade.h"

namespace {

TEST(KitRoundItem, ClickChecksOneAndNeverUnchecksIt) {
    QWidget window;
    common::KitSurface kit(&window);
    const int a = kit.createRoundItem("roundA", "甲", {0, 0, 80, 16}, true, {});
    const int b = kit.createRoundItem("roundB", "乙", {0, 20, 80, 16}, false, {});
    std::vector<int> clicks;
    kit.setClickCallback([&](int id, int, common::KitKind kind) {
        EXPECT_EQ(kind, common::KitKind::Round);
        clicks.push_back(id);
    });
    auto click = [&](int id) { qobject_cast<QAbstractButton*>(kit.widget(id))->click(); };

    click(a);
    EXPECT_TRUE(kit.checked(a));
    click(b);
    EXPECT_TRUE(kit.checked(b));
    EXPECT_FALSE(kit.checked(a));
    click(b);
    EXPECT_TRUE(kit.checked(b));
    EXPECT_EQ(clicks, (std::vector<int>{a, b, b}));

    // Set from code, an item may be unchecked.
    kit.setChecked(b, false);
    EXPECT_FALSE(kit.checked(b));
}

}  // namespace
