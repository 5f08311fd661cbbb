// The records of a table that pass StoredTests, which SQLite runs on the stored values: counted,
// removed, and copied into other files (appendPassing, buildFromPassing).

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace {

// The schema name a file attached for a copy inside SQLite goes by: "__src", "__src1", …
std::string sourceSchema(size_t i) { return i == 0 ? "__src" : "__src" + std::to_string(i); }

// The Double fields to negate, by position; false for an unknown name or a field of another kind.
bool negatedPositions(const TableMeta& meta, const std::vector<std::string>& names, std::vector<int>& out,
                      std::string& why) {
    for (const std::string& n : names) {
        const int pos = meta.find(n);
        if (pos < 0 || meta.fields[pos].kind != FieldKind::Double) {
            why = "字段“" + n + "”不是数字字段";
            return false;
        }
        out.push_back(pos);
    }
    return true;
}

// A stored number negated as the program negates a read number and writes it back: times -1,
// which is exact.
std::string negatedColumn(int pos, bool keepSmall) {
    const std::string v = columnName(pos);
    return keepSmall ? "CASE WHEN abs(" + v + ")>? THEN " + v + "*-1.0 ELSE " + v + " END" : v + "*-1.0";
}

// The one INSERT … SELECT that tests, negates and copies every live record of the table attached
// as `schema`, of one layout with the table of main, into main in table order, and what it binds.
bool passingInsert(const TableMeta& srcMeta, const std::string& schema, const std::vector<StoredTest>& tests,
                   const std::vector<int>& negated, double keepWithin, std::string& sql, std::vector<Bind>& binds,
                   std::string& why) {
    std::string where;
    std::vector<Bind> testBinds;
    if (!testTerms(srcMeta, tests, where, testBinds, why))
        return false;
    std::string cols, picks;
    binds.clear();
    for (size_t i = 0; i < srcMeta.fields.size(); ++i) {
        const int pos = static_cast<int>(i);
        cols += (i ? "," : "") + columnName(pos);
        const bool negate = std::find(negated.begin(), negated.end(), pos) != negated.end();
        picks += (i ? "," : "") + (negate ? negatedColumn(pos, keepWithin >= 0) : columnName(pos));
        if (negate && keepWithin >= 0)
            binds.emplace_back(keepWithin);
    }
    binds.insert(binds.end(), testBinds.begin(), testBinds.end());
    sql = "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + picks + " FROM " + quoteId(schema) +
          ".\"data\" WHERE \"__del\"=0" + where + " ORDER BY \"__rid\"";
    return true;
}

// appendPassing between two tables of one layout, on the target's own idle connection: the
// source is attached and one INSERT … SELECT tests, negates and copies every record.
int appendPassingInside(OpenTable& t, const std::string& native, const TableMeta& srcMeta,
                        const std::vector<StoredTest>& tests, const std::vector<int>& negated, double keepWithin,
                        std::string& why) {
    std::string sql;
    std::vector<Bind> pickBinds;
    if (!passingInsert(srcMeta, "__src", tests, negated, keepWithin, sql, pickBinds, why))
        return -1;
    sqlite3* db = t.conn->db();
    if (!attachFile(*t.conn, native, "__src", why))
        return -1;
    int count = -1;
    {
        BigCache cache(*t.conn, "main", t.native);
        WriteScope w(*t.conn, why);
        RowIndex rowsBefore = t.rows;
        if (w.ok()) {
            sqlite3_stmt* ins = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ins, nullptr) == SQLITE_OK) {
                notePlan(*t.conn, "__src", sql);
                bindAll(ins, pickBinds);
                if (sqlite3_step(ins) == SQLITE_DONE)
                    count = sqlite3_changes(db);
            }
            if (count < 0)
                why = t.conn->errorText();
            sqlite3_finalize(ins);
            // The new records' positions are taken again when something asks for them.
            t.rows.clear();
            t.rowsValid = false;
        }
        if (count < 0 || !w.commit(why)) {
            t.rows = std::move(rowsBefore);
            count = -1;
        }
    }  // the transaction ends before the source is detached
    std::string ignore;
    t.conn->exec("DETACH DATABASE \"__src\"", ignore);
    return count;
}


