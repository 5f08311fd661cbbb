// TableReading: one consistent read of a table file, its walks and its copy.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

struct TableReading::State {
    std::unique_ptr<detail::Conn> conn;  // holds the file's read lock from open to the end
    detail::TableMeta meta;
    detail::Registry::FileIdentity identity = {};
    long long schema = 0;  // PRAGMA schema_version in this reading
    bool mapped = false;   // the file is read through a memory map
    std::string native, key, stamp;
    std::string password;  // the one the file's verifier took
    std::vector<detail::ReadProjection> projections;  // of `meta`, kept for the next reading
    bool stampDue = false;  // the stamp is made when first asked for: most readings never ask
    bool healthy = true;  // no failure seen: the connection may serve the next reading
};

namespace {

// The lists of fields a reading keeps made for the next one: a window reads a few.
constexpr size_t kKeptProjections = 8;

// A connection of its own on the file, with the functions the stored tests call. The file's
// declared key indexes are made once its password is known to be right.
std::unique_ptr<detail::Conn> openReadingConn(const std::string& native, std::string& err) {
    auto conn = std::make_unique<detail::Conn>();
    if (!conn->open(native, err))
        return nullptr;
    return conn;
}

// Runs a statement without values through the connection's kept statements: a reading begins
// and ends a transaction each time, and a window may read at every keystroke, so neither is
// parsed again.
bool runKept(detail::Conn& conn, const char* sql, std::string& err) {
    sqlite3_stmt* st = conn.prepare(sql, err);
    if (!st)
        return false;
    detail::StmtUse use(st, true);  // it has no values to clear
    if (sqlite3_step(st) == SQLITE_DONE)
        return true;
    err = conn.errorText();
    return false;
}

// Takes the file's read lock in the connection's new transaction: the first statement that reads
// the file takes it, and it is held until the transaction ends, so no commit lands between the
// stamp and the last record read. `schema`: the file's schema version.
bool beginReading(detail::Conn& conn, long long& schema, std::string& err) {
    if (!runKept(conn, "BEGIN", err))
        return false;
    sqlite3_stmt* st = conn.prepare("PRAGMA main.schema_version", err);
    if (!st)
        return false;
    detail::StmtUse use(st, true);
    if (sqlite3_step(st) != SQLITE_ROW) {
        err = conn.errorText();
        return false;
    }
    schema = sqlite3_column_int64(st, 0);
    return true;
}

// A file below this many bytes is read as fast from the connection's own cache of its pages.
constexpr std::uint64_t kMappedFloorBytes = 1u << 20;

// Whether a walk with `tests` over a file of `bytes` bytes with the key indexes `keys` (their
// columns) may read enough of it to read it through a memory map: the file is big, and no key has
// two or more of its leading fields fixed to one value each by the tests. One such field leaves a
// share as large as a year of a store that keeps years; two leave a month of it or less. This is
// what the program knows of the walk, where the text of SQLite's plan is meant for people.
bool readsMuchOf(std::uint64_t bytes, const detail::TableMeta& meta, const std::vector<std::vector<int>>& keys,
                 const std::vector<StoredTest>& tests) {
    if (bytes < kMappedFloorBytes) return false;
    std::vector<char> fixed(meta.fields.size(), 0);
    for (const StoredTest& t : tests) {
        const int pos = meta.find(t.field);
        if (pos < 0) continue;
        const FieldKind kind = meta.fields[pos].kind;
        if (t.kind == StoredTest::Kind::TextIs || (t.kind == StoredTest::Kind::NumberIs && kind == FieldKind::Int32))
            fixed[pos] = 1;
    }
    for (const auto& key : keys) {
        size_t lead = 0;
        while (lead < key.size() && key[lead] >= 0 && key[lead] < static_cast<int>(fixed.size()) && fixed[key[lead]])
            ++lead;
        if (lead >= 2) return false;
    }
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
    Registry& registry = Registry::instance();
    std::string err;
    // The connection the last reading of the file left, while the path still names the file it
    // read. Its cache of the file holds only while the header words SQLite checks are unchanged:
    // a file that changed on disk with those words kept was written past SQLite, and is read
    // through a new connection. So is one whose structure changed (an index dropped by another
    // program, say): a new connection makes the file's declared key indexes again.
    bool metaKept = false;  // the structure the last reading read holds: nobody wrote the file since
    bool passwordKept = false;  // ... and the same password opened it
    const auto takeIdle = [&](Registry::IdleReading& idle, const std::string& native) {
        std::string ignore;
        Registry::FileIdentity now;
        const bool same = beginReading(*idle.conn, s_->schema, ignore) && s_->schema == idle.schema &&
                          heldFileIdentity(native, *idle.conn, now) && stillReadsTheFile(idle.identity, now);
        if (!same) {
            idle.conn->exec("ROLLBACK", ignore);
            idle.conn.reset();
            return false;
        }
        s_->conn = std::move(idle.conn);
        s_->mapped = idle.mapped;
        metaKept = now == idle.identity && idle.meta.layout == kTypedLayout;
        if (metaKept) {
            s_->meta = std::move(idle.meta);
            s_->projections = std::move(idle.projections);
            passwordKept = idle.password == password;
        }
        s_->identity = now;
        return true;
    };
    // A path read again is mostly spelt as the last reading's was: the stat of the file that
    // tells the connection still reads it also tells the spelt path exists, which is the path
    // nativePath would resolve it to, so the path is resolved only when that fails.
    std::string native = spelledNativePath(path);
    std::string key;  // of `native`, made once: a reading read at every keystroke makes it twice a keystroke
    Registry::IdleReading idle;
    if (!native.empty()) {
        key = fileKey(native);
        idle = registry.takeIdleReading(key);
        if (!(idle.conn && idle.native == native && takeIdle(idle, native)))
            native.clear();
    }
    if (native.empty()) {
        native = nativePath(path);
        key = fileKey(native);
        if (!idle.conn || fileKey(idle.native) != key)
            idle = registry.takeIdleReading(key);
        if (idle.conn && idle.native == native)
            takeIdle(idle, native);
    }
    s_->native = native;
    s_->key = std::move(key);
    // A file of the untyped layout is converted first and then read as it is now.
    // A reused connection is in its reading already, and made the keys when it was new.
    bool begun = s_->conn != nullptr;
    bool keyed = begun;
    for (bool converted = false;;) {
        bool known = begun;
        if (!s_->conn)
            s_->conn = openReadingConn(native, err);
        if (!begun) {
            if (!s_->conn || !beginReading(*s_->conn, s_->schema, err)) {
                s_->healthy = false;
                error_ = err.empty() ? "无法读取" : err;
                return;
            }
            begun = true;
            known = heldFileIdentity(native, *s_->conn, s_->identity);
        }
        // The structure as the last open of this very state of the file read it, or read now.
        if (!metaKept && (!known || !registry.cachedMeta(s_->key, s_->identity, s_->meta))) {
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
        // Before anything is written to the file: a wrong password converts nothing and makes no
        // key index.
        if (!passwordKept && !passwordMatches(s_->meta, password)) {
            error_ = "密码错误";
            return;
        }
        std::string ignore;
        if (s_->meta.layout == kTypedLayout && !keyed && !declaredKeyIndexes(native).empty()) {
            // The keys are made outside the reading's transaction, which then starts again on the
            // file as they left it.
            keyed = true;
            s_->conn->exec("ROLLBACK", ignore);
            makeDeclaredKeys(*s_->conn, native, &s_->meta);
            begun = false;
            continue;
        }
        if (s_->meta.layout == kTypedLayout)
            break;
        s_->conn->exec("ROLLBACK", ignore);
        s_->conn.reset();
        begun = false;
        s_->healthy = false;
        if (converted) {
            error_ = "文件的格式无法转换";
            return;
        }
        if (!convertTableFile(native, err)) {
            error_ = err;
            return;
        }
        converted = true;
        s_->healthy = true;
    }
    s_->stampDue = true;
    s_->password = password;
    ok_ = true;
}

// A connection keeps the statements of the walks it ran; one that gathered this many is closed
// rather than kept.
constexpr size_t kKeptReadingStatements = 32;

TableReading::~TableReading() {
    if (!s_->conn || !s_->conn->db())
        return;
    std::string ignore;
    const bool ended = runKept(*s_->conn, "COMMIT", ignore);
    if (ended && ok_ && s_->healthy && s_->conn->keptStatements() <= kKeptReadingStatements)
        detail::Registry::instance().keepIdleReading(
            s_->key, {std::move(s_->conn), s_->identity, s_->schema, s_->mapped, std::move(s_->meta), s_->native,
                      std::move(s_->password), std::move(s_->projections)});
}

const std::string& TableReading::stamp() const {
    if (s_->stampDue) {
        s_->stamp = detail::identityStamp(s_->identity);
        s_->stampDue = false;
    }
    return s_->stamp;
}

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
                        const std::vector<std::string>& fields, WalkOrder order) {
    using namespace detail;
    if (!ok_)
        return false;
    std::string where, err;
    std::vector<Bind> binds;
    bool ok = testTerms(s_->meta, tests, where, binds, err);
    detail::Conn& conn = *s_->conn;
    // The Row of a walk over some fields holds those alone.
    const ReadProjection* projection = nullptr;
    for (const ReadProjection& kept : s_->projections)
        if (kept.fields == fields)
            projection = &kept;
    if (ok && !fields.empty() && !projection) {
        ReadProjection made;
        made.fields = fields;
        made.select = "SELECT \"__rid\"";
        for (const std::string& name : fields) {
            const int pos = s_->meta.find(name);
            if (pos < 0) {
                err = "字段“" + name + "”不存在";
                ok = false;
                break;
            }
            made.read.fields.push_back(s_->meta.fields[pos]);
            made.select += "," + columnName(pos);
        }
        made.select += " FROM \"main\".\"data\"";
        made.read.rebuildNames();
        if (ok) {
            if (s_->projections.size() >= kKeptProjections)
                s_->projections.erase(s_->projections.begin());
            s_->projections.push_back(std::move(made));
            projection = &s_->projections.back();
        }
    }
    const TableMeta& rowMeta = projection ? projection->read : s_->meta;
    const std::string select = projection ? projection->select : selectAllSql("main", s_->meta);
    const std::string sql =
        select + " WHERE \"__del\"=0" + where + (order == WalkOrder::Table ? " ORDER BY \"__rid\"" : "");
    // A walk over much of a big file (all of it, or a year of it) reads it faster through a memory
    // map; the reading's lock keeps any commit from cutting the map short meanwhile. A walk that a
    // key narrows to a few values reads a few pages here and there: after a commit has grown the
    // file, mapping it anew and faulting each page in costs more than reading those pages.
    std::vector<std::vector<int>> keys;
    ok = ok && keyIndexesAt(conn, "main", s_->schema, keys, err);
    const bool map = ok && readsMuchOf(s_->identity[2], s_->meta, keys, tests);
    if (ok && map != s_->mapped) {
        ok = conn.exec("PRAGMA main.mmap_size=" + std::to_string(map ? kMappedBytes : 0), err);
        s_->mapped = map;
    }
    if (ok) {
        sqlite3_stmt* st = conn.prepare(sql, err);
        ok = st != nullptr;
        if (ok) {
            notePlan(conn, "main", sql, map);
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
