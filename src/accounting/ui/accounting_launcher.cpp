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

template <class W>
void loadNew(const AccountingContext& ctx, QWidget* host) {
    auto* window = new W(ctx);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
}

}  // namespace

bool loadAccountingWindow(const AccountingContext& ctx, int type) {
    QWidget* host = ctx.acctHostDialogs ? ctx.acctHostDialogs->mainWindow() : nullptr;
    switch (type) {
    case kSettingsWindowType: loadNew<AccountingSettingsWindow>(ctx, host); return true;
    case kAccountSummaryWindowType: loadNew<AccountSummaryWindow>(ctx, host); return true;
    case kFirstLevelLedgerWindowType: loadNew<FirstLevelLedgerWindow>(ctx, host); return true;
    case kDetailLedgerWindowType: loadNew<SecondLevelLedgerWindow>(ctx, host); return true;
    case kMultiColumnLedgerWindowType: loadNew<MultiColumnLedgerWindow>(ctx, host); return true;
    case kYearEndCarryWindowType: loadNew<YearEndCarryWindow>(ctx, host); return true;
    case kAuxiliaryReportsWindowType: loadNew<AuxiliaryReportsWindow>(ctx, host); return true;
    case kStatementsWindowType: loadNew<StatementsWindow>(ctx, host); return true;
    case kStatementItemsWindowType: loadNew<StatementItemsWindow>(ctx, host); return true;
    default: return false;
    }
}

}  // namespace accounting
