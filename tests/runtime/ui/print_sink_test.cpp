// Sheets on real output: PDF page sizes and text order, and the painted lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/test_mode.h"
#include "support/temp_dir.h"

namespace {

using rt::PageSettings;
using rt::ReportSheet;

QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's "Page size: W x H pts", in millimetres.
std::pair<double, double> pdfPageSizeMm(const std::string& path) {
    QString info = runTool("pdfinfo", {QString::fromStdString(path)});
    auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    if (!m.hasMatch()) return {0, 0};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

TEST(PrintSinkPdf, PageSizeFollowsPaperAndOrientation) {
    struct Case { int paper, orientation; double widthMm, heightMm; };
    const Case cases[] = {
        {1086, 0, 205, 90},
        {2, 1, 297, 210},
        {2, 2, 297, 210},
        {2, 0, 210, 297},
        {8, 0, 97, 151},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        ReportSheet s;
        s.setSize(1, 1);
        s.setText(1, 1, "x");
        s.pageSettings().setValue(PageSettings::Paper, c.paper);
        s.pageSettings().setValue(PageSettings::Orientation, c.orientation);
        std::string path = dir.file("p" + std::to_string(c.paper) + "_" + std::to_string(c.orientation) + ".pdf");
        ASSERT_TRUE(rt::PdfSink(path).printSheet(s, 1));
        auto [w, h] = pdfPageSizeMm(path);
        EXPECT_NEAR(w, c.widthMm, 0.5) << c.paper << "/" << c.orientation;
        EXPECT_NEAR(h, c.heightMm, 0.5) << c.paper << "/" << c.orientation;
    }
}

TEST(PrintSinkPdf, TwoPageSheetBreaksWhereAskedAndKeepsTextOrder) {
    ReportSheet s;
    s.setSize(1 + 6, 3);
    s.setText(1, 1, "Code");
    s.setText(1, 2, "Name");
    s.setText(1, 3, "Qty");
    const char* names[] = {"Apple", "Banana", "Cherry", "Damson", "Elder", "Fig"};
    for (int i = 0; i < 6; ++i) {
        s.setText(i + 2, 1, "C" + std::to_string(i + 1));
        s.setText(i + 2, 2, names[i]);
        s.setText(i + 2, 3, std::to_string((i + 1) * 10));
    }
    s.setText(7, 2, "Fig\r\n无花果");               // a line break and CJK text in one cell
    s.setRowHeight(7, 100);                           // with room for both lines
    s.setFixedRows(1);
    s.setBorder({1, 1, 7, 3}, 63);
    s.setTitle("Stock list");
    s.pageSettings().setValue(PageSettings::RowsPerPage, 4);
    s.pageSettings().setValue(PageSettings::MarginLeft, 200);
    s.pageSettings().setValue(PageSettings::MarginTop, 200);

    testsupport::TempDir dir;
    std::string pdf = dir.file("sheet.pdf");
    ASSERT_TRUE(rt::PdfSink(pdf).printSheet(s, 1, "stock"));
    QString info = runTool("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+2\b)"))) << info.toStdString();

    QString text = runTool("pdftotext", {QString::fromStdString(pdf), "-"});
    QStringList pages = text.split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    auto inOrder = [](const QString& page, const QStringList& words) {
        qsizetype at = 0;
        for (const QString& w : words) {
            qsizetype found = page.indexOf(w, at);
            if (found < 0) return false;
            at = found + w.size();
        }
        return true;
    };
    EXPECT_TRUE(inOrder(pages[0], {"Stock list", "Code", "Name", "Qty", "Apple", "Banana", "Cherry", "Damson"}))
        << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("Elder"));
    EXPECT_TRUE(inOrder(pages[1], {"Stock list", "Code", "Name", "Qty", "Elder", "Fig", "无花果"}))
        << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains("Apple"));
}

// Paints page 1 onto an image at 1 px per 0.1 mm, so pixels are sheet units.
QImage paintFirstPage(const ReportSheet& s) {
    QImage img(s.layout().paperWidth, s.layout().paperHeight, QImage::Format_RGB32);
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    QPainter p(&img);
    rt::paintSheetPage(p, s, 0);
    p.end();
    return img;
}

bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

