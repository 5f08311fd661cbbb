#include "accounting/ui/accounting_import_window.h"

#include <QLabel>

#include "accounting/core/accounting_module.h"
#include "runtime/ui/make_control.h"

namespace accounting {

AccountingImportWindow::AccountingImportWindow(AccountingModule& module, std::function<void()> afterClose,
                                               QWidget* parent)
    : rt::Window(parent), module_(module), afterClose_(std::move(afterClose)) {
    setCaption("会计设置导入");
    resize(380, 250);
    // STUB: the unit lists and the copy come with the import.
    rt::makeControl<QLabel>(this, "标签1", {10, 10, 200, 20}, "所有核算单位列表");
}

void AccountingImportWindow::onDestroying() {
    if (afterClose_) afterClose_();
}

void fillStatementItemGrids() {}

}  // namespace accounting
