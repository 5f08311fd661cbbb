#pragma once
// ReconciliationSummaryWindow ("对账提示汇总"): the reconciliation notes kept with the sales bills,
// listed bill by bill for a period, a customer or both, with their total; printable. Modal. It
// reads the bill headers and writes only its work table.

#include <string>

#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"
#include "statistics/core/reconciliation_summary.h"
#include "statistics/core/statistics_context.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace rt {
class ComboBox;
class DateBox;
class Grid;
}  // namespace rt

namespace statistics {

class ReconciliationSummaryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit ReconciliationSummaryWindow(const StatisticsContext& ctx, QWidget* parent = nullptr);

    rt::Grid& grid() { return *grid_; }
    // The year letters and the header table the window opened on: this window's own, so opening
    // it changes no other statistics window's year.
    const std::string& yearPrefix() const { return yearPrefix_; }
    const std::string& billHeaderPath() const { return billHeaderPath_; }
    const std::string& reportTitle() const { return reportTitle_; }

    // The run behind "统计".
    void summariseReconciliationNotes();
    bool printSummary();

protected:
    void onResized(int width, int height) override;

private:
    void showPeriodTick();
    void showCustomerTick();
    ReconciliationFilter filterOfBoxes() const;

    StatisticsContext ctx_;
    std::string password_;
    rt::TableSession session_;
    std::string yearPrefix_, billHeaderPath_;
    std::string reportTitle_;

    QLabel* title_ = nullptr;            // 标签4
    QFrame* panel_ = nullptr;            // 对账操作框
    QCheckBox* byPeriod_ = nullptr;      // 选择框1
    rt::DateBox* start_ = nullptr;       // 日期框1
    rt::DateBox* end_ = nullptr;         // 日期框2
    QCheckBox* byCustomer_ = nullptr;    // 选择框2
    rt::ComboBox* customer_ = nullptr;   // 客户名称框
    QPushButton* run_ = nullptr;         // 统计
    QPushButton* print_ = nullptr;       // 打印按钮
    rt::Grid* grid_ = nullptr;           // 对账查询表
};

// Runs the window modally over owner on its own copy of the context; returns when it has closed.
void runReconciliationSummary(const StatisticsContext& ctx, QWidget* owner);

}  // namespace statistics
