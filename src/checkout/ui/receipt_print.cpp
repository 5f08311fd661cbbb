/*
 * Joins the receipt layout to a printer control. writeReceipt decides what goes where and speaks
 * to the ReceiptWriter interface; the adapter here passes its calls on to the control and hands
 * back the answers, so the layout needs no knowledge of the control.
 */
#include "checkout/ui/receipt_print.h"

#include "runtime/ui/printer_control.h"

namespace checkout {

namespace {

// The receipt layout's printer, on a printer control.
class ControlWriter : public ReceiptWriter {
public:
    explicit ControlWriter(rt::PrinterControl& printer) : p_(printer) {}
    void setDocumentName(const std::string& name) override { p_.setDocumentName(name); }
    void setUnit(int unit) override { p_.setUnit(unit); }
    void defineCustomPaper(const std::string& name, double width, double height, double top, double bottom,
                           double left, double right) override {
        p_.defineCustomPaper(name, width, height, top, bottom, left, right);
    }
    // The control's answer goes back unchanged, as endJob's does, because the layout has no other
    // way here to learn that a job was refused.
    bool beginJob(bool flag1, bool flag2, int paperKind, int orientation, double width, double height) override {
        return p_.beginJob(flag1, flag2, paperKind, orientation, width, height);
    }
    // Asked of the control at each call and not stored, so it follows the paper the control holds
    // at that moment.
    double paperWidth() override { return p_.paper().width; }
    void setPosition(double x) override { p_.setPosition(x); }
    void setPosition(double x, double y) override { p_.setPosition(x, y); }
    void write(const std::string& text) override { p_.write(text); }
    void writeLine(const std::string& text) override { p_.writeLine(text); }
    int textWidth(const std::string& text) override { return p_.textWidth(text); }
    int textHeight(const std::string& text) override { return p_.textHeight(text); }
    void setBold(bool on) override { p_.setBold(on); }
    void drawLine(double x1, double y1, double x2, double y2) override { p_.drawLine(x1, y1, x2, y2); }
    void newPage() override { p_.newPage(); }
    bool endJob() override { return p_.endJob(); }

private:
    // Borrowed, not owned: the control must outlive the writer.
    rt::PrinterControl& p_;
};

}  // namespace

void printReceiptOn(rt::PrinterControl& printer, const ReceiptInput& in, ReceiptKind kind,
                    const std::string& settingsPath) {
    // The writer lives just for this call, which keeps its reference to the caller's printer
    // valid.
    ControlWriter writer(printer);
    writeReceipt(writer, in, kind, settingsPath);
}

}  // namespace checkout
