// Open tables of every session, and what happens to them when a file operation replaces or
// deletes their files.

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

Value Row::get(const std::string& name) const {
    if (!meta_)
        return {};
    return get(meta_->find(name) + 1);
}

Value Row::get(int pos1) const {
    if (!meta_ || pos1 < 1 || pos1 > static_cast<int>(meta_->fields.size()))
        return {};
    if (stmt_)
        return detail::decodeColumn(stmt_, pos1, meta_->fields[pos1 - 1].kind);
    if (args_)
        return detail::decodeValue(args_[pos1 - 1], meta_->fields[pos1 - 1].kind);
    if (values_)
        return (*values_)[pos1 - 1];
    return {};
}

std::string_view Row::textAt(int pos1) const {
    if (stmt_ && pos1 >= 1 && pos1 <= static_cast<int>(meta_->fields.size())) {
        const FieldKind kind = meta_->fields[pos1 - 1].kind;
        if (kind == FieldKind::Text || kind == FieldKind::Memo) {
            // The bytes decodeColumn would copy.
            const unsigned char* t = sqlite3_column_text(stmt_, pos1);
            return t ? std::string_view(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, pos1))
                     : std::string_view();
        }
    }
    if (args_ && pos1 >= 1 && pos1 <= static_cast<int>(meta_->fields.size())) {
        const FieldKind kind = meta_->fields[pos1 - 1].kind;
        if (kind == FieldKind::Text || kind == FieldKind::Memo) {
            const unsigned char* t = sqlite3_value_text(args_[pos1 - 1]);
            return t ? std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(args_[pos1 - 1]))
                     : std::string_view();
        }
    }
    if (values_ && pos1 >= 1 && pos1 <= static_cast<int>(values_->size()))
        if (const std::string* held = (*values_)[pos1 - 1].rawText()) return *held;
    text_ = get(pos1).text();
    return text_;
}

double Row::numberAt(int pos1) const {
    if (stmt_ && pos1 >= 1 && pos1 <= static_cast<int>(meta_->fields.size())) {
        switch (meta_->fields[pos1 - 1].kind) {
        case FieldKind::Double: return sqlite3_column_double(stmt_, pos1);
        case FieldKind::Int32: {
            const sqlite3_int64 x = sqlite3_column_int64(stmt_, pos1);
            return static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x);
        }
        default: break;
        }
    }
    if (args_ && pos1 >= 1 && pos1 <= static_cast<int>(meta_->fields.size())) {
        switch (meta_->fields[pos1 - 1].kind) {
        case FieldKind::Double: return sqlite3_value_double(args_[pos1 - 1]);
        case FieldKind::Int32: {
            const sqlite3_int64 x = sqlite3_value_int64(args_[pos1 - 1]);
            return static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x);
        }
        default: break;
        }
    }
    return get(pos1).number();
}

bool Row::logicalAt(int pos1) const {
    if (stmt_ && pos1 >= 1 && pos1 <= static_cast<int>(meta_->fields.size()) &&
        meta_->fields[pos1 - 1].kind == FieldKind::Logical)
        return sqlite3_column_int(stmt_, pos1) != 0;
    if (args_ && pos1 >= 1 && pos1 <= static_cast<int>(meta_->fields.size()) &&
        meta_->fields[pos1 - 1].kind == FieldKind::Logical)
        return sqlite3_value_int(args_[pos1 - 1]) != 0;
    return get(pos1).logical();
}

bool Row::has(const std::string& name) const { return meta_ && meta_->find(name) >= 0; }

int Row::position(const std::string& name) const { return meta_ ? meta_->find(name) + 1 : 0; }

