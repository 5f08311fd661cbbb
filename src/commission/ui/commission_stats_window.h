#pragma once
// The commission statistics windows. RegionGoodsCommissionStatsWindow reports the commission stored
// on the kept sales of a period (by bill, by line, or summed by goods, unit or person);
// SalesTotalCommissionStatsWindow sums a period's sales by goods, customer or person and pays each
// person's total at its tier. Both show "提成统计表", print it, and are modal.

#include <memory>
#include <string>
#include <vector>

#include "commission/core/commission_statistics.h"
#include "common/core/module_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace rt {
class ComboBox;
class DateBox;
class Grid;
class ReportSheet;
class Timer;
}  // namespace rt

namespace commission {

class CommissionStatsWindow : public rt::Window {
    Q_OBJECT
public:
    ~CommissionStatsWindow() override;

    rt::Grid& grid() { return *grid_; }
    rt::DateBox& startBox() { return *start_; }
    rt::DateBox& endBox() { return *end_; }
    rt::ComboBox& methodBox() { return *method_; }
    rt::ComboBox& personBox() { return *person_; }
    const std::string& reportTitle() const { return reportTitle_; }
    const std::string& periodText() const { return periodText_; }
    // 时钟1: its period is non-zero while a run computes, which the busy window watches.
    rt::Timer& busyMarker() { return *busy_; }

    // "统计" and "打印". A run while another one computes does nothing.
    void run();
    bool print();

protected:
    CommissionStatsWindow(const common::ModuleContext& ctx, const char* objectName, QWidget* parent);
    virtual void fillRequest(StatsRequest& request) const { (void)request; }
    virtual StatsView build(const StatsRequest& request) = 0;
    // The second row of the panel from x on: the method box and the person box under their
    // captions; the person box is filled here.
    void finishPanel(int x, const char* methodCaption, const char* personCaption);
    QFrame& panel() { return *panel_; }
    static constexpr int kSecondRowY = 44;
    void onResized(int width, int height) override;

    common::ModuleContext ctx_;
    std::string password_;
    rt::TableSession session_;

private:
    void methodChosen(int index);
    void layOut(StatsLayout layout, const std::string& caption);
    void show(const StatsView& view);

    StatsLayout layout_ = StatsLayout::Summary;
    std::string reportTitle_, periodText_;
    QLabel* title_ = nullptr;          // 标签4
    QFrame* panel_ = nullptr;          // 对账操作框
    rt::DateBox* start_ = nullptr;     // 日期框1
    rt::DateBox* end_ = nullptr;       // 日期框2
    rt::ComboBox* method_ = nullptr;   // 方法框
    rt::ComboBox* person_ = nullptr;   // 提成人框
    QPushButton* run_ = nullptr;       // 统计
    QPushButton* print_ = nullptr;     // 打印
    rt::Grid* grid_ = nullptr;         // 提成统计表
    rt::Timer* busy_ = nullptr;        // 时钟1
    std::unique_ptr<rt::ReportSheet> report_;  // 表格1
};

class RegionGoodsCommissionStatsWindow : public CommissionStatsWindow {
    Q_OBJECT
public:
    explicit RegionGoodsCommissionStatsWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);
    QRadioButton& detailRadio() { return *detail_; }
    QRadioButton& summaryRadio() { return *summary_; }

protected:
    void fillRequest(StatsRequest& request) const override;
    StatsView build(const StatsRequest& request) override;

private:
    void modeClicked(QRadioButton* radio);

    QRadioButton* detail_ = nullptr;   // 明细统计
    QRadioButton* summary_ = nullptr;  // 汇总统计
};

class SalesTotalCommissionStatsWindow : public CommissionStatsWindow {
    Q_OBJECT
public:
    explicit SalesTotalCommissionStatsWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);
    const std::vector<SalesTier>& tiers() const { return tiers_; }

protected:
    StatsView build(const StatsRequest& request) override;

private:
    std::vector<SalesTier> tiers_;  // as zetc.edb held them when the window opened
    std::string tiersError_;        // why zetc.edb, there but unreadable, gave no tiers
};

// Open the windows modally over the module's owner; they return when closed.
void openRegionGoodsCommissionStats(const common::ModuleContext& ctx);
void openSalesTotalCommissionStats(const common::ModuleContext& ctx);

}  // namespace commission
