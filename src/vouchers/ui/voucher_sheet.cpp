/*
 * Turns a voucher into a one-page report sheet. The look is read from an ini section, with the
 * struct's own values as fallbacks, and the sheet is then filled from the top down, after which
 * page settings, column widths and row heights are applied. Row positions follow from the grid's
 * row count, the last two rows being held for totals and signatures. Nothing is kept between
 * calls.
 */
#include "vouchers/ui/voucher_sheet.h"

#include <algorithm>
#include <cmath>

#include "common/core/grid_report_layout.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace vouchers {

namespace {

// The cast drops a fraction, so "60.9" becomes 60.
int wholeNumberOf(const std::string& text) { return static_cast<int>(rt::textToNumber(text)); }

std::string signaturePart(const std::string& label, const std::string& name) {
    return name.empty() ? label + std::string(13, ' ') : label + name + std::string(6, ' ');
}

}  // namespace

VoucherPrintSettings readVoucherPrintSettings(const std::string& iniPath) {
    VoucherPrintSettings s;
    // The field is fallback and target at once: its initial value goes in as the default and the
    // result replaces it.
    auto read = [&](const char* key, std::string& value) { value = rt::IniFile::read(iniPath, kPrintSection, key, value); };
    read("标题", s.title);
    read("行高", s.rowHeight);
    read("字体", s.titleFont);
    read("字体大小", s.bodyFont);
    read("纸型", s.paper);
    read("打印方向", s.orientation);
    read("左", s.left);
    read("上", s.top);
    read("右", s.right);
    read("下", s.bottom);
    read("预览", s.preview);
    return s;
}

std::string voucherSignatureLine(const VoucherSheetInput& in) {
    return signaturePart("会计主管：", in.supervisor) + signaturePart("出纳：", in.cashier) +
           signaturePart("审核：", in.reviewer) + " 制单：" + in.maker;
}

