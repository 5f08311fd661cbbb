#pragma once
// The receipt (小票) printed line by line on a window's printer control ("打印机1"), laid out
// by the [小票] keys of the bill group's print settings file. The control carries a receipt that
// runs past the paper onto a new page itself, so the layout counts y as on an endless strip.

#include <string>

#include "checkout/core/receipt_layout.h"

class QWidget;

namespace rt {
class PrinterControl;
}

namespace checkout {

inline constexpr const char* kReceiptDocumentName = "立店软件小票打印系统";

// One receipt job on `printer`. It asks nothing and shows nothing.
void printReceiptOn(rt::PrinterControl& printer, const ReceiptInput& input, ReceiptKind kind,
                    const std::string& settingsPath);

// What a receipt reads of the bill window: header, party panel, lines, bottom grid and the six
// payment boxes (the checkout's receipt replaces the six amounts with its own boxes).
ReceiptInput readBillReceiptInput(QWidget& billWindow);

}  // namespace checkout
