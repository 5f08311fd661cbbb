#pragma once
// The bill module's public windows: what takes or returns a widget. Only window code and the
// application include it. It opens the bill window of a document group, and holds the slots
// through which the bill window reaches the windows and routines that settle, print and post a
// bill and that enter its goods.

#include <functional>
#include <string>

#include "bills/bills.h"
#include "common/ui/window_slot.h"

class QWidget;

namespace rt {
class PrinterControl;
}

namespace bills {

class BillWindow;

// What the windows and routines that a slot runs over a bill window reach of it: the window as
// the parent of what they open, the module it runs on and the bill it shows. They read the bill
// from the document, never from the window's controls.
QWidget& billWindowWidget(BillWindow& window);
BillModule& billModuleOf(BillWindow& window);
// The bill shown, written into the module's document first.
const BillDocument& billDocumentOf(BillWindow& window);
// True while the window is still loading a history bill.
bool billWindowBusy(BillWindow& window);
// Turns the bill window's toolbar off while a window over it runs, and back on.
void setBillToolbarEnabled(BillWindow& window, bool enabled);
// The window's printer control ("打印机1"), on which its receipts print.
rt::PrinterControl& billWindowPrinter(BillWindow& window);
// The widget as a bill window, nullptr when it is none (a modal hook of a test gets a widget).
BillWindow* asBillWindow(QWidget* widget);

// Copies what the module needs from the context, prepares the work folder and runs the bill
// window modally over the context's main window; returns when it has closed.
void openBillModule(const common::ModuleContext& ctx, BillGroup group, bool canChangeDiscount,
                    const std::string& allowedTypes);

// The windows and routines the bill window hands a bill to; every slot runs with the bill window
// that asks, whose module is open. The checkout and printing slots are the checkout area's, which
// start-up fills (app/ui/module_wiring.cpp); the others hold this area's own windows from the
// start, and tests may swap any of them for a recorder.
struct BillModuleSlots {
    // CheckoutWindow ("结账"), not modal, owned by the bill window. Settling fills the document's
    // CheckoutAmounts and calls postBill; it closes once the posting succeeded.
    common::WindowSlot<void(BillWindow& window)> openCheckout{"bills::billModuleSlots().openCheckout"};
    // Posts the bill shown with the document's CheckoutAmounts; reports through billOperationOk.
    common::WindowSlot<void(BillWindow& window)> postBill{"bills::billModuleSlots().postBill"};
    // Prints the bill shown, with the document's reconcileNote.
    common::WindowSlot<void(BillWindow& window)> printBill{"bills::billModuleSlots().printBill"};
    // Prints the receipt of the bill shown.
    common::WindowSlot<void(BillWindow& window)> printReceipt{"bills::billModuleSlots().printReceipt"};
    // BillPrintSettingsWindow ("打印设置"), not modal and not a child of the bill window; the bill
    // hotkeys are off while it runs and it gives them back (restoreHotkeysToBillWindow) when it closes.
    common::WindowSlot<void(BillWindow& window)> billPrintSettings{"bills::billModuleSlots().billPrintSettings"};
    // StaffPickWindow in the mode "经手人过滤", not modal, owned by `owner` (the print settings
    // window that asks).
    common::WindowSlot<void(BillWindow& window, QWidget* owner)> openStaffPicker{
        "bills::billModuleSlots().openStaffPicker"};
    // GoodsDetailWindow, modal over the module's host window, on the held bill just saved.
    common::WindowSlot<void(BillWindow& window)> openGoodsDetail{"bills::billModuleSlots().openGoodsDetail"};
};
BillModuleSlots& billModuleSlots();

// StaffPickWindow, not modal, owned by `owner` (the bill print settings window), under the mode
// text it was asked for ("经手人过滤" edits the common handlers, jsyg.edb), on a copy of the
// module's context, so it may outlive the bill window. A mode that names no list closes the
// window at once (nullptr).
class StaffPickWindow;
StaffPickWindow* openStaffPickWindow(BillModule& module, QWidget* owner,
                                     const std::string& modeText = "经手人过滤");
// Puts this area's own windows back into its slots and empties the checkout area's (tests that
// swapped a slot call it when done).
void resetBillModuleSlots();

}  // namespace bills
