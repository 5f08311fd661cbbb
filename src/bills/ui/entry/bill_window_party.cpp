// The bill window's party picker and party account panel.
#include "bills/ui/entry/bill_window.h"

namespace bills {

void BillWindow::onPartyButton() {}

void BillWindow::onPartyListPick() {}

void BillWindow::takeListedCustomer() {}

void BillWindow::loadCustomerAccount(int) {}

void BillWindow::onPartyShortcutTyped(const std::string&) {}

void BillWindow::takeTypedParty() {}

}  // namespace bills
