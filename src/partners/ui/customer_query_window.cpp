#include "partners/ui/customer_query_window.h"

#include <QLabel>

#include "partners/core/partners_module_state.h"
#include "partners/ui/customer_window.h"
#include "runtime/ui/make_control.h"

namespace partners {

// Its controls are added with its queries.
CustomerQueryWindow::CustomerQueryWindow(PartnersModule& module, CustomerWindow& customers)
    : rt::Window(&customers), module_(module), customers_(customers) {
    setWindowFlag(Qt::Window, true);
    setCaption("");
    resize(490, 316);
    rt::makeControl<QLabel>(this, "提示标签", {8, 8, 300, 24}, "该功能尚未开放：客户查询");
}

}  // namespace partners
