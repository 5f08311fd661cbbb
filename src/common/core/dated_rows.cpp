/*
 * Compares dates by calendar day and uses that test to delete a period's rows from a table.
 */
#include "common/core/dated_rows.h"

#include <tuple>

namespace common {

bool onDayBetween(const rt::DateTime& d, const rt::DateTime& from, const rt::DateTime& to) {
    // Tuples compare year first, then month, then day, so 31 January sorts before 1 February
    // although 31 is greater than 1.
    return std::tie(d.year, d.month, d.day) >= std::tie(from.year, from.month, from.day) &&
           std::tie(d.year, d.month, d.day) <= std::tie(to.year, to.month, to.day);
}

bool deleteRowsDatedBetween(rt::TableSession& session, const std::string& path, const std::string& password,
                            const std::string& dateField, const rt::DateTime& from, const rt::DateTime& to) {
    const auto inPeriod = [&](const rt::Row& row) {
        const rt::DateTime d = row.date(dateField);
        return !d.isNull() && onDayBetween(d, from, to);
    };
    // Each step runs only if the one before succeeded; a delete that matches no rows returns 0,
    // which still counts as success and goes on to pack.
    return session.open(path, password) && session.deleteWhere(inPeriod) >= 0 && session.pack();
}

}  // namespace common
