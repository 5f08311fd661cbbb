#pragma once
// Copying the records a query takes from a source table into its work table under lsk\, which
// each query makes anew.

#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "runtime/data/table_database.h"

namespace statistics {

struct WorkCopy {
    bool ok = false;            // the work table holds exactly the records taken
    bool sourceOpened = false;  // false: the source is missing or could not be opened
    std::string error;          // the table database's text when the copy failed
};

// Makes the work table anew with the records of the source that meet the condition, in the
// source's order, keeping the work table's fields; with the table password. A source that is
// missing or cannot be opened leaves the work table empty rather than holding an earlier result.
WorkCopy copyIntoWorkTable(rt::TableSession& session, const std::string& sourcePath, const std::string& password,
                           const common::TableDef& workTable, const rt::ConditionRoutine& cond);

// copyIntoWorkTable of the records a source's key indexes find: each list of typed column tests
// in turn is the WHERE of one planned read of the source, whose records (table order within it)
// that also meet `after` (when given) are taken, so a query of a month or a partner reads those
// records and not the whole history. A source that is missing or cannot be read leaves the work
// table empty.
WorkCopy copyPassingIntoWorkTable(rt::TableSession& session, const std::string& sourcePath,
                                  const std::string& password, const common::TableDef& workTable,
                                  const std::vector<std::vector<rt::StoredTest>>& reads,
                                  const rt::ConditionRoutine& after = {});

}  // namespace statistics
