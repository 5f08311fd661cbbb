#pragma once
// The vouchers area's public core: what other areas' rules may include. It gives the layout of the
// yearly financial documents table (cwk\<year letters>cwltt.edb) and its record, which the
// statistics read, and its cleanup by period for data maintenance; only this area writes that
// table. It also gives the documents' save and the voucher save with the account picking they
// start from. The windows are in vouchers/vouchers_windows.h.

#include "vouchers/core/account_picking.h"
#include "vouchers/core/finance_doc_cleanup.h"
#include "vouchers/core/finance_docs.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_navigation.h"
#include "vouchers/core/voucher_save.h"
