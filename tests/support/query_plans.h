#pragma once
// What SQLite plans for the statements of the table layer that a call runs: which index each
// searches, or whether it reads the whole table.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace testsupport {

// The plans of the statements the call ran (rt::recordQueryPlans), in order; with `file` (a
// program path), those on that table file alone.
inline std::vector<rt::QueryPlan> queryPlansOf(const std::function<void()>& call, const std::string& file = {}) {
    rt::recordQueryPlans(true);
    call();
    std::vector<rt::QueryPlan> plans = rt::recordedQueryPlans();
    rt::recordQueryPlans(false);
    if (!file.empty()) {
        const std::string native = rt::nativePath(file);
        std::erase_if(plans, [&](const rt::QueryPlan& p) { return p.file != native; });
    }
    return plans;
}

// The lines of a plan.
inline std::vector<std::string> planLines(const rt::QueryPlan& plan) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= plan.steps.size();) {
        const size_t end = std::min(plan.steps.find('\n', at), plan.steps.size());
        out.push_back(plan.steps.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Whether a line of a plan is the step `step` ("SCAN", "SEARCH") on the record table ("data" of
// any attached file).
inline bool onRecordTable(const std::string& line, const std::string& step) {
    const size_t at = line.find(step + " ");
    if (at == std::string::npos || line.find_first_not_of(' ') != at) return false;
    const size_t from = at + step.size() + 1;
    const std::string table = line.substr(from, line.find(' ', from) - from);
    return table == "data" || (table.size() > 5 && table.compare(table.size() - 5, 5, ".data") == 0);
}

// Whether a plan reads the whole record table.
inline bool scansRecords(const rt::QueryPlan& plan) {
    for (const std::string& line : planLines(plan))
        if (onRecordTable(line, "SCAN")) return true;
    return false;
}

// Whether every plan searches the record table through the index `index` (or one whose name
// begins so) with terms that begin with `terms` ("f1=? AND f2=?", say; any when empty) and none
// reads the whole record table.
inline bool everyPlanSearches(const std::vector<rt::QueryPlan>& plans, const std::string& index,
                              const std::string& terms = {}) {
    if (plans.empty()) return false;
    for (const rt::QueryPlan& plan : plans) {
        if (scansRecords(plan)) return false;
        bool found = false;
        for (const std::string& line : planLines(plan)) {
            const size_t named = line.find("INDEX " + index);
            const size_t with = named == std::string::npos ? named : line.find(" (" + terms, named);
            const size_t after = with == std::string::npos ? with : with + 2 + terms.size();
            found = found || (onRecordTable(line, "SEARCH") && named != std::string::npos &&
                              (terms.empty() || (after < line.size() && (line[after] == ')' || line[after] == ' '))));
        }
        if (!found) return false;
    }
    return true;
}

// The plans for a failure message.
inline std::string shownPlans(const std::vector<rt::QueryPlan>& plans) {
    std::string out;
    for (const rt::QueryPlan& plan : plans) out += plan.file + ":\n" + plan.steps + "\n";
    return out;
}

}  // namespace testsupport
