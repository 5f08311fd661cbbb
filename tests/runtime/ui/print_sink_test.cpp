// Sheets on real output: PDF page sizes and text order, and the painted lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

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

}  // namespace
