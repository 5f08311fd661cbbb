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

}  // namespace

namespace {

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
    const std::string sql = "DELETE FROM " + t->table() + " WHERE \"__del\"=0" + where + " RETURNING \"__rid\"";
    std::vector<RowId> removed;
    {
        WriteScope w(*t->conn, why);
        sqlite3_stmt* st = w.ok() ? t->conn->prepare(sql, why) : nullptr;
        bool ok = st != nullptr;
        if (ok) {
            notePlan(*t->conn, t->schema, sql);
            StmtUse use(st);
            bindAll(st, binds);
            RoutineScope routine(*s_);
            ok = stepToEnd(*t->conn, st, &call, why,
                           [&](sqlite3_stmt* row) { removed.push_back(sqlite3_column_int64(row, 0)); });
        }
        if (!ok || !w.commit(why)) {
            c.fail(t, why);
            return -1;
        }
    }
    forgetRemoved(*t, removed);
    return static_cast<int>(removed.size());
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
                            ") IN (SELECT * FROM (" + chosen + ")) RETURNING \"__rid\"";
    std::vector<RowId> removed;
    {
        WriteScope w(*t->conn, why);
        sqlite3_stmt* st = w.ok() ? t->conn->prepare(sql, why) : nullptr;
        bool ok = st != nullptr;
        if (ok) {
            notePlan(*t->conn, t->schema, sql);
            StmtUse use(st);
            bindAll(st, binds);
            ok = stepToEnd(*t->conn, st, nullptr, why,
                           [&](sqlite3_stmt* row) { removed.push_back(sqlite3_column_int64(row, 0)); });
        }
        if (!ok || !w.commit(why)) {
            c.fail(t, why);
            return -1;
        }
    }
    forgetRemoved(*t, removed);
    return static_cast<int>(removed.size());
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
    if (!conn->open(native, err))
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
    // The reading's lock keeps any commit from cutting a memory map of the file short, so the
    // walk reads its pages straight from the map.
    if (ok && !s_->mapped) {
        ok = conn.exec("PRAGMA main.mmap_size=" + std::to_string(kMappedBytes), err);
        s_->mapped = ok;
    }
    if (ok) {
        const std::string select = fields.empty() ? selectAllSql("main", s_->meta)
                                                  : "SELECT " + columns + " FROM \"main\".\"data\"";
        const std::string sql = select + " WHERE \"__del\"=0" + where + " ORDER BY \"__rid\"";
        sqlite3_stmt* st = conn.prepare(sql, err);
        ok = st != nullptr;
        if (ok) {
            notePlan(conn, "main", sql);
            StmtUse use(st);
            bindAll(st, binds);
            int rc, n = 0;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                take(rowMeta.row(st, ++n));
            ok = rc == SQLITE_DONE;
            if (!ok)
                err = conn.errorText();
        }
    }
    if (!ok) {
        error_ = err.empty() ? "无法读取" : err;
        s_->healthy = false;
    }
    return ok;
}

}  // namespace rt
