#pragma once
// The list routines every partner window shares: a whole table into a grid with widths from its
// texts, columns hidden from a settings list, and one column kept fitted while single cells change.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace rt {
class Grid;
class TableSession;
class Timer;
}  // namespace rt

namespace partners {

// Replaces the grid's data rows by the table's records, one column per field, the header row
// (already written by the caller) bold and centred. With computeWidths every column gets
// 7.5 pixels per byte of its widest text (header included) and widths receives them. Empty dates
// show as empty cells; fields a list never shows (the card password) stay empty. A table that
// cannot be opened leaves the header row alone.
void loadTableIntoGrid(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                       rt::Grid& grid, std::vector<std::string>& widths, bool computeWidths);

// loadTableIntoGrid with computed widths while the partners' busy window shows over owner (it
// watches timer); afterLoad runs before the window goes. Nothing happens while a load is running.
void loadListWhileBusy(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                       rt::Grid& grid, std::vector<std::string>& widths, rt::Timer& timer, QWidget* owner,
                       const std::function<void()>& afterLoad = {});

// Hides column i - 1 for every item i of key 打印字段 of the section (default list when missing)
// that is exactly "0".
void applyColumnVisibility(rt::Grid& grid, const std::string& iniPath, const std::string& section,
                           const std::string& defaultList);

// Call just before text goes into (row, column): keeps item column + 1 of widths, and the column
// when it is visible, as wide as its widest text. newRow: the row was just appended.
void fitColumnToText(rt::Grid& grid, int column, int row, const std::string& text, std::vector<std::string>& widths,
                     bool newRow);

// Writes texts into the row from column 0 on (as far as the grid has columns), each column kept
// fitted as fitColumnToText does.
void setListRowTexts(rt::Grid& grid, int row, const std::vector<std::string>& texts, std::vector<std::string>& widths,
                     bool newRow);

// Header style of a partner list: bold and centred over the header row.
void styleListHeader(rt::Grid& grid);

}  // namespace partners
