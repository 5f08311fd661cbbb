#pragma once
// AddOnStatsWindow (业务附加统计): the sales of a period that carried a business add-on, by goods,
// by customer or by add-on object, with the share each object earns; printable. Modal, opened
// from the statistics module. It reads the kept sales lines and the add-on settings and writes
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "commission/core/add_on_statistics.h"
#include "common/core/module_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QFrame;
class QLabel;
class QPushButton;

namespace rt {
class ComboBox;
class DateBox;
class Grid;
class ReportSheet;
class Timer;
}  // namespace rt

namespace commission {

class AddOnStatsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit AddOnStatsWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);
    ~AddOnStatsWindow() override;

    rt::Grid& grid() { return *grid_; }
    rt::DateBox& startBox() { return *start_; }
    rt::DateBox& endBox() { return *end_; }
    rt::ComboBox& methodBox() { return *method_; }
    rt::ComboBox& linkBox() { return *link_; }
    const std::string& reportTitle() const { return reportTitle_; }
    const std::string& periodText() const { return periodText_; }
    const std::string& yearLetters() const { return yearLetters_; }
    const std::string& currentMode() const { return currentMode_; }
    rt::ReportSheet& report() { return *report_; }
    // 时钟1: its period is non-zero while a run computes, which the busy window watches.
    rt::Timer& busyMarker() { return *busy_; }
    // What the add-on tables' check said when the window opened; a refused table stops every run.
    const common::RuleResult& tablesCheck() const { return tablesCheck_; }

    // "统计" and "打印". A run while another one computes does nothing.
    void runStatistics();
    bool printStatistics();

protected:
    void onResized(int width, int height) override;

private:
    void methodChosen(int index);
    void linkChosen(int index);
    void fillGrid(const std::string& caption, const std::vector<AddOnRow>& rows);

    common::ModuleContext ctx_;
    std::string salesFolder_, commissionFolder_, password_;
    rt::TableSession session_;
    std::vector<AddOnLink> links_;
    AddOnRatios ratios_;
    common::RuleResult tablesCheck_ = common::RuleResult::success();
    std::string yearLetters_, periodText_, reportTitle_, currentMode_;

    QLabel* title_ = nullptr;           // 标题标签
    QFrame* panel_ = nullptr;           // 对账操作框
    rt::DateBox* start_ = nullptr;      // 日期框1
    rt::DateBox* end_ = nullptr;        // 日期框2
    rt::ComboBox* method_ = nullptr;    // 方法框
    rt::ComboBox* link_ = nullptr;      // 提成人框
    QPushButton* run_ = nullptr;        // 统计
    QPushButton* print_ = nullptr;      // 打印
    rt::Grid* grid_ = nullptr;          // 提成统计表
    rt::Timer* busy_ = nullptr;         // 时钟1
    std::unique_ptr<rt::ReportSheet> report_;  // 表格1
};

// Opens the window modally over the module's owner window.
void openAddOnStatsWindow(const common::ModuleContext& ctx);

}  // namespace commission
