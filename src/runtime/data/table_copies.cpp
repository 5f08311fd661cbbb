// Copies of a table's records into other files: copyRecordsTo, sortTo, groupTotalsTo and
// appendFrom, record by record or, between tables of one layout, inside SQLite.

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"
#include "runtime/data/text_helpers.h"

namespace rt {

using namespace detail;

namespace {

bool stepInsert(Conn& out, sqlite3_stmt* ins, std::string& why) {
    int rc = sqlite3_step(ins);
    sqlite3_reset(ins);
    if (rc != SQLITE_DONE) {
        why = out.errorText();
        return false;
    }
    return true;
}

// Inserts the picked columns of the record under `st` into the new table. Values go over in their
// stored form, so nothing is decoded or converted on the way.
bool insertPicked(Conn& out, sqlite3_stmt* ins, sqlite3_stmt* st, const std::vector<int>& picks, std::string& why) {
    for (size_t k = 0; k < picks.size(); ++k)
        sqlite3_bind_value(ins, static_cast<int>(k) + 1, sqlite3_column_value(st, picks[k] + 1));
    return stepInsert(out, ins, why);
}

// Sort key of one field value in the table collation.
struct SortKey {
    double number = 0;
    std::string bytes;
};

SortKey sortKeyOf(sqlite3_stmt* st, int col, FieldKind kind) {
    SortKey k;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        const unsigned char* t = sqlite3_column_text(st, col);
        if (t)
            k.bytes = gbkSortKey(std::string_view(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)));
        break;
    }
    case FieldKind::DateTime:
    case FieldKind::ByteSet: {
        // ISO date texts order chronologically, and a null date ("") comes first.
        const void* b = sqlite3_column_blob(st, col);
        if (b)
            k.bytes.assign(static_cast<const char*>(b), sqlite3_column_bytes(st, col));
        break;
    }
    default:
        k.number = sqlite3_column_double(st, col);
        break;
    }
    return k;
}

// A stored text that goes into a text field as it is: same kind, and short enough in bytes that
// it fits the target's width whatever its characters (a character never counts more than its
// UTF-8 bytes). Anything else is converted, and cut where it must be.
bool textCopies(const detail::FieldMeta& to, const detail::FieldMeta& from, sqlite3_stmt* scan, int col) {
    if (to.kind != from.kind || (to.kind != FieldKind::Text && to.kind != FieldKind::Memo) ||
        sqlite3_column_type(scan, col) != SQLITE_TEXT)
        return false;
    return to.kind == FieldKind::Memo || sqlite3_column_bytes(scan, col) <= to.width;
}

}  // namespace

namespace detail {

bool sameLayout(const TableMeta& a, const TableMeta& b) {
    if (a.fields.size() != b.fields.size())
        return false;
    for (size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].kind != b.fields[i].kind || a.fields[i].width != b.fields[i].width)
            return false;
    return true;
}

}  // namespace detail

