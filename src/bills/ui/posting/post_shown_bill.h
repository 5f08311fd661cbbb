#pragma once
// The posting of the bill a bill window shows: its values are taken off the window once, the
// posting runs on them without the window, and the window shows the outcome and makes itself
// ready for the next bill.

#include "bills/core/posting/post_bill.h"

namespace bills {

class BillWindow;

// The bill as the window shows it, with the module's checkout amounts. The line text is made
// from the line grid as it stands, so the kept bill holds the lines that were posted.
posting::PostingBill billShownOn(BillWindow& window);

// Where the window's module posts.
posting::PostingPlaces postingPlacesOf(BillWindow& window);

// The postBill slot: posts the bill shown and reports through billOperationOk. A call while a
// posting runs does nothing, so a second click of the settle button, 结账 or F7 cannot post the
// bill twice.
void postShownBill(BillWindow& window);

// True while a posting runs.
bool postingRunning();

}  // namespace bills
