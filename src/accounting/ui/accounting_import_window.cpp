/*
 * Lets the user pick an accounting unit by name and imports settings from it into the current one.
 * Two list boxes hold names and codes in the same order, and choosing a name moves the code list
 * to the same row, from which the import takes its unit. Closing can come through two paths, and
 * both lead to the opener's callback.
 */
#include "accounting/ui/accounting_import_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "accounting/core/accounting_import.h"
#include "accounting/core/accounting_module.h"
#include "accounting/statements/ui/statement_items_window.h"
#include "common/ui/show_result.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace accounting {

AccountingImportWindow::AccountingImportWindow(AccountingModule& module, std::function<void()> afterClose,
                                               QWidget* parent)
    : rt::Window(parent), module_(module), afterClose_(std::move(afterClose)) {
    setCaption("会计设置导入");
    resize(380, 250);
    rt::makeControl<QLabel>(this, "标签1", {10, 10, 200, 20}, "所有核算单位列表");
    unitNames_ = rt::makeControl<rt::ListBox>(this, "核算单位列表", {10, 32, 250, 200});
    unitCodes_ = rt::makeControl<rt::ListBox>(this, "列表框2", {10, 260, 250, 60});
    connect(unitNames_, &rt::ListBox::chosen, this, [this](int) { syncUnitCode(); });
    connect(rt::makeControl<QPushButton>(this, "按钮1", {270, 32, 100, 28}, "开始导入"), &QPushButton::clicked, this,
            [this] { importAccountingSettings(); });
    loadAccountingUnitList();
}

// Both lists are filled in one loop, so equal indexes mean the same unit; sorting or filtering
// just one would make the import use the wrong code. An error is shown after the units that were
// returned have been listed.
void AccountingImportWindow::loadAccountingUnitList() {
    unitNames_->clear();
    unitCodes_->clear();
    std::string error;
    for (const AccountingUnitEntry& u : accounting::loadAccountingUnitList(module_, &error)) {
        unitNames_->add(u.name);
        unitCodes_->add(u.code);
    }
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void AccountingImportWindow::syncUnitCode() { unitCodes_->setCurrent(unitNames_->current()); }

// With no unit selected the index is negative, and the import is called with false and an empty
// code, leaving the response to it. The mode is copied beforehand, so the closing decision rests
// on the mode the import started with.
void AccountingImportWindow::importAccountingSettings() {
    const int i = unitCodes_->current();
    const int mode = module_.state.importMode;
    const common::RuleResult r =
        accounting::importAccountingSettings(module_, mode, i >= 0, i >= 0 ? unitCodes_->itemText(i) : std::string());
    common::showResult(r);
    if (mode != kImportChart && mode != kImportStatements) destroyWindow();
}

void AccountingImportWindow::onDestroying() { runAfterClose(); }

// The base class decides first, so a refused close does not run the callback while the window
// stays open.
void AccountingImportWindow::closeEvent(QCloseEvent* event) {
    rt::Window::closeEvent(event);
    if (event->isAccepted()) runAfterClose();
}

// The flag is set before the call, so a callback that leads back here cannot run twice. An empty
// callback is skipped, since calling an empty std::function throws.
void AccountingImportWindow::runAfterClose() {
    if (afterCloseRan_) return;
    afterCloseRan_ = true;
    if (afterClose_) afterClose_();
}

void fillStatementItemGrids() {
    if (StatementItemsWindow* items = StatementItemsWindow::openWindow()) items->loadStatementTemplateGrids();
}

}  // namespace accounting
