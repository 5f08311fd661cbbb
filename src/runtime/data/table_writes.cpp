// Writes on a session's current table: its current record, appends, marks, packs, changes in
// bulk, and the structure and password.

#include <optional>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace detail {

// UPDATE of the given stored values (by 0-based position) on one record.
bool updateRecord(OpenTable& t, RowId id, const std::vector<std::pair<int, Value>>& stored, std::string& why) {
    // An UPDATE with an empty SET list is not valid SQL, so having nothing to write counts as
    // success. The row is not looked up in that case.
    if (stored.empty())
        return true;
    std::string sql = "UPDATE " + t.table() + " SET ";
    // The placeholders follow the order of stored, not the order of the fields. Positions 0 and 2
    // give two assignments bound as parameters 1 and 2, and the record id becomes parameter 3.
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
    // The longer overload takes the column list by reference; with a null source statement it
    // binds each value from stored.
    static const std::vector<int> none;
    return insertRecord(t, stored, nullptr, none, id, why);
}

// Inserts a record whose fields come from two places. Where copyCols[i] is 0 or more, field i is
// taken straight from that column of from, which must be standing on a row; otherwise stored[i] is
// bound. copyCols may be shorter than stored, but stored still needs an entry for each copied
// field, because its size drives the loop.
bool insertRecord(OpenTable& t, const std::vector<Value>& stored, sqlite3_stmt* from, const std::vector<int>& copyCols,
                  RowId& id, std::string& why) {
    sqlite3_stmt* st = t.conn->prepare(t.insertText(), why);
    if (!st)
        return false;
    StmtUse use(st, stored.size() == t.meta.fields.size());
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
    // SQLite keeps just the latest insert's id per connection, so it is read before anything else
    // can insert.
    id = sqlite3_last_insert_rowid(t.conn->db());
    // An index that is not valid is left alone, since it is taken afresh when positions are next
    // asked for.
    if (t.rowsValid)
        t.rows.add(id);
    return true;
}

// Sets or clears the deletion mark in the database and nothing else: the caller brings the
// position index and the cached record up to date. The ids are written one at a time without a
// transaction of its own, so a caller passing several wraps the call, as markWhere does, to keep a
// failure from leaving part of them marked.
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

}  // namespace detail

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
    // Replaced only after the update succeeded, so a failed write leaves the list of the previous
    // one in place.
    t->session->cutFields = cuts.names();
    return true;
}

// The value as field pos0 stores it, checked first for what the field may not hold. False once
// the refusal or the failure is told.
bool checkedStored(Call& c, OpenTable* t, const TextChecks& checks, CutFields& cuts, int pos0, const Value& in,
                   Value& out, std::string& why) {
    // The refusal test sees the value as the caller gave it, before conversion can shorten or
    // change it.
    if (auto refused = checks.refusal(t->meta.fields[pos0], in))
        return c.refuse(*refused);
    if (!cuts.convert(pos0, in, out, why))
        return c.fail(t, why);
    return true;
}
}  // namespace

namespace {
// Writes values into the current record, each checked and converted for its field. `position`
// gives the 0-based field of a value's key: -1 leaves the value out, nullopt ends the write once
// its failure is told.
template <class Key, class Position>
bool replaceCurrent(SessionState& s, const std::vector<std::pair<Key, Value>>& values, Position position) {
    // Every value is checked and converted before the single UPDATE is run, so one bad value means
    // that none of them is written.
    Call c(s, "修改记录");
    OpenTable* t = c.tableToWrite(true);
    if (!t)
        return false;
    std::string why;
    if (!needLiveRecord(*t, why))
        return c.fail(t, why);
    std::vector<std::pair<int, Value>> stored;
    CutFields cuts(t->meta);
    const TextChecks checks(t->native);
    for (const auto& [key, v] : values) {
        const std::optional<int> i = position(c, t, key);
        if (!i)
            return false;
        // A negative position comes from replace() when unknown names are to be skipped. If all
        // names are skipped, the update has nothing to do and the call still succeeds.
        if (*i < 0)
            continue;
        Value out;
        if (!checkedStored(c, t, checks, cuts, *i, v, out, why))
            return false;
        // A field given twice is listed twice, and SQLite then keeps the rightmost assignment, so
        // the later value wins.
        stored.emplace_back(*i, std::move(out));
    }
    return writeCurrent(c, t, stored, cuts, why);
}
}  // namespace

