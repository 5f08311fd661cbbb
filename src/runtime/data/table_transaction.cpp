// Batches on one table and transactions across table files.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace {

void fixCursorAfterRebuild(OpenTable& t) {
    if (t.pos == OpenTable::Pos::Record && !t.isLive(t.rowid))
        t.moveOff(OpenTable::Pos::PastEnd);
}

// A rolled-back member rewinds; a committed one keeps its record while it still exists.
void placeCursor(OpenTable& t, bool rolledBack) {
    std::string why;
    if (!rolledBack)
        fixCursorAfterRebuild(t);
    else if (!moveToFront(t, why))
        t.moveOff(OpenTable::Pos::PastEnd);
}

// Gives the member tables their own connections back. After a commit a member keeps its
// structure and the positions the transaction kept exact: nothing is read again. A member opened
// inside the transaction gets its connection only when it is next used, so a caller that closes
// its tables right after the commit opens none. After a rollback the positions are dropped and
// the cursors rewind, because positions taken inside the transaction may name records that no
// longer exist. A committed transaction leaves its connection, files still attached, for the next.
void finishTransaction(SessionState& s, bool rolledBack) {
    std::vector<std::string> keys;
    for (const auto& m : s.tx->members)
        keys.push_back(m.key);
    for (const auto& key : keys) {
        auto it = s.tables.find(key);
        if (it == s.tables.end())
            continue;
        OpenTable& t = *it->second;
        std::string why;
        t.invalidate();
        t.seekSql.clear();
        if (!t.own) {
            // Still on the transaction's connection, which is open and no longer in a transaction.
            const TxState::Member* m = s.tx->member(key);
            bool keep = !rolledBack && t.rowsValid && m && t.conn &&
                        t.conn->readChangeCounter(t.counter, m->schema.c_str());
            if (!keep) {
                t.rows.clear();
                t.rowsValid = false;
            }
            placeCursor(t, rolledBack);
            t.counterKnown = keep;
            t.conn = nullptr;
            t.schema = "main";
            t.dataVersion = -1;
            continue;
        }
        RowIndex kept;
        const bool keep = !rolledBack && t.rowsValid;
        if (keep)
            kept = std::move(t.rows);
        t.rows.clear();
        t.rowsValid = false;
        t.conn = t.own.get();
        t.schema = "main";
        // The version as of the commit: the own connection counts the transaction's commit as
        // someone else's, and must not read the file again for it.
        bool ok = t.readDataVersion(t.dataVersion);
        if (rolledBack && ok) {
            TableMeta fresh;
            ok = loadTypedMeta(*t.conn, "main", fresh, why);
            if (ok)
                t.meta = std::move(fresh);
        }
        if (ok && t.activeIndex >= static_cast<int>(t.meta.indexes.size()))
            t.activeIndex = -1;
        if (!ok) {
            t.broken = why.empty() ? "事务结束后无法重新打开" : why;
            continue;
        }
        if (keep) {
            t.rows = std::move(kept);
            t.rowsValid = true;
        }
        placeCursor(t, rolledBack);
    }
    Registry::instance().endTx(keys);
    Registry::instance().bump();
    if (rolledBack) {
        s.tx.reset();
        return;
    }
    // The structure each file has after the commit, for the next transaction on this connection:
    // a member still open holds it, one closed in the transaction handed it to its member.
    for (auto& m : s.tx->members) {
        auto it = s.tables.find(m.key);
        if (it == s.tables.end())
            continue;
        if (it->second->broken.empty())
            m.meta = it->second->meta;
        else
            m.version = -1;
    }
    // The commit may have doubled a file; its keys are counted again where nobody waits (a
    // transaction is most often a user's save).
    for (const auto& m : s.tx->members)
        noteKeyUpkeep(m.native);
    s.spareTx = std::move(s.tx);
}

}  // namespace

// ---- Batch -------------------------------------------------------------------------------------

namespace {
// Takes the table back to where the batch began and re-reads which records are live, keeping the
// cursor on a record that still exists. A batch that began the transaction ends it with a plain
// ROLLBACK: rolling back to the savepoint and releasing it would commit an empty transaction,
// which still rewrites the file's change counter, so the file would not be left as it was.
void undoBatch(OpenTable& t, bool outermost) {
    std::string ignore;
    if (outermost && !sqlite3_get_autocommit(t.conn->db())) {
        t.conn->exec("ROLLBACK", ignore);
    } else {
        t.conn->exec("ROLLBACK TO batch", ignore);
        t.conn->exec("RELEASE batch", ignore);
    }
    t.invalidate();
    t.rows.clear();
    t.rowsValid = false;  // taken again when asked for
    fixCursorAfterRebuild(t);
}
}  // namespace