namespace detail {

Row TableMeta::row(sqlite3_stmt* stmt, int recordNumber) const {
    Row r;
    r.meta_ = this;
    r.stmt_ = stmt;
    r.recordNumber_ = recordNumber;
    return r;
}

Row TableMeta::row(sqlite3_value** args, int recordNumber) const {
    Row r;
    r.meta_ = this;
    r.args_ = args;
    r.recordNumber_ = recordNumber;
    return r;
}

Row TableMeta::row(const std::vector<Value>* values, int recordNumber) const {
    Row r;
    r.meta_ = this;
    r.values_ = values;
    r.recordNumber_ = recordNumber;
    return r;
}

std::string fileKey(const std::string& nativePath) { return asciiLower(nativePath); }

// ---- OpenTable ----------------------------------------------------------------------------------

bool readSchemaVersion(Conn& conn, const std::string& schema, sqlite3_int64& out, std::string& why) {
    sqlite3_stmt* s = conn.prepare("PRAGMA " + quoteId(schema) + ".data_version", why);
    if (!s)
        return false;
    StmtUse use(s);
    if (sqlite3_step(s) != SQLITE_ROW) {
        why = conn.errorText();
        return false;
    }
    out = sqlite3_column_int64(s, 0);
    return true;
}

bool OpenTable::readDataVersion(sqlite3_int64& out) {
    std::string why;
    sqlite3_stmt* s = conn->prepare("PRAGMA " + quoteId(schema) + ".data_version", why);
    if (!s)
        return false;
    StmtUse use(s);
    if (sqlite3_step(s) != SQLITE_ROW)
        return false;
    out = sqlite3_column_int64(s, 0);
    // The statement holds the shared lock until it is reset, so no commit can come between the
    // version and the counter.
    counterKnown = !inTransaction() && conn->readChangeCounter(counter);
    return true;
}

bool OpenTable::readCounter(std::uint32_t& out) { return !inTransaction() && conn && conn->readChangeCounter(out); }

bool OpenTable::rebuildRows(std::string& why) {
    sqlite3_stmt* s = conn->prepare("SELECT \"__rid\" FROM " + table() + " WHERE \"__del\"=0 ORDER BY \"__rid\"", why);
    if (!s)
        return false;
    StmtUse use(s);
    std::vector<RowId> live;
    live.reserve(static_cast<size_t>(rows.size()));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        live.push_back(sqlite3_column_int64(s, 0));
    if (rc != SQLITE_DONE) {
        why = conn->errorText();
        rows.clear();
        rowsValid = false;
        return false;
    }
    rows.assign(std::move(live));
    rowsValid = true;
    return true;
}

bool OpenTable::isLive(RowId id) {
    if (rowsValid)
        return rows.contains(id);
    if (!conn)
        return false;
    std::string why;
    sqlite3_stmt* s = conn->prepare("SELECT 1 FROM " + table() + " WHERE \"__rid\"=? AND \"__del\"=0", why);
    if (!s)
        return false;
    StmtUse use(s);
    sqlite3_bind_int64(s, 1, id);
    return sqlite3_step(s) == SQLITE_ROW;
}

bool OpenTable::refresh(std::string& why, bool light) {
    if (!broken.empty()) {
        why = broken;
        return false;
    }
    if (!conn) {
        // Left without a connection by a transaction it was opened in.
        if (!reopenTable(*this, why))
            return false;
        if (pos == Pos::Record && !isLive(rowid))
            moveOff(Pos::PastEnd);
    }
    const std::uint64_t epoch = Registry::instance().epoch;
    if (light && seenEpoch == epoch)
        return true;
    seenEpoch = epoch;
    // Nobody else can commit to a file while this connection holds its transaction open (a batch
    // holds its read lock from its first check on).
    if (inTransaction() || (batchDepth > 0 && batchChecked))
        return true;
    sqlite3_int64 v = -1;
    if (!readDataVersion(v)) {
        why = conn->errorText();
        return false;
    }
    batchChecked = batchDepth > 0;
    if (v == dataVersion)
        return true;
    // Another connection committed: the structure may have changed too (a renamed field), and
    // the positions are taken again only when something asks for them.
    TableMeta fresh;
    if (!loadTypedMeta(*conn, schema, fresh, why))
        return false;
    meta = std::move(fresh);
    if (activeIndex >= static_cast<int>(meta.indexes.size()))
        activeIndex = -1;
    rows.clear();
    rowsValid = false;
    invalidate();
    dataVersion = v;
    if (pos == Pos::Record && !isLive(rowid))
        moveOff(Pos::PastEnd);
    return true;
}

namespace {
void refreshSqlTexts(OpenTable& t) {
    std::string key = t.schema + "#" + std::to_string(t.meta.fields.size());
    if (key == t.sqlFor)
        return;
    t.sqlFor = key;
    t.insertCache = insertSql(t.schema, static_cast<int>(t.meta.fields.size()));
    t.selectCache = selectAllSql(t.schema, t.meta);
}
}  // namespace

const std::string& OpenTable::insertText() {
    refreshSqlTexts(*this);
    return insertCache;
}

const std::string& OpenTable::selectText() {
    refreshSqlTexts(*this);
    return selectCache;
}


namespace {
// The identity of the file behind schema `schema` of `conn`, with the commit counter SQLite keeps
// in its header (bytes 24..27). Read through SQLite's own file handle: opening a second descriptor
// on the file and closing it would drop SQLite's locks.
bool fileIdentity(const std::string& native, Conn& conn, const char* schema, Registry::FileIdentity& out) {
    struct stat st;
    std::uint32_t v[4];
    if (::stat(native.c_str(), &st) != 0 || !conn.readFileVersion(v, schema))
        return false;
    auto ns = [](const struct timespec& t) {
        return static_cast<std::uint64_t>(t.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(t.tv_nsec);
    };
    auto pair = [](std::uint32_t hi, std::uint32_t lo) { return std::uint64_t{hi} << 32 | lo; };
    out = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
           static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim), pair(v[0], v[1]),
           pair(v[2], v[3])};
    return true;
}

bool fileIdentity(OpenTable& t, Registry::FileIdentity& out) { return fileIdentity(t.native, *t.conn, "main", out); }
}  // namespace

}  // namespace detail

