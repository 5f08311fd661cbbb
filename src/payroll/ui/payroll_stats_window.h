#pragma once
// "工资统计": the three payroll statistics over a period, shown in one grid with the 累计 row, and
// printed as the grid stands.

#include <functional>
#include <string>
#include <vector>

#include "payroll/payroll_windows.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DateBox;
class Grid;
class ListBox;
class ToolBar;
}  // namespace rt

namespace payroll {

class PayrollStatsWindow : public rt::Window {
    Q_OBJECT
public:
    PayrollStatsWindow(PayrollContext ctx, const std::vector<std::string>& setNames, EmployeeListEditor editor,
                       QWidget* parent = nullptr);
    ~PayrollStatsWindow() override;

    rt::Grid& grid() { return *grid_; }
    rt::DateBox& startBox() { return *start_; }
    rt::DateBox& endBox() { return *end_; }
    rt::ListBox& setBox() { return *sets_; }
    rt::ListBox& employeeBox() { return *employees_; }
    rt::ToolBar& toolBar() { return *tools_; }
    const std::string& printTitle() const { return printTitle_; }

    // The toolbar's actions.
    void buildAccumulation();
    void buildSet();
    void buildEmployee();
    bool printStatistics();
    // "编辑" and "清空" of the employee list.
    void editEmployees();
    void clearEmployees();

private:
    void show(const PayrollStatistic& s);
    void layOutMonthHeadings(const PayrollStatistic& s);

    PayrollContext ctx_;
    EmployeeListEditor editor_;
    rt::TableSession session_;
    std::string printTitle_;
    rt::DateBox* start_ = nullptr;     // 日期框1
    rt::DateBox* end_ = nullptr;       // 日期框2
    rt::ListBox* sets_ = nullptr;      // 帐套框
    rt::ListBox* employees_ = nullptr;  // 职工表
    rt::ListBox* codes_ = nullptr;     // 编号表, hidden
    QPushButton* edit_ = nullptr;      // 按钮4
    QPushButton* clear_ = nullptr;     // 按钮2
    rt::ToolBar* tools_ = nullptr;     // 工具条1
    rt::Grid* grid_ = nullptr;         // 工资查询
};

}  // namespace payroll
