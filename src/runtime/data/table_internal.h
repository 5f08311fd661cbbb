#pragma once
// Private parts of the table database shared by its source files. Nothing outside
// src/runtime/data/table_*.cpp includes this.

#include <sqlite3.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <exception>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"

namespace rt::detail {

using RowId = sqlite3_int64;

// ---- Connections and statements -----------------------------------------------------------

// How long a connection waits for another one's lock before it gives up, in milliseconds: long
// enough for another process to finish a commit.
inline constexpr int kBusyWaitMs = 1000;

// One SQLite connection with its prepared statements. Statements are always reset after use, so
// an idle connection holds no lock and the file on disk is complete.
class Conn {
public:
    Conn() = default;
    ~Conn();
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    // Opens an existing file read-write; false with `why` filled when it cannot.
    // Opens an existing file only: a new table file is made owner-only first (createOwnerOnlyFile).
    bool open(const std::string& nativePath, std::string& why);
    void close();
    sqlite3* db() const { return db_; }
    // A cached prepared statement; nullptr (and why) when the SQL does not compile.
    sqlite3_stmt* prepare(const std::string& sql, std::string& why);
    bool exec(const std::string& sql, std::string& why);
    // Puts an attached file (or "main") into rollback-journal mode; false when it cannot leave WAL.
    bool useRollbackJournal(const std::string& schema, std::string& why);
    // Full sync, or none for a file in a scratch folder (see setScratchFolders).
    bool useSyncOf(const std::string& nativePath, const std::string& schema, std::string& why);
    std::string errorText() const;
    // The commit counter in the main file's header, read through SQLite's own file handle: that
    // takes no lock, and never closes a descriptor (which would drop the process's locks on the file).
    bool readChangeCounter(std::uint32_t& out, const char* schema = "main");
    // The first `count` (up to 4) of the header words SQLite itself compares to tell whether its
    // cache of the file still holds: the change counter, the size in pages, the first free-list
    // page and the free-page count.
    bool readFileVersion(std::uint32_t out[4], const char* schema = "main", int count = 4);
    // How many statements prepare() keeps compiled.
    size_t keptStatements() const { return stmts_.size(); }

    // The key indexes keyIndexesIn last listed for a schema of this connection, with the file it
    // had attached and that file's schema version then: SQLite changes the version with every
    // change of the file's structure (an index made or dropped, a rebuild), so while both are the
    // same the list holds, as the compiled statements above do.
    struct KeyIndexList {
        std::string file;
        long long version = -1;
        std::vector<std::vector<int>> keys;
    };
    KeyIndexList& keyIndexList(const std::string& schema) { return keyLists_[schema]; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> stmts_;
    std::unordered_map<std::string, KeyIndexList> keyLists_;
};

// Resets a statement when the scope ends, whatever path leaves it, and clears its parameters;
// `rebindsAll`: every use binds every parameter before it steps (an insert of a whole record), so
// none is left for the next use to find, and clearing them is work for nothing.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s, bool rebindsAll = false) : s_(s), clear_(!rebindsAll) {}
    ~StmtUse() {
        if (s_) {
            sqlite3_reset(s_);
            if (clear_)
                sqlite3_clear_bindings(s_);
        }
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
    bool clear_;
};

std::string quoteId(std::string_view name);  // "name" with embedded quotes doubled
std::string columnName(int pos0);             // storage column of field pos0 (0-based)

// ---- Structure ----------------------------------------------------------------------------

struct FieldMeta {
    std::string name;
    FieldKind kind = FieldKind::Text;
    int width = 0;
};

struct IndexMeta {
    std::string stem;  // as given, e.g. "SPBH"
    int field = 0;     // 0-based
    std::string sqlName() const;
};

// The layout of a table file's record table. Files of layout 1 (made before the fields' kinds were
// declared to SQLite) keep untyped columns, in which another program may have left any value: they
// are converted to the present layout, each value turned into what its field's reader returns for
// it, before anything reads their records (convertTableFile).
inline constexpr int kUntypedLayout = 1;
inline constexpr int kTypedLayout = 2;

struct TableMeta {
    std::vector<FieldMeta> fields;
    int layout = kTypedLayout;  // the "layout" row of the structure table; 1 when it has none
    // Found by a name's own bytes when it has no capital letter, so most lookups copy nothing.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName;  // ASCII-folded name -> 0-based position
    std::string salt, verifier;                   // empty verifier: any password opens
    std::vector<IndexMeta> indexes;