namespace detail {

std::string identityStamp(const Registry::FileIdentity& identity) {
    std::string stamp;
    for (std::uint64_t word : identity)
        stamp += std::to_string(word) + ".";
    return stamp;
}

bool heldFileIdentity(const std::string& native, Conn& conn, Registry::FileIdentity& out) {
    return fileIdentity(native, conn, "main", out);
}

std::string heldFileStamp(const std::string& native, Conn& conn) {
    Registry::FileIdentity identity;
    if (!fileIdentity(native, conn, "main", identity))
        return {};
    return identityStamp(identity);
}

}  // namespace detail

std::string tableFileStamp(const std::string& path) {
    using namespace detail;
    const std::string native = nativePath(path);
    Conn conn;
    std::string why, ignore;
    // A statement on the file takes its read lock: no commit is halfway while the stamp is read.
    if (!conn.open(native, why) || !conn.exec("BEGIN", why))
        return {};
    sqlite3_stmt* st = conn.prepare("SELECT count(*) FROM \"__meta\"", why);
    const bool locked = st && sqlite3_step(st) == SQLITE_ROW;
    const std::string stamp = locked ? heldFileStamp(native, conn) : std::string();
    if (st)
        sqlite3_reset(st);
    conn.exec("COMMIT", ignore);
    return stamp;
}

