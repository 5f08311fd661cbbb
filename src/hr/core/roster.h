#pragma once
// The roster tables of the HR folder and the reads other areas make of them.

#include <string>
#include <vector>

#include "hr/core/tables.h"
#include "runtime/data/table_database.h"

namespace hr {

struct RosterEntry {
    std::string name, fileNumber;  // 姓名, 档案编号
};

// The 姓名 of every record of a staff table (the roster, the handlers, or another table of the HR
// folder with a 姓名 field) in table order; empty when the table is missing. One that is there but
// cannot be read, or has no 姓名, gives none with *error set (common::damagedTableMessage for a
// damaged one), so that it is not taken for a table without names.
std::vector<std::string> staffNames(rt::TableSession& session, const std::string& path, const std::string& password,
                                    std::string* error = nullptr);

// Rewrites the handler list `path` (handlerTable()) with one record per name, in order, in one
// batch: when any write fails the table keeps the list it had. False on failure (*error, when
// given, gets the table's error text).
bool saveHandlerNames(rt::TableSession& session, const std::string& path, const std::string& password,
                      const std::vector<std::string>& names, std::string* error = nullptr);

// The roster's people sorted by 姓名 in the table collation, through a sorted copy written to
// `workTablePath` (a scratch table); empty when the roster is missing. A roster that is there but
// cannot be read, or lacks 姓名 or 档案编号, gives none with *error set, as staffNames does.
std::vector<RosterEntry> rosterByName(rt::TableSession& session, const std::string& rosterPath,
                                      const std::string& password, const std::string& workTablePath,
                                      std::string* error = nullptr);

}  // namespace hr
