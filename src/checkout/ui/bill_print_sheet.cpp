/*
 * Lays a composed bill out as rows of a report sheet and hands the sheet to the print sink. A
 * builder fills the rows from the job's lines, where entry 0 holds the column titles; page
 * settings and column widths follow once the block height is known. The builder's steps share one
 * sheet and rely on order: rows are inserted before they are filled, and titles are written before
 * the lines below them.
 */
#include "checkout/ui/bill_print_sheet.h"

#include <algorithm>
#include <cmath>

#include "common/core/money.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/print_sink.h"

namespace checkout {

namespace {

constexpr int kBordersAll = rt::kBorderLeft | rt::kBorderTop | rt::kBorderRight | rt::kBorderBottom |
                            rt::kBorderInnerHorizontal | rt::kBorderInnerVertical;
constexpr int kAlignTopLeft = 1, kAlignTopCentre = 2, kAlignCentre = 5, kAlignBottomLeft = 7;

// Clamping before the cast keeps a huge or negative product within the row heights; a result that
// is not finite becomes 0. The cast drops the fraction, so 1.5 times 25 gives 37.
int scaled(double factor, int length) {
    const double v = factor * length;
    return std::isfinite(v) ? int(std::clamp(v, 0.0, double(rt::kSheetMaxRowHeight))) : 0;
}

// Holds references, so job, settings and sheet must outlive it. lineCount_ leaves out the titles
// in job.lines[0], which makes it the index of the last bill line.
class BillSheetBuilder {
public:
    BillSheetBuilder(const BillPrintJob& job, const BillSheetSettings& s, rt::ReportSheet& sheet)
        : job_(job), s_(s), sheet_(sheet), C_(job.columnCount), R_(s.rowsPerPage), A_(s.amountColumn),
          lineCount_(int(job.lines.size()) - 1) {}

    // Paged and continuous printing: one block per page; returns the rows of a block.
    int buildPaged() {
        const int blockRows = billSheetBlockRows(R_, s_.reconcileRow, !job_.blocks[kShopFont].empty());
        const int pages = billSheetPageCount(lineCount_, R_);
        // One insert: appending row by row reshapes the whole sheet each time.
        sheet_.insertRows(sheet_.rowCount() + 1, pages * blockRows);
        // Carried over the pages in whole 分, so the last 金额累计 equals the sum of the page subtotals
        // exactly.
        common::Fen running = 0;
        for (int page = 1; page <= pages; ++page) {
            const int F = blockRows * (page - 1) + 1;
            fillHeader(F);
            fillColumnTitles(F + 3);
            const common::Fen subtotal = fillLines(F + 3, R_ * (page - 1), R_);
            running += subtotal;
            fillTotalRow(F + R_ + 4, "本页金额小计：", subtotal);
            fillTotalRow(F + R_ + 5, "金额累计：", running);
            fillFooter(F + R_ + 6, page, pages);
            sheet_.setBorder({F + 3, 1, R_ + 3, C_}, kBordersAll);
        }
        // Both rows are located from the end of the sheet, so they are written once and not in
        // each block.
        if (s_.reconcileRow) fillReconciliationRow();
        if (!job_.blocks[kShopBlock].empty()) fillShopInfoRow();
        return blockRows;
    }

    // The whole bill in one block, page 1 of 1.
    void buildWhole() {
        // M counts the titles entry too. With M 6 the titles take row 4, the five lines rows 5 to
        // 9, the total row 10 and the footer row 11, which is M + 5.
        const int M = int(job_.lines.size());
        sheet_.insertRows(1, M + 5);
        fillHeader(1);
        fillColumnTitles(4);
        const common::Fen total = fillLines(4, 0, M - 1);
        fillTotalRow(M + 4, "金额累计：", total);
        fillFooter(M + 5, 1, 1);
        const bool shop = !job_.blocks[kShopBlock].empty();
        if (s_.reconcileRow) {
            // fillReconciliationRow picks the last row, or the one before it when there is a shop
            // block, so both rows must exist before it runs.
            sheet_.appendRow();
            if (shop) sheet_.appendRow();
            fillReconciliationRow();
        }
        if (shop) {
            if (!s_.reconcileRow) sheet_.appendRow();
            fillShopInfoRow();
        }
        sheet_.setBorder({4, 1, M + 1, C_}, kBordersAll);
    }

private:
    rt::CellRange row(int r) const { return {r, 1, 1, C_}; }

