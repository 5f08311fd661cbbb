#pragma once
// The partners area's public face: the one header other areas include. It opens the customer,
// supplier and other-receivable windows on a module context, registers the customer folder's
// tables for the template folder, gives other areas the definitions of the customer tables they
// read (customers, levels, regions, the points rule), and checks stored-value card passwords.

#include "common/core/module_context.h"
#include "partners/core/card_password.h"
#include "partners/core/partner_movement.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

// Copies what the module needs from the context and opens the window: not modal, without an
// owner, living on after the call. A window type outside the three opens nothing.
void openPartnersModule(const common::ModuleContext& ctx, PartnerWindow window, const CustomerSubRights& subRights);

}  // namespace partners
