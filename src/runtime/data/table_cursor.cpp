// The cursor of a session's current table: the records read ahead of it, its moves, the fields
// of the current record, and the finds that move it to a record a routine passes.

#include <algorithm>
#include <optional>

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

}  // namespace detail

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

// The live record at the front or the back of the table, read anew; past the end when it has none.
bool moveToEnd(Call& c, OpenTable& t, bool front) {
    if (!freshPositions(c, &t))
        return false;
    t.cache.reset();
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
    return t && moveToEnd(c, *t, true);
}

bool TableSession::last() {
    Call c(*s_, "移到末记录", true);
    OpenTable* t = c.table();
    return t && moveToEnd(c, *t, false);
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

namespace {
// One step of the cursor in table order: forward to the next live record, or back to the previous.
bool step(Call& c, OpenTable* t, bool forward) {
    const OpenTable::Pos beyond = forward ? OpenTable::Pos::PastEnd : OpenTable::Pos::BeforeFirst;
    if (t->pos == beyond)
        return false;
    const RowId from = t->pos == OpenTable::Pos::Record ? t->rowid : 0;
    if (!t->rowsValid)
        if (const std::optional<bool> moved = stepById(c, t, from, forward))
            return *moved;
    // The position of the live record beside the current one, which may itself be deleted by now;
    // from off the table, the first or the last.
    auto beside = [t, forward]() -> int {
        if (t->pos != OpenTable::Pos::Record)
            return forward ? 0 : t->rows.size() - 1;
        if (t->slot >= 0 && t->slot < t->rows.size() && t->rows.at(t->slot) == t->rowid)
            return t->slot + (forward ? 1 : -1);
        return forward ? t->positionOf(t->rowid + 1) : t->positionOf(t->rowid) - 1;
    };
    int at = beside();
    // At an end, another program may have changed the table since the positions were taken.
    if (at < 0 || at >= t->rows.size()) {
        if (!positions(c, t))
            return false;
        at = beside();
    }
    if (at < 0 || at >= t->rows.size()) {
        t->moveOff(beyond);
        return false;
    }
    t->moveTo(t->rows.at(at), at);
    t->cameFrom = from;
    t->stepDir = forward ? 1 : -1;
    return true;
}
}  // namespace

bool TableSession::next() {
    Call c(*s_, "移到下一记录", true);
    OpenTable* t = c.table();
    return t && step(c, t, true);
}

bool TableSession::previous() {
    Call c(*s_, "移到上一记录", true);
    OpenTable* t = c.table();
    return t && step(c, t, false);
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

namespace detail {

int fieldNamed(Call& c, const OpenTable* t, const std::string& name) {
    int i = t->meta.find(name);
    if (i < 0)
        c.fail(t, "字段“" + name + "”不存在");
    return i;
}

const FieldMeta* fieldAt(Call& c, const OpenTable* t, int pos1) {
    if (pos1 < 1 || pos1 > static_cast<int>(t->meta.fields.size())) {
        c.fail(t, "没有第 " + std::to_string(pos1) + " 个字段");
        return nullptr;
    }
    return &t->meta.fields[pos1 - 1];
}

}  // namespace detail

namespace {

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

}  // namespace rt
