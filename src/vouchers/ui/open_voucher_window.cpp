/*
 * Opens the voucher window and the finance document window for callers that hold only a context.
 * Each opener fills a fresh module with the folders, names and passwords of its context, then
 * gives the module away by unique_ptr, so later changes to the context's folders do not reach an
 * open window.
 */
#include <memory>

#include "accounting/accounting.h"
#include "common/ui/shared_dialogs.h"
#include "vouchers/core/voucher_module.h"
#include "vouchers/ui/voucher_window.h"
#include "vouchers/vouchers_windows.h"

namespace vouchers {

QWidget* openVoucherWindow(const accounting::AccountingContext& ctx) {
    auto module = std::make_unique<VoucherModule>();
    module->acctFolder = ctx.acctFolder;
    module->acctOperator = ctx.acctOperator;
    module->password = ctx.tablePassword();
    QWidget* host = ctx.acctHostDialogs ? ctx.acctHostDialogs->mainWindow() : nullptr;
    // From here on module is empty; anything still to be set on it must be set above.
    auto* window = new VoucherWindow(std::move(module));
    // Closing the window also deletes it, so the returned pointer must not be used after the
    // close.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
    window->maximise();
    return window;
}

}  // namespace vouchers

#include "common/core/table_def.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "vouchers/core/tables.h"
#include "vouchers/ui/finance_doc_window.h"

namespace vouchers {

QWidget* openFinanceDocModule(const common::ModuleContext& ctx) {
    const std::string root = rt::dataRoot() + "\\";
    auto module = std::make_unique<FinanceDocModule>();
    module->password = ctx.tablePassword();
    module->settingsPassword = ctx.settingsPassword();
    module->acctFolder = ctx.accountingFolder;
    // An empty folder in the context falls back to one under the data root; customer and HR
    // folders are passed on as they are.
    module->docFolder = ctx.financeDocFolder.empty() ? root + kFinanceDocFolder : ctx.financeDocFolder;
    module->supplierFolder = ctx.supplierFolder.empty() ? root + "gyk" : ctx.supplierFolder;
    module->customerFolder = ctx.customerFolder;
    module->hrFolder = ctx.hrFolder;
    module->operatorName = ctx.operatorName;
    module->unitName = ctx.unitName;
    if (!rt::isFolder(common::kWorkTableFolder)) rt::createFolder(common::kWorkTableFolder);
    return openFinanceDocWindow(std::move(module), common::ownerWindow(ctx));
}

}  // namespace vouchers