namespace detail {

bool reopenTable(OpenTable& t, std::string& why, RowId* front) {
    // Positions a finished transaction left (with the file's counter as of its commit) still hold
    // when nobody has committed to the file since.
    const bool mayKeep = t.rowsValid && t.counterKnown;
    const std::uint32_t keptCounter = t.counter;
    RowIndex kept;
    if (mayKeep)
        kept = std::move(t.rows);
    t.invalidate();
    t.rows.clear();
    t.rowsValid = false;
    t.counterKnown = false;
    std::unique_ptr<Conn> conn;
    std::string ignore;
    auto fail = [&] {
        conn->exec("ROLLBACK", ignore);
        return false;
    };
    sqlite3_int64 version = -1;
    std::uint32_t counter = 0;
    bool counted = false;
    TableMeta meta;
    // A file of the untyped layout is converted first and then opened as it is now.
    for (bool converted = false;; converted = true) {
        conn = std::make_unique<Conn>();
        if (!conn->open(t.native, why))
            return false;
        // One read transaction for the version, the structure and the first record: they agree
        // with each other, and the file is locked and checked once instead of per statement. The
        // version comes first, since its statement takes the lock. The positions wait until
        // something needs them, so the open costs the same at any size of the table.
        if (!conn->exec("BEGIN", why))
            return false;
        if (!readSchemaVersion(*conn, "main", version, why))
            return fail();
        counted = conn->readChangeCounter(counter);
        Registry::FileIdentity identity;
        const bool known = counted && fileIdentity(t.native, *conn, "main", identity);
        if (!known || !Registry::instance().cachedMeta(t.key, identity, meta)) {
            if (!loadMeta(*conn, "main", meta, why))
                return fail();
            if (known && meta.layout == kTypedLayout)
                Registry::instance().keepMeta(t.key, identity, meta);
        }
        // Before anything is written to the file: a wrong password converts nothing and makes no
        // key index.
        if (!passwordMatches(meta, t.password)) {
            why = "密码错误";
            return fail();
        }
        if (meta.layout == kTypedLayout)
            break;
        fail();
        conn.reset();
        if (converted) {
            why = "文件的格式无法转换";
            return false;
        }
        if (!convertTableFile(t.native, why))
            return false;
    }
    t.own = std::move(conn);
    t.conn = t.own.get();
    t.schema = "main";
    t.meta = std::move(meta);
    t.wanted.assign(t.meta.fields.size(), 0);
    if (t.activeIndex >= static_cast<int>(t.meta.indexes.size()))
        t.activeIndex = -1;
    t.dataVersion = version;
    t.counter = counter;
    t.counterKnown = counted;
    bool ok = true;
    if (front) {
        // The first live record, decoded under the same lock in the same statement: an open is
        // most often followed by a read of it, which then takes no lock of its own.
        *front = 0;
        sqlite3_stmt* st =
            t.conn->prepare(t.selectText() + " WHERE \"__del\"=0 ORDER BY \"__rid\" LIMIT 1", why);
        ok = st != nullptr;
        if (ok) {
            StmtUse use(st);
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                *front = sqlite3_column_int64(st, 0);
                std::vector<Value> values;
                values.reserve(t.meta.fields.size());
                for (size_t i = 0; i < t.meta.fields.size(); ++i)
                    values.push_back(decodeColumn(st, static_cast<int>(i) + 1, t.meta.fields[i].kind));
                t.cache = std::move(values);
                t.cacheRowid = *front;
                t.cacheToCheck = true;
            } else if (rc != SQLITE_DONE) {
                why = t.conn->errorText();
                ok = false;
            }
        }
    }
    t.conn->exec("COMMIT", ignore);
    if (!ok) {
        if (why.empty())
            why = t.conn->errorText();
        return false;
    }
    // Only now that the password has been checked: the file's declared key indexes.
    makeDeclaredKeys(*t.conn, t.native, &t.meta);
    t.seenEpoch = Registry::instance().epoch;
    t.broken.clear();
    if (mayKeep && t.counterKnown && t.counter == keptCounter) {
        t.rows = std::move(kept);
        t.rowsValid = true;
    }
    return true;
}

bool ensureRows(OpenTable& t, std::string& why) {
    if (t.rowsValid)
        return true;
    if (!t.conn && !reopenTable(t, why))
        return false;
    if (t.holdsFile() || !sqlite3_get_autocommit(t.conn->db()))
        return t.rebuildRows(why);  // the running transaction, batch or savepoint already agrees with itself
    // One read transaction for the version, the file's identity and the positions.
    if (!t.conn->exec("BEGIN", why))
        return false;
    std::string ignore;
    sqlite3_int64 v = -1;
    bool ok = t.readDataVersion(v);
    if (ok && v != t.dataVersion) {
        // Committed meanwhile by another program: what refresh would have found.
        TableMeta fresh;
        ok = loadTypedMeta(*t.conn, t.schema, fresh, why);
        if (ok) {
            t.meta = std::move(fresh);
            if (t.activeIndex >= static_cast<int>(t.meta.indexes.size()))
                t.activeIndex = -1;
            t.invalidate();
            t.dataVersion = v;
        }
    }
    // The file's identity and commit counter say whether positions taken at an earlier open of
    // it still hold: most tables are opened again and again unchanged.
    Registry::RowsSnapshot snap;
    bool known = ok && fileIdentity(t, snap.identity);
    const Registry::RowsSnapshot* old = known ? Registry::instance().snapshot(t.key) : nullptr;
    if (ok && old && old->identity == snap.identity) {
        t.rows.assign(old->rows);
        t.rowsValid = true;
    } else if (ok) {
        ok = t.rebuildRows(why);
        if (ok && known) {
            snap.rows = t.rows.live();
            Registry::instance().keepSnapshot(t.key, std::move(snap));
        }
    }
    t.conn->exec("COMMIT", ignore);
    if (!ok) {
        if (why.empty())
            why = t.conn->errorText();
        return false;
    }
    if (t.pos == OpenTable::Pos::Record && !t.rows.contains(t.rowid))
        t.moveOff(OpenTable::Pos::PastEnd);
    return true;
}

