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

PartnerWindowSlots makeStandIns() {
    PartnerWindowSlots table;
    table.storedValueCards = [](const std::shared_ptr<PartnersModule>&, QWidget*) {
        rt::messageBox(kCardWindowStandIn, "提示", rt::kIconInformation);
    };
    return table;
}

// Every entry overwrites what the last one left, so a window opened earlier reads the latest.
std::shared_ptr<PartnersModule>& currentModule() {
    static std::shared_ptr<PartnersModule> module;
    return module;
}

}  // namespace

PartnerWindowSlots& partnerWindows() {
    static PartnerWindowSlots table = makeStandIns();
    return table;
}

void restorePartnerWindowStandIns() { partnerWindows() = makeStandIns(); }

void installPartnerWindows() {
    partnerWindows().storedValueCards = [](const std::shared_ptr<PartnersModule>& module, QWidget* owner) {
        auto* w = new StoredValueCardWindow(module);
        w->loadWindow(owner, true);
        delete w;
    };
}

void openPartnersModule(const common::ModuleContext& ctx, PartnerWindow window, const CustomerSubRights& subRights) {
    std::shared_ptr<PartnersModule>& module = currentModule();
    if (!module) module = std::make_shared<PartnersModule>();
    preparePartnersModule(*module, ctx, window, subRights, rt::today().year);
    installPartnerWindows();
    switch (window) {
    case PartnerWindow::Customers: {
        auto* w = new CustomerWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        break;
    }
    case PartnerWindow::Suppliers: {
        auto* w = new SupplierWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        w->maximise();
        break;
    }
    case PartnerWindow::OtherReceivables: {
        auto* w = new OtherReceivableWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        w->maximise();
        break;
    }
    }
}

}  // namespace partners
