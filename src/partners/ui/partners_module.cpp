#include "partners/ui/partners_module.h"

#include "partners/partners.h"
#include "partners/ui/customer_window.h"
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

void openPartnersModule(const common::ModuleContext& ctx, PartnerWindow window, const CustomerSubRights& subRights) {
    std::shared_ptr<PartnersModule>& module = currentModule();
    if (!module) module = std::make_shared<PartnersModule>();
    preparePartnersModule(*module, ctx, window, subRights, rt::today().year);
    switch (window) {
    case PartnerWindow::Customers: {
        auto* w = new CustomerWindow(module);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        break;
    }
    case PartnerWindow::Suppliers:
    case PartnerWindow::OtherReceivables:
        break;
    }
}

}  // namespace partners
