#pragma once
// Line-by-line printing of receipts. Every coordinate is in 0.1 mm from the
// top-left corner of the paper and is truncated to an integer when given;
// negative values pass through unchanged.
//
// Writing: `write` prints at the current position and leaves x just after the
// text on the same line; `writeLine` prints, then moves one line down and back
// to the x of the last setPosition.
//
// A receipt that runs past the bottom of its paper continues on a new page:
// the overflowing line and everything after it move up by the height already
// used, so no line is lost. Callers keep counting y as if the paper were endless.

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/print_sink.h"

namespace rt {

// A QObject so that a window can hold it as a named control ("打印机1") that
// rt::find locates like any other.
class PrinterControl : public QObject {
    Q_OBJECT
public:
    // Paper kinds of beginJob.
    static constexpr int kPaperA4 = 2, kPaperA5 = 3, kPaperRoll = 0, kPaperCustom = -1;

    explicit PrinterControl(QObject* parent = nullptr);
    ~PrinterControl() override;
    PrinterControl(const PrinterControl&) = delete;
    PrinterControl& operator=(const PrinterControl&) = delete;

    // The sink receipts go to; by default the program-wide printSink().
    void setSink(PrintSink* sink) { sink_ = sink; }

    void setDocumentName(const std::string& name) { documentName_ = name; }
    const std::string& documentName() const { return documentName_; }
    // 1 is 0.1 mm, the only unit; other values are kept but change nothing.
    void setUnit(int unit) { unit_ = unit; }
    int unit() const { return unit_; }
    void defineCustomPaper(const std::string& name, double width, double height,
                           double top, double bottom, double left, double right);

    // flag1 and flag2 are accepted and ignored. orientation 1 is landscape, anything
    // else portrait. A size of 0 × 0 takes the kind's own size (A4 2100 × 2970,
    // A5 1480 × 2100, roll 1200 × 2970, custom: the defined paper). Unknown kinds
    // print on the roll. False when the sink refused the job.
    bool beginJob(bool flag1, bool flag2, int paperKind, int orientation, double width = 0, double height = 0);
    bool inJob() const { return device_ != nullptr; }

    void setPosition(double x);              // y stays
    void setPosition(double x, double y);
    int x() const { return x_; }
    int y() const { return y_; }             // the caller's running y, across pages
    int page() const { return page_; }       // 1-based page of the current job

    void write(const std::string& text);
    void write(double value);                // as numberText
    void write(int value);
    void writeLine(const std::string& text);
    void writeLine(double value);
    void writeLine(int value);
    int textWidth(const std::string& text);
    int textHeight(const std::string& text);
    void setBold(bool on) { font_.bold = on; }
    bool bold() const { return font_.bold; }
    void setFont(const std::string& name, double pointSize) { font_.name = name; font_.pointSize = pointSize; }
    const ReceiptFont& font() const { return font_; }
    void drawLine(double x1, double y1, double x2, double y2);
    void newPage();
    bool endJob();

    // The paper of the running (or last) job, oriented.
    const ReceiptPaper& paper() const { return paper_; }

private:
    void put(const std::string& text);       // prints at (x_, y_), pages when needed
    int pageY(int y, int height);            // caller y -> y on the current page, paging first
    struct Custom { int width = 0, height = 0, top = 0, bottom = 0, left = 0, right = 0; bool defined = false; };

    PrintSink* sink_ = nullptr;
    std::unique_ptr<ReceiptDevice> device_;
    std::string documentName_;
    int unit_ = 1;
    Custom custom_;
    ReceiptPaper paper_;
    ReceiptFont font_;
    int x_ = 0, y_ = 0, lineX_ = 0;
    int page_ = 1;
    int pageOffset_ = 0;       // caller y at which the current page starts, less the top
    int top_ = 0, bottom_ = 0; // usable band of a page
    bool seenFirst_ = false;
};

} // namespace rt