bool TableSession::replace(const std::vector<std::pair<std::string, Value>>& values, Unknown unknown) {
    return replaceCurrent(*s_, values, [unknown](Call& c, OpenTable* t, const std::string& name) -> std::optional<int> {
        const int i = t->meta.find(name);
        // The negative result of find is passed on as it is when unknown names are skipped; the
        // shared loop then leaves that value out.
        if (i >= 0 || unknown == Unknown::Skip)
            return i;
        c.fail(t, "字段“" + name + "”不存在");
        return std::nullopt;
    });
}

bool TableSession::replaceAt(const std::vector<std::pair<int, Value>>& values) {
    return replaceCurrent(*s_, values, [](Call& c, OpenTable* t, int pos1) -> std::optional<int> {
        if (!fieldAt(c, t, pos1))
            return std::nullopt;
        // Callers count fields from 1, the structure from 0; fieldAt has already turned down
        // positions that do not exist.
        return pos1 - 1;
    });
}

// An entry without a value leaves its field as it is, and so does a list shorter than the field
// list: two entries for a table of five fields leave the last three untouched. append() differs
// here, as it fills the missing fields with empty values.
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
    const TextChecks checks(t->native);
    for (size_t i = 0; i < byPosition.size(); ++i) {
        if (!byPosition[i])
            continue;
        Value out;
        if (!checkedStored(c, t, checks, cuts, static_cast<int>(i), *byPosition[i], out, why))
            return false;
        stored.emplace_back(static_cast<int>(i), std::move(out));
    }
    return writeCurrent(c, t, stored, cuts, why);
}

namespace {
// Inserts a complete record and makes it the current one. The insert comes first, so if it fails
// the session stays on the record it was on.
bool appendStored(OpenTable& t, std::vector<Value> stored, std::string& why) {
    RowId id = 0;
    if (!insertRecord(t, stored, id, why))
        return false;
    t.moveTo(id);
    // The values just written become the cached record, and cacheRowid ties them to the new id;
    // the two have to be set together. Moving is possible here because the insert only read them.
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
    // The record has one slot per field, since an insert writes the full record. Slots past the
    // given values are filled with the empty value of the field's kind.
    std::vector<Value> stored(t->meta.fields.size());
    CutFields cuts(t->meta);
    const TextChecks checks(t->native);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i < valuesInFieldOrder.size()) {
            if (!checkedStored(c, t, checks, cuts, static_cast<int>(i), valuesInFieldOrder[i], stored[i], why))
                return false;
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

// Copies by field name, so the two tables may differ in field order and number. With target fields
// A and B and source fields B and C, A gets its empty value, B takes the source's first value, and
// C is dropped. The source has to be open in this session already; it is looked up by its file key
// and not opened here.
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
        // i counts the target's fields and j the source's, so the conversion goes by the target's
        // field and the value is picked by j.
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
    // Deleting scans the live records and recalling scans the marked ones, so a record already in
    // the wanted state is not counted again.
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
        // The tests run from left to right and stop at the first failure, so why holds the reason
        // of the step that failed.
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
        // std::merge needs both lists in ascending order, so this relies on the scan delivering
        // ids in that order. Live ids 1, 4, 7 and recalled ids 2, 5 give 1, 2, 4, 5, 7; no id
        // occurs twice, because the recalled ones were not live.
        std::merge(live.begin(), live.end(), hits.begin(), hits.end(), std::back_inserter(rows));
        t->rows.assign(std::move(rows));
    }
    // The current record may be among the hits, so its cached copy cannot be kept.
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
    // The mark is written before the index and cache change, so a failure leaves the session's
    // view of the record as it was.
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
    // Removes for good the records that were only marked until now; after this they cannot be
    // recalled. The position index holds live records, none of which are removed, so it stays as
    // it is.
    if (!t->conn->exec("DELETE FROM " + t->table() + " WHERE \"__del\"<>0", why))
        return c.fail(t, why);
    // What is left may be a small part of what SQLite counted.
    countKeysAfterWrite(*s_, t->key);
    return true;
}

bool TableSession::empty() {
    Call c(*s_, "清空表");
    OpenTable* t = c.tableToWrite();
    if (!t)
        return false;
    std::string why;
    // Without a condition this removes live and marked records alike.
    if (!t->conn->exec("DELETE FROM " + t->table(), why))
        return c.fail(t, why);
    t->rows.assign({});
    // An empty table needs no scan to know its positions, so the empty index is declared valid at
    // once.
    t->rowsValid = true;
    t->cache.reset();
    // The record the session stood on is gone, so it must not remain the current one.
    t->moveOff(OpenTable::Pos::PastEnd);
    return true;
}

