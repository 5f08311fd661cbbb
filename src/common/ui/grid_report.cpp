/*
 * Turns a grid into a printable report sheet and shows it. printGridReport reads the section's
 * page setup over the request's defaults, copies the grid into a plain source, has the layout
 * computed from that and the sheet's page width, and writes the result into the sheet.
 * showReportAsSectionSays is the caller's second step: it sends the filled sheet to preview or
 * printer as the section's preview key tells.
 */
#include "common/ui/grid_report.h"

#include <algorithm>

#include "common/core/grid_report_layout.h"
#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"

namespace common {

namespace {

GridReportSource sourceOf(const rt::Grid& grid) {
    GridReportSource source;
    const int rows = grid.rowCount(), cols = grid.colCount();
    source.texts.assign(static_cast<size_t>(rows), {});
    for (int r = 0; r < rows; ++r) {
        auto& row = source.texts[static_cast<size_t>(r)];
        row.reserve(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) row.push_back(grid.text(r, c));
    }
    for (int c = 0; c < cols; ++c) source.widths.push_back(grid.columnWidth(c));
    source.controlWidth = grid.width();
    // Holds the grid by reference, unlike the copied texts and widths, so the source must not
    // outlive the grid; printGridReport uses it up within one call.
    source.alignment = [&grid](int row, int col) { return grid.alignment(row, col); };
    for (const rt::GridRange& m : grid.gridModel().merges()) source.merges.push_back({m.row, m.col, m.rows, m.cols});
    return source;
}

rt::CellRange rangeOf(const SheetSpan& s) { return {s.row, s.col, s.rows, s.cols}; }

void fillSheet(rt::ReportSheet& sheet, const GridReportSheet& layout) {
    sheet.setSize(layout.rows, layout.cols);
    sheet.setFixedRows(kReportFixedRows);
    sheet.pageSettings().setAll(layout.page);
    // The sheet counts rows and columns from 1 and the layout's lists from 0, so column 1 takes
    // columnWidths[0].
    for (int c = 1; c <= layout.cols; ++c) sheet.setColumnWidth(c, layout.columnWidths[static_cast<size_t>(c - 1)]);
    for (int r = 1; r <= layout.rows; ++r) {
        sheet.setRowHeight(r, layout.rowHeights[static_cast<size_t>(r - 1)]);
        const auto& cells = layout.cells[static_cast<size_t>(r - 1)];
        for (int c = 1; c <= layout.cols; ++c)
            if (!cells[static_cast<size_t>(c - 1)].empty()) sheet.setText(r, c, cells[static_cast<size_t>(c - 1)]);
    }
    for (const SheetSpan& m : layout.merges) sheet.merge(rangeOf(m));
    // Each run changes only the attributes it carries; an unset name, size or style leaves what
    // the cells had.
    for (const SheetFontRun& f : layout.fonts) {
        if (f.name) sheet.setFontName(rangeOf(f.span), *f.name);
        if (f.size) sheet.setFontSize(rangeOf(f.span), *f.size);
        if (f.style) sheet.setFontStyle(rangeOf(f.span), *f.style);
    }
    for (const SheetStyleRun& a : layout.alignments) sheet.setAlignment(rangeOf(a.span), a.value);
    for (const SheetStyleRun& b : layout.borders) sheet.setBorder(rangeOf(b.span), b.value);
    // Set once more after the cells, so the layout's page is what stands when the sheet is handed
    // on.
    sheet.pageSettings().setAll(layout.page);
}

}  // namespace

bool printGridReport(const GridReportRequest& r) {
    // A missing grid or sheet fails without a message, unlike the empty grid below.
    if (!r.grid || !r.sheet) return false;
    rt::WaitCursor busy;
    // The header counts as a row, so a count of 1 means there is no data.
    if (r.grid->rowCount() <= 1) {
        rt::messageBox(kNothingToPrint, kNothingToPrintTitle);
        return false;
    }
    ReportPageDefaults defaults;
    defaults.title = r.title;
    defaults.paper = r.paper;
    defaults.orientation = r.orientation;
    defaults.titleFont = r.font;
    defaults.bodyFont = r.fontSize;
    defaults.rowHeight = r.rowHeight;
    const ReportPageSetup setup = readReportPageSetup(r.settingsFile, r.section, defaults);

    rt::ReportSheet& sheet = *r.sheet;
    sheet.setSource(r.sourceName);
    sheet.setProvider(r.providerName);
    // The printable width depends on the paper and margins, so the page goes in first.
    sheet.pageSettings().setAll(reportPageBlock(setup));
    GridReportLayoutKind kind;
    kind.kind = r.layout;
    kind.left = r.leftText;
    kind.middle = r.middleText;
    kind.right = r.rightText;
    kind.leftEnd = r.leftBound;
    kind.middleEnd = r.middleBound;
    kind.rightEnd = r.rightBound;
    fillSheet(sheet, layoutGridReport(setup, sourceOf(*r.grid), sheet.pageWidth(), kind));
    return true;
}

bool showReportAsSectionSays(const rt::ReportSheet& sheet, const std::string& settingsFile,
                             const std::string& section, const std::string& jobName) {
    // Blanks around the value are trimmed because the comparisons below are exact.
    const std::string preview =
        trimSpaces(rt::IniFile::read(settingsFile, section, kReportPreviewKey, kReportDefaultPreview));
    if (preview == "真") return rt::printSink().previewSheet(sheet, jobName);
    if (preview == "假") return rt::printSink().printSheet(sheet, 1, jobName);
    return false;
}

}  // namespace common