    int find(std::string_view name) const;  // -1 when absent
    void rebuildNames();
    std::vector<FieldDef> defs() const;
    const IndexMeta* index(std::string_view stem) const;
    // A Row over a statement positioned on a record (columns: rowid, then the fields), or over
    // an already decoded record.
    Row row(sqlite3_stmt* stmt, int recordNumber) const;
    Row row(const std::vector<Value>* values, int recordNumber) const;
    // A Row over the arguments of an SQL function, one per field in order.
    Row row(sqlite3_value** args, int recordNumber) const;
};

// Reads the structure of schema `schema` of `conn`. False with `why` for a file that is not a
// table file or is damaged. A file of the untyped layout is read too (meta.layout says so): only
// convertTableFile may read its records.
bool loadMeta(Conn& conn, const std::string& schema, TableMeta& meta, std::string& why);
// loadMeta for a caller that goes on to read the records: a file of the untyped layout fails, for a
// file that changed into one under an open connection (an outside tool rewrote it).
bool loadTypedMeta(Conn& conn, const std::string& schema, TableMeta& meta, std::string& why);
// Rewrites the table file at `native` in the typed layout when it has the untyped one: the records,
// their marks and ids, the structure, the password and the named and declared indexes, each stored
// value turned into what its field's reader returned for it. The new file is built beside the old
// one and moved over it in one rename, under the old file's write lock, so the file is the old one
// or the new one whatever kills the program; a file that cannot be read whole is left as it is.
// True when the file now has the typed layout (converted now, or already); false with `why`.
bool convertTableFile(const std::string& native, std::string& why);
// Opens `conn` on the table file at `native` and reads its structure, converting the file first
// when it has the untyped layout. False with `why` when it cannot be opened, read or converted, or
// when `password` is not the file's: that is checked before the file is converted.
bool openTypedFile(Conn& conn, const std::string& native, const std::string& password, TableMeta& meta,
                   std::string& why);
// Writes a complete new table file (structure, password verifier, indexes, no records).
bool createTableFile(Conn& conn, const TableMeta& meta, std::string& why);
// The statements that make a new file's record table and structure table.
std::string dataTableSql(const TableMeta& meta);
inline constexpr const char* kMetaTableSql =
    "CREATE TABLE \"__meta\"(\"key\" TEXT NOT NULL,\"pos\" INTEGER,\"name\" TEXT,\"kind\" INTEGER,\"width\" INTEGER,"
    "\"value\" BLOB)";
bool saveVerifier(Conn& conn, const std::string& schema, TableMeta& meta, const std::string& password,
                  std::string& why);
bool passwordMatches(const TableMeta& meta, const std::string& password);
// PRAGMA data_version of schema `schema`: changes when another connection commits to the file.
bool readSchemaVersion(Conn& conn, const std::string& schema, sqlite3_int64& out, std::string& why);
// The stamp of the file open as "main" of `conn` (see tableFileStamp); the caller holds the file's
// read lock. "" when it cannot be read.
std::string heldFileStamp(const std::string& native, Conn& conn);

// "SELECT __rid, f1..fn FROM s.data"
std::string selectAllSql(const std::string& schema, const TableMeta& meta);
std::string insertSql(const std::string& schema, int fieldCount);

// ---- Values in storage ----------------------------------------------------------------------

// Converts a value into the stored form of a field kind; false with `why` when it cannot be
// written (an unparsable date). A text wider than its field is cut to the width, and `cut` (when
// given) is set.
bool toStored(const FieldMeta& f, const Value& in, Value& out, std::string& why, bool* cut = nullptr);
Value emptyOf(FieldKind kind);
void bindStored(sqlite3_stmt* s, int col, const Value& stored);  // `stored` must outlive the step
Value decodeColumn(sqlite3_stmt* s, int col, FieldKind kind);
// decodeColumn for a stored value handed to an SQL function.
Value decodeValue(sqlite3_value* v, FieldKind kind);
std::string isoDate(const DateTime& d);
DateTime parseIsoDate(const char* text, int len);


// ---- Tests SQLite runs on stored values (table_stored_tests.cpp) -----------------------------

// A text bound as a text, which SQLite compares with a stored text byte for byte; a plain
// std::string is bound as bytes.
struct BoundText {
    std::string text;
};

// The routine that an rt_passes(?, fields…) term calls, bound to its first parameter: it gets a
// Row of `meta`'s fields, from the values the term passes after the routine. What it throws is
// kept in `thrown`, and the statement fails.
struct RoutineCall {
    const TableMeta* meta = nullptr;
    const ConditionRoutine* cond = nullptr;
    std::exception_ptr thrown;
};

// A value bound to a statement parameter.
using Bind = std::variant<long long, double, std::string, BoundText, RoutineCall*>;
void bindAll(sqlite3_stmt* st, const std::vector<Bind>& binds);

// The SQL terms (" AND …" each) of the tests over the columns of `meta`, each passing what
// StoredTest::passes passes, and the values they bind. False with `why` for an unknown field or a
// test its field's kind cannot take.
bool testTerms(const TableMeta& meta, const std::vector<StoredTest>& tests, std::string& sql,
               std::vector<Bind>& binds, std::string& why);

// Gives a new connection the functions the table layer's statements call: rt_sortkey(text), the
// sort key of a text in the table collation, and rt_passes (see RoutineCall).
bool addTableFunctions(sqlite3* db);

// Records what SQLite plans for `sql` on `conn`, which reads the records of the file attached as
// `schema`, while recordQueryPlans is on.
void notePlan(Conn& conn, const std::string& schema, const std::string& sql, bool mapped = false);

// ---- Open tables ----------------------------------------------------------------------------

// The live records of a table in table order, with record numbers and removal in O(log n): a loop
// that deletes record after record must not pay for moving the whole list each time. Removed
// records keep their slot (counted out by a Fenwick tree) until they outnumber the live ones.
class RowIndex {
public:
    void assign(std::vector<RowId> sortedIds);
    void clear();
    int size() const { return live_; }
    bool empty() const { return live_ == 0; }
    RowId at(int k) const;  // the k-th live record, 0-based
    RowId front() const { return at(0); }
    RowId back() const { return at(live_ - 1); }
    int rank(RowId id) const;  // live records before id
    bool contains(RowId id) const;
    void add(RowId id);     // a new or recalled live record
    bool remove(RowId id);  // false when it was not live
    std::vector<RowId> live() const;

private:
    int prefix(size_t n) const;
    void buildTree();
    void change(size_t slot, int delta);
    std::vector<RowId> ids_;       // ascending, removed ones included until compaction
    std::vector<char> alive_;      // per slot, only once something was removed
    std::vector<int> tree_;        // Fenwick counts of alive_, 1-based
    int live_ = 0;
    int dead_ = 0;
};

// Records read ahead of the cursor, decoded for the fields read so far on the table. A walk
// that reads record after record is served from here, one statement and one lock per block,
// instead of one lookup (and one lock) per record.
// The text of a block fetch and what it was made for.
struct FetchText {
    std::vector<char> wanted;
    std::string schema, sql;
};

struct ReadAhead {
    FetchText text[2];         // forwards, backwards
    std::vector<int> slotOf;   // field (0-based) -> column in a row of `values`, -1 when not kept
    int width = 0;             // fields kept per record
    std::vector<RowId> ids;    // ascending, or descending for a block read backwards
    std::vector<Value> values; // ids.size() rows of `width` values
    std::vector<char> stale;   // per record: written since it was read
    size_t hint = 0;           // the record served last
    int span = 0;              // records asked for by the last fetch

