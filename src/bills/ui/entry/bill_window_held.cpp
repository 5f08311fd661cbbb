// The bill window's half of the held bills and of the checkout entry: saving the header under its
// number, updating and deleting the held bill and its deposit row, and handing the bill on.
#include "bills/ui/entry/bill_window.h"

namespace bills {

void BillWindow::startCheckout() {}

bool BillWindow::checkBillLines() { return false; }

void BillWindow::openGoodsDetail() {}

bool BillWindow::saveHeaderAsHeldBill() { return false; }

bool BillWindow::appendHeldBill(const std::string&) { return false; }

int BillWindow::heldBillExists(const std::string&) { return 0; }

bool BillWindow::renumberHeldBill(const std::string&) { return false; }

void BillWindow::updateHeldBill() {}

void BillWindow::updateDepositRecord() {}

void BillWindow::deleteDepositRecord() {}

bool BillWindow::deleteBill(const std::string&) { return false; }

void BillWindow::removeHeldTableRow(rt::Grid&, const std::string&) {}

}  // namespace bills