rt::ReportSheet buildVoucherSheet(const VoucherSheetInput& in, const VoucherPrintSettings& st) {
    rt::ReportSheet sheet;
    // gridRows already counts the two header rows. Ten lines give 12 + 6 = 18 rows: six above the
    // lines, rows 7 to 16 for the lines, 17 for the totals and 18 for the signatures.
    int rows = in.gridRows + 6;
    // The row of the attachment count; the words around it stand at a - 2, a - 1 and a + 1.
    int a = rows / 2;
    // A sheet of up to six lines keeps its fourteen rows and the note in its middle.
    if (rows <= 14) {
        rows = 14;
        a = 9;
    }
    constexpr int cols = 7;
    sheet.setSize(rows, cols);
    const double h = rt::textToNumber(st.rowHeight);
    const VoucherPrintSettings defaults;
    const common::ReportFont title = common::fontSetting(st.titleFont, defaults.titleFont);
    const common::ReportFont body = common::fontSetting(st.bodyFont, defaults.bodyFont);
    // Sizes are whole numbers, rounded to the nearest: a body font of 12 gives 12 * 2.4 = 28.8, so
    // 29.
    auto size = [](double x) { return static_cast<int>(std::lround(x)); };

    // Title and rule.
    sheet.merge({1, 1, 2, cols});
    sheet.setText(1, 1, st.title);
    sheet.setFontName({1, 1, 1, 1}, title.name);
    sheet.setFontStyle({1, 1, 1, 1}, rt::kFontBold);
    sheet.setFontSize({1, 1, 1, cols}, size(title.size * 4));
    sheet.setAlignment({1, 1, 2, cols}, 8);
    sheet.merge({3, 1, 1, cols});
    sheet.setText(3, 1, std::string(36, '='));
    sheet.setAlignment({3, 1, 1, cols}, 2);
    sheet.setFontStyle({3, 1, 1, cols}, rt::kFontBold);

    // Date and number.
    sheet.merge({4, 2, 1, 3});
    sheet.setText(4, 2, "   " + in.year + "  年  " + in.month + "  月  " + in.day + "  日");
    sheet.setAlignment({4, 2, 1, 1}, 7);
    sheet.merge({4, 5, 1, 2});
    sheet.setText(4, 5, " 第  " + in.number + "  号    ");
    sheet.setAlignment({4, 5, 1, 1}, 6);

    // Column headers.
    sheet.merge({5, 1, 2, 1});
    sheet.setText(5, 1, "摘要");
    sheet.merge({5, 2, 1, 2});
    sheet.setText(5, 2, "会计科目");
    sheet.setText(6, 2, "总账科目");
    sheet.setText(6, 3, "明细科目");
    for (auto [col, text] : std::vector<std::pair<int, const char*>>{{4, "借方金额"}, {5, "贷方金额"}, {6, "记账"}}) {
        sheet.merge({5, col, 2, 1});
        sheet.setText(5, col, text);
    }
    sheet.setAlignment({5, 1, 2, 6}, 5);
    sheet.setFontStyle({5, 1, 2, 6}, rt::kFontBold);
    sheet.setFontSize({5, 1, 2, 6}, size(body.size * 2.4));

    // Lines, totals, attachment note, signatures.
    for (size_t i = 0; i < in.lines.size(); ++i) {
        const int r = 7 + static_cast<int>(i);
        // Surplus lines are dropped here, otherwise they would run into the totals and signature
        // rows.
        if (r > rows - 2) break;
        // At most five texts are taken; column 6 stays blank under its header and column 7 belongs
        // to the attachment note.
        for (size_t c = 0; c < in.lines[i].size() && c < 5; ++c) sheet.setText(r, static_cast<int>(c) + 1, in.lines[i][c]);
    }
    sheet.merge({rows - 1, 1, 1, 3});
    sheet.setText(rows - 1, 1, "金  额  合  计");
    sheet.setText(rows - 1, 4, in.debitTotal);
    sheet.setText(rows - 1, 5, in.creditTotal);
    sheet.setText(a - 2, 7, "附");
    sheet.setText(a - 1, 7, "件");
    sheet.setText(a, 7, in.attachments);
    sheet.setText(a + 1, 7, "张");
    sheet.merge({rows, 1, 1, cols});
    sheet.setText(rows, 1, voucherSignatureLine(in));

    sheet.setFontSize({7, 1, 6, cols}, size(body.size * 3));
    // This range reaches down into the signature row, so that row's own alignment has to be set
    // after it.
    sheet.setAlignment({6, 7, rows - 5, 1}, 5);
    sheet.setAlignment({rows - 1, 1, 1, cols}, 5);
    sheet.setFontStyle({rows - 1, 1, 2, cols}, rt::kFontBold);
    sheet.setFontSize({rows - 1, 1, 2, cols}, size(body.size * 2.4));
    sheet.setAlignment({rows, 1, 1, cols}, 8);
    // The frame runs from the headers to the totals row and ends at column 6, which leaves the
    // attachment note and the signatures outside it.
    sheet.setBorder({5, 1, rows - 5, 6}, rt::kBorderLeft | rt::kBorderTop | rt::kBorderRight | rt::kBorderBottom |
                                            rt::kBorderInnerHorizontal | rt::kBorderInnerVertical);

    rt::PageSettings page;
    page.setValue(rt::PageSettings::Paper, wholeNumberOf(st.paper));
    page.setValue(rt::PageSettings::Orientation, wholeNumberOf(st.orientation));
    page.setValue(rt::PageSettings::MarginLeft, wholeNumberOf(st.left));
    page.setValue(rt::PageSettings::MarginTop, wholeNumberOf(st.top));
    page.setValue(rt::PageSettings::MarginRight, wholeNumberOf(st.right));
    page.setValue(rt::PageSettings::MarginBottom, wholeNumberOf(st.bottom));
    sheet.setPageSettings(page);

    // Asked for after the page settings are on the sheet, since paper, orientation and margins
    // bear on the width.
    const int width = sheet.pageWidth();
    const double shares[cols] = {0.33, 0.12, 0.18, 0.12, 0.12, 0.08, 0.05};
    // The shares add up to 1 and each width is cut down to a whole number, so the columns together
    // do not exceed the page width.
    for (int c = 0; c < cols; ++c) sheet.setColumnWidth(c + 1, static_cast<int>(width * shares[c]));
    sheet.setRowHeight(1, size(2 * h));
    sheet.setRowHeight(3, size(0.75 * h));
    sheet.setRowHeight(4, size(h));
    sheet.setRowHeights(5, 2, size(0.8 * h));
    // Covers rows 7 to 14. On a fourteen-row sheet that includes the signature row, whose height
    // is therefore set last.
    sheet.setRowHeights(7, 8, size(h));
    sheet.setRowHeight(rows, size(1.2 * h));
    return sheet;
}

}  // namespace vouchers
