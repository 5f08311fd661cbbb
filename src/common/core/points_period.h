#pragma once
// The customer level's points period: the days on which a bill earns points and may be paid
// with them. The checkout offers points only on those days and the posting deducts them only on
// those days, so both ask here.

#include "runtime/data/date_time.h"

namespace common {

// The last day of the period counts; a period without a first day starts at any date, one
// without a last day earns and spends nothing, and a bill without a date is outside.
bool withinPointsPeriod(const rt::DateTime& periodStart, const rt::DateTime& periodEnd, const rt::DateTime& date);

}  // namespace common
