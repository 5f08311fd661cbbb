#pragma once
// The table database: table files with typed fields, a password per table, one current table
// per session, record navigation, writes, and the condition-driven queries and copies.
//
// Each table file is one SQLite file. Records are kept in append order; deleted records are
// only marked until pack(), and record numbers count live records only. Every call runs on
// the thread that created the session and reports failure through its result and lastError().
//
// Reads of a walk are served from blocks of records read ahead, so no lock is held between
// calls. Writes of any session of this process show at the next call; another program's commit
// shows at the first read of a record after a move, at first(), last(), gotoRecord() and when a
// walk reaches either end (one lock-free read of the file's change counter tells).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/data/table_value.h"

struct sqlite3_stmt;
struct sqlite3_value;

namespace rt {

struct FieldDef {
    std::string name;
    FieldKind kind = FieldKind::Text;
    int width = 0;  // GBK bytes for Text; ignored for the other kinds
};

namespace detail {
struct TableMeta;
struct OpenTable;
struct SessionState;
}

// Read-only view of one record, handed to condition and expression routines. Fields are
// decoded only when read, so a routine pays for the fields it looks at.
class Row {
public:
    // An unknown name or position gives an empty Value (its number() is 0).
    Value get(const std::string& name) const;
    Value get(int pos1) const;
    bool has(const std::string& name) const;
    // The 1-based position get(int) reads the named field at, 0 for an unknown name. Every row
    // one walk hands a routine has the same positions, so a routine may find them on the first.
    int position(const std::string& name) const;
    int recordNumber() const { return recordNumber_; }
    // The field at a 1-based position read as get(pos1).text(), .number() and .logical() read it,
    // without a Value between: a walk over a few fields reads each straight from its statement.
    // A text field's text is the stored bytes themselves, good until the routine returns; the
    // text of a field of another kind is good until the next textAt. Keep a copy to hold either
    // longer.
    std::string_view textAt(int pos1) const;
    double numberAt(int pos1) const;
    bool logicalAt(int pos1) const;

    // Shorthands for the common reads.
    std::string text(const std::string& name) const { return get(name).text(); }
    double number(const std::string& name) const { return get(name).number(); }
    int integer(const std::string& name) const { return get(name).integer(); }
    bool logical(const std::string& name) const { return get(name).logical(); }
    DateTime date(const std::string& name) const { return get(name).date(); }

private:
    friend struct detail::TableMeta;
    friend struct detail::OpenTable;
    friend struct detail::SessionState;
    friend class TableSession;
    Row() = default;
    const detail::TableMeta* meta_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;          // columns: rowid, then fields in order
    const std::vector<Value>* values_ = nullptr;  // or an already decoded record
    sqlite3_value** args_ = nullptr;        // or the fields as an SQL function's arguments
    int recordNumber_ = 0;
    mutable std::string text_;  // a text textAt made from a value of another kind
};

// A routine must not call its session (the call is refused); it only reads the Row it is given.
using ConditionRoutine = std::function<bool(const Row&)>;
using ExpressionRoutine = std::function<double(const Row&)>;
using ValueRoutine = std::function<Value(const Row&)>;

// Result of maxWhere/minWhere: 0 with found == false when no record matched.
struct Extreme {
    double value = 0;
    bool found = false;
};

class TableSession;

// How a new table file lays out its pages. Standard suits tables read and written a few records at
// a time. Bulk is for a work table that is filled with many records at once and then read through
// whole: its pages are sixteen times as large, so each read and write of the file moves that much
// more. The records and what every call does with them are the same either way.
enum class FileLayout { Standard, Bulk };

// A test of one field of a record that SQLite runs on the stored value itself, so a copy of many
// records hands none of them to the program (see TableSession::appendPassing), and that SQLite's
// planner answers through an index of the file where one fits. Each test reads its field as Row
// would: a text as its bytes, a number as its number, a date by its calendar day (none: day 0,
// before every real day).
struct StoredTest {
    enum class Kind {
        TextBeginsWith,  // the text's bytes begin with `text`
        NumberIsNot,     // an Int32 or Double field whose number is not `number`
        DayBetween,      // a DateTime field whose calendar day lies in from .. to, both days included
        TextIs,          // the text's bytes are `text`, byte for byte
        NumberIs,        // an Int32 or Double field whose number lies within 1e-7 of `number`
        PathAtOrBelow,   // the text's bytes are `text`, or begin with `text` and a "\" (isPathAtOrBelow)
        NumberAtMost,    // an Int32 or Double field whose number is not above `number`
        NumberIn,        // an Int32 or Double field whose number lies within 1e-7 of one of `numbers`
    };
    Kind kind = Kind::TextBeginsWith;
    std::string field;
    std::string text;
    double number = 0;
    DateTime from, to;
    std::vector<double> numbers;