namespace {

// appendFrom between two tables of one layout, on the target's own idle connection: the source is
// attached to it, the condition picks records on a read of the source, and each picked record is
// copied inside SQLite, with no value decoded, converted or bound. -1 with `why` on failure.
int appendSameLayout(SessionState& s, OpenTable& t, const std::string& native, const TableMeta& srcMeta,
                     const ConditionRoutine& cond, std::string& why) {
    sqlite3* db = t.conn->db();
    auto run = [&](const std::string& sql, auto&& bind, auto&& onRow) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            why = t.conn->errorText();
            sqlite3_finalize(st);
            return false;
        }
        bind(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (!onRow(st))
                break;
        const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (!ok)
            why = t.conn->errorText();
        sqlite3_finalize(st);
        return ok;
    };
    auto none = [](sqlite3_stmt*) {};
    auto noRows = [](sqlite3_stmt*) { return true; };
    if (!run("ATTACH DATABASE ? AS \"__src\"",
             [&](sqlite3_stmt* st) { sqlite3_bind_text(st, 1, native.c_str(), -1, SQLITE_TRANSIENT); }, noRows))
        return -1;
    std::vector<RowId> picked;
    int count = 0;
    bool ok;
    {
        // One transaction over the pick and the copies: the source cannot change in between.
        BigCache cache(*t.conn, "main", t.native);
        WriteScope w(*t.conn, why);
        RowIndex rowsBefore = t.rows;
        ok = w.ok();
        if (ok) {
            RoutineScope routine(s);
            int number = 1;
            ok = run(selectAllSql("__src", srcMeta) + " WHERE \"__del\"=0 ORDER BY \"__rid\"", none, [&](sqlite3_stmt* st) {
                Row row = srcMeta.row(st, number++);
                if (matches(cond, row))
                    picked.push_back(sqlite3_column_int64(st, 0));
                return true;
            });
        }
        if (ok && !picked.empty()) {
            std::string cols;
            for (size_t i = 0; i < srcMeta.fields.size(); ++i)
                cols += (i ? "," : "") + columnName(static_cast<int>(i));
            // A few hundred records per statement: one statement per record would spend more on
            // ending statements than on copying.
            constexpr size_t kPerStatement = 256;
            for (size_t at = 0; ok && at < picked.size(); at += kPerStatement) {
                const size_t n = std::min(kPerStatement, picked.size() - at);
                std::string marks;
                for (size_t k = 0; k < n; ++k)
                    marks += k ? ",?" : "?";
                const std::string sql = "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + cols +
                                        " FROM \"__src\".\"data\" WHERE \"__rid\" IN (" + marks +
                                        ") ORDER BY \"__rid\"";
                sqlite3_stmt* ins = t.conn->prepare(sql, why);
                ok = ins != nullptr;
                if (!ok)
                    break;
                StmtUse use(ins);
                for (size_t k = 0; k < n; ++k)
                    sqlite3_bind_int64(ins, static_cast<int>(k) + 1, picked[at + k]);
                ok = sqlite3_step(ins) == SQLITE_DONE && sqlite3_changes(db) == static_cast<int>(n);
                count += ok ? static_cast<int>(n) : 0;
            }
            if (!ok && why.empty())
                why = t.conn->errorText();
            // The new records' positions are taken again when something asks for them.
            t.rows.clear();
            t.rowsValid = false;
        }
        if (!ok || !w.commit(why)) {
            t.rows = std::move(rowsBefore);
            ok = false;
        }
    }  // the transaction ends before the source is detached
    std::string ignore;
    t.conn->exec("DETACH DATABASE \"__src\"", ignore);
    return ok ? count : -1;
}

}  // namespace

int TableSession::copyRecordsTo(const std::string& newPath, const ConditionRoutine& cond,
                                const std::vector<std::string>& fields) {
    Call c(*s_, "复制记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    std::string native = nativePath(newPath);
    std::vector<int> picks;
    std::string why;
    if (!pickFields(t->meta, fields, picks, why)) {
        c.fail(t, why);
        return -1;
    }
    int count = 0;
    // Values are copied column to column in their stored form; the scan statement is read
    // directly so no record is decoded unless the condition asks for it.
    auto copyFill = [&](Conn& out, sqlite3_stmt* ins, std::string& w) {
        sqlite3_stmt* st = t->conn->prepare(
            t->selectText() + " WHERE \"__del\"=0 ORDER BY \"__rid\"", w);
        if (!st)
            return false;
        StmtUse use(st);
        RoutineScope routine(*s_);
        int number = 1, rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row row = t->meta.row(st, number++);
            if (!matches(cond, row))
                continue;
            if (!insertPicked(out, ins, st, picks, w))
                return false;
            ++count;
        }
        if (rc != SQLITE_DONE) {
            w = t->conn->errorText();
            return false;
        }
        return true;
    };
    if (!buildTableFile(native, subsetMeta(t->meta, picks), copyFill, why)) {
        c.fail(native, why);
        return -1;
    }
    return count;
}

