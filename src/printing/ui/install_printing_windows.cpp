/*
 * Hooks the finance document print settings dialog into the slot that vouchers offers.
 */
#include "printing/printing_windows.h"
#include "vouchers/vouchers_windows.h"

namespace printing {

void installPrintingWindows() {
    vouchers::financeDocSlots().printSettings = [](QWidget* owner) { runFinanceDocPrintSettings(owner); };
}

}  // namespace printing