    // The same test on a record the program reads.
    bool passes(const Row& row) const;

    // The tests by kind, for a selection that lists a few of them.
    static StoredTest textIs(std::string field, std::string text) {
        return {Kind::TextIs, std::move(field), std::move(text)};
    }
    static StoredTest textBeginsWith(std::string field, std::string text) {
        return {Kind::TextBeginsWith, std::move(field), std::move(text)};
    }
    static StoredTest numberIs(std::string field, double number) {
        return {Kind::NumberIs, std::move(field), {}, number};
    }
    static StoredTest numberAtMost(std::string field, double number) {
        return {Kind::NumberAtMost, std::move(field), {}, number};
    }
    static StoredTest dayBetween(std::string field, const DateTime& from, const DateTime& to) {
        return {Kind::DayBetween, std::move(field), {}, 0, from, to};
    }
};

// One part of a table that TableSession::buildFromPassing fills: the live records of the table
// file at `path` that pass every test, in table order, with the listed number fields negated as
// appendPassing negates them.
struct PassingPart {
    std::string path;
    std::vector<StoredTest> tests;
    std::vector<std::string> negated;
    double keepWithin = -1;
};

// Work tables that need not survive a crash or a power cut. Table files under these folders
// (program paths such as "lsk", resolved against the data root when a table is opened) commit
// without flushing to disk (synchronous=OFF) and are built without a final flush; every other
// table keeps full sync. A killed program still leaves them whole; a power cut may not. The call
// replaces the previous list; an empty list makes every table durable.
void setScratchFolders(const std::vector<std::string>& programFolders);
// True when the program path lies in one of the scratch folders.
bool isScratchPath(const std::string& programPath);

// The stamp of a table file (a program path): its identity on disk with the commit counter SQLite
// keeps in it, read under the file's read lock. Every commit to the file, by any program, gives
// another stamp, so a copy of its records made between two equal stamps still holds. "" when the
// file cannot be read.
std::string tableFileStamp(const std::string& path);

// The order a walk hands its records in: table order, or whatever order the plan reads them in.
enum class WalkOrder { Table, Any };

// One consistent read of a table file: from the moment it is made until it is destroyed it holds
// the file's read lock, so its stamp and every record its walks hand out belong to one and the
// same state of the file, whatever other sessions and programs commit meanwhile (their commits
// wait for it). Keep it for the few walks of one task only.
class TableReading {
public:
    // Opens the file (a program path) and checks the password as TableSession::open() does.
    TableReading(const std::string& path, const std::string& password);
    ~TableReading();
    TableReading(const TableReading&) = delete;
    TableReading& operator=(const TableReading&) = delete;

