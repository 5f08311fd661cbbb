#include "bills/bills_windows.h"
#include "bills/ui/entry/bill_window.h"

namespace bills {

QWidget& billWindowWidget(BillWindow& window) { return window; }

BillModule& billModuleOf(BillWindow& window) { return window.module(); }

BillWindow* asBillWindow(QWidget* widget) { return qobject_cast<BillWindow*>(widget); }

}  // namespace bills
