#pragma once
// The store of one table: its typed records in and out, so that no window or rule walks a table
// cursor field by field. A table's store is a RecordCodec (how one record maps to the fields of
// its TableDef) used through TableStore:
//
//   template <> struct common::RecordCodec<WarehouseRecord> {
//       static const TableDef& table();
//       static WarehouseRecord read(const rt::Row& row);
//       static std::vector<rt::Value> values(const WarehouseRecord& r);  // in field order
//   };
//   common::TableStore<WarehouseRecord> store(session, path, password);
//   auto all = store.list();
//   auto one = store.findPassing({rt::StoredTest::textIs(kWarehouseName, name)});  // through a key
//
// A store works on a table of the session it is given: it opens the table when the session does
// not hold it open yet (and closes it again when done), else it only selects it, so it can serve
// a module that keeps its tables open as well as a one-shot handler. Writes that touch several
// tables are wrapped by the caller in one rt::TableTransaction over the session.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "common/core/table_def.h"
#include "runtime/data/table_database.h"

namespace common {

template <class Record>
struct RecordCodec;

// Makes a table current for one call, opening it only when the session does not hold it open
// (and closing it again afterwards). On failure *error gets the session's error text.
// It keeps its own copy of the path: callers hand it temporaries, and the destructor closes by it.
class TableUse {
public:
    TableUse(rt::TableSession& session, const std::string& path, const std::string& password, std::string& error)
        : session_(session), path_(path) {
        if (session.isOpen(path)) {
            ok_ = session.select(path);
        } else {
            ok_ = session.open(path, password);
            opened_ = ok_;
        }
        if (!ok_) error = session.lastError();
    }
    ~TableUse() {
        if (opened_) session_.close(path_);
    }
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;
    explicit operator bool() const { return ok_; }

private:
    rt::TableSession& session_;
    const std::string path_;
    bool ok_ = false, opened_ = false;
};

// What a user is told of a table file that is there but cannot be read as its table: cut short,
// overwritten, emptied, or holding other fields ("打开表（<file>）失败：文件已损坏", as the table
// layer says it). It names the file, so the user knows which one to restore, and that trying
// again will not help.
std::string damagedTableMessage(const std::string& path);
// True when a table layer error says the file is no table file, or a damaged one.
bool saysDamaged(const std::string& layerError);
// What a user is told of a table that is there but could not be opened or read, from the table
// layer's error: damagedTableMessage when it says damaged (or says nothing), else the error.
std::string unreadTableMessage(const std::string& path, const std::string& layerError);
// True when the session's current table has a field of each name of the definition: a valid
// table without one reads that field as empty on every record, which passes for no data at all.
bool hasFieldsOf(rt::TableSession& session, const TableDef& def);
// The same for the fields a reader reads of a table that may hold more.
bool hasFieldsNamed(rt::TableSession& session, const std::vector<std::string>& names);
// True when the fields (of a table, or of a reading of one) hold one of each name.
bool hasFieldsNamed(const std::vector<rt::FieldDef>& fields, const std::vector<std::string>& names);

// Hands every row of a table that may be missing to take, in table order. A missing table has no
// rows. False, with *error set, when the table is there but cannot be read, or lacks one of the
// named fields: damagedTableMessage for a damaged table, else the table layer's error. Read as
// empty, such a table would pass for one without rows. fieldCount, when given, gets the number of
// the table's fields before the first row is taken.
bool walkTableIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                    const std::vector<std::string>& fields, const std::function<void(const rt::Row&)>& take,
                    std::string* error, int* fieldCount = nullptr);
// walkTableIfAny reading only the named fields: the rows take gets hold those alone, at
// positions 1.. in list order, so a pass over a few fields of a wide table decodes no others.
bool walkFieldsIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                     const std::vector<std::string>& fields, const std::function<void(const rt::Row&)>& take,
                     std::string* error);

