// The printed bill as a report sheet: page blocks, line numbers, totals, footers and paging modes,
// as the print sink receives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkout/core/bill_print.h"
#include "checkout/ui/bill_print_sheet.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/print_sink.h"
#include "support/temp_dir.h"

namespace {

using checkout::BillPrintJob;

// Retail bills of 10.5 a line are composed from a temporary settings file and then checked in one
// of two ways. Either the bill is printed and read back from the recording sink as tab-separated
// rows, or the sheet is built directly and its cells, styles and page settings are queried.
// Composing and building both read the file at `path`, so a key has to be written before the call
// that depends on it. The sink is shared by the whole process and is cleared before a test starts.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
// A merged row records its text in its first cell and empty cells after it.
bool endsWith(std::string s, const std::string& suffix) {
    while (!s.empty() && s.back() == '\t') s.pop_back();
    // The size check comes first because the unsigned subtraction after it would wrap for a row
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class BillSheetTest : public ::testing::Test {
protected:
    void SetUp() override { rt::printSinkForTests().clear(); }

    // A failed write ends this helper alone: ASSERT_TRUE returns from `set`, not from the test
    // that called it.
    void set(const char* key, const std::string& value, const char* section = "商品单据设置") {
        ASSERT_TRUE(rt::IniFile::write(path, section, key, value));
    }

    // A retail bill of `lines` lines of 10.5 each, composed with the file's settings.
    BillPrintJob job(int lines) {
        checkout::BillPrintInput in;
        in.billType = 1;
        in.billGroup = 1;
        in.unitName = "示例商店";
        in.caption = "零售单";
        in.settleNote = "本次欠款：0";
        in.partyCaption = "客户名称：";
        in.partyName = "王五";
        // The first entry of lineRows is the heading row, so a bill with no lines still carries
        // one entry.
        in.lineRows.push_back({"货号", "商品编号", "商品名称", "一级参数", "二级参数", "数量", "单位", "单价", "折扣", "金额"});
        for (int i = 1; i <= lines; ++i)
            in.lineRows.push_back({"", std::to_string(1000 + i), "商品" + std::to_string(i), "", "", "1", "个", "10.5", "1",
                                   "10.5"});
        BillPrintJob j;
        // The settings file is read here, so keys set after this call do not reach the composed
        // job.
        EXPECT_TRUE(checkout::composeBillPrint(in, path, j).ok);
        return j;
    }

    // Exactly one job is expected in the sink, so a test that prints more than once has to clear
    // the sink between prints.
    const rt::RecordedJob& print(const BillPrintJob& j) {
        EXPECT_TRUE(checkout::printBillSheet(j));
        EXPECT_EQ(rt::printSinkForTests().jobs().size(), 1u);
        return *rt::printSinkForTests().lastJob();
    }

    testsupport::TempDir dir;
    // Members initialise in declaration order, so `dir` has to stay above `path`, which is built
    // from it.
    std::string path = dir.str() + "\\dycc.ini";
};

// With six lines to a block, seven lines split 6 + 1. Counting from 0, a block holds the title at
// row 0, headings at 3, lines at 4 to 9, the page subtotal at 10, the cumulative total at 11, the
// page footer at 12, then the reconciliation and shop rows.
TEST_F(BillSheetTest, SevenLinesPrintOnTwoNumberedBlocksWithRunningTotals) {
    const rt::RecordedJob& rec = print(job(7));
    EXPECT_EQ(rec.kind, "sheet");
    EXPECT_TRUE(rec.preview);
    EXPECT_EQ(rec.name, "示例商店零售单");
    ASSERT_EQ(rec.pages.size(), 2u);
    for (const auto& page : rec.pages) ASSERT_EQ(page.lines.size(), 15u);
    const auto& p1 = rec.pages[0].lines;
    const auto& p2 = rec.pages[1].lines;

    EXPECT_TRUE(startsWith(p1[0], "示例商店零售单"));
    EXPECT_TRUE(startsWith(p1[1], rt::toHalfWidth("客户名称：王五")));
    EXPECT_TRUE(startsWith(p1[3], "序\t商品名称\t"));
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(startsWith(p1[size_t(3 + i)], std::to_string(i) + "\t商品" + std::to_string(i)));
    // Numbering restarts on a new block: the seventh line of the bill is number 1 here.
    EXPECT_TRUE(startsWith(p2[4], "1\t商品7\t"));
    EXPECT_TRUE(startsWith(p2[5], "\t"));  // the rest of the last block's line rows stay empty

    // The subtotal covers its own page, 6 × 10.5 = 63 and then 10.5, while the cumulative row on
    // the last page gives 63 + 10.5 = 73.5.
    EXPECT_TRUE(startsWith(p1[10], "本页金额小计：" + rt::moneyToCapitals(63)));
    EXPECT_NE(p1[10].find("\t63\t"), std::string::npos);
    EXPECT_TRUE(startsWith(p2[10], "本页金额小计：" + rt::moneyToCapitals(10.5)));
    EXPECT_TRUE(startsWith(p2[11], "金额累计：" + rt::moneyToCapitals(73.5)));
    EXPECT_NE(p2[11].find("\t73.5\t"), std::string::npos);
    EXPECT_TRUE(endsWith(p1[12], "第1页/共2页"));
    EXPECT_TRUE(endsWith(p2[12], "第2页/共2页"));
    // The reconciliation row and the shop block close the sheet.
    EXPECT_TRUE(startsWith(p2[13], " / 本次欠款：0"));
    EXPECT_TRUE(startsWith(p2[14], "供货单位："));
    // A leading tab means an empty first cell: the reconciliation text is left off the first
    // block.
    EXPECT_TRUE(startsWith(p1[13], "\t"));
}

TEST_F(BillSheetTest, WholeBillModePrintsOneBlockOfPageOneOfOne) {
    set("分页方式", "3");
    // Rows are pooled over the recorded pages, because this mode makes one long block and the test
    // leaves open where the paper breaks it.
    const rt::RecordedJob& rec = print(job(7));
    std::vector<std::string> rows;
    for (const auto& page : rec.pages) rows.insert(rows.end(), page.lines.begin(), page.lines.end());
    ASSERT_EQ(rows.size(), 8u + 5u + 2u);  // lines + titles, five fixed rows, reconciliation and shop
    EXPECT_TRUE(startsWith(rows[3], "序\t"));
    EXPECT_TRUE(startsWith(rows[10], "7\t商品7"));
    EXPECT_TRUE(startsWith(rows[11], "金额累计：" + rt::moneyToCapitals(73.5)));
    EXPECT_TRUE(endsWith(rows[12], "第1页/共1页"));
    EXPECT_EQ(rec.details.front(), "border\t4\t1\t9\t10\tleft top right bottom inner-h inner-v");
}

TEST_F(BillSheetTest, EveryLineGetsAPageAndRowsPerPageBelowOneReadsSix) {
    struct Case {
        const char* rowsPerPage;
        int lines;
        size_t pages;
        std::string lastLine;  // first cells of the last page's last line row
    };
    const Case cases[] = {
        {"300", 301, 2, "1\t商品301\t"}, {"0", 7, 2, "1\t商品7\t"}, {"abc", 12, 2, "1\t商品7\t"}, {"30", 0, 1, ""},
    };
    for (const Case& c : cases) {
        rt::printSinkForTests().clear();
        set("行数", c.rowsPerPage);
        set("分页方式", "2");
        const rt::RecordedJob& rec = print(job(c.lines));
        ASSERT_EQ(rec.pages.size(), c.pages) << c.rowsPerPage;
        // The row count comes from the program's own reading of the key, so the footer index R + 6
        // follows the fallback: 12 when R is 6.
        const int R = checkout::billRowsPerPage(c.rowsPerPage);
        const auto& last = rec.pages.back().lines;
        // Index 4 is a page's first line row, which is why 12 lines at six a page show 商品7 there.
        if (!c.lastLine.empty()) EXPECT_TRUE(startsWith(last[4], c.lastLine)) << c.rowsPerPage << ": " << last[4];
        EXPECT_TRUE(endsWith(last[size_t(R + 6)], "页/共" + std::to_string(c.pages) + "页")) << c.rowsPerPage;
    }
}

TEST_F(BillSheetTest, AnAmountColumnOutsideThePrintedOnesKeepsTheLabelsAndShowsNoAmount) {
    for (const char* column : {" -1", "0", "11"}) {
        set("表格金额列号", column);
        const rt::ReportSheet sheet = checkout::buildBillSheet(job(3), checkout::readBillSheetSettings(path));
        // Sheet rows count from 1 and recorded lines from 0, so the subtotal in row 1 + 6 + 4 = 11
        // is the row recorded at index 10.
        const int F = 1, R = 6;
        EXPECT_EQ(sheet.text(F + R + 4, 1), "本页金额小计：") << column;
        EXPECT_EQ(sheet.text(F + R + 5, 1), "金额累计：") << column;
        for (int c = 2; c <= sheet.colCount(); ++c) EXPECT_EQ(sheet.text(F + R + 5, c), "") << column << " " << c;
    }
    set("表格金额列号", "1");
    const rt::ReportSheet sheet = checkout::buildBillSheet(job(3), checkout::readBillSheetSettings(path));
    // Choosing column 1 for the amount pushes the label into the second cell.
    EXPECT_EQ(sheet.text(12, 1), "0");  // 序 holds no amount
    EXPECT_TRUE(startsWith(sheet.text(12, 2), "金额累计："));
}

TEST_F(BillSheetTest, PageSettingsColumnsAndFontsComeFromTheKeys) {
    set("表格字体", "宋体,10");
    set("纸张", "3&3");
    set("方向", "1");
    set("份数", "2");
    const rt::ReportSheet sheet = checkout::buildBillSheet(job(2), checkout::readBillSheetSettings(path));
    EXPECT_EQ(sheet.source(), "数据源1");
    EXPECT_EQ(sheet.provider(), "通用提供者1");
    const rt::PageSettings& p = sheet.pageSettings();
    EXPECT_EQ(p.paper(), 3);
    EXPECT_EQ(p.orientation(), 1);
    EXPECT_EQ(p.copies(), 2);
    EXPECT_EQ(p.marginLeft(), 120);
    EXPECT_EQ(p.marginTop(), 100);
    EXPECT_EQ(p.rowsPerPage(), 15);
    // Asking for a setting one past RowsPerPage yields -1.
    EXPECT_EQ(p.value(rt::PageSettings::RowsPerPage + 1), -1);
    // The default sales widths on ten printed columns: the 0 entry yields no column of its own.
    const int W = sheet.pageWidth();
    // The expected widths truncate to int just as the sheet's do; rounding on one side would break
    // the comparison.
    EXPECT_EQ(sheet.columnWidth(1), int(0.05 * W));
    EXPECT_EQ(sheet.columnWidth(2), int(0.19 * W));
    EXPECT_EQ(sheet.columnWidth(10), int(0.08 * W));
    // 10 × 0.75 = 7.5, and the style stores four times that, 30.
    EXPECT_EQ(sheet.style(5, 2).fontSize, 30);  // 10 pt read as 7.5 pt on the sheet
    EXPECT_EQ(sheet.style(1, 1).fontSize, 54);
    EXPECT_EQ(sheet.style(1, 1).fontStyle, rt::kFontBold);
    EXPECT_EQ(sheet.rowHeight(1), 120);

    set("立即打印", "是");
    set("分页方式", "1");
    // Building the sheet above recorded no job, so the single-job check in `print` still holds
    // without clearing the sink.
    const rt::RecordedJob& rec = print(job(2));
    EXPECT_FALSE(rec.preview);
    EXPECT_EQ(rec.copies, 2);
}

TEST_F(BillSheetTest, ReconciliationAndShopRowsCloseTheSheetInEitherMode) {
    set("对账信息", "否");
    rt::ReportSheet sheet = checkout::buildBillSheet(job(3), checkout::readBillSheetSettings(path));
    // Dropping the reconciliation row shortens the block from 15 to 14 rows and leaves the shop
    // row last.
    EXPECT_EQ(sheet.rowCount(), 6 + 8);
    EXPECT_TRUE(startsWith(sheet.text(sheet.rowCount(), 1), "供货单位："));
    EXPECT_EQ(sheet.rowHeight(sheet.rowCount()), 198);

    set("分页方式", "3");
    sheet = checkout::buildBillSheet(job(3), checkout::readBillSheetSettings(path));
    // Three lines and the headings make 4, the fixed rows add 5 and the shop row 1.
    EXPECT_EQ(sheet.rowCount(), 4 + 5 + 1);
    EXPECT_TRUE(endsWith(sheet.text(9, 1), "第1页/共1页"));
    EXPECT_TRUE(startsWith(sheet.text(10, 1), "供货单位："));

    // Without a shop block (a purchase bill) the reconciliation row is the last row.
    set("对账信息", "是");
    set("分页方式", "2");
    BillPrintJob purchase = job(3);
    purchase.blocks[checkout::kShopBlock].clear();
    sheet = checkout::buildBillSheet(purchase, checkout::readBillSheetSettings(path));
    // The block is back at 15 rows, the same as with a shop block, but its last row now holds the
    // reconciliation text.
    EXPECT_EQ(sheet.rowCount(), 6 + 9);
    // The cell keeps the raw line break, which a recorded row shows as " / ".
    EXPECT_EQ(sheet.text(sheet.rowCount(), 1), "\r\n本次欠款：0");
    EXPECT_EQ(sheet.rowHeight(sheet.rowCount()), 90);
}

TEST_F(BillSheetTest, AnEmptyJobPrintsNothing) {
    // A job with nothing composed counts as success, so callers get true although no job reaches
    // the sink.
    EXPECT_TRUE(checkout::printBillSheet(BillPrintJob{}));
    EXPECT_TRUE(rt::printSinkForTests().jobs().empty());
}

}  // namespace