TEST(PrintSinkPaint, BorderMasksDrawTheirLinesAndMergesPrintAsOneCell) {
    // Three columns of 300 from x = 100, three rows of 100 from y = 100.
    auto sheet = [](int mask) {
        ReportSheet s;
        s.setSize(3, 3);
        s.setColumnWidths(1, 3, 300);
        s.setRowHeights(1, 3, 100);
        s.pageSettings().setValue(PageSettings::Paper, 1086);
        s.pageSettings().setValue(PageSettings::MarginLeft, 100);
        s.pageSettings().setValue(PageSettings::MarginTop, 100);
        s.setBorder({1, 1, 3, 3}, mask);
        return s;
    };
    struct Case { int mask; bool frame, innerH, innerV; };
    const Case cases[] = {{15, true, false, false}, {31, true, true, false}, {47, true, false, true}, {63, true, true, true}, {0, false, false, false}};
    for (const Case& c : cases) {
        QImage img = paintFirstPage(sheet(c.mask));
        EXPECT_EQ(dark(img, 100, 250), c.frame) << c.mask;     // left edge
        EXPECT_EQ(dark(img, 550, 400), c.frame) << c.mask;     // bottom edge
        EXPECT_EQ(dark(img, 550, 200), c.innerH) << c.mask;    // between rows 1 and 2
        EXPECT_EQ(dark(img, 400, 250), c.innerV) << c.mask;    // between columns 1 and 2
    }
    ReportSheet merged = sheet(63);
    merged.merge({1, 1, 2, 2});
    QImage img = paintFirstPage(merged);
    EXPECT_FALSE(dark(img, 400, 150));   // no inner line inside the block
    EXPECT_FALSE(dark(img, 250, 200));
    EXPECT_TRUE(dark(img, 700, 150));    // the lines outside it stay
    EXPECT_TRUE(dark(img, 250, 300));
}

// Rows keep their height in print, so a text that wraps to more lines than its cell holds prints
// unwrapped, as the grids show it: its first line whole, where it would print alone, whatever the
// cell's vertical alignment, running on to the cell's edge, with no slice of another line.
TEST(PrintSinkPaint, AWrappedTextTallerThanItsCellPrintsItsFirstLineWhole) {
    // One cell of 600 × 60 at (100, 100): one line of 10 pt text fits, two do not.
    auto sheet = [](const std::string& text, int align) {
        ReportSheet s;
        s.setSize(1, 1);
        s.setColumnWidth(1, 600);
        s.setRowHeight(1, 60);
        s.pageSettings().setValue(PageSettings::Paper, 1086);
        s.pageSettings().setValue(PageSettings::MarginLeft, 100);
        s.pageSettings().setValue(PageSettings::MarginTop, 100);
        s.setText(1, 1, text);
        s.setAlignment({1, 1, 1, 1}, align);
        return s;
    };
    // The first glyph of the line and the cell's full height around it, a little beyond.
    auto firstGlyph = [](const QImage& img) { return img.copy(100, 90, 40, 80); };
    auto inked = [](const QImage& part) {
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (dark(part, x, y)) return true;
        return false;
    };
    std::string many;
    for (int i = 0; i < 60; ++i) many += "田";
    struct Case { std::string text; int align; };
    const Case cases[] = {
        {many, 4}, {many, 7}, {many, 1}, {"田\n田\n田", 4}, {"田\r\n田", 7}, {"田 " + many, 4},
    };
    for (const Case& c : cases) {
        const QImage alone = firstGlyph(paintFirstPage(sheet("田", c.align)));
        ASSERT_TRUE(inked(alone)) << c.align;
        EXPECT_TRUE(firstGlyph(paintFirstPage(sheet(c.text, c.align))) == alone) << c.text << " / " << c.align;
    }
    // A row of dashes after a word break, as the payslips' cut line has, reaches the cell's end
    // rather than wrapping to a line the cell cannot show.
    const QImage line = paintFirstPage(sheet("田田" + std::string(150, '-'), 4));
    EXPECT_TRUE(line.copy(100, 100, 60, 60) == paintFirstPage(sheet("田田", 4)).copy(100, 100, 60, 60));
    EXPECT_TRUE(inked(line.copy(600, 100, 80, 60)));
}

