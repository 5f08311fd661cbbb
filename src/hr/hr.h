#pragma once
// The HR area's public face: the tables of the HR folder and the roster's field design, the
// employee store, and the reads other areas make of them (bills, vouchers, partners and the
// commission read who may handle a document from here; nothing outside HR writes them).

#include "hr/core/employee_store.h"
#include "hr/core/field_design.h"
#include "hr/core/hr_context.h"
#include "hr/core/roster.h"
#include "hr/core/roster_query.h"
#include "hr/core/roster_view.h"
#include "hr/core/tables.h"
