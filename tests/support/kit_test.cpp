/*
 * Looks up a named item in the kit surfaces directly under a window, and clicks it with synthetic
 * mouse events sent to the window, not to the surface.
 */
#include "support/kit_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "common/ui/kit_facade.h"

namespace kittest {

common::KitSurface* surfaceOf(QWidget* window, const std::string& name) {
    if (!window) return nullptr;
    // Surfaces nested deeper are not searched, and the first match wins when several hold the
    // name.
    for (auto* kit : window->findChildren<common::KitSurface*>(Qt::FindDirectChildrenOnly))
        if (name.empty() || kit->findItem(name) != 0) return kit;
    return nullptr;
}

int itemId(QWidget* window, const std::string& name) {
    common::KitSurface* kit = surfaceOf(window, name);
    return kit ? kit->findItem(name) : 0;
}

void click(QWidget* window, const std::string& name) {
    common::KitSurface* kit = surfaceOf(window, name);
    if (!kit) {
        ADD_FAILURE() << "no drawn item named " << name;
        return;
    }
    const common::ItemRect r = kit->rect(kit->findItem(name));
    // The item's rectangle is used unmapped as window coordinates; halves round down, so x 10 and
    // width 25 give 22.
    const QPoint at(r.x + r.w / 2, r.y + r.h / 2);
    const QPointF global(window->mapToGlobal(at));
    // sendEvent delivers synchronously, so these stack events stay valid and their handlers have
    // run when click returns.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    // Qt's button state excludes the button just released, hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

}  // namespace kittest
