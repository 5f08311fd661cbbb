#include "runtime/ui/print_sink.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/owner_only_file.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/test_mode.h"
#include "runtime/ui/qt_text.h"

namespace rt {

namespace {


// A copy count of 0 or less takes the sheet's own page settings (the bill sets its copies there).
int copiesFor(const ReportSheet& sheet, int copies) {
    return std::max(copies > 0 ? copies : sheet.pageSettings().copies(), 1);
}

// Font sizes on a sheet are 0.25 pt.
double sheetPoints(int size) { return size / 4.0; }

std::string pointsText(double pt) {
    return QString::number(pt, 'g', 6).toStdString() + "pt";
}

// CR LF, a lone CR or LF each break the line.
QString cellLines(const std::string& text) {
    QString t = qs(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

Qt::Alignment alignmentFor(int code) {
    if (code < 1 || code > 9) code = kAlignDefault;
    Qt::Alignment h = (code - 1) % 3 == 0 ? Qt::AlignLeft : (code - 1) % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = code <= 3 ? Qt::AlignTop : code <= 6 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

std::string borderParts(int mask) {
    static const char* names[] = {"left", "top", "right", "bottom", "inner-h", "inner-v"};
    std::string out;
    for (int i = 0; i < 6; ++i)
        if (mask & (1 << i)) {
            if (!out.empty()) out += ' ';
            out += names[i];
        }
    return out;
}

// The row of a merged block that shows its text: the first one that prints.
int textRowOf(const ReportSheet& sheet, const CellRange& m) {
    int r = m.row;
    while (r < m.lastRow() && sheet.rowHeight(r) <= 0) ++r;
    return r;
}

// The column of a merged block that shows its text: the first one that prints, so a block that
// begins in a hidden column (a title over a grid whose first column is left out) still shows.
// 0 when no column of it prints.
int textColOf(const ReportSheet& sheet, const CellRange& m) {
    for (int c = m.col; c <= m.lastCol(); ++c)
        if (sheet.columnWidth(c) > 0) return c;
    return 0;
}

// The text a page shows of one row: printed columns only, a merge's text once.
std::string rowLine(const ReportSheet& sheet, int row) {
    std::string line;
    bool first = true;
    for (int c = 1; c <= sheet.colCount(); ++c) {
        if (sheet.columnWidth(c) <= 0) continue;
        if (!first) line += '\t';
        first = false;
        auto m = sheet.mergeAt(row, c);
        if (!m || (textRowOf(sheet, *m) == row && textColOf(sheet, *m) == c)) {
            std::string t = m ? sheet.text(m->row, m->col) : sheet.text(row, c);
            // Keep one line per row in the dump: breaks inside a cell become " / ".
            std::string flat;
            for (size_t i = 0; i < t.size(); ++i) {
                if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
                if (t[i] == '\n' || t[i] == '\r') flat += " / ";
                else if (t[i] == '\t') flat += ' ';
                else flat += t[i];
            }
            line += flat;
        }
    }
    return line;
}

RecordedJob sheetJob(const ReportSheet& sheet, int copies, const std::string& name, bool preview) {
    RecordedJob job;
    job.kind = "sheet";
    job.name = name;
    job.preview = preview;
    job.copies = copies;
    SheetLayout l = sheet.layout();
    job.paperWidth = l.paperWidth;
    job.paperHeight = l.paperHeight;
    job.landscape = sheet.pageSettings().landscape();
    if (!l.paperKnown)
        job.notes.push_back("unknown paper code " + std::to_string(sheet.pageSettings().paper()) + ", printed on A4");
    for (const BorderRun& b : sheet.borders())
        job.details.push_back("border\t" + std::to_string(b.range.row) + "\t" + std::to_string(b.range.col) + "\t" +
                              std::to_string(b.range.rows) + "\t" + std::to_string(b.range.cols) + "\t" +
                              borderParts(b.mask));
    std::vector<std::string> fonts;
    auto addFont = [&](const std::string& name, int size, bool bold) {
        std::string f = "font\t" + name + "\t" + pointsText(sheetPoints(size)) + (bold ? "\tbold" : "");
        if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
    };
    if (!sheet.title().empty()) addFont(sheet.titleFontName(), sheet.titleFontSize(), false);
    for (const SheetPage& p : l.pages) {
        RecordedPage page;
        page.title = sheet.title();
        for (int r : p.rows) {
            page.lines.push_back(rowLine(sheet, r));
            for (int c = 1; c <= sheet.colCount(); ++c)
                if (sheet.columnWidth(c) > 0 && !sheet.text(r, c).empty()) {
                    CellStyle s = sheet.style(r, c);
                    addFont(s.fontName, s.fontSize, s.fontStyle & kFontBold);
                }
        }
        job.pages.push_back(std::move(page));
    }
    job.details.insert(job.details.end(), fonts.begin(), fonts.end());
    return job;
}

std::string jobDump(const RecordedJob& job) {
    std::string out = "job\t" + job.kind + "\t" + job.name + (job.preview ? "\tpreview" : "\tprint") + "\tcopies " +
                      std::to_string(job.copies) + "\t" + std::to_string(job.paperWidth) + "x" +
                      std::to_string(job.paperHeight) + "\n";
    for (const std::string& n : job.notes) out += "note\t" + n + "\n";
    for (const std::string& d : job.details) out += d + "\n";
    for (size_t i = 0; i < job.pages.size(); ++i) {
        out += "--- page " + std::to_string(i + 1) + "\n";
        if (!job.pages[i].title.empty()) out += "title\t" + job.pages[i].title + "\n";
        for (const std::string& l : job.pages[i].lines) out += l + "\n";
    }
    return out;
}

// ---- receipts on the recorder ---------------------------------------------------------

// Fixed metrics so that tests know every position: 15 per GBK byte, 40 per line.
constexpr int kRecorderCharWidth = 15;
constexpr int kRecorderLineHeight = 40;

}  // namespace

class RecorderReceiptDevice : public ReceiptDevice {
public:
    RecorderReceiptDevice(RecorderSink& sink, size_t jobIndex) : sink_(sink), job_(jobIndex) {}
    void text(int x, int y, const std::string& t, const ReceiptFont& f) override {
        page().lines.push_back("text\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" +
                               (f.bold ? "bold" : "regular") + "\t" + t);
    }
    void line(int x1, int y1, int x2, int y2) override {
        page().lines.push_back("line\t" + std::to_string(x1) + "\t" + std::to_string(y1) + "\t" + std::to_string(x2) +
                               "\t" + std::to_string(y2));
    }
    void newPage() override { job().pages.emplace_back(); }
    bool finish() override { return true; }
    int textWidth(const std::string& t, const ReceiptFont&) override { return kRecorderCharWidth * gbkLength(t); }
    int textHeight(const std::string&, const ReceiptFont&) override { return kRecorderLineHeight; }

private:
    RecordedJob& job() { return sink_.jobs_[job_]; }
    RecordedPage& page() { return job().pages.back(); }
    RecorderSink& sink_;
    size_t job_;
};

bool RecorderSink::recordSheet(const ReportSheet& sheet, int copies, const std::string& jobName, bool preview) {
    jobs_.push_back(sheetJob(sheet, preview ? 1 : copiesFor(sheet, copies), jobName, preview));
    return true;
}

bool RecorderSink::printSheet(const ReportSheet& sheet, int copies, const std::string& jobName) {
    return recordSheet(sheet, copies, jobName, false);
}

bool RecorderSink::previewSheet(const ReportSheet& sheet, const std::string& jobName) {
    return recordSheet(sheet, 1, jobName, true);
}

std::unique_ptr<ReceiptDevice> RecorderSink::openReceipt(const std::string& documentName, const ReceiptPaper& paper) {
    RecordedJob job;
    job.kind = "receipt";
    job.name = documentName;
    job.paperWidth = paper.width;
    job.paperHeight = paper.height;
    job.landscape = paper.landscape;
    job.pages.emplace_back();
    jobs_.push_back(std::move(job));
    return std::make_unique<RecorderReceiptDevice>(*this, jobs_.size() - 1);
}

std::string RecorderSink::dump() const {
    std::string out;
    for (const RecordedJob& j : jobs_) out += jobDump(j);
    return out;
}

// ---------------------------------------------------------------------------------------
// Painting

namespace {

// A font for a painter scaled to 0.1 mm. Qt resolves a point size at the device
// resolution and the painter's scale then applies on top, so the size is divided
// by that scale (dpi / 254) once.
QFont deviceFont(const std::string& name, double points, bool bold, double dpi) {
    QFont f = makeFont(name, 12, bold);
    f.setPointSizeF(std::max(points * 254.0 / dpi, 0.01));
    return f;
}

struct PageGeometry {
    std::vector<double> colX;     // left edge of each column, index c (1-based), colX[cols+1] is the right end
    std::map<int, std::pair<double, double>> rowY;   // row -> (top, height) on this page
    std::vector<int> order;       // rows in page order
};

PageGeometry geometryFor(const ReportSheet& sheet, const SheetLayout& l, const SheetPage& page) {
    const PageSettings& ps = sheet.pageSettings();
    PageGeometry g;
    g.colX.assign(size_t(sheet.colCount() + 2), 0);
    double x = ps.marginLeft();
    for (int c = 1; c <= sheet.colCount(); ++c) {
        g.colX[size_t(c)] = x;
        x += sheet.columnWidth(c) * l.scale;
    }
    g.colX[size_t(sheet.colCount() + 1)] = x;
    double y = ps.marginTop() + l.titleHeight;
    for (int r : page.rows) {
        double h = sheet.rowHeight(r) * l.scale;
        g.rowY[r] = {y, h};
        g.order.push_back(r);
        y += h;
    }
    return g;
}

// Runs of consecutive page rows that lie inside [first, last] of the sheet.
std::vector<std::pair<size_t, size_t>> rowRuns(const PageGeometry& g, int first, int last) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < g.order.size(); ++i) {
        int r = g.order[i];
        if (r < first || r > last) continue;
        if (!runs.empty() && runs.back().second + 1 == i) runs.back().second = i;
        else runs.push_back({i, i});
    }
    return runs;
}

// Text that wraps to more than its cell holds prints unwrapped instead, as the grids show it: a
// line per line break, as many as the cell holds from the first, each cut at the cell's edge. A
// wrapped first line would end at a word break with the rest of the text lost, and the clip would
// cut the first line in two and show slices of the lines around it.
void drawUnwrapped(QPainter& p, const QString& text, const QRectF& inner, Qt::Alignment align) {
    const QFontMetricsF fm(p.font(), p.device());
    const double step = fm.lineSpacing();   // n lines take n steps less one leading
    QStringList lines = text.split(QLatin1Char('\n'));
    const int fit = std::max(1, int((inner.height() + fm.leading()) / step));
    if (lines.size() > fit) lines = lines.mid(0, fit);
    const double block = lines.size() * step - fm.leading();
    double top = inner.top();   // a line taller than the cell shows its top
    if (block <= inner.height()) {
        if (align & Qt::AlignBottom) top = inner.bottom() - block;
        else if (align & Qt::AlignVCenter) top = inner.top() + (inner.height() - block) / 2;
    }
    for (const QString& line : lines) {
        Qt::Alignment across = align & Qt::AlignHorizontal_Mask;
        if (fm.horizontalAdvance(line) > inner.width()) across = Qt::AlignLeft;   // its start shows
        p.drawText(QRectF(inner.left(), top, inner.width(), step), int(across | Qt::AlignTop), line);
        top += step;
    }
}

void drawCellText(QPainter& p, const ReportSheet& sheet, int row, int col, const QRectF& rect, double scale,
                  double dpi) {
    std::string pic = sheet.picture(row, col);
    if (!pic.empty()) {
        QImage img = QImage::fromData(reinterpret_cast<const uchar*>(pic.data()), int(pic.size()));
        if (!img.isNull()) {
            QSizeF s = img.size().scaled(rect.size().toSize(), Qt::KeepAspectRatio);
            QRectF target(rect.center().x() - s.width() / 2, rect.center().y() - s.height() / 2, s.width(), s.height());
            p.drawImage(target, img);
            return;
        }
    }
    std::string text = sheet.text(row, col);
    if (text.empty()) return;
    CellStyle st = sheet.style(row, col);
    // A table shrunk to the paper width shrinks its text with it.
    p.setFont(deviceFont(st.fontName, sheetPoints(st.fontSize) * scale, st.fontStyle & kFontBold, dpi));
    // A little air so that text does not touch the border lines; text that does
    // not fit is cut at the cell's edge rather than written over its neighbours.
    QRectF inner = rect.adjusted(8, 4, -8, -4);
    if (inner.width() <= 0 || inner.height() <= 0) inner = rect;
    const Qt::Alignment align = alignmentFor(st.align);
    const QString lines = cellLines(text);
    const int flags = int(align) | Qt::TextWordWrap;
    p.save();
    p.setClipRect(rect);
    if (QFontMetricsF(p.font(), p.device()).boundingRect(inner, flags, lines).height() <= inner.height())
        p.drawText(inner, flags, lines);
    else
        drawUnwrapped(p, lines, inner, align);
    p.restore();
}

bool mergedAcross(const ReportSheet& sheet, int r1, int c1, int r2, int c2) {
    auto m = sheet.mergeAt(r1, c1);
    return m && m->contains(r2, c2);
}

void drawBorders(QPainter& p, const ReportSheet& sheet, const PageGeometry& g) {
    for (const BorderRun& b : sheet.borders()) {
        const CellRange& r = b.range;
        double left = g.colX[size_t(r.col)], right = g.colX[size_t(r.lastCol() + 1)];
        for (auto [firstIdx, lastIdx] : rowRuns(g, r.row, r.lastRow())) {
            double top = g.rowY.at(g.order[firstIdx]).first;
            auto [lastTop, lastH] = g.rowY.at(g.order[lastIdx]);
            double bottom = lastTop + lastH;
            // The frame closes on every page the range spans.
            if (b.mask & kBorderLeft) p.drawLine(QPointF(left, top), QPointF(left, bottom));
            if (b.mask & kBorderRight) p.drawLine(QPointF(right, top), QPointF(right, bottom));
            if (b.mask & kBorderTop) p.drawLine(QPointF(left, top), QPointF(right, top));
            if (b.mask & kBorderBottom) p.drawLine(QPointF(left, bottom), QPointF(right, bottom));
            // Inner lines stop at merged blocks, which print as one cell.
            if (b.mask & kBorderInnerHorizontal)
                for (size_t i = firstIdx; i < lastIdx; ++i) {
                    int row = g.order[i], next = g.order[i + 1];
                    auto [y, h] = g.rowY.at(row);
                    for (int c = r.col; c <= r.lastCol(); ++c) {
                        if (sheet.columnWidth(c) <= 0 || mergedAcross(sheet, row, c, next, c)) continue;
                        p.drawLine(QPointF(g.colX[size_t(c)], y + h), QPointF(g.colX[size_t(c + 1)], y + h));
                    }
                }
            if (b.mask & kBorderInnerVertical)
                for (int c = r.col; c < r.lastCol(); ++c) {
                    if (sheet.columnWidth(c) <= 0) continue;
                    double x = g.colX[size_t(c + 1)];
                    for (size_t i = firstIdx; i <= lastIdx; ++i) {
                        int row = g.order[i];
                        if (mergedAcross(sheet, row, c, row, c + 1)) continue;
                        auto [y, h] = g.rowY.at(row);
                        p.drawLine(QPointF(x, y), QPointF(x, y + h));
                    }
                }
        }
    }
}

void paintPage(QPainter& p, const ReportSheet& sheet, const SheetLayout& l, size_t pageIndex, double dpi) {
    const SheetPage& page = l.pages[pageIndex];
    PageGeometry g = geometryFor(sheet, l, page);
    const PageSettings& ps = sheet.pageSettings();
    p.save();
    p.setPen(QPen(Qt::black, 2));   // 0.2 mm lines
    if (!sheet.title().empty()) {
        p.setFont(deviceFont(sheet.titleFontName(), sheetPoints(sheet.titleFontSize()), false, dpi));
        QRectF band(ps.marginLeft(), ps.marginTop(), l.printableWidth, std::max(0, l.titleHeight - sheet.titleGap()));
        p.drawText(band, int(Qt::AlignHCenter | Qt::AlignVCenter), cellLines(sheet.title()));
    }
    for (int r : page.rows) {
        auto [y, h] = g.rowY.at(r);
        for (int c = 1; c <= sheet.colCount(); ++c) {
            if (sheet.columnWidth(c) <= 0) continue;
            auto m = sheet.mergeAt(r, c);
            if (m) {
                // A merged block is one cell showing its first cell. A block cut by a
                // page break shows that text only on the page where the block begins
                // (its first visible row); a block in the fixed rows does so on every page.
                if (c != textColOf(sheet, *m)) continue;
                auto runs = rowRuns(g, m->row, m->lastRow());
                auto own = std::find_if(runs.begin(), runs.end(), [&](auto run) { return g.order[run.first] == r; });
                if (own == runs.end()) continue;
                if (r != textRowOf(sheet, *m)) continue;
                auto [lastTop, lastH] = g.rowY.at(g.order[own->second]);
                QRectF rect(g.colX[size_t(m->col)], y, g.colX[size_t(m->lastCol() + 1)] - g.colX[size_t(m->col)],
                            lastTop + lastH - y);
                drawCellText(p, sheet, m->row, m->col, rect, l.scale, dpi);
                continue;
            }
            QRectF rect(g.colX[size_t(c)], y, g.colX[size_t(c + 1)] - g.colX[size_t(c)], h);
            drawCellText(p, sheet, r, c, rect, l.scale, dpi);
        }
    }
    drawBorders(p, sheet, g);
    p.restore();
}

QPageLayout sheetPageLayout(const ReportSheet& sheet) {
    SheetLayout l = sheet.layout();
    int w = l.paperWidth, h = l.paperHeight;
    bool landscape = sheet.pageSettings().landscape();
    if (landscape) std::swap(w, h);   // the paper as it is fed, turned by the layout
    QPageSize size(QSizeF(w / 10.0, h / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Sets up the painter in 0.1 mm from the paper's corner.
double beginTenthMm(QPainter& p, QPagedPaintDevice& device) {
    double dpi = device.logicalDpiX();
    p.scale(dpi / 254.0, device.logicalDpiY() / 254.0);
    return dpi;
}

}  // namespace

void paintSheetPage(QPainter& painter, const ReportSheet& sheet, int pageIndex) {
    SheetLayout l = sheet.layout();
    if (pageIndex < 0 || size_t(pageIndex) >= l.pages.size()) return;
    double dpi = painter.device() ? painter.device()->logicalDpiX() : 254.0;
    paintPage(painter, sheet, l, size_t(pageIndex), dpi);
}

bool renderSheet(const ReportSheet& sheet, QPagedPaintDevice& device, int copies) {
    device.setPageLayout(sheetPageLayout(sheet));
    SheetLayout l = sheet.layout();
    if (!l.paperKnown) qWarning("unknown paper code %d, printed on A4", sheet.pageSettings().paper());
    if (l.pages.empty()) return false;
    QPainter p;
    if (!p.begin(&device)) return false;
    double dpi = beginTenthMm(p, device);
    copies = copiesFor(sheet, copies);
    for (int copy = 0; copy < copies; ++copy)
        for (size_t i = 0; i < l.pages.size(); ++i) {
            if (copy > 0 || i > 0) device.newPage();
            paintPage(p, sheet, l, i, dpi);
        }
    return p.end();
}

namespace {

// Creates (or empties) the file a PDF writer is about to write, readable by its owner only; the
// writer truncates it and keeps the mode.
void preparePrivateFile(const std::string& path) {
    const QString native = qs(nativePath(path));
    QFile f(native);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly)) f.close();
    QFile::setPermissions(native, kOwnerOnly);
}
}  // namespace

bool renderSheetToPdf(const ReportSheet& sheet, const std::string& path) {
    preparePrivateFile(path);
    QPdfWriter writer(qs(nativePath(path)));
    writer.setResolution(600);
    writer.setTitle(qs(sheet.title()));
    return renderSheet(sheet, writer, 1);
}

// ---------------------------------------------------------------------------------------
// Receipts through QPainter (PDF and printer)

namespace {

class PainterReceiptDevice : public ReceiptDevice {
public:
    // Owns the device (QPdfWriter or QPrinter) for the length of the job.
    PainterReceiptDevice(std::unique_ptr<QPagedPaintDevice> device, const ReceiptPaper& paper)
        : device_(std::move(device)) {
        int w = paper.width, h = paper.height;
        if (paper.landscape) std::swap(w, h);
        QPageSize size(QSizeF(w / 10.0, h / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        device_->setPageLayout(QPageLayout(size, paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        ok_ = painter_.begin(device_.get());
        if (ok_) dpi_ = beginTenthMm(painter_, *device_);
    }
    bool ok() const { return ok_; }
    void text(int x, int y, const std::string& t, const ReceiptFont& f) override {
        if (!ok_) return;
        QFont font = fontFor(f);
        painter_.setFont(font);
        // Positions are the top-left of the text, the way receipt layouts measure lines.
        painter_.drawText(QPointF(x, y + QFontMetricsF(font, device_.get()).ascent()), qs(t));
    }
    void line(int x1, int y1, int x2, int y2) override {
        if (!ok_) return;
        painter_.setPen(QPen(Qt::black, 2));
        painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void newPage() override {
        if (ok_) device_->newPage();
    }
    bool finish() override { return ok_ && painter_.end(); }
    int textWidth(const std::string& t, const ReceiptFont& f) override {
        return int(std::ceil(QFontMetricsF(fontFor(f), device_.get()).horizontalAdvance(qs(t))));
    }
    int textHeight(const std::string&, const ReceiptFont& f) override {
        return int(std::ceil(QFontMetricsF(fontFor(f), device_.get()).height()));
    }

private:
    QFont fontFor(const ReceiptFont& f) const { return deviceFont(f.name, f.pointSize, f.bold, dpi_); }
    std::unique_ptr<QPagedPaintDevice> device_;
    QPainter painter_;
    double dpi_ = 254;
    bool ok_ = false;
};

// Text receipts: one column per 2.5 mm, one line per distinct y in order, pages
// separated by a form feed.
class TextReceiptDevice : public ReceiptDevice {
public:
    explicit TextReceiptDevice(std::string path) : path_(std::move(path)) { pages_.emplace_back(); }
    void text(int x, int y, const std::string& t, const ReceiptFont&) override { pages_.back()[y].push_back({x, t}); }
    void line(int x1, int y, int x2, int) override {
        int cols = std::max(1, (x2 - x1) / kColumn);
        pages_.back()[y].push_back({x1, std::string(size_t(cols), '-')});
    }
    void newPage() override { pages_.emplace_back(); }
    bool finish() override {
        std::string out;
        for (size_t p = 0; p < pages_.size(); ++p) {
            if (p > 0) out += '\f';
            for (auto& [y, items] : pages_[p]) {
                std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first < b.first; });
                std::string line;
                int used = 0;
                for (auto& [x, t] : items) {
                    int col = std::max(0, x / kColumn);
                    if (col > used) line.append(size_t(col - used), ' '), used = col;
                    line += t;
                    used += gbkLength(t);
                }
                out += line + "\n";
            }
        }
        return saveOwnerOnly(qs(nativePath(path_)), out);
    }
    int textWidth(const std::string& t, const ReceiptFont&) override { return kColumn * gbkLength(t); }
    int textHeight(const std::string&, const ReceiptFont&) override { return kRecorderLineHeight; }

private:
    static constexpr int kColumn = 25;   // 2.5 mm per character column
    std::string path_;
    std::vector<std::map<int, std::vector<std::pair<int, std::string>>>> pages_;
};

std::unique_ptr<QPrinter> defaultPrinter() {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    // Our positions count from the paper's corner, not from the printer's hardware margin.
    printer->setFullPage(true);
    return printer;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Job files

namespace {

// The job name as a file name: no path separators, no characters Windows forbids, no control
// characters, no leading dot; at most 60 characters.
QString fileNameOfJob(const std::string& jobName) {
    const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    for (QChar ch : qs(jobName).trimmed())
        out += (ch.unicode() < 0x20 || ch.unicode() == 0x7F || forbidden.contains(ch)) ? QChar('_') : ch;
    while (out.startsWith(QChar('.')) || out.startsWith(QChar(' ')))
        out.remove(0, 1);
    if (out.size() > 60)
        out.truncate(out.at(59).isHighSurrogate() ? 59 : 60);
    while (out.endsWith(QChar('.')) || out.endsWith(QChar(' ')))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("打印") : out;
}

}  // namespace

std::string newPdfJobFile(const std::string& folder, const std::string& jobName) {
    if (!createFolder(folder)) return {};
    const DateTime t = now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string base = folder + "\\" + fileNameOfJob(jobName).toStdString() + stamp;
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = base + (n > 1 ? "_" + std::to_string(n) : "") + ".pdf";
        const QString native = qs(nativePath(candidate));
        // Created only when new: a name another job (or program) holds is never written over.
        QFile f(native);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) return candidate;
        if (!QFileInfo::exists(native)) return {};
    }
    return {};
}

bool PdfSink::takeJobFile(const std::string& jobName) {
    if (!perJob_) return true;
    path_ = newPdfJobFile(folder_, jobName);
    return !path_.empty();
}

bool PdfSink::printSheet(const ReportSheet& sheet, int copies, const std::string& jobName) {
    const std::string name = jobName.empty() ? sheet.title() : jobName;
    if (!takeJobFile(name)) return false;
    bool ok;
    preparePrivateFile(path_);
    {
        QPdfWriter writer(qs(nativePath(path_)));
        writer.setResolution(600);
        writer.setTitle(qs(name));
        ok = renderSheet(sheet, writer, copies);
    }
    // A file of its own that holds no job is not left behind.
    if (!ok && perJob_) QFile::remove(qs(nativePath(path_)));
    return ok;
}

bool PdfSink::previewSheet(const ReportSheet& sheet, const std::string& jobName) {
    return printSheet(sheet, 1, jobName);
}

std::unique_ptr<ReceiptDevice> PdfSink::openReceipt(const std::string& documentName, const ReceiptPaper& paper) {
    if (!takeJobFile(documentName)) return nullptr;
    preparePrivateFile(path_);
    auto writer = std::make_unique<QPdfWriter>(qs(nativePath(path_)));
    writer->setResolution(600);
    writer->setTitle(qs(documentName));
    auto dev = std::make_unique<PainterReceiptDevice>(std::move(writer), paper);
    if (!dev->ok()) {
        if (perJob_) QFile::remove(qs(nativePath(path_)));
        return nullptr;
    }
    return dev;
}

// ---------------------------------------------------------------------------------------
// The printer, and the file a job goes to without one

namespace {

void tellPrintedToFile(const std::string& file) {
    messageBox("没有可用的打印机，已打印到文件：\n" + nativePath(file), "", kIconInformation);
}

void tellNotPrinted(const std::string& file) {
    messageBox("没有可用的打印机，打印文件也未能写入：\n" + nativePath(file.empty() ? kPrintFolder : file), "",
               kIconWarning);
}

// A receipt printed to a file: the user hears where it went once it is written.
class FileReceiptDevice : public ReceiptDevice {
public:
    FileReceiptDevice(std::unique_ptr<ReceiptDevice> inner, std::string file)
        : inner_(std::move(inner)), file_(std::move(file)) {}
    void text(int x, int y, const std::string& t, const ReceiptFont& f) override { inner_->text(x, y, t, f); }
    void line(int x1, int y1, int x2, int y2) override { inner_->line(x1, y1, x2, y2); }
    void newPage() override { inner_->newPage(); }
    bool finish() override {
        if (!inner_) return false;   // finished already
        const bool ok = inner_->finish();
        inner_.reset();   // the file is complete once its writer is gone
        if (ok) {
            tellPrintedToFile(file_);
        } else {
            QFile::remove(qs(nativePath(file_)));
            tellNotPrinted(file_);
        }
        return ok;
    }
    int textWidth(const std::string& t, const ReceiptFont& f) override { return inner_->textWidth(t, f); }
    int textHeight(const std::string& t, const ReceiptFont& f) override { return inner_->textHeight(t, f); }

private:
    std::unique_ptr<ReceiptDevice> inner_;
    std::string file_;
};

}  // namespace

bool PrinterSink::printSheet(const ReportSheet& sheet, int copies, const std::string& jobName) {
    auto printer = defaultPrinter();
    if (!printer) {
        if (sheet.layout().pages.empty()) return false;   // nothing to print, with or without a printer
        PdfSink file(PdfSink::FilePerJob{kPrintFolder});
        if (!file.printSheet(sheet, copies, jobName)) {
            tellNotPrinted(file.path());
            return false;
        }
        tellPrintedToFile(file.path());
        return true;
    }
    printer->setDocName(qs(jobName));
    return renderSheet(sheet, *printer, copies);
}

bool PrinterSink::previewSheet(const ReportSheet& sheet, const std::string& jobName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(qs(jobName));
    printer.setPageLayout(sheetPageLayout(sheet));
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(qs(jobName.empty() ? sheet.title() : jobName));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&sheet](QPrinter* target) {
        renderSheet(sheet, *target, 1);
    });
    dialog.exec();
    return true;
}

std::unique_ptr<ReceiptDevice> PrinterSink::openReceipt(const std::string& documentName, const ReceiptPaper& paper) {
    auto printer = defaultPrinter();
    if (!printer) {
        PdfSink file(PdfSink::FilePerJob{kPrintFolder});
        auto dev = file.openReceipt(documentName, paper);
        if (!dev) {
            tellNotPrinted(file.path());
            return nullptr;
        }
        return std::make_unique<FileReceiptDevice>(std::move(dev), file.path());
    }
    printer->setDocName(qs(documentName));
    auto dev = std::make_unique<PainterReceiptDevice>(std::move(printer), paper);
    if (!dev->ok()) return nullptr;
    return dev;
}

bool PreviewSink::printSheet(const ReportSheet& sheet, int, const std::string& jobName) {
    return previewSheet(sheet, jobName);
}

bool TextSink::printSheet(const ReportSheet& sheet, int copies, const std::string& jobName) {
    std::string out = jobDump(sheetJob(sheet, copiesFor(sheet, copies), jobName, false));
    return saveOwnerOnly(qs(nativePath(path_)), out);
}

bool TextSink::previewSheet(const ReportSheet& sheet, const std::string& jobName) {
    return printSheet(sheet, 1, jobName);
}

std::unique_ptr<ReceiptDevice> TextSink::openReceipt(const std::string&, const ReceiptPaper&) {
    return std::make_unique<TextReceiptDevice>(path_);
}

// ---------------------------------------------------------------------------------------
// The program-wide sink

namespace {
std::shared_ptr<PrintSink>& installedSink() {
    static std::shared_ptr<PrintSink> sink;
    return sink;
}
}  // namespace

RecorderSink& printSinkForTests() {
    static RecorderSink recorder;
    return recorder;
}

PrintSink& printSink() {
    if (auto& s = installedSink()) return *s;
    if (testMode()) return printSinkForTests();
    static PrinterSink printer;
    return printer;
}

void setPrintSink(std::shared_ptr<PrintSink> sink) { installedSink() = std::move(sink); }

}  // namespace rt
