#pragma once
// The vouchers area's public windows; only window code and the application include it. It opens
// the electronic voucher window on the accounting context, and the financial document window on a
// module context. The financial documents table that other areas read is in vouchers/vouchers.h.

#include "accounting/accounting.h"
#include "common/core/module_context.h"
#include "common/ui/window_slot.h"

class QWidget;

namespace vouchers {

// Window type of the accounting module that this area opens.
inline constexpr int kVoucherWindowType = 1;  // 立店软件电子凭证

// Opens the voucher window on the accounting context, not modal, owned by the host window, and
// returns it (nullptr when it could not be made).
QWidget* openVoucherWindow(const accounting::AccountingContext& ctx);

// Opens the financial document window (营业结算) on a copy of the context, not modal, over the
// context's owner window, and returns it; creates <run>\lsk when it is missing.
QWidget* openFinanceDocModule(const common::ModuleContext& ctx);

// The windows the financial document window opens from a later area; start-up fills them
// (app/ui/module_wiring.cpp).
struct FinanceDocSlots {
    // FinanceDocPrintSettingsWindow (按钮1), modal over the financial document window.
    common::WindowSlot<void(QWidget* owner)> printSettings{"vouchers::financeDocSlots().printSettings"};
};
FinanceDocSlots& financeDocSlots();

}  // namespace vouchers