    void clear() {
        ids.clear();
        values.clear();
        stale.clear();
        hint = 0;
    }
    // Index of the record in the block, or -1.
    long find(RowId id) {
        if (hint < ids.size() && ids[hint] == id)
            return static_cast<long>(hint);
        if (hint + 1 < ids.size() && ids[hint + 1] == id)
            return static_cast<long>(++hint);
        for (size_t k = 0; k < ids.size(); ++k)  // a block is short; no order assumed
            if (ids[k] == id)
                return static_cast<long>(hint = k);
        return -1;
    }
    void forget(RowId id) {
        long k = find(id);
        if (k >= 0)
            stale[static_cast<size_t>(k)] = 1;
    }
};

struct TxState;
struct SessionState;

struct OpenTable {
    SessionState* session = nullptr;
    std::string native;  // native path
    std::string key;     // ASCII-folded native path
    std::string password;
    std::unique_ptr<Conn> own;
    Conn* conn = nullptr;        // own, or the transaction's connection
    std::string schema = "main"; // schema inside `conn`
    TableMeta meta;

    // Live records in table order. Built only when something asks for a record number, a count
    // or the k-th record (ensureRows); moves, seeks, reads and writes work by record id without
    // them, so opening and writing a big table costs the same as a small one. Once built, writes
    // through this handle keep them exact.
    RowIndex rows;
    bool rowsValid = false;
    sqlite3_int64 dataVersion = -1;
    // The file's change counter as of the positions and the read-ahead. Every commit of any
    // connection raises it, and it can be read without a lock, so one read at the first read of a
    // record after a move tells whether another program changed the table.
    std::uint32_t counter = 0;
    bool counterKnown = false;

    enum class Pos { Record, PastEnd, BeforeFirst };
    Pos pos = Pos::PastEnd;
    RowId rowid = 0;
    std::optional<std::vector<Value>> cache;  // decoded current record
    RowId cacheRowid = 0;
    // The cache was filled by the open, not by a read: the first read still asks whether the file
    // changed since (another program's commit, or a write of this process), as it would have.
    bool cacheToCheck = false;
    ReadAhead ahead;
    std::vector<char> wanted;  // per field: read since the table was opened
    bool checked = false;      // the current record's first read has checked the counter

