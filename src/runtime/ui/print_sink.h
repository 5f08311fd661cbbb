#pragma once
// Where printed output goes. Report sheets, grid print and receipts all hand
// their pages to a PrintSink:
//   - PrinterSink: the default printer, no dialog (without one, a PDF in the print folder);
//   - PreviewSink: a QPrintPreviewDialog;
//   - PdfSink: a PDF file, or one new file per job;
//   - TextSink: plain text (receipts: one column per 2.5 mm; sheets: tab-separated rows);
//   - RecorderSink: keeps every job in memory for tests, as text.
// In test mode (SHOPDESK_TEST_MODE=1) the default sink is a recorder.
//
// All positions handed to a sink are 0.1 mm from the paper's top-left corner.

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace rt {

class ReportSheet;

// The font a receipt line is written in. Size in points.
struct ReceiptFont {
    std::string name = "宋体";
    double pointSize = 9;
    bool bold = false;
};

// A receipt page: width and height in 0.1 mm, already oriented.
struct ReceiptPaper {
    int width = 1200, height = 2970;
    bool landscape = false;
};

// Drawing surface for a receipt. Coordinates are page-relative, 0.1 mm.
class ReceiptDevice {
public:
    virtual ~ReceiptDevice() = default;
    virtual void text(int x, int y, const std::string& text, const ReceiptFont& font) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    virtual void newPage() = 0;
    virtual bool finish() = 0;                                   // false: the job failed
    virtual int textWidth(const std::string& text, const ReceiptFont& font) = 0;
    virtual int textHeight(const std::string& text, const ReceiptFont& font) = 0;
};

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Prints the sheet `copies` times, without a dialog; 0 or less takes the copies of the
    // sheet's page settings. False when nothing could be printed.
    virtual bool printSheet(const ReportSheet& sheet, int copies, const std::string& jobName = "") = 0;
    // Shows the sheet for preview (the recorder records it as a preview job).
    virtual bool previewSheet(const ReportSheet& sheet, const std::string& jobName = "") = 0;
    // Opens a receipt job; nullptr when the sink cannot print.
    virtual std::unique_ptr<ReceiptDevice> openReceipt(const std::string& documentName, const ReceiptPaper& paper) = 0;
};

// ---- the recorder ----
struct RecordedPage {
    std::string title;         // sheets: the title printed above the table, "" without one
    // Sheets: one line per printed row, cells joined by '\t' (merged cells show
    // their text once, in the first printed column of the merge). Receipts: one line per
    // operation, "text\tx\ty\tbold\ttext", "line\tx1\ty1\tx2\ty2".
    std::vector<std::string> lines;
};

struct RecordedJob {
    std::string kind;          // "sheet" or "receipt"
    std::string name;
    bool preview = false;
    int copies = 1;
    int paperWidth = 0, paperHeight = 0;   // 0.1 mm, oriented
    bool landscape = false;
    // Sheets: each border run as "border\trow\tcol\trows\tcols\tparts", the parts
    // among "left top right bottom inner-h inner-v"; and each distinct font used
    // as "font\tname\t<pt>pt[\tbold]".
    std::vector<std::string> details;
    std::vector<RecordedPage> pages;
    std::vector<std::string> notes;        // e.g. an unknown paper code
};

class RecorderSink : public PrintSink {
public:
    bool printSheet(const ReportSheet& sheet, int copies, const std::string& jobName = "") override;
    bool previewSheet(const ReportSheet& sheet, const std::string& jobName = "") override;
    std::unique_ptr<ReceiptDevice> openReceipt(const std::string& documentName, const ReceiptPaper& paper) override;

    const std::vector<RecordedJob>& jobs() const { return jobs_; }
    const RecordedJob* lastJob() const { return jobs_.empty() ? nullptr : &jobs_.back(); }
    // Every job as text: a header line per job, "--- page N" before each page.
    std::string dump() const;
    void clear() { jobs_.clear(); }

private:
    friend class RecorderReceiptDevice;
    bool recordSheet(const ReportSheet& sheet, int copies, const std::string& jobName, bool preview);
    std::vector<RecordedJob> jobs_;
};

