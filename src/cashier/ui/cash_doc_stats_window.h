#pragma once
// CashDocStatsWindow: the documents behind one payee's collections, one record per row with a
// 合计 row, from the income, payment or combined table its opener names; printable. It only reads.

#include "cashier/core/cash_doc_stats.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

namespace rt {
class Grid;
class PopupMenu;
class ToolBar;
}  // namespace rt

namespace cashier {

class CashDocStatsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CashDocStatsWindow(CashDocStatsContext ctx, QWidget* parent = nullptr);

    rt::Grid& grid() { return *grid_; }
    // The menu items 查询收入单, 查询付款单 and 查询所有单.
    void runQuery(CashDocQuery query);
    // Fills the list from one table: the payee's records and the 合计 row.
    void queryPayeeDocuments(const std::string& path);
    void fitCashDocColumns();
    // The list through the grid print page of the goods folder's dycc.ini, section = caption.
    bool printList();

protected:
    void onResized(int width, int height) override;

private:
    CashDocStatsContext ctx_;
    rt::TableSession session_;
    rt::ToolBar* toolbar_ = nullptr;  // 工具条1
    rt::PopupMenu* menu_ = nullptr;   // 查询明细
    rt::Grid* grid_ = nullptr;        // 收银明细统计表
};

}  // namespace cashier
