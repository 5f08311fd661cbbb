#include "common/ui/open_once.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace common {

namespace {

// The window remembers its kind itself, so nothing outlives it: a closed window drops out of the
// application's top-level list, and a window made later at its address starts without the mark.
constexpr const char* kKindProperty = "shopdesk.openOnceKind";

void bringToFront(QWidget* w) {
    // A maximised window stays maximised; only the minimised state is taken off.
    if (w->windowState() & Qt::WindowMinimized) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

QWidget* openWindowOf(const std::string& kind) {
    const QString wanted = QString::fromStdString(kind);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(kKindProperty).toString() == wanted) return w;
    return nullptr;
}

QWidget* openOnce(const std::string& kind, const std::function<QWidget*()>& open) {
    if (QWidget* w = openWindowOf(kind)) {
        bringToFront(w);
        return w;
    }
    QWidget* w = open();
    if (w) w->setProperty(kKindProperty, QString::fromStdString(kind));
    return w;
}

}  // namespace common
