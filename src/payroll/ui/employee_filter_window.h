#pragma once
// The two "职工筛选器" windows, both modal, both picking employees of the roster through the
// department tree: EmployeeFilterWindow edits a selection its opener hands in (an account set's
// members, the employees of the statistics) and hands it back on 确定; SheetEmployeeFilterWindow adds
// the highlighted employee as a new row of the salary sheet.

#include <functional>
#include <string>
#include <vector>

#include "payroll/core/employee_filter.h"
#include "payroll/core/payroll_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QCheckBox;

namespace rt {
class CheckedListBox;
class ListBox;
class Tree;
}

namespace payroll {

inline constexpr const char* kEmployeeFilterCaption = "职工筛选器";

// The department tree and the listed employees both windows share.
class EmployeeListPane {
public:
    EmployeeListPane(const PayrollContext& ctx, QWidget* window, int left, int top, int height);

    rt::Tree& tree() { return *tree_; }
    rt::CheckedListBox& names() { return *names_; }
    const std::vector<EmployeePick>& listed() const { return listed_; }
    // The whole roster, or the employees of the tree's current department.
    void listWholeRoster();
    void listDepartment(int treeItem);
    void clearList();

private:
    void show(std::vector<EmployeePick> picks);
    // Lists the roster (a department of it); a roster that cannot be read shows the table's error.
    void listRoster(const std::string& departmentPath);

    const PayrollContext& ctx_;
    rt::TableSession session_;
    rt::Tree* tree_ = nullptr;
    rt::CheckedListBox* names_ = nullptr;
    rt::ListBox* codes_ = nullptr;
    std::vector<EmployeePick> listed_;
};

class EmployeeFilterWindow : public rt::Window {
    Q_OBJECT
public:
    EmployeeFilterWindow(PayrollContext ctx, std::vector<EmployeePick> selection, QWidget* parent = nullptr);
    ~EmployeeFilterWindow() override;

    EmployeeListPane& pane() { return *pane_; }
    const std::vector<EmployeePick>& selection() const { return selection_; }
    bool confirmed() const { return confirmed_; }

    void addChecked();
    void removeCurrent();
    void clearSelection();
    void confirm();

private:
    void showSelection();

    PayrollContext ctx_;
    std::unique_ptr<EmployeeListPane> pane_;
    std::vector<EmployeePick> selection_;
    rt::ListBox *selectedNames_ = nullptr, *selectedCodes_ = nullptr;
    QCheckBox* all_ = nullptr;
    bool confirmed_ = false;
};

// Opens EmployeeFilterWindow modally over owner on the selection; the confirmed selection, or the
// one given when the window was closed another way.
std::vector<EmployeePick> pickEmployees(const PayrollContext& ctx, const std::vector<EmployeePick>& selection,
                                        QWidget* owner);

class SheetEmployeeFilterWindow : public rt::Window {
    Q_OBJECT
public:
    // addRow puts a name into the sheet; false when it did not (the user declined a repeat), and
    // the window stays open.
    using AddRow = std::function<bool(const std::string& name)>;
    SheetEmployeeFilterWindow(PayrollContext ctx, AddRow addRow, QWidget* parent = nullptr);
    ~SheetEmployeeFilterWindow() override;

    EmployeeListPane& pane() { return *pane_; }
    void addHighlighted();

private:
    PayrollContext ctx_;
    std::unique_ptr<EmployeeListPane> pane_;
    AddRow addRow_;
};

}  // namespace payroll
