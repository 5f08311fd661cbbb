// Copies between table files: new tables, record copies, sorts, group totals and appends from
// another file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"
#include "runtime/data/text_helpers.h"

namespace rt {

using namespace detail;

namespace {

// The schema name a file attached for a copy inside SQLite goes by: "__src", "__src1", …
std::string sourceSchema(size_t i) { return i == 0 ? "__src" : "__src" + std::to_string(i); }

// Attaches the file (a native path) to the connection as `schema`.
bool attachFile(Conn& conn, const std::string& native, const std::string& schema, std::string& why) {
    sqlite3_stmt* attach = nullptr;
    const std::string sql = "ATTACH DATABASE ? AS " + quoteId(schema);
    const bool ok = sqlite3_prepare_v2(conn.db(), sql.c_str(), -1, &attach, nullptr) == SQLITE_OK &&
                    sqlite3_bind_text(attach, 1, native.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                    sqlite3_step(attach) == SQLITE_DONE;
    if (!ok)
        why = conn.errorText();
    sqlite3_finalize(attach);
    return ok;
}

bool folderExists(const std::string& native) {
    struct stat st;
    std::string parent = std::filesystem::path(native).parent_path().string();
    return parent.empty() || (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool hasMemo(const TableMeta& meta) {
    return std::any_of(meta.fields.begin(), meta.fields.end(),
                       [](const FieldMeta& f) { return f.kind == FieldKind::Memo; });
}

}  // namespace

namespace detail {

bool buildTableFile(const std::string& dstNative, const TableMeta& meta, const TableFill& fill, std::string& why,
                    const std::string* source, FileLayout layout) {
    if (Registry::instance().busy(fileKey(dstNative))) {
        why = "文件正在事务或批量写入中使用，不能替换";
        return false;
    }
    if (!folderExists(dstNative)) {
        why = "文件夹不存在";
        return false;
    }
    std::string temp = tempTablePath(dstNative);
    bool ok;
    {
        Conn out;
        // The scratch file is discarded on any failure and synced once at the end, so it needs
        // neither a journal nor a sync per step.
        // The page size is fixed by the first table the file gets.
        ok = out.open(temp, why, true) && out.exec("PRAGMA journal_mode=OFF", why) &&
             out.exec("PRAGMA synchronous=OFF", why) &&
             (layout == FileLayout::Standard || out.exec("PRAGMA page_size=" + std::to_string(kBulkPageSize), why)) &&
             createTableFile(out, meta, why);
        if (ok && source)
            ok = attachFile(out, *source, "__src", why);
        ok = ok && out.exec("BEGIN", why);
        if (ok) {
            sqlite3_stmt* ins = out.prepare(insertSql("main", static_cast<int>(meta.fields.size())), why);
            ok = ins && fill(out, ins, why) && out.exec("COMMIT", why);
        }
        // The indexes the file's name is declared with, made once over the records filled in.
        if (ok) {
            std::string ignore;
            if (source)
                out.exec("DETACH DATABASE \"__src\"", ignore);
            makeDeclaredKeys(out, dstNative, &meta);
        }
    }
    if (ok) {
        // Table files are readable by their owner only; that is what protects their content. A
        // work table in a scratch folder need not reach the disk before it is used.
        int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && (isScratchPath(dstNative) || flushDeferred() || ::fsync(fd) == 0);
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            why = "无法写入磁盘";
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!publishTableFile(temp, dstNative, why))
        return false;
    if (hasMemo(meta))
        writeMemoMarker(dstNative);
    return true;
}

}  // namespace detail

namespace {

bool noRecords(Conn&, sqlite3_stmt*, std::string&) { return true; }

// True when `native` already is the file buildTableFile would make of `meta` with no records: owner
// only, nothing waiting beside it, the same fields and password, no index, the standard page size,
// and nothing in it but its two tables, both empty of records. Work tables are made again each time
// their window opens, mostly from sources that did not change; such a file is kept as it is.
bool builtAlready(const std::string& native, const TableMeta& meta) {
    struct stat st;
    if (Registry::instance().busy(fileKey(native)) || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & 07777) != 0600)
        return false;
    for (const char* companion : {"-journal", "-wal"})
        if (::access((native + companion).c_str(), F_OK) == 0)
            return false;
    Conn conn;
    TableMeta m;
    std::string why;
    if (!conn.open(native, why) || !loadMeta(conn, "main", m, why) || m.layout != kTypedLayout || !m.indexes.empty() ||
        m.verifier != meta.verifier || (!meta.verifier.empty() && m.salt != meta.salt) ||
        m.fields.size() != meta.fields.size())
        return false;
    for (size_t i = 0; i < m.fields.size(); ++i)
        if (m.fields[i].name != meta.fields[i].name || m.fields[i].kind != meta.fields[i].kind ||
            m.fields[i].width != meta.fields[i].width)
            return false;
    // One row per query: the schema as a new file has it, its page size, its structure rows (the
    // format and layout rows, one per field, salt and verifier) and no record at all, marked or not.
    const std::string schema = std::string(kMetaTableSql) + "|" + dataTableSql(meta);
    const std::string metaRows = std::to_string(2 + meta.fields.size() + (meta.verifier.empty() ? 0 : 2));
    const std::pair<const char*, std::string> checks[] = {
        {"SELECT group_concat(\"sql\",'|') FROM (SELECT \"sql\" FROM sqlite_master ORDER BY \"name\")", schema},
        {"PRAGMA page_size", std::to_string(kStandardPageSize)},
        {"SELECT count(*) FROM \"__meta\"", metaRows},
        {"SELECT count(*) FROM (SELECT 1 FROM \"data\" LIMIT 1)", "0"},
    };
    for (const auto& [sql, expected] : checks) {
        sqlite3_stmt* s = conn.prepare(sql, why);
        if (!s)
            return false;
        StmtUse use(s);
        const unsigned char* t = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_text(s, 0) : nullptr;
        if (!t || reinterpret_cast<const char*>(t) != expected)
            return false;
    }
    return true;
}

// The structure of a new table with these fields; false with `why` for a name or kind it cannot have.
bool metaOfFields(const std::vector<FieldDef>& fields, TableMeta& meta, std::string& why) {
    if (fields.empty()) {
        why = "没有字段";
        return false;
    }
    for (const auto& f : fields) {
        if (!validName(f.name))
            why = "字段名“" + f.name + "”不能使用";
        else if (!isFieldKind(static_cast<int>(f.kind)))
            why = "字段“" + f.name + "”的类型 " + std::to_string(static_cast<int>(f.kind)) + " 未知";
        else if (meta.find(f.name) >= 0)
            why = "字段名“" + f.name + "”重复";
        else {
            meta.fields.push_back({f.name, f.kind, f.width});
            meta.rebuildNames();
            continue;
        }
        return false;
    }
    return true;
}

// The SQL functions the copies inside SQLite read stored values with (defined below).
bool addStoredFunctions(Conn& conn, std::string& why);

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

// The fields of `t` named in `names` (all when empty), in list order; false for an unknown or
// repeated name.
bool pickFields(const TableMeta& meta, const std::vector<std::string>& names, std::vector<int>& out,
                std::string& why) {
    out.clear();
    if (names.empty()) {
        for (size_t i = 0; i < meta.fields.size(); ++i)
            out.push_back(static_cast<int>(i));
        return true;
    }
    for (const auto& n : names) {
        int i = meta.find(n);
        if (i < 0) {
            why = "字段“" + n + "”不存在";
            return false;
        }
        if (std::find(out.begin(), out.end(), i) != out.end()) {
            why = "字段“" + n + "”重复";
            return false;
        }
        out.push_back(i);
    }
    return true;
}

TableMeta subsetMeta(const TableMeta& src, const std::vector<int>& picks) {
    TableMeta m;
    for (int i : picks)
        m.fields.push_back(src.fields[i]);
    m.salt = src.salt;
    m.verifier = src.verifier;
    m.rebuildNames();
    return m;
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

}  // namespace

bool TableSession::createTable(const std::string& path, const std::vector<FieldDef>& fields, FileLayout layout) {
    Call c(*s_, "建立表");
    if (!c.ok())
        return false;
    std::string native = nativePath(path);
    TableMeta meta;
    std::string why;
    if (!metaOfFields(fields, meta, why))
        return c.fail(native, why);
    if (!buildTableFile(native, meta, noRecords, why, nullptr, layout))
        return c.fail(native, why);
    return true;
}

bool TableSession::copyStructure(const std::string& newPath, const std::vector<std::string>& fields) {
    Call c(*s_, "复制表结构");
    OpenTable* t = c.table();
    if (!t)
        return false;
    std::string native = nativePath(newPath);
    std::vector<int> picks;
    std::string why;
    if (!pickFields(t->meta, fields, picks, why))
        return c.fail(native, why);
    const TableMeta meta = subsetMeta(t->meta, picks);
    if (builtAlready(native, meta)) {
        if (hasMemo(meta))
            writeMemoMarker(native);
        return true;
    }
    if (!buildTableFile(native, meta, noRecords, why))
        return c.fail(native, why);
    return true;
}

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
            if (!addStoredFunctions(out, w))
                return false;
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

namespace {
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

// Whether two tables hold their fields the same way: then a stored record is already what the
// other table would store, and is copied as it is.
bool sameLayout(const TableMeta& a, const TableMeta& b) {
    if (a.fields.size() != b.fields.size())
        return false;
    for (size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].kind != b.fields[i].kind || a.fields[i].width != b.fields[i].width)
            return false;
    return true;
}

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
        if (!openTypedFile(privateConn, native, srcMeta, why)) {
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

// ---- Copies that SQLite tests and writes itself ----------------------------------------------

namespace rt {

using namespace detail;

namespace {

// How much of a file a copy or a reading maps into memory to read it: a page then costs no read
// call and no copy into a page cache of the connection's own.
constexpr long long kMappedBytes = 1LL << 28;

long long dayKeyOf(const DateTime& d) { return d.year * 10000LL + d.month * 100LL + d.day; }

// The calendar day of a stored date, read as decodeColumn reads it: none stored is day 0.
void storedDayFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    const unsigned char* t = sqlite3_value_text(v[0]);
    sqlite3_result_int64(ctx, dayKeyOf(parseIsoDate(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v[0]))));
}

// The sort key of a stored text in the table collation, as sortKeyOf makes it.
void storedSortKeyFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    const unsigned char* t = sqlite3_value_text(v[0]);
    if (!t) {
        sqlite3_result_zeroblob(ctx, 0);
        return;
    }
    const std::string key =
        gbkSortKey(std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v[0])));
    sqlite3_result_blob(ctx, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool addStoredFunctions(Conn& conn, std::string& why) {
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    if (sqlite3_create_function(conn.db(), "rt_day", 1, kFlags, nullptr, storedDayFunction, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function(conn.db(), "rt_sortkey", 1, kFlags, nullptr, storedSortKeyFunction, nullptr,
                                nullptr) != SQLITE_OK) {
        why = conn.errorText();
        return false;
    }
    return true;
}

// A text bound as a text, which SQLite compares with a stored text byte for byte; a plain
// std::string is bound as bytes.
struct BoundText {
    std::string text;
};

// A value bound to a statement parameter.
using Bind = std::variant<long long, double, std::string, BoundText>;

void bindAll(sqlite3_stmt* st, const std::vector<Bind>& binds) {
    for (size_t i = 0; i < binds.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (const auto* n = std::get_if<long long>(&binds[i]))
            sqlite3_bind_int64(st, at, *n);
        else if (const auto* x = std::get_if<double>(&binds[i]))
            sqlite3_bind_double(st, at, *x);
        else if (const auto* t = std::get_if<BoundText>(&binds[i]))
            sqlite3_bind_text(st, at, t->text.data(), static_cast<int>(t->text.size()), SQLITE_STATIC);
        else {
            const std::string& s = std::get<std::string>(binds[i]);
            sqlite3_bind_blob(st, at, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
}

// The SQL terms of the tests over the columns of `meta`, each read as Row reads it, and the
// values they bind. False for an unknown field or a test its field's kind cannot take.
bool testTerms(const TableMeta& meta, const std::vector<StoredTest>& tests, std::string& sql,
               std::vector<Bind>& binds, std::string& why) {
    for (const StoredTest& test : tests) {
        const int pos = meta.find(test.field);
        if (pos < 0) {
            why = "字段“" + test.field + "”不存在";
            return false;
        }
        const FieldKind kind = meta.fields[pos].kind;
        const std::string col = columnName(pos);
        switch (test.kind) {
        case StoredTest::Kind::TextBeginsWith:
            if (kind != FieldKind::Text && kind != FieldKind::Memo) {
                why = "字段“" + test.field + "”不是文字字段";
                return false;
            }
            // Every text begins with nothing (and substr of an empty text would give no value).
            if (test.text.empty())
                break;
            sql += " AND substr(CAST(IFNULL(" + col + ",'') AS BLOB),1,?)=?";
            binds.emplace_back(static_cast<long long>(test.text.size()));
            binds.emplace_back(test.text);
            break;
        case StoredTest::Kind::NumberIsNot:
            if (kind != FieldKind::Int32 && kind != FieldKind::Double) {
                why = "字段“" + test.field + "”不是数字字段";
                return false;
            }
            sql += " AND CAST(IFNULL(" + col + ",0) AS " + (kind == FieldKind::Int32 ? "INTEGER" : "REAL") + ")<>?";
            binds.emplace_back(test.number);
            break;
        case StoredTest::Kind::TextIs:
            if (kind != FieldKind::Text && kind != FieldKind::Memo) {
                why = "字段“" + test.field + "”不是文字字段";
                return false;
            }
            // A stored value is the text when the bytes it reads as are the text's: a text its own,
            // a value of another kind its text, which one cast gives either of them at the cost of
            // one comparison. None stored reads as "", so only an empty text needs to read it so.
            sql += test.text.empty() ? " AND CAST(IFNULL(" + col + ",'') AS BLOB)=?" : " AND CAST(" + col + " AS BLOB)=?";
            binds.emplace_back(test.text);
            break;
        case StoredTest::Kind::PathAtOrBelow: {
            if (kind != FieldKind::Text && kind != FieldKind::Memo) {
                why = "字段“" + test.field + "”不是文字字段";
                return false;
            }
            const std::string bytes = "CAST(IFNULL(" + col + ",'') AS BLOB)";
            sql += " AND (" + bytes + "=? OR substr(" + bytes + ",1,?)=?)";
            binds.emplace_back(test.text);
            binds.emplace_back(static_cast<long long>(test.text.size() + 1));
            binds.emplace_back(test.text + "\\");
            break;
        }
        case StoredTest::Kind::NumberIs: {
            if (kind != FieldKind::Int32 && kind != FieldKind::Double) {
                why = "字段“" + test.field + "”不是数字字段";
                return false;
            }
            // Read as Row reads it: an Int32 field cut toward zero and held to the int range. A
            // stored whole number inside that range passes when it is the number, so only a value
            // that is no whole number is read the long way: one that differs from itself cast to
            // a whole number (the + keeps the cast from making a stored text a number before they
            // are compared), or none stored, which reads as 0.
            const std::string exact =
                kind == FieldKind::Int32
                    ? "abs(max(min(CAST(IFNULL(" + col + ",0) AS INTEGER),2147483647),-2147483648)-?)<=1e-7"
                    : "abs(CAST(IFNULL(" + col + ",0) AS REAL)-?)<=1e-7";
            const double whole = std::round(test.number);
            if (kind == FieldKind::Int32 && std::fabs(test.number - whole) <= 1e-7 && whole < 2147483647.0 &&
                whole > -2147483648.0) {
                sql += " AND (" + col + "=? OR (" + (whole == 0 ? col + " IS NULL OR " : std::string()) + col +
                       "<>+CAST(" + col + " AS INTEGER)) AND " + exact + ")";
                binds.emplace_back(static_cast<long long>(whole));
            } else {
                sql += " AND " + exact;
            }
            binds.emplace_back(test.number);
            break;
        }
        case StoredTest::Kind::NumberAtMost:
            if (kind != FieldKind::Int32 && kind != FieldKind::Double) {
                why = "字段“" + test.field + "”不是数字字段";
                return false;
            }
            if (kind == FieldKind::Int32) {
                const std::string exact = "max(min(CAST(IFNULL(" + col + ",0) AS INTEGER),2147483647),-2147483648)<=?";
                // As with NumberIs: a stored whole number is not above a whole number inside the
                // int range exactly when it reads as one that is not, and so is a real that is not
                // above it (cut toward zero it stays not above), so only the others are read the
                // long way.
                if (test.number == std::round(test.number) && test.number < 2147483647.0 &&
                    test.number > -2147483648.0) {
                    sql += " AND (" + col + "<=? OR (typeof(" + col + ")<>'integer' AND " + exact + "))";
                    binds.emplace_back(test.number);
                } else {
                    sql += " AND " + exact;
                }
            } else {
                sql += " AND CAST(IFNULL(" + col + ",0) AS REAL)<=?";
            }
            binds.emplace_back(test.number);
            break;
        case StoredTest::Kind::DayBetween:
            if (kind != FieldKind::DateTime) {
                why = "字段“" + test.field + "”不是日期字段";
                return false;
            }
            sql += " AND rt_day(" + col + ") BETWEEN ? AND ?";
            binds.emplace_back(dayKeyOf(test.from));
            binds.emplace_back(dayKeyOf(test.to));
            break;
        }
    }
    return true;
}

// One search of a key index that narrows a walk or a removal: its terms on the index's fields,
// what they bind, and per test whether every record the search finds passes it (a test the search
// decides need not run again on what it finds).
struct KeySearch {
    std::string where;
    std::vector<Bind> binds;
    std::vector<char> decided;
};

// The searches of a narrowing, for a removal to run as its own walk: what goes before each
// search's terms ("FROM … INDEXED BY … WHERE "), and per test whether it is on a later field of
// the key, so that it can be answered from the index before the record is fetched.
struct KeySearches {
    std::string from;
    std::vector<KeySearch> searches;
    std::vector<char> onIndex;
};

// What narrows a walk with these tests to the records that can pass, when one of them tests an
// Int32 field for a whole number and a key index of the file (in `schema` of the connection)
// begins with that field: a term for the walk's WHERE and what it binds. Only the number's own
// range of stored numbers can pass, and any text, and NULL for 0; each range is one search of the
// index. Where other tests are on fields of the same index, they pick the record ids from the
// index alone and the walk fetches only those (with `searches`, those searches are handed out
// instead of a term); otherwise the walk reads the records between the lowest and the highest id
// the ranges hold, or through the whole table where its first and last records pass and the
// records that can pass fill half of it. Where the others among those outnumber them (records
// entered out of order) and `runs` is given, it gets the runs of ids the ranges hold, for the walk
// to read each with the term bound to its first and last id (no runs: the one range of the term).
// A key whose second field a text test names is
// preferred, then one whose second field another whole-number test names (of those, one whose
// third field a third names too): the records stored with the number itself are then found by
// that text or number as well (for a text in four searches: the text, and the numbers, byte
// strings and NULLs, whose bytes may still be the text; for a number in the searches of its own
// range and of the texts, within the second field's number for the third's). The tests still
// decide every record, but for those a search decides. 0 when no test can narrow the walk, 1
// with the term, 2 with the term when a later field narrows it too, -1 with `why` when a search
// fails.
// The longest gap between two such runs that a walk reads through: starting a run costs a search
// from the root of the table, about as much as reading this many records and turning them away.
constexpr long long kSteppedGap = 32;

int keyNarrowing(Conn& conn, const TableMeta& meta, const std::vector<StoredTest>& tests, std::string& term,
                 std::vector<Bind>& termBinds, std::string& why, const std::string& schema = "main",
                 std::vector<std::pair<long long, long long>>* runs = nullptr, KeySearches* searches = nullptr) {
    std::vector<std::vector<int>> keys;
    if (!keyIndexesIn(conn, schema, keys, why))
        return -1;
    // Each test's field by position, found once: the choice of a key looks at them many times.
    std::vector<int> fieldOf(tests.size());
    for (size_t i = 0; i < tests.size(); ++i)
        fieldOf[i] = meta.find(tests[i].field);
    // A whole number within the int range, as an Int32 field reads: the ends of the range stand
    // for every number beyond them, so those are left to the walk.
    const auto wholeNumber = [&](size_t i, long long& n) {
        const StoredTest& t = tests[i];
        const int at = fieldOf[i];
        if (t.kind != StoredTest::Kind::NumberIs || at < 0 || meta.fields[at].kind != FieldKind::Int32)
            return false;
        const double whole = std::round(t.number);
        if (std::fabs(t.number - whole) > 1e-7 || whole >= 2147483647.0 || whole <= -2147483648.0)
            return false;
        n = static_cast<long long>(whole);
        return true;
    };
    // The searches, after `prefix` (those of the key's fields before this one, with what they bind
    // and decide), of the stored values of `col` that an Int32 field reads as n: the number's own
    // range of numbers, whose records pass test `t` too, NULL for 0, and every text and byte string
    // (which sort above every number), unless `texts` is false. `apart`: all but the number itself,
    // whose records the next field's searches find; with `next`, the next field of the key, the
    // numbers above a positive n are searched together with the records of n whose next field is
    // at or above `from` ('' for its texts, x'' for its byte strings), which lie just before them
    // in the key, so the next field's search of those is left out.
    const auto numberRanges = [](const KeySearch& prefix, const std::string& col, long long n, size_t t, bool apart,
                                 bool texts = true, const std::string& next = {}, const char* from = "''") {
        std::vector<KeySearch> out;
        const auto add = [&](const std::string& where, std::vector<Bind> more, bool decides) {
            KeySearch s = prefix;
            s.where += where;
            s.binds.insert(s.binds.end(), more.begin(), more.end());
            if (decides)
                s.decided[t] = 1;
            out.push_back(std::move(s));
        };
        const std::string between = col + ">? AND " + col + "<?";
        if (apart && n > 0 && !next.empty()) {
            add("(" + col + "," + next + ")>=(?," + from + ") AND " + col + "<?", {n, n + 1}, false);
        } else if (apart && n == 0) {
            add(between, {-1LL, 0LL}, false);
            add(between, {0LL, 1LL}, false);
        } else if (apart) {
            add(between, {n > 0 ? n : n - 1, n > 0 ? n + 1 : n}, false);
        } else if (n > 0) {
            add(col + ">=? AND " + col + "<?", {n, n + 1}, true);
        } else if (n < 0) {
            add(col + ">? AND " + col + "<=?", {n - 1, n}, true);
        } else {
            add(between, {-1LL, 1LL}, true);
        }
        if (n == 0)
            add(col + " IS NULL", {}, false);
        if (texts)
            add(col + ">=''", {}, false);
        return out;
    };
    constexpr size_t kNone = static_cast<size_t>(-1);
    for (size_t lead = 0; lead < tests.size(); ++lead) {
        const int pos = fieldOf[lead];
        long long n = 0;
        if (!wholeNumber(lead, n))
            continue;
        // Of the keys that begin with the field, the first whose second field a text test names,
        // else the first whose second field a whole-number test names (the first whose third
        // field one names too, if any), else the first.
        auto key = keys.end(), numberKey = keys.end();
        size_t seekText = kNone, seekSecond = kNone, seekThird = kNone;
        long long second = 0, third = 0;
        for (auto k = keys.begin(); k != keys.end() && seekText == kNone; ++k) {
            if ((*k)[0] != pos) continue;
            if (key == keys.end()) key = k;
            for (size_t t = 0; k->size() > 1 && t < tests.size() && seekText == kNone; ++t) {
                const int at = fieldOf[t];
                long long m = 0;
                if (t == lead || at != (*k)[1]) continue;
                if (tests[t].kind == StoredTest::Kind::TextIs &&
                    (meta.fields[at].kind == FieldKind::Text || meta.fields[at].kind == FieldKind::Memo)) {
                    key = k;
                    seekText = t;
                } else if ((seekSecond == kNone || seekThird == kNone) && wholeNumber(t, m)) {
                    size_t also = kNone;
                    long long o = 0;
                    for (size_t u = 0; k->size() > 2 && u < tests.size() && also == kNone; ++u)
                        if (u != lead && u != t && fieldOf[u] == (*k)[2] && wholeNumber(u, o))
                            also = u;
                    if (seekSecond == kNone || also != kNone) {
                        numberKey = k;
                        seekSecond = t;
                        second = m;
                        seekThird = also;
                        third = o;
                    }
                }
            }
        }
        if (seekText == kNone && seekSecond != kNone)
            key = numberKey;
        else
            seekSecond = seekThird = kNone;
        if (key == keys.end())
            continue;
        const std::string col = columnName(pos);
        KeySearch none;
        none.decided.assign(tests.size(), 0);
        std::vector<KeySearch> ranges;
        const auto append = [&ranges](std::vector<KeySearch> more) {
            ranges.insert(ranges.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        };
        if (seekText != kNone || seekSecond != kNone) {
            // The number itself (stored whole or as a whole real) with the searches of the later
            // fields' tests, then the numbers between it and the next that read as it.
            const std::string by = columnName((*key)[1]);
            KeySearch at = none;
            at.where = col + "=? AND ";
            at.binds = {n};
            at.decided[lead] = 1;
            if (seekText != kNone) {
                KeySearch text = at;
                text.where += by + "=?";
                text.binds.emplace_back(BoundText{tests[seekText].text});
                text.decided[seekText] = 1;
                ranges.push_back(std::move(text));
                // None stored reads as "", which only an empty text is.
                // The byte strings of a positive number are searched with the numbers above it.
                for (const char* odd : {"<''", ">=x''", " IS NULL"}) {
                    if ((std::string_view(odd) == " IS NULL" && !tests[seekText].text.empty()) ||
                        (std::string_view(odd) == ">=x''" && n > 0))
                        continue;
                    KeySearch s = at;
                    s.where += by + odd;
                    ranges.push_back(std::move(s));
                }
            } else if (seekThird != kNone) {
                KeySearch within = at;
                within.where += by + "=? AND ";
                within.binds.emplace_back(second);
                within.decided[seekSecond] = 1;
                const std::string last = columnName((*key)[2]);
                append(numberRanges(within, last, third, seekThird, false, second <= 0));
                append(numberRanges(at, by, second, seekSecond, true, n <= 0, last));
            } else {
                append(numberRanges(at, by, second, seekSecond, false, n <= 0));
            }
            append(numberRanges(none, col, n, lead, true, true, by, seekText != kNone ? "x''" : "''"));
        } else {
            append(numberRanges(none, col, n, lead, false));
        }
        const std::string from =
            "FROM " + quoteId(schema) + ".\"data\" INDEXED BY " + quoteId(keyIndexName(*key)) + " WHERE ";

        // The other tests that the index can answer: those on its later fields that need no
        // function of ours.
        // A bound on one of them (a year's months up to one) is left to the walk: the records it
        // passes lie in one run of the table as they are entered, and picking their ids one by
        // one costs more than reading through them. Where other tests pick the ids, the bound is
        // tested on the index with them.
        std::vector<char> onIndex(tests.size(), 0);
        bool anyOnIndex = false;
        for (size_t k = 0; k < tests.size(); ++k) {
            const int at = fieldOf[k];
            if (k == lead || tests[k].kind == StoredTest::Kind::DayBetween ||
                std::find(key->begin() + 1, key->end(), at) == key->end())
                continue;
            onIndex[k] = 1;
            anyOnIndex = anyOnIndex || tests[k].kind != StoredTest::Kind::NumberAtMost;
        }
        termBinds.clear();
        if (anyOnIndex && searches) {
            searches->from = from;
            searches->searches = std::move(ranges);
            searches->onIndex = std::move(onIndex);
            return seekText != kNone || seekSecond != kNone ? 2 : 1;
        }
        // The record ids the index's searches give, which the walk then fetches one by one.
        if (anyOnIndex) {
            term = " AND \"__rid\" IN (";
            for (size_t r = 0; r < ranges.size(); ++r) {
                // Searched by the text, only the first search finds more than a stored oddity
                // now and then: the others leave the tests to the walk, and cost less to prepare.
                // A number's searches all take the filter of what they leave undecided.
                std::string filter;
                if (seekText == kNone || r == 0) {
                    std::vector<StoredTest> open;
                    for (size_t k = 0; k < tests.size(); ++k)
                        if (onIndex[k] && !ranges[r].decided[k])
                            open.push_back(tests[k]);
                    std::vector<Bind> filterBinds;
                    if (!testTerms(meta, open, filter, filterBinds, why))
                        return -1;
                    ranges[r].binds.insert(ranges[r].binds.end(), filterBinds.begin(), filterBinds.end());
                }
                term += (r ? " UNION ALL SELECT \"__rid\" " : "SELECT \"__rid\" ") + from + ranges[r].where + filter;
                termBinds.insert(termBinds.end(), ranges[r].binds.begin(), ranges[r].binds.end());
            }
            term += ")";
            return seekText != kNone || seekSecond != kNone ? 2 : 1;
        }
        if (runs)
            runs->clear();
        const auto one = [&](const std::string& sql, const std::vector<Bind>& binds, auto&& read) {
            sqlite3_stmt* st = conn.prepare(sql, why);
            if (!st)
                return false;
            StmtUse use(st);
            bindAll(st, binds);
            if (sqlite3_step(st) != SQLITE_ROW) {
                why = conn.errorText();
                return false;
            }
            read(st);
            return true;
        };
        long long lo = 1, hi = 0, found = 0;
        // A table whose first and last records both pass the number's test (a store of one year,
        // or of the year it is in) is read through whole where the records that can pass fill
        // half of it or more: the count the index gives costs a third of their lowest and highest
        // ids, and the walk reads the records between those anyway.
        const std::string table = quoteId(schema) + ".\"data\"";
        const std::string firstId = "(SELECT min(\"__rid\") FROM " + table + ")",
                          lastId = "(SELECT max(\"__rid\") FROM " + table + ")";
        std::string endsTest;
        std::vector<Bind> endsBinds;
        if (!testTerms(meta, {tests[lead]}, endsTest, endsBinds, why))
            return -1;
        long long tableLo = 1, tableHi = 0, endsPassing = 0;
        if (!one("SELECT " + firstId + "," + lastId + ",(SELECT count(*) FROM " + table + " WHERE \"__rid\" IN (" +
                     firstId + "," + lastId + ")" + endsTest + ")",
                 endsBinds, [&](sqlite3_stmt* st) {
                     tableLo = sqlite3_column_int64(st, 0);
                     tableHi = sqlite3_column_int64(st, 1);
                     endsPassing = sqlite3_column_int64(st, 2);
                 }))
            return -1;
        bool wholeTable = false;
        if (tableLo <= tableHi && endsPassing == (tableLo == tableHi ? 1 : 2)) {
            // Counted only as far as half the table: that many settle it.
            const long long half = (tableHi - tableLo + 2) / 2;
            for (size_t r = 0; r < ranges.size() && found < half; ++r) {
                std::vector<Bind> binds = ranges[r].binds;
                binds.emplace_back(half - found);
                if (!one("SELECT count(*) FROM (SELECT 1 " + from + ranges[r].where + " LIMIT ?)", binds,
                         [&](sqlite3_stmt* st) { found += sqlite3_column_int64(st, 0); }))
                    return -1;
            }
            wholeTable = found >= half;
        }
        // The ids of the records that can pass, sorted, for a walk that can read them in runs:
        // one pass over the index gives their range, their count and the runs, for less than
        // their lowest id, highest id and count alone.
        std::vector<long long> ids;
        const auto collectIds = [&] {
            for (const KeySearch& range : ranges) {
                sqlite3_stmt* st = conn.prepare("SELECT \"__rid\" " + from + range.where, why);
                if (!st)
                    return false;
                StmtUse use(st);
                bindAll(st, range.binds);
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    ids.push_back(sqlite3_column_int64(st, 0));
                if (rc != SQLITE_DONE) {
                    why = conn.errorText();
                    return false;
                }
            }
            std::sort(ids.begin(), ids.end());
            return true;
        };
        if (wholeTable) {
            lo = tableLo;
            hi = tableHi;
        } else if (runs) {
            if (!collectIds())
                return -1;
            found = static_cast<long long>(ids.size());
            if (!ids.empty()) {
                lo = ids.front();
                hi = ids.back();
            }
        } else {
            found = 0;
            for (const KeySearch& range : ranges) {
                long long first = 1, last = 0;
                if (!one("SELECT min(\"__rid\"),max(\"__rid\"),count(*) " + from + range.where, range.binds,
                         [&](sqlite3_stmt* st) {
                             if (sqlite3_column_type(st, 0) == SQLITE_NULL)
                                 return;
                             first = sqlite3_column_int64(st, 0);
                             last = sqlite3_column_int64(st, 1);
                             found += sqlite3_column_int64(st, 2);
                         }))
                    return -1;
                if (first > last)
                    continue;
                if (lo > hi) {
                    lo = first;
                    hi = last;
                } else {
                    lo = std::min(lo, first);
                    hi = std::max(hi, last);
                }
            }
        }
        term = " AND \"__rid\" BETWEEN ? AND ?";
        termBinds = {lo, hi};
        // Records entered in order lie together, and reading straight through the ids between the
        // first and the last costs least. Records entered out of order (a year typed in among the
        // next one's, years entered in turn) leave others between them: where those outnumber the
        // records themselves, the walk reads the runs of ids the records lie in, one after the
        // other, and steps over a gap only where reading through it would cost more than the step.
        if (runs && hi - lo + 1 > 2 * found) {
            runs->clear();
            for (long long id : ids) {
                if (!runs->empty() && id - runs->back().second <= kSteppedGap + 1)
                    runs->back().second = id;
                else
                    runs->push_back({id, id});
            }
            if (runs->size() < 2)
                runs->clear();
        }
        return 1;
    }
    return 0;
}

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

// A stored number negated as the program negates a read number and writes it back: the number
// of the stored value (none: 0) times -1, which is exact and turns 0 into -0.
std::string negatedColumn(int pos, bool keepSmall) {
    const std::string v = "CAST(IFNULL(" + columnName(pos) + ",0) AS REAL)";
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
    if (!passingInsert(srcMeta, "__src", tests, negated, keepWithin, sql, pickBinds, why) ||
        !addStoredFunctions(*t.conn, why))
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

}  // namespace

bool StoredTest::passes(const Row& row) const {
    const Value v = row.get(field);
    switch (kind) {
    case Kind::TextBeginsWith: {
        const std::string s = v.text();
        return s.size() >= text.size() && s.compare(0, text.size(), text) == 0;
    }
    case Kind::NumberIsNot: return v.number() != number;
    case Kind::TextIs: return v.text() == text;
    case Kind::PathAtOrBelow: return isPathAtOrBelow(v.text(), text);
    case Kind::NumberIs: return std::fabs(v.number() - number) <= 1e-7;
    case Kind::NumberAtMost: return v.number() <= number;
    case Kind::DayBetween: {
        const long long day = dayKeyOf(v.date());
        return day >= dayKeyOf(from) && day <= dayKeyOf(to);
    }
    }
    return false;
}

namespace {
long long removalScanSteps = 0;
}  // namespace

long long unindexedRemovalSteps() { return removalScanSteps; }

namespace {
// Walks run on any thread that holds a reading.
std::atomic<long long> walkedRecordCount{0};
}  // namespace

long long walkedRecords() { return walkedRecordCount.load(std::memory_order_relaxed); }

namespace {

// The ids of the live records of `t` that pass every test and, when given, `cond`, in table
// order: the tests run on the stored values, narrowed through the file's key indexes. With
// `fields`, the Row `cond` gets holds those alone (see TableSession::countPassing). False with
// `why` on failure.
bool passingRecords(SessionState& s, OpenTable& t, const std::vector<StoredTest>& tests,
                    const std::vector<std::string>& fields, const ConditionRoutine& cond, std::vector<RowId>& hits,
                    std::string& why) {
    std::string term;
    std::vector<Bind> termBinds;
    std::vector<std::pair<long long, long long>> runs;
    KeySearches searches;
    const bool byDay = std::any_of(tests.begin(), tests.end(),
                                   [](const StoredTest& test) { return test.kind == StoredTest::Kind::DayBetween; });
    if ((byDay && !addStoredFunctions(*t.conn, why)) ||
        keyNarrowing(*t.conn, t.meta, tests, term, termBinds, why, t.schema, &runs, &searches) < 0)
        return false;
    // Without a routine the record ids alone tell what passes; with fields, only those are read.
    TableMeta read;
    std::string columns = "\"__rid\"";
    const bool narrow = cond && !fields.empty();
    if (narrow) {
        for (const std::string& name : fields) {
            const int pos = t.meta.find(name);
            if (pos < 0) {
                why = "字段“" + name + "”不存在";
                return false;
            }
            read.fields.push_back(t.meta.fields[pos]);
            columns += "," + columnName(pos);
        }
        read.rebuildNames();
    } else if (cond) {
        for (size_t i = 0; i < t.meta.fields.size(); ++i)
            columns += "," + columnName(static_cast<int>(i));
    }
    // The tests a search leaves undecided, those the index answers first, then whether the record
    // is live: SQLite runs them in this order, so most records a search finds are turned down
    // before their mark is read, and those the index turns down are not fetched at all.
    // Each test's term is made once, for all the searches.
    std::vector<std::string> termOf(tests.size());
    std::vector<std::vector<Bind>> bindsOf(tests.size());
    for (size_t i = 0; i < tests.size(); ++i)
        if (!testTerms(t.meta, {tests[i]}, termOf[i], bindsOf[i], why))
            return false;
    const auto undecided = [&](const KeySearch* by, std::string& sql, std::vector<Bind>& binds) {
        for (const bool first : {true, false})
            for (size_t i = 0; i < tests.size(); ++i)
                if ((!by || !by->decided[i]) && (by && searches.onIndex[i]) == first) {
                    sql += termOf[i];
                    binds.insert(binds.end(), bindsOf[i].begin(), bindsOf[i].end());
                }
        sql += " AND \"__del\"=0";
    };
    std::string sql;
    std::vector<Bind> all;
    if (!searches.searches.empty()) {
        // A narrowing that picks the record ids from searches of a key is run as those searches
        // themselves, each testing the records it finds: SQLite reads each record once and builds
        // no list of ids first. The searches find no record twice, so the routine sees each once.
        // What they find is put in table order once (the + keeps SQLite from sorting each search's
        // records apart and merging them).
        sql = "SELECT * FROM (";
        for (size_t i = 0; i < searches.searches.size(); ++i) {
            const KeySearch& search = searches.searches[i];
            sql += (i ? " UNION ALL SELECT " : "SELECT ") + columns + " " + searches.from + search.where;
            all.insert(all.end(), search.binds.begin(), search.binds.end());
            undecided(&search, sql, all);
        }
        sql += ") ORDER BY +\"__rid\"";
    } else {
        std::string where;
        undecided(nullptr, where, all);
        sql = "SELECT " + columns + " FROM " + t.table() + " WHERE " + where.substr(5) + term + " ORDER BY \"__rid\"";
        all.insert(all.end(), termBinds.begin(), termBinds.end());
    }
    sqlite3_stmt* st = t.conn->prepare(sql, why);
    if (!st)
        return false;
    RoutineScope routine(s);
    int rc = SQLITE_DONE;
    // The runs in id order, so the records come in table order; the run's ends are the last two
    // values the statement binds.
    for (size_t r = 0; rc == SQLITE_DONE && r < std::max<size_t>(runs.size(), 1); ++r) {
        StmtUse use(st);
        if (!runs.empty()) {
            all[all.size() - 2] = runs[r].first;
            all[all.size() - 1] = runs[r].second;
        }
        bindAll(st, all);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (!cond || cond(narrow ? read.row(st, 0) : t.meta.row(st, 0)))
                hits.push_back(sqlite3_column_int64(st, 0));
        removalScanSteps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    }
    if (rc != SQLITE_DONE) {
        why = t.conn->errorText();
        return false;
    }
    return true;
}

}  // namespace

int TableSession::countPassing(const std::vector<StoredTest>& tests, const std::vector<std::string>& fields,
                               const ConditionRoutine& cond) {
    Call c(*s_, "统计记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    std::vector<RowId> hits;
    std::string why;
    if (!passingRecords(*s_, *t, tests, fields, cond, hits, why)) {
        c.fail(t, why);
        return -1;
    }
    return static_cast<int>(hits.size());
}

int TableSession::removePassing(const std::vector<StoredTest>& tests, const ConditionRoutine& cond,
                                const std::vector<std::string>& fields) {
    Call c(*s_, "删除记录");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return -1;
    std::string why;
    std::vector<RowId> hits;
    if (!passingRecords(*s_, *t, tests, fields, cond, hits, why)) {
        c.fail(t, why);
        return -1;
    }
    if (hits.empty())
        return 0;
    {
        // Marked and removed in one step: a kill leaves the table as it was or without them all.
        // Ids that follow each other without a gap leave no other record between them, so each
        // such run goes in one statement.
        WriteScope w(*t->conn, why);
        sqlite3_stmt* st = w.ok() ? t->conn->prepare("DELETE FROM " + t->table() + " WHERE \"__rid\" BETWEEN ? AND ?", why)
                                  : nullptr;
        bool ok = st != nullptr;
        for (size_t i = 0, end = 0; ok && i < hits.size(); i = end) {
            for (end = i + 1; end < hits.size() && hits[end] == hits[end - 1] + 1;)
                ++end;
            StmtUse use(st);
            sqlite3_bind_int64(st, 1, hits[i]);
            sqlite3_bind_int64(st, 2, hits[end - 1]);
            ok = sqlite3_step(st) == SQLITE_DONE;
            if (!ok)
                why = t->conn->errorText();
        }
        if (!ok || !w.commit(why)) {
            c.fail(t, why);
            return -1;
        }
    }
    for (RowId id : hits) {
        if (t->rowsValid)
            t->rows.remove(id);
        t->ahead.forget(id);
    }
    t->cache.reset();
    return static_cast<int>(hits.size());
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
            if (!openTypedFile(source, native, srcMeta, why)) {
                c.fail(native, why);
                return -1;
            }
            source.close();
            if (!passwordMatches(srcMeta, t->password)) {
                c.fail(native, "密码错误");
                return -1;
            }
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
            inside = inside && openTypedFile(source, src, srcMeta, why) &&
                     passwordMatches(srcMeta, password) && sameLayout(srcMeta, meta);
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
            bool ok = out.open(native, why) && addStoredFunctions(out, why);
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

// ---- Consistent reads ----------------------------------------------------------------------------

struct TableReading::State {
    std::unique_ptr<detail::Conn> conn;  // holds the file's read lock from open to the end
    detail::TableMeta meta;
    detail::Registry::FileIdentity identity = {};
    long long schema = 0;  // PRAGMA schema_version in this reading
    bool mapped = false;   // the file is read through a memory map
    std::string native, key, stamp;
    bool healthy = true;  // no failure seen: the connection may serve the next reading
};

namespace {

// A connection of its own on the file, with the functions the stored tests call and the file's
// declared key indexes made.
std::unique_ptr<detail::Conn> openReadingConn(const std::string& native, std::string& err) {
    auto conn = std::make_unique<detail::Conn>();
    if (!conn->open(native, err) || !addStoredFunctions(*conn, err))
        return nullptr;
    detail::makeDeclaredKeys(*conn, native);
    return conn;
}

// Takes the file's read lock in the connection's new transaction: the first statement that reads
// the file takes it, and it is held until the transaction ends, so no commit lands between the
// stamp and the last record read. `schema`: the file's schema version.
bool beginReading(detail::Conn& conn, long long& schema, std::string& err) {
    if (!conn.exec("BEGIN", err))
        return false;
    sqlite3_stmt* st = conn.prepare("PRAGMA main.schema_version", err);
    if (!st)
        return false;
    detail::StmtUse use(st);
    if (sqlite3_step(st) != SQLITE_ROW) {
        err = conn.errorText();
        return false;
    }
    schema = sqlite3_column_int64(st, 0);
    return true;
}

// True when a connection that last read the file as `was` may read it as it is `now`: the same
// file (device and inode), and either unchanged or changed with the header words SQLite checks
// (the two last words of an identity), so that SQLite drops its cache of the file.
bool stillReadsTheFile(const detail::Registry::FileIdentity& was, const detail::Registry::FileIdentity& now) {
    return now[0] == was[0] && now[1] == was[1] && (now == was || now[5] != was[5] || now[6] != was[6]);
}

}  // namespace

TableReading::TableReading(const std::string& path, const std::string& password) : s_(std::make_unique<State>()) {
    using namespace detail;
    const std::string native = nativePath(path);
    Registry& registry = Registry::instance();
    s_->native = native;
    s_->key = fileKey(native);
    std::string err;
    // The connection the last reading of the file left, while the path still names the file it
    // read. Its cache of the file holds only while the header words SQLite checks are unchanged:
    // a file that changed on disk with those words kept was written past SQLite, and is read
    // through a new connection. So is one whose structure changed (an index dropped by another
    // program, say): a new connection makes the file's declared key indexes again.
    Registry::IdleReading idle = registry.takeIdleReading(s_->key);
    if (idle.conn) {
        std::string ignore;
        Registry::FileIdentity now;
        const bool same = beginReading(*idle.conn, s_->schema, ignore) && s_->schema == idle.schema &&
                          heldFileIdentity(native, *idle.conn, now) && stillReadsTheFile(idle.identity, now);
        if (same) {
            s_->conn = std::move(idle.conn);
            s_->identity = now;
            s_->mapped = idle.mapped;
        } else {
            idle.conn->exec("ROLLBACK", ignore);
            idle.conn.reset();
        }
    }
    // A file of the untyped layout is converted first and then read as it is now.
    for (bool converted = false;; converted = true) {
        bool known = s_->conn != nullptr;
        if (!s_->conn) {
            s_->conn = openReadingConn(native, err);
            if (!s_->conn || !beginReading(*s_->conn, s_->schema, err)) {
                s_->healthy = false;
                error_ = err.empty() ? "无法读取" : err;
                return;
            }
            known = heldFileIdentity(native, *s_->conn, s_->identity);
        }
        // The structure as the last open of this very state of the file read it, or read now.
        if (!known || !registry.cachedMeta(s_->key, s_->identity, s_->meta)) {
            if (!loadMeta(*s_->conn, "main", s_->meta, err)) {
                s_->healthy = false;
                error_ = err.empty() ? "无法读取" : err;
                return;
            }
            if (!known) {
                s_->healthy = false;
                error_ = "无法读取文件状态";
                return;
            }
            if (s_->meta.layout == kTypedLayout)
                registry.keepMeta(s_->key, s_->identity, s_->meta);
        }
        if (s_->meta.layout == kTypedLayout)
            break;
        std::string ignore;
        s_->conn->exec("ROLLBACK", ignore);
        s_->conn.reset();
        s_->healthy = false;
        if (converted) {
            error_ = "文件的格式无法转换";
            return;
        }
        if (!convertTableFile(native, err)) {
            error_ = err;
            return;
        }
        s_->healthy = true;
    }
    s_->stamp = identityStamp(s_->identity);
    if (!passwordMatches(s_->meta, password)) {
        error_ = "密码错误";
        return;
    }
    ok_ = true;
}

// A connection keeps the statements of the walks it ran; one that gathered this many is closed
// rather than kept.
constexpr size_t kKeptReadingStatements = 32;

TableReading::~TableReading() {
    if (!s_->conn || !s_->conn->db())
        return;
    std::string ignore;
    const bool ended = s_->conn->exec("COMMIT", ignore);
    if (ended && ok_ && s_->healthy && s_->conn->keptStatements() <= kKeptReadingStatements)
        detail::Registry::instance().keepIdleReading(s_->key,
                                                     {std::move(s_->conn), s_->identity, s_->schema, s_->mapped});
}

const std::string& TableReading::stamp() const { return s_->stamp; }

bool TableReading::copyTo(const std::string& path) {
    using namespace detail;
    if (!ok_)
        return false;
    const std::string target = nativePath(path);
    // The bytes are those of the file this reading holds: while its read lock stands no commit
    // writes to the file, and its connection keeps the file in rollback-journal mode, so they are
    // one whole state of it. A path that names another file by now is not copied.
    const int in = ::open(s_->native.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || ::fstat(in, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != s_->identity[0] ||
        static_cast<std::uint64_t>(st.st_ino) != s_->identity[1]) {
        if (in >= 0)
            ::close(in);
        error_ = "无法读取";
        return false;
    }
    const std::string temp = tempTablePath(target);
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = out >= 0 && copyOpenFile(in, out);
    ::close(in);
    // A copy outside the work folders reaches the disk before it takes the name.
    if (ok && !isScratchPath(path))
        ok = ::fsync(out) == 0;
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    if (!ok) {
        error_ = std::string("无法写入文件：") + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    std::string why;
    if (!publishTableFile(temp, target, why)) {
        error_ = why;
        return false;
    }
    return true;
}

std::vector<FieldDef> TableReading::fields() const { return s_->meta.defs(); }

bool TableReading::walk(const std::vector<StoredTest>& tests, const std::function<void(const Row&)>& take,
                        const std::vector<std::string>& fields) {
    using namespace detail;
    if (!ok_)
        return false;
    std::string where, err;
    std::vector<Bind> binds;
    bool ok = testTerms(s_->meta, tests, where, binds, err);
    detail::Conn& conn = *s_->conn;
    // The Row of a walk over some fields holds those alone.
    TableMeta read;
    std::string columns = "\"__rid\"";
    for (size_t i = 0; ok && i < fields.size(); ++i) {
        const int pos = s_->meta.find(fields[i]);
        if (pos < 0) {
            err = "字段“" + fields[i] + "”不存在";
            ok = false;
            break;
        }
        read.fields.push_back(s_->meta.fields[pos]);
        columns += "," + columnName(pos);
    }
    read.rebuildNames();
    const TableMeta& rowMeta = fields.empty() ? s_->meta : read;
    std::string narrowing;
    std::vector<Bind> narrowingBinds;
    std::vector<std::pair<long long, long long>> runs;
    const int narrowed = ok ? keyNarrowing(conn, s_->meta, tests, narrowing, narrowingBinds, err, "main", &runs) : -1;
    ok = narrowed >= 0;
    // A walk over the file or a year of it reads it faster through a memory map (the reading's
    // lock keeps any commit from cutting the map short meanwhile). A walk that an index narrows
    // to one account reads a few pages here and there: after a commit has grown the file, mapping
    // it anew and faulting each page in costs more than reading those pages.
    const bool map = narrowed < 2;
    if (ok && map != s_->mapped) {
        ok = conn.exec("PRAGMA main.mmap_size=" + std::to_string(map ? kMappedBytes : 0), err);
        s_->mapped = map;
    }
    // A narrowing to one range of ids, whose ends are the last two values bound (see keyNarrowing).
    const bool between = narrowing.rfind(" AND \"__rid\" BETWEEN", 0) == 0;
    where += narrowing;
    binds.insert(binds.end(), narrowingBinds.begin(), narrowingBinds.end());
    if (ok) {
        const std::string select = fields.empty() ? selectAllSql("main", s_->meta)
                                                  : "SELECT " + columns + " FROM \"main\".\"data\"";
        const std::string sql = select + " WHERE \"__del\"=0" + where + " ORDER BY \"__rid\"";
        sqlite3_stmt* st = conn.prepare(sql, err);
        ok = st != nullptr;
        if (ok) {
            int rc = SQLITE_DONE, n = 0;
            // The runs in id order, so the records come in table order; the run's ends are the
            // last two values the statement binds.
            for (size_t r = 0; rc == SQLITE_DONE && r < std::max<size_t>(runs.size(), 1); ++r) {
                StmtUse use(st);
                if (!runs.empty()) {
                    binds[binds.size() - 2] = runs[r].first;
                    binds[binds.size() - 1] = runs[r].second;
                }
                bindAll(st, binds);
                const int before = n;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    take(rowMeta.row(st, ++n));
                if (rc != SQLITE_DONE)
                    err = conn.errorText();
                // What it read: the ids of its range (its records and the deleted ones between),
                // the records fetched one by one, or its steps through the whole table.
                long long read = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
                if (!runs.empty())
                    read += runs[r].second - runs[r].first + 1;
                else if (between)
                    read += std::max(0LL, std::get<long long>(binds[binds.size() - 1]) -
                                              std::get<long long>(binds[binds.size() - 2]) + 1);
                else if (narrowed > 0)
                    read += n - before;
                walkedRecordCount.fetch_add(read, std::memory_order_relaxed);
            }
            ok = rc == SQLITE_DONE;
        }
    }
    if (!ok) {
        error_ = err.empty() ? "无法读取" : err;
        s_->healthy = false;
    }
    return ok;
}

}  // namespace rt
