#pragma once
// The partners module's entry and the slots through which its windows open the stored-value card
// list; the entry fills them (installPartnerWindows), and until then each slot says so.

#include <functional>
#include <memory>

#include "partners/core/partners_module_state.h"

class QWidget;

namespace partners {

struct PartnerWindowSlots {
    // The stored-value card list, modal over the customer window.
    std::function<void(const std::shared_ptr<PartnersModule>& module, QWidget* owner)> storedValueCards;
};
PartnerWindowSlots& partnerWindows();
// Puts the stand-ins back into every slot.
void restorePartnerWindowStandIns();
// Puts the module's own windows into the slots; the entry does so before opening a window.
void installPartnerWindows();

inline constexpr const char* kCardWindowStandIn = "该功能尚未开放：储值卡管理";

}  // namespace partners
