#pragma once
// The printing area's public windows; only window code and the application include it.

#include "printing/printing.h"
#include "printing/ui/finance_doc_print_settings_window.h"

namespace printing {

// Fills the slots of the earlier areas whose windows this area provides: the financial document
// window's print settings. The application calls it once at start-up.
void installPrintingWindows();

}  // namespace printing
