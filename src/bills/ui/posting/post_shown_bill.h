#pragma once
// The posting of the bill a bill window shows: the window writes the bill into the module's
// document, the posting runs on the document without the window, and the window shows the
// outcome and makes itself ready for the next bill.

namespace bills {

class BillWindow;

// The postBill slot: posts the bill shown and reports through billOperationOk. A call while a
// posting runs does nothing, so a second click of the settle button, 结账 or F7 cannot post the
// bill twice.
void postShownBill(BillWindow& window);

// True while a posting runs.
bool postingRunning();

}  // namespace bills
