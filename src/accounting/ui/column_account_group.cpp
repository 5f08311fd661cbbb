/*
 * Maintains the columns of the selected first-level account: it adds a typed name, saves the whole
 * list in its order on screen, or deletes the chosen column. Each action checks the setup right,
 * takes the account name from the window and lets the accounting core decide; the controls change
 * only on success. Two baselines, one for the name box and one for the list, tell the window what
 * is still unsaved.
 */
#include "accounting/ui/column_account_group.h"

#include <QLineEdit>
#include <QPushButton>

#include "accounting/core/column_accounts.h"
#include "accounting/ui/accounting_settings_window.h"
#include "accounting/ui/setup_right.h"
#include "common/ui/show_result.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace accounting {

// The window must already have its column list, which columnsInput_ reads. The window is the
// QObject parent and also holds this object in a unique_ptr; deletion through that pointer removes
// it from the parent, so it is freed once.
ColumnAccountGroup::ColumnAccountGroup(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window),
      window_(window),
      nameInput_([this] { return std::vector<std::string>{columnNameBox_->text().toStdString()}; }),
      columnsInput_([this] { return window_.columnList()->items(); }) {
    columnNameBox_ = rt::makeControl<QLineEdit>(page, "编辑框2", {600, 442, 200, 22});
    connect(rt::makeControl<QPushButton>(page, "按钮2", {600, 472, 56, 24}, "添加"), &QPushButton::clicked, this,
            [this] { addColumnAccount(); });
    connect(rt::makeControl<QPushButton>(page, "按钮3", {662, 472, 56, 24}, "保存"), &QPushButton::clicked, this,
            [this] { createMultiColumnAccount(); });
    connect(rt::makeControl<QPushButton>(page, "超级按钮3", {724, 472, 64, 24}, "-删除"), &QPushButton::clicked,
            this, [this] { deleteColumnAccount(); });
    nameInput_.noteAtRest();
    columnsInput_.noteAtRest();
}

void ColumnAccountGroup::addColumnAccount() {
    AccountingModule& m = window_.module();
    if (!setupRightGranted(m)) return;
    const std::string column = columnNameBox_->text().toStdString();
    if (!common::showResult(accounting::addColumnAccount(m, window_.selectedAccountName(),
                                                         window_.detailList()->items(), column,
                                                         m.state.currentDirection)))
        return;
    window_.columnList()->add(column);
    columnNameBox_->clear();
    nameInput_.noteAtRest();
    columnsInput_.noteAtRest();
    columnNameBox_->setFocus();
}

void ColumnAccountGroup::createMultiColumnAccount() {
    AccountingModule& m = window_.module();
    if (!setupRightGranted(m)) return;
    rt::ListBox* list = window_.columnList();
    const std::string account = window_.selectedAccountName();
    // Changed columns make the account's allocation schemes stale; 否 saves nothing.
    if (accounting::multiColumnSaveDropsSchemes(m, account, list->items()) &&
        rt::messageBox(columnSchemesQuestion(account), "", rt::kButtonsYesNo | rt::kIconQuestion) != rt::kYes)
        return;
    // The result is kept and shown last, so the list and its baseline are settled before the
    // message. On failure the baseline stays, and moved columns still count as unsaved.
    const common::RuleResult r = accounting::createMultiColumnAccount(m, account, list->items(),
                                                                      m.state.currentDirection);
    // The build walks the list item by item, leaving its last item current.
    if (r.ok && list->count() > 0) list->setCurrent(list->count() - 1);
    if (r.ok) columnsInput_.noteAtRest();
    common::showResult(r);
}

void ColumnAccountGroup::deleteColumnAccount() {
    AccountingModule& m = window_.module();
    if (!setupRightGranted(m)) return;
    rt::ListBox* list = window_.columnList();
    const int i = list->current();
    // With nothing chosen an empty name goes to the core, and its result is what the user sees.
    const std::string column = i >= 0 ? list->itemText(i) : std::string();
    // The grid's row names the account whose columns the list shows, whatever the name box holds.
    if (!common::showResult(accounting::deleteColumnAccount(m, window_.selectedAccountName(), column))) return;
    // Reads the list afresh from the store. The reload sets no baseline, so it is noted next.
    window_.loadColumnList();
    columnsInput_.noteAtRest();
    if (list->count() > 0) list->setCurrent(0);
}

}  // namespace accounting
