/*
 * Carries grid column widths between an ini file and a grid as comma-separated number texts. The
 * lists from restoreColumnWidths go to applyColumnWidths, recordColumnWidth updates a list and
 * sets the flag as columns are resized, and the save functions take both at closing. The lists and
 * the flag belong to the caller; nothing is kept here.
 */
#include "common/ui/column_widths.h"

#include <algorithm>

#include "common/core/receipt_rows.h"
#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/grid.h"

namespace common {

int applyColumnWidths(rt::Grid& grid, const std::vector<std::string>& stored,
                      const std::vector<std::string>& defaults, bool useDefaults) {
    const auto& source = useDefaults ? defaults : stored;
    // The stored list sets the count even when defaults supply the widths: 3 stored entries and 5
    // defaults set 3 columns.
    for (size_t i = 0; i < stored.size() && i < source.size(); ++i)
        grid.setColumnWidth(static_cast<int>(i), widthEntry(source, i));
    return static_cast<int>(stored.size());
}

std::pair<std::vector<std::string>, std::vector<std::string>> restoreColumnWidths(
    const std::string& iniPath, const std::string& section, const std::string& key, const std::string& defaultText,
    int columnCount) {
    auto sized = [columnCount](const std::string& text) {
        std::vector<std::string> list = splitItems(text, ",");
        // With columnCount 3, "80,90" becomes "80", "90" and "". A negative count is taken as 0,
        // since the cast would turn it into a huge size.
        list.resize(static_cast<size_t>(std::max(columnCount, 0)));
        return list;
    };
    const std::string saved = rt::IniFile::read(iniPath, section, key, defaultText);
    return {sized(saved), sized(defaultText)};
}

void recordColumnWidth(const rt::Grid& grid, int column, std::vector<std::string>& widths, bool& changed) {
    if (column < 0 || column >= static_cast<int>(widths.size())) return;
    widths[static_cast<size_t>(column)] = std::to_string(grid.columnWidth(column));
    changed = true;
}

bool saveColumnWidthsOnClose(const std::string& iniPath, const std::string& section,
                             const std::vector<std::string>& widths, bool changed) {
    if (!changed) return true;
    return rt::IniFile::write(iniPath, section, kColumnWidthKey, joinItems(widths, ","));
}

bool closeAndSaveColumnWidths(rt::TableSession& session, const std::string& iniPath, const std::string& section,
                              const std::vector<std::string>& widths, bool changed) {
    // Closing comes first and does not depend on `changed`, so a failed write cannot keep the
    // tables open.
    session.closeAll();
    return saveColumnWidthsOnClose(iniPath, section, widths, changed);
}

}  // namespace common
