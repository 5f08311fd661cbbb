/*
 * Shows a small non-modal notice window; it is created on the heap because it outlives the call,
 * and closing it deletes it, so callers must not keep the pointer beyond that.
 */
#include "commission/ui/stand_in_window.h"

#include <QLabel>

#include "runtime/ui/make_control.h"
#include "runtime/ui/window.h"

namespace commission {

QWidget* showCommissionStandIn(const std::string& caption, QWidget* owner) {
    auto* w = new rt::Window(owner);
    w->setObjectName("CommissionStandInWindow");
    w->setCaption(caption);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(360, 120);
    rt::makeControl<QLabel>(w, "说明", {24, 40, 312, 30}, kWindowStandInText);
    w->loadWindow(owner, false);
    return w;
}

}  // namespace commission