// The columns that hand `cond` a Row of `fields` (all the table's when empty), after the record
// id, in `read` when the fields are listed; false with `why` for an unknown name.
bool routineColumns(const TableMeta& meta, const std::vector<std::string>& fields, TableMeta& read,
                    std::string& columns, std::string& why) {
    if (fields.empty()) {
        for (size_t i = 0; i < meta.fields.size(); ++i)
            columns += "," + columnName(static_cast<int>(i));
        return true;
    }
    for (const std::string& name : fields) {
        const int pos = meta.find(name);
        if (pos < 0) {
            why = "字段“" + name + "”不存在";
            return false;
        }
        read.fields.push_back(meta.fields[pos]);
        columns += "," + columnName(pos);
    }
    read.rebuildNames();
    return true;
}

// Runs `st` to its end; false with `why`, or with what the routine threw thrown again.
bool stepToEnd(Conn& conn, sqlite3_stmt* st, const RoutineCall* call, std::string& why,
               const std::function<void(sqlite3_stmt*)>& row = {}) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (row)
            row(st);
    if (rc == SQLITE_DONE)
        return true;
    why = conn.errorText();
    if (call && call->thrown) {
        sqlite3_reset(st);
        std::rethrow_exception(call->thrown);
    }
    return false;
}

// Drops what the session keeps of the records SQLite removed.
void forgetRemoved(OpenTable& t, const std::vector<RowId>& ids) {
    for (RowId id : ids) {
        if (t.rowsValid)
            t.rows.remove(id);
        t.ahead.forget(id);
    }
    t.cache.reset();
}

// Runs one DELETE (`del`) in its own write and drops what the session keeps of the records it
// removed: how many, or -1 once the failure is told. `call` is the routine the statement asks
// about each record, if any.
int runRemoval(SessionState& s, Call& c, OpenTable* t, const std::string& del, const std::vector<Bind>& binds,
                    RoutineCall* call) {
    std::string why;
    std::vector<RowId> removed;
    // Only a handle that keeps positions or records read ahead needs to know which records went.
    // A DELETE that says so collects them all before it removes any; without RETURNING, SQLite
    // removes each as it finds it, in one pass.
    const bool keepsRecords = t->rowsValid || !t->ahead.ids.empty();
    const std::string sql = keepsRecords ? del + " RETURNING \"__rid\"" : del;
    int count = 0;
    {
        WriteScope w(*t->conn, why);
        sqlite3_stmt* st = w.ok() ? t->conn->prepare(sql, why) : nullptr;
        bool ok = st != nullptr;
        if (ok) {
            notePlan(*t->conn, t->schema, sql);
            StmtUse use(st);
            bindAll(st, binds);
            std::optional<RoutineScope> routine;
            if (call)
                routine.emplace(s);
            ok = stepToEnd(*t->conn, st, call, why,
                           [&](sqlite3_stmt* row) { removed.push_back(sqlite3_column_int64(row, 0)); });
            count = keepsRecords ? static_cast<int>(removed.size()) : sqlite3_changes(t->conn->db());
        }
        if (!ok || !w.commit(why)) {
            c.fail(t, why);
            return -1;
        }
    }
    forgetRemoved(*t, removed);
    return count;
}

}  // namespace

