// TableSession: open tables, the cursor, reads and writes on the current table, and the
// queries that walk it.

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

// A record the open decoded is served while nothing wrote the table since: no write of this
// process (the write epoch) and no commit of another program (the file's change counter, read
// without a lock as the first read of any record does). Otherwise it is read again.
void checkOpenCache(OpenTable& t) {
    if (!t.cacheToCheck)
        return;
    t.cacheToCheck = false;
    std::uint32_t now = 0;
    if (!(t.seenEpoch == Registry::instance().epoch && t.counterKnown && t.readCounter(now) && now == t.counter))
        t.cache.reset();
}

// Decodes the current record once; reads of it are then served from memory.
const std::vector<Value>* currentValues(OpenTable& t, std::string& why) {
    if (t.pos != OpenTable::Pos::Record) {
        why = "没有当前记录";
        return nullptr;
    }
    checkOpenCache(t);
    if (t.cache && t.cacheRowid == t.rowid)
        return &*t.cache;
    if (!t.isLive(t.rowid)) {
        why = "当前记录已删除";
        return nullptr;
    }
    sqlite3_stmt* st = t.conn->prepare(t.selectText() + " WHERE \"__rid\"=?", why);
    if (!st)
        return nullptr;
    StmtUse use(st);
    sqlite3_bind_int64(st, 1, t.rowid);
    if (sqlite3_step(st) != SQLITE_ROW) {
        why = "当前记录已不存在";
        return nullptr;
    }
    std::vector<Value> values;
    values.reserve(t.meta.fields.size());
    for (size_t i = 0; i < t.meta.fields.size(); ++i)
        values.push_back(decodeColumn(st, static_cast<int>(i) + 1, t.meta.fields[i].kind));
    t.cache = std::move(values);
    t.cacheRowid = t.rowid;
    return &*t.cache;
}

namespace {

constexpr int kFirstSpan = 16;    // records of a first fetch: a lookup of one record stays cheap
constexpr int kLongestSpan = 256;  // records of a fetch deep in a walk

// Fills the read-ahead with up to `span` live records from `from` on (backwards: down to it), with
// the fields read so far on the table. With `stale` given, the fetch compares the file's change
// counter under its own lock and sets it when another program committed since the positions were
// taken; the caller then refreshes them and fetches again.
bool fetchAhead(OpenTable& t, RowId from, bool backwards, int span, bool* stale, std::string& why) {
    ReadAhead& a = t.ahead;
    a.clear();
    a.span = span;
    const size_t nf = t.meta.fields.size();
    a.slotOf.assign(nf, -1);
    a.width = 0;
    for (size_t i = 0; i < nf; ++i)
        if (t.wanted[i])
            a.slotOf[i] = a.width++;
    // The statement text is made again only when the fields, the direction or the schema change:
    // a walk or a run of seeks fetches block after block with the same one.
    FetchText& f = a.text[backwards ? 1 : 0];
    if (f.wanted != t.wanted || f.schema != t.schema || f.sql.empty()) {
        f.sql = "SELECT \"__rid\"";
        for (size_t i = 0; i < nf; ++i)
            if (t.wanted[i])
                f.sql += "," + columnName(static_cast<int>(i));
        f.sql += " FROM " + t.table() + " WHERE \"__del\"=0 AND \"__rid\"" + (backwards ? "<=" : ">=") +
                 "? ORDER BY \"__rid\"" + (backwards ? " DESC" : "") + " LIMIT ?";
        f.wanted = t.wanted;
        f.schema = t.schema;
    }
    sqlite3_stmt* st = t.conn->prepare(f.sql, why);
    if (!st)
        return false;
    StmtUse use(st);
    sqlite3_bind_int64(st, 1, from);
    sqlite3_bind_int(st, 2, span);
    a.ids.reserve(static_cast<size_t>(span));
    a.values.reserve(static_cast<size_t>(span) * static_cast<size_t>(a.width));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (a.ids.empty() && stale && !t.holdsFile()) {
            // The statement holds the shared lock from its first row on.
            std::uint32_t now = 0;
            if (!t.counterKnown || !t.readCounter(now) || now != t.counter) {
                *stale = true;
                a.clear();
                return true;
            }
        }
        a.ids.push_back(sqlite3_column_int64(st, 0));
        for (size_t i = 0; i < nf; ++i)
            if (a.slotOf[i] >= 0)
                a.values.push_back(decodeColumn(st, a.slotOf[i] + 1, t.meta.fields[i].kind));
    }
    if (rc != SQLITE_DONE) {
        why = t.conn->errorText();
        a.clear();
        return false;
    }
    a.stale.assign(a.ids.size(), 0);
    return true;
}

