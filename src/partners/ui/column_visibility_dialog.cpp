#include "partners/ui/column_visibility_dialog.h"

#include <QLabel>

#include "runtime/ui/make_control.h"

namespace partners {

// Its list of columns is added with its rules.
ColumnVisibilityWindow::ColumnVisibilityWindow(const ColumnVisibilityRequest& request,
                                               std::vector<std::string> currentWidths, QWidget* parent)
    : rt::Window(parent), request_(request), currentWidths_(std::move(currentWidths)) {
    setCaption("表格列显示与否设置");
    resize(220, 419);
    rt::makeControl<QLabel>(this, "提示标签", {8, 8, 200, 24}, "该功能尚未开放");
}

void openColumnVisibilityDialog(const ColumnVisibilityRequest& request, std::vector<std::string>& currentWidths) {
    auto* w = new ColumnVisibilityWindow(request, currentWidths);
    w->loadWindow(request.window, true);
    currentWidths = w->currentWidths();
    delete w;
}

}  // namespace partners
