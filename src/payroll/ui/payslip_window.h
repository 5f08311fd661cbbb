#pragma once
// "工资条打印": the payslips of the salary sheet as it stood when the window opened, one below
// the other with cut lines between, and their print.

#include "payroll/core/payslips.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

namespace rt {
class Grid;
}

namespace payroll {

class PayslipWindow : public rt::Window {
    Q_OBJECT
public:
    // Copies the sheet's texts, cell kinds and column widths once; the sheet is not kept.
    PayslipWindow(const rt::Grid& sheet, QWidget* parent = nullptr);

    rt::Grid& grid() { return *grid_; }
    // "打印": the default page settings and no title.
    bool printPayslips();

protected:
    void onResized(int width, int height) override;

private:
    void fitColumns();

    std::vector<int> sheetWidths_;
    int sheetWidth_ = 0;
    QLabel* strip_ = nullptr;        // 外形框2
    rt::Grid* grid_ = nullptr;       // 打单表
    QPushButton* print_ = nullptr;   // 按钮1
};

}  // namespace payroll