// Reads record k of the block again, after this session wrote it.
bool refetchRecord(OpenTable& t, size_t k, std::string& why) {
    ReadAhead& a = t.ahead;
    std::string sql = "SELECT \"__rid\"";
    std::vector<int> fields;
    for (size_t i = 0; i < a.slotOf.size(); ++i)
        if (a.slotOf[i] >= 0) {
            fields.push_back(static_cast<int>(i));
            sql += "," + columnName(static_cast<int>(i));
        }
    sqlite3_stmt* st = t.conn->prepare(sql + " FROM " + t.table() + " WHERE \"__rid\"=? AND \"__del\"=0", why);
    if (!st)
        return false;
    StmtUse use(st);
    sqlite3_bind_int64(st, 1, a.ids[k]);
    if (sqlite3_step(st) != SQLITE_ROW) {
        why = "当前记录已不存在";
        return false;
    }
    for (int i : fields)
        a.values[k * static_cast<size_t>(a.width) + static_cast<size_t>(a.slotOf[static_cast<size_t>(i)])] =
            decodeColumn(st, a.slotOf[static_cast<size_t>(i)] + 1, t.meta.fields[static_cast<size_t>(i)].kind);
    a.stale[k] = 0;
    return true;
}

// The first read of a record after a move asks the file whether another program committed since
// the positions were taken; later reads of the same record trust that answer, as reads of a
// decoded record always have.
bool checkUnchanged(OpenTable& t, std::string& why) {
    if (t.checked)
        return true;
    // A walk is served from blocks read under one lock each, and sees the file as of its block,
    // as a single statement stepping through the table would: another program's commit shows from
    // the next block on (the fetch asks the file then), and this process's own writes at once.
    // Asking the file at every record would cost a system call per record.
    if (t.stepDir != 0) {
        const long k = t.ahead.find(t.rowid);
        if (k >= 0 && !t.ahead.stale[static_cast<size_t>(k)]) {
            t.checked = true;
            return true;
        }
    }
    const sqlite3_int64 before = t.dataVersion;
    if (!freshPositions(t, why))
        return false;
    if (t.pos != OpenTable::Pos::Record || (t.dataVersion != before && !t.isLive(t.rowid))) {
        why = "当前记录已不存在";
        return false;
    }
    t.checked = true;
    return true;
}

// Whether the current record is live as far as this handle knows: from the positions, from a
// read-ahead block (which holds live records only, and marks the ones written since), or else by
// one lookup.
bool knownLive(OpenTable& t) {
    if (t.rowsValid)
        return t.rows.contains(t.rowid);
    long k = t.ahead.find(t.rowid);
    if (k >= 0 && !t.ahead.stale[static_cast<size_t>(k)])
        return true;
    return t.isLive(t.rowid);
}

}  // namespace

bool freshPositions(OpenTable& t, std::string& why) {
    if (t.holdsFile())
        return true;
    std::uint32_t now = 0;
    if (t.counterKnown && t.readCounter(now) && now == t.counter)
        return true;
    return t.refresh(why, false);
}

const Value* currentValue(OpenTable& t, int field, std::string& why) {
    if (t.pos != OpenTable::Pos::Record) {
        why = "没有当前记录";
        return nullptr;
    }
    const size_t f = static_cast<size_t>(field);
    checkOpenCache(t);
    if (t.cache && t.cacheRowid == t.rowid)
        return &(*t.cache)[f];
    if (!t.checked && !knownLive(t)) {
        why = "当前记录已删除";
        return nullptr;
    }
    if (!checkUnchanged(t, why))
        return nullptr;
    ReadAhead& a = t.ahead;
    const size_t nf = t.meta.fields.size();
    if (t.wanted.size() != nf || a.slotOf.size() != nf) {
        t.wanted.assign(nf, 0);
        a.clear();
        a.slotOf.assign(nf, -1);
    }
    auto valueAt = [&](long k) {
        return &a.values[static_cast<size_t>(k) * static_cast<size_t>(a.width) + static_cast<size_t>(a.slotOf[f])];
    };
    long k = a.find(t.rowid);
    const bool kept = a.slotOf[f] >= 0;
    if (k >= 0 && kept) {
        if (a.stale[static_cast<size_t>(k)] && !refetchRecord(t, static_cast<size_t>(k), why))
            return nullptr;
        return valueAt(k);
    }

    // A walk that ran off the end of the block gets a longer one; a jump or a field not read
    // before gets a short one.
    t.wanted[f] = 1;
    bool backwards = false;
    int span = t.sought ? 1 : kFirstSpan;
    if (k >= 0) {
        span = a.span;
    } else if (!a.ids.empty() && t.stepDir != 0) {
        const bool ascending = a.ids.size() < 2 || a.ids.front() < a.ids.back();
        if (t.cameFrom == a.ids.back() && (ascending ? t.stepDir > 0 : t.stepDir < 0)) {
            backwards = !ascending;
            span = std::min(std::max(a.span * 2, kFirstSpan), kLongestSpan);
        } else if (ascending && t.stepDir < 0 && t.cameFrom == a.ids.front()) {
            backwards = true;  // stepping back from the start of a block read forwards
        }
    }
    bool stale = false;
    if (!fetchAhead(t, t.rowid, backwards, span, &stale, why))
        return nullptr;
    if (stale) {
        if (!t.refresh(why, false))
            return nullptr;
        if (t.pos != OpenTable::Pos::Record || !t.isLive(t.rowid)) {
            why = "当前记录已不存在";
            return nullptr;
        }
        // Taken as it comes: its records are current, and the record is looked up by its id.
        if (!fetchAhead(t, t.rowid, false, kFirstSpan, nullptr, why))
            return nullptr;
    }
    k = a.find(t.rowid);
    if (k < 0 || a.slotOf[f] < 0) {
        why = "当前记录已不存在";
        return nullptr;
    }
    return valueAt(k);
}

