#pragma once
// What the supplier and other-receivable windows share: the floating panel with its editor page
// (0) and search page (1), the header of the list from the table's own field names, and the row
// steps of the editor's toolbar.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace common {
struct TableDef;
class UnsavedInput;
}
namespace rt {
class Grid;
class TabControl;
class TableSession;
class ToolBar;
}  // namespace rt

namespace partners {

struct PartnersModule;
struct PartnersModuleState;

// The floating panel's controls: the tab control with its editor page (0) and search page (1), its
// "×" button, and the editor page's toolbar "保存 修改 删除 … 上一条 | 下一条".
struct PartnerPanelParts {
    rt::TabControl* panel = nullptr;
    QPushButton* closeButton = nullptr;
    QWidget* editor = nullptr;
    QWidget* search = nullptr;
    rt::ToolBar* editorBar = nullptr;
};
PartnerPanelParts buildPartnerPanel(QWidget* owner, const char* panelName, int panelHeight);

// A caption at (x, y) and the box 80 pixels to its right, capped to bytes GBK bytes.
QLineEdit* addLabelledBox(QWidget* page, const char* name, const char* label, int x, int y, int width, int height,
                          int bytes);

// The search page's controls: "快捷查询：" with the search box, and under it the result grid of
// code and name, gridHeight pixels tall.
struct PartnerSearchParts {
    QLineEdit* box = nullptr;
    rt::Grid* results = nullptr;
};
PartnerSearchParts buildPartnerSearchPage(QWidget* page, const char* boxName, const char* gridName, int gridHeight);

// Typing in the box lists the matches of the table (tablePath of the module's state, read at each
// keystroke); Enter moves into the results; Enter there, or a cursor on a result row, runs showMatch.
void connectPartnerSearch(QObject* owner, PartnersModule& module, const PartnerSearchParts& search,
                          std::string (PartnersModuleState::*tablePath)() const, std::function<void()> showMatch);

// The panel with only `page` enabled and shown, and its "×" button.
void showPartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int page);
void hidePartnerPanel(rt::TabControl& panel, QPushButton& closeButton);
// Centres the panel in the window's client area, the "×" at its top right.
void placePartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int width, int height);

// The partner's 挂账金额 as the table holds it, after a modify or a refusal for a balance moved
// elsewhere: into the box, the list cell and shown (what the panel showed, for the next modify).
void showStoredCredit(rt::Grid& grid, int row, int column, QLineEdit& box, std::string& shown,
                      const std::string& credit);

// The texts of the editor page's boxes, in the order given: kept when the page shows what the table
// holds (or a fresh form), so the window can tell a later edit that is not saved yet.
std::vector<std::string> panelBoxTexts(std::initializer_list<const QLineEdit*> boxes);

// Runs newForm whenever the name box gets the focus while the code box is empty, unless the
// window's form holds typed, unsaved input: a focus is no request to throw that away, so the form
// stays as typed (with automatic codes off the code box stays empty while a name is typed).
void installNewFormOnFocus(QLineEdit* nameBox, QLineEdit* codeBox, const common::UnsavedInput& form,
                           std::function<void()> newForm);

// Header row of a partner list: one column per field of the table, headed by the table's field
// names (the definition's when the table cannot be opened).
void setPartnerListHeader(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                          const common::TableDef& table, rt::Grid& grid);

// "上一条" (-1) from any data row but the first, "下一条" (+1) from any but the last; false when
// the cursor did not move.
bool stepListCursor(rt::Grid& grid, int delta);
// Whether stepListCursor would move the cursor, so a window asks before a step that happens only.
bool listCursorCanStep(const rt::Grid& grid, int delta);
// Removes a data row; the cursor goes to the row now at its index, or to the one above it.
void removeListRow(rt::Grid& grid, int row);

}  // namespace partners
