/*
 * Thin free functions that pass straight on to BillWindow, so that callers can work through them
 * with references to the window; asBillWindow gives nullptr for a null widget or one of another
 * class.
 */
#include "bills/bills_windows.h"
#include "bills/ui/entry/bill_window.h"

namespace bills {

QWidget& billWindowWidget(BillWindow& window) { return window; }

BillModule& billModuleOf(BillWindow& window) { return window.module(); }

BillWindow* asBillWindow(QWidget* widget) { return qobject_cast<BillWindow*>(widget); }

const BillDocument& billDocumentOf(BillWindow& window) { return window.document(); }

bool billWindowBusy(BillWindow& window) { return window.busy(); }

void setBillToolbarEnabled(BillWindow& window, bool enabled) { window.setToolbarEnabled(enabled); }

rt::PrinterControl& billWindowPrinter(BillWindow& window) { return window.printer(); }

}  // namespace bills