    int slot = -1;             // record number - 1 of the current record when known, else -1

    // `at`: the record's 0-based position when the caller knows it; `confirmed`: the positions were
    // just checked against the file (freshPositions), so the first read need not check again.
    void moveTo(RowId id, int at = -1, bool confirmed = false) {
        // A record decoded earlier is only good while the cursor stays on it: coming back to it
        // later must read it again, or another program's change since would never show.
        if (id != cacheRowid) cache.reset();
        pos = Pos::Record;
        rowid = id;
        slot = at;
        checked = confirmed;
        cameFrom = 0;
        stepDir = 0;
        sought = false;
    }
    void moveOff(Pos where) {
        cache.reset();
        pos = where;
        slot = -1;
        checked = false;
        cameFrom = 0;
        stepDir = 0;
        sought = false;
    }
    // Set by a seek: the record was found by its key, and the records after it in table order
    // are most likely not read next (a keyed walk seeks again), so it is read alone.
    bool sought = false;
    // Set by next/previous: the record the cursor stepped from and the direction, so the
    // read-ahead can tell a walk (read a longer block) from a jump (read a short one).
    RowId cameFrom = 0;
    int stepDir = 0;
    // 0-based position of the current record, cheap while a walk keeps it. Needs the positions.
    int currentPosition() const {
        if (slot >= 0 && slot < rows.size() && rows.at(slot) == rowid)
            return slot;
        return rows.rank(rowid);
    }

    int activeIndex = -1;  // into meta.indexes
    // The key of the last seek and the index it ran on, for seekNext.
    std::optional<Value> seekKey;
    int seekIndex = -1;
    std::string seekSql, seekSchema;  // the walk's statement and the schema it names
    std::vector<Value> seekBinds;
    // The statement highestWhereEqual runs for its columns (the keys, then the field) on the
    // connection and schema it was made for: the index it searches is looked up (or made) once.
    // An index dropped since by another program leaves the statement correct, only slower.
    struct HighestQuery {
        const Conn* conn = nullptr;
        std::string schema;
        std::vector<int> columns;
        std::string sql;
    };
    std::vector<HighestQuery> highestQueries;
    int batchDepth = 0;
    bool batchChecked = false;  // the file was checked inside the running batch
    std::string broken;  // why the handle is unusable (file replaced by a non-table)

    bool inTransaction() const { return conn != own.get(); }
    // Nobody else can commit to the file: this connection holds a transaction on it, or a batch
    // that has taken its read lock.
    bool holdsFile() const { return inTransaction() || (batchDepth > 0 && batchChecked); }
    // SQL texts that depend only on the schema name and the field count, built once.
    const std::string& insertText();
    const std::string& selectText();
    std::string sqlFor, insertCache, selectCache;
    std::string table() const { return quoteId(schema) + ".\"data\""; }
    bool rebuildRows(std::string& why);
    // Brings positions up to date with changes made through other connections; false when the
    // handle is unusable.
    // `light` calls (navigation, reads) trust the process-wide write epoch and skip asking SQLite
    // when no connection of this process has written since the last check.
    bool refresh(std::string& why, bool light = false);
    std::uint64_t seenEpoch = ~std::uint64_t{0};
    // PRAGMA data_version, and the change counter read under the same lock.
    bool readDataVersion(sqlite3_int64& out);
    bool readCounter(std::uint32_t& out);  // without a lock
    int positionOf(RowId id) const { return rows.rank(id); }  // 0-based index of the first live record >= id; needs the positions
    // From the positions when they are built, else one lookup by id.
    bool isLive(RowId id);
    // Drops every decoded record: the table changed in a way a single record's mark cannot say.
    void invalidate() {
        cache.reset();
        ahead.clear();
        checked = false;
    }
};

struct TxState {
    std::unique_ptr<Conn> conn;
    struct Member {
        std::string native, key, schema, password;
        TableMeta meta;
        std::uint64_t device = 0, inode = 0;  // the file the schema is attached to
        // PRAGMA data_version of the schema as the transaction began: on a connection kept for
        // the next transaction, an unchanged version means no other connection committed to the
        // file since, so the structure this one left still holds.
        sqlite3_int64 version = -1;
    };
    std::vector<Member> members;
    const Member* member(const std::string& key) const;
    Member* member(const std::string& key);
};

struct SessionState {
    std::thread::id thread = std::this_thread::get_id();
    std::map<std::string, std::unique_ptr<OpenTable>> tables;  // by ASCII-folded native path
    OpenTable* current = nullptr;
    std::string error;
    std::vector<std::string> cutFields;  // of the last write
    std::string refusal;                 // the text check's words, when it refused the last write
    bool inRoutine = false;
    std::unique_ptr<TxState> tx;
    // The connection of the last transaction with its member files still attached: a posting runs
    // over the same files again and again, and attaching them anew costs more than its writes.
    // Taken again only while every member is still the file it was attached to.
    std::unique_ptr<TxState> spareTx;

