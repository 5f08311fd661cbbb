#pragma once
// The receipt (小票) printed on a window's printer control ("打印机1"): the layout of
// checkout/core/receipt_writer.h written through the control.

#include <string>

#include "checkout/core/receipt_writer.h"

namespace rt {
class PrinterControl;
}

namespace checkout {

// One receipt job on `printer`. It asks nothing and shows nothing.
void printReceiptOn(rt::PrinterControl& printer, const ReceiptInput& input, ReceiptKind kind,
                    const std::string& settingsPath);

}  // namespace checkout