TableBatch::TableBatch(TableBatch&& other) noexcept
    : session_(other.session_), key_(std::move(other.key_)), outermost_(other.outermost_) {
    other.session_ = nullptr;
}

TableBatch& TableBatch::operator=(TableBatch&& other) noexcept {
    if (this != &other) {
        rollback();
        session_ = other.session_;
        key_ = std::move(other.key_);
        outermost_ = other.outermost_;
        other.session_ = nullptr;
    }
    return *this;
}

TableBatch::~TableBatch() { rollback(); }

bool TableBatch::commit() {
    if (!session_)
        return false;
    SessionState& s = *session_->s_;
    session_ = nullptr;
    Call c(s, "提交批量写入");
    if (!c.ok())
        return false;
    auto it = s.tables.find(key_);
    if (it == s.tables.end())
        return c.fail(key_, "表已关闭，写入已撤销");
    OpenTable& t = *it->second;
    if (t.batchDepth > 0)
        --t.batchDepth;
    std::string why;
    if (!t.conn || !t.conn->exec("RELEASE batch", why)) {
        t.rowsValid = false;
        t.cache.reset();
        if (t.conn)
            undoBatch(t, outermost_);
        return c.fail(&t, why.empty() ? "批量写入已中断" : why);
    }
    // A batch may have doubled the table: SQLite counts its keys again before the next search.
    if (t.batchDepth == 0)
        countKeysAfterWrite(s, t.key);
    return true;
}

void TableBatch::rollback() {
    if (!session_)
        return;
    SessionState& s = *session_->s_;
    session_ = nullptr;
    auto it = s.tables.find(key_);
    if (it == s.tables.end())
        return;
    OpenTable& t = *it->second;
    if (t.batchDepth > 0)
        --t.batchDepth;
    Registry::instance().bump();
    if (t.conn)
        undoBatch(t, outermost_);
}

TableBatch TableSession::batch() {
    Call c(*s_, "开始批量写入");
    OpenTable* t = c.tableToWrite();
    TableBatch b;
    if (!t)
        return b;
    std::string why;
    const bool outermost = sqlite3_get_autocommit(t->conn->db()) != 0;
    if (!t->conn->exec("SAVEPOINT batch", why)) {
        c.fail(t, why);
        return b;
    }
    b.outermost_ = outermost;
    ++t->batchDepth;
    t->batchChecked = false;
    b.session_ = this;
    b.key_ = t->key;
    return b;
}

// ---- Transaction ------------------------------------------------------------------------------

TableTransaction::TableTransaction(TableTransaction&& other) noexcept
    : session_(other.session_), error_(std::move(other.error_)) {
    other.session_ = nullptr;
}

TableTransaction& TableTransaction::operator=(TableTransaction&& other) noexcept {
    if (this != &other) {
        rollback();
        session_ = other.session_;
        error_ = std::move(other.error_);
        other.session_ = nullptr;
    }
    return *this;
}

TableTransaction::~TableTransaction() { rollback(); }

bool TableTransaction::commit() {
    if (!session_) {
        error_ = "提交事务失败：事务没有开始或已经结束";
        return false;
    }
    SessionState& s = *session_->s_;
    session_ = nullptr;
    Call c(s, "提交事务");
    if (!c.ok() || !s.tx) {
        error_ = s.error;
        return false;
    }
    std::string why;
    bool ok = s.tx->conn->exec("COMMIT", why);
    if (!ok) {
        std::string ignore;
        s.tx->conn->exec("ROLLBACK", ignore);
        c.fail(s.tx->members.front().native, why + "，全部修改已撤销");
        error_ = s.error;
    }
    finishTransaction(s, !ok);
    return ok;
}

void TableTransaction::rollback() {
    if (!session_)
        return;
    SessionState& s = *session_->s_;
    session_ = nullptr;
    if (!s.tx)
        return;
    std::string ignore;
    s.tx->conn->exec("ROLLBACK", ignore);
    finishTransaction(s, true);
}

