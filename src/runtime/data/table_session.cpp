// TableSession: sessions and the tables they open, select and close, and the .enx index files
// of a table with the seeks on them.

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace detail {

std::string stemOf(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return std::filesystem::path(p).stem().string();
}

bool writeIndexMarker(const std::string& enxNative, const OpenTable& t, int field) {
    return writeOwnerOnly(enxNative, "table=" + std::filesystem::path(t.native).filename().string() + "\r\nfield=" +
                                         t.meta.fields[field].name + "\r\n");
}

std::string markerField(const std::string& enxNative) {
    std::ifstream in(enxNative, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("field=", 0) == 0)
            return line.substr(6);
    }
    return {};
}

// Creates (or re-points) the SQLite index behind an index file name.
bool defineIndex(OpenTable& t, const std::string& stem, int field, std::string& why) {
    WriteScope w(*t.conn, why);
    if (!w.ok())
        return false;
    IndexMeta ix{stem, field};
    std::string m = quoteId(t.schema) + ".\"__meta\"";
    if (!t.conn->exec("DROP INDEX IF EXISTS " + quoteId(t.schema) + "." + ix.sqlName(), why) ||
        !t.conn->exec("CREATE INDEX " + quoteId(t.schema) + "." + ix.sqlName() + " ON \"data\"(" +
                          columnName(field) + ")",
                      why))
        return false;
    sqlite3_stmt* del = t.conn->prepare("DELETE FROM " + m + " WHERE \"key\"='index' AND \"name\"=? COLLATE NOCASE", why);
    if (!del)
        return false;
    {
        StmtUse use(del);
        sqlite3_bind_text(del, 1, stem.data(), static_cast<int>(stem.size()), SQLITE_STATIC);
        if (sqlite3_step(del) != SQLITE_DONE) {
            why = t.conn->errorText();
            return false;
        }
    }
    sqlite3_stmt* ins = t.conn->prepare("INSERT INTO " + m + "(\"key\",\"pos\",\"name\") VALUES('index',?,?)", why);
    if (!ins)
        return false;
    {
        StmtUse use(ins);
        sqlite3_bind_int(ins, 1, field);
        sqlite3_bind_text(ins, 2, stem.data(), static_cast<int>(stem.size()), SQLITE_STATIC);
        if (sqlite3_step(ins) != SQLITE_DONE) {
            why = t.conn->errorText();
            return false;
        }
    }
    if (!w.commit(why))
        return false;
    auto& list = t.meta.indexes;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const IndexMeta& x) { return asciiEqualNoCase(x.stem, stem); }),
               list.end());
    list.push_back(ix);
    t.activeIndex = static_cast<int>(list.size()) - 1;
    return true;
}

int indexPosition(const OpenTable& t, const std::string& stem) {
    for (size_t i = 0; i < t.meta.indexes.size(); ++i)
        if (asciiEqualNoCase(t.meta.indexes[i].stem, stem))
            return static_cast<int>(i);
    return -1;
}

// Index files named at open: an index the table knows gets its marker back when it is missing;
// a marker the table does not know yet is turned into an index. The first one becomes current.
void applyIndexFiles(OpenTable& t, const std::vector<std::string>& indexFiles) {
    int first = -1;
    for (const auto& enx : indexFiles) {
        std::string native = nativePath(enx);
        std::string stem = stemOf(native);
        int at = indexPosition(t, stem);
        std::string why;
        if (at >= 0) {
            std::string ignore;
            t.conn->exec("CREATE INDEX IF NOT EXISTS " + quoteId(t.schema) + "." + t.meta.indexes[at].sqlName() +
                             " ON \"data\"(" + columnName(t.meta.indexes[at].field) + ")",
                         ignore);
            std::error_code ec;
            if (!std::filesystem::exists(native, ec))
                writeIndexMarker(native, t, t.meta.indexes[at].field);
        } else {
            int field = t.meta.find(markerField(native));
            if (field < 0 || !defineIndex(t, stem, field, why))
                continue;
            at = indexPosition(t, stem);
        }
        if (first < 0)
            first = at;
    }
    t.activeIndex = first;
}

