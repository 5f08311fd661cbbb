#pragma once
// One opening of the accounting settings: its copy of the context, the session its handlers open
// their tables in, and the state the handlers of its pages share. The window creates it and hands
// it by reference to every page and rule.

#include <string>

#include "accounting/core/accounting_context.h"
#include "accounting/core/chart_presets.h"
#include "accounting/core/tables.h"
#include "runtime/data/table_database.h"

namespace accounting {

struct AccountingSetupState {
    // Right flags of the window's pages; set whenever the window is created.
    bool accountSetupRight = true;
    bool firstLevelBalanceRight = true;
    bool detailBalanceRight = true;
    bool partnerInfoRight = true;
    // The preset accounts that cannot be deleted or changed; empty in rights mode 1.
    BuiltInAccounts builtIn;
    // Direction of the account being edited: "真", "假" or "".
    std::string currentDirection;
    // Source choice of the two opening-balance pages.
    int openingMode = 0;
    std::string openingSourcePath;
    int detailOpeningMode = 0;
    std::string detailSourcePath;
    // What the import window copies: 1 the chart, 2 the statement templates.
    int importMode = 0;
};

struct AccountingModule {
    explicit AccountingModule(AccountingContext context) : ctx(std::move(context)) {}
    AccountingModule(const AccountingModule&) = delete;
    AccountingModule& operator=(const AccountingModule&) = delete;

    AccountingContext ctx;
    rt::TableSession session;
    AccountingSetupState state;

    std::string password() const { return ctx.tablePassword(); }
    bool fullRights() const { return ctx.acctRightsMode == kRightsFull; }
    // The unit's file of a table definition, "<acctFolder>\zzkm.edb".
    std::string path(const common::TableDef& table) const { return table.pathIn(ctx.acctFolder); }
    // A store over one of the unit's tables.
    template <class Record>
    common::TableStore<Record> store() {
        return common::TableStore<Record>(session, path(common::RecordCodec<Record>::table()), password());
    }
};

}  // namespace accounting
