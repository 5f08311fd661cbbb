#pragma once
// The partners area's public core: what other areas' rules and stores may include. It registers
// the customer folder's tables for the template folder, gives other areas the definitions of the
// customer tables they read (customers, levels, regions, the points rule), checks stored-value
// card passwords, opens and tops up cards, and keeps the customer table's indexes for data
// maintenance. The entry that opens the partner windows is in partners/partners_windows.h.

#include "common/core/module_context.h"
#include "partners/core/card_password.h"
#include "partners/core/card_rules.h"
#include "partners/core/customer_upkeep.h"
#include "partners/core/partner_movement.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"