    // False (error() says why) when the file cannot be read or the password does not open it.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The file's stamp (tableFileStamp) in the state this reading sees.
    const std::string& stamp() const;
    std::vector<FieldDef> fields() const;
    // Hands every live record that passes all the tests, which SQLite runs on the stored values,
    // to `take` in table order. The Row lives for the call only (its recordNumber() counts the
    // records handed out). With `fields`, the Row holds those alone, at positions 1.. in list
    // order, so a walk over a few fields of a wide table reads no others. False, with error() set,
    // when the walk fails or names a field the table lacks.
    // WalkOrder::Any hands them in the order the plan finds them, which spares sorting the
    // records a key finds back into table order, for a caller that needs no order.
    bool walk(const std::vector<StoredTest>& tests, const std::function<void(const Row&)>& take,
              const std::vector<std::string>& fields = {}, WalkOrder order = WalkOrder::Table);
    // Writes the file, as this reading sees it, to `path` (a program path) in place of any table
    // there: a table of its own from then on, which no later commit to this file changes. False,
    // with error() set, when the reading failed or the copy could not be written.
    bool copyTo(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> s_;
    bool ok_ = false;
    std::string error_;
};

// Indexes that the table files of one name carry on their fields ("pz.edb": 年, 月, …), each a
// list of field names in index order. Every file of that name gets them: a new one as it is built
// (createTable and every copy that writes a new file), an older one without them when it is
// opened (by a session or a reading), so data folders and archives made before a declaration keep
// working and gain the indexes at their first use. SQLite keeps them up to date through every
// write, pack and transaction, and a plain copy of the file carries them. An index naming a field
// the file lacks is left out. An index changes no record, order or result, only what a read of a
// few records costs: SQLite's planner searches one for the StoredTests of a walk, count or removal
// whose leading fields it names, and highestWhereEqual and keyNumbers use them too. The call
// replaces what was declared for the name (in any letter case); an empty list declares none.
// A name "*<end>" declares them for every file whose name ends so and has no declaration of its
// own: the files of a table kept one a year, each named with its year before that end.
void declareKeyIndexes(const std::string& fileName, const std::vector<std::vector<std::string>>& keys);
// A check of the texts written into the table files of one name: it is handed the field and the
// text a write would put there, and says why that text may not be stored, or nothing. append,
// replace, replaceAt, overwrite and replaceWhere (its routines' values too) run it on every text
// they are given for a Text or Memo field, before any cut, and write nothing at all when it
// refuses one: the call fails with the check's words as lastError() and lastRefusal(). Copies of
// stored records (appendFrom, appendCurrentOf and the copies into other files) are not checked,
// since what they carry was stored before. The call replaces what was declared for the name (in
// any letter case); an empty check declares none.
using TextCheck = std::function<std::optional<std::string>(const FieldDef& field, const std::string& text)>;
void declareTextCheck(const std::string& fileName, TextCheck check);
// What SQLite plans for one statement of the table layer: the table file whose records it reads
// (a native path) and the lines EXPLAIN QUERY PLAN gives, joined by "\n"; for a walk of a
// TableReading, whether it read the file through a memory map (as it does when the plan reads
// much of the table).
struct QueryPlan {
    std::string file;
    std::string steps;
    bool mapped = false;
};
// From `on` on, every statement that a walk, count, removal, copy of passing records or keyed
// query of this process runs has its plan recorded, for a test to see which index a call
// searches; recordedQueryPlans() gives them in the order they ran. Each call of recordQueryPlans
// drops what was recorded before.
void recordQueryPlans(bool on);
std::vector<QueryPlan> recordedQueryPlans();
std::vector<std::vector<std::string>> declaredKeyIndexes(const std::string& fileName);
// SQLite plans the searches of a keyed file by counts of its keys, which it takes over a bounded
// part of each key, so a count costs about the same at any size. They are taken again where
// nobody waits: after a copy or conversion builds a file, after a pack and a batch, and here, for
// every keyed file this process opened or wrote in a transaction since the last call, when the
// counts are missing or were taken over less than half or more than twice the records it holds
// now. Nothing that opens or writes a table counts keys, so no save pays for them. Called when
// the program ends; a file in a transaction or batch waits for the next call.
void runKeyUpkeep();

// Removes the super-journals below `folder` (a native path) that a multi-file commit killed
// before its end left behind, once no hot journal names them any more; a super-journal whose
// member files another connection holds is left alone. Called when the data folder opens.
// Returns how many it removed.
int removeOrphanSuperJournals(const std::string& folder);

// One SQLite transaction around the calls on one table. Commits at commit(); destroying it
// uncommitted rolls back every change made through it. It must not outlive its session, and the
// table's file cannot be replaced or deleted while it is open.
class TableBatch {
public:
    TableBatch() = default;
    TableBatch(TableBatch&& other) noexcept;
    TableBatch& operator=(TableBatch&& other) noexcept;
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;
    ~TableBatch();

