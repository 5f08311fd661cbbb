/*
 * Loads a table into a list grid and keeps the column widths fitted to its texts.
 * loadListWhileBusy wraps loadTableIntoGrid in the busy window and lets one load run at a time;
 * setListRowTexts later updates single rows through fitColumnToText. Both paths write the caller's
 * widths vector, which holds pixels as text, one item for each column in order.
 */
#include "partners/ui/partner_lists.h"

#include "common/core/table_store.h"
#include "common/ui/busy_window.h"
#include "common/core/text_items.h"
#include "partners/core/list_widths.h"
#include "partners/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/timer.h"

namespace partners {

namespace {

constexpr int kCentre = 5;  // grid alignment: the middle keypad position
constexpr int kLoadingPeriod = 500;  // the busy window's tick while a list loads
// The text an empty date has in older tables; it widens its column though the cell shows empty.
constexpr const char* kEmptyDateText = "1899年12月30日";

bool isEmptyDateText(const std::string& t) { return t == "100年1月1日" || t == kEmptyDateText; }

int storedWidth(const std::vector<std::string>& widths, int column) {
    return column >= 0 && column < static_cast<int>(widths.size()) ? static_cast<int>(rt::textToNumber(widths[column])) : 0;
}

}  // namespace

void styleListHeader(rt::Grid& grid) {
    const int cols = grid.colCount();
    if (cols <= 0) return;
    grid.setBold({0, 0, 1, cols}, true);
    grid.setAlignment({0, 0, 1, cols}, kCentre);
}

void loadTableIntoGrid(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                       rt::Grid& grid, std::vector<std::string>& widths, bool computeWidths) {
    grid.setRowCount(1);
    styleListHeader(grid);
    std::string error;
    common::TableUse use(session, tablePath, password, error);
    // A table that does not open leaves just the header row, and widths as it was.
    if (!use) return;
    const int n = session.fieldCount();
    std::vector<bool> secret(n), isDate(n);
    for (int j = 1; j <= n; ++j) {
        secret[j - 1] = isSecretListField(session.fieldName(j));
        isDate[j - 1] = session.fieldKind(j) == rt::FieldKind::DateTime;
    }
    // Each column starts from its caption: 编号 is 4 bytes in GBK, so a column of two-letter codes
    // still gets room for 4.
    std::vector<int> bytes(n, 0);
    if (computeWidths)
        for (int j = 0; j < n; ++j) bytes[j] = rt::gbkLength(grid.text(0, j));

    // One pass over the table; the texts are gathered first so the grid grows once.
    std::vector<std::vector<std::string>> rows;
    session.countWhere([&](const rt::Row& row) {
        std::vector<std::string> texts(n);
        for (int j = 0; j < n; ++j) {
            // A secret field stays blank in the grid, and its column is as wide as its caption
            // asks.
            if (secret[j]) continue;
            const rt::Value v = row.get(j + 1);
            std::string t = v.text();
            if (computeWidths) {
                // An empty date is measured as 1899年12月30日, 14 bytes in GBK, so its column has
                // room for a full date even if the cells end up blank.
                const int len = isDate[j] && v.date().isNull() ? rt::gbkLength(kEmptyDateText) : rt::gbkLength(t);
                if (len > bytes[j]) bytes[j] = len;
            }
            if (isEmptyDateText(t)) t.clear();
            texts[j] = std::move(t);
        }
        rows.push_back(std::move(texts));
        // The count is not used; countWhere serves to visit the rows, and false counts none of
        // them.
        return false;
    });
    grid.setRowCount(1 + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) grid.setRowTexts(static_cast<int>(i) + 1, rows[i]);
    if (computeWidths) {
        widths.assign(n, std::string());
        for (int j = 0; j < n; ++j) {
            const int px = byteWidthPixels(bytes[j]);
            if (j < grid.colCount()) grid.setColumnWidth(j, px);
            widths[j] = std::to_string(px);
        }
    }
}

void applyColumnVisibility(rt::Grid& grid, const std::string& iniPath, const std::string& section,
                           const std::string& defaultList) {
    const std::string list = rt::IniFile::read(iniPath, section, "打印字段", defaultList);
    // A list of "1,0,1" sets column 1 to width 0. Items other than 0 change nothing, so a 1 does
    // not bring back a column already hidden.
    const std::vector<std::string> items = common::splitItems(list, ",");
    for (size_t i = 0; i < items.size() && static_cast<int>(i) < grid.colCount(); ++i)
        if (items[i] == "0") grid.setColumnWidth(static_cast<int>(i), 0);
}

void fitColumnToText(rt::Grid& grid, int column, int row, const std::string& text, std::vector<std::string>& widths,
                     bool newRow) {
    if (column < 0) return;
    // With three widths and column 4 the vector grows to five items, the added ones empty.
    if (column >= static_cast<int>(widths.size())) widths.resize(column + 1);
    const int stored = storedWidth(widths, column);
    const int newWidth = textWidthPixels(text);
    const int oldWidth = textWidthPixels(grid.text(row, column));
    // The scan of the other rows, header included, is passed as a function, so it need only run
    // when the fitting asks for it. A negative answer leaves the width as it is.
    const int fitted = fittedColumnWidth(newRow, oldWidth, newWidth, stored, [&] {
        int widest = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            if (r != row) widest = std::max(widest, textWidthPixels(grid.text(r, column)));
        return widest;
    });
    if (fitted < 0) return;
    widths[column] = std::to_string(fitted);
    // A hidden column stays hidden while its item follows the texts.
    if (grid.columnWidth(column) != 0) grid.setColumnWidth(column, fitted);
}

void loadListWhileBusy(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                       rt::Grid& grid, std::vector<std::string>& widths, rt::Timer& timer, QWidget* owner,
                       const std::function<void()>& afterLoad) {
    // A second request during a load is dropped, and its afterLoad does not run.
    if (timer.busy()) return;
    timer.setPeriod(kLoadingPeriod);
    common::showBusyWindow(common::BusyModule::Partners, &timer, owner);
    loadTableIntoGrid(session, tablePath, password, grid, widths, true);
    if (afterLoad) afterLoad();
    timer.setPeriod(0);
}

void setListRowTexts(rt::Grid& grid, int row, const std::vector<std::string>& texts, std::vector<std::string>& widths,
                     bool newRow) {
    for (int c = 0; c < static_cast<int>(texts.size()) && c < grid.colCount(); ++c) {
        // Fitting comes first because it reads the old text from the cell, which setText then
        // replaces.
        fitColumnToText(grid, c, row, texts[c], widths, newRow);
        grid.setText(row, c, texts[c]);
    }
}

}  // namespace partners
