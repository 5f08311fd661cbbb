/*
 * Turns a window type number into a new accounting window, loaded over the host's main window and
 * returned to the caller.
 */
#include "accounting/accounting_windows.h"
#include "accounting/ledgers/ui/account_summary_window.h"
#include "accounting/ledgers/ui/first_level_ledger_window.h"
#include "accounting/ledgers/ui/ledger_windows.h"
#include "accounting/ledgers/ui/year_end_carry_window.h"
#include "accounting/statements/ui/auxiliary_reports_window.h"
#include "accounting/statements/ui/statement_items_window.h"
#include "accounting/statements/ui/statements_window.h"
#include "accounting/ui/accounting_settings_window.h"
#include "common/ui/shared_dialogs.h"

namespace accounting {

namespace {

// The class W must be constructible from the context alone. The window is created without a
// parent, and the host is passed to loadWindow instead. With WA_DeleteOnClose Qt deletes the
// window once a close is accepted, so the returned pointer is good only until then and the caller
// must not delete it afterwards.
template <class W>
QWidget* loadNew(const AccountingContext& ctx, QWidget* host) {
    auto* window = new W(ctx);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
    return window;
}

}  // namespace

// Without host dialogs in the context, the windows are loaded with a null host. An unknown type
// creates nothing and returns null, so callers have to check the result.
QWidget* loadAccountingWindow(const AccountingContext& ctx, int type) {
    QWidget* host = ctx.acctHostDialogs ? ctx.acctHostDialogs->mainWindow() : nullptr;
    switch (type) {
    case kSettingsWindowType: return loadNew<AccountingSettingsWindow>(ctx, host);
    case kAccountSummaryWindowType: return loadNew<AccountSummaryWindow>(ctx, host);
    case kFirstLevelLedgerWindowType: return loadNew<FirstLevelLedgerWindow>(ctx, host);
    case kDetailLedgerWindowType: return loadNew<SecondLevelLedgerWindow>(ctx, host);
    case kMultiColumnLedgerWindowType: return loadNew<MultiColumnLedgerWindow>(ctx, host);
    case kYearEndCarryWindowType: return loadNew<YearEndCarryWindow>(ctx, host);
    case kAuxiliaryReportsWindowType: return loadNew<AuxiliaryReportsWindow>(ctx, host);
    case kStatementsWindowType: return loadNew<StatementsWindow>(ctx, host);
    case kStatementItemsWindowType: return loadNew<StatementItemsWindow>(ctx, host);
    default: return nullptr;
    }
}

}  // namespace accounting
