// Composing the printed bill from the bill window's values and the layout keys, and the sheet's
// page arithmetic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkout/core/bill_print.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "support/temp_dir.h"

namespace {

using checkout::BillPrintInput;
using checkout::BillPrintJob;

// Header and footer lines hold their cells in half-width characters ("：" prints as ":").
std::string half(const std::string& s) { return rt::toHalfWidth(s); }

// A retail bill of two lines for 王五, as the bill window shows it.
BillPrintInput retailBill() {
    // Tests copy this bill and change single fields, so a new value here shifts the expected text
    // of several of them. Type 1 in group 1 also decides which phone, footer and shop block they
    // see.
    BillPrintInput in;
    in.billType = 1;
    in.billGroup = 1;
    in.unitName = "示例商店";
    in.caption = "零售单";
    in.settleNote = "上次欠款：0";
    in.billNumber = "XS0001";
    in.partyCaption = "客户名称：";
    in.partyName = "王五";
    in.handler = "李四";
    in.warehouseCaption = "出货仓库：";
    in.warehouseName = "主仓库";
    in.addOn = "加急";
    in.freight = "5";
    in.deposit = "30";
    in.maker = "张三";
    in.partyLevel = "金卡";
    in.cardNumber = "C123";
    in.phone = "010-1234";
    in.region = "华东";
    in.pointsValue = "12.5";
    in.year = "2026";
    in.month = "12";
    in.day = "15";
    in.phoneLabel = "020-9999";
    // Row 0 holds the grid's titles and the goods start at row 1. The column numbers in 表格列号 leave
    // out the leading 货号 cell, so number n reads cell n + 1 of a row: 0 is 商品编号 and 8 is 金额.
    in.lineRows = {
        {"货号", "商品编号", "商品名称", "一级参数", "二级参数", "数量", "单位", "单价", "折扣", "金额"},
        {"H1", "1001", "苹果", "红", "大", "2", "斤", "3.5", "1", "7"},
        {"H2", "1002", "香蕉", "黄", "中", "1", "把", "10", "0.9", "9"},
    };
    return in;
}

class PrintBillTest : public ::testing::Test {
protected:
    // Must stay declared above path, whose initializer reads it; members are built in declaration
    // order. Googletest builds a new fixture for each test, so keys stored by one test don't reach
    // the next.
    testsupport::TempDir dir;
    std::string path = dir.str() + "\\dycc.ini";
    // Returns void because ASSERT_TRUE needs that. A failed write marks the test as failed but
    // only leaves this helper, and the calling test runs on.
    void set(const char* section, const char* key, const std::string& value) {
        ASSERT_TRUE(rt::IniFile::write(path, section, key, value));
    }
    // Uses EXPECT_EQ since a function that returns a value can't hold a fatal assertion; the job
    // comes back even when the result isn't the expected one.
    BillPrintJob compose(const BillPrintInput& in, bool expectOk = true) {
        BillPrintJob job;
        const auto r = checkout::composeBillPrint(in, path, job);
        EXPECT_EQ(r.ok, expectOk) << r.message();
        return job;
    }
};

TEST_F(PrintBillTest, HeaderLinesCarryTheBillAndLineTwoStandsUnderLineOne) {
    const BillPrintJob job = compose(retailBill());
    const std::string& line1 = job.blocks[checkout::kHeaderLine1];
    const std::string& line2 = job.blocks[checkout::kHeaderLine2];
    // rfind with start 0 can match only at the very beginning, so 0 means the line starts with
    // this text, while a match further along gives npos.
    EXPECT_EQ(line1.rfind(half("客户名称：王五"), 0), 0u);
    for (const char* part : {"出货仓库：主仓库", "制单：张三", "编号：XS0001"})
        EXPECT_NE(line1.find(half(part)), std::string::npos) << part;
    EXPECT_EQ(line2.rfind(half("开单日期：2026年12月15日"), 0), 0u);
    for (const char* part : {"经手人：李四", "审核：", "电话：010-1234"})
        EXPECT_NE(line2.find(half(part)), std::string::npos) << part;
    // Only the total lengths are compared, measured by gbkLength, so a change to the padding of
    // one line has to be matched in the other.
    EXPECT_EQ(rt::gbkLength(line1), rt::gbkLength(line2));
    EXPECT_EQ(job.title, "示例商店零售单");
    EXPECT_EQ(job.reconciliationLine, "\r\n上次欠款：0");
    EXPECT_EQ(job.pagingMode, checkout::BillPagingMode::paged);
    // The widths are texts, and there are eleven of them beside the ten columns of the default
    // layout.
    EXPECT_EQ(job.widths.size(), 11u);
    EXPECT_EQ(job.widths[2], "0.19");
}

TEST_F(PrintBillTest, WithoutAPartyNameTheFirstHeaderCellIsBlank) {
    BillPrintInput in = retailBill();
    in.partyName.clear();
    // Copies the string because the composed job is a temporary that is gone after this statement;
    // a reference into its blocks would dangle.
    const std::string line1 = compose(in).blocks[checkout::kHeaderLine1];
    EXPECT_EQ(line1.find(half("客户名称")), std::string::npos);
    // The first character that isn't a space has to be the start of the warehouse cell, so nothing
    // but padding may stand before it.
    EXPECT_EQ(line1.find_first_not_of(' '), line1.find("出货仓库"));
}

TEST_F(PrintBillTest, ApprovalCellFollowsItsItemAndLabel) {
    struct Case {
        const char* item;
        const char* label;
        std::string expected;
    };
    // Numbers 0 to 5 choose addOn, deposit, cardNumber, partyLevel, region and pointsValue. An
    // empty label falls back to a built-in one, as 2 gives 卡号 without a label and 会员 with it. With
    // an empty number or -1 the stored label is ignored and 审核 stays. The blank after 积分 has to be
    // trimmed, or the text wouldn't match.
    const Case cases[] = {
        {"", "签核", "审核："},      {"-1", "签核", "审核："},  {"0", "", "附加：加急"},
        {"1", "", "订金：30"},       {"2", "会员", "会员：C123"}, {"2", "", "卡号：C123"},
        {"3", "", "级别：金卡"},     {"4", "", "区域：华东"},   {"5", " 积分 ", "积分：12.5"},
    };
    // Both keys are rewritten on each pass, since all cases share one settings file and would
    // otherwise inherit the previous label.
    for (const Case& c : cases) {
        set("审核栏", "编号", c.item);
        set("审核栏", "名称", c.label);
        EXPECT_NE(compose(retailBill()).blocks[checkout::kHeaderLine2].find(half(c.expected)), std::string::npos)
            << c.item << " " << c.label;
    }
    set("审核栏", "编号", "7");
    // The label 积分 from the last case is still stored here, so its absence shows that an unlisted
    // number drops the label along with the value.
    const std::string line2 = compose(retailBill()).blocks[checkout::kHeaderLine2];
    for (const char* label : {"审核：", "附加：", "订金：", "卡号：", "级别：", "区域：", "积分："})
        EXPECT_EQ(line2.find(half(label)), std::string::npos) << label;
}

TEST_F(PrintBillTest, FooterAndPhoneFollowTheDocumentType) {
    struct Case {
        int type, group;
        std::vector<std::string> footer;  // parts the footer shows
        std::string phone;                // "" for no phone
    };
    // The group decides the phone: group 1 prints phone, group 2 prints phoneLabel and group 3
    // prints none. The footer depends on the type, as types 1 and 3 share a group but differ in
    // their signature and amount.
    const Case cases[] = {
        {1, 1, {"送货车（牌）：", "收货人(签字)：", "运费：5"}, "电话：010-1234"},
        {3, 1, {"订货人(签字)：", "订金：30"}, "电话：010-1234"},
        {5, 2, {"送货车（牌）：", "送货人(签字)：", "运费：5"}, "电话：020-9999"},
        {7, 2, {"收货人(签字)："}, "电话：020-9999"},
        {11, 3, {"报损原因：", "审批人(签字)："}, ""},
        {12, 3, {"报溢原因：", "审批人(签字)："}, ""},
    };
    for (const Case& c : cases) {
        BillPrintInput in = retailBill();
        in.billType = c.type;
        in.billGroup = c.group;
        const BillPrintJob job = compose(in);
        for (const std::string& part : c.footer)
            EXPECT_NE(job.blocks[checkout::kFooterLine].find(half(part)), std::string::npos) << c.type << part;
        const std::string& line2 = job.blocks[checkout::kHeaderLine2];
        // An empty expectation needs its own branch, because searching for an empty text succeeds
        // at position 0 in any line.
        if (c.phone.empty()) EXPECT_EQ(line2.find(half("电话：")), std::string::npos) << c.type;
        else EXPECT_NE(line2.find(half(c.phone)), std::string::npos) << c.type;
    }
    BillPrintInput transfer = retailBill();
    transfer.billType = 10;
    transfer.billGroup = 3;
    const BillPrintJob job = compose(transfer);
    // Holds for a footer of spaces as well as for an empty one.
    EXPECT_EQ(job.blocks[checkout::kFooterLine].find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(job.blocks[checkout::kHeaderLine2].find(half("电话：")), std::string::npos);
}

TEST_F(PrintBillTest, ShopBlockIsForSalesBillsOnlyAndItsFontForEvery) {
    set("用户信息", "用户有", "a|b|b|b|a|b|b|b|b|a");
    set("用户信息", "用户名", "楷体,12|店|路|网|66668888|手|传|邮|Q|欢迎再来");
    // Flags and names pair up by position, and "a" turns an entry on. Here entries 0, 4 and 9 are
    // on: the font, the phone and the closing words.
    BillPrintJob job = compose(retailBill());
    EXPECT_EQ(job.blocks[checkout::kShopBlock], "电话：66668888  \r\n\r\n欢迎再来");
    EXPECT_EQ(job.blocks[checkout::kShopFont], "楷体,12");

    set("用户信息", "用户有", "a|a|a|b|b|a|b|b|b|b");
    // Entries 1, 2 and 5 are on and follow each other without a separator.
    EXPECT_EQ(compose(retailBill()).blocks[checkout::kShopBlock], "供货单位：店地址：路手机：手");
    set("用户信息", "用户有", "b|a|a|a|a|a|a|a|a|a");
    // The first flag governs the whole block: with "b" there, the nine entries after it print
    // nothing although they are on.
    EXPECT_EQ(compose(retailBill()).blocks[checkout::kShopBlock], "");

    set("用户信息", "用户有", "a|a|a|a|a|a|a|a|a|a");
    BillPrintInput purchase = retailBill();
    purchase.billType = 5;
    purchase.billGroup = 2;
    // Every flag is on, so the empty block can only come from the bill being a purchase; the font
    // is still handed over.
    job = compose(purchase);
    EXPECT_EQ(job.blocks[checkout::kShopBlock], "");
    EXPECT_EQ(job.blocks[checkout::kShopFont], "楷体,12");
}

TEST_F(PrintBillTest, LineMatrixTakesTheNumberedGridColumnsUnderTheTitles) {
    BillPrintJob job = compose(retailBill());
    ASSERT_EQ(job.lines.size(), 3u);
    EXPECT_EQ(job.columnCount, 10);
    EXPECT_EQ(job.lines[0],
              (std::vector<std::string>{"序", "商品名称", "一级参数", "二级参数", "数量", "单位", "单价", "折扣", "金额", "备注"}));
    // The columns 序 and 备注 have titles but no grid column behind them, so their cells stay empty.
    EXPECT_EQ(job.lines[1], (std::vector<std::string>{"", "苹果", "红", "大", "2", "斤", "3.5", "1", "7", ""}));

    set("商品单据设置", "表格列标题", "编号&名称&金额");
    set("商品单据设置", "表格列号", "0&-1&8");
    job = compose(retailBill());
    // Taken from the second goods row: 0 gives 1002, -1 gives an empty cell and 8 gives 9.
    EXPECT_EQ(job.lines[2], (std::vector<std::string>{"1002", "", "9"}));

    // A bill without lines still prints its titles.
    BillPrintInput none = retailBill();
    // Keeps just the title row of the grid. The three titles stored above still apply, which is
    // why 金额 is found at index 2.
    none.lineRows.resize(1);
    job = compose(none);
    ASSERT_EQ(job.lines.size(), 1u);
    EXPECT_EQ(job.lines[0][2], "金额");
}

TEST_F(PrintBillTest, ListsThatDoNotFitTogetherPrintNothingAndNameTheKey) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        int group;
        const char* message;  // nullptr: prints
    };
    // The first two cases set eleven and two column numbers against the ten default titles. The
    // last repeats the three flags of the fourth for group 2, where their count doesn't matter.
    const Case cases[] = {
        {"商品单据设置", "表格列号", "-1&1&2&3&4&5&6&7&8&-1&2", 1, "打印设置有误：表格列号"},
        {"商品单据设置", "表格列号", "-1&1", 1, "打印设置有误：表格列号"},
        {"商品单据设置", "表格列标题", " ", 1, "打印设置有误：表格列标题"},
        {"用户信息", "用户有", "a|a|a", 1, "打印设置有误：用户有"},
        {"用户信息", "用户名", "宋体,11|店", 1, "打印设置有误：用户名"},
        {"用户信息", "用户有", "a|a|a", 2, nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets its own directory, so a bad key from one case can't cause the message
        // expected of another.
        testsupport::TempDir fresh;
        const std::string file = fresh.str() + "\\dycc.ini";
        ASSERT_TRUE(rt::IniFile::write(file, c.section, c.key, c.value));
        BillPrintInput in = retailBill();
        in.billGroup = c.group;
        BillPrintJob job;
        const auto r = checkout::composeBillPrint(in, file, job);
        EXPECT_EQ(r.ok, c.message == nullptr) << c.key << "=" << c.value;
        EXPECT_EQ(r.message(), c.message ? c.message : "") << c.key << "=" << c.value;
        EXPECT_EQ(job.empty(), c.message != nullptr);
    }
}

TEST_F(PrintBillTest, BusyWindowPrintsNothingAndSaysNothing) {
    BillPrintInput in = retailBill();
    in.busy = true;
    BillPrintJob job;
    const auto r = checkout::composeBillPrint(in, path, job);
    // A busy window counts as success, so r.ok alone doesn't tell that there is something to
    // print; job.empty() does.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_TRUE(job.empty());
}

TEST(BillSheetArithmetic, RowsPerPagePageCountAndBlockRows) {
    // Fractions are cut, so 2.5 gives 2, and blanks around a number are ignored. Zero, negative
    // numbers and text that isn't a number give the default of 6.
    const std::pair<const char*, int> rows[] = {{"6", 6}, {"300", 300}, {" 30 ", 30}, {"2.5", 2}, {"0", 6},
                                                {"-3", 6}, {"abc", 6}, {"", 6}};
    for (const auto& [text, expected] : rows) EXPECT_EQ(checkout::billRowsPerPage(text), expected) << text;

    struct Pages {
        int lines, perPage, pages;
    };
    // A begun page counts as a full one: 7 lines at 6 per page need 2, and 1000 at 30 need 34. No
    // lines still make one page, which carries the titles.
    for (const Pages& c : {Pages{0, 6, 1}, Pages{1, 6, 1}, Pages{6, 6, 1}, Pages{7, 6, 2}, Pages{12, 6, 2},
                           Pages{301, 300, 2}, Pages{1000, 30, 34}})
        EXPECT_EQ(checkout::billSheetPageCount(c.lines, c.perPage), c.pages) << c.lines << "/" << c.perPage;

    // Each flag that is on adds one row; with both off, seven rows come on top of the six for
    // goods.
    EXPECT_EQ(checkout::billSheetBlockRows(6, true, true), 15);
    EXPECT_EQ(checkout::billSheetBlockRows(6, false, true), 14);
    EXPECT_EQ(checkout::billSheetBlockRows(6, false, false), 13);
}

TEST_F(PrintBillTest, SheetSettingsReadTheirDefaultsAndStoredForms) {
    // Nothing has been stored yet, so these are the defaults.
    checkout::BillSheetSettings s = checkout::readBillSheetSettings(path);
    EXPECT_EQ(s.tableFont.name, "宋体");
    EXPECT_EQ(s.tableFont.size, 30);
    EXPECT_EQ(s.titleFont.size, 54);
    EXPECT_EQ(s.reconcileFont.size, 27);
    EXPECT_EQ(s.rowsPerPage, 6);
    EXPECT_EQ(s.rowHeight, 60);
    EXPECT_EQ(s.paper, 2);
    EXPECT_EQ(s.amountColumn, 9);
    EXPECT_TRUE(s.reconcileRow);
    EXPECT_TRUE(s.preview);

    set("商品单据设置", "表格金额列号", " -1");
    set("商品单据设置", "纸张", "9");
    set("商品单据设置", "行数", "0");
    set("商品单据设置", "立即打印", "是");
    set("商品单据设置", "对账信息", "否");
    s = checkout::readBillSheetSettings(path);
    // -1 is a valid stored column and survives its leading blank, whereas paper 9 and row count 0
    // are replaced by their defaults.
    EXPECT_EQ(s.amountColumn, -1);
    EXPECT_EQ(s.paper, 2);
    EXPECT_EQ(s.rowsPerPage, 6);
    // The setting is inverted: 是 for printing at once means no preview.
    EXPECT_FALSE(s.preview);
    EXPECT_FALSE(s.reconcileRow);
}

}  // namespace
