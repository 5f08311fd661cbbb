// The tab item of a drawn surface: appending a tab makes it current, the changed callback hears
// every change, and each tab's page shows its own controls only while the tab is current.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "common/ui/kit_facade.h"
#include "support/ui_drive.h"

namespace {

TEST(KitTabItem, TabsSwitchTheirPagesAndTellTheCallback) {
    QWidget window;
    window.resize(400, 200);
    common::KitSurface kit(&window);
    const int tabs = kit.createTabControl("tabs", {10, 10, 300, 120});
    EXPECT_EQ(kit.tabCount(tabs), 0);
    EXPECT_EQ(kit.currentTab(tabs), 1);
    std::vector<int> changes;
    kit.setTabChangedCallback(tabs, [&](int tab) { changes.push_back(tab); });
    EXPECT_EQ(kit.addTab(tabs, "甲"), 1);
    EXPECT_EQ(kit.addTab(tabs, "乙"), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    EXPECT_EQ(kit.tabCount(tabs), 2);
    EXPECT_EQ(kit.currentTab(tabs), 2);

    const int first = kit.createTextButton("first", "一", {20, 50, 60, 16}, {});
    const int second = kit.createTextButton("second", "二", {20, 50, 60, 16}, {});
    auto* box = new QLineEdit(&window);
    kit.attachToTab(tabs, 1, first);
    kit.attachWidgetToTab(tabs, 1, box);
    kit.attachToTab(tabs, 2, second);
    // Put on a tab that is not current, a control is hidden at once.
    EXPECT_FALSE(kit.visible(first));
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(kit.visible(second));

    kit.setCurrentTab(tabs, 1);
    EXPECT_TRUE(kit.visible(first));
    EXPECT_FALSE(box->isHidden());
    EXPECT_FALSE(kit.visible(second));
    // Out of range, or the tab already current: nothing changes and nobody is told.
    kit.setCurrentTab(tabs, 3);
    kit.setCurrentTab(tabs, 0);
    kit.setCurrentTab(tabs, 1);
    EXPECT_EQ(kit.currentTab(tabs), 1);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));

    // A click on a tab's header switches as the code does.
    auto* tabBar = window.findChild<QTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    window.show();
    drive::click(tabBar, Qt::LeftButton, {}, tabBar->tabRect(1).center());
    EXPECT_EQ(kit.currentTab(tabs), 2);
    EXPECT_EQ(changes.back(), 2);
    EXPECT_TRUE(kit.visible(second));
    EXPECT_FALSE(kit.visible(first));

    // Anything that is no tab control answers 0 and takes nothing.
    EXPECT_EQ(kit.addTab(first, "丙"), 0);
    EXPECT_EQ(kit.currentTab(first), 0);
    EXPECT_EQ(kit.tabCount(first), 0);
    kit.attachToTab(tabs, 3, first);
    kit.setCurrentTab(tabs, 1);
    EXPECT_TRUE(kit.visible(first));
}

// On a skinned window the kit draws the tab control: no widget of its own, and a press on a
// header's place selects that tab.
TEST(KitTabItem, OnASkinnedWindowTheKitsTabControlSwitchesThePages) {
    QWidget window;
    window.resize(400, 200);
    common::KitSurface kit(&window);
    kit.attach("", common::KitAttachOptions{.captionMask = common::kCaptionClose});
    const int tabs = kit.createTabControl("tabs", {10, 40, 300, 120});
    EXPECT_EQ(kit.tabCount(tabs), 0);
    EXPECT_EQ(kit.currentTab(tabs), 1);
    std::vector<int> changes;
    kit.setTabChangedCallback(tabs, [&](int tab) { changes.push_back(tab); });
    EXPECT_EQ(kit.addTab(tabs, "甲"), 1);
    EXPECT_EQ(kit.addTab(tabs, "乙"), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    const int label = kit.createTextButton("label", "一", {20, 80, 60, 16}, {});
    auto* box = new QLineEdit(&window);
    kit.attachToTab(tabs, 1, label);
    kit.attachWidgetToTab(tabs, 1, box);
    EXPECT_FALSE(kit.visible(label));
    EXPECT_TRUE(box->isHidden());

    // The first header starts at the strip's left, just inside the control.
    const auto pressFirstHeader = [&] {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPoint at(14, 45);
            QMouseEvent e(type, QPointF(at), QPointF(window.mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &e);
        }
    };
    // Disabled (as while a transfer runs), the control keeps its tab.
    kit.setDisabled(tabs, true);
    EXPECT_TRUE(kit.disabled(tabs));
    pressFirstHeader();
    EXPECT_EQ(kit.currentTab(tabs), 2);
    kit.setDisabled(tabs, false);
    pressFirstHeader();
    EXPECT_EQ(kit.currentTab(tabs), 1);
    EXPECT_EQ(changes.back(), 1);
    EXPECT_TRUE(kit.visible(label));
    EXPECT_FALSE(box->isHidden());
    kit.setCurrentTab(tabs, 2);
    EXPECT_TRUE(box->isHidden());
    kit.setCurrentTab(tabs, 3);
    EXPECT_EQ(kit.currentTab(tabs), 2);
}

}  // namespace
