#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include "common/ui/busy_window.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/window.h"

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

// Work over within the handler that began it takes no time a person sees: no strip shows. Work
// that lets events run shows the strip, centred on the window it was raised over; it follows that
// window as it moves, says what it is there for, and goes the moment the work is over, before any
// tick of its own.
TEST(BusyWindow, StandsCentredOnItsOwnerWithItsTextAndGoesWhenTheWorkEnds) {
    rt::Window owner;
    owner.setCaption("库存编辑");
    owner.setGeometry(60, 80, 640, 420);
    owner.show();
    rt::Timer work(&owner);
    const int cursorsBefore = rt::waitCursorDepth();
    work.setPeriod(500);
    QPointer<common::BusyWindow> quick = common::showBusyWindow(common::BusyModule::Bill, &work, &owner);
    work.setPeriod(0);
    rt::processPendingEvents();
    EXPECT_FALSE(quick && quick->isVisible()) << "a strip for work that took no time";
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Bill), nullptr);
    EXPECT_EQ(rt::waitCursorDepth(), cursorsBefore);

    work.setPeriod(500);
    QPointer<common::BusyWindow> busy = common::showBusyWindow(common::BusyModule::Goods, &work, &owner);
    ASSERT_TRUE(busy);
    rt::processPendingEvents();   // the work lets events run
    ASSERT_TRUE(busy && busy->isVisible());
    const auto centredOnOwner = [&] {
        return (rt::frameAsPlaced(busy).center() - rt::frameAsPlaced(&owner).center()).manhattanLength() <= 2;
    };
    EXPECT_TRUE(centredOnOwner()) << "not over its owner";
    auto* text = busy->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("正在处理，请稍候"));
    owner.move(200, 150);
    EXPECT_TRUE(centredOnOwner()) << "left behind when its owner moved";

    work.setPeriod(0);
    EXPECT_FALSE(busy && busy->isVisible()) << "still up after the work ended";
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Goods), nullptr);
    EXPECT_EQ(rt::waitCursorDepth(), cursorsBefore);
    rt::processPendingEvents();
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