int TableSession::sortTo(const std::string& newPath, const std::string& keyField, const ConditionRoutine& cond,
                         const std::vector<std::string>& fields) {
    Call c(*s_, "排序");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    std::string native = nativePath(newPath);
    int keyPos = t->meta.find(keyField);
    if (keyPos < 0) {
        c.fail(t, "字段“" + keyField + "”不存在");
        return -1;
    }
    std::vector<int> picks;
    std::string why;
    if (!pickFields(t->meta, fields, picks, why)) {
        c.fail(t, why);
        return -1;
    }
    FieldKind kind = t->meta.fields[keyPos].kind;
    if (!cond && (kind == FieldKind::Text || kind == FieldKind::Memo) && !t->inTransaction() &&
        t->batchDepth == 0 && sqlite3_get_autocommit(t->conn->db())) {
        // Every record in a text key's order: one statement inside SQLite, each key made once.
        int count = 0;
        auto fill = [&](Conn& out, sqlite3_stmt*, std::string& w) {
            std::string cols, sources;
            for (size_t k = 0; k < picks.size(); ++k) {
                cols += (k ? "," : "") + columnName(static_cast<int>(k));
                sources += (k ? "," : "") + columnName(picks[k]);
            }
            const std::string sql = "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + sources +
                                    " FROM \"__src\".\"data\" WHERE \"__del\"=0 ORDER BY rt_sortkey(" +
                                    columnName(keyPos) + "),\"__rid\"";
            if (!out.exec(sql, w))
                return false;
            count = sqlite3_changes(out.db());
            return true;
        };
        if (!buildTableFile(native, subsetMeta(t->meta, picks), fill, why, &t->native)) {
            c.fail(native, why);
            return -1;
        }
        return count;
    }
    std::vector<std::pair<SortKey, RowId>> order;
    if (!scanTable(*s_, *t, 0, false,
                   [&](const Row& row, RowId id) {
                       if (matches(cond, row))
                           order.emplace_back(sortKeyOf(row.stmt_, keyPos + 1, kind), id);
                       return true;
                   },
                   why)) {
        c.fail(t, why);
        return -1;
    }
    bool numeric = kind != FieldKind::Text && kind != FieldKind::Memo && kind != FieldKind::DateTime &&
                   kind != FieldKind::ByteSet;
    std::stable_sort(order.begin(), order.end(), [numeric](const auto& a, const auto& b) {
        return numeric ? a.first.number < b.first.number : a.first.bytes < b.first.bytes;
    });
    auto fill = [&](Conn& out, sqlite3_stmt* ins, std::string& w) {
        sqlite3_stmt* st = t->conn->prepare(t->selectText() + " WHERE \"__rid\"=?", w);
        if (!st)
            return false;
        // The records are fetched in key order, i.e. all over the file: one read transaction and a
        // larger page cache keep each fetch from locking and re-reading the file.
        std::string ignore;
        if (!t->conn->exec("SAVEPOINT sortread", w))
            return false;
        BigCache cache(*t->conn, t->schema, std::string());
        bool ok = true;
        for (const auto& [key, id] : order) {
            StmtUse use(st);
            sqlite3_bind_int64(st, 1, id);
            if (sqlite3_step(st) != SQLITE_ROW) {
                w = t->conn->errorText();
                ok = false;
                break;
            }
            if (!insertPicked(out, ins, st, picks, w)) {
                ok = false;
                break;
            }
        }
        t->conn->exec("RELEASE sortread", ignore);
        return ok;
    };
    if (!buildTableFile(native, subsetMeta(t->meta, picks), fill, why)) {
        c.fail(native, why);
        return -1;
    }
    return static_cast<int>(order.size());
}