bool validName(const std::string& name) { return !name.empty() && name.rfind("__", 0) != 0; }

// Puts the cursor on the first live record, or past the end of an empty table.
bool moveToFront(OpenTable& t, std::string& why) {
    RowId id = 0;
    if (!endRecord(t, true, id, why))
        return false;
    if (id == 0)
        t.moveOff(OpenTable::Pos::PastEnd);
    else
        t.moveTo(id, t.rowsValid ? 0 : -1);
    return true;
}

}  // namespace detail

// ---- Session ---------------------------------------------------------------------------------

TableSession::TableSession() : s_(std::make_unique<SessionState>()) {
    // Installed again by every session: a test may have put its own watcher in place meanwhile.
    setFileWatcher(&Registry::instance());
}

TableSession::~TableSession() {
    if (s_->tx) {
        std::string ignore;
        s_->tx->conn->exec("ROLLBACK", ignore);
        std::vector<std::string> keys;
        for (const auto& m : s_->tx->members)
            keys.push_back(m.key);
        Registry::instance().endTx(keys);
        Registry::instance().bump();
    }
    while (!s_->tables.empty())
        s_->removeTable(s_->tables.begin()->first);
}

std::string TableSession::lastError() const { return s_->error; }

std::vector<std::string> TableSession::lastCutFields() const { return s_->cutFields; }

bool TableSession::lastWriteCut() const { return !s_->cutFields.empty(); }

bool TableSession::open(const std::string& path, const std::string& password,
                        const std::vector<std::string>& indexFiles) {
    // An open may write (it rolls back a hot journal, and may make an index), so the other tables
    // of the process look at their files again at their next use. The bump comes first, so the
    // table opened here, which has just read its file, does not read it again at its first read.
    Call c(*s_, "打开表", true);
    s_->current = nullptr;
    if (!c.ok())
        return false;
    Registry::instance().bump();
    std::string native = nativePath(path);
    std::string key = fileKey(native);
    std::string why;
    // The path names this table from now on, whatever an earlier translation of it said.
    s_->keyOfPath.erase(path);
    auto it = s_->tables.find(key);
    if (it != s_->tables.end()) {
        OpenTable* t = it->second.get();
        if (!t->refresh(why))
            return c.fail(native, why);
        if (!passwordMatches(t->meta, password))
            return c.fail(native, "密码错误");
        if (!indexFiles.empty())
            applyIndexFiles(*t, indexFiles);
        s_->current = t;
        t->cache.reset();
        if (!moveToFront(*t, why))
            return c.fail(native, why);
        return true;
    }
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return c.fail(native, "文件不存在");
    auto t = std::make_unique<OpenTable>();
    t->session = s_.get();
    t->native = native;
    t->key = key;
    t->password = password;
    const TxState::Member* m = s_->tx ? s_->tx->member(key) : nullptr;
    std::optional<RowId> front;
    if (m) {
        // The structure as the transaction read it under its lock, or as a handle closed in it
        // left it.
        t->conn = s_->tx->conn.get();
        t->schema = m->schema;
        t->meta = m->meta;
        if (!passwordMatches(t->meta, password))
            return c.fail(native, "密码错误");
        t->wanted.assign(t->meta.fields.size(), 0);
    } else {
        RowId id = 0;
        if (!reopenTable(*t, why, &id))
            return c.fail(native, why);
        front = id;
    }
    applyIndexFiles(*t, indexFiles);
    OpenTable* raw = t.get();
    Registry::instance().add(raw);
    s_->tables.emplace(key, std::move(t));
    s_->current = raw;
    if (!front) {
        if (!moveToFront(*raw, why))
            return c.fail(native, why);
    } else if (*front == 0) {
        raw->moveOff(OpenTable::Pos::PastEnd);
    } else {
        // Found under the lock the file's counter was read under, as first() finds it after its
        // check: the first read asks the file again when it fetches the record.
        raw->moveTo(*front, raw->rowsValid ? 0 : -1, true);
    }
    return true;
}

