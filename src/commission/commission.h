#pragma once
// The commission area's public core: the commission tables, the module context, the scheme
// choice, the tiers by sales total with their rule and loader (which the payroll reads too) and
// the commission persons (whose loader the business add-ons use), the add-on settings and the
// selection of a period's kept sales lines that the statistics group. No Qt.

#include "commission/core/add_on_settings.h"
#include "commission/core/add_on_statistics.h"
#include "commission/core/commission_module.h"
#include "commission/core/commission_persons.h"
#include "commission/core/commission_tables.h"
#include "commission/core/period_lines.h"
#include "commission/core/sales_tiers.h"
#include "commission/core/scheme_choice.h"
