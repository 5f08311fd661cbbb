/*
 * Rejects a missing end or bill date first, then compares day differences, where 0 at either end
 * is inside.
 */
#include "common/core/points_period.h"

namespace common {

bool withinPointsPeriod(const rt::DateTime& periodStart, const rt::DateTime& periodEnd, const rt::DateTime& date) {
    if (periodEnd.isNull() || date.isNull()) return false;
    if (!periodStart.isNull() && rt::daysBetween(periodStart, date) < 0) return false;
    return rt::daysBetween(date, periodEnd) >= 0;
}

}  // namespace common