int TableSession::groupTotalsTo(const std::string& newPath, const std::string& keyField,
                                const std::vector<std::string>& totals, const std::vector<std::string>& kept,
                                const ConditionRoutine& cond) {
    Call c(*s_, "分组汇总");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    std::string native = nativePath(newPath);
    std::vector<std::string> names{keyField};
    names.insert(names.end(), totals.begin(), totals.end());
    names.insert(names.end(), kept.begin(), kept.end());
    std::vector<int> picks;
    std::string why;
    if (!pickFields(t->meta, names, picks, why)) {
        c.fail(t, why);
        return -1;
    }
    const int keyPos = picks[0];
    const size_t nTotals = totals.size();
    struct Group {
        Value key;
        std::vector<double> sums;
        std::vector<Value> kept;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, size_t> byKey;
    const FieldMeta& keyMeta = t->meta.fields[keyPos];
    if (!scanTable(*s_, *t, 0, false,
                   [&](const Row& row, RowId) {
                       if (!matches(cond, row))
                           return true;
                       Value key = row.get(keyPos + 1);
                       // Text keys group byte for byte; numbers by their 15-digit text, which
                       // absorbs binary noise.
                       std::string id = keyMeta.kind == FieldKind::DateTime ? isoDate(key.date()) : key.text();
                       auto [it, fresh] = byKey.emplace(std::move(id), groups.size());
                       if (fresh) {
                           Group g{key, std::vector<double>(nTotals, 0.0), {}};
                           for (size_t k = 1 + nTotals; k < picks.size(); ++k)
                               g.kept.push_back(row.get(picks[k] + 1));
                           groups.push_back(std::move(g));
                       }
                       Group& g = groups[it->second];
                       for (size_t k = 0; k < nTotals; ++k)
                           g.sums[k] += row.get(picks[1 + k] + 1).number();
                       return true;
                   },
                   why)) {
        c.fail(t, why);
        return -1;
    }
    TableMeta out = subsetMeta(t->meta, picks);
    auto fill = [&](Conn& conn, sqlite3_stmt* ins, std::string& w) {
        std::vector<Value> stored(picks.size());
        for (const Group& g : groups) {
            stored[0] = g.key;
            for (size_t k = 0; k < nTotals; ++k)
                if (!toStored(out.fields[1 + k], Value(g.sums[k]), stored[1 + k], w))
                    return false;
            for (size_t k = 0; k < g.kept.size(); ++k)
                stored[1 + nTotals + k] = g.kept[k];
            for (size_t k = 0; k < stored.size(); ++k)
                bindStored(ins, static_cast<int>(k) + 1, stored[k]);
            if (!stepInsert(conn, ins, w))
                return false;
        }
        return true;
    };
    if (!buildTableFile(native, out, fill, why)) {
        c.fail(native, why);
        return -1;
    }
    return static_cast<int>(groups.size());
}

int TableSession::appendFrom(const std::string& path, const ConditionRoutine& cond) {
    Call c(*s_, "追加记录");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return -1;
    std::string native = nativePath(path);
    std::string key = fileKey(native);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        c.note(native, "源文件不存在，没有追加记录");
        return 0;
    }
    std::string why;
    // Where the source is read: a member of this session's transaction through that connection,
    // the table itself through its own, anything else through a private read connection.
    Conn* conn = nullptr;
    std::string schema = "main";
    Conn privateConn;
    TableMeta srcMeta;
    const TxState::Member* m = s_->tx ? s_->tx->member(key) : nullptr;
    bool self = key == t->key;
    if (self) {
        conn = t->conn;
        schema = t->schema;
        srcMeta = t->meta;
    } else if (m) {
        conn = s_->tx->conn.get();
        schema = m->schema;
        if (!loadTypedMeta(*conn, schema, srcMeta, why)) {
            c.fail(native, why);
            return -1;
        }
    } else {
        if (!openTypedFile(privateConn, native, t->password, srcMeta, why)) {
            c.fail(native, why);
            return -1;
        }
        conn = &privateConn;
    }
    if (!passwordMatches(srcMeta, t->password)) {
        c.fail(native, "密码错误");
        return -1;
    }
    std::vector<int> from(t->meta.fields.size());
    bool inOrder = true;  // every field of the target at the same place in the source
    for (size_t i = 0; i < from.size(); ++i) {
        from[i] = srcMeta.find(t->meta.fields[i].name);
        inOrder = inOrder && from[i] == static_cast<int>(i);
    }
    if (!self && !m && inOrder && sameLayout(srcMeta, t->meta) && t->own && t->conn == t->own.get() &&
        sqlite3_get_autocommit(t->conn->db())) {
        privateConn.close();  // read through the target's connection instead
        const int n = appendSameLayout(*s_, *t, native, srcMeta, cond, why);
        if (n < 0) {
            c.fail(native, why);
            return -1;
        }
        t->cache.reset();
        t->invalidate();
        s_->cutFields.clear();
        return n;
    }

    sqlite3_stmt* scan =
        conn->prepare(selectAllSql(schema, srcMeta) + " WHERE \"__del\"=0 ORDER BY \"__rid\"", why);
    if (!scan) {
        c.fail(native, why);
        return -1;
    }
    BigCache cache(*t->conn, t->schema, t->native);
    WriteScope w(*t->conn, why);
    if (!w.ok()) {
        c.fail(t, why);
        return -1;
    }
    CutFields cuts(t->meta);
    RowIndex rowsBefore = t->rows;
    std::vector<std::vector<Value>> pending;  // only when reading the table into itself
    std::vector<int> copyCols(from.size(), -1);
    int count = 0;
    bool ok = true;
    {
        StmtUse use(scan);
        RoutineScope routine(*s_);
        int number = 1, rc;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            Row row = srcMeta.row(scan, number++);
            if (!matches(cond, row))
                continue;
            std::vector<Value> stored(from.size());
            for (size_t i = 0; i < from.size() && ok; ++i) {
                copyCols[i] = -1;
                if (from[i] < 0) {
                    stored[i] = emptyOf(t->meta.fields[i].kind);
                } else if (!self && textCopies(t->meta.fields[i], srcMeta.fields[from[i]], scan, from[i] + 1)) {
                    copyCols[i] = from[i] + 1;  // already in the stored form this field wants
                } else {
                    ok = cuts.convert(static_cast<int>(i),
                                      decodeColumn(scan, from[i] + 1, srcMeta.fields[from[i]].kind), stored[i], why);
                }
            }
            if (!ok)
                break;
            if (self) {
                pending.push_back(std::move(stored));
                continue;
            }
            RowId id;
            if (!insertRecord(*t, stored, scan, copyCols, id, why)) {
                ok = false;
                break;
            }
            ++count;
        }
        if (ok && rc != SQLITE_DONE) {
            why = conn->errorText();
            ok = false;
        }
    }
    for (size_t i = 0; ok && i < pending.size(); ++i) {
        RowId id;
        ok = insertRecord(*t, pending[i], id, why);
        count += ok ? 1 : 0;
    }
    if (!ok || !w.commit(why)) {
        t->rows = std::move(rowsBefore);
        c.fail(native, why);
        return -1;
    }
    t->cache.reset();
    s_->cutFields = cuts.names();
    return count;
}

}  // namespace rt