// Changes the matching records in three steps: resolve the fields and convert the fixed values,
// scan and work out each record's new values in memory, then write them in one transaction. An
// unknown field, a refused value or a failed conversion therefore ends the call before anything is
// written. Returns the number of records changed, 0 if none matched, or -1 once the failure is
// told.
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
    // Runs parallel to positions and values, one entry for each; an entry without a value marks a
    // field whose routine is called per record.
    std::vector<std::optional<Value>> fixed;
    CutFields cuts(t->meta);
    const TextChecks checks(t->native);
    for (const auto& [name, v] : values) {
        int i = fieldNamed(c, t, name);
        if (i < 0)
            return -1;
        positions.push_back(i);
        if (const Value* plain = std::get_if<Value>(&v)) {
            Value out;
            if (!checkedStored(c, t, checks, cuts, i, *plain, out, why))
                return -1;
            fixed.emplace_back(std::move(out));
        } else {
            fixed.emplace_back(std::nullopt);
        }
    }
    std::vector<std::pair<RowId, std::vector<std::pair<int, Value>>>> changes;
    // Returning false from the scan's callback only stops the scan, so these two variables carry
    // the reason out: a failed conversion leaves its text in why, a refusal brings its own.
    bool convertOk = true;
    std::optional<std::string> refusal;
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
                           // A missing routine ends the whole change instead of leaving that field
                           // out.
                           if (!fn) {
                               why = "没有取值函数";
                               convertOk = false;
                               return false;
                           }
                           // Routines read the record as it was scanned, before any write of this
                           // call. Setting A from B and B from A therefore swaps them: A=1, B=2
                           // becomes A=2, B=1.
                           const Value in = fn(row);
                           if (auto refused = checks.refusal(t->meta.fields[positions[k]], in)) {
                               refusal = std::move(*refused);
                               return false;
                           }
                           Value out;
                           if (!cuts.convert(positions[k], in, out, why)) {
                               convertOk = false;
                               return false;
                           }
                           set.emplace_back(positions[k], std::move(out));
                       }
                       changes.emplace_back(id, std::move(set));
                       return true;
                   },
                   why) ||
        !convertOk || refusal) {
        // Tested first, because a refusal does not fill why.
        if (refusal)
            c.refuse(*refusal);
        else
            c.fail(t, why);
        return -1;
    }
    if (changes.empty())
        return 0;  // nothing written, so nothing cut
    // Declared before the write scope and so destroyed after it, which keeps it in place until the
    // transaction has ended.
    BigCache cache(*t->conn, t->schema, t->native);
    WriteScope w(*t->conn, why);
    if (!w.ok()) {
        c.fail(t, why);
        return -1;
    }
    // updateRecord also fails when a record has vanished since the scan. One such failure leaves
    // the function before the commit.
    for (const auto& [id, set] : changes)
        if (!updateRecord(*t, id, set, why)) {
            c.fail(t, why);
            return -1;
        }
    if (!w.commit(why)) {
        c.fail(t, why);
        return -1;
    }
    // The current record may be one of those changed, so it has to be read again.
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
    // The password in memory follows only once the verifier is saved, so a failed save leaves the
    // old one in use.
    t->password = password;
    return true;
}

// Data columns are named by field position, not by field name, so a rename changes one row of the
// structure table and leaves the records untouched.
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
    // Finding the field itself is no clash, so renaming a field to the name it already has goes
    // through.
    if (other >= 0 && other != i)
        return c.fail(t, "字段名“" + newName + "”已经存在");
    std::string why;
    sqlite3_stmt* st = t->conn->prepare(
        "UPDATE " + quoteId(t->schema) + ".\"__meta\" SET \"name\"=? WHERE \"key\"='field' AND \"pos\"=?", why);
    if (!st)
        return c.fail(t, why);
    StmtUse use(st);
    // SQLITE_STATIC means SQLite makes no copy of the text, so newName has to outlive the step
    // below; as the caller's string, it does.
    sqlite3_bind_text(st, 1, newName.data(), static_cast<int>(newName.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, i);
    if (sqlite3_step(st) != SQLITE_DONE)
        return c.fail(t, t->conn->errorText());
    t->meta.fields[i].name = newName;
    // Lookups by name go through data derived from the field names, so it is rebuilt as soon as a
    // name changes.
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
    // A field that is already a memo counts as done and nothing is written; any other kind but
    // text is refused below.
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
    // The structure in memory changes only after the stored one did, and both get width 0, so the
    // two stay in step.
    f.kind = FieldKind::Memo;
    f.width = 0;
    writeMemoMarker(t->native);
    return true;
}

}  // namespace rt
