#pragma once
// The formula editor: a companion of the statement items editor that edits the cells of one of
// its grids in place, one cell at a time. Item names and row texts are typed (plain mode);
// formulas are composed from the accounts or from the side's items (formula mode). "添加(F5)"
// writes the cell and moves down; nothing reaches bbbj.ini before the items editor saves.

#include <QPointer>
#include <string>

#include "accounting/core/accounting_context.h"
#include "accounting/statements/core/formula_editor.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class ComboBox;
class Grid;
class ListBox;
}  // namespace rt

namespace accounting {

class StatementItemsWindow;

inline constexpr const char* kPickFormulaForm = "请选选择项目统计形式";
inline constexpr const char* kPickTermSign = "请选选择添加符号";
inline constexpr const char* kPickSignOrAmount = "请选选择添加符号或资金类型";
inline constexpr const char* kPickFirstLevelAccount = "请选择一级科目";
inline constexpr const char* kPickRowSign = "请选择数据符号";

enum class FormulaCursorMove { Up, Down, Left, Right };

class StatementFormulaWindow : public rt::Window {
    Q_OBJECT
public:
    explicit StatementFormulaWindow(AccountingContext ctx, QWidget* parent = nullptr);

    // Points the editor at the items window's current grid and its cursor cell.
    void openFormulaEditor(StatementItemsWindow* items);

    void selectFormulaForm();
    void selectFormulaSign();
    void selectAmountKind();
    void fillDetailAccountCombo();
    void addAccountTerm(int index);
    void searchAccountsByShortcut();
    void pickListedItem(int index, bool byEnter);
    void addDetailTerm(int index);
    void applyFormulaCell();   // 添加(F5)
    void resetFormulaCell();   // 重设
    void moveFormulaCursor(FormulaCursorMove move);

    bool formulaMode() const { return formulaMode_; }
    std::string prefix() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(bool formula);
    void loadCursorCell();
    void applyFormChoice(bool fillList);
    void enableAccountControls(bool on);
    void fillItemList();
    void appendTerm(const std::string& term);
    rt::Grid* grid() const;

    AccountingContext ctx_;
    rt::TableSession session_;
    QPointer<StatementItemsWindow> items_;
    int statement_ = 1;
    bool formulaMode_ = false;
    LoadedFormulaCell loaded_;
    QLineEdit *resultBox_ = nullptr, *shortcutBox_ = nullptr;
    rt::ComboBox *formBox_ = nullptr, *signBox_ = nullptr, *amountBox_ = nullptr, *accountBox_ = nullptr,
                 *detailBox_ = nullptr;
    rt::ListBox *itemList_ = nullptr, *detailList_ = nullptr;
    QPushButton* addButton_ = nullptr;
};

}  // namespace accounting
