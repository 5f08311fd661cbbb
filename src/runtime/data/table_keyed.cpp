// Key indexes: compound SQLite indexes inside a table file, declared for the files of one name
// and made where a file lacks them; and TableSession::highestWhereEqual, the largest value of a
// number field within a run of records that share whole-number keys, answered from such an index
// instead of a walk.

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "runtime/data/table_internal.h"
#include "runtime/data/paths.h"

namespace rt {

using namespace detail;

namespace {

struct KeyDeclarations {
    std::mutex lock;
    std::map<std::string, std::vector<std::vector<std::string>>> byName;  // ASCII-folded file name
};

KeyDeclarations& keyDeclarations() {
    static KeyDeclarations d;
    return d;
}

std::string foldedFileName(const std::string& pathOrName) {
    std::string p = pathOrName;
    std::replace(p.begin(), p.end(), '\\', '/');
    return asciiLower(std::filesystem::path(p).filename().string());
}

bool isNumberKind(FieldKind k) {
    return k == FieldKind::Int32 || k == FieldKind::Double || k == FieldKind::Single;
}

// The index highestWhereEqual makes for keys nobody declared. Its SQL name says which columns it
// covers, so two callers asking for the same keys share one index and different keys never collide
// with the named (".enx") indexes. Its columns are the keys, the deleted mark, then the field.
std::string onDemandIndexName(const std::vector<int>& columns) {
    std::string name = "kx";
    for (int c : columns) name += "_" + std::to_string(c);
    return name;
}

bool indexPresent(Conn& conn, const std::string& schema, const std::string& bare, bool& present, std::string& why) {
    sqlite3_stmt* has =
        conn.prepare("SELECT 1 FROM " + quoteId(schema) + ".sqlite_master WHERE type='index' AND name=?", why);
    if (!has) return false;
    StmtUse use(has);
    sqlite3_bind_text(has, 1, bare.data(), static_cast<int>(bare.size()), SQLITE_STATIC);
    present = sqlite3_step(has) == SQLITE_ROW;
    return true;
}

}  // namespace

void declareKeyIndexes(const std::string& fileName, const std::vector<std::vector<std::string>>& keys) {
    KeyDeclarations& d = keyDeclarations();
    std::lock_guard<std::mutex> hold(d.lock);
    std::vector<std::vector<std::string>> kept;
    for (const auto& k : keys)
        if (!k.empty()) kept.push_back(k);
    if (kept.empty())
        d.byName.erase(foldedFileName(fileName));
    else
        d.byName[foldedFileName(fileName)] = std::move(kept);
}

std::vector<std::vector<std::string>> declaredKeyIndexes(const std::string& fileName) {
    KeyDeclarations& d = keyDeclarations();
    std::lock_guard<std::mutex> hold(d.lock);
    const std::string name = foldedFileName(fileName);
    auto it = d.byName.find(name);
    if (it != d.byName.end()) return it->second;
    // The longest "*<end>" declaration whose end the name has: a table kept one file a year.
    const std::vector<std::vector<std::string>>* byEnd = nullptr;
    size_t longest = 0;
    for (const auto& [declared, keys] : d.byName)
        if (declared.size() > longest && declared.front() == '*' && name.size() >= declared.size() - 1 &&
            name.compare(name.size() - (declared.size() - 1), declared.size() - 1, declared, 1) == 0) {
            byEnd = &keys;
            longest = declared.size();
        }
    return byEnd ? *byEnd : std::vector<std::vector<std::string>>{};
}

namespace detail {

std::string keyIndexName(const std::vector<int>& columns) {
    std::string name = "key";
    for (int c : columns) name += "_" + std::to_string(c);
    return name;
}

bool keyIndexesIn(Conn& conn, const std::string& schema, std::vector<std::vector<int>>& out, std::string& why) {
    // A removal or a walk asks for the list every time, and most often the file's structure has
    // not changed since: its schema version is one word of its header, where the list reads the
    // whole schema table. The version is read first, so a change between the two reads leaves a
    // list newer than its version, which the next call lists again.
    sqlite3_stmt* v = conn.prepare("PRAGMA " + quoteId(schema) + ".schema_version", why);
    if (!v) return false;
    long long version = -1;
    {
        StmtUse use(v);
        if (sqlite3_step(v) != SQLITE_ROW) {
            out.clear();
            why = conn.errorText();
            return false;
        }
        version = sqlite3_column_int64(v, 0);
    }
    return keyIndexesAt(conn, schema, version, out, why);
}

bool keyIndexesAt(Conn& conn, const std::string& schema, long long version, std::vector<std::vector<int>>& out,
                  std::string& why) {
    out.clear();
    const char* attached = sqlite3_db_filename(conn.db(), schema.c_str());
    const std::string file = attached ? attached : "";
    Conn::KeyIndexList& kept = conn.keyIndexList(schema);
    if (kept.version == version && kept.file == file) {
        out = kept.keys;
        return true;
    }
    kept.version = -1;
    sqlite3_stmt* st = conn.prepare(
        "SELECT name FROM " + quoteId(schema) + ".sqlite_master WHERE type='index' AND substr(name,1,4)='key_'", why);
    if (!st) return false;
    StmtUse use(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        const std::string name = t ? reinterpret_cast<const char*>(t) : "";
        std::vector<int> columns;
        size_t at = 4;
        bool ok = at < name.size();
        while (ok && at < name.size()) {
            const size_t end = std::min(name.find('_', at), name.size());
            const std::string part = name.substr(at, end - at);
            ok = !part.empty() && part.size() < 6 && std::all_of(part.begin(), part.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            if (ok) columns.push_back(std::stoi(part));
            at = end + 1;
        }
        if (ok) out.push_back(std::move(columns));
    }
    if (rc != SQLITE_DONE) {
        why = conn.errorText();
        return false;
    }
    kept.file = file;
    kept.version = version;
    kept.keys = out;
    return true;
}

std::vector<std::vector<int>> declaredKeyColumns(const std::string& native, const TableMeta& meta) {
    std::vector<std::vector<int>> out;
    for (const auto& names : declaredKeyIndexes(native)) {
        std::vector<int> columns;
        for (const std::string& n : names) {
            const int at = meta.find(n);
            if (at < 0) break;
            columns.push_back(at);
        }
        if (columns.size() == names.size()) out.push_back(std::move(columns));
    }
    return out;
}

namespace {

// The structure row that holds how many records the table had when SQLite last counted its key
// indexes (ANALYZE) for the planner.
constexpr const char* kCountedAtKey = "keys counted at";

// How many entries of each key index a count reads (PRAGMA analysis_limit): enough that a key
// whose leading fields pick out a small part of the table says so, and few enough that a count
// of a table of a million records costs about as much as one of a thousand. Past that many, every
// key counts as picking out at most that many records a value, so SQLite searches a key for
// any test on its leading fields, at every size.
constexpr int kCountedEntries = 1000;

// True when the counts SQLite plans the file's searches by are missing while the table holds
// records, or were taken when it held less than half or more than twice what it holds now. The
// records are counted, not judged by the highest id: a pack removes records without lowering it.
bool keyCountsOutdated(Conn& conn) {
    std::string why;
    sqlite3_stmt* st = conn.prepare(
        "SELECT (SELECT count(*) FROM \"main\".\"data\"),"
        "(SELECT \"value\" FROM \"main\".\"__meta\" WHERE \"key\"='" + std::string(kCountedAtKey) + "'),"
        "EXISTS(SELECT 1 FROM \"main\".sqlite_master WHERE \"name\"='sqlite_stat1')",
        why);
    if (!st) return false;
    StmtUse use(st);
    if (sqlite3_step(st) != SQLITE_ROW) return false;
    const long long records = sqlite3_column_int64(st, 0);
    if (sqlite3_column_type(st, 1) == SQLITE_NULL || !sqlite3_column_int(st, 2)) return records > 0;
    const long long counted = sqlite3_column_int64(st, 1);
    return records > 2 * counted || 2 * records < counted;
}

// The keyed files this process opened or wrote since their counts were last looked at, by native
// path: keepKeyCounts looks at them when nobody waits.
struct UpkeepList {
    std::mutex lock;
    std::set<std::string> natives;
};

UpkeepList& upkeepList() {
    static UpkeepList l;
    return l;
}

// How many different values the leading field of a key holds, found by seeking from each to the
// next one through the key: at most kCountedEntries seeks, and that many when there are more.
long long leadingValues(Conn& conn, int column, std::string& why) {
    const std::string col = columnName(column);
    sqlite3_stmt* first = conn.prepare("SELECT min(" + col + ") FROM \"main\".\"data\"", why);
    sqlite3_stmt* next = first ? conn.prepare("SELECT " + col + " FROM \"main\".\"data\" WHERE " + col + ">? ORDER BY " +
                                                  col + " LIMIT 1",
                                              why)
                               : nullptr;
    if (!next) return -1;
    long long found = 0;
    sqlite3_value* at = nullptr;
    {
        StmtUse use(first);
        if (sqlite3_step(first) == SQLITE_ROW && sqlite3_column_type(first, 0) != SQLITE_NULL) {
            at = sqlite3_value_dup(sqlite3_column_value(first, 0));
            found = 1;
        }
    }
    while (at && found < kCountedEntries) {
        StmtUse use(next);
        sqlite3_bind_value(next, 1, at);
        sqlite3_value_free(at);
        at = nullptr;
        if (sqlite3_step(next) == SQLITE_ROW) {
            at = sqlite3_value_dup(sqlite3_column_value(next, 0));
            ++found;
        }
    }
    sqlite3_value_free(at);
    return found;
}

// ANALYZE reading the first kCountedEntries entries of a key sees one value of its leading field
// (the first year of a store), and says each value stands for about that many records: a key on
// 年 alone would then look as narrow as one on 年 and 月, and SQLite would read a month through
// the year's key rather than sort it. The records a value of the leading field stands for are
// put right from how many values it holds, and no longer run of the key's fields is said to stand
// for more.
bool countLeadingValues(Conn& conn, const std::vector<std::vector<int>>& keys, std::string& why) {
    sqlite3_stmt* read = conn.prepare("SELECT \"stat\" FROM \"main\".sqlite_stat1 WHERE \"tbl\"='data' AND \"idx\"=?", why);
    sqlite3_stmt* write =
        read ? conn.prepare("UPDATE \"main\".sqlite_stat1 SET \"stat\"=? WHERE \"tbl\"='data' AND \"idx\"=?", why)
             : nullptr;
    if (!write) return false;
    for (const auto& key : keys) {
        const std::string name = keyIndexName(key);
        std::string stat;
        {
            StmtUse use(read);
            sqlite3_bind_text(read, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            if (sqlite3_step(read) != SQLITE_ROW) continue;  // an empty table has no counts
            const unsigned char* t = sqlite3_column_text(read, 0);
            stat = t ? reinterpret_cast<const char*>(t) : "";
        }
        std::vector<long long> words;
        size_t at = 0;
        while (at < stat.size() && stat[at] >= '0' && stat[at] <= '9') {
            size_t end = at;
            while (end < stat.size() && stat[end] >= '0' && stat[end] <= '9') ++end;
            words.push_back(std::stoll(stat.substr(at, end - at)));
            at = end < stat.size() && stat[end] == ' ' ? end + 1 : stat.size();
        }
        const std::string rest = at < stat.size() ? stat.substr(at) : "";
        if (words.size() < 2 || key.empty()) continue;
        const long long values = leadingValues(conn, key[0], why);
        if (values < 0) return false;
        if (values == 0 || values >= kCountedEntries) continue;
        words[1] = std::max(words[1], (words[0] + values - 1) / values);
        std::string fixed;
        for (size_t k = 0; k < words.size(); ++k) {
            if (k > 1) words[k] = std::min(words[k], words[k - 1]);
            fixed += (k ? " " : "") + std::to_string(words[k]);
        }
        if (!rest.empty()) fixed += " " + rest;
        StmtUse use(write);
        sqlite3_bind_text(write, 1, fixed.data(), static_cast<int>(fixed.size()), SQLITE_STATIC);
        sqlite3_bind_text(write, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        if (sqlite3_step(write) != SQLITE_DONE) {
            why = conn.errorText();
            return false;
        }
    }
    return true;
}

}  // namespace

void makeDeclaredKeys(Conn& conn, const std::string& native, const TableMeta* meta) {
    const size_t declared = declaredKeyIndexes(native).size();
    if (declared == 0) return;
    noteKeyUpkeep(native);
    if (Registry::instance().busy(fileKey(native))) return;
    std::string why;
    std::vector<std::vector<int>> present, missing, stale;
    // Most opens find every index there: one look at the schema and no structure read.
    if (!keyIndexesIn(conn, "main", present, why)) return;
    if (present.size() >= declared) return;
    TableMeta read;
    if (!meta) {
        if (!loadMeta(conn, "main", read, why)) return;
        meta = &read;
    }
    // A file of the untyped layout gets them with its conversion, which builds it anew.
    if (meta->layout != kTypedLayout) return;
    const std::vector<std::vector<int>> wanted = declaredKeyColumns(native, *meta);
    for (const auto& columns : wanted)
        if (std::find(present.begin(), present.end(), columns) == present.end()) missing.push_back(columns);
    // A key index that is no longer declared (one an earlier version declared) goes with the
    // making of the new ones: every write would keep it up for nothing.
    for (const auto& columns : present)
        if (std::find(wanted.begin(), wanted.end(), columns) == wanted.end()) stale.push_back(columns);
    if (missing.empty() && stale.empty()) return;
    // Another reader of the file would hold the work up for the whole kBusyWaitMs: it is done at
    // a later open instead.
    sqlite3_busy_timeout(conn.db(), 50);
    if (!conn.exec("BEGIN IMMEDIATE", why)) {
        sqlite3_busy_timeout(conn.db(), kBusyWaitMs);
        return;
    }
    bool ok = true;
    for (const auto& columns : missing) {
        std::string list;
        for (int c : columns) list += (list.empty() ? "" : ",") + columnName(c);
        ok = ok && conn.exec("CREATE INDEX IF NOT EXISTS \"main\"." + quoteId(keyIndexName(columns)) + " ON \"data\"(" +
                                 list + ")",
                             why) &&
             conn.exec("DROP INDEX IF EXISTS \"main\"." + quoteId(onDemandIndexName(columns)), why);
    }
    for (const auto& columns : stale)
        ok = ok && conn.exec("DROP INDEX IF EXISTS \"main\"." + quoteId(keyIndexName(columns)), why);
    std::string ignore;
    if (!ok || !conn.exec("COMMIT", why)) conn.exec("ROLLBACK", ignore);
    sqlite3_busy_timeout(conn.db(), kBusyWaitMs);
    Registry::instance().bump();
}

void noteKeyUpkeep(const std::string& native) {
    UpkeepList& l = upkeepList();
    std::lock_guard<std::mutex> hold(l.lock);
    l.natives.insert(native);
}

void keepKeyCounts(Conn& conn, const std::string& native) {
    if (declaredKeyIndexes(native).empty() || Registry::instance().busy(fileKey(native))) return;
    std::string why;
    std::vector<std::vector<int>> present;
    if (!keyIndexesIn(conn, "main", present, why) || present.empty() || !keyCountsOutdated(conn)) return;
    // SQLite chooses between the keys, and between a key and reading the table in its order, by
    // how many records each value of a key's leading fields stands for; without counts it takes
    // any key for a few records a value, and sorts a year of a one-year store rather than read it
    // in order. The counts, the records they were taken over and the structure's version change
    // in one transaction, so a kill leaves the old ones or the new ones.
    sqlite3_busy_timeout(conn.db(), 50);
    if (!conn.exec("BEGIN IMMEDIATE", why)) {
        sqlite3_busy_timeout(conn.db(), kBusyWaitMs);
        return;
    }
    long long records = -1;
    if (sqlite3_stmt* st = conn.prepare("SELECT count(*) FROM \"main\".\"data\"", why)) {
        StmtUse use(st);
        if (sqlite3_step(st) == SQLITE_ROW) records = sqlite3_column_int64(st, 0);
    }
    // Other connections read the counts only as they load the file's structure: a view made and
    // dropped again changes its version, so each of them (of any program) loads it anew before
    // its next statement.
    bool ok = records >= 0 && conn.exec("PRAGMA analysis_limit=" + std::to_string(kCountedEntries), why) &&
              conn.exec("ANALYZE \"main\".\"data\"", why) && countLeadingValues(conn, present, why) &&
              conn.exec("DELETE FROM \"main\".\"__meta\" WHERE \"key\"='" + std::string(kCountedAtKey) + "'", why) &&
              conn.exec("INSERT INTO \"main\".\"__meta\"(\"key\",\"pos\",\"value\") VALUES('" +
                            std::string(kCountedAtKey) + "',0," + std::to_string(records) + ")",
                        why) &&
              conn.exec("CREATE VIEW \"main\".\"__counted\" AS SELECT 1", why) &&
              conn.exec("DROP VIEW \"main\".\"__counted\"", why);
    std::string ignore;
    if (!ok || !conn.exec("COMMIT", why)) conn.exec("ROLLBACK", ignore);
    sqlite3_busy_timeout(conn.db(), kBusyWaitMs);
    Registry::instance().bump();
}

void countKeysAfterWrite(SessionState& s, const std::string& key) {
    auto it = s.tables.find(key);
    if (it == s.tables.end()) return;
    OpenTable& t = *it->second;
    // Inside a batch or a transaction the count waits for its end.
    if (!t.own || t.conn != t.own.get() || t.batchDepth > 0 || t.schema != "main") return;
    keepKeyCounts(*t.own, t.native);
}

}  // namespace detail

Extreme TableSession::highestWhereEqual(const std::vector<std::pair<std::string, long long>>& keys,
                                        const std::string& field) {
    // A read: it looks at the file again only when this process may have written it since.
    Call c(*s_, "按键求最大值", true);
    OpenTable* t = c.table();
    Extreme out;
    if (!t) return out;
    std::vector<int> columns;
    for (const auto& [name, value] : keys) {
        (void)value;
        const int i = t->meta.find(name);
        if (i < 0 || !isNumberKind(t->meta.fields[i].kind)) {
            c.fail(t, i < 0 ? "字段“" + name + "”不存在" : "字段“" + name + "”不是数值字段");
            return out;
        }
        columns.push_back(i);
    }
    const int target = t->meta.find(field);
    if (target < 0 || !isNumberKind(t->meta.fields[target].kind)) {
        c.fail(t, target < 0 ? "字段“" + field + "”不存在" : "字段“" + field + "”不是数值字段");
        return out;
    }
    columns.push_back(target);

    std::string why;
    const std::string* sql = nullptr;
    for (const auto& q : t->highestQueries)
        if (q.conn == t->conn && q.schema == t->schema && q.columns == columns) sql = &q.sql;
    if (!sql) {
        // A declared key index on the keys and the field serves the question as it is; otherwise
        // an index of its own is made, with the deleted mark between the keys and the field, so
        // that "live records with these keys" is one equality prefix.
        std::string bare = keyIndexName(columns);
        bool present = false;
        if (!indexPresent(*t->conn, t->schema, bare, present, why)) {
            c.fail(t, why);
            return out;
        }
        std::string keyList, where;
        for (size_t k = 0; k + 1 < columns.size(); ++k) {
            keyList += columnName(columns[k]) + ",";
            where += columnName(columns[k]) + "=? AND ";
        }
        if (!present) {
            bare = onDemandIndexName(columns);
            if (!indexPresent(*t->conn, t->schema, bare, present, why)) {
                c.fail(t, why);
                return out;
            }
        }
        const std::string name = quoteId(bare);
        if (!present) {
            if (Registry::instance().inTx(t->key) && !t->inTransaction()) {
                c.fail(t, "文件正在另一事务中使用");
                return out;
            }
            if (!t->conn->exec("CREATE INDEX IF NOT EXISTS " + quoteId(t->schema) + "." + name + " ON \"data\"(" +
                                   keyList + "\"__del\"," + columnName(target) + ")",
                               why)) {
                c.fail(t, why);
                return out;
            }
            Registry::instance().bump();
        }
        // The first live record from the top of the keys' run in the index: max() but for the
        // records a pack has yet to remove.
        std::erase_if(t->highestQueries, [&](const OpenTable::HighestQuery& q) { return q.columns == columns; });
        t->highestQueries.push_back({t->conn, t->schema, columns,
                                     "SELECT " + columnName(target) + " FROM " + t->table() + " WHERE " + where +
                                         "\"__del\"=0 ORDER BY " + columnName(target) + " DESC LIMIT 1"});
        sql = &t->highestQueries.back().sql;
    }
    sqlite3_stmt* st = t->conn->prepare(*sql, why);
    if (!st) {
        c.fail(t, why);
        return out;
    }
    notePlan(*t->conn, t->schema, *sql);
    StmtUse use(st);
    for (size_t k = 0; k < keys.size(); ++k) sqlite3_bind_int64(st, static_cast<int>(k) + 1, keys[k].second);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        c.fail(t, t->conn->errorText());
        return out;
    }
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        out.value = sqlite3_column_double(st, 0);
        out.found = true;
    }
    return out;
}

int TableSession::keyNumbers(const std::string& field, std::vector<int>& out) {
    Call c(*s_, "按键取值");
    OpenTable* t = c.table();
    out.clear();
    if (!t) return -1;
    const int pos = t->meta.find(field);
    if (pos < 0 || t->meta.fields[pos].kind != FieldKind::Int32) {
        c.fail(t, pos < 0 ? "字段“" + field + "”不存在" : "字段“" + field + "”不是整数字段");
        return -1;
    }
    std::string why;
    std::vector<std::vector<int>> keys;
    if (!keyIndexesIn(*t->conn, t->schema, keys, why)) {
        c.fail(t, why);
        return -1;
    }
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const std::vector<int>& k) { return k[0] == pos; });
    if (key == keys.end()) return 0;
    // From the lowest number up, each the least above the one before: one search of the index
    // per number, which SQLite makes of each min().
    const std::string col = columnName(pos);
    const std::string sql = "WITH RECURSIVE n(v) AS (SELECT min(" + col + ") FROM " + t->table() +
                            " UNION ALL SELECT (SELECT min(" + col + ") FROM " + t->table() + " WHERE " + col +
                            ">n.v) FROM n WHERE n.v IS NOT NULL) SELECT v FROM n WHERE v IS NOT NULL";
    sqlite3_stmt* st = t->conn->prepare(sql, why);
    if (!st) {
        c.fail(t, why);
        return -1;
    }
    notePlan(*t->conn, t->schema, sql);
    StmtUse use(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out.push_back(sqlite3_column_int(st, 0));
    if (rc != SQLITE_DONE) {
        c.fail(t, t->conn->errorText());
        return -1;
    }
    return 1;
}

void runKeyUpkeep() {
    std::set<std::string> natives;
    {
        UpkeepList& l = upkeepList();
        std::lock_guard<std::mutex> hold(l.lock);
        natives.swap(l.natives);
    }
    for (const std::string& native : natives) {
        // A file in a transaction or a batch is looked at by the next call.
        if (Registry::instance().busy(fileKey(native))) {
            noteKeyUpkeep(native);
            continue;
        }
        // A file removed since does not open: opening never makes one.
        Conn conn;
        std::string why;
        if (conn.open(native, why)) keepKeyCounts(conn, native);
    }
}

}  // namespace rt
