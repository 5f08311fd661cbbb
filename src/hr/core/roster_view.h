#pragma once
// What the roster window shows, built without widgets: the rows of a roster-shaped table as texts
// with their content widths, the default column widths of a design, the title and the head count,
// and the column-visibility list the visibility window saves.

#include <string>
#include <vector>

#include "hr/core/tables.h"
#include "runtime/data/table_database.h"

namespace hr {

struct RosterRows {
    std::vector<std::string> headers;                // the field names, in table order
    std::vector<rt::FieldKind> kinds;                // parallel to headers
    std::vector<std::vector<std::string>> rows;      // one per record, every field as text
    std::vector<int> recordNumbers;                  // parallel to rows: the record each came from
    std::vector<std::string> contentWidths;          // 7.5 px per GBK byte of the widest text
    bool opened = false;
    // What the user is told of a table that is there but could not be opened or read: the rows
    // are then none, which is no roster without staff.
    std::string error;
};

// Every record of the table (hmc.edb or a query result). Empty dates show as empty cells. A
// missing table gives nothing and no error.
RosterRows loadRosterRows(rt::TableSession& session, const std::string& path, const std::string& password);

// The default widths text: "120,120", then per designed field its length times 6 when the grid
// has a visible column for it (gridColumnWidths: the grid's widths, column 0 first), else 0, then
// ",60" for 部门; "" for a design without table fields.
std::string buildDefaultColumnWidths(const std::vector<TableField>& tableFields,
                                     const std::vector<int>& gridColumnWidths);

std::string rosterTitle(const std::string& unitName);  // unit + "职工花名册"
std::string headCountText(int count);                  // "共3人"

// The saved width list a visibility window starts from: the text split at ",", sized to the
// column count (missing items empty). A column shows unless its item is "0".
std::vector<std::string> sizedWidthList(const std::string& text, int columnCount);
bool widthShown(const std::string& width);

// "保存设置" of the visibility window: for each column ticked with a current "0" the default
// width, un-ticked "0", else the current width unchanged.
std::vector<std::string> widthsAfterVisibility(const std::vector<std::string>& current,
                                               const std::vector<std::string>& defaults,
                                               const std::vector<bool>& ticked);

// The width list as stored in 设置列宽: items joined by ",", a space appended to a trailing ",".
std::string widthListText(const std::vector<std::string>& widths);

}  // namespace hr
