// Grid print: the grid becomes a report sheet (title on every page, fixed rows
// repeated, hidden columns left out, widths converted to paper) and goes to a
// print sink without any dialog.
#include "runtime/ui/grid.h"

#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"

#include <algorithm>

namespace rt {

namespace {

// Screen pixels to 0.1 mm on paper: 0.25 mm per pixel, about 100 dpi.
int pxToPaper(int px) { return px * 5 / 2; }

// Points to the sheet's font unit of 0.25 pt.
int pointsToSheet(int points) { return points * 4; }

} // namespace

ReportSheet Grid::toReportSheet() const {
    const GridModel& m = *model_;
    ReportSheet sheet;

    std::vector<int> visible;           // grid columns that print, in order
    std::vector<int> sheetCol(size_t(m.cols()), 0);
    for (int c = 0; c < m.cols(); ++c)
        if (m.columns()[size_t(c)].width > 0) {
            visible.push_back(c);
            sheetCol[size_t(c)] = int(visible.size());
        }

    const auto& ps = print_;
    sheet.setTitle(ps.title, ps.titleFont, pointsToSheet(ps.titleSize));
    sheet.setTitleGap(ps.margins[6]);
    sheet.setScaleToWidth(true);
    PageSettings& page = sheet.pageSettings();
    page.setValue(PageSettings::MarginLeft, ps.margins[0]);
    page.setValue(PageSettings::MarginRight, ps.margins[1]);
    page.setValue(PageSettings::MarginTop, ps.margins[2]);
    page.setValue(PageSettings::MarginBottom, ps.margins[3]);

    int rows = m.rows();
    if (rows == 0 || visible.empty())
        return sheet;
    int cols = int(visible.size());
    sheet.setSize(rows, cols);
    sheet.setFixedRows(std::min(m.fixedRows, rows));
    for (int i = 0; i < cols; ++i)
        sheet.setColumnWidth(i + 1, pxToPaper(m.columns()[size_t(visible[size_t(i)])].width));
    for (int r = 0; r < rows; ++r)
        sheet.setRowHeight(r + 1, pxToPaper(m.rowHeight(r)));
    sheet.setFont(CellRange{1, 1, rows, cols}, m.defaultFontName, pointsToSheet(m.defaultFontSize));

    // A merge prints as one cell from its first printed column, whatever columns
    // of it are hidden.
    for (const auto& mg : m.merges()) {
        int first = 0, last = 0;
        for (int c = mg.col; c <= mg.lastCol(); ++c)
            if (sheetCol[size_t(c)]) {
                if (!first)
                    first = sheetCol[size_t(c)];
                last = sheetCol[size_t(c)];
            }
        if (first && (mg.rows > 1 || last > first))
            sheet.merge(CellRange{mg.row + 1, first, mg.rows, last - first + 1});
        if (first)
            sheet.setText(mg.row + 1, first, m.displayText(mg.row, mg.col));
    }

    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols; ++i) {
            int c = visible[size_t(i)];
            if (!m.mergeAt(r, c)) {
                std::string t = CellKind(m.kindCode(r, c)) == CellKind::Check ? (m.checked(r, c) ? "√" : "")
                                                                              : m.displayText(r, c);
                if (!t.empty())
                    sheet.setText(r + 1, i + 1, t);
            }
            const GridModel::Style& s = m.style(r, c);
            if (!s.fontName.empty() || s.fontSize > 0 || s.bold)
                sheet.setFont(CellRange{r + 1, i + 1, 1, 1},
                              s.fontName.empty() ? m.defaultFontName : s.fontName,
                              pointsToSheet(s.fontSize > 0 ? s.fontSize : m.defaultFontSize),
                              s.bold ? kFontBold : 0);
            int align = m.alignment(r, c);
            if (align != kAlignDefault)
                sheet.setAlignment(CellRange{r + 1, i + 1, 1, 1}, align);
        }
    }
    // The grid's lines print as the frame and the lines between every cell.
    sheet.setBorder(CellRange{1, 1, rows, cols},
                    kBorderLeft | kBorderTop | kBorderRight | kBorderBottom | kBorderInnerHorizontal |
                        kBorderInnerVertical);
    return sheet;
}

bool Grid::print(PrintSink& sink, const std::string& jobName) const {
    ReportSheet sheet = toReportSheet();
    return sink.printSheet(sheet, 1, jobName.empty() ? print_.title : jobName);
}

bool Grid::print(const std::string& jobName) const { return print(rt::printSink(), jobName); }

} // namespace rt
