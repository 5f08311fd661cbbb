#include "accounting/ui/column_account_group.h"

#include <QLineEdit>
#include <QPushButton>

#include "accounting/ui/accounting_settings_window.h"
#include "runtime/ui/make_control.h"

namespace accounting {

ColumnAccountGroup::ColumnAccountGroup(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window), window_(window) {
    columnNameBox_ = rt::makeControl<QLineEdit>(page, "编辑框2", {600, 442, 200, 22});
    connect(rt::makeControl<QPushButton>(page, "按钮2", {600, 472, 56, 24}, "添加"), &QPushButton::clicked, this,
            [this] { addColumnAccount(); });
    connect(rt::makeControl<QPushButton>(page, "按钮3", {662, 472, 56, 24}, "保存"), &QPushButton::clicked, this,
            [this] { createMultiColumnAccount(); });
    connect(rt::makeControl<QPushButton>(page, "超级按钮3", {724, 472, 64, 24}, "-删除"), &QPushButton::clicked,
            this, [this] { deleteColumnAccount(); });
}

// STUB: the column rules come with the multi-column accounts.
void ColumnAccountGroup::addColumnAccount() {}
void ColumnAccountGroup::createMultiColumnAccount() {}
void ColumnAccountGroup::deleteColumnAccount() {}

}  // namespace accounting
