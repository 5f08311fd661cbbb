// The printed voucher's layout: its size, where the attachment note goes, the signatures, and the font
// settings it reads as the financial document's sheet does.

#include <gtest/gtest.h>

#include "vouchers/ui/finance_doc_sheet.h"
#include "vouchers/ui/voucher_sheet.h"

namespace voucherstest {
namespace {

using namespace vouchers;

VoucherSheetInput voucherOf(int lines) {
    VoucherSheetInput in;
    in.gridRows = lines + 2;
    for (int i = 1; i <= lines; ++i) in.lines.push_back({"摘要" + std::to_string(i), "现金", "", "1", ""});
    in.year = "2026";
    in.month = "3";
    in.day = "9";
    in.number = "12";
    in.attachments = "4";
    in.maker = "张三";
    in.debitTotal = "8";
    in.creditTotal = "8";
    return in;
}

TEST(VoucherSheet, SizeAndAttachmentNoteFollowTheNumberOfLines) {
    struct Case {
        int lines, rows, noteRow;
    };
    for (const Case& c : std::vector<Case>{{1, 14, 9}, {6, 14, 9}, {7, 15, 7}, {10, 18, 9}}) {
        const rt::ReportSheet s = buildVoucherSheet(voucherOf(c.lines), {});
        EXPECT_EQ(s.rowCount(), c.rows) << c.lines;
        EXPECT_EQ(s.colCount(), 7);
        EXPECT_EQ(s.text(c.noteRow - 2, 7), "附") << c.lines;
        EXPECT_EQ(s.text(c.noteRow, 7), "4") << c.lines;
        EXPECT_EQ(s.text(c.noteRow + 1, 7), "张") << c.lines;
        EXPECT_EQ(s.text(6 + c.lines, 1), "摘要" + std::to_string(c.lines));
        EXPECT_EQ(s.text(c.rows - 1, 1), "金  额  合  计");
        EXPECT_EQ(s.text(c.rows - 1, 4), "8");
    }
}

// A font setting without a usable size prints in the size of that key's default, as the
// financial document's sheet does.
TEST(VoucherSheet, AFontWithoutASizeTakesTheDefaultsSize) {
    VoucherPrintSettings st;
    st.titleFont = "楷体";
    st.bodyFont = "仿宋,";
    const rt::ReportSheet s = buildVoucherSheet(voucherOf(2), st);
    EXPECT_EQ(s.style(1, 1).fontName, "楷体");
    EXPECT_EQ(s.style(1, 1).fontSize, 56);        // 14 pt × 4
    EXPECT_EQ(s.style(7, 1).fontSize, 36);        // 12 pt × 3
    FinanceDocPrintSettings fs;
    fs.titleFont = "楷体";
    fs.bodyFont = "仿宋,";
    const rt::ReportSheet doc = buildFinanceDocSheet({}, fs);
    EXPECT_EQ(doc.style(1, 1).fontName, "楷体");
    EXPECT_EQ(doc.style(1, 1).fontSize, 70);      // 14 pt × 5
    EXPECT_EQ(doc.style(2, 1).fontSize, 44);      // 11 pt × 4
}

TEST(VoucherSheet, HeaderRowsAndSignatures) {
    VoucherSheetInput in = voucherOf(2);
    in.supervisor = "王";
    const rt::ReportSheet s = buildVoucherSheet(in, {});
    EXPECT_EQ(s.text(1, 1), "记帐凭证");
    EXPECT_EQ(s.text(3, 1), std::string(36, '='));
    EXPECT_EQ(s.text(4, 2), "   2026  年  3  月  9  日");
    EXPECT_EQ(s.text(4, 5), " 第  12  号    ");
    EXPECT_EQ(s.text(5, 2), "会计科目");
    EXPECT_EQ(s.text(6, 3), "明细科目");
    EXPECT_EQ(s.text(14, 1), "会计主管：王      出纳：" + std::string(13, ' ') + "审核：" + std::string(13, ' ') +
                                 " 制单：张三");
    EXPECT_EQ(s.style(1, 1).fontSize, 56);  // 14 pt title × 4
    EXPECT_EQ(s.rowHeight(1), 120);
    EXPECT_EQ(s.rowHeight(14), 72);
}

}  // namespace
}  // namespace voucherstest