TableTransaction TableSession::transaction(const std::vector<std::string>& paths, const std::string& password) {
    Call c(*s_, "开始事务");
    TableTransaction tx;
    auto refuse = [&](const std::string& file, const std::string& why) {
        c.fail(file, why);
        tx.error_ = s_->error;
        return std::move(tx);
    };
    if (!c.ok()) {
        tx.error_ = s_->error;
        return tx;
    }
    if (s_->tx)
        return refuse("", "已有事务在进行");
    // A member of the untyped layout sends the setup round once more, after its conversion.
    for (bool converted = false;; converted = true) {
        auto state = std::make_unique<TxState>();
        for (const auto& p : paths) {
            TxState::Member m;
            m.native = nativePath(p);
            m.key = fileKey(m.native);
            if (!state->member(m.key))
                state->members.push_back(std::move(m));
        }
        if (state->members.empty())
            return refuse("", "没有表文件");
        if (static_cast<int>(state->members.size()) > TableTransaction::kMaxFiles)
            return refuse(state->members.front().native,
                          "一个事务最多包含 " + std::to_string(TableTransaction::kMaxFiles) + " 个表文件");
        for (auto& m : state->members) {
            struct stat st;
            if (::stat(m.native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return refuse(m.native, "文件不存在");
            if (Registry::instance().busy(m.key))
                return refuse(m.native, "文件正在事务或批量写入中使用");
            m.device = static_cast<std::uint64_t>(st.st_dev);
            m.inode = static_cast<std::uint64_t>(st.st_ino);
        }
        // The last transaction's connection serves again when it has the same files attached in the
        // same order. It still holds the files it attached open, so an inode it names cannot have
        // gone to another file meanwhile.
        std::unique_ptr<TxState> spare = std::move(s_->spareTx);
        const bool reuse = spare && spare->conn && spare->members.size() == state->members.size() &&
                           std::equal(state->members.begin(), state->members.end(), spare->members.begin(),
                                      [](const TxState::Member& a, const TxState::Member& b) {
                                          return a.key == b.key && a.device == b.device && a.inode == b.inode;
                                      });
        std::string why;
        std::vector<std::string> untyped;
        if (reuse) {
            state->conn = std::move(spare->conn);
        } else {
            spare.reset();
            state->conn = std::make_unique<Conn>();
            if (!state->conn->open(state->members.front().native, why))
                return refuse(state->members.front().native, why);
        }
        for (size_t i = 0; i < state->members.size(); ++i) {
            auto& m = state->members[i];
            m.schema = i == 0 ? "main" : "t" + std::to_string(i);
            if (i > 0 && reuse) {
                // Another program may have put the file into WAL mode since.
                if (!state->conn->useRollbackJournal(m.schema, why))
                    return refuse(m.native, why);
            } else if (i > 0) {
                sqlite3_stmt* st = nullptr;
                std::string sql = "ATTACH DATABASE ? AS " + quoteId(m.schema);
                int rc = sqlite3_prepare_v2(state->conn->db(), sql.c_str(), -1, &st, nullptr);
                if (rc == SQLITE_OK) {
                    sqlite3_bind_text(st, 1, m.native.c_str(), -1, SQLITE_TRANSIENT);
                    rc = sqlite3_step(st);
                }
                sqlite3_finalize(st);
                if (rc != SQLITE_DONE && rc != SQLITE_OK)
                    return refuse(m.native, state->conn->errorText());
                if (!state->conn->useRollbackJournal(m.schema, why) || !state->conn->useSyncOf(m.native, m.schema, why))
                    return refuse(m.native, why);
            }
        }
        if (!state->conn->exec("BEGIN IMMEDIATE", why))
            return refuse(state->members.front().native, state->conn->errorText());
        // Read under the transaction's locks: one lock per file instead of one per statement. A
        // refusal closes the connection, which rolls the empty transaction back.
        for (size_t i = 0; i < state->members.size(); ++i) {
            auto& m = state->members[i];
            auto open = s_->tables.find(m.key);
            m.password = open != s_->tables.end() ? open->second->password : password;
            if (!readSchemaVersion(*state->conn, m.schema, m.version, why))
                return refuse(m.native, why);
            // On the kept connection a file nobody else committed to since keeps the structure the
            // last transaction left; any other is read again.
            TxState::Member* before = reuse ? &spare->members[i] : nullptr;
            if (before && before->version >= 0 && before->version == m.version)
                m.meta = std::move(before->meta);
            else if (!loadMeta(*state->conn, m.schema, m.meta, why))
                return refuse(m.native, why);
            // Before any member is converted: a wrong password writes nothing.
            if (!passwordMatches(m.meta, m.password))
                return refuse(m.native, "密码错误");
            if (m.meta.layout != kTypedLayout)
                untyped.push_back(m.native);
        }
        if (!untyped.empty()) {
            // Members of the untyped layout are converted with no transaction holding them, and the
            // transaction starts again over the files as they are then.
            state->conn->exec("ROLLBACK", why);
            state.reset();
            if (converted)
                return refuse(untyped.front(), "文件的格式无法转换");
            for (const std::string& native : untyped)
                if (!convertTableFile(native, why))
                    return refuse(native, why);
            continue;
        }
        std::vector<std::string> keys;
        for (const auto& m : state->members)
            keys.push_back(m.key);
        Registry::instance().beginTx(keys);
        for (const auto& m : state->members) {
            auto open = s_->tables.find(m.key);
            if (open == s_->tables.end())
                continue;
            OpenTable& t = *open->second;
            t.conn = state->conn.get();
            t.schema = m.schema;
            t.meta = m.meta;
            if (t.activeIndex >= static_cast<int>(t.meta.indexes.size()))
                t.activeIndex = -1;
            t.invalidate();
            t.seekSql.clear();
            // The positions still hold when nobody committed to the file since they were taken: the
            // transaction's lock now keeps it so, and its inserts and deletes keep them exact.
            std::uint32_t now = 0;
            const bool counted = t.own ? t.own->readChangeCounter(now) : t.conn->readChangeCounter(now, t.schema.c_str());
            if (t.rowsValid && !(t.counterKnown && counted && now == t.counter)) {
                t.rows.clear();
                t.rowsValid = false;
            }
        }
        s_->tx = std::move(state);
        tx.session_ = this;
        return tx;
    }
}

}  // namespace rt

// ---- Super-journals left by a killed commit ---------------------------------------------------

namespace rt {

namespace {

namespace fs = std::filesystem;

// SQLite names a super-journal after the transaction's main file: "<file>-mj" and nine hex digits.
bool isSuperJournalName(const std::string& name) {
    const size_t at = name.rfind("-mj");
    if (at == std::string::npos || name.size() - at != 12)
        return false;
    for (size_t i = at + 3; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The super-journal a member's hot rollback journal names in its tail (the name, its length, a
// checksum and the journal magic), empty when it names none. A journal whose header is still
// zero was killed before it was synced: the member file was not touched yet, nothing will ever
// roll it back, and the name in it holds nothing.
std::string superJournalNamedBy(const std::string& journal) {
    const std::string j = fileBytes(journal);
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (j.size() < 20 || j[0] == 0 || std::memcmp(j.data() + j.size() - 8, magic, 8) != 0)
        return {};
    auto byte = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(j[k])); };
    const size_t at = j.size() - 16;
    const std::uint32_t len = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (len == 0 || len > at)
        return {};
    std::string name = j.substr(at - len, len);
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    return name;
}

bool samePath(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    return fs::weakly_canonical(a, ec1) == fs::weakly_canonical(b, ec2) && !ec1 && !ec2;
}

// Opens a member file the way any later open would, which rolls back its hot journal, and tells
// whether nobody holds it: a running commit keeps every member locked until it ends.
bool memberIsFree(const std::string& file) {
    sqlite3* db = nullptr;
    bool free = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    if (free) {
        sqlite3_busy_timeout(db, 0);
        free = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (free)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return free;
}

}  // namespace

int removeOrphanSuperJournals(const std::string& folder) {
    std::vector<std::string> supers;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it.depth() >= 4)
            it.disable_recursion_pending();  // table folders sit a few levels down at most
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && isSuperJournalName(it->path().filename().string()))
            supers.push_back(it->path().string());
    }
    int removed = 0;
    const std::string suffix = "-journal";
    for (const auto& super : supers) {
        // The super-journal lists its members' journals, each ended by a NUL.
        const std::string list = fileBytes(super);
        std::vector<std::string> journals;
        for (size_t start = 0; start < list.size();) {
            size_t end = list.find('\0', start);
            if (end == std::string::npos)
                end = list.size();
            std::string name = list.substr(start, end - start);
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                journals.push_back(std::move(name));
            start = end + 1;
        }
        bool keep = false;
        for (const auto& journal : journals) {
            const std::string member = journal.substr(0, journal.size() - suffix.size());
            if (fs::is_regular_file(member, ec) && !memberIsFree(member))
                keep = true;
        }
        if (keep || !fs::exists(super, ec))
            continue;  // a commit still runs, or rolling a member back removed it already
        for (const auto& journal : journals)
            if (fs::is_regular_file(journal, ec) && samePath(superJournalNamedBy(journal), super))
                keep = true;
        if (!keep && fs::remove(super, ec))
            ++removed;
    }
    return removed;
}

}  // namespace rt
