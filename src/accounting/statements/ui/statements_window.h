#pragma once
// 各类会计报表: the four statements of the current unit, one tab each. A tab's template is loaded
// from bbbj.ini into its grid, computed for the period of the boxes, printed and laid out for print.

#include <array>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

class QLabel;
class QLineEdit;

namespace rt {
class Grid;
class TabControl;
class ToolBar;
}  // namespace rt

namespace accounting {

inline constexpr const char* kStatementsTitle = "各类会计报表";

class StatementsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit StatementsWindow(AccountingContext ctx, QWidget* parent = nullptr);

    void syncStatementTab();
    void loadStatementTemplate();    // 打开模版
    void computeStatement();         // 生成
    void printStatement();           // 打印
    void openStatementPrintSettings();  // 打印设置

    int currentStatement() const { return statement_; }
    rt::Grid* currentGrid() const;
    const rt::ReportSheet& report() const { return report_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onStatementsWindowOpened();
    void layoutStatementsWindow();
    void onToolbar(int index);
    std::string templateFile() const;

    struct FormulaLists {
        std::vector<std::string> left, right;
    };

    AccountingContext ctx_;
    rt::TableSession session_;
    int statement_ = 1;
    std::array<FormulaLists, 4> formulas_;
    rt::ReportSheet report_;
    QLabel* title_ = nullptr;
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    rt::TabControl* tabs_ = nullptr;
    std::array<rt::Grid*, 4> grids_{};
};

}  // namespace accounting
