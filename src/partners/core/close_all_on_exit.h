#pragma once
// The partner rules' guard for the tables they open.

#include "runtime/data/table_database.h"

namespace partners {

// Closes every table of the session when it goes out of scope: a rule's tables are closed on
// every way out.
struct CloseAllOnExit {
    rt::TableSession& s;
    ~CloseAllOnExit() { s.closeAll(); }
};

}  // namespace partners
