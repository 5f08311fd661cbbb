#include <gtest/gtest.h>

#include <QPointer>

#include "common/ui/busy_window.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"

namespace {

TEST(BusyWindow, ClosesAtTheFirstTickAfterTheWatchedPeriodReadsZero) {
    rt::Window owner;
    owner.show();
    rt::Timer work(&owner);
    work.setPeriod(500);
    const int cursorsBefore = rt::waitCursorDepth();

    QPointer<common::BusyWindow> busy = common::showBusyWindow(common::BusyModule::Goods, &work, &owner);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->objectName().toStdString(), "GoodsBusyWindow");
    EXPECT_EQ(busy->ownTimer()->objectName().toStdString(), "本地时钟");
    EXPECT_EQ(busy->size(), QSize(500, 30));
    // It never takes the keyboard: under a window manager an editor open in the owner would lose
    // its focus and close as the strip appears (the offscreen platform activates every window, so
    // only the flags can be seen here).
    EXPECT_TRUE(busy->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(busy->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(rt::waitCursorDepth(), cursorsBefore + 1);
    // A second call while it is open reuses it.
    EXPECT_EQ(common::showBusyWindow(common::BusyModule::Goods, &work, &owner), busy.data());

    rt::waitMs(700);
    EXPECT_TRUE(busy);  // still working
    work.setPeriod(0);
    rt::waitMs(700);
    rt::processPendingEvents();
    EXPECT_FALSE(busy && busy->isVisible());
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Goods), nullptr);
    EXPECT_EQ(rt::waitCursorDepth(), cursorsBefore);
}

TEST(BusyWindow, ModulesKeepTheirOwnWindows) {
    rt::Window owner;
    rt::Timer a(&owner), b(&owner);
    a.setPeriod(500);
    b.setPeriod(500);
    auto* bill = common::showBusyWindow(common::BusyModule::Bill, &a, &owner);
    auto* partners = common::showBusyWindow(common::BusyModule::Partners, &b, &owner);
    EXPECT_NE(bill, partners);
    EXPECT_EQ(common::busyWindowClassName(common::BusyModule::Finance), "FinanceBusyWindow");
    a.setPeriod(0);
    bill->closeBusyWindowWhenDone();
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Bill), nullptr);
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Partners), partners);
    b.setPeriod(0);
    partners->closeBusyWindowWhenDone();
    rt::processPendingEvents();
}

}  // namespace
