#include <memory>

#include "accounting/accounting.h"
#include "common/ui/shared_dialogs.h"
#include "vouchers/core/voucher_module.h"
#include "vouchers/ui/voucher_window.h"
#include "vouchers/vouchers.h"

namespace vouchers {

VoucherWindow* openVoucherWindow() {
    const accounting::AccountingContext& ctx = accounting::accountingContext();
    auto module = std::make_unique<VoucherModule>();
    module->acctFolder = ctx.acctFolder;
    module->acctOperator = ctx.acctOperator;
    module->password = ctx.tablePassword();
    QWidget* host = ctx.acctHostDialogs ? ctx.acctHostDialogs->mainWindow() : nullptr;
    auto* window = new VoucherWindow(std::move(module));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
    window->maximise();
    return window;
}

}  // namespace vouchers
