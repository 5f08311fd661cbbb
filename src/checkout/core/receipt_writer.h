#pragma once
// The receipt (小票) of a bill written line by line on a receipt printer, laid out by the [小票]
// keys of the bill group's print settings file. The printer carries a receipt that runs past the
// paper onto a new page itself, so the layout counts y as on an endless strip. The window side
// hands in its printer control ("打印机1"); a test hands in a recorder.

#include <string>

#include "bills/bills.h"
#include "checkout/core/receipt_layout.h"

namespace checkout {

inline constexpr const char* kReceiptDocumentName = "立店软件小票打印系统";

// What a receipt is written on: the calls of the printer control, with coordinates in 0.1 mm.
class ReceiptWriter {
public:
    virtual ~ReceiptWriter() = default;
    virtual void setDocumentName(const std::string& name) = 0;
    virtual void setUnit(int unit) = 0;
    virtual void defineCustomPaper(const std::string& name, double width, double height, double top, double bottom,
                                   double left, double right) = 0;
    virtual bool beginJob(bool flag1, bool flag2, int paperKind, int orientation, double width, double height) = 0;
    // The width of the paper the running job got.
    virtual double paperWidth() = 0;
    virtual void setPosition(double x) = 0;
    virtual void setPosition(double x, double y) = 0;
    virtual void write(const std::string& text) = 0;
    virtual void writeLine(const std::string& text) = 0;
    virtual int textWidth(const std::string& text) = 0;
    virtual int textHeight(const std::string& text) = 0;
    virtual void setBold(bool on) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void newPage() = 0;
    virtual bool endJob() = 0;
};

// One receipt job on `printer`. It asks nothing and shows nothing.
void writeReceipt(ReceiptWriter& printer, const ReceiptInput& input, ReceiptKind kind, const std::string& settingsPath);

// What the receipt of a bill prints of it: header, party, lines, footer and the payment amounts
// as the bill shows them (the checkout's receipt replaces those with its own six amounts).
ReceiptInput receiptInputOf(const bills::BillDocument& bill);

}  // namespace checkout
