#pragma once
// Rows chosen by the day of a date: the period tests of the cleanups, and the delete of a
// period's rows that the owners of dated tables (the kept bills, the finance documents) offer.

#include <string>

#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace common {

// d falls on a day from from's day to to's day, both included; the time of day does not count.
bool onDayBetween(const rt::DateTime& d, const rt::DateTime& from, const rt::DateTime& to);

// Deletes every row of the table whose dateField falls on a day from `from` to `to` (a row without
// a date stays) and packs the table. The caller's transaction, when one runs, holds the table.
// False with the session's error when the table does not open or the delete fails.
bool deleteRowsDatedBetween(rt::TableSession& session, const std::string& path, const std::string& password,
                            const std::string& dateField, const rt::DateTime& from, const rt::DateTime& to);

}  // namespace common
