// An item's tip is shown by the kit when the pointer rests on the item, and an unknown id changes
// nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <memory>

#include "common/ui/kit_facade.h"

namespace {

void moveTo(QWidget* window, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(window, &e);
}

// Waits on the real timers for the tip; the kit shows it half a second after the pointer came.
bool tipShown() {
    QElapsedTimer waited;
    waited.start();
    while (!QToolTip::isVisible() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return QToolTip::isVisible();
}

TEST(KitTip, ADrawnItemShowsItsTipUnderThePointer) {
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* kit = new common::KitSurface(window.get());
    kit->attach("", {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
    window->show();
    const int button = kit->createTextButton("按钮", "确定", {40, 60, 80, 24}, {});
    kit->setTip(button, "保存并关闭");
    kit->setTip(999, "none");  // no such item
    moveTo(window.get(), {60, 70});
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("保存并关闭"));
    moveTo(window.get(), {300, 200});  // over no item
    EXPECT_FALSE(QToolTip::isVisible());

    kit->setTip(button, "");
    moveTo(window.get(), {60, 70});
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
