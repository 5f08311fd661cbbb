#include "accounting/accounting_windows.h"
#include "accounting/ui/accounting_settings_window.h"
#include "common/ui/shared_dialogs.h"

namespace accounting {

bool loadAccountingWindow(int type) {
    if (type != kSettingsWindowType) return false;
    const AccountingContext& ctx = accountingContext();
    QWidget* host = ctx.acctHostDialogs ? ctx.acctHostDialogs->mainWindow() : nullptr;
    auto* window = new AccountingSettingsWindow(ctx);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
    return true;
}

}  // namespace accounting