    bool active() const { return session_ != nullptr; }
    bool commit();
    void rollback();

private:
    friend class TableSession;
    TableSession* session_ = nullptr;
    std::string key_;  // the table it belongs to
    bool outermost_ = false;  // the batch began the file's transaction
};

// A transaction over up to 11 table files (one main file plus 10 attached). While it lives,
// every call of its session on a member table goes through the transaction; commit() makes all
// changes visible at once, and destroying it uncommitted undoes them all and rewinds the
// members. Member files cannot be created or replaced while it runs. It must not outlive its
// session; build scratch tables before or after it.
class TableTransaction {
public:
    static constexpr int kMaxFiles = 11;

    TableTransaction() = default;
    TableTransaction(TableTransaction&& other) noexcept;
    TableTransaction& operator=(TableTransaction&& other) noexcept;
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;
    ~TableTransaction();

    // False when the transaction could not start (lastError() says why).
    bool active() const { return session_ != nullptr; }
    bool commit();
    void rollback();
    std::string lastError() const { return error_; }

private:
    friend class TableSession;
    TableSession* session_ = nullptr;
    std::string error_;
};

class TableSession {
public:
    TableSession();
    ~TableSession();
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    // ---- Open tables and the current table --------------------------------------------------
    // The table becomes current with the cursor on record 1 (past the end when empty). A path
    // that is already open only becomes current and rewinds. After a failed open no table is
    // current. indexFiles are ".enx" files whose indexes the table should have.
    bool open(const std::string& path, const std::string& password,
              const std::vector<std::string>& indexFiles = {});
    bool select(const std::string& path);  // an open table becomes current, keeping its cursor
    bool isOpen(const std::string& path) const;
    // True when the table file is a member of the session's open transaction: what its calls
    // wrote there is seen only through the session until the commit.
    bool isInTransaction(const std::string& path) const;
    bool hasCurrentTable() const;
    std::string currentPath() const;        // native path of the current table, "" when none
    void close();
    void close(const std::string& path);
    void closeAll();

    // ---- Navigation (table order = append order) ------------------------------------------
    bool first();
    bool next();
    bool last();
    bool previous();
    bool isPastEnd() const;
    bool isBeforeFirst() const;
    bool gotoRecord(int n);  // 1-based among live records; out of range leaves no current record
    int recordNumber();      // past the end: count + 1; before the first: 0
    int recordCount();

    // ---- Fields ----------------------------------------------------------------------------
    Value read(const std::string& name);
    Value read(int pos1);
    int fieldCount();
    std::string fieldName(int pos1);
    FieldKind fieldKind(int pos1);
    FieldKind fieldKind(const std::string& name);
    int fieldWidth(int pos1);
    bool hasField(const std::string& name);
    std::vector<FieldDef> fields();

    // ---- Writes on the current record / table ---------------------------------------------
    enum class Unknown { Fail, Skip };
    // All or nothing; fails with no current record. Skip ignores names the table lacks.
    bool replace(const std::vector<std::pair<std::string, Value>>& values, Unknown unknown = Unknown::Fail);
    bool replaceAt(const std::vector<std::pair<int, Value>>& values);
    // Missing trailing values take their kind's empty value; too many values fail. The new
    // record becomes current and last.
    bool append(const std::vector<Value>& valuesInFieldOrder);
    bool appendBlank();
    // Writes by position into the current record; nullopt keeps that field.
    bool overwrite(const std::vector<std::optional<Value>>& byPosition);
    // Appends the current record of another open table of this session, by field name.
    bool appendCurrentOf(const std::string& path);
    // A text wider than its field is cut to the field width (GBK bytes, on a character boundary).
    // lastCutFields() names, in field order, the fields whose values the last write had to cut:
    // every write clears it as it starts, and a write that fails leaves it empty. Set by append,
    // appendCurrentOf, appendFrom, replace, replaceAt, overwrite and replaceWhere. A value that
    // must not be cut (a code, a name) is checked with fitsFieldWidth before the write.
    std::vector<std::string> lastCutFields() const;
    bool lastWriteCut() const;  // !lastCutFields().empty()
    // The words of the declared text check (declareTextCheck) that refused the last write; empty
    // when it was not refused. Every write clears it as it starts.
    std::string lastRefusal() const;

