#pragma once
// RosterCardEditWindow (花名册编辑): one employee of the roster on the registration card. It works
// on the employee at the roster window's cursor and keeps the roster's two grids up to date; the
// card's cells are edited with an input that suits the field (a date box, the field's options,
// a text box for clauses, the department tree), and the photo is picked from a file.

#include <QPointer>

#include <string>
#include <vector>

#include "hr/core/employee_card.h"
#include "runtime/ui/report_sheet_view.h"
#include "hr/ui/card_frame.h"
#include "hr/ui/card_template.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class ReportSheetView;
class ToolBar;
}  // namespace rt

namespace hr {

class RosterWindow;
struct RosterSlots;

class RosterCardEditWindow : public rt::Window {
    Q_OBJECT
public:
    enum Button { kNew = 0, kDelete = 2, kPrevious = 4, kNext = 5, kPrint = 7, kModify = 9, kSave = 10, kExit = 12 };

    // newEmployee: the roster has just appended the empty row the card is for.
    RosterCardEditWindow(RosterWindow& roster, bool newEmployee, QWidget* parent = nullptr);

    rt::ReportSheetView& cardView() { return *card_; }
    rt::ToolBar& toolbar() { return *toolbar_; }
    const CardLayout& layout() const { return layout_; }
    std::string photoPath() const;
    std::string departmentPath() const;

    void runCommand(int button);
    void loadEmployeeCard();
    void reloadCardTemplates();
    bool saveEmployeeCard();
    bool modifyEmployeeCard();
    void deleteEmployeeCard();
    // The empty roster row of a new employee that was never saved goes when the window closes.
    void dropUnsavedRow();

protected:
    void onResized(int width, int height) override;

private:
    CardEntry cardEntry() const;
    void refreshRosterRow(int row, int recordNumber);
    void putRosterCursor(int row);
    int rosterCursor() const;
    int lastRosterRow() const;
    void ensureEmptyLastRow();
    void pickPhoto();
    void showPhoto(const std::string& path);
    rt::CellEditor editorFor(QWidget* parent, int row, int col);
    rt::CellEditor inputFor(QWidget* parent, int row, int col);

    RosterWindow& roster_;
    std::vector<rt::FieldDef> fields_;
    CardLayout layout_;
    std::string departmentTree_;   // tree content of rsbm.edb for the department picker
    CardFrame frame_;
    rt::ToolBar* toolbar_ = nullptr;
    rt::ReportSheetView* card_ = nullptr;
    rt::ReportSheetView* reference_ = nullptr;
    QLineEdit* photoHolder_ = nullptr;       // 编辑框1
    QLineEdit* departmentHolder_ = nullptr;  // 部门编辑框
    QPointer<QWidget> openEditor_;           // the cell input while one is open
};

// Opens the card editor modally over the roster window and drops its unsaved new row afterwards.
void openRosterCardEditWindow(RosterWindow& roster, bool newEmployee);
// Opens the card designer over the roster window on the roster's fields.
void openRosterCardDesignWindow(RosterWindow& roster);
// Fills the roster window's card slots (新建 and 修改, 设置卡片) with these two windows.
void fillCardSlots(RosterSlots& table);

}  // namespace hr
