#pragma once
// BillSummaryWindow ("历史单据汇总表"): one row per ticked kept bill of the bill window's history
// list with its settlement amounts and a total row, printable. A snapshot: built once when it
// opens.

#include <string>
#include <vector>

#include "runtime/ui/window.h"

class QFrame;
class QLabel;
class QPushButton;

namespace rt { class Grid; }

namespace bills {

struct BillModule;

class BillSummaryWindow : public rt::Window {
    Q_OBJECT
public:
    // rows: the summary rows of billSummaryRows; title: the date range shown above the grid.
    BillSummaryWindow(BillModule& module, const std::vector<std::vector<std::string>>& rows,
                      const std::string& title, QWidget* parent = nullptr);

    rt::Grid& grid() { return *grid_; }
    // The grid through the print page settings of the goods folder's dyxx.ini, under the caption.
    bool printSummary();

protected:
    void onResized(int width, int height) override;

private:
    BillModule& module_;
    rt::Grid* grid_ = nullptr;       // 历史单据汇总表
    QFrame* frame4_ = nullptr;       // 外形框4
    QLabel* title_ = nullptr;        // 标签4
    QPushButton* print_ = nullptr;   // 按钮1
    QPushButton* close_ = nullptr;   // 位图按钮1
};

}  // namespace bills
