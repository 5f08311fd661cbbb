#pragma once
// The partners module's entry and the slots through which its windows open the stored-value card
// list. The slots hold the module's own windows from the start; tests swap them for recorders.

#include <functional>
#include <memory>

#include "common/ui/window_slot.h"
#include "partners/core/partners_module_state.h"

class QWidget;

namespace partners {

struct PartnerWindowSlots {
    // The stored-value card list, modal over the customer window.
    common::WindowSlot<void(const std::shared_ptr<PartnersModule>& module, QWidget* owner)> storedValueCards{
        "partners::partnerWindows().storedValueCards"};
};
PartnerWindowSlots& partnerWindows();
// Puts the module's own windows back into every slot (tests that swapped one call it when done).
void resetPartnerWindowSlots();

}  // namespace partners
