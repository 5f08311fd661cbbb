#pragma once
// The roster query: the employees whose text field equals a value, whose date field lies in a day
// range, or who belong to a department or one below it, copied into the work table lshmc.edb
// that the roster then shows. hmc.edb itself is only read.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace hr {

inline constexpr const char* kNoQueryValue = "没有填写查询内容";
inline constexpr const char* kNoDepartmentChosen = "没有选择任何部门";
inline constexpr const char* kChooseQueryField = "请选择查询条件";

// The text fields and the date-time fields of the roster, in table order (memo and number fields
// belong to neither list). A roster that is there but cannot be opened gives neither, with *error
// set to what the user is told.
struct QueryFieldLists {
    std::vector<std::string> textFields, dateFields;
};
QueryFieldLists queryFieldLists(rt::TableSession& session, const std::string& rosterPath, const std::string& password,
                                std::string* error);

// The option values of a field: key `field` of [人事可选] split at "&"; none for a missing key.
std::vector<std::string> fieldOptions(const std::string& hrSettingsPath, const std::string& field);

struct RosterQuery {
    enum class Kind { Text, Date, Department } kind = Kind::Text;
    std::string field;           // the text or date field (as typed or chosen)
    std::string value;           // text query: the whole value the field must hold
    rt::DateTime from, to;       // date query: first and last day
    std::string departmentPath;  // department query: the chosen department's path
    bool departmentChosen = false;
};

struct QueryOutcome {
    common::RuleResult result;
    int count = 0;  // records in the work table on success
};

// Runs the query into workTablePath (recreated with every field of the roster). A refusal (no value,
// no department, a field the roster lacks or holds with another kind) writes nothing.
QueryOutcome queryRoster(rt::TableSession& session, const std::string& rosterPath, const std::string& password,
                         const std::string& workTablePath, const RosterQuery& query);

}  // namespace hr