// ---- real output ----

// Where jobs go when no printer is installed: this folder under the data root (a program path).
inline constexpr const char* kPrintFolder = "打印";

// A PDF file of its own for one print job, in `folder` (a program path, made when missing): the
// job name with every character a file name cannot hold made '_', then the date and time of
// now(): "销售单_20240305-143015.pdf"; "_2", "_3" … go before ".pdf" while a name is taken. The
// file is created empty, so no other job takes the name, and an existing file is never touched.
// The program path of the file, or "" when the folder cannot be made or written.
std::string newPdfJobFile(const std::string& folder, const std::string& jobName);

class PdfSink : public PrintSink {
public:
    // Every job into the one file `path`, replacing it.
    explicit PdfSink(std::string path) : path_(std::move(path)) {}
    // Every job into a new file of its own in `folder` (newPdfJobFile).
    struct FilePerJob {
        std::string folder;
    };
    explicit PdfSink(FilePerJob perJob) : folder_(std::move(perJob.folder)), perJob_(true) {}
    bool printSheet(const ReportSheet& sheet, int copies, const std::string& jobName = "") override;
    bool previewSheet(const ReportSheet& sheet, const std::string& jobName = "") override;
    std::unique_ptr<ReceiptDevice> openReceipt(const std::string& documentName, const ReceiptPaper& paper) override;
    // The file of the last job (with one file per job, "" before the first).
    const std::string& path() const { return path_; }
private:
    bool takeJobFile(const std::string& jobName);
    std::string path_, folder_;
    bool perJob_ = false;
};

// Prints on the default printer. With no printer installed a job is not lost: it goes to a PDF of
// its own in kPrintFolder, and an information box names the file (a warning box when even that
// file cannot be written).
class PrinterSink : public PrintSink {
public:
    bool printSheet(const ReportSheet& sheet, int copies, const std::string& jobName = "") override;
    bool previewSheet(const ReportSheet& sheet, const std::string& jobName = "") override;
    std::unique_ptr<ReceiptDevice> openReceipt(const std::string& documentName, const ReceiptPaper& paper) override;
};

// Printing from a preview goes to the default printer; receipts print directly.
class PreviewSink : public PrinterSink {
public:
    bool printSheet(const ReportSheet& sheet, int copies, const std::string& jobName = "") override;
};

class TextSink : public PrintSink {
public:
    explicit TextSink(std::string path) : path_(std::move(path)) {}
    bool printSheet(const ReportSheet& sheet, int copies, const std::string& jobName = "") override;
    bool previewSheet(const ReportSheet& sheet, const std::string& jobName = "") override;
    std::unique_ptr<ReceiptDevice> openReceipt(const std::string& documentName, const ReceiptPaper& paper) override;
private:
    std::string path_;
};

// ---- the program-wide sink ----
// The recorder in test mode, the printer otherwise, unless replaced.
PrintSink& printSink();
void setPrintSink(std::shared_ptr<PrintSink> sink);   // nullptr restores the default
// The recorder used by default in test mode (always available).
RecorderSink& printSinkForTests();

// ---- rendering, shared by the QPainter sinks ----
// Paints page `pageIndex` (0-based) of the sheet's layout. The painter must be
// set up in 0.1 mm with the origin at the paper's top-left corner.
void paintSheetPage(QPainter& painter, const ReportSheet& sheet, int pageIndex);
// Renders every page of the sheet onto a paged device (QPrinter, QPdfWriter),
// setting its page size and orientation from the sheet's page settings.
bool renderSheet(const ReportSheet& sheet, QPagedPaintDevice& device, int copies = 0);
bool renderSheetToPdf(const ReportSheet& sheet, const std::string& path);

} // namespace rt