// walkTableIfAny of the records that pass every test alone: the tests are the WHERE of the read,
// so SQLite finds those records through the table's key indexes and a read of a day or of one
// number costs the same in a year of a hundred bills as in one of a million. With `fields`, the
// Row holds those alone (all fields when empty).
// With WalkOrder::Any, a read that needs no order may get the records in the order its plan
// reads them. A table that lacks one of the `named` fields reads as walkTableIfAny's does.
bool walkPassingIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                      const std::vector<rt::StoredTest>& tests, const std::vector<std::string>& fields,
                      const std::function<void(const rt::Row&)>& take, std::string* error,
                      rt::WalkOrder order = rt::WalkOrder::Table, const std::vector<std::string>& named = {});

// The planned read of a table the session neither holds open nor writes in its transaction: an
// rt::TableReading hands `take` the records that pass every test (the listed fields alone, all
// when empty) and takes the connection the last reading of the file left, so a window that asks
// at every keystroke does not open the file each time. 1 when it read them; -1 when its walk
// failed after handing some, with `error` set; 0 when it handed none (the session holds the
// table, or the reading cannot read it or finds no field of one of the `named`): the caller reads
// through the session then, which sees its own writes and tells why a file cannot be read.
int readPassingApart(rt::TableSession& session, const std::string& path, const std::string& password,
                     const std::vector<rt::StoredTest>& tests, const std::vector<std::string>& fields,
                     const std::vector<std::string>& named, const std::function<void(const rt::Row&)>& take,
                     std::string& error, rt::WalkOrder order = rt::WalkOrder::Table);

// The records of a table that may be missing, that match (all when match is empty), as
// walkTableIfAny reads them: none, with *error set, when the table is there but cannot be read
// as the table of its definition.
template <class Record>
std::vector<Record> recordsIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                                 std::string* error, const std::function<bool(const rt::Row&)>& match = {}) {
    std::vector<std::string> fields;
    for (const rt::FieldDef& f : RecordCodec<Record>::table().fields) fields.push_back(f.name);
    std::vector<Record> out;
    const bool read = walkTableIfAny(session, path, password, fields, [&](const rt::Row& row) {
        if (!match || match(row)) out.push_back(RecordCodec<Record>::read(row));
    }, error);
    if (!read) out.clear();
    return out;
}

// recordsIfAny of the records that pass every test, as walkPassingIfAny finds them through the
// table's keys.
template <class Record>
std::vector<Record> recordsPassingIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                                        const std::vector<rt::StoredTest>& tests, std::string* error) {
    std::vector<std::string> fields;
    for (const rt::FieldDef& f : RecordCodec<Record>::table().fields) fields.push_back(f.name);
    std::vector<Record> out;
    if (!walkPassingIfAny(session, path, password, tests, fields,
                          [&](const rt::Row& row) { out.push_back(RecordCodec<Record>::read(row)); }, error))
        out.clear();
    return out;
}

template <class Record>
class TableStore {
public:
    using Codec = RecordCodec<Record>;
    using Match = std::function<bool(const rt::Row&)>;

    // path: the table file as a program path; password: the table password.
    TableStore(rt::TableSession& session, std::string path, std::string password = {})
        : session_(session), path_(std::move(path)), password_(std::move(password)) {}

    const std::string& path() const { return path_; }
    std::string lastError() const { return error_; }
    // The words of the table's text check when it refused the last failed write (nothing of it
    // was written), else empty: what the user must change, where lastError() is a fault.
    std::string refusal() const { return refusal_; }

    // Every record in table order that matches (all when match is empty). None, with lastError()
    // set, when the table cannot be opened or read to its end: part of a list is no list.
    std::vector<Record> list(const Match& match = {}) {
        std::vector<Record> out;
        TableUse use(session_, path_, password_, error_);
        if (!use) return out;
        if (session_.countWhere([&](const rt::Row& row) {
                if (!match || match(row)) out.push_back(Codec::read(row));
                return false;
            }) < 0) {
            error_ = session_.lastError();
            out.clear();
        }
        return out;
    }