    // ---- Find, delete, recall ---------------------------------------------------------------
    bool find(const ConditionRoutine& cond);       // from the current record inclusive
    bool findFirst(const ConditionRoutine& cond);  // first() + find()
    int deleteWhere(const ConditionRoutine& cond); // count marked, -1 on error (0 is success)
    bool deleteCurrent();
    int recallWhere(const ConditionRoutine& cond); // unmarks records deleted since the last pack
    bool pack();
    // Removes for good the live records that pass every test and, when given, `cond` as well:
    // what deleteWhere of those records followed by pack() removes, in one statement that SQLite
    // plans (through the file's key indexes as TableReading::walk is), at the cost of the records
    // the tests reach rather than of the table, in one commit. SQLite calls `cond` from inside the
    // statement on each record the tests pass, in no set order (its Row's recordNumber() is 0).
    // Records marked deleted before are left to a pack. With `fields`, the Row `cond` gets holds
    // those alone, as countWhereReading's, so a test of a few fields of a wide table decodes no
    // others. The count removed, -1 on error.
    int removePassing(const std::vector<StoredTest>& tests, const ConditionRoutine& cond = {},
                      const std::vector<std::string>& fields = {});
    // The first live record in table order that passes every test becomes the current record,
    // found as removePassing finds records, through the file's key indexes: 1; 0, with no current
    // record, when none passes; -1 on error.
    int findFirstPassing(const std::vector<StoredTest>& tests);
    // findFirstPassing of the live records after the current one. Fails with no current record.
    int findNextPassing(const std::vector<StoredTest>& tests);
    // removePassing of the live records after the current one: none before it, nor it, goes.
    // Fails with no current record. The count removed, -1 on error.
    int removePassingAfterCurrent(const std::vector<StoredTest>& tests);
    // Removes for good, in one planned statement and one commit, every live record whose fields
    // `keys` hold what they hold in a live record that passes every test of at least one of the
    // lists in `anyOf` (the records of a document, say, that has a line of an account). Records
    // marked deleted before are left to a pack. The count removed, -1 on error.
    int removeSharing(const std::vector<std::string>& keys, const std::vector<std::vector<StoredTest>>& anyOf);
    bool empty();

    // ---- Queries that never move the cursor -------------------------------------------------
    int countWhere(const ConditionRoutine& cond = {});
    // countWhere reading only the listed fields: the Row a routine gets has these alone, at
    // positions 1.. in list order, so a pass over a few fields of a wide table decodes no others.
    // -1 for an unknown name.
    int countWhereReading(const std::vector<std::string>& fields, const ConditionRoutine& cond);
    // The live records that pass every test and, when given, `cond`, counted as removePassing
    // finds them: through the file's key indexes, reading only `fields` when listed (all when
    // empty); `cond` sees them in table order. -1 on error.
    int countPassing(const std::vector<StoredTest>& tests, const std::vector<std::string>& fields,
                     const ConditionRoutine& cond);
    // The whole numbers the Int32 field `field` holds in the table's records, each once and in
    // increasing order, taken from a key index that begins with the field (one search per number)
    // without reading the records; they may include numbers only records marked deleted hold.
    // 1 with them in `out`, 0 when no key index begins with the field, -1 on error.
    int keyNumbers(const std::string& field, std::vector<int>& out);
    double sumWhere(const ExpressionRoutine& e, const ConditionRoutine& cond = {});
    Extreme maxWhere(const ExpressionRoutine& e, const ConditionRoutine& cond = {});
    Extreme minWhere(const ExpressionRoutine& e, const ConditionRoutine& cond = {});
    // Number of records changed (-1 on error), in one SQLite transaction.
    int replaceWhere(const ConditionRoutine& cond,
                     const std::vector<std::pair<std::string, std::variant<Value, ValueRoutine>>>& values);

