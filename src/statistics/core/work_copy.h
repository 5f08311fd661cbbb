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

// One planned read of a source for copyPassingIntoWorkTable: its typed column tests are the WHERE
// of the read, and with `checked` each record it finds is taken only when it meets the copy's
// `after` too.
struct WorkRead {
    std::vector<rt::StoredTest> tests;
    bool checked = false;
};

// copyIntoWorkTable of the records a source's key indexes find, so a query of a month or a
// partner reads those records and not the whole history: the reads that need no check first,
// copied in one statement inside SQLite, then the checked ones, each in the source's order. A
// source that is missing or cannot be read leaves the work table empty.
WorkCopy copyPassingIntoWorkTable(rt::TableSession& session, const std::string& sourcePath,
                                  const std::string& password, const common::TableDef& workTable,
                                  const std::vector<WorkRead>& reads, const rt::ConditionRoutine& after = {});

}  // namespace statistics
