#include "accounting/accounting_windows.h"
#include "accounting/ledgers/ui/ledger_windows.h"
#include "accounting/ui/accounting_settings_window.h"
#include "common/ui/shared_dialogs.h"

namespace accounting {

bool loadAccountingWindow(int type) {
    const AccountingContext& ctx = accountingContext();
    QWidget* host = ctx.acctHostDialogs ? ctx.acctHostDialogs->mainWindow() : nullptr;
    rt::Window* window = nullptr;
    if (type == kSettingsWindowType) window = new AccountingSettingsWindow(ctx);
    else if (type == kDetailLedgerWindowType) window = new SecondLevelLedgerWindow(ctx);
    else if (type == kMultiColumnLedgerWindowType) window = new MultiColumnLedgerWindow(ctx);
    if (!window) return false;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
    return true;
}

}  // namespace accounting
