#pragma once
// The printing area's public windows; only window code and the application include it: the
// bill print settings window that the bill window opens, and what it asks of that bill window;
// the financial document print settings window (runFinanceDocPrintSettings), which start-up puts
// into the vouchers area's slot.

#include <memory>

#include "printing/printing.h"
#include "printing/ui/bill_print_settings_window.h"
#include "printing/ui/finance_doc_print_settings_window.h"

class QWidget;

namespace printing {

// What the bill print settings window does to the bill window it was opened from. The bill
// area implements it; a bill window that has gone makes every call do nothing.
class BillWindowLink {
public:
    virtual ~BillWindowLink() = default;
    // Rewrites the hotkey caption line from the saved key names.
    virtual void reloadHotkeyCaption() = 0;
    // Reloads the discount list (the sales group only).
    virtual void reloadDiscountList() = 0;
    // The line grid's first visible column: the goods code (商品编号) or the article number (货号),
    // at 14 % of the grid's width, the other at 0.
    virtual void showFirstColumn(bool goodsCode) = 0;
    // Registers the bill window's eight hotkeys again from the file, on the bill window.
    virtual void registerHotkeys() = 0;
    // Prints the open bill as its 账单打印 command does (with the settings as saved).
    virtual void printOpenBill() = 0;
    // Opens the staff picker of the common handlers, owned by `owner`, not modal.
    virtual void openStaffPicker(QWidget* owner) = 0;
};

// Opens BillPrintSettingsWindow not modal; it lives until closed. It is not a child of `over`
// (closing the bill window leaves it open), only kept above it: a bill window running modally
// would otherwise take every click away from it.
BillPrintSettingsWindow* openBillPrintSettings(const BillPrintSettingsContext& ctx,
                                               std::unique_ptr<BillWindowLink> link, QWidget* over = nullptr);

}  // namespace printing