    // ---- Copies into other files ----------------------------------------------------------
    // Appends the matching records of another table file (open or closed), matching fields by
    // name. A missing source appends 0 and succeeds, with lastError set.
    int appendFrom(const std::string& path, const ConditionRoutine& cond = {});
    // appendFrom of the live records that pass every test, in table order, with the listed number
    // fields written negated; a value whose size is not above keepWithin stays as it is (a negative
    // keepWithin negates every value, a zero becoming -0). Between two tables of one layout, outside
    // any transaction or batch, the whole copy is one statement inside SQLite; otherwise it goes
    // record by record as appendFrom does. All of it or none of it.
    int appendPassing(const std::string& path, const std::vector<StoredTest>& tests,
                      const std::vector<std::string>& negated = {}, double keepWithin = -1);
    // A new table file at newPath, not opened, holding what createTable(newPath, fields, layout),
    // setPassword(password) on it and appendPassing of each part in turn would leave in it: the
    // same records in the same order with the same values. When every part's source has these
    // fields in this order and layout, one connection on the new file attaches each source once
    // and copies each part in one statement inside SQLite, instead of a session open, a password
    // write and an attach and structure read per part. The records appended (a missing source
    // adds none and sets lastError), -1 on failure; as with the calls it stands for, a failure
    // part-way leaves the parts before it in the file.
    int buildFromPassing(const std::string& newPath, const std::vector<FieldDef>& fields, FileLayout layout,
                         const std::string& password, const std::vector<PassingPart>& parts);
    // A new file with the listed fields (all when empty) and the current table's password.
    int copyRecordsTo(const std::string& newPath, const ConditionRoutine& cond = {},
                      const std::vector<std::string>& fields = {});
    // Ascending, stable, in the table collation.
    int sortTo(const std::string& newPath, const std::string& keyField, const ConditionRoutine& cond = {},
               const std::vector<std::string>& fields = {});
    // One record per distinct key in first-appearance order: key, then totals, then kept fields
    // (taken from each group's first record).
    int groupTotalsTo(const std::string& newPath, const std::string& keyField,
                      const std::vector<std::string>& totals, const std::vector<std::string>& kept = {},
                      const ConditionRoutine& cond = {});
    bool copyStructure(const std::string& newPath, const std::vector<std::string>& fields = {});

    // ---- Structure and password -----------------------------------------------------------
    // Replaces an existing file. The new table has no password and is not opened.
    bool createTable(const std::string& path, const std::vector<FieldDef>& fields,
                     FileLayout layout = FileLayout::Standard);
    bool setPassword(const std::string& password);  // on the current table; "" removes it
    bool renameField(const std::string& oldName, const std::string& newName);
    // Turns a Text field of the current table into a Memo field, so that it keeps whole texts
    // from then on; its stored values stay as they are. A Memo field already is one: true.
    bool widenToMemo(const std::string& field);

    // ---- Indexes (never change navigation order or record numbers) ------------------------
    bool createIndex(const std::string& enxPath, const std::string& field);
    bool setIndex(const std::string& name);  // the .enx file name or its stem
    bool reindex();
    // First record in table order whose key equals the value (text byte-exact, numbers within
    // 1e-7, dates by day); a miss leaves no current record.
    bool seek(const Value& key);
    // The keyed walk: after seek(key), the next record in table order with the same key on the
    // same index, without reading the records between. False, leaving no current record, after
    // the last one; fails (lastError) when no seek on the current index came first.
    bool seekNext();

    // ---- Keyed extremes ----------------------------------------------------------------------
    // The largest value of the number field `field` among the live records whose number fields
    // `keys` hold the given whole numbers, without reading those records: one probe of a SQLite
    // index on (keys..., field) that is made in the file the first time it is asked for (its
    // build reads the table once). found == false when no record matches. The cursor stays.
    Extreme highestWhereEqual(const std::vector<std::pair<std::string, long long>>& keys, const std::string& field);

    // ---- Scopes ----------------------------------------------------------------------------
    TableBatch batch();  // on the current table
    // Members already open in this session keep the password they were opened with; the others
    // are checked against `password`.
    TableTransaction transaction(const std::vector<std::string>& paths, const std::string& password = {});

    std::string lastError() const;

private:
    int firstPassingAbove(const std::vector<StoredTest>& tests, bool afterCurrent);
    friend class TableBatch;
    friend class TableTransaction;
    std::unique_ptr<detail::SessionState> s_;
};

}  // namespace rt
