#pragma once
// The multi-column group of the 科目设置 page: the column name box 编辑框2 and the buttons
// 按钮2 "添加", 按钮3 "保存" and 超级按钮3 "-删除" that keep the columns of the selected
// first-level account (dlkm.edb) and build its two ledger tables.
//
// The window owns the column list 多栏列表框 and fills it (loadColumnList); the group reads and
// changes it through window.columnList(). The selected account is window.selectedAccountName();
// the first-level name box is window.firstLevelNameBox().

#include <QObject>

#include "accounting/ui/shown_input.h"

class QLineEdit;
class QWidget;

namespace accounting {

class AccountingSettingsWindow;

class ColumnAccountGroup : public QObject {
    Q_OBJECT
public:
    // Builds the group's controls on page 0 below the column list, in the band x 600..800,
    // y 440..500 of the page.
    ColumnAccountGroup(AccountingSettingsWindow& window, QWidget* page);

    // Called by the window after a row of the first-level grid became the selected account and
    // the column list was reloaded.
    void onAccountSelected() { columnsInput_.noteAtRest(); }
    // A column name typed and not added, or the columns moved and not saved.
    bool holdsUnsavedInput() const { return nameInput_.changed() || columnsInput_.changed(); }
    // The columns moved or added to the list and not saved: what choosing another account reloads.
    bool columnsChanged() const { return columnsInput_.changed(); }

    void addColumnAccount();
    void createMultiColumnAccount();
    void deleteColumnAccount();

private:
    AccountingSettingsWindow& window_;
    QLineEdit* columnNameBox_ = nullptr;
    ShownInput nameInput_;
    // The list as dlkm.edb holds it: loaded, added to or saved.
    ShownInput columnsInput_;
};

}  // namespace accounting