bool TableSession::select(const std::string& path) {
    Call c(*s_, "选择表", true);
    if (!c.ok())
        return false;
    auto it = s_->tables.find(s_->keyOf(path));
    if (it == s_->tables.end())
        return c.fail(nativePath(path), "表没有打开");
    s_->current = it->second.get();
    return true;
}

// A session with nothing open answers without resolving the path, which looks the file up on disk.
bool TableSession::isOpen(const std::string& path) const {
    return !s_->tables.empty() && s_->tables.count(s_->keyOf(path)) > 0;
}

bool TableSession::isInTransaction(const std::string& path) const {
    return s_->tx && s_->tx->member(s_->keyOf(path)) != nullptr;
}

bool TableSession::hasCurrentTable() const { return s_->current != nullptr; }

std::string TableSession::currentPath() const { return s_->current ? s_->current->native : std::string(); }

void TableSession::close() {
    Call c(*s_, "关闭表");
    if (c.ok() && s_->current)
        s_->removeTable(s_->current->key);
}

void TableSession::close(const std::string& path) {
    Call c(*s_, "关闭表");
    if (c.ok())
        s_->removeTable(fileKey(nativePath(path)));
}

void TableSession::closeAll() {
    Call c(*s_, "关闭全部表");
    if (!c.ok())
        return;
    while (!s_->tables.empty())
        s_->removeTable(s_->tables.begin()->first);
}

// ---- Indexes -------------------------------------------------------------------------------------

bool TableSession::createIndex(const std::string& enxPath, const std::string& field) {
    Call c(*s_, "建立索引");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    int i = fieldNamed(c, t, field);
    if (i < 0)
        return false;
    std::string native = nativePath(enxPath);
    std::string stem = stemOf(native);
    if (stem.empty())
        return c.fail(native, "索引文件名为空");
    std::string why;
    if (!defineIndex(*t, stem, i, why))
        return c.fail(t, why);
    if (!writeIndexMarker(native, *t, i))
        return c.fail(native, "无法写索引文件");
    return true;
}

bool TableSession::setIndex(const std::string& name) {
    Call c(*s_, "选择索引");
    OpenTable* t = c.table();
    if (!t)
        return false;
    if (name.empty()) {
        t->activeIndex = -1;
        return true;
    }
    int at = indexPosition(*t, stemOf(name));
    if (at < 0)
        return c.fail(t, "索引“" + name + "”不存在");
    t->activeIndex = at;
    return true;
}

bool TableSession::reindex() {
    Call c(*s_, "重建索引");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    std::string why;
    for (const auto& ix : t->meta.indexes) {
        if (!t->conn->exec("CREATE INDEX IF NOT EXISTS " + quoteId(t->schema) + "." + ix.sqlName() + " ON \"data\"(" +
                               columnName(ix.field) + ")",
                           why) ||
            !t->conn->exec("REINDEX " + quoteId(t->schema) + "." + ix.sqlName(), why))
            return c.fail(t, why);
    }
    return true;
}

