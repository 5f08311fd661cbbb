// A whole table as one string, so a test can compare every record in one assertion.

#pragma once

#include <string>

#include "runtime/data/table_database.h"

namespace testsupport {

// Every record of the current table as "f1|f2|...;" in table order.
inline std::string dump(rt::TableSession& db) {
    std::string out;
    for (bool ok = db.first(); ok; ok = db.next()) {
        for (int i = 1; i <= db.fieldCount(); ++i)
            out += (i > 1 ? "|" : "") + db.read(i).text();
        out += ";";
    }
    return out;
}

}  // namespace testsupport