    // The merged row keeps its text in column 1. An align of 0 leaves the alignment as the sheet
    // has it.
    void fullRow(int r, const std::string& text, const BillSheetFont& font, int height, int align, int style = 0) {
        sheet_.merge(row(r));
        sheet_.setText(r, 1, text);
        sheet_.setFont(row(r), font.name, font.size, style);
        sheet_.setRowHeight(r, height);
        if (align) sheet_.setAlignment(row(r), align);
    }

    void fillHeader(int F) {
        fullRow(F, job_.title, s_.titleFont, scaled(2, s_.rowHeight), kAlignCentre, rt::kFontBold);
        fullRow(F + 1, job_.blocks[kHeaderLine1], s_.tableFont, s_.rowHeight, kAlignBottomLeft);
        fullRow(F + 2, job_.blocks[kHeaderLine2], s_.tableFont, s_.rowHeight, kAlignTopLeft);
    }

    void fillColumnTitles(int r) {
        for (int g = 1; g <= C_; ++g) sheet_.setText(r, g, job_.lines[0][size_t(g - 1)]);
        sheet_.setFont(row(r), s_.tableFont.name, s_.tableFont.size, rt::kFontBold);
        sheet_.setAlignment(row(r), kAlignTopCentre);
        sheet_.setRowHeight(r, s_.rowHeight);
    }

    // Up to `count` lines after line `firstLineIndex`, under the titles in row `titleRow`; the sum
    // of their amounts in whole 分, so that the totals are exact to the cent.
    common::Fen fillLines(int titleRow, int firstLineIndex, int count) {
        // Read back from the sheet, so the titles must be in place first. A first column titled 序
        // shows the position within this call instead of the line's own value, so paged printing
        // starts again at 1 on each page.
        const bool numbered = sheet_.text(titleRow, 1) == "序";
        common::Fen sum = 0;
        for (int i = 1; i <= count; ++i) {
            const int k = firstLineIndex + i;
            // A short last page leaves its remaining rows without text, which keeps the totals and
            // footer at the same place in every block.
            if (k > lineCount_) break;
            const auto& line = job_.lines[size_t(k)];
            const int r = titleRow + i;
            for (int g = 1; g <= C_; ++g)
                sheet_.setText(r, g, numbered && g == 1 ? std::to_string(i) : line[size_t(g - 1)]);
            sheet_.setFont(row(r), s_.tableFont.name, s_.tableFont.size);
            sheet_.setRowHeight(r, s_.rowHeight);
            if (hasAmountColumn()) sum += common::toFen(rt::textToNumber(common::trimSpaces(line[size_t(A_ - 1)])));
        }
        return sum;
    }

    // A_ counts from 1 and may lie outside the printed columns, so each use of it as an index is
    // guarded by this.
    bool hasAmountColumn() const { return A_ >= 1 && A_ <= C_; }

    // The label with the amount in capitals before the amount column, the amount in it. Without
    // an amount column among the printed ones the row keeps its label and shows no amount.
    void fillTotalRow(int r, const char* label, common::Fen amount) {
        sheet_.setFont(row(r), s_.tableFont.name, s_.tableFont.size, rt::kFontBold);
        sheet_.setRowHeight(r, s_.rowHeight);
        if (!hasAmountColumn()) {
            sheet_.merge(row(r));
            sheet_.setText(r, 1, label);
            return;
        }
        const std::string text = label + rt::moneyToCapitals(common::fenToYuan(amount));
        // With the amount in the first column the label stands after it.
        const rt::CellRange labels = A_ > 1 ? rt::CellRange{r, 1, 1, A_ - 1} : rt::CellRange{r, 2, 1, C_ - 1};
        // With the amount in column 5 of 6 the label spans columns 1 to 4. When the amount is the
        // single column, cols is 0 and the label is dropped.
        if (labels.cols > 0) {
            sheet_.merge(labels);
            sheet_.setText(r, labels.col, text);
        }
        sheet_.setText(r, A_, common::fenText(amount));
        sheet_.setAlignment({r, A_, 1, 1}, kAlignCentre);
    }

    void fillFooter(int r, int page, int pages) {
        fullRow(r, job_.blocks[kFooterLine] + "第" + std::to_string(page) + "页/共" + std::to_string(pages) + "页",
                s_.tableFont, s_.rowHeight, kAlignTopLeft);
    }

    void fillReconciliationRow() {
        const int last = sheet_.rowCount();
        // The shop block, when there is one, takes the last row and moves this line one row up.
        const int r = job_.blocks[kShopBlock].empty() ? last : last - 1;
        if (r < 1) return;
        fullRow(r, job_.reconciliationLine, s_.reconcileFont, scaled(1.5, s_.rowHeight), 0);
    }

