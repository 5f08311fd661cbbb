#pragma once
// What the supplier and other-receivable windows share: the floating panel with its editor page
// (0) and search page (1), the header of the list from the table's own field names, and the row
// steps of the editor's toolbar.

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace common {
struct TableDef;
}
namespace rt {
class Grid;
class TabControl;
class TableSession;
}  // namespace rt

namespace partners {

// The panel with only `page` enabled and shown, and its "×" button.
void showPartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int page);
void hidePartnerPanel(rt::TabControl& panel, QPushButton& closeButton);
// Centres the panel in the window's client area, the "×" at its top right.
void placePartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int width, int height);

// Runs newForm whenever the name box gets the focus while the code box is empty.
void installNewFormOnFocus(QLineEdit* nameBox, QLineEdit* codeBox, std::function<void()> newForm);

// Header row of a partner list: one column per field of the table, headed by the table's field
// names (the definition's when the table cannot be opened).
void setPartnerListHeader(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                          const common::TableDef& table, rt::Grid& grid);

// "上一条" (-1) from any data row but the first, "下一条" (+1) from any but the last; false when
// the cursor did not move.
bool stepListCursor(rt::Grid& grid, int delta);
// Removes a data row; the cursor goes to the row now at its index, or to the one above it.
void removeListRow(rt::Grid& grid, int row);

}  // namespace partners