    void removeTable(const std::string& key);
    // The key of the open table a program path named, as the path was translated under the data
    // root `keysRoot`: a store asks for its open table by path at every call, and translating it
    // looks at the disk. An entry holds only while its table is open and the root unchanged.
    std::unordered_map<std::string, std::string> keyOfPath;
    std::string keysRoot;
    // The key of the open table `path` names: from keyOfPath, or translated (and kept when open).
    std::string keyOf(const std::string& path);
};

// ---- Process-wide registry of open files ----------------------------------------------------

std::string fileKey(const std::string& nativePath);

// The fields a reading's walk reads and the start of its statement, made once for a list of
// fields and kept with the reading's connection while the structure it was made from holds: a
// window that reads at every keystroke reads the same few fields each time.
struct ReadProjection {
    std::vector<std::string> fields;
    TableMeta read;      // the Row's structure: those fields alone, in list order
    std::string select;  // SELECT "__rid", their columns FROM "main"."data"
};

class Registry : public FileWatcher {
public:
    static Registry& instance();
    // Bumped after every call that may have written a table file through any connection of this
    // process, and after every file replacement.
    std::uint64_t epoch = 0;
    void bump() { ++epoch; }
    void add(OpenTable* t);
    void remove(OpenTable* t);
    void beginTx(const std::vector<std::string>& keys);
    void endTx(const std::vector<std::string>& keys);
    bool inTx(const std::string& key) const;
    bool busy(const std::string& key) const;  // in a transaction or a batch

    // Positions of recently opened files, reused when a file is opened again unchanged: most
    // opens are short lookups in tables nobody wrote since.
    // A file's identity: device, inode, size, modification and change times, and the header
    // words SQLite compares to trust its own cache of a file (the commit counter it raises with
    // every commit among them). Read under the file's read lock, an equal identity means nobody
    // wrote the file since.
    using FileIdentity = std::array<std::uint64_t, 7>;
    struct RowsSnapshot {
        FileIdentity identity = {};
        std::vector<RowId> rows;
    };

    const RowsSnapshot* snapshot(const std::string& key) const;
    void keepSnapshot(const std::string& key, RowsSnapshot snap);

    // The structure of recently opened files, checked when it was read (layout included) and
    // reused by a later open of the file while its identity is unchanged: the structure is read
    // by every open, and most opens find the file as the last one left it.
    bool cachedMeta(const std::string& key, const FileIdentity& identity, TableMeta& out) const;
    void keepMeta(const std::string& key, const FileIdentity& identity, const TableMeta& meta);
    // Drops what is kept of a file that this process replaces or deletes.
    void forget(const std::string& key);

    // The connections of finished readings, kept for the next reading of the same file: a ledger
    // reads its store again at every change of account or month, and opening a connection,
    // loading its schema and compiling its statements cost more than the month's lines. An idle
    // one holds no lock and no transaction. Each is handed out with the identity of the file it
    // last read (its device and inode tell whether the path still names that file) and the
    // file's schema version then.
    struct IdleReading {
        std::unique_ptr<Conn> conn;
        FileIdentity identity = {};
        long long schema = 0;
        bool mapped = false;  // its mmap_size is set
        TableMeta meta;       // the structure it read, of the file as `identity` names it
        std::string native;   // the path it read the file by
        // The password the last reading was opened with, which the verifier of `meta` took: a
        // reading of the file in the same state with the same password needs no new check. It
        // stays in this process's memory, as an open table's password does.
        std::string password;
        std::vector<ReadProjection> projections;  // of `meta`
    };
    IdleReading takeIdleReading(const std::string& key);
    void keepIdleReading(const std::string& key, IdleReading idle);
    void dropIdleReading(const std::string& key);

