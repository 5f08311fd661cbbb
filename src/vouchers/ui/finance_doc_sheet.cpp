/*
 * Lays out one financial document as a report sheet: cells are merged first, then filled with the
 * form's texts, then given heights, fonts, alignment and a border, and last the page settings are
 * set. The print settings arrive largely as texts, and small helpers cut them to the whole numbers
 * the sheet takes. Nothing is kept between calls; the finished sheet is handed back to the caller
 * to print or preview.
 */
#include "vouchers/ui/finance_doc_sheet.h"

#include <cmath>

#include "common/core/grid_report_layout.h"
#include "runtime/data/text_helpers.h"

namespace vouchers {

namespace {

// Cuts toward zero and does not round: 2.9 gives 2 and -2.9 gives -2.
int whole(double x) { return static_cast<int>(std::trunc(x)); }
int whole(const std::string& text) { return whole(rt::textToNumber(text)); }

std::string trimmed(const std::string& t) {
    const char* blanks = " \t\r\n";
    const size_t a = t.find_first_not_of(blanks);
    // Text of blanks alone ends here, since substr would throw on a start of npos.
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(blanks) - a + 1);
}

// The paper setting keeps the start of a list item such as "9 、A4": its leading number counts.
int leadingNumber(const std::string& text) {
    const std::string t = trimmed(text);
    size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    // Text that does not start with a digit gives 0.
    return n == 0 ? 0 : whole(t.substr(0, n));
}

}  // namespace

rt::ReportSheet buildFinanceDocSheet(const FinanceDocSheetInput& in, const FinanceDocPrintSettings& s) {
    rt::ReportSheet sheet;
    sheet.setSource("数据源1");
    sheet.setProvider("通用提供者1");
    sheet.setSize(12, 6);
    const int h = whole(s.rowHeight);
    const FinanceDocPrintSettings defaults;
    const common::ReportFont title = common::fontSetting(s.titleFont, defaults.titleFont);
    const common::ReportFont body = common::fontSetting(s.bodyFont, defaults.bodyFont);

    sheet.merge({1, 1, 1, 6});
    for (int row : {2, 3, 11})
        for (int col : {1, 3, 5}) sheet.merge({row, col, 1, 2});
    // Areas are first row, first column, row count, column count: this one covers rows 4 to 10,
    // and the border below uses the same numbers to frame it.
    sheet.merge({4, 1, 7, 6});
    sheet.merge({12, 1, 1, 6});

    sheet.setText(1, 1, in.unitName + in.title);
    sheet.setText(3, 1, in.partyLabel + "：" + in.party);
    sheet.setText(3, 3, "日期：" + in.year + "年" + in.month + "月" + in.day + "日");
    sheet.setText(3, 5, "单据编号：" + in.number);
    sheet.setText(4, 1, trimmed(in.text));
    sheet.setText(11, 1, "经手人：" + in.handler);
    sheet.setText(11, 3, in.payment ? "收款人：" : "交款人：");
    sheet.setText(11, 5, "制单人：" + in.preparer);
    sheet.setText(12, 1, "备注：" + in.remark);

    sheet.setRowHeight(1, 2 * h);
    sheet.setFont({1, 1, 1, 6}, title.name, whole(title.size * 5), rt::kFontBold);
    sheet.setAlignment({1, 1, 1, 6}, 5);
    // A thin spacer row: a row height of 20 gives 6 here.
    sheet.setRowHeight(2, whole(h / 3.0));
    sheet.setRowHeights(3, 9, h);
    // Covers rows 2 to 11; row 12 gets only its own smaller size below. A body size of 10 gives 40
    // here and 25 there.
    sheet.setFont({2, 1, 10, 6}, body.name, whole(body.size * 4));
    sheet.setFontSize({12, 1, 1, 6}, whole(body.size * 2.5));
    sheet.setBorder({4, 1, 7, 6}, rt::kBorderLeft | rt::kBorderTop | rt::kBorderRight | rt::kBorderBottom);

    rt::PageSettings& page = sheet.pageSettings();
    page.setValue(rt::PageSettings::Paper, leadingNumber(s.paper));
    page.setValue(rt::PageSettings::Orientation, whole(s.orientation));
    page.setValue(rt::PageSettings::Copies, whole(s.copies));
    page.setValue(rt::PageSettings::MarginLeft, whole(s.left));
    page.setValue(rt::PageSettings::MarginRight, whole(s.right));
    page.setValue(rt::PageSettings::MarginTop, whole(s.top));
    page.setValue(rt::PageSettings::MarginBottom, whole(s.bottom));
    return sheet;
}

}  // namespace vouchers
