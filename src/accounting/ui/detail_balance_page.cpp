#include "accounting/ui/detail_balance_page.h"

#include "accounting/ui/accounting_settings_window.h"

namespace accounting {

// STUB: the page's controls come with the detail opening balances.
DetailBalancePage::DetailBalancePage(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window), window_(window), page_(page) {}

}  // namespace accounting
