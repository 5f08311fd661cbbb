#include "partners/ui/partners_module.h"

#include "partners/partners_windows.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/other_receivable_window.h"
#include "partners/ui/stored_value_card_window.h"
#include "partners/ui/supplier_window.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/dialogs.h"

namespace partners {

namespace {

PartnerWindowSlots ownSlots() {
    PartnerWindowSlots table;
    table.storedValueCards = [](const std::shared_ptr<PartnersModule>& module, QWidget* owner) {
        auto* w = new StoredValueCardWindow(module);
        w->loadWindow(owner, true);
        delete w;
    };
    return table;
}

}  // namespace

PartnerWindowSlots& partnerWindows() {
    static PartnerWindowSlots table = ownSlots();
    return table;
}

void resetPartnerWindowSlots() { partnerWindows() = ownSlots(); }

QWidget* openPartnersModule(const common::ModuleContext& ctx, PartnerWindow window, const CustomerSubRights& subRights) {
    // Each opening has its own module, shared by the window and what it opens, and gone with the
    // last of them: a later opening neither closes this one's tables nor changes its operator,
    // rights or folders.
    auto module = std::make_shared<PartnersModule>();
    preparePartnersModule(*module, ctx, window, subRights, rt::today().year);
    switch (window) {
    case PartnerWindow::Customers: {
        auto* w = new CustomerWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        return w;
    }
    case PartnerWindow::Suppliers: {
        auto* w = new SupplierWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        w->maximise();
        return w;
    }
    case PartnerWindow::OtherReceivables: {
        auto* w = new OtherReceivableWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        w->maximise();
        return w;
    }
    }
    return nullptr;
}

}  // namespace partners
