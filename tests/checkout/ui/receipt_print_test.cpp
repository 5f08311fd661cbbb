// The receipt as the printer control hands it to the print sink: paper, title, headings, lines,
// amounts, footers and page breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkout/ui/receipt_print.h"
#include "printing/printing.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/printer_control.h"
#include "support/temp_dir.h"

namespace {

using checkout::ReceiptKind;

// A receipt is printed through a printer control into the recording sink, and its drawing
// operations are parsed back so that text, position, weight and order can be checked. The flow is
// input and settings file, then printReceiptOn, then the recorded job, then `ops` or `texts`. Keys
// have to be written before printing, because the file is handed over with the print call. Many
// checks go by index or by neighbouring operations, so a new operation in the layout shifts what
// they look at.
struct Op {
    std::string kind, text;
    int x = 0, y = 0;
    bool bold = false;
};

// The recorded operations of every page, in order: "text\tx\ty\tbold\ttext", "line\tx1\ty1\tx2\ty2".
std::vector<Op> ops(const rt::RecordedPage& page) {
    std::vector<Op> out;
    for (const std::string& line : page.lines) {
        std::vector<std::string> f;
        size_t start = 0;
        // Collects the fields that end in a tab; the piece after the last tab is added once the
        // loop is done.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        Op op;
        op.kind = f[0];
        // For a rule, x and y are its starting point, and the end point is not kept.
        op.x = std::stoi(f[1]);
        op.y = std::stoi(f[2]);
        // Weight and content are read for text alone, because those field positions hold the end
        // point in a rule.
        if (op.kind == "text") {
            op.bold = f[3] == "bold";
            op.text = f[4];
        }
        out.push_back(op);
    }
    return out;
}

// Flattens the job into its texts in print order, so checks can ignore page breaks and rules.
std::vector<std::string> texts(const rt::RecordedJob& job) {
    std::vector<std::string> out;
    for (const auto& page : job.pages)
        for (const Op& op : ops(page))
            if (op.kind == "text") out.push_back(op.text);
    return out;
}

class ReceiptTest : public ::testing::Test {
protected:
    void SetUp() override { rt::printSinkForTests().clear(); }

    void set(const char* key, const std::string& value) { ASSERT_TRUE(rt::IniFile::write(path, "小票", key, value)); }

    // The amounts stay the same whatever the number of lines: 20 before discount, 18 due, ratio
    // 0.9. Tests with 0 or 100 lines therefore look at layout, not sums.
    checkout::ReceiptInput bill(int lines = 2) {
        checkout::ReceiptInput in;
        in.billDate = "2026年12月15日 10:30:00";
        in.dateLabel = "开单日期：";
        in.partyName = "王五";
        in.partyLevel = "金卡";
        for (int i = 1; i <= lines; ++i)
            in.lines.push_back({"商品" + std::to_string(i), "L", "1", "个", "10", "10"});
        in.subtotal = "18";
        in.discountRatio = "0.9";
        in.remark = "送货上门";
        in.originalAmount = "20";
        in.amountDue = "18";
        in.cash = "20";
        in.credit = "0";
        in.card = "0";
        in.points = "0";
        in.gift = "0";
        return in;
    }

    // The record is fetched from the sink, so it can still be read after the local printer control
    // is gone. The control must have left its job by the end of the call.
    const rt::RecordedJob& print(const checkout::ReceiptInput& in, ReceiptKind kind = ReceiptKind::bill) {
        rt::PrinterControl printer;
        checkout::printReceiptOn(printer, in, kind, path);
        EXPECT_FALSE(printer.inJob());
        EXPECT_EQ(rt::printSinkForTests().jobs().size(), 1u);
        return *rt::printSinkForTests().lastJob();
    }

