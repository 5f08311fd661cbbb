// The bill window's header pickers (type, warehouse, handler, associated person, currency) and
// the commission recalculation that follows a staff choice.
#include "bills/ui/entry/bill_window.h"

namespace bills {

void BillWindow::onTypeButton() {}

void BillWindow::onWarehouseButton() {}

void BillWindow::onHandlerButton() {}

void BillWindow::onAssociateButton() {}

void BillWindow::onChangeListPick() {}

void BillWindow::refreshAfterStaffPick() {}

void BillWindow::recalcLineCommission() {}

void BillWindow::clearLineCommission() {}

void BillWindow::onTargetWarehousePick() {}

void BillWindow::onCurrencyPick(int) {}

}  // namespace bills
