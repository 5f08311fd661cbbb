// Receipts through PrinterControl: positions, paper, paging and the backends.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <filesystem>

#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/printer_control.h"
#include "runtime/ui/window.h"
#include "support/temp_dir.h"

namespace {

using rt::PrinterControl;

// A control wired to a recording sink for one test. The sink is declared first, so it is destroyed
// after the printer that holds a pointer to it. Both accessors dereference the last recorded job,
// so call them only once a job has been printed; ops() throws for a page that does not exist.
struct Receipt {
    rt::RecorderSink sink;
    PrinterControl printer;
    Receipt() { printer.setSink(&sink); }
    const rt::RecordedJob& job() const { return *sink.lastJob(); }
    const std::vector<std::string>& ops(size_t page = 0) const { return job().pages.at(page).lines; }
};

TEST(PrinterControlRecorder, WriteAndWriteLineMoveThePositionAsReceiptsExpect) {
    Receipt r;
    r.printer.setDocumentName("receipt");
    r.printer.setUnit(1);
    ASSERT_TRUE(r.printer.beginJob(false, false, PrinterControl::kPaperRoll, 0, 0, 0));

    // Steps run in order on one printer, so each expected position builds on the rows before it.
    // The text 合计 is four GBK bytes, 4 x 15 = 60, which takes x from 300 to 360; the
    // writeLine(12.5) after it prints at 360 and then returns x to 300, the last x that was set.
    struct Step { std::function<void(PrinterControl&)> act; int x, y; };
    const Step steps[] = {
        {[](PrinterControl& p) { p.setPosition(100, 200); }, 100, 200},
        {[](PrinterControl& p) { p.write("AB"); }, 130, 200},             // 15 per GBK byte
        {[](PrinterControl& p) { p.writeLine("C"); }, 100, 240},          // down one line, back to the set x
        {[](PrinterControl& p) { p.setPosition(300); }, 300, 240},        // x alone keeps y
        {[](PrinterControl& p) { p.write("合计"); }, 360, 240},
        {[](PrinterControl& p) { p.writeLine(12.5); }, 300, 280},
        {[](PrinterControl& p) { p.setPosition(-45.9, 320.7); }, -45, 320},   // truncated, negatives kept
        {[](PrinterControl& p) { p.writeLine("wide title"); }, -45, 360},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(r.printer);
        EXPECT_EQ(r.printer.x(), steps[i].x) << "step " << i;
        EXPECT_EQ(r.printer.y(), steps[i].y) << "step " << i;
    }
    // Bold is switched on only after the table has run, so the recorded style must change from
    // regular to bold at the last text and not earlier.
    r.printer.setBold(true);
    r.printer.setPosition(100, 400);
    r.printer.write("B");
    // The fractional 450.9 must be recorded as 450, the same truncation that setPosition shows
    // above.
    r.printer.drawLine(50, 450.9, 1150, 450);
    EXPECT_TRUE(r.printer.endJob());
    // Each text carries the point where it started, not where it left the position: "C" is at
    // 130,200 although writeLine then moved to 100,240. Calls to setPosition leave no entry of
    // their own.
    EXPECT_EQ(r.ops(), (std::vector<std::string>{
                           "text\t100\t200\tregular\tAB",
                           "text\t130\t200\tregular\tC",
                           "text\t300\t240\tregular\t合计",
                           "text\t360\t240\tregular\t12.5",
                           "text\t-45\t320\tregular\twide title",
                           "text\t100\t400\tbold\tB",
                           "line\t50\t450\t1150\t450",
                       }));
    EXPECT_EQ(r.job().name, "receipt");
    // Width counts GBK bytes: two characters are four bytes, 4 x 15 = 60. Counting the UTF-8 bytes
    // of the source string would give 90.
    EXPECT_EQ(r.printer.textWidth("品名"), 60);
    EXPECT_EQ(r.printer.textHeight("x"), 40);
}

TEST(PrinterControlRecorder, AWindowFindsItsPrinterByName) {
    QWidget window;
    // Parented to the window, which deletes it, so the test does not.
    auto* printer = new PrinterControl(&window);
    printer->setObjectName("打印机1");
    EXPECT_EQ(rt::find<PrinterControl>(&window, "打印机1"), printer);
}

TEST(PrinterControlRecorder, PaperKindsSizesAndOrientation) {
    // w and h go into beginJob; paperW and paperH are what the job must record, in tenths of a
    // millimetre. Landscape swaps the sides: A5 given as 1480 x 2100 with orientation 1 is
    // recorded as 2100 x 1480.
    struct Case { int kind, orientation; double w, h; bool custom; int paperW, paperH; bool landscape; };
    const Case cases[] = {
        {PrinterControl::kPaperA4, 0, 2100, 2970, false, 2100, 2970, false},
        {PrinterControl::kPaperA4, 0, 0, 0, false, 2100, 2970, false},       // 0 x 0: the kind's size
        {PrinterControl::kPaperA5, 0, 0, 0, false, 1480, 2100, false},
        {PrinterControl::kPaperRoll, 0, 1200, 2970, false, 1200, 2970, false},
        {PrinterControl::kPaperRoll, 0, 0, 0, false, 1200, 2970, false},
        {PrinterControl::kPaperCustom, 0, 800, 1500, true, 800, 1500, false},
        {PrinterControl::kPaperCustom, 0, 0, 0, true, 800, 1500, false},
        {PrinterControl::kPaperA5, 1, 1480, 2100, false, 2100, 1480, true},  // 1 is landscape
        {PrinterControl::kPaperA5, 2, 1480, 2100, false, 1480, 2100, false},
    };
    for (const Case& c : cases) {
        // A new printer for each case keeps a custom paper defined for one row from reaching the
        // next.
        Receipt r;
        // Defined before beginJob because the 0 x 0 custom row has no other source for its 800 x
        // 1500.
        if (c.custom) r.printer.defineCustomPaper("自定义数据", 800, 1500, 50, 50, 50, 50);
        ASSERT_TRUE(r.printer.beginJob(false, false, c.kind, c.orientation, c.w, c.h));
        r.printer.endJob();
        // The label leaves out w and h, so the two A4 rows print the same one when they fail.
        EXPECT_EQ(r.job().paperWidth, c.paperW) << c.kind << "/" << c.orientation;
        EXPECT_EQ(r.job().paperHeight, c.paperH) << c.kind << "/" << c.orientation;
        EXPECT_EQ(r.job().landscape, c.landscape) << c.kind << "/" << c.orientation;
    }
}

TEST(PrinterControlRecorder, LongReceiptContinuesOnANewPageWithoutLosingALine) {
    Receipt r;
    r.printer.defineCustomPaper("自定义数据", 800, 300, 50, 50, 50, 50);
    ASSERT_TRUE(r.printer.beginJob(false, false, PrinterControl::kPaperCustom, 0, 800, 300));
    r.printer.setPosition(50, 50);
    for (int i = 1; i <= 9; ++i) r.printer.writeLine("L" + std::to_string(i));
    // After nine lines y is 50 + 9 x 40 = 410. The second page is shifted by 200, since L6 at 250
    // lands on 50, so this line must land on 210, directly below L9.
    r.printer.drawLine(50, r.printer.y(), 750, r.printer.y());
    r.printer.endJob();
    // 200 of usable height holds five 40-high lines from y = 50 (the last ends at 250).
    ASSERT_EQ(r.job().pages.size(), 2u);
    EXPECT_EQ(r.ops(0), (std::vector<std::string>{"text\t50\t50\tregular\tL1", "text\t50\t90\tregular\tL2",
                                                 "text\t50\t130\tregular\tL3", "text\t50\t170\tregular\tL4",
                                                 "text\t50\t210\tregular\tL5"}));
    EXPECT_EQ(r.ops(1), (std::vector<std::string>{"text\t50\t50\tregular\tL6", "text\t50\t90\tregular\tL7",
                                                 "text\t50\t130\tregular\tL8", "text\t50\t170\tregular\tL9",
                                                 "line\t50\t210\t750\t210"}));
    EXPECT_EQ(r.printer.y(), 410);   // the caller's y keeps running

    // A receipt that fits stays on one page, and an explicit new page still works.
    Receipt shortOne;
    shortOne.printer.beginJob(false, false, PrinterControl::kPaperA4, 0, 0, 0);
    shortOne.printer.setPosition(50, 50);
    shortOne.printer.writeLine("only");
    // The page opened here gets no text, yet it still counts as a page of the job.
    shortOne.printer.newPage();
    shortOne.printer.endJob();
    EXPECT_EQ(shortOne.job().pages.size(), 2u);
    EXPECT_TRUE(shortOne.job().pages[1].lines.empty());
}

TEST(PrinterControlBackends, TextAndPdfReceiptsHoldTheLines) {
    testsupport::TempDir dir;
    {
        rt::TextSink text(dir.file("receipt.txt"));
        PrinterControl p;
        p.setSink(&text);
        ASSERT_TRUE(p.beginJob(false, false, PrinterControl::kPaperRoll, 0, 0, 0));
        p.setPosition(50, 50);
        p.write("品名");
        // Only x changes, so both words share a row. 品名 starts at column 2 and takes four columns,
        // which leaves 16 blanks before column 22.
        p.setPosition(550);
        p.writeLine("金额");
        // writeLine would return to x 550; this moves the next line to the left edge and keeps the
        // y it advanced to.
        p.setPosition(0);
        p.writeLine("苹果");
        ASSERT_TRUE(p.endJob());
        QFile f(QString::fromStdString(dir.file("receipt.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // One column per 2.5 mm: x 50 is column 2, x 550 column 22.
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), "  品名                金额\n苹果\n");
    }
    {
        rt::PdfSink pdf(dir.file("receipt.pdf"));
        PrinterControl p;
        p.setSink(&pdf);
        // The margins leave 300 of the 400 height, room for seven 40-high lines, so 20 lines need
        // three pages.
        p.defineCustomPaper("自定义数据", 800, 400, 50, 50, 50, 50);
        ASSERT_TRUE(p.beginJob(false, false, PrinterControl::kPaperCustom, 0, 0, 0));
        p.setPosition(50, 50);
        for (int i = 1; i <= 20; ++i) p.writeLine("Line " + std::to_string(i));
        ASSERT_TRUE(p.endJob());
        QProcess tool;
        // The "-" sends the text to standard output. pdftotext must be on the PATH: if it cannot
        // start, waitForFinished returns false and the test fails.
        tool.start("pdftotext", {QString::fromStdString(dir.file("receipt.pdf")), "-"});
        ASSERT_TRUE(tool.waitForFinished(20000));
        QString text = QString::fromUtf8(tool.readAllStandardOutput());
        // pdftotext ends each page with a form feed, which makes them a page count.
        EXPECT_GE(text.count(QChar('\f')), 2) << text.toStdString();    // it ran onto further pages
        for (int i = 1; i <= 20; ++i)
            EXPECT_TRUE(text.contains(QRegularExpression("\\bLine " + QString::number(i) + "\\b"))) << i;
    }
}

// The lines pdftotext reads from a PDF, blanks inside a line made one and empty lines left out.
std::vector<std::string> pdfLines(const std::string& file) {
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(rt::nativePath(file)), "-"});
    // An ASSERT cannot be used in a function that returns a value, so the failure comes back as a
    // line that shows up in the caller's comparison.
    if (!tool.waitForFinished(20000)) return {"pdftotext did not run"};
    std::vector<std::string> lines;
    // simplified() treats the form feed as white space too, so page ends add no lines.
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n'))
        if (!line.simplified().isEmpty())
            lines.push_back(line.simplified().toStdString());
    return lines;
}