namespace {
// The WHERE text and its bound values that match a key on an index's field: texts byte-exact,
// numbers within 1e-7, dates by calendar day.
void keyCondition(const FieldMeta& f, const std::string& col, const Value& key, std::string& where,
                  std::vector<Value>& binds) {
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        where = col + "=?";
        binds.push_back(Value(key.text()));
        break;
    case FieldKind::Int32: {
        // Whole numbers compare equal, so the index can also seek on the record id that follows
        // the key: a keyed walk then costs one probe per step instead of a scan of the key's run.
        const double whole = std::round(key.number());
        if (std::fabs(key.number() - whole) <= 1e-7) {
            where = col + "=?";
            binds.push_back(Value(static_cast<long long>(whole)));
        } else {
            where = "0";
        }
        break;
    }
    case FieldKind::Double:
    case FieldKind::Single:
        where = col + " BETWEEN ? AND ?";
        binds.push_back(Value(key.number() - 1e-7));
        binds.push_back(Value(key.number() + 1e-7));
        break;
    case FieldKind::Logical:
        where = col + "=?";
        binds.push_back(Value(key.logical() ? 1 : 0));
        break;
    case FieldKind::DateTime: {
        DateTime d = key.date();
        if (d.isNull()) {
            where = col + "=''";
        } else {
            DateTime lo{d.year, d.month, d.day, 0, 0, 0}, hi{d.year, d.month, d.day, 23, 59, 59};
            where = col + " BETWEEN ? AND ?";
            binds.push_back(Value(isoDate(lo)));
            binds.push_back(Value(isoDate(hi)));
        }
        break;
    }
    case FieldKind::ByteSet:
        where = col + "=?";
        binds.push_back(Value(Bytes{key.bytes()}));
        break;
    }
}

enum class SeekHit { Found, Miss, Error };

SeekHit seekAfter(Call& c, OpenTable& t, RowId after) {
    // The statement text and the key's bound values are made once per seek; a keyed walk reuses
    // them for every step.
    if (t.seekSql.empty()) {
        const IndexMeta& ix = t.meta.indexes[t.seekIndex];
        std::string where;
        t.seekBinds.clear();
        keyCondition(t.meta.fields[ix.field], columnName(ix.field), *t.seekKey, where, t.seekBinds);
        t.seekSchema = t.schema;
        t.seekSql = "SELECT min(\"__rid\") FROM " + t.table() + " WHERE " + where + " AND \"__del\"=0 AND \"__rid\">?";
    }
    std::string why;
    sqlite3_stmt* st = t.conn->prepare(t.seekSql, why);
    if (!st) {
        c.fail(t.native, why);
        return SeekHit::Error;
    }
    StmtUse use(st);
    for (size_t i = 0; i < t.seekBinds.size(); ++i)
        bindStored(st, static_cast<int>(i) + 1, t.seekBinds[i]);
    sqlite3_bind_int64(st, static_cast<int>(t.seekBinds.size()) + 1, after);
    t.cache.reset();
    if (sqlite3_step(st) != SQLITE_ROW) {
        t.moveOff(OpenTable::Pos::PastEnd);
        c.fail(t.native, t.conn->errorText());
        return SeekHit::Error;
    }
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) {
        t.moveOff(OpenTable::Pos::PastEnd);
        return SeekHit::Miss;
    }
    t.moveTo(sqlite3_column_int64(st, 0));
    t.sought = true;
    return SeekHit::Found;
}
}  // namespace

// Both seeks ask SQLite for the lowest live record id above `after` that matches the key, so a
// keyed walk costs one index probe per record and never reads the records between.
bool TableSession::seek(const Value& key) {
    Call c(*s_, "按索引查找");
    OpenTable* t = c.table();
    if (!t)
        return false;
    t->seekKey.reset();
    if (t->activeIndex < 0) {
        t->moveOff(OpenTable::Pos::PastEnd);
        return c.fail(t, "没有当前索引");
    }
    t->seekKey = key;
    t->seekIndex = t->activeIndex;
    t->seekSql.clear();
    return seekAfter(c, *t, 0) == SeekHit::Found;
}

bool TableSession::seekNext() {
    Call c(*s_, "按索引查找下一条");
    OpenTable* t = c.table();
    if (!t)
        return false;
    // The statement names the schema, which changes when a transaction begins or ends.
    if (t->seekSchema != t->schema) t->seekSql.clear();
    if (!t->seekKey || t->seekIndex != t->activeIndex || t->seekIndex < 0 ||
        t->seekIndex >= static_cast<int>(t->meta.indexes.size())) {
        t->moveOff(OpenTable::Pos::PastEnd);
        return c.fail(t, "没有先按索引查找");
    }
    if (t->pos != OpenTable::Pos::Record)
        return false;
    return seekAfter(c, *t, t->rowid) == SeekHit::Found;
}

}  // namespace rt
