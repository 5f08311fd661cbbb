#include "partners/ui/sales_region_window.h"

#include <QLabel>

#include "partners/core/partners_module_state.h"
#include "runtime/ui/make_control.h"

namespace partners {

// Opened modally from the customer window; its controls are added with its rules.
SalesRegionWindow::SalesRegionWindow(PartnersModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption("销售区域设置");
    resize(400, 300);
    rt::makeControl<QLabel>(this, "提示标签", {8, 8, 300, 24}, "该功能尚未开放：销售区域设置");
}

}  // namespace partners