int TableSession::countPassing(const std::vector<StoredTest>& tests, const std::vector<std::string>& fields,
                               const ConditionRoutine& cond) {
    Call c(*s_, "统计记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    std::string where, why;
    std::vector<Bind> binds;
    TableMeta read;
    std::string columns = "\"__rid\"";
    if (!testTerms(t->meta, tests, where, binds, why) ||
        (cond && !routineColumns(t->meta, fields, read, columns, why))) {
        c.fail(t, why);
        return -1;
    }
    // Without a routine SQLite counts them; with one, it hands them over in table order.
    const std::string sql = cond ? "SELECT " + columns + " FROM " + t->table() + " WHERE \"__del\"=0" + where +
                                       " ORDER BY \"__rid\""
                                 : "SELECT count(*) FROM " + t->table() + " WHERE \"__del\"=0" + where;
    sqlite3_stmt* st = t->conn->prepare(sql, why);
    if (!st) {
        c.fail(t, why);
        return -1;
    }
    notePlan(*t->conn, t->schema, sql);
    StmtUse use(st);
    bindAll(st, binds);
    const TableMeta& rowMeta = fields.empty() ? t->meta : read;
    int count = 0;
    bool ok;
    {
        RoutineScope routine(*s_);
        ok = stepToEnd(*t->conn, st, nullptr, why, [&](sqlite3_stmt* row) {
            if (!cond)
                count = sqlite3_column_int(row, 0);
            else if (cond(rowMeta.row(row, 0)))
                ++count;
        });
    }
    if (!ok) {
        c.fail(t, why);
        return -1;
    }
    return count;
}

int TableSession::removePassing(const std::vector<StoredTest>& tests, const ConditionRoutine& cond,
                                const std::vector<std::string>& fields) {
    Call c(*s_, "删除记录");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return -1;
    std::string where, why;
    std::vector<Bind> binds;
    TableMeta read;
    std::string columns;
    if (!testTerms(t->meta, tests, where, binds, why) ||
        (cond && !routineColumns(t->meta, fields, read, columns, why))) {
        c.fail(t, why);
        return -1;
    }
    // One statement: SQLite finds the records through the tests, asks the routine about each it
    // finds, and removes those it passes, all in one step, so a kill leaves the table as it was or
    // without them all.
    RoutineCall call{fields.empty() ? &t->meta : &read, &cond, nullptr};
    if (cond) {
        where += " AND rt_passes(?" + columns + ")";
        binds.emplace_back(&call);
    }
    const std::string sql = "DELETE FROM " + t->table() + " WHERE \"__del\"=0" + where;
    return runRemoval(*s_, c, t, sql, binds, &call);
}

// Makes current the first live record, or with afterCurrent the first after the current one, that
// passes every test, found through the file's key indexes: 1; 0, with no current record, when none
// passes; -1 on error.
int TableSession::firstPassingAbove(const std::vector<StoredTest>& tests, bool afterCurrent) {
    Call c(*s_, "查找记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    std::string where, why;
    std::vector<Bind> binds;
    if ((afterCurrent && !needLiveRecord(*t, why)) || !testTerms(t->meta, tests, where, binds, why)) {
        c.fail(t, why);
        return -1;
    }
    if (afterCurrent) {
        where += " AND \"__rid\">?";
        binds.emplace_back(static_cast<long long>(t->rowid));
    }
    // The least of the records the tests reach: asked for the first in record order, SQLite may
    // walk the table in that order until one passes, for all it knows of the keys.
    const std::string sql = "SELECT min(\"__rid\") FROM " + t->table() + " WHERE \"__del\"=0" + where;
    sqlite3_stmt* st = t->conn->prepare(sql, why);
    bool ok = st != nullptr;
    RowId hit = 0;
    if (ok) {
        notePlan(*t->conn, t->schema, sql);
        StmtUse use(st);
        bindAll(st, binds);
        ok = stepToEnd(*t->conn, st, nullptr, why, [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_NULL) hit = sqlite3_column_int64(row, 0);
        });
    }
    t->cache.reset();
    if (!ok || hit == 0) {
        t->moveOff(OpenTable::Pos::PastEnd);
        if (!ok)
            c.fail(t, why);
        return ok ? 0 : -1;
    }
    t->moveTo(hit);
    return 1;
}

int TableSession::findFirstPassing(const std::vector<StoredTest>& tests) { return firstPassingAbove(tests, false); }

int TableSession::findNextPassing(const std::vector<StoredTest>& tests) { return firstPassingAbove(tests, true); }

int TableSession::removePassingAfterCurrent(const std::vector<StoredTest>& tests) {
    Call c(*s_, "删除记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return -1;
    std::string where, why;
    std::vector<Bind> binds;
    if (!needLiveRecord(*t, why) || !testTerms(t->meta, tests, where, binds, why)) {
        c.fail(t, why);
        return -1;
    }
    where += " AND \"__rid\">?";
    binds.emplace_back(static_cast<long long>(t->rowid));
    return runRemoval(*s_, c, t, "DELETE FROM " + t->table() + " WHERE \"__del\"=0" + where, binds, nullptr);
}

int TableSession::removeSharing(const std::vector<std::string>& keys,
                                const std::vector<std::vector<StoredTest>>& anyOf) {
    Call c(*s_, "删除记录");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return -1;
    std::string why, keyColumns;
    for (const std::string& name : keys) {
        const int pos = t->meta.find(name);
        if (pos < 0) {
            c.fail(t, "字段“" + name + "”不存在");
            return -1;
        }
        keyColumns += (keyColumns.empty() ? "" : ",") + columnName(pos);
    }
    if (keys.empty() || anyOf.empty())
        return 0;
    // The keys of the records that pass one list, gathered once, and every live record with one
    // of them: SQLite searches each list and the keys through the file's indexes.
    std::string chosen;
    std::vector<Bind> binds;
    for (const std::vector<StoredTest>& tests : anyOf) {
        std::string where;
        if (!testTerms(t->meta, tests, where, binds, why)) {
            c.fail(t, why);
            return -1;
        }
        chosen += (chosen.empty() ? "SELECT " : " UNION SELECT ") + keyColumns + " FROM " + t->table() +
                  " WHERE \"__del\"=0" + where;
    }
    // (The keys are read from the gathered ones as from a table: SQLite searches an index for the
    // keys of a list only so, not straight from a compound query.)
    const std::string sql = "DELETE FROM " + t->table() + " WHERE \"__del\"=0 AND (" + keyColumns +
                            ") IN (SELECT * FROM (" + chosen + "))";
    return runRemoval(*s_, c, t, sql, binds, nullptr);
}

int TableSession::appendPassing(const std::string& path, const std::vector<StoredTest>& tests,
                                const std::vector<std::string>& negated, double keepWithin) {
    std::string why;
    std::vector<int> negatedPos;
    {
        Call c(*s_, "追加记录");
        OpenTable* t = c.tableToWrite();
        if (!t)
            return -1;
        const std::string native = nativePath(path);
        if (!negatedPositions(t->meta, negated, negatedPos, why)) {
            c.fail(t, why);
            return -1;
        }
        struct stat st;
        if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            c.note(native, "源文件不存在，没有追加记录");
            return 0;
        }
        const std::string key = fileKey(native);
        const bool apart = key != t->key && !(s_->tx && s_->tx->member(key)) && t->own && t->conn == t->own.get() &&
                           t->batchDepth == 0 && sqlite3_get_autocommit(t->conn->db());
        if (apart) {
            Conn source;
            TableMeta srcMeta;
            if (!openTypedFile(source, native, t->password, srcMeta, why)) {
                c.fail(native, why);
                return -1;
            }
            source.close();
            bool inOrder = srcMeta.fields.size() == t->meta.fields.size();
            for (size_t i = 0; inOrder && i < srcMeta.fields.size(); ++i)
                inOrder = srcMeta.find(t->meta.fields[i].name) == static_cast<int>(i);
            if (inOrder && sameLayout(srcMeta, t->meta)) {
                const int n = appendPassingInside(*t, native, srcMeta, tests, negatedPos, keepWithin, why);
                if (n < 0) {
                    c.fail(native, why);
                    return -1;
                }
                t->invalidate();
                s_->cutFields.clear();
                return n;
            }
        }
    }
    // Record by record: the program tests each record, and the appended ones are negated after.
    const ConditionRoutine cond = [tests](const Row& row) {
        for (const StoredTest& test : tests)
            if (!test.passes(row))
                return false;
        return true;
    };
    if (negated.empty())
        return appendFrom(path, cond);
    TableBatch b = batch();
    if (!b.active())
        return -1;
    const int before = recordCount();
    const int n = appendFrom(path, cond);
    if (n < 0)
        return -1;
    const std::vector<std::string> cut = lastCutFields();
    if (n > 0) {
        std::vector<std::pair<std::string, std::variant<Value, ValueRoutine>>> changes;
        for (const std::string& name : negated)
            changes.emplace_back(name, ValueRoutine([name, keepWithin](const Row& row) {
                                     const double x = row.number(name);
                                     return keepWithin >= 0 && std::fabs(x) <= keepWithin ? Value(x) : Value(-x);
                                 }));
        if (replaceWhere([before](const Row& row) { return row.recordNumber() > before; }, changes) < 0)
            return -1;
    }
    if (!b.commit())
        return -1;
    s_->cutFields = cut;
    return n;
}

int TableSession::buildFromPassing(const std::string& newPath, const std::vector<FieldDef>& fields, FileLayout layout,
                                   const std::string& password, const std::vector<PassingPart>& parts) {
    {
        Call c(*s_, "建立表");
        if (!c.ok())
            return -1;
        const std::string native = nativePath(newPath);
        TableMeta meta;
        std::string why;
        if (!metaOfFields(fields, meta, why)) {
            c.fail(native, why);
            return -1;
        }
        // Each source is checked once, as appendPassing checks it, and attached once. Anything the
        // copy inside SQLite cannot take as appendPassing would goes the one-by-one way below.
        // SQLite attaches ten files at most by default.
        constexpr size_t kMaxSources = 8;
        std::vector<std::string> sources;
        std::vector<TableMeta> sourceMetas;
        std::vector<int> sourceOf(parts.size(), -1);  // -1: no such file, the part adds nothing
        std::vector<std::vector<int>> negatedOf(parts.size());
        std::string missing;
        bool inside = true;
        for (size_t i = 0; inside && i < parts.size(); ++i) {
            const std::string src = nativePath(parts[i].path);
            if (!negatedPositions(meta, parts[i].negated, negatedOf[i], why)) {
                inside = false;
                break;
            }
            struct stat st;
            if (::stat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                missing = src;
                continue;
            }
            const auto at = std::find(sources.begin(), sources.end(), src);
            if (at != sources.end()) {
                sourceOf[i] = static_cast<int>(at - sources.begin());
                continue;
            }
            // A source held in a transaction or a batch may have writes no other connection sees yet.
            const std::string key = fileKey(src);
            inside = sources.size() < kMaxSources && key != fileKey(native) && !Registry::instance().busy(key) &&
                     !(s_->tx && s_->tx->member(key));
            Conn source;
            TableMeta srcMeta;
            inside = inside && openTypedFile(source, src, password, srcMeta, why) && sameLayout(srcMeta, meta);
            for (size_t f = 0; inside && f < meta.fields.size(); ++f)
                inside = srcMeta.find(meta.fields[f].name) == static_cast<int>(f);
            if (inside) {
                sourceOf[i] = static_cast<int>(sources.size());
                sources.push_back(src);
                sourceMetas.push_back(std::move(srcMeta));
            }
        }
        if (inside) {
            // The empty table with its password, made as createTable and setPassword make it.
            auto lock = [&](Conn& out, sqlite3_stmt*, std::string& w) {
                TableMeta locked = meta;
                return password.empty() || saveVerifier(out, "main", locked, password, w);
            };
            if (!buildTableFile(native, meta, lock, why, nullptr, layout)) {
                c.fail(native, why);
                return -1;
            }
            // Then one connection on it, every source attached once, one statement per part. The
            // connection keeps its usual page cache, which each statement spills to the file as it
            // fills: a statement that holds all its pages until it ends costs more in memory it
            // takes and gives back than in writes.
            Conn out;
            bool ok = out.open(native, why);
            // A source is read through mapped memory rather than one read call per page, so the
            // parts after the first that read it find its pages at hand. Each statement holds the
            // source's read lock, so no commit can cut the file short while it is being read.
            for (size_t k = 0; ok && k < sources.size(); ++k)
                ok = attachFile(out, sources[k], sourceSchema(k), why) &&
                     out.exec("PRAGMA " + quoteId(sourceSchema(k)) + ".mmap_size=" + std::to_string(kMappedBytes), why);
            int count = 0;
            for (size_t i = 0; ok && i < parts.size(); ++i) {
                if (sourceOf[i] < 0)
                    continue;
                std::string sql;
                std::vector<Bind> binds;
                ok = passingInsert(sourceMetas[sourceOf[i]], sourceSchema(sourceOf[i]), parts[i].tests, negatedOf[i],
                                   parts[i].keepWithin, sql, binds, why);
                sqlite3_stmt* ins = nullptr;
                ok = ok && sqlite3_prepare_v2(out.db(), sql.c_str(), -1, &ins, nullptr) == SQLITE_OK;
                if (ok) {
                    notePlan(out, sourceSchema(sourceOf[i]), sql);
                    bindAll(ins, binds);
                    ok = sqlite3_step(ins) == SQLITE_DONE;
                }
                if (ok)
                    count += sqlite3_changes(out.db());
                else if (why.empty())
                    why = out.errorText();
                sqlite3_finalize(ins);
            }
            if (!ok) {
                c.fail(native, why);
                return -1;
            }
            if (!missing.empty())
                c.note(missing, "源文件不存在，没有追加记录");
            return count;
        }
    }
    // One by one, as the calls it stands for.
    if (!createTable(newPath, fields, layout) || !open(newPath, ""))
        return -1;
    bool ok = password.empty() || setPassword(password);
    int count = 0;
    std::string note;
    for (size_t i = 0; ok && i < parts.size(); ++i) {
        const int n = appendPassing(parts[i].path, parts[i].tests, parts[i].negated, parts[i].keepWithin);
        ok = n >= 0;
        count += ok ? n : 0;
        if (!lastError().empty())
            note = lastError();
    }
    if (!ok)
        note = lastError();
    close(newPath);
    s_->error = note;
    return ok ? count : -1;
}

}  // namespace rt
