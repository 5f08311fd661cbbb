#pragma once
// 会计报表项目设置: the design window of the four statement templates of bbbj.ini, one grid per
// statement with each side's item names, row texts and formulas. Cells are edited through the
// formula editor (StatementFormulaWindow), opened by a double-click; 保存 writes the current
// statement.

#include <QPointer>
#include <array>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/statements/core/statement_items.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

class QLabel;

namespace rt {
class Grid;
class TabControl;
class ToolBar;
}  // namespace rt

namespace accounting {

class StatementFormulaWindow;

inline constexpr const char* kStatementItemsTitle = "会计报表项目设置";
inline constexpr int kStatementItemsHelpTopic = 76;

class StatementItemsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit StatementItemsWindow(AccountingContext ctx, QWidget* parent = nullptr);
    ~StatementItemsWindow() override;

    // Rebuilds all four grids from bbbj.ini; unsaved edits are lost.
    void loadStatementTemplateGrids();
    void syncTemplateTab();

    void insertTemplateRow();          // 插入行
    void deleteTemplateRow();          // 删除行
    void saveStatementTemplate();      // 保存
    void clearItemsGrid();             // 重设
    void printItemsGrid();             // 打印
    void openTemplatePrintSettings();  // 打印设置
    void importStatementTemplate();    // 导入
    // A double-click on a grid: the formula editor on the cursor cell.
    void openFormulaEditor();

    // For the formula editor.
    int currentStatement() const { return statement_; }
    rt::Grid* grid(int statement) const;
    rt::Grid* currentGrid() const { return grid(statement_); }
    // The names of a statement's side as its grid now holds them, row n at index n - 1.
    std::vector<std::string> itemNames(int statement, bool right) const;
    StatementFormulaWindow* formulaEditor() const;
    const rt::ReportSheet& report() const { return report_; }
    const AccountingContext& context() const { return ctx_; }

    // The items window open last, for the import's refill of the grids; null when none is open.
    static StatementItemsWindow* openWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onToolbar(int index);
    void fillItemsGrid(int statement);
    void resetTemplateColumnWidths(int statement);
    void hideUnprintedTemplateColumns(int statement);
    void layoutStatementItemsWindow();
    StatementItems itemsOfGrid() const;
    void showItems(int statement, const StatementItems& items);
    std::string templateFile() const;

    AccountingContext ctx_;
    int statement_ = 1;
    rt::ReportSheet report_;
    QLabel* title_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    rt::TabControl* tabs_ = nullptr;
    std::array<rt::Grid*, 4> grids_{};
    QPointer<StatementFormulaWindow> editor_;
};

}  // namespace accounting