// With no printer installed (the offscreen platform has none) a receipt is not lost: each job goes
// to a PDF of its own in 打印 under the data root, and an information box names the file.
TEST(PrinterControlWithoutPrinter, EachReceiptGoesToAPdfOfItsOwnInThePrintFolder) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed on this machine";
    testsupport::TempDir dir;
    const std::string oldRoot = rt::dataRoot();
    rt::setDataRoot(dir.str());
    // A frozen clock gives both jobs the same time stamp, which forces the name clash that the _2
    // suffix resolves.
    rt::setClockForTests([] { return rt::DateTime{2024, 3, 5, 14, 30, 15}; });
    rt::PrinterSink printers;
    rt::DialogScript script;
    const std::vector<std::string> lines{"立店销售小票", "衬衫 2 件 120.00", "合计：120.00", "谢谢惠顾"};
    for (int job = 0; job < 2; ++job) {
        PrinterControl p;
        p.setSink(&printers);
        p.setDocumentName("销售小票");
        ASSERT_TRUE(p.beginJob(false, false, PrinterControl::kPaperRoll, 0));
        p.setPosition(50, 50);
        for (const auto& line : lines)
            p.writeLine(line);
        ASSERT_TRUE(p.endJob());
    }
    rt::setClockForTests(nullptr);

    // Document name, date and time, then a suffix for the second job. The comparison depends on
    // order, with the plain name first.
    const std::vector<std::string> expected{"销售小票_20240305-143015.pdf", "销售小票_20240305-143015_2.pdf"};
    std::vector<std::string> files;
    for (const std::string& f : rt::listFiles(dir.file("打印"), "*.pdf", false))
        files.push_back(std::filesystem::path(f).filename().string());
    EXPECT_EQ(files, expected);
    ASSERT_EQ(script.shown().size(), 2u);
    // The EXPECT on the names does not stop the test, so the loop is also bounded by the files
    // really found.
    for (size_t i = 0; i < expected.size() && i < files.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        const std::string file = dir.file("打印/" + expected[i]);
        EXPECT_EQ(script.shown()[i].icon, rt::kIconInformation);
        EXPECT_NE(script.shown()[i].text.find(file), std::string::npos) << script.shown()[i].text;
        // An exact match of the four lines also shows that neither job wrote into the other's
        // file.
        EXPECT_EQ(pdfLines(file), lines);
    }
    rt::setDataRoot(oldRoot);
}

}  // namespace
