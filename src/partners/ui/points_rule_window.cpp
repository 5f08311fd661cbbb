#include "partners/ui/points_rule_window.h"

#include <QLabel>

#include "partners/core/partners_module_state.h"
#include "runtime/ui/make_control.h"

namespace partners {

// Opened modally from the customer window; its controls are added with its rules.
PointsRuleWindow::PointsRuleWindow(PartnersModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption("积分设置");
    resize(380, 301);
    rt::makeControl<QLabel>(this, "提示标签", {8, 8, 300, 24}, "该功能尚未开放：积分设置");
}

}  // namespace partners