    bool beforeReplace(const std::string& nativePath) override;
    void afterReplace(const std::string& nativePath) override;
    void beforeDelete(const std::string& nativePath) override;
    bool mayDelete(const std::string& nativePath) override;

private:
    std::unordered_map<std::string, std::vector<OpenTable*>> open_;
    std::unordered_map<std::string, int> tx_;
    std::unordered_map<std::string, RowsSnapshot> snapshots_;
    struct MetaSnapshot {
        FileIdentity identity = {};
        TableMeta meta;
    };
    std::unordered_map<std::string, MetaSnapshot> metas_;
    std::vector<std::pair<std::string, IdleReading>> idle_;  // oldest first, one per file
};

// The identity of the file open as "main" of `conn` (see Registry::FileIdentity); the caller
// holds the file's read lock. False when it cannot be read.
bool heldFileIdentity(const std::string& native, Conn& conn, Registry::FileIdentity& out);
// The stamp (see tableFileStamp) of a file of that identity.
std::string identityStamp(const Registry::FileIdentity& identity);

// ---- Key indexes (table_keyed.cpp) ---------------------------------------------------------------

// The SQLite name of the key index on these columns (0-based), in this order: "key_0_1_7".
std::string keyIndexName(const std::vector<int>& columns);
// The key indexes the file attached as `schema` holds, each by its columns, in no set order.
bool keyIndexesIn(Conn& conn, const std::string& schema, std::vector<std::vector<int>>& out, std::string& why);
// The same list in a transaction that has read the file's schema version already, as `version`:
// while the transaction holds the file's read lock the version cannot change under it.
bool keyIndexesAt(Conn& conn, const std::string& schema, long long version, std::vector<std::vector<int>>& out,
                  std::string& why);
// The columns of the key indexes declared for the file's name that `meta` has every field of.
std::vector<std::vector<int>> declaredKeyColumns(const std::string& native, const TableMeta& meta);
// Makes the declared key indexes that the file open as "main" of `conn` lacks, in one transaction
// of their own, and drops the older on-demand index a declared one stands in for, and notes the
// file for runKeyUpkeep. A file that is in a transaction or batch of this process, or that another
// program holds, is left as it is (it gets them at a later open). It never counts the keys: an
// open may be part of a save. `meta`: the file's structure when the caller has it read.
void makeDeclaredKeys(Conn& conn, const std::string& native, const TableMeta* meta = nullptr);
// Has SQLite count the keys of the file open as "main" of `conn` (ANALYZE, reading a bounded
// number of entries of each key) when the counts are missing or were taken over less than half or
// more than twice the records it holds now, in one transaction of its own. Run only where nobody
// waits for it: after a conversion or copy, a pack, a batch, and for the files opened or written
// since, at runKeyUpkeep. A file in a transaction or batch of this process is left as it is.
void keepKeyCounts(Conn& conn, const std::string& native);
// Notes a keyed file for the next runKeyUpkeep: it was opened, or written in a transaction.
void noteKeyUpkeep(const std::string& native);
// After a batch that wrote the table of `key` ends, or a pack outside a batch or a transaction:
// keepKeyCounts on its own connection.
void countKeysAfterWrite(SessionState& s, const std::string& key);

// Opens the own connection of a table and loads its structure and rows; `broken` on failure.
// With `front`, also finds the first live record (0 for none) under the same read lock.
bool reopenTable(OpenTable& t, std::string& why, RowId* front = nullptr);
void closeHandle(OpenTable& t);

// A Standard file has SQLite's default page size, a Bulk one sixteen times that.
inline constexpr int kStandardPageSize = 4096;
inline constexpr int kBulkPageSize = 16 * kStandardPageSize;

// Inserts the records of a new table file through its connection and insert statement.
using TableFill = std::function<bool(Conn& out, sqlite3_stmt* insert, std::string& why)>;
// Builds a complete table file beside `dstNative` and moves it into place, so readers of the old
// file never see half a table and a failure leaves the old file as it was. With `source`, that
// file is attached to the new file's connection as "__src" before the fill, so the fill can copy
// records inside SQLite.
bool buildTableFile(const std::string& dstNative, const TableMeta& meta, const TableFill& fill, std::string& why,
                    const std::string* source = nullptr, FileLayout layout = FileLayout::Standard);
// Attaches the table file (a native path) to the connection as `schema`.
bool attachFile(Conn& conn, const std::string& native, const std::string& schema, std::string& why);
// The structure of a new table with these fields; false with `why` for a name or kind it cannot have.
bool metaOfFields(const std::vector<FieldDef>& fields, TableMeta& meta, std::string& why);
// The fields of `meta` named in `names` (all when empty), by position in list order; false for an
// unknown or repeated name.
bool pickFields(const TableMeta& meta, const std::vector<std::string>& names, std::vector<int>& out,
                std::string& why);
// The structure of a table of the picked fields of `src`, in that order, with its password.
TableMeta subsetMeta(const TableMeta& src, const std::vector<int>& picks);
// Whether two tables hold their fields the same way: then a stored record of one is already what
// the other would store, and is copied as it is.
bool sameLayout(const TableMeta& a, const TableMeta& b);
// How much of a file a copy or a reading maps into memory to read it: a page then costs no read
// call and no copy into a page cache of the connection's own.
inline constexpr long long kMappedBytes = 1LL << 28;

// Moves a finished temp file over `targetNative`, closing and reopening tables on it. False when
// the target is in a running transaction or batch.
bool publishTableFile(const std::string& tempNative, const std::string& targetNative, std::string& why);
std::string tempTablePath(const std::string& targetNative);
// The ".edt" marker beside a table file that has memo fields.
bool writeMemoMarker(const std::string& edbNative);
std::string memoMarkerPath(const std::string& edbNative);

// Record-level helpers of the session (table_cursor.cpp, table_registry.cpp, table_session.cpp and
// table_writes.cpp).
bool validName(const std::string& name);  // a field name callers may use
const std::vector<Value>* currentValues(OpenTable& t, std::string& why);  // every field
const Value* currentValue(OpenTable& t, int field, std::string& why);      // one, through the read-ahead
// Brings the positions up to date when another program committed since they were taken (one
// lock-free read of the change counter when it did not).
bool freshPositions(OpenTable& t, std::string& why);
// Builds the positions when they are not built yet (freshPositions first when they must reflect
// another program's commits).
bool ensureRows(OpenTable& t, std::string& why);
// The first (or last) live record by id, 0 when the table has none; false on a read error.
bool endRecord(OpenTable& t, bool front, RowId& id, std::string& why);
// Puts the cursor on the first live record, or past the end of an empty table.
bool moveToFront(OpenTable& t, std::string& why);
// The nearest live record after (or before) `from` by id, 0 when there is none.
bool stepRecord(OpenTable& t, RowId from, bool forward, RowId& id, std::string& why);
bool insertRecord(OpenTable& t, const std::vector<Value>& stored, RowId& id, std::string& why);
// The same, taking field i straight from column copyCols[i] of the statement `from` where that is
// >= 0 (a value already in its stored form), from stored[i] elsewhere.
bool insertRecord(OpenTable& t, const std::vector<Value>& stored, sqlite3_stmt* from, const std::vector<int>& copyCols,
                  RowId& id, std::string& why);

// ---- Helpers of the session's source files ---------------------------------------------------

// Start of every public call: clears the last error, checks the thread and that no routine is
// calling back into the session, and finds the current table.
class Call {
public:
    Call(SessionState& s, const char* op, bool light = false) : s_(s), op_(op), light_(light) {
        s_.error.clear();
        if (std::this_thread::get_id() != s_.thread) {
            assert(!"table session used from a second thread");
            s_.error = std::string(op_) + "失败：只能在创建会话的线程中调用";
            ok_ = false;
        } else if (s_.inRoutine) {
            assert(!"a condition routine called its table session");
            s_.error = std::string(op_) + "失败：条件函数不能调用表操作";
            ok_ = false;
        }
    }
    ~Call() {
        if (!light_)
            Registry::instance().bump();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    bool ok() const { return ok_; }

    // The current table, up to date; nullptr with the error set.
    OpenTable* table() {
        if (!ok_)
            return nullptr;
        OpenTable* t = s_.current;
        if (!t) {
            s_.error = "没有当前表";
            return nullptr;
        }
        std::string why;
        if (!t->refresh(why, light_)) {
            fail(t->native, why);
            return nullptr;
        }
        return t;
    }

    // The current table for a write: a file that another session holds in a transaction is
    // refused at once instead of waiting on its lock.
    // A write drops what was read ahead; one that touches only the current record (or appends)
    // passes recordOnly and marks that record itself.
    OpenTable* tableToWrite(bool recordOnly = false) {
        s_.cutFields.clear();
        s_.refusal.clear();
        OpenTable* t = table();
        if (t && !t->inTransaction() && Registry::instance().inTx(t->key)) {
            fail(t->native, "文件正在另一事务中使用");
            return nullptr;
        }
        if (t && !recordOnly)
            t->invalidate();
        return t;
    }

    bool fail(const std::string& file, const std::string& why) {
        s_.error = std::string(op_) + "（" + file + "）失败：" + why;
        return false;
    }
    bool fail(const OpenTable* t, const std::string& why) { return fail(t ? t->native : std::string(), why); }
    void note(const std::string& file, const std::string& why) { fail(file, why); }
    // A text the declared check refused: its words alone are the error, as the user is to read them.
    bool refuse(const std::string& words) {
        s_.error = s_.refusal = words;
        return false;
    }

private:
    SessionState& s_;
    const char* op_;
    bool light_ = false;
    bool ok_ = true;
};

// The 0-based position of a named field of the table; -1 once the failure is noted.
int fieldNamed(Call& c, const OpenTable* t, const std::string& name);
// The field at a 1-based position; nullptr once the failure is noted.
const FieldMeta* fieldAt(Call& c, const OpenTable* t, int pos1);
// Whether the cursor stands on a live record; false with `why` otherwise.
bool needLiveRecord(OpenTable& t, std::string& why);

class RoutineScope {
public:
    explicit RoutineScope(SessionState& s) : s_(s) { s_.inRoutine = true; }
    ~RoutineScope() { s_.inRoutine = false; }

private:
    SessionState& s_;
};

// A savepoint around a multi-statement write: all of it or none of it, also inside a batch or
// a transaction.
class WriteScope {
public:
    WriteScope(Conn& c, std::string& why) : c_(c) { ok_ = c_.exec("SAVEPOINT w", why); }
    ~WriteScope() {
        if (ok_ && !done_) {
            std::string ignore;
            c_.exec("ROLLBACK TO w", ignore);
            c_.exec("RELEASE w", ignore);
        }
    }
    bool ok() const { return ok_; }
    bool commit(std::string& why) {
        done_ = true;
        if (c_.exec("RELEASE w", why))
            return true;
        std::string ignore;
        c_.exec("ROLLBACK TO w", ignore);
        c_.exec("RELEASE w", ignore);
        return false;
    }

private:
    Conn& c_;
    bool ok_ = false;
    bool done_ = false;
};

// A larger page cache for the length of one bulk write or sort. Writes that touch pages all over
// a big table would otherwise spill the cache to the file mid-transaction, and every spill costs
// a journal sync. A file in a scratch folder commits without syncs, so a spill costs it nothing,
// while growing the cache page by page and giving it back costs a bulk copy more than its writes:
// it keeps the usual cache.
class BigCache {
public:
    // `native`: the file attached as `schema` that is written; "" for a cache that serves reads.
    BigCache(Conn& c, const std::string& schema, const std::string& native)
        : c_(c), schema_(schema), grown_(native.empty() || !isScratchPath(native)) {
        if (grown_)
            set(-65536);
    }
    ~BigCache() {
        if (grown_)
            set(-2000);
    }
    BigCache(const BigCache&) = delete;
    BigCache& operator=(const BigCache&) = delete;

private:
    void set(int kib) {
        std::string ignore;
        c_.exec("PRAGMA " + quoteId(schema_) + ".cache_size=" + std::to_string(kib), ignore);
    }
    Conn& c_;
    std::string schema_;
    bool grown_ = false;
};

// Walks records in table order. `deleted` walks the marked records instead of the live ones.
// fn(row, rowid) returns false to stop. Record numbers count live records from `from`.
template <class F>
bool scanTable(SessionState& s, OpenTable& t, RowId from, bool deleted, F&& fn, std::string& why) {
    sqlite3_stmt* st = t.conn->prepare(t.selectText() + " WHERE \"__del\"=" + (deleted ? "1" : "0") +
                                           " AND \"__rid\">=? ORDER BY \"__rid\"",
                                       why);
    if (!st)
        return false;
    StmtUse use(st);
    sqlite3_bind_int64(st, 1, from);
    // A walk from the start counts its own record numbers; one from the middle needs the positions.
    if (!deleted && from > 0 && !ensureRows(t, why))
        return false;
    int number = deleted ? 0 : from > 0 ? t.positionOf(from) + 1 : 1;
    RoutineScope routine(s);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row = t.meta.row(st, deleted ? 0 : number);
        if (!fn(row, sqlite3_column_int64(st, 0)))
            return true;
        if (!deleted)
            ++number;
    }
    if (rc != SQLITE_DONE) {
        why = t.conn->errorText();
        return false;
    }
    return true;
}

inline bool matches(const ConditionRoutine& cond, const Row& row) { return !cond || cond(row); }

// The text check declared for a table's file name (declareTextCheck), looked up once per write.
class TextChecks {
public:
    explicit TextChecks(const std::string& nativePath);
    // Why the value may not be written into the field; nullopt when it may, or no check is declared.
    std::optional<std::string> refusal(const FieldMeta& field, const Value& value) const;

private:
    TextCheck check_;
};

// The fields a write had to cut, collected while it converts its values and handed to the
// session only once the write has succeeded.
class CutFields {
public:
    explicit CutFields(const TableMeta& meta) : meta_(meta), cut_(meta.fields.size(), false) {}
    // Converts like toStored and remembers whether field pos0 had to be cut.
    bool convert(int pos0, const Value& in, Value& out, std::string& why) {
        bool cut = false;
        if (!toStored(meta_.fields[pos0], in, out, why, &cut))
            return false;
        if (cut) {
            cut_[pos0] = true;
            any_ = true;
        }
        return true;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (size_t i = 0; any_ && i < cut_.size(); ++i)
            if (cut_[i])
                out.push_back(meta_.fields[i].name);
        return out;
    }

private:
    const TableMeta& meta_;
    std::vector<bool> cut_;
    bool any_ = false;
};

}  // namespace rt::detail