bool endRecord(OpenTable& t, bool front, RowId& id, std::string& why) {
    id = 0;
    if (t.rowsValid) {
        if (!t.rows.empty())
            id = front ? t.rows.front() : t.rows.back();
        return true;
    }
    sqlite3_stmt* s = t.conn->prepare("SELECT \"__rid\" FROM " + t.table() + " WHERE \"__del\"=0 ORDER BY \"__rid\"" +
                                          (front ? "" : " DESC") + " LIMIT 1",
                                      why);
    if (!s)
        return false;
    StmtUse use(s);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        id = sqlite3_column_int64(s, 0);
    else if (rc != SQLITE_DONE) {
        why = t.conn->errorText();
        return false;
    }
    return true;
}

bool stepRecord(OpenTable& t, RowId from, bool forward, RowId& id, std::string& why) {
    id = 0;
    sqlite3_stmt* s = t.conn->prepare(std::string("SELECT ") + (forward ? "min" : "max") + "(\"__rid\") FROM " +
                                          t.table() + " WHERE \"__del\"=0 AND \"__rid\"" + (forward ? ">" : "<") + "?",
                                      why);
    if (!s)
        return false;
    StmtUse use(s);
    sqlite3_bind_int64(s, 1, from);
    if (sqlite3_step(s) != SQLITE_ROW) {
        why = t.conn->errorText();
        return false;
    }
    if (sqlite3_column_type(s, 0) != SQLITE_NULL)
        id = sqlite3_column_int64(s, 0);
    return true;
}

void closeHandle(OpenTable& t) {
    t.invalidate();
    t.rowsValid = false;
    t.counterKnown = false;
    if (t.conn == t.own.get())
        t.conn = nullptr;
    t.own.reset();
}

// ---- Sessions and transactions --------------------------------------------------------------------

std::string SessionState::keyOf(const std::string& path) {
    const std::string root = dataRoot();
    if (root != keysRoot) {
        keyOfPath.clear();
        keysRoot = root;
    }
    if (const auto it = keyOfPath.find(path); it != keyOfPath.end() && tables.count(it->second))
        return it->second;
    std::string key = fileKey(nativePath(path));
    if (tables.count(key))
        keyOfPath[path] = key;
    else
        keyOfPath.erase(path);
    return key;
}

void SessionState::removeTable(const std::string& key) {
    auto it = tables.find(key);
    if (it == tables.end())
        return;
    OpenTable* t = it->second.get();
    if (t->batchDepth > 0 && t->own && t->conn == t->own.get()) {
        std::string ignore;
        t->own->exec("ROLLBACK", ignore);
        Registry::instance().bump();
    }
    // A member closed inside the transaction hands its structure on to the next open of it there,
    // which then need not read it again.
    if (tx && t->inTransaction())
        if (TxState::Member* m = tx->member(key))
            m->meta = t->meta;
    Registry::instance().remove(t);
    if (current == t)
        current = nullptr;
    tables.erase(it);
}

const TxState::Member* TxState::member(const std::string& key) const {
    for (const auto& m : members)
        if (m.key == key)
            return &m;
    return nullptr;
}

TxState::Member* TxState::member(const std::string& key) {
    for (auto& m : members)
        if (m.key == key)
            return &m;
    return nullptr;
}

// ---- Registry ---------------------------------------------------------------------------------

Registry& Registry::instance() {
    static Registry* reg = [] {
        auto* r = new Registry;  // lives as long as the process; file operations may run at exit
        setFileWatcher(r);
        return r;
    }();
    return *reg;
}

const Registry::RowsSnapshot* Registry::snapshot(const std::string& key) const {
    auto it = snapshots_.find(key);
    return it == snapshots_.end() ? nullptr : &it->second;
}