// A merged block whose first column is hidden (a report over a grid that leaves its first column
// out) shows its text once, from its first printed column: on the recorded page and in the PDF.
TEST(PrintSinkMerges, ABlockStartingInAHiddenColumnShowsItsTextAtItsFirstPrintedColumn) {
    ReportSheet s;
    s.setSize(3, 4);
    s.setColumnWidths(1, 4, 300);
    s.setColumnWidth(1, 0);
    s.setText(1, 1, "管理费用多栏明细账");
    s.merge({1, 1, 1, 4});
    s.setText(2, 1, "核算年度：2026年");
    s.merge({2, 1, 1, 3});
    s.setText(2, 4, "核算单位：本店");
    s.setText(3, 1, "2026");
    s.setText(3, 2, "Jan");
    s.setText(3, 3, "Pay");
    s.setText(3, 4, "800");

    rt::RecorderSink recorder;
    ASSERT_TRUE(recorder.printSheet(s, 1, "ledger"));
    ASSERT_EQ(recorder.jobs().size(), 1u);
    ASSERT_FALSE(recorder.jobs()[0].pages.empty());
    EXPECT_EQ(recorder.jobs()[0].pages[0].lines,
              (std::vector<std::string>{"管理费用多栏明细账\t\t", "核算年度：2026年\t\t核算单位：本店", "Jan\tPay\t800"}));

    testsupport::TempDir dir;
    const std::string pdf = dir.file("ledger.pdf");
    ASSERT_TRUE(rt::PdfSink(pdf).printSheet(s, 1, "ledger"));
    const QString text = runTool("pdftotext", {QString::fromStdString(pdf), "-"});
    EXPECT_EQ(text.count("管理费用多栏明细账"), 1) << text.toStdString();
    EXPECT_EQ(text.count("核算年度：2026年"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("核算单位：本店")) << text.toStdString();
    EXPECT_FALSE(text.contains("2026\n")) << text.toStdString();   // the hidden year cell
}

TEST(PrintSinkDefault, TestModeRecordsAndAnInstalledSinkTakesOver) {
    ASSERT_TRUE(rt::testMode());
    ReportSheet s;
    s.setSize(1, 1);
    s.setText(1, 1, "cell");
    rt::printSinkForTests().clear();
    ASSERT_TRUE(rt::printSink().previewSheet(s, "preview job"));
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    EXPECT_TRUE(rt::printSinkForTests().lastJob()->preview);
    std::string dump = rt::printSinkForTests().dump();
    EXPECT_NE(dump.find("--- page 1\ncell\n"), std::string::npos) << dump;

    auto other = std::make_shared<rt::RecorderSink>();
    rt::setPrintSink(other);
    rt::printSink().printSheet(s, 3, "to the other");
    rt::setPrintSink(nullptr);
    EXPECT_EQ(other->jobs().size(), 1u);
    EXPECT_EQ(other->lastJob()->copies, 3);
    EXPECT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    rt::printSinkForTests().clear();
}

TEST(PrintSinkDefault, CopiesComeFromTheCallOrElseThePageSettings) {
    ReportSheet s;
    s.setSize(1, 1);
    s.pageSettings().setValue(PageSettings::Copies, 3);
    struct Case { int asked, printed; };
    for (Case c : {Case{0, 3}, Case{-1, 3}, Case{2, 2}}) {
        rt::RecorderSink rec;
        rec.printSheet(s, c.asked);
        EXPECT_EQ(rec.lastJob()->copies, c.printed) << c.asked;
    }
    s.pageSettings().setValue(PageSettings::Copies, 0);   // never fewer than one
    rt::RecorderSink rec;
    rec.printSheet(s, 0);
    EXPECT_EQ(rec.lastJob()->copies, 1);
}

TEST(PrintSinkText, SheetGoesToATextFileOfTabSeparatedRows) {
    ReportSheet s;
    s.setSize(2, 3);
    s.setText(1, 1, "a");
    s.setText(1, 3, "c");
    s.setText(2, 2, "hidden");
    s.setColumnWidth(2, 0);                 // a width-0 column does not print
    testsupport::TempDir dir;
    ASSERT_TRUE(rt::TextSink(dir.file("sheet.txt")).printSheet(s, 1, "t"));
    QFile f(QString::fromStdString(dir.file("sheet.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString all = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(all.contains("--- page 1\na\tc\n\t\n")) << all.toStdString();
    EXPECT_FALSE(all.contains("hidden"));
}

// The text prints and the sheet templates are the owner's alone as the PDF prints are, under the
// usual umask, new or written over a file others could read.
TEST(PrintSinkText, TextPrintsAndSheetTemplatesAreTheOwnersAlone) {
    const mode_t was = ::umask(022);
    testsupport::TempDir dir;
    ReportSheet s;
    s.setSize(1, 1);
    s.setText(1, 1, "甲");
    {
        QFile readable(QString::fromStdString(dir.file("over.txt")));
        ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
        readable.write("readable by all");
    }
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(dir.file("over.txt")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther));
    EXPECT_TRUE(rt::TextSink(dir.file("sheet.txt")).printSheet(s, 1, "t"));
    EXPECT_TRUE(rt::TextSink(dir.file("over.txt")).printSheet(s, 1, "t"));
    auto receipt = rt::TextSink(dir.file("receipt.txt")).openReceipt("小票", rt::ReceiptPaper{});
    ASSERT_NE(receipt, nullptr);
    receipt->text(0, 0, "甲", rt::ReceiptFont{});
    EXPECT_TRUE(receipt->finish());
    EXPECT_TRUE(s.save(dir.file("template.json")));
    ::umask(was);
    for (const char* name : {"sheet.txt", "over.txt", "receipt.txt", "template.json"})
        EXPECT_EQ(QFileInfo(QString::fromStdString(dir.file(name))).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
            << name;
}

// One file per job: the job name made safe for a file name, the time, and a counter while a name
// is taken. A file already there is never written over.
TEST(PrintJobFiles, EachJobGetsANewSafeNameAndNothingIsOverwritten) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("打印");
    rt::setClockForTests([] { return rt::DateTime{2024, 3, 5, 14, 30, 15}; });
    std::string longName;
    for (int i = 0; i < 70; ++i) longName += "长";
    struct Case {
        std::string job, file;
    } cases[] = {
        {"销售单", "销售单_20240305-143015.pdf"},
        {"销售单", "销售单_20240305-143015_2.pdf"},   // the same job in the same second
        {"销售单", "销售单_20240305-143015_3.pdf"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j_20240305-143015.pdf"},
        {"..\\..\\etc", "_.._etc_20240305-143015.pdf"},
        {std::string("行\n表\t", 8), "行_表_20240305-143015.pdf"},
        {" .隐藏. ", "隐藏_20240305-143015.pdf"},
        {"", "打印_20240305-143015.pdf"},
        {longName, longName.substr(0, 60 * 3) + "_20240305-143015.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        const std::string file = rt::newPdfJobFile(folder, c.job);
        EXPECT_EQ(file, folder + "\\" + c.file);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file("打印/" + c.file))));
    }
    {
        QFile kept(QString::fromStdString(dir.file("打印/日报_20240305-143015.pdf")));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }
    EXPECT_EQ(rt::newPdfJobFile(folder, "日报"), folder + "\\日报_20240305-143015_2.pdf");
    QFile kept(QString::fromStdString(dir.file("打印/日报_20240305-143015.pdf")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    {
        QFile plain(QString::fromStdString(dir.file("plain.txt")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(rt::newPdfJobFile(dir.file("plain.txt/打印"), "x"), "");   // no folder can be made there
    rt::setClockForTests(nullptr);

    // A sink with one file per job keeps every job, and tells which file the last one went to.
    rt::PdfSink perJob(rt::PdfSink::FilePerJob{dir.file("报表")});
    ReportSheet s;
    s.setSize(1, 1);
    s.setText(1, 1, "甲");
    ASSERT_TRUE(perJob.printSheet(s, 1, "库存"));
    const std::string first = perJob.path();
    ASSERT_TRUE(perJob.printSheet(s, 1, "库存"));
    EXPECT_NE(perJob.path(), first);
    EXPECT_GT(QFileInfo(QString::fromStdString(rt::nativePath(first))).size(), 0);
    EXPECT_GT(QFileInfo(QString::fromStdString(rt::nativePath(perJob.path()))).size(), 0);

    // Print files are the owner's alone, like every data file, whichever way the job went.
    const std::string oneFile = dir.file("one.pdf");
    ASSERT_TRUE(rt::PdfSink(oneFile).printSheet(s, 1));
    rt::PdfSink receipts(rt::PdfSink::FilePerJob{dir.file("小票")});
    ASSERT_NE(receipts.openReceipt("小票", rt::ReceiptPaper{}), nullptr);
    for (const std::string& file : {first, perJob.path(), oneFile, receipts.path()})
        EXPECT_EQ(QFileInfo(QString::fromStdString(rt::nativePath(file))).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
            << file;
}

// With no printer installed, a sheet goes to a PDF of its own in 打印 under the data root and an
// information box names it; a sheet with nothing to print makes no file.
TEST(PrintSinkWithoutPrinter, ASheetGoesToAPdfInThePrintFolder) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed on this machine";
    testsupport::TempDir dir;
    const std::string oldRoot = rt::dataRoot();
    rt::setDataRoot(dir.str());
    ReportSheet s;
    s.setSize(2, 2);
    s.setText(1, 1, "商品");
    s.setText(1, 2, "库存");
    s.setText(2, 1, "衬衫");
    s.setText(2, 2, "12");
    rt::PrinterSink printers;
    rt::DialogScript script;
    ASSERT_TRUE(printers.printSheet(s, 1, "库存表"));
    const auto files = rt::listFiles("打印", "库存表_*.pdf", false);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconInformation);
    EXPECT_NE(script.shown()[0].text.find(files[0]), std::string::npos) << script.shown()[0].text;
    const QString text = runTool("pdftotext", {QString::fromStdString(files[0]), "-"});
    for (const char* cell : {"商品", "库存", "衬衫", "12"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell << "\n" << text.toStdString();

    ReportSheet empty;
    EXPECT_FALSE(printers.printSheet(empty, 1, "空表"));
    EXPECT_TRUE(rt::listFiles("打印", "空表*", false).empty());
    EXPECT_EQ(script.shown().size(), 1u);
    rt::setDataRoot(oldRoot);
}

}  // namespace