bool needLiveRecord(OpenTable& t, std::string& why) {
    if (t.pos != OpenTable::Pos::Record) {
        why = "没有当前记录";
        return false;
    }
    if (!knownLive(t)) {
        why = "当前记录已删除";
        return false;
    }
    return true;
}

// UPDATE of the given stored values (by 0-based position) on one record.
bool updateRecord(OpenTable& t, RowId id, const std::vector<std::pair<int, Value>>& stored, std::string& why) {
    if (stored.empty())
        return true;
    std::string sql = "UPDATE " + t.table() + " SET ";
    for (size_t i = 0; i < stored.size(); ++i)
        sql += (i ? "," : "") + columnName(stored[i].first) + "=?";
    sql += " WHERE \"__rid\"=?";
    sqlite3_stmt* st = t.conn->prepare(sql, why);
    if (!st)
        return false;
    StmtUse use(st);
    for (size_t i = 0; i < stored.size(); ++i)
        bindStored(st, static_cast<int>(i) + 1, stored[i].second);
    sqlite3_bind_int64(st, static_cast<int>(stored.size()) + 1, id);
    if (sqlite3_step(st) != SQLITE_DONE) {
        why = t.conn->errorText();
        return false;
    }
    // A record removed behind this session's back must not count as written.
    if (sqlite3_changes(t.conn->db()) != 1) {
        why = "记录已不存在";
        return false;
    }
    return true;
}

// INSERT of a full record of stored values; the new record joins the position index.
bool insertRecord(OpenTable& t, const std::vector<Value>& stored, RowId& id, std::string& why) {
    static const std::vector<int> none;
    return insertRecord(t, stored, nullptr, none, id, why);
}

bool insertRecord(OpenTable& t, const std::vector<Value>& stored, sqlite3_stmt* from, const std::vector<int>& copyCols,
                  RowId& id, std::string& why) {
    sqlite3_stmt* st = t.conn->prepare(t.insertText(), why);
    if (!st)
        return false;
    StmtUse use(st);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (from && i < copyCols.size() && copyCols[i] >= 0)
            sqlite3_bind_value(st, static_cast<int>(i) + 1, sqlite3_column_value(from, copyCols[i]));
        else
            bindStored(st, static_cast<int>(i) + 1, stored[i]);
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
        why = t.conn->errorText();
        return false;
    }
    id = sqlite3_last_insert_rowid(t.conn->db());
    if (t.rowsValid)
        t.rows.add(id);
    return true;
}

bool setMarked(OpenTable& t, const std::vector<RowId>& ids, bool marked, std::string& why) {
    sqlite3_stmt* st = t.conn->prepare(
        "UPDATE " + t.table() + " SET \"__del\"=" + (marked ? "1" : "0") + " WHERE \"__rid\"=?", why);
    if (!st)
        return false;
    for (RowId id : ids) {
        StmtUse use(st);
        sqlite3_bind_int64(st, 1, id);
        if (sqlite3_step(st) != SQLITE_DONE) {
            why = t.conn->errorText();
            return false;
        }
    }
    return true;
}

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
    std::string native = nativePath(path);
    auto it = s_->tables.find(fileKey(native));
    if (it == s_->tables.end())
        return c.fail(native, "表没有打开");
    s_->current = it->second.get();
    return true;
}

