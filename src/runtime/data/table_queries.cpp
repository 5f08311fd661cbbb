// Queries on a session's current table that never move its cursor: counts, sums and extremes of
// the records a routine passes.

#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

// ---- Queries -------------------------------------------------------------------------------------

int TableSession::countWhere(const ConditionRoutine& cond) {
    Call c(*s_, "统计记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    // With no condition the answer is the size of the table's list of live record ids, so no
    // record is decoded. ensureRows returns at once while that list is valid and otherwise takes
    // it from a stored snapshot or a query.
    if (!cond) {
        std::string why;
        if (!ensureRows(*t, why)) {
            c.fail(t, why);
            return -1;
        }
        return static_cast<int>(t->rows.size());
    }
    int n = 0;
    std::string why;
    if (!scanTable(*s_, *t, 0, false,
                   [&](const Row& row, RowId) {
                       if (cond(row))
                           ++n;
                       return true;
                   },
                   why)) {
        // A scan that broke off leaves n partial, so the caller gets -1 instead.
        c.fail(t, why);
        return -1;
    }
    return n;
}

// Selects just the named fields instead of whole records. The condition's Row knows those alone,
// numbered in the order of `fields`: for {"b", "a"}, position 1 is b and 2 is a, wherever they
// stand in the table. Any other name reads as an empty value.
int TableSession::countWhereReading(const std::vector<std::string>& fields, const ConditionRoutine& cond) {
    Call c(*s_, "统计记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    TableMeta read;
    // The id must stay first: a Row reads its field at position p from column p, counted from 0,
    // so the first field has to be column 1.
    std::string columns = "\"__rid\"";
    for (const std::string& name : fields) {
        const int pos = t->meta.find(name);
        if (pos < 0) {
            c.fail(t, "字段“" + name + "”不存在");
            return -1;
        }
        read.fields.push_back(t->meta.fields[pos]);
        columns += "," + columnName(pos);
    }
    read.rebuildNames();
    std::string why;
    sqlite3_stmt* st =
        t->conn->prepare("SELECT " + columns + " FROM " + t->table() + " WHERE \"__del\"=0 ORDER BY \"__rid\"", why);
    if (!st) {
        c.fail(t, why);
        return -1;
    }
    StmtUse use(st);
    RoutineScope routine(*s_);
    int number = 1, n = 0, rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Record numbers count the live records passed, not their ids: ids 3 and 7 become 1 and 2.
        Row row = read.row(st, number++);
        if (matches(cond, row))
            ++n;
    }
    // The loop also ends on an error, and only SQLITE_DONE proves that the count covers the whole
    // table.
    if (rc != SQLITE_DONE) {
        c.fail(t, t->conn->errorText());
        return -1;
    }
    return n;
}

// A result of 0 can mean a failure, no matching record or a true sum of zero.
double TableSession::sumWhere(const ExpressionRoutine& e, const ConditionRoutine& cond) {
    Call c(*s_, "求和");
    OpenTable* t = c.table();
    if (!t)
        return 0;
    if (!e) {
        c.fail(t, "没有求和表达式");
        return 0;
    }
    double sum = 0;
    std::string why;
    if (!scanTable(*s_, *t, 0, false,
                   [&](const Row& row, RowId) {
                       if (matches(cond, row))
                           sum += e(row);
                       return true;
                   },
                   why)) {
        c.fail(t, why);
        return 0;
    }
    return sum;
}

namespace {
// The first match is taken whatever its value, so no starting limit is needed: for a maximum over
// -5, -2, -9 the value goes -5, then -2, and stays.
Extreme extremeWhere(SessionState& s, const char* op, const ExpressionRoutine& e, const ConditionRoutine& cond,
                     bool wantMax) {
    Call c(s, op);
    OpenTable* t = c.table();
    Extreme out;
    if (!t)
        return out;
    if (!e) {
        c.fail(t, "没有表达式");
        return out;
    }
    std::string why;
    if (!scanTable(s, *t, 0, false,
                   [&](const Row& row, RowId) {
                       if (!matches(cond, row))
                           return true;
                       double x = e(row);
                       if (!out.found || (wantMax ? x > out.value : x < out.value))
                           out.value = x;
                       // Set only after the comparison, which relies on it to recognise the first
                       // match.
                       out.found = true;
                       return true;
                   },
                   why)) {
        c.fail(t, why);
        // A fresh result drops the extreme of the records scanned before the failure.
        return Extreme{};
    }
    return out;
}
}  // namespace

Extreme TableSession::maxWhere(const ExpressionRoutine& e, const ConditionRoutine& cond) {
    return extremeWhere(*s_, "求最大值", e, cond, true);
}

Extreme TableSession::minWhere(const ExpressionRoutine& e, const ConditionRoutine& cond) {
    return extremeWhere(*s_, "求最小值", e, cond, false);
}

}  // namespace rt