void Registry::keepSnapshot(const std::string& key, RowsSnapshot snap) {
    // A handful of files is all the reuse needs; large tables are not worth keeping twice.
    if (snap.rows.size() > 200000)
        return;
    if (snapshots_.size() >= 64 && !snapshots_.count(key))
        snapshots_.clear();
    snapshots_[key] = std::move(snap);
}

bool Registry::cachedMeta(const std::string& key, const FileIdentity& identity, TableMeta& out) const {
    auto it = metas_.find(key);
    if (it == metas_.end() || it->second.identity != identity)
        return false;
    out = it->second.meta;
    return true;
}

void Registry::keepMeta(const std::string& key, const FileIdentity& identity, const TableMeta& meta) {
    if (metas_.size() >= 256 && !metas_.count(key))
        metas_.clear();
    MetaSnapshot& m = metas_[key];
    m.identity = identity;
    m.meta = meta;
}

void Registry::add(OpenTable* t) { open_[t->key].push_back(t); }

void Registry::remove(OpenTable* t) {
    auto it = open_.find(t->key);
    if (it == open_.end())
        return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
    if (v.empty())
        open_.erase(it);
}

void Registry::beginTx(const std::vector<std::string>& keys) {
    for (const auto& k : keys)
        ++tx_[k];
}

void Registry::endTx(const std::vector<std::string>& keys) {
    for (const auto& k : keys) {
        auto it = tx_.find(k);
        if (it != tx_.end() && --it->second <= 0)
            tx_.erase(it);
    }
}

bool Registry::inTx(const std::string& key) const { return tx_.count(key) > 0; }

bool Registry::busy(const std::string& key) const {
    if (inTx(key))
        return true;
    auto it = open_.find(key);
    if (it == open_.end())
        return false;
    for (const OpenTable* t : it->second)
        if (t->batchDepth > 0)
            return true;
    return false;
}

bool Registry::beforeReplace(const std::string& nativePath) {
    std::string key = fileKey(nativePath);
    if (busy(key))
        return false;
    dropIdleReading(key);
    auto it = open_.find(key);
    if (it != open_.end())
        for (OpenTable* t : it->second)
            closeHandle(*t);
    return true;
}

void Registry::forget(const std::string& key) {
    snapshots_.erase(key);
    metas_.erase(key);
    dropIdleReading(key);
}

// Few files are read again and again (a ledger's or a statement's voucher store): a handful of
// idle connections covers them without holding many descriptors open.
constexpr size_t kIdleReadings = 4;

Registry::IdleReading Registry::takeIdleReading(const std::string& key) {
    for (auto it = idle_.begin(); it != idle_.end(); ++it)
        if (it->first == key) {
            IdleReading out = std::move(it->second);
            idle_.erase(it);
            return out;
        }
    return {};
}

void Registry::dropIdleReading(const std::string& key) {
    std::erase_if(idle_, [&](const auto& e) { return e.first == key; });
}

void Registry::keepIdleReading(const std::string& key, IdleReading idle) {
    dropIdleReading(key);
    if (idle_.size() >= kIdleReadings)
        idle_.erase(idle_.begin());
    idle_.emplace_back(key, std::move(idle));
}

void Registry::afterReplace(const std::string& nativePath) {
    bump();
    forget(fileKey(nativePath));
    auto it = open_.find(fileKey(nativePath));
    if (it == open_.end())
        return;
    for (OpenTable* t : it->second) {
        // The table stays open on the new content, with no current record.
        std::string why;
        if (!reopenTable(*t, why))
            t->broken = why.empty() ? "文件已被替换，无法重新打开" : why;
        t->moveOff(OpenTable::Pos::PastEnd);
    }
}

void Registry::beforeDelete(const std::string& nativePath) {
    bump();
    forget(fileKey(nativePath));
    auto it = open_.find(fileKey(nativePath));
    if (it == open_.end())
        return;
    std::vector<OpenTable*> victims = it->second;
    for (OpenTable* t : victims)
        t->session->removeTable(t->key);
}

bool Registry::mayDelete(const std::string& nativePath) { return !busy(fileKey(nativePath)); }

}  // namespace detail
}  // namespace rt