    // A selection by typed column tests: the records in table order that pass every test and
    // then `after` when given. The tests become the statement's WHERE, so SQLite reads only the
    // records a key index of the table finds for them; `after` sees only those, and is for what
    // a column test cannot say. On a failure none, with lastError() set.
    std::vector<Record> select(const std::vector<rt::StoredTest>& tests, const Match& after = {}) {
        std::vector<Record> out;
        if (passing(tests, [&](const rt::Row& row) {
                if (!after || after(row)) out.push_back(Codec::read(row));
            }) < 0)
            out.clear();
        return out;
    }
    std::optional<Record> findPassing(const std::vector<rt::StoredTest>& tests, const Match& after = {}) {
        std::vector<Record> found = select(tests, after);
        if (found.empty()) return std::nullopt;
        return std::move(found.front());
    }
    // How many records pass every test and `after`; -1 on error.
    int countPassing(const std::vector<rt::StoredTest>& tests, const Match& after = {}) {
        int n = 0;
        return passing(tests, [&](const rt::Row& row) { n += !after || after(row); }) < 0 ? -1 : n;
    }

    // The first matching record, with its record number (1-based among live records).
    std::optional<std::pair<int, Record>> findWithNumber(const Match& match) {
        std::optional<std::pair<int, Record>> found;
        TableUse use(session_, path_, password_, error_);
        if (!use) return found;
        if (session_.countWhere([&](const rt::Row& row) {
                if (!found && match(row)) found.emplace(row.recordNumber(), Codec::read(row));
                return false;
            }) < 0) {
            error_ = session_.lastError();
            found.reset();
        }
        return found;
    }
    std::optional<Record> find(const Match& match) {
        auto f = findWithNumber(match);
        if (!f) return std::nullopt;
        return std::move(f->second);
    }
    int count(const Match& match = {}) {
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        return session_.countWhere(match);
    }

    bool append(const Record& record) {
        refusal_.clear();
        TableUse use(session_, path_, password_, error_);
        return use && check(session_.append(Codec::values(record)));
    }
    bool appendAll(const std::vector<Record>& records) {
        refusal_.clear();
        TableUse use(session_, path_, password_, error_);
        if (!use) return false;
        for (const Record& r : records)
            if (!check(session_.append(Codec::values(r)))) return false;
        return true;
    }
    // Rewrites every field of the matching records; the number changed, -1 on error.
    int replaceWhere(const Match& match, const Record& record) {
        refusal_.clear();
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        const auto values = Codec::values(record);
        const auto& fields = Codec::table().fields;
        std::vector<std::pair<std::string, std::variant<rt::Value, rt::ValueRoutine>>> set;
        for (size_t i = 0; i < values.size() && i < fields.size(); ++i) set.emplace_back(fields[i].name, values[i]);
        const int n = session_.replaceWhere(match, set);
        check(n >= 0);
        return n;
    }
    // Marks the matching records deleted; the number removed, -1 on error.
    int removeWhere(const Match& match) {
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        const int n = session_.deleteWhere(match);
        if (n < 0) error_ = session_.lastError();
        return n;
    }
    // Rewrites every field of the first record in table order that passes every test, which
    // SQLite finds through the table's keys: 1; 0 when none passes; -1 on error. With
    // removedAfter, the records after it that then pass the tests are removed for good as well
    // (removePassing) and *removedAfter gets their count.
    int replaceFirstPassing(const std::vector<rt::StoredTest>& tests, const Record& record,
                            int* removedAfter = nullptr) {
        refusal_.clear();
        error_.clear();
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        const int found = session_.findFirstPassing(tests);
        if (found <= 0) return found < 0 ? fail() : 0;
        if (!check(session_.replace(namedValues(record)))) return -1;
        if (removedAfter && (*removedAfter = session_.removePassingAfterCurrent(tests)) < 0) return fail();
        return 1;
    }
    // Rewrites every field of each record that passes every test, which SQLite finds through the
    // table's keys, all in one commit: how many; -1 on error, with none rewritten.
    int replacePassing(const std::vector<rt::StoredTest>& tests, const Record& record) {
        refusal_.clear();
        error_.clear();
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        rt::TableBatch batch = session_.batch();
        if (!batch.active()) return fail();
        const auto values = namedValues(record);
        int n = 0;
        int found = session_.findFirstPassing(tests);
        for (; found > 0; found = session_.findNextPassing(tests), ++n)
            if (!check(session_.replace(values))) return -1;
        if (found < 0) return fail();
        return check(batch.commit()) ? n : -1;
    }
    // Removes for good the records that pass every test, found through the table's keys (records
    // marked deleted before are left to a pack); the number removed, -1 on error.
    int removePassing(const std::vector<rt::StoredTest>& tests) {
        error_.clear();
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        const int n = session_.removePassing(tests);
        return n < 0 ? fail() : n;
    }

