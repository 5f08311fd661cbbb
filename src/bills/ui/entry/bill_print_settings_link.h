#pragma once
// Opens the bill print settings window on a bill window, with the module's context values and
// the link through which the settings window acts on that bill window.

namespace bills {

class BillWindow;

// Not modal, kept above the bill window but not its child; the bill window's hotkeys are off
// until it closes.
void openBillPrintSettings(BillWindow& window);

}  // namespace bills