    void fillShopInfoRow() {
        const std::vector<std::string> font = common::splitItems(job_.blocks[kShopFont], ",");
        // The second item of the font block is tripled, so 9 becomes 27. A missing size gives 0.
        const double size = font.size() > 1 ? 3 * rt::textToNumber(common::trimSpaces(font[1])) : 0;
        const BillSheetFont f{font.empty() ? "" : common::trimSpaces(font[0]),
                              std::isfinite(size) ? int(std::clamp(size, 0.0, double(rt::kSheetMaxFontSize))) : 0};
        const int r = sheet_.rowCount();
        if (r < 1) return;
        fullRow(r, job_.blocks[kShopBlock], f, scaled(3.3, s_.rowHeight), 0);
    }

    const BillPrintJob& job_;
    const BillSheetSettings& s_;
    rt::ReportSheet& sheet_;
    const int C_, R_, A_, lineCount_;
};

// The page keys, the rows per page (0: the paper breaks the pages) and the column widths.
void applyBillPageSettings(rt::ReportSheet& sheet, const BillPrintJob& job, const BillSheetSettings& s,
                           int rowsPerPage) {
    rt::PageSettings& p = sheet.pageSettings();
    p.setValue(rt::PageSettings::Paper, s.paper);
    p.setValue(rt::PageSettings::Orientation, s.orientation);
    p.setValue(rt::PageSettings::Copies, s.copies);
    p.setValue(rt::PageSettings::MarginLeft, s.left);
    p.setValue(rt::PageSettings::MarginRight, s.right);
    p.setValue(rt::PageSettings::MarginTop, s.top);
    p.setValue(rt::PageSettings::MarginBottom, s.bottom);
    p.setValue(rt::PageSettings::RowsPerPage, rowsPerPage);
    p.setValue(rt::PageSettings::RowsPerPage + 1, -1);

    // An entry of 0 is a candidate column that does not print: the next entry sizes the same
    // sheet column.
    const int W = sheet.pageWidth();
    // Shares 0.2, 0 and 0.3 on a page width of 1000 give column 1 a width of 200, then set column
    // 2 to 0 and, over that, to 300.
    int col = 1;
    for (const std::string& entry : job.widths) {
        const double share = rt::textToNumber(common::trimSpaces(entry));
        const double width = share * W;
        sheet.setColumnWidth(col, std::isfinite(width) ? int(std::clamp(width, 0.0, double(rt::kSheetMaxColumnWidth))) : 0);
        if (std::fabs(share) > 1e-7) ++col;
    }
}

}  // namespace

rt::ReportSheet buildBillSheet(const BillPrintJob& job, const BillSheetSettings& settings) {
    rt::ReportSheet sheet;
    if (job.empty() || job.columnCount <= 0) return sheet;
    sheet.setSource(kBillDataSourceName);
    sheet.setProvider(kBillProviderName);
    sheet.setSize(0, job.columnCount);
    // The page starts from the bill module's own defaults; the keys then set every field the
    // sheet depends on.
    rt::PageSettings& p = sheet.pageSettings();
    p.setValue(rt::PageSettings::MarginLeft, 230);
    p.setValue(rt::PageSettings::MarginTop, 230);
    p.setValue(rt::PageSettings::MarginRight, 230);
    p.setValue(rt::PageSettings::MarginBottom, 230);

    BillSheetBuilder builder(job, settings, sheet);
    int blockRows = 0;
    if (job.pagingMode == BillPagingMode::wholeBill) builder.buildWhole();
    else blockRows = builder.buildPaged();
    // Must follow the builder, which yields the block height. Paged printing alone fixes the rows
    // per page, one block to a page.
    applyBillPageSettings(sheet, job, settings, job.pagingMode == BillPagingMode::paged ? blockRows : 0);
    return sheet;
}

bool printBillSheet(const BillPrintJob& job) {
    // Nothing to print counts as success, so false is left to mean that the sink refused.
    if (job.empty() || job.columnCount <= 0) return true;
    const BillSheetSettings settings = readBillSheetSettings(job.settingsPath);
    const rt::ReportSheet sheet = buildBillSheet(job, settings);
    rt::PrintSink& sink = rt::printSink();
    return settings.preview ? sink.previewSheet(sheet, job.title) : sink.printSheet(sheet, 0, job.title);
}

}  // namespace checkout