    // Removes every record and appends the list, in one batch: all or nothing.
    bool replaceAll(const std::vector<Record>& records) {
        refusal_.clear();
        TableUse use(session_, path_, password_, error_);
        if (!use) return false;
        rt::TableBatch batch = session_.batch();
        if (!batch.active() || !check(session_.empty())) return false;
        for (const Record& r : records)
            if (!check(session_.append(Codec::values(r)))) return false;
        return check(batch.commit());
    }

private:
    // Hands `take` every record that passes the tests, read apart from the session where it may
    // be (readPassingApart); 0, or -1 with lastError() set.
    int passing(const std::vector<rt::StoredTest>& tests, const std::function<void(const rt::Row&)>& take) {
        error_.clear();
        if (const int apart = readPassingApart(session_, path_, password_, tests, {}, {}, take, error_))
            return apart > 0 ? 0 : -1;
        TableUse use(session_, path_, password_, error_);
        if (!use) return -1;
        if (session_.countPassing(tests, {}, [&](const rt::Row& row) {
                take(row);
                return false;
            }) >= 0)
            return 0;
        error_ = session_.lastError();
        return -1;
    }

    int fail() {
        error_ = session_.lastError();
        return -1;
    }
    static std::vector<std::pair<std::string, rt::Value>> namedValues(const Record& record) {
        const auto values = Codec::values(record);
        const auto& fields = Codec::table().fields;
        std::vector<std::pair<std::string, rt::Value>> out;
        for (size_t i = 0; i < values.size() && i < fields.size(); ++i) out.emplace_back(fields[i].name, values[i]);
        return out;
    }

    bool check(bool ok) {
        refusal_ = ok ? std::string() : session_.lastRefusal();
        if (!ok) error_ = session_.lastError();
        return ok;
    }

    rt::TableSession& session_;
    std::string path_, password_;
    std::string error_, refusal_;
};

// What a failed write tells the user: the text check's refusal (TableStore::refusal,
// TableSession::lastRefusal) when it refused a value, as a warning; else `message`.
inline RuleResult writeFailure(const std::string& refusal, const std::string& message,
                               NoticeIcon icon = NoticeIcon::Error) {
    if (!refusal.empty()) return refusalResult(refusal);
    return RuleResult::failure(message, icon);
}

// Appends rows, each in field order, to the table current in the session, inside the caller's
// batch on it; the caller commits. appended, when given, runs after each row. A failure carries
// the table layer's error. The owner areas' append routines for other areas' batches use it.
inline RuleResult appendRowsInBatch(const rt::TableBatch& batch, rt::TableSession& session,
                                    const std::vector<std::vector<rt::Value>>& rows,
                                    const std::function<void()>& appended = {}) {
    const auto failed = [&] { return RuleResult::failure(session.lastError(), NoticeIcon::Error); };
    if (!batch.active()) return failed();
    for (const auto& row : rows) {
        if (!session.append(row)) return failed();
        if (appended) appended();
    }
    return RuleResult::success();
}

}  // namespace common
