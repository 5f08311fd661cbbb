#include "common/core/grid_report_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/core/setting_texts.h"
#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace common {

namespace {

int truncated(double x) {
    if (!std::isfinite(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

int integerOf(const std::string& text) { return truncated(rt::textToNumber(trimSpaces(text))); }

// "name,size" with both parts trimmed; nullopt size when there is no comma.
ReportFont splitFont(const std::string& text, double sizeWithoutComma) {
    ReportFont font;
    const size_t comma = text.find(',');
    font.name = trimSpaces(std::string_view(text).substr(0, comma));
    font.size = comma == std::string::npos ? sizeWithoutComma
                                           : rt::textToNumber(trimSpaces(std::string_view(text).substr(comma + 1)));
    return font;
}

// The font of a key: an empty value gives emptyFont; a name without a size takes the size of the
// caller's default, or of emptyFont when the default names none either.
ReportFont fontOf(const std::string& stored, const std::string& callerDefault, const char* emptyFont) {
    const ReportFont empty = splitFont(emptyFont, 0);
    const std::string value = trimSpaces(stored);
    if (value.empty()) return empty;
    const double fallbackSize = callerDefault.find(',') != std::string::npos ? splitFont(callerDefault, 0).size : empty.size;
    return splitFont(value, fallbackSize);
}

SheetSpan span(int row, int col, int rows, int cols) { return {row, col, rows, cols}; }

// Item 1 and item 2 of "name,size,…", trimmed; "" for a missing item.
std::pair<std::string, std::string> fontItems(const std::string& text) {
    const std::vector<std::string> items = splitItems(text, ",");
    return {items.empty() ? std::string() : trimSpaces(items[0]),
            items.size() < 2 ? std::string() : trimSpaces(items[1])};
}

}  // namespace

ReportFont fontSetting(const std::string& stored, const std::string& keyDefault) {
    const auto [name, size] = fontItems(stored);
    ReportFont font{name, rt::textToNumber(size)};
    if (!(font.size > 0 && font.size < 1000)) font.size = rt::textToNumber(fontItems(keyDefault).second);
    return font;
}

int reportPaperCode(int stored) { return stored == 9 ? 1086 : stored; }

ReportPageSetup readReportPageSetup(const std::string& iniPath, const std::string& section,
                                    const ReportPageDefaults& defaults) {
    const auto read = [&](const char* key, const std::string& fallback) {
        return rt::IniFile::read(iniPath, section, key, fallback);
    };
    ReportPageSetup s;
    s.numbered = trimSpaces(read(kReportNumberedKey, "假")) == "真";
    s.paper = reportPaperCode(integerOf(read(kReportPaperKey, defaults.paper)));
    s.orientation = integerOf(read(kReportOrientationKey, defaults.orientation));
    s.left = integerOf(read(kReportLeftKey, kReportDefaultLeft));
    s.right = integerOf(read(kReportRightKey, kReportDefaultRight));
    s.top = integerOf(read(kReportTopKey, kReportDefaultTop));
    s.bottom = integerOf(read(kReportBottomKey, kReportDefaultBottom));
    const std::string rows = trimSpaces(read(kReportRowsPerPageKey, ""));
    if (!rows.empty()) s.rowsPerPage = integerOf(rows);
    s.title = trimSpaces(read(kReportTitleKey, defaults.title));
    if (s.title.empty()) s.title = defaults.title;
    s.titleFont = fontOf(read(kReportTitleFontKey, defaults.titleFont), defaults.titleFont, kReportEmptyTitleFont);
    s.rowHeight = integerOf(read(kReportRowHeightKey, defaults.rowHeight));
    s.bodyFont = fontOf(read(kReportBodyFontKey, defaults.bodyFont), defaults.bodyFont, kReportEmptyBodyFont);
    s.bodyFont.size = truncated(s.bodyFont.size);
    s.lineStyle = trimSpaces(read(kReportLineStyleKey, kReportDefaultLineStyle));
    s.preview = trimSpaces(read(kReportPreviewKey, kReportDefaultPreview));
    return s;
}

ReportPageBlock reportPageBlock(const ReportPageSetup& setup) {
    // The starting block: margins 230, copies 1, fields 9 and 16 at 1, everything else 0.
    ReportPageBlock b{};
    b[2] = b[3] = b[4] = b[5] = 230;
    b[7] = 1;
    b[8] = 1;
    b[15] = 1;
    b[0] = setup.paper;
    b[1] = setup.orientation;
    b[2] = setup.left;
    b[3] = setup.top;
    b[4] = setup.right;
    b[5] = setup.bottom;
    b[6] = 5;
    if (setup.rowsPerPage) b[17] = *setup.rowsPerPage;
    return b;
}

GridReportSheet layoutGridReport(const ReportPageSetup& setup, const GridReportSource& source, int pageWidth,
                                 const GridReportLayoutKind& layout) {
    GridReportSheet sheet;
    const int gridRows = static_cast<int>(source.texts.size());
    const int n = std::max(gridRows - 1, 0);
    const int g = static_cast<int>(source.widths.size());
    const int s = setup.numbered ? 1 : 0;
    const int C = g + s;
    const int R = n + kReportFixedRows;
    sheet.rows = R;
    sheet.cols = C;
    sheet.page = reportPageBlock(setup);
    sheet.cells.assign(static_cast<size_t>(R), std::vector<std::string>(static_cast<size_t>(C)));
    sheet.columnWidths.assign(static_cast<size_t>(C), 0);
    const auto cell = [&](int row, int col) -> std::string& {
        return sheet.cells[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
    };
    const auto gridText = [&](int row, int col) -> std::string {
        if (row < 0 || row >= gridRows) return {};
        const auto& texts = source.texts[static_cast<size_t>(row)];
        return col >= 0 && col < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(col)] : std::string();
    };

    // Widths: a share of the page in the proportion of the grid column to the whole. With the
    // serial column the whole is the control's width and a little more, so the columns leave
    // room for the 4 % that "序" takes. A whole of 0 leaves every share at 0.
    const double P = std::floor(static_cast<double>(pageWidth));
    long long W = 0;
    for (int w : source.widths) W += w;
    if (s) {
        W = static_cast<long long>(source.controlWidth) * 103 / 100;
        sheet.columnWidths[0] = truncated(std::round(P * 4 / 100 * 100) / 100);
    }
    for (int j = 0; j < g; ++j) {
        const int w = source.widths[static_cast<size_t>(j)];
        const double share = W == 0 ? 0.0 : P * w / static_cast<double>(W);
        sheet.columnWidths[static_cast<size_t>(j + s)] = truncated(std::round(share * 100) / 100);
    }

    const int h = setup.rowHeight;
    const double b = setup.bodyFont.size;
    const double ts = setup.titleFont.size;
    sheet.rowHeights.assign(static_cast<size_t>(R), 0);
    const auto height = [&](int row, int value) { sheet.rowHeights[static_cast<size_t>(row - 1)] = value; };
    for (int row = 1; row <= 4; ++row) height(row, h);

    const bool titled = layout.kind == 1 || layout.kind == 2;
    if (titled && C > 0) {
        sheet.merges.push_back(span(3, 1, 1, C));
        cell(3, 1) = setup.title;
        sheet.fonts.push_back({span(3, 1, 1, 1), std::nullopt, std::nullopt, 1});
        sheet.alignments.push_back({span(3, 1, 1, C), 5});
        sheet.fonts.push_back({span(3, 1, 1, C), setup.titleFont.name, truncated(ts * 4), std::nullopt});
    }
    if (titled) {
        height(3, truncated(ts * 7));
        height(1, 0);
        height(2, 0);
        height(4, layout.kind == 1 ? truncated(h * 0.5) : truncated(h * 1.2));
    }
    if (layout.kind == 2 && C > 0) {
        // A part placed from column `first` over `count` columns, kept inside the sheet.
        const auto place = [&](const std::string& text, int first, int count, int align) {
            if (first < 1 || first > C) return;
            count = std::min(count, C - first + 1);
            cell(4, first) = text;
            if (count > 1) sheet.merges.push_back(span(4, first, 1, count));
            sheet.alignments.push_back({span(4, first, 1, std::max(count, 1)), align});
        };
        place(layout.left, 1, layout.leftEnd + s, 7);
        if (layout.middleEnd != 0) place(layout.middle, layout.leftEnd + 1 + s, layout.middleEnd - layout.leftEnd, 8);
        if (layout.rightEnd != 0) place(layout.right, layout.middleEnd + 1 + s, layout.rightEnd - layout.middleEnd, 9);
        sheet.fonts.push_back({span(4, 1, 1, C), std::nullopt, truncated(b * 4), std::nullopt});
    }

    // Header row.
    if (s) cell(5, 1) = "序";
    for (int j = 0; j < g; ++j) cell(5, j + 1 + s) = gridText(0, j);
    height(5, truncated(h * 1.2));
    if (C > 0) {
        sheet.fonts.push_back({span(5, 1, 1, C), std::nullopt, truncated(b * 3.2), 1});
        sheet.alignments.push_back({span(5, 1, 1, C), 2});
    }

    // Data rows: serial numbers, then the cells of every column that prints.
    if (s)
        for (int i = 1; i <= n; ++i) cell(5 + i, 1) = std::to_string(i);
    for (int j = 0; j < g; ++j) {
        if (sheet.columnWidths[static_cast<size_t>(j + s)] == 0) continue;
        for (int i = 1; i <= n; ++i) cell(5 + i, j + 1 + s) = gridText(i, j);
    }

    // The grid's merges: one sheet cell each, showing the merge's text once where the grid
    // repeats it in every cell it spans. A merge that reaches into a printed column shows its
    // text even when its first column is hidden.
    for (const SheetSpan& m : source.merges) {
        const int firstRow = std::max(m.row, 0), lastRow = std::min(m.row + m.rows - 1, n);
        const int firstCol = std::max(m.col, 0), lastCol = std::min(m.col + m.cols - 1, g - 1);
        if (firstRow > lastRow || firstCol > lastCol) continue;
        bool printed = false;
        for (int j = firstCol; j <= lastCol; ++j)
            for (int i = firstRow; i <= lastRow; ++i) {
                if (sheet.columnWidths[static_cast<size_t>(j + s)] != 0) printed = true;
                cell(5 + i, j + 1 + s).clear();
            }
        if (printed) cell(5 + firstRow, firstCol + 1 + s) = gridText(firstRow, firstCol);
        if (lastRow > firstRow || lastCol > firstCol)
            sheet.merges.push_back(span(5 + firstRow, firstCol + 1 + s, lastRow - firstRow + 1, lastCol - firstCol + 1));
    }

    // Alignments: four grid rows per column stand for the whole column.
    if (n > 0) {
        if (s) sheet.alignments.push_back({span(6, 1, n, 1), 5});
        const auto alignOf = [&](int row, int col) { return source.alignment ? source.alignment(row, col) : 4; };
        for (int j = 0; j < g; ++j) {
            const int col = j + 1 + s;
            sheet.alignments.push_back({span(6, col, 1, 1), alignOf(1, j)});
            if (R - 2 >= 7) sheet.alignments.push_back({span(7, col, R - 2 - 7 + 1, 1), alignOf(2, j)});
            sheet.alignments.push_back({span(R - 1, col, 1, 1), alignOf(n - 1, j)});
            sheet.alignments.push_back({span(R, col, 1, 1), alignOf(n, j)});
        }
        for (int row = 6; row <= R; ++row) height(row, h);
        if (C > 0) sheet.fonts.push_back({span(6, 1, n, C), setup.bodyFont.name, truncated(b * 4), std::nullopt});
    }

    // Borders.
    if (C > 0) {
        const std::string& style = setup.lineStyle;
        const SheetSpan header = span(5, 1, 1, C), table = span(5, 1, n + 1, C);
        if (style == "1") {
            sheet.borders.push_back({table, 63});
        } else if (style == "2") {
            sheet.borders.push_back({header, 15});
            sheet.borders.push_back({table, 15});
        } else if (style == "3") {
            sheet.borders.push_back({table, 31});
        } else if (style == "4") {
            sheet.borders.push_back({header, 63});
            if (n > 0) sheet.borders.push_back({span(6, 1, n, C), 47});
        }
    }
    return sheet;
}

namespace {

// A report's title and fonts print as they are stored, in whichever section a report keeps them;
// each is named as the page setup window labels it.
[[maybe_unused]] const bool kReportTextsDeclared = [] {
    const std::pair<const char*, const char*> keys[] = {
        {kReportTitleKey, "打印标题"}, {kReportTitleFontKey, "标题字体"}, {kReportBodyFontKey, "表格字体"}};
    for (const auto& [key, label] : keys) declareSettingText({"", "", key, TextRule{label, TextUse::Value, {}}});
    return true;
}();

}  // namespace

}  // namespace common
