#pragma once
// CollectionHistoryWindow ("历史收款查询"): what each cashier took in over a chosen period, from the
// archives of handed-over shifts. 收银查询 lists one row per payee, 交班查询 one row per successor
// and handing cashier; the list prints, and 明细 after 收银查询 lists the documents behind the
// chosen payee in CashDocStatsWindow.

#include <string>

#include "cashier/core/cashier_tables.h"
#include "cashier/core/collection_history.h"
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
}  // namespace rt

namespace cashier {

class CashDocStatsWindow;

class CollectionHistoryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CollectionHistoryWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);

    rt::Grid& historyGrid() { return *grid_; }
    rt::DateBox& startBox() { return *start_; }
    rt::DateBox& endBox() { return *end_; }
    rt::ComboBox& cashierBox() { return *cashiers_; }
    const std::string& historyReportTitle() const { return reportTitle_; }

    void fillCashierChoices();
    // 收银查询 (handOver false) and 交班查询 (true).
    void queryCollectionHistory(bool handOver);
    void fillPayeeHistoryGrid(const std::vector<HistoryRow>& rows);
    bool printHistory();
    // 明细 and a double click on the list: the window it opened, or null.
    CashDocStatsWindow* showPayeeDocuments();

protected:
    void onResized(int width, int height) override;

private:
    HistoryFilter filterOfBoxes(bool handOver) const;
    void fitColumns();

    common::ModuleContext ctx_;
    std::string password_;
    HistoryPaths paths_;
    rt::TableSession session_;
    std::string reportTitle_;
    bool handOverListed_ = false;

    QLabel* banner_ = nullptr;          // 标签1
    QFrame* bar_ = nullptr;             // 外形框1
    rt::DateBox* start_ = nullptr;      // 日期框1
    rt::DateBox* end_ = nullptr;        // 日期框2
    rt::ComboBox* cashiers_ = nullptr;  // 组合框1
    QPushButton* collections_ = nullptr;  // 按钮2
    QPushButton* handovers_ = nullptr;    // 按钮3
    QPushButton* print_ = nullptr;        // 按钮1
    QPushButton* details_ = nullptr;      // 历史明细
    rt::Grid* grid_ = nullptr;          // 历史表
};

// Opens the window on the module context, not modal and without an owner; returns it.
CollectionHistoryWindow* openCollectionHistory(const common::ModuleContext& ctx);

}  // namespace cashier
