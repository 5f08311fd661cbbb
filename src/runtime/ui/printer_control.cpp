#include "runtime/ui/printer_control.h"

#include <algorithm>
#include <cmath>

#include "runtime/data/text_helpers.h"

namespace rt {

namespace {
// Coordinates arrive as the callers compute them (often float sums) and are cut toward zero.
int cut(double v) {
    if (!std::isfinite(v)) return 0;
    return int(std::trunc(std::clamp(v, -1e9, 1e9)));
}
}  // namespace

PrinterControl::PrinterControl(QObject* parent) : QObject(parent) {}
PrinterControl::~PrinterControl() {
    // A job left open still reaches the printer rather than vanishing.
    if (device_) endJob();
}

void PrinterControl::defineCustomPaper(const std::string&, double width, double height, double top, double bottom,
                                       double left, double right) {
    custom_ = {cut(width), cut(height), cut(top), cut(bottom), cut(left), cut(right), true};
}

bool PrinterControl::beginJob(bool, bool, int paperKind, int orientation, double width, double height) {
    if (device_) endJob();
    int w = cut(width), h = cut(height);
    top_ = 0;
    bottom_ = 0;
    if (w <= 0 || h <= 0) {
        switch (paperKind) {
        case kPaperA4: w = 2100, h = 2970; break;
        case kPaperA5: w = 1480, h = 2100; break;
        case kPaperCustom:
            if (custom_.defined && custom_.width > 0 && custom_.height > 0) {
                w = custom_.width;
                h = custom_.height;
                break;
            }
            [[fallthrough]];
        default: w = 1200, h = 2970; break;
        }
    }
    if (paperKind == kPaperCustom && custom_.defined) {
        top_ = std::max(custom_.top, 0);
        bottom_ = std::max(custom_.bottom, 0);
    }
    paper_.landscape = orientation == 1;
    paper_.width = paper_.landscape ? h : w;
    paper_.height = paper_.landscape ? w : h;
    PrintSink& sink = sink_ ? *sink_ : printSink();
    device_ = sink.openReceipt(documentName_, paper_);
    x_ = y_ = lineX_ = 0;
    page_ = 1;
    pageOffset_ = 0;
    seenFirst_ = false;
    return device_ != nullptr;
}

void PrinterControl::setPosition(double x) {
    x_ = cut(x);
    lineX_ = x_;
}

void PrinterControl::setPosition(double x, double y) {
    x_ = cut(x);
    y_ = cut(y);
    lineX_ = x_;
}

// Callers lay a receipt out as one endless strip. When an item would cross the
// bottom of the paper it starts a new page, and the rest of the strip moves up
// so that it continues at the height where the receipt began.
int PrinterControl::pageY(int y, int height) {
    int py = y - pageOffset_;
    if (pageOffset_ > 0 && py < 0) {
        // The caller started again from the top (after its own new page).
        pageOffset_ = 0;
        py = y;
    }
    if (!seenFirst_) {
        seenFirst_ = true;
        if (top_ == 0) top_ = std::max(0, y);
    }
    int limit = paper_.height - bottom_;
    if (py > top_ && py + height > limit && top_ + height <= limit) {
        device_->newPage();
        ++page_;
        pageOffset_ = y - top_;
        py = top_;
    }
    return py;
}

void PrinterControl::put(const std::string& text) {
    if (!device_) return;
    int py = pageY(y_, device_->textHeight(text, font_));
    device_->text(x_, py, text, font_);
}

void PrinterControl::write(const std::string& text) {
    put(text);
    x_ += textWidth(text);
}
void PrinterControl::write(double value) { write(numberText(value)); }
void PrinterControl::write(int value) { write(std::to_string(value)); }

void PrinterControl::writeLine(const std::string& text) {
    put(text);
    y_ += textHeight(text);
    x_ = lineX_;
}
void PrinterControl::writeLine(double value) { writeLine(numberText(value)); }
void PrinterControl::writeLine(int value) { writeLine(std::to_string(value)); }

int PrinterControl::textWidth(const std::string& text) {
    if (device_) return device_->textWidth(text, font_);
    return 15 * gbkLength(text);
}

int PrinterControl::textHeight(const std::string& text) {
    if (device_) return device_->textHeight(text, font_);
    return 40;
}

void PrinterControl::drawLine(double x1, double y1, double x2, double y2) {
    if (!device_) return;
    int a = cut(y1), b = cut(y2);
    int pa = pageY(a, 0);
    device_->line(cut(x1), pa, cut(x2), b - (a - pa));
}

void PrinterControl::newPage() {
    if (!device_) return;
    device_->newPage();
    ++page_;
}

bool PrinterControl::endJob() {
    if (!device_) return false;
    bool ok = device_->finish();
    device_.reset();
    return ok;
}

}  // namespace rt
