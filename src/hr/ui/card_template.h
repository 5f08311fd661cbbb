#pragma once
// The registration card: a card sheet (drk.grd, what the user sees and prints) and a reference
// sheet (czy.grd) of the same shape. A cell whose text names a roster field is a label; the cell
// to its right is its value cell, and the reference sheet holds the field's type code there
// ("10" text, "8" date, "12" memo). The reference sheet marks the photo cell with "照片".
//
// Both sheets are plain ReportSheets, so everything here runs without a window.

#include <functional>
#include <string>
#include <vector>

#include "hr/core/employee_card.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/report_sheet.h"

namespace hr {

inline constexpr const char* kCardSheetFile = "drk.grd";
inline constexpr const char* kReferenceSheetFile = "czy.grd";
inline constexpr const char* kCardTitle = "人 事 档 案 卡";
inline constexpr const char* kPhotoMark = "照片";
inline constexpr const char* kMemoTypeCode = "12";

struct CardTemplate {
    rt::ReportSheet card;
    rt::ReportSheet reference;
};

// The built-in card: 42 rows by 7 columns with the default design's fields, in the saved state.
CardTemplate defaultCardTemplate();

std::string cardSheetPath(const std::string& hrFolder);
std::string referenceSheetPath(const std::string& hrFolder);

// Both sheets from the HR folder; a missing file loads as an empty sheet. False when a file is
// unreadable or damaged (that sheet is then empty).
bool loadCardTemplate(const std::string& hrFolder, CardTemplate& out);
// Writes the default card when the card sheet is missing. False when a write failed.
bool writeDefaultCardTemplate(const std::string& hrFolder);
// Writes both sheets in the saved state. The reference sheet goes first and the card sheet
// last, and each replaces its file only once wholly written, so a failure never leaves a
// new card beside an old reference. The sheets in memory are left in the saved state.
bool saveCardTemplate(const std::string& hrFolder, CardTemplate& tmpl);

// Cell settings. Design: every cell editable, the photo cell picture mode 1, labels plain, empty
// cells bold. Saved: labels read-only and plain, empty cells editable and bold, the photo cell
// editable with picture mode 3.
void setDesignState(CardTemplate& tmpl);
void setSavedState(CardTemplate& tmpl);

// The text of the cell left of (row, col); when that cell lies in a merged block, the block's
// first cell (merged cells keep their text there).
std::string leftNeighbour(const rt::ReportSheet& sheet, int row, int col);
// A cell inside a merged block other than its first: it shows nothing of its own.
bool isCoveredCell(const rt::ReportSheet& sheet, int row, int col);
// A reference text that reads as a number other than zero: a value cell's type code.
bool isTypeCode(const std::string& text);

// Positions the card editor takes from the reference sheet.
struct CardLayout {
    int photoRow = 0, photoCol = 0;    // the cell reading "照片"
    int numberRow = 0, numberCol = 0;  // right of "档案编号"
    // First row (top-down, each left to right) with a memo code not beside 部门; 0 when none,
    // and then every row counts as memo zone.
    int memoRow = 0;
    bool isPhoto(int row, int col) const { return row == photoRow && col == photoCol && row > 0; }
    bool inMemoZone(int row) const { return memoRow == 0 || row >= memoRow; }
};
CardLayout scanCardLayout(const rt::ReportSheet& reference);

// The input the card editor lays over a cell being edited.
enum class CardInput { Plain, Photo, Department, Date, Options, Memo };
CardInput cardInputFor(const CardTemplate& tmpl, const CardLayout& layout, int row, int col);

// ---- design commands: each works on both sheets so that they keep the same shape ----
void insertCardRow(CardTemplate& tmpl, int at);        // before row `at`
void deleteCardRow(CardTemplate& tmpl, int row);
void insertCardColumn(CardTemplate& tmpl, int at);     // before column `at`
void deleteCardColumn(CardTemplate& tmpl, int col);
bool mergeCardCells(CardTemplate& tmpl, const rt::CellRange& range);
bool splitCardCells(CardTemplate& tmpl, int row, int col);
// A field picked for (row, col): both sheets take the name as the label, and the reference cell to
// its right the type code. An empty name clears the label and the code.
void placeCardField(CardTemplate& tmpl, int row, int col, const std::string& name, const std::string& typeCode);

// ---- one employee on the card ----
// The values of the value cells: every reference cell with a type code whose reference label
// names a field of `fields`, read from the card sheet under the card label's name, in row order
// (a field placed twice: the later cell wins when the values are written in order).
std::vector<CardFieldValue> cardValues(const CardTemplate& tmpl, const std::vector<rt::FieldDef>& fields);
// Fills every empty, uncovered cell of the card sheet whose left neighbour names a field with
// the field's value (`valueOf(name)`), bold. Dates show as date text and an empty date empty;
// 部门 shows only its last title.
void fillCard(rt::ReportSheet& card, const std::vector<rt::FieldDef>& fields,
              const std::function<rt::Value(const std::string&)>& valueOf);
// The last title of a department path ("门店\\东店" gives "东店").
std::string lastPathTitle(const std::string& path);
// The text a card shows for a stored value: dates as date text, the empty-date texts empty.
std::string cardText(const rt::Value& value, rt::FieldKind kind);

}  // namespace hr
