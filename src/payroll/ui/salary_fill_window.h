#pragma once
// "自动填列数据": fills one column of the payroll window's sheet for every employee, then moves on
// column by column (the plain fills) or closes (the commission fill, or the net pay reached).

#include "payroll/payroll_windows.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class ComboBox;
}

namespace payroll {

class SalaryFillWindow : public rt::Window {
    Q_OBJECT
public:
    SalaryFillWindow(PayrollContext ctx, SalarySheetHost host, int fillColumn, QWidget* parent = nullptr);
    ~SalaryFillWindow() override;

    rt::ComboBox& modeBox() { return *mode_; }
    QLineEdit& captionBox() { return *caption_; }
    QLineEdit& amountBox() { return *amount_; }
    int fillColumn() const { return column_; }

    // "输入".
    void runFill();

private:
    void modeChosen(int index);
    void runPlainFill(SalarySheet& sheet, FillMode mode);
    void runCommissionFill(SalarySheet& sheet);

    PayrollContext ctx_;
    SalarySheetHost host_;
    int column_ = 0;
    rt::TableSession session_;
    CommissionSettings settings_;
    rt::ComboBox* mode_ = nullptr;    // 组合框1
    QLineEdit* caption_ = nullptr;    // 编辑框1
    QLineEdit* amount_ = nullptr;     // 金额编辑框
    QPushButton* run_ = nullptr;      // 按钮1
};

}  // namespace payroll