    testsupport::TempDir dir;
    std::string path = dir.str() + "\\dycc.ini";
};

// With no keys written, the operations come in a fixed order: title at 0, customer details at 1 to
// 3, headings at 4 to 8, a rule at 9, then the first line at 10.
TEST_F(ReceiptTest, WithoutSettingsItPrintsPortraitOnTheRollInTheFixedLayout) {
    const rt::RecordedJob& job = print(bill());
    EXPECT_EQ(job.kind, "receipt");
    EXPECT_EQ(job.name, "立店软件小票打印系统");
    EXPECT_EQ(job.paperWidth, 1200);
    EXPECT_EQ(job.paperHeight, 2970);
    EXPECT_FALSE(job.landscape);
    ASSERT_EQ(job.pages.size(), 1u);
    const std::vector<Op> all = ops(job.pages[0]);

    const Op& title = all[0];
    EXPECT_EQ(title.text, printing::ReceiptSection::kDefaultTitle);
    EXPECT_EQ(title.y, 50);
    EXPECT_TRUE(title.bold);
    // The bill wording drops the time of day: the input also carries 10:30:00.
    EXPECT_EQ(all[1].text, "时间：2026年12月15日");
    EXPECT_EQ(all[1].x, 50);
    EXPECT_EQ(all[2].text, "名称：王五");
    EXPECT_EQ(all[3].text, "级别：金卡");

    // After the wide name column, the headings step by 165: 385, 550, 715, 880.
    const std::vector<std::pair<std::string, int>> headings = {
        {"品名", 50}, {"数量", 385}, {"单位", 550}, {"单价", 715}, {"金额", 880}};
    for (size_t i = 0; i < headings.size(); ++i) {
        EXPECT_EQ(all[4 + i].text, headings[i].first);
        EXPECT_EQ(all[4 + i].x, headings[i].second);
        EXPECT_EQ(all[4 + i].y, all[4].y);
        EXPECT_TRUE(all[4 + i].bold);
    }
    EXPECT_EQ(all[9].kind, "line");
    EXPECT_EQ(all[9].x, 50);
    EXPECT_EQ(all[10].text, "商品1/L");

    const std::vector<std::string> t = texts(job);
    const auto total = std::find(t.begin(), t.end(), "合计");
    ASSERT_NE(total, t.end());
    // Comparing the whole tail also proves that no remark or footer follows by default. The ratio
    // 0.9 reads 9折, and the discount is 20 - 18 = 2.
    EXPECT_EQ(std::vector<std::string>(total + 1, t.end()),
              (std::vector<std::string>{"18", "折扣比例：9折", "折扣金额：2元", "应收金额：18元", "现收金额：20元",
                                        "挂账金额：0元", "赠送金额：0元", "卡抵金额：0元", "分抵金额：0元"}));
}

TEST_F(ReceiptTest, CheckoutReceiptUsesItsOwnWording) {
    const std::vector<std::string> t = texts(print(bill(1), ReceiptKind::checkout));
    // Whole texts are compared, so 商品1 would not match the bill form 商品1/L, and the time of day
    // has to be printed as well.
    for (const char* s : {"销售时间：2026年12月15日 10:30:00", "单位名称：王五", "客户级别：金卡", "商品名称", "折后金额", "商品1"})
        EXPECT_NE(std::find(t.begin(), t.end(), s), t.end()) << s;
}

TEST_F(ReceiptTest, SwitchesFootersAndCopiesShapeTheEnd) {
    set("标题", "");
    for (const char* k : {"日期", "客户姓名", "客户级别"}) set(k, "假");
    set("备注", "真");
    set("页脚2", "谢谢");
    set("分数", "2");
    const rt::RecordedJob& job = print(bill());
    ASSERT_EQ(job.pages.size(), 2u);
    // A 分数 of 2 records a second page that carries no operations; the receipt itself is on the
    // first.
    EXPECT_TRUE(job.pages[1].lines.empty());
    const std::vector<Op> all = ops(job.pages[0]);
    EXPECT_EQ(all[0].text, "品名");
    // With title and customer details switched off, the headings move up to 20 below the top
    // position of 50.
    EXPECT_EQ(all[0].y, 50 + 20);
    EXPECT_EQ(all.back().text, "谢谢");
    EXPECT_TRUE(all.back().bold);
    // The remark goes before the footer, which closes the receipt.
    EXPECT_EQ(all[all.size() - 2].text, "备注：送货上门");
}

TEST_F(ReceiptTest, PaperOutsideTheListLaysOutOnThePaperTheJobGot) {
    set("纸张", "7");
    const rt::RecordedJob& job = print(bill());
    EXPECT_EQ(job.paperWidth, 1200);
    const std::vector<Op> all = ops(job.pages[0]);
    EXPECT_EQ(all[8].text, "金额");
    // The last heading sits where the default 1200-wide paper puts it, so the unlisted paper
    // number did not disturb the columns.
    EXPECT_EQ(all[8].x, 880);
}

TEST_F(ReceiptTest, CustomPaperAndLandscapeComeFromTheKeys) {
    set("纸张", "3");
    set("宽度", "800");
    set("高度", "1500");
    set("方向", "0");
    const rt::RecordedJob& job = print(bill());
    EXPECT_TRUE(job.landscape);
    // Landscape swaps the sides: 800 by 1500 is recorded as 1500 by 800.
    EXPECT_EQ(job.paperWidth, 1500);
    EXPECT_EQ(job.paperHeight, 800);
}

TEST_F(ReceiptTest, ABillWithoutLinesPrintsTwoRulesTenApartThenTheTotal) {
    const std::vector<Op> all = ops(print(bill(0)).pages[0]);
    const auto rule = std::find_if(all.begin(), all.end(), [](const Op& op) { return op.kind == "line"; });
    ASSERT_NE(rule, all.end());
    // The rules must be neighbours in the record: any operation between them would mean something
    // was printed for the missing lines.
    ASSERT_EQ(rule[1].kind, "line");
    EXPECT_EQ(rule[1].y, rule[0].y + 10);
    EXPECT_EQ(rule[0].x, 50);
    EXPECT_EQ(rule[2].text, "合计");
    EXPECT_EQ(rule[2].y, rule[1].y + 10);
}

TEST_F(ReceiptTest, ALongReceiptOnA5RunsOverPagesAndKeepsEveryLine) {
    set("纸张", "1");
    const rt::RecordedJob& job = print(bill(100));
    // Sizes are in tenths of a millimetre: A5 is 148 by 210 mm, which also gives the limit of 2100
    // below.
    EXPECT_EQ(job.paperWidth, 1480);
    EXPECT_GT(job.pages.size(), 1u);
    const std::vector<std::string> t = texts(job);
    // A count of exactly one catches a line lost at a page break as well as one printed on both
    // sides of it.
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(std::count(t.begin(), t.end(), "商品" + std::to_string(i) + "/L"), 1) << i;
    for (const auto& page : job.pages)
        for (const Op& op : ops(page)) EXPECT_LE(op.y, 2100) << op.text;
}

}  // namespace