bool TableSession::isOpen(const std::string& path) const {
    return s_->tables.count(fileKey(nativePath(path))) > 0;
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

// ---- Navigation ------------------------------------------------------------------------------

namespace {
// Moves that pick a record by its place (first, last, a record number) and a walk reaching an end
// take another program's commits into account first, so they land where that commit puts them.
bool freshPositions(Call& c, OpenTable* t) {
    std::string why;
    return freshPositions(*t, why) || c.fail(t, why);
}

bool positions(Call& c, OpenTable* t) {
    std::string why;
    return (freshPositions(*t, why) && ensureRows(*t, why)) || c.fail(t, why);
}

// The live record at the front or the back of the table; past the end when it has none.
bool moveToEnd(Call& c, OpenTable& t, bool front) {
    RowId id = 0;
    std::string why;
    if (!endRecord(t, front, id, why)) {
        t.moveOff(OpenTable::Pos::PastEnd);
        return c.fail(&t, why);
    }
    if (id == 0) {
        t.moveOff(OpenTable::Pos::PastEnd);
        return false;
    }
    t.moveTo(id, t.rowsValid ? (front ? 0 : t.rows.size() - 1) : -1, true);
    return true;
}
}  // namespace

bool TableSession::first() {
    Call c(*s_, "移到首记录", true);
    OpenTable* t = c.table();
    if (!t || !freshPositions(c, t))
        return false;
    t->cache.reset();
    return moveToEnd(c, *t, true);
}

bool TableSession::last() {
    Call c(*s_, "移到末记录", true);
    OpenTable* t = c.table();
    if (!t || !freshPositions(c, t))
        return false;
    return moveToEnd(c, *t, false);
}

namespace {
// The live record next to `from` in table order when both stand in the read-ahead block (which
// holds consecutive live records), else 0. A record written since the block was read is not
// trusted: it may have been deleted.
RowId blockNeighbour(OpenTable& t, RowId from, bool forward) {
    if (!from)
        return 0;
    const ReadAhead& a = t.ahead;
    long k = t.ahead.find(from);
    if (k < 0)
        return 0;
    const size_t at = static_cast<size_t>(k);
    for (size_t j : {at + 1, at - 1}) {
        if (j >= a.ids.size() || a.stale[j])
            continue;
        if (forward ? a.ids[j] > from : a.ids[j] < from)
            return a.ids[j];
    }
    return 0;
}

// One lookup of the live record next to `from`; from 0 a forward walk starts at the front and a
// backward one at the back.
bool lookUpNeighbour(OpenTable& t, RowId from, bool forward, RowId& id, std::string& why) {
    return from || forward ? stepRecord(t, from, forward, id, why) : endRecord(t, false, id, why);
}

// A step while the table has no positions: by record id, the neighbour in the read-ahead block when
// the cursor stands in it, else one lookup. At the end another program may have appended since, so
// the positions are brought up to date first; when that built them, nothing is returned and the
// caller steps by position instead. Otherwise: whether the cursor moved.
std::optional<bool> stepById(Call& c, OpenTable* t, RowId from, bool forward) {
    RowId id = blockNeighbour(*t, from, forward);
    std::string why;
    if (id == 0 && !lookUpNeighbour(*t, from, forward, id, why))
        return c.fail(t, why);
    if (id == 0) {
        if (!freshPositions(c, t))
            return false;
        if (!t->rowsValid && !lookUpNeighbour(*t, from, forward, id, why))
            return c.fail(t, why);
    }
    if (t->rowsValid)
        return std::nullopt;
    if (id == 0) {
        t->moveOff(forward ? OpenTable::Pos::PastEnd : OpenTable::Pos::BeforeFirst);
        return false;
    }
    t->moveTo(id);
    t->cameFrom = from;
    t->stepDir = forward ? 1 : -1;
    return true;
}
}  // namespace

bool TableSession::next() {
    Call c(*s_, "移到下一记录", true);
    OpenTable* t = c.table();
    if (!t)
        return false;
    if (t->pos == OpenTable::Pos::PastEnd)
        return false;
    const RowId from = t->pos == OpenTable::Pos::Record ? t->rowid : 0;
    if (!t->rowsValid)
        if (const std::optional<bool> moved = stepById(c, t, from, true))
            return *moved;
    // The first live record after the current one, which may itself be deleted by now.
    auto following = [t] {
        if (t->pos != OpenTable::Pos::Record)
            return 0;
        return t->slot >= 0 && t->slot < t->rows.size() && t->rows.at(t->slot) == t->rowid
                   ? t->slot + 1
                   : t->positionOf(t->rowid + 1);
    };
    int at = following();
    // At the end, another program may have appended since the positions were taken.
    if (at >= t->rows.size()) {
        if (!positions(c, t))
            return false;
        at = following();
    }
    if (at >= t->rows.size()) {
        t->moveOff(OpenTable::Pos::PastEnd);
        return false;
    }
    t->moveTo(t->rows.at(at), at);
    t->cameFrom = from;
    t->stepDir = 1;
    return true;
}

bool TableSession::previous() {
    Call c(*s_, "移到上一记录", true);
    OpenTable* t = c.table();
    if (!t)
        return false;
    if (t->pos == OpenTable::Pos::BeforeFirst)
        return false;
    const RowId from = t->pos == OpenTable::Pos::Record ? t->rowid : 0;
    if (!t->rowsValid)
        if (const std::optional<bool> moved = stepById(c, t, from, false))
            return *moved;
    auto preceding = [t] { return t->pos == OpenTable::Pos::Record ? t->currentPosition() - 1 : t->rows.size() - 1; };
    int at = preceding();
    if (at < 0) {
        if (!positions(c, t))
            return false;
        at = preceding();
    }
    if (at < 0) {
        t->moveOff(OpenTable::Pos::BeforeFirst);
        return false;
    }
    t->moveTo(t->rows.at(at), at);
    t->cameFrom = from;
    t->stepDir = -1;
    return true;
}

bool TableSession::isPastEnd() const {
    const OpenTable* t = s_->current;
    return !t || t->pos == OpenTable::Pos::PastEnd;
}

bool TableSession::isBeforeFirst() const {
    const OpenTable* t = s_->current;
    return !t || t->pos == OpenTable::Pos::BeforeFirst;
}

bool TableSession::gotoRecord(int n) {
    Call c(*s_, "定位记录", true);
    OpenTable* t = c.table();
    if (!t || !positions(c, t))
        return false;
    if (n < 1 || n > t->rows.size()) {
        t->moveOff(OpenTable::Pos::PastEnd);
        return c.fail(t, "记录号 " + std::to_string(n) + " 超出范围");
    }
    t->moveTo(t->rows.at(n - 1), n - 1, true);
    return true;
}

int TableSession::recordNumber() {
    Call c(*s_, "取记录号", true);
    OpenTable* t = c.table();
    std::string why;
    if (!t)
        return 0;
    if (!ensureRows(*t, why)) {
        c.fail(t, why);
        return 0;
    }
    switch (t->pos) {
    case OpenTable::Pos::PastEnd: return t->rows.size() + 1;
    case OpenTable::Pos::BeforeFirst: return 0;
    case OpenTable::Pos::Record: return t->currentPosition() + 1;
    }
    return 0;
}

int TableSession::recordCount() {
    Call c(*s_, "取记录数", true);
    OpenTable* t = c.table();
    std::string why;
    if (t && !ensureRows(*t, why)) {
        c.fail(t, why);
        return 0;
    }
    return t ? t->rows.size() : 0;
}

// ---- Fields -----------------------------------------------------------------------------------

namespace {
// The 0-based position of a named field; -1 once the failure is noted.
int fieldNamed(Call& c, const OpenTable* t, const std::string& name) {
    int i = t->meta.find(name);
    if (i < 0)
        c.fail(t, "字段“" + name + "”不存在");
    return i;
}

// The field at a 1-based position; nullptr once the failure is noted.
const FieldMeta* fieldAt(Call& c, const OpenTable* t, int pos1) {
    if (pos1 < 1 || pos1 > static_cast<int>(t->meta.fields.size())) {
        c.fail(t, "没有第 " + std::to_string(pos1) + " 个字段");
        return nullptr;
    }
    return &t->meta.fields[pos1 - 1];
}

// A failed read still hands back the field's empty value, so callers that ignore the error
// go on with something of the right kind.
Value currentValueAt(Call& c, OpenTable* t, int i) {
    std::string why;
    const Value* v = currentValue(*t, i, why);
    if (!v) {
        c.fail(t, why);
        return emptyOf(t->meta.fields[i].kind);
    }
    return *v;
}
}  // namespace

Value TableSession::read(const std::string& name) {
    Call c(*s_, "读字段", true);
    OpenTable* t = c.table();
    if (!t)
        return {};
    int i = fieldNamed(c, t, name);
    if (i < 0)
        return {};
    return currentValueAt(c, t, i);
}

Value TableSession::read(int pos1) {
    Call c(*s_, "读字段", true);
    OpenTable* t = c.table();
    if (!t)
        return {};
    if (!fieldAt(c, t, pos1))
        return {};
    return currentValueAt(c, t, pos1 - 1);
}

int TableSession::fieldCount() {
    Call c(*s_, "取字段数", true);
    OpenTable* t = c.table();
    return t ? static_cast<int>(t->meta.fields.size()) : 0;
}

std::string TableSession::fieldName(int pos1) {
    Call c(*s_, "取字段名", true);
    OpenTable* t = c.table();
    if (!t)
        return {};
    const FieldMeta* f = fieldAt(c, t, pos1);
    return f ? f->name : std::string();
}

FieldKind TableSession::fieldKind(int pos1) {
    Call c(*s_, "取字段类型", true);
    OpenTable* t = c.table();
    if (!t)
        return static_cast<FieldKind>(0);
    const FieldMeta* f = fieldAt(c, t, pos1);
    return f ? f->kind : static_cast<FieldKind>(0);
}

FieldKind TableSession::fieldKind(const std::string& name) {
    Call c(*s_, "取字段类型", true);
    OpenTable* t = c.table();
    if (!t)
        return static_cast<FieldKind>(0);
    int i = fieldNamed(c, t, name);
    return i >= 0 ? t->meta.fields[i].kind : static_cast<FieldKind>(0);
}

int TableSession::fieldWidth(int pos1) {
    Call c(*s_, "取字段宽度", true);
    OpenTable* t = c.table();
    if (!t)
        return 0;
    const FieldMeta* f = fieldAt(c, t, pos1);
    return f ? f->width : 0;
}

bool TableSession::hasField(const std::string& name) {
    Call c(*s_, "查字段", true);
    OpenTable* t = c.table();
    return t && t->meta.find(name) >= 0;
}

std::vector<FieldDef> TableSession::fields() {
    Call c(*s_, "取字段表", true);
    OpenTable* t = c.table();
    return t ? t->meta.defs() : std::vector<FieldDef>{};
}

// ---- Writes ------------------------------------------------------------------------------------

namespace {
// The cached copy of the current record is dropped before the write, so a failed write
// cannot leave stale values to be read back.
bool writeCurrent(Call& c, OpenTable* t, const std::vector<std::pair<int, Value>>& stored, const CutFields& cuts,
                  std::string& why) {
    t->cache.reset();
    t->ahead.forget(t->rowid);
    if (!updateRecord(*t, t->rowid, stored, why))
        return c.fail(t, why);
    t->session->cutFields = cuts.names();
    return true;
}
}  // namespace

bool TableSession::replace(const std::vector<std::pair<std::string, Value>>& values, Unknown unknown) {
    Call c(*s_, "修改记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::string why;
    if (!needLiveRecord(*t, why))
        return c.fail(t, why);
    std::vector<std::pair<int, Value>> stored;
    CutFields cuts(t->meta);
    for (const auto& [name, v] : values) {
        int i = t->meta.find(name);
        if (i < 0) {
            if (unknown == Unknown::Skip)
                continue;
            return c.fail(t, "字段“" + name + "”不存在");
        }
        Value out;
        if (!cuts.convert(i, v, out, why))
            return c.fail(t, why);
        stored.emplace_back(i, std::move(out));
    }
    return writeCurrent(c, t, stored, cuts, why);
}

bool TableSession::replaceAt(const std::vector<std::pair<int, Value>>& values) {
    Call c(*s_, "修改记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::string why;
    if (!needLiveRecord(*t, why))
        return c.fail(t, why);
    std::vector<std::pair<int, Value>> stored;
    CutFields cuts(t->meta);
    for (const auto& [pos1, v] : values) {
        if (!fieldAt(c, t, pos1))
            return false;
        Value out;
        if (!cuts.convert(pos1 - 1, v, out, why))
            return c.fail(t, why);
        stored.emplace_back(pos1 - 1, std::move(out));
    }
    return writeCurrent(c, t, stored, cuts, why);
}

bool TableSession::overwrite(const std::vector<std::optional<Value>>& byPosition) {
    Call c(*s_, "写入记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::string why;
    if (!needLiveRecord(*t, why))
        return c.fail(t, why);
    if (byPosition.size() > t->meta.fields.size())
        return c.fail(t, "值的个数多于字段数");
    std::vector<std::pair<int, Value>> stored;
    CutFields cuts(t->meta);
    for (size_t i = 0; i < byPosition.size(); ++i) {
        if (!byPosition[i])
            continue;
        Value out;
        if (!cuts.convert(static_cast<int>(i), *byPosition[i], out, why))
            return c.fail(t, why);
        stored.emplace_back(static_cast<int>(i), std::move(out));
    }
    return writeCurrent(c, t, stored, cuts, why);
}

namespace {
bool appendStored(OpenTable& t, std::vector<Value> stored, std::string& why) {
    RowId id = 0;
    if (!insertRecord(t, stored, id, why))
        return false;
    t.moveTo(id);
    t.cache = std::move(stored);
    t.cacheRowid = id;
    return true;
}
}  // namespace

bool TableSession::append(const std::vector<Value>& valuesInFieldOrder) {
    Call c(*s_, "追加记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    if (valuesInFieldOrder.size() > t->meta.fields.size())
        return c.fail(t, "值的个数（" + std::to_string(valuesInFieldOrder.size()) + "）多于字段数（" +
                             std::to_string(t->meta.fields.size()) + "）");
    std::string why;
    std::vector<Value> stored(t->meta.fields.size());
    CutFields cuts(t->meta);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i < valuesInFieldOrder.size()) {
            if (!cuts.convert(static_cast<int>(i), valuesInFieldOrder[i], stored[i], why))
                return c.fail(t, why);
        } else {
            stored[i] = emptyOf(t->meta.fields[i].kind);
        }
    }
    if (!appendStored(*t, std::move(stored), why))
        return c.fail(t, why);
    s_->cutFields = cuts.names();
    return true;
}

bool TableSession::appendBlank() {
    Call c(*s_, "追加空记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::vector<Value> stored;
    for (const auto& f : t->meta.fields)
        stored.push_back(emptyOf(f.kind));
    std::string why;
    if (!appendStored(*t, std::move(stored), why))
        return c.fail(t, why);
    return true;
}

bool TableSession::appendCurrentOf(const std::string& path) {
    Call c(*s_, "追加另一表的当前记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::string native = nativePath(path);
    auto it = s_->tables.find(fileKey(native));
    if (it == s_->tables.end())
        return c.fail(native, "表没有打开");
    OpenTable* src = it->second.get();
    std::string why;
    if (!src->refresh(why))
        return c.fail(src, why);
    const std::vector<Value>* values = currentValues(*src, why);
    if (!values)
        return c.fail(src, why);
    std::vector<Value> copy = *values;  // the source may be the target itself
    std::vector<Value> stored(t->meta.fields.size());
    CutFields cuts(t->meta);
    for (size_t i = 0; i < stored.size(); ++i) {
        int j = src->meta.find(t->meta.fields[i].name);
        if (j < 0) {
            stored[i] = emptyOf(t->meta.fields[i].kind);
        } else if (!cuts.convert(static_cast<int>(i), copy[j], stored[i], why)) {
            return c.fail(t, why);
        }
    }
    if (!appendStored(*t, std::move(stored), why))
        return c.fail(t, why);
    s_->cutFields = cuts.names();
    return true;
}

// ---- Find, delete, recall ------------------------------------------------------------------------

bool TableSession::find(const ConditionRoutine& cond) {
    Call c(*s_, "查找记录");
    OpenTable* t = c.table();
    if (!t)
        return false;
    if (t->pos == OpenTable::Pos::PastEnd)
        return false;
    RowId from = t->pos == OpenTable::Pos::Record ? t->rowid : 0;
    RowId hit = 0;
    bool found = false;
    std::string why;
    bool ok = scanTable(*s_, *t, from, false,
                        [&](const Row& row, RowId id) {
                            if (!matches(cond, row))
                                return true;
                            hit = id;
                            found = true;
                            return false;
                        },
                        why);
    t->cache.reset();
    if (!ok) {
        t->moveOff(OpenTable::Pos::PastEnd);
        return c.fail(t, why);
    }
    if (!found) {
        t->moveOff(OpenTable::Pos::PastEnd);
        return false;
    }
    t->moveTo(hit);
    return true;
}

bool TableSession::findFirst(const ConditionRoutine& cond) {
    {
        Call c(*s_, "查找记录");
        OpenTable* t = c.table();
        if (!t)
            return false;
        t->moveOff(OpenTable::Pos::BeforeFirst);
    }
    return find(cond);
}

namespace {
// Deleting and recalling differ only in which records they look at, the mark they set and
// whether the hits leave or join the live records' position index.
int markWhere(SessionState& s, const char* op, const ConditionRoutine& cond, bool deleting) {
    Call c(s, op);
    OpenTable* t = c.tableToWrite();
    if (!t)
        return -1;
    std::vector<RowId> hits;
    std::string why;
    if (!scanTable(s, *t, 0, !deleting,
                   [&](const Row& row, RowId id) {
                       if (matches(cond, row))
                           hits.push_back(id);
                       return true;
                   },
                   why)) {
        c.fail(t, why);
        return -1;
    }
    if (hits.empty())
        return 0;
    {
        WriteScope w(*t->conn, why);
        if (!w.ok() || !setMarked(*t, hits, deleting, why) || !w.commit(why)) {
            c.fail(t, why);
            return -1;
        }
    }
    if (!t->rowsValid) {
        // Nothing to keep current: the positions are taken when asked for.
    } else if (deleting) {
        for (RowId id : hits)
            t->rows.remove(id);
    } else {
        std::vector<RowId> live = t->rows.live(), rows;
        rows.reserve(live.size() + hits.size());
        std::merge(live.begin(), live.end(), hits.begin(), hits.end(), std::back_inserter(rows));
        t->rows.assign(std::move(rows));
    }
    t->cache.reset();
    return static_cast<int>(hits.size());
}
}  // namespace

int TableSession::deleteWhere(const ConditionRoutine& cond) { return markWhere(*s_, "删除记录", cond, true); }

bool TableSession::deleteCurrent() {
    Call c(*s_, "删除当前记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::string why;
    if (!needLiveRecord(*t, why))
        return c.fail(t, why);
    if (!setMarked(*t, {t->rowid}, true, why))
        return c.fail(t, why);
    if (t->rowsValid)
        t->rows.remove(t->rowid);
    t->cache.reset();
    t->ahead.forget(t->rowid);
    t->checked = false;  // the next read says the record is deleted
    return true;
}

int TableSession::recallWhere(const ConditionRoutine& cond) { return markWhere(*s_, "恢复记录", cond, false); }

bool TableSession::pack() {
    Call c(*s_, "压缩表");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    std::string why;
    if (!t->conn->exec("DELETE FROM " + t->table() + " WHERE \"__del\"<>0", why))
        return c.fail(t, why);
    return true;
}

bool TableSession::empty() {
    Call c(*s_, "清空表");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    std::string why;
    if (!t->conn->exec("DELETE FROM " + t->table(), why))
        return c.fail(t, why);
    t->rows.assign({});
    t->rowsValid = true;
    t->cache.reset();
    t->moveOff(OpenTable::Pos::PastEnd);
    return true;
}

// ---- Queries -------------------------------------------------------------------------------------

int TableSession::countWhere(const ConditionRoutine& cond) {
    Call c(*s_, "统计记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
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
        c.fail(t, why);
        return -1;
    }
    return n;
}

int TableSession::countWhereReading(const std::vector<std::string>& fields, const ConditionRoutine& cond) {
    Call c(*s_, "统计记录");
    OpenTable* t = c.table();
    if (!t)
        return -1;
    TableMeta read;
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
        Row row = read.row(st, number++);
        if (matches(cond, row))
            ++n;
    }
    if (rc != SQLITE_DONE) {
        c.fail(t, t->conn->errorText());
        return -1;
    }
    return n;
}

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
                       out.found = true;
                       return true;
                   },
                   why)) {
        c.fail(t, why);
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

int TableSession::replaceWhere(
    const ConditionRoutine& cond,
    const std::vector<std::pair<std::string, std::variant<Value, ValueRoutine>>>& values) {
    Call c(*s_, "成批修改");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return -1;
    std::string why;
    // Fixed values are converted once; routines per record.
    std::vector<int> positions;
    std::vector<std::optional<Value>> fixed;
    CutFields cuts(t->meta);
    for (const auto& [name, v] : values) {
        int i = fieldNamed(c, t, name);
        if (i < 0)
            return -1;
        positions.push_back(i);
        if (const Value* plain = std::get_if<Value>(&v)) {
            Value out;
            if (!cuts.convert(i, *plain, out, why)) {
                c.fail(t, why);
                return -1;
            }
            fixed.emplace_back(std::move(out));
        } else {
            fixed.emplace_back(std::nullopt);
        }
    }
    std::vector<std::pair<RowId, std::vector<std::pair<int, Value>>>> changes;
    bool convertOk = true;
    if (!scanTable(*s_, *t, 0, false,
                   [&](const Row& row, RowId id) {
                       if (!matches(cond, row))
                           return true;
                       std::vector<std::pair<int, Value>> set;
                       for (size_t k = 0; k < values.size(); ++k) {
                           if (fixed[k]) {
                               set.emplace_back(positions[k], *fixed[k]);
                               continue;
                           }
                           const auto& fn = std::get<ValueRoutine>(values[k].second);
                           Value out;
                           if (!fn || !cuts.convert(positions[k], fn(row), out, why)) {
                               if (!fn)
                                   why = "没有取值函数";
                               convertOk = false;
                               return false;
                           }
                           set.emplace_back(positions[k], std::move(out));
                       }
                       changes.emplace_back(id, std::move(set));
                       return true;
                   },
                   why) ||
        !convertOk) {
        c.fail(t, why);
        return -1;
    }
    if (changes.empty())
        return 0;  // nothing written, so nothing cut
    BigCache cache(*t->conn, t->schema, t->native);
    WriteScope w(*t->conn, why);
    if (!w.ok()) {
        c.fail(t, why);
        return -1;
    }
    for (const auto& [id, set] : changes)
        if (!updateRecord(*t, id, set, why)) {
            c.fail(t, why);
            return -1;
        }
    if (!w.commit(why)) {
        c.fail(t, why);
        return -1;
    }
    t->cache.reset();
    s_->cutFields = cuts.names();
    return static_cast<int>(changes.size());
}

// ---- Structure and password -------------------------------------------------------------------

bool TableSession::setPassword(const std::string& password) {
    Call c(*s_, "设置表密码");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    std::string why;
    if (!saveVerifier(*t->conn, t->schema, t->meta, password, why))
        return c.fail(t, why);
    t->password = password;
    return true;
}

bool TableSession::renameField(const std::string& oldName, const std::string& newName) {
    Call c(*s_, "更改字段名");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    int i = fieldNamed(c, t, oldName);
    if (i < 0)
        return false;
    if (!validName(newName))
        return c.fail(t, "字段名“" + newName + "”不能使用");
    int other = t->meta.find(newName);
    if (other >= 0 && other != i)
        return c.fail(t, "字段名“" + newName + "”已经存在");
    std::string why;
    sqlite3_stmt* st = t->conn->prepare(
        "UPDATE " + quoteId(t->schema) + ".\"__meta\" SET \"name\"=? WHERE \"key\"='field' AND \"pos\"=?", why);
    if (!st)
        return c.fail(t, why);
    StmtUse use(st);
    sqlite3_bind_text(st, 1, newName.data(), static_cast<int>(newName.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, i);
    if (sqlite3_step(st) != SQLITE_DONE)
        return c.fail(t, t->conn->errorText());
    t->meta.fields[i].name = newName;
    t->meta.rebuildNames();
    return true;
}

bool TableSession::widenToMemo(const std::string& field) {
    Call c(*s_, "更改字段类型");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    int i = fieldNamed(c, t, field);
    if (i < 0)
        return false;
    FieldMeta& f = t->meta.fields[i];
    if (f.kind == FieldKind::Memo)
        return true;
    if (f.kind != FieldKind::Text)
        return c.fail(t, "字段“" + field + "”不是文本字段");
    // Text and memo values are stored alike; only the field's kind in the structure changes.
    std::string why;
    sqlite3_stmt* st = t->conn->prepare("UPDATE " + quoteId(t->schema) +
                                            ".\"__meta\" SET \"kind\"=?,\"width\"=0 WHERE \"key\"='field' AND \"pos\"=?",
                                        why);
    if (!st)
        return c.fail(t, why);
    StmtUse use(st);
    sqlite3_bind_int(st, 1, static_cast<int>(FieldKind::Memo));
    sqlite3_bind_int(st, 2, i);
    if (sqlite3_step(st) != SQLITE_DONE)
        return c.fail(t, t->conn->errorText());
    f.kind = FieldKind::Memo;
    f.width = 0;
    writeMemoMarker(t->native);
    return true;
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
