#include "accounting/ui/partner_unit_page.h"

#include "accounting/core/chart_store.h"
#include "accounting/ui/accounting_settings_window.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace accounting {

PartnerUnitPage::PartnerUnitPage(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window), window_(window), page_(page) {
    accountCombo_ = rt::makeControl<rt::ComboBox>(page, "组合框3", {10, 10, 160, 22});
    partnerAccounts_ = rt::makeControl<rt::ListBox>(page, "往来列表", {10, 40, 160, 200});
    partnerUnits_ = rt::makeControl<rt::ListBox>(page, "往来明细表框", {180, 40, 200, 400});
}

void PartnerUnitPage::loadPartnerAccountLists() {
    accountCombo_->clearItems();
    partnerAccounts_->clear();
    partnerUnits_->clear();
    AccountingModule& m = window_.module();
    for (const std::string& name : detailFirstLevelNames(m)) accountCombo_->add(name);
    for (const std::string& name : partnerFirstLevelNames(m)) partnerAccounts_->add(name);
}

}  // namespace accounting
