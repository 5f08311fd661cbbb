#pragma once
// RosterQueryWindow (查询): placed inside the roster window at its right edge, not modal. It narrows
// the roster's grids and head count to the employees of a text value, a date range or a department
// and its sub-departments, and shows the whole roster again on 全部显示.

#include "hr/core/roster_query.h"
#include "runtime/ui/window.h"

class QGroupBox;
class QPushButton;

namespace rt {
class ComboBox;
class DateBox;
class Tree;
}

namespace hr {

class RosterWindow;

class RosterQueryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit RosterQueryWindow(RosterWindow& roster);

    // Shows the window at the roster's right edge, level with its grid.
    void showBeside();

    rt::ComboBox& textFieldBox() { return *textField_; }
    rt::ComboBox& valueBox() { return *value_; }
    rt::ComboBox& dateFieldBox() { return *dateField_; }
    rt::DateBox& fromBox() { return *from_; }
    rt::DateBox& toBox() { return *to_; }
    rt::Tree& departmentTree() { return *tree_; }

    void loadQueryOptions();
    bool queryByText();
    bool queryByDate();
    bool queryByDepartment();
    void showAllEmployees();

private:
    bool run(const RosterQuery& query);
    RosterWindow& roster_;
    rt::ComboBox *textField_ = nullptr, *value_ = nullptr, *dateField_ = nullptr;
    rt::DateBox *from_ = nullptr, *to_ = nullptr;
    rt::Tree* tree_ = nullptr;
};

}  // namespace hr
