#include "partners/ui/customer_level_window.h"

#include <QLabel>

#include "partners/core/partners_module_state.h"
#include "runtime/ui/make_control.h"

namespace partners {

// Opened modally from the customer window; its controls are added with its rules.
CustomerLevelWindow::CustomerLevelWindow(PartnersModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption("客户级别设置");
    resize(844, 462);
    rt::makeControl<QLabel>(this, "提示标签", {8, 8, 300, 24}, "该功能尚未开放：客户级别设置");
}

}  // namespace partners
