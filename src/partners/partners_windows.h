#pragma once
// The partners area's public windows; only window code and the application include it: the entry
// that opens the customer, supplier and other-receivable windows on a module context.

#include "partners/partners.h"

class QWidget;

namespace partners {

// Copies what the module needs from the context and opens the window: not modal, without an
// owner, living on after the call; returns it. A window type outside the three opens nothing
// (nullptr).
QWidget* openPartnersModule(const common::ModuleContext& ctx, PartnerWindow window, const CustomerSubRights& subRights);

}  // namespace partners
