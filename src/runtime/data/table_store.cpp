// Storage of one table file: the SQLite connection, the structure table, the password verifier,
// and the conversion of values to and from their stored form.

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <mutex>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"
#include "runtime/data/text_helpers.h"

namespace rt {

namespace {
std::mutex scratchMutex;
std::vector<std::string> scratchFolders;  // program paths
}  // namespace

void setScratchFolders(const std::vector<std::string>& programFolders) {
    std::lock_guard lock(scratchMutex);
    scratchFolders = programFolders;
}

bool isScratchPath(const std::string& programPath) {
    std::vector<std::string> folders;
    {
        std::lock_guard lock(scratchMutex);
        if (scratchFolders.empty())
            return false;
        folders = scratchFolders;
    }
    const std::string file = asciiLower(nativePath(programPath));
    for (const auto& f : folders) {
        if (f.empty())
            continue;  // an unset folder name must not make the whole data root scratch
        std::string folder = asciiLower(nativePath(f));
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (file.size() > folder.size() + 1 && file.compare(0, folder.size(), folder) == 0 &&
            file[folder.size()] == '/')
            return true;
    }
    return false;
}

}  // namespace rt

namespace rt::detail {

// ---- Conn ---------------------------------------------------------------------------------

Conn::~Conn() { close(); }

void Conn::close() {
    for (auto& [sql, s] : stmts_)
        sqlite3_finalize(s);
    stmts_.clear();
    keyLists_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Conn::open(const std::string& nativePath, std::string& why) {
    close();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(nativePath.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "无法打开";
        close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    if (!addTableFunctions(db_)) {
        why = sqlite3_errmsg(db_);
        close();
        return false;
    }
    // A double-quoted name that matches no column must fail, not turn into a string literal: a
    // file that lost a column would otherwise read the column's name as every record's value.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A short wait covers another process finishing a commit; this process never waits on itself.
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // DELETE journal and FULL sync: a closed or idle table is one self-contained, durable file that
    // a plain copy can take, and multi-file commits get SQLite's super-journal.
    if (!useSyncOf(nativePath, "main", why) || !useRollbackJournal("main", why)) {
        close();
        return false;
    }
    return true;
}

bool Conn::useSyncOf(const std::string& nativePath, const std::string& schema, std::string& why) {
    // A work table gives up durability across a power cut for commits that wait on no disk flush.
    // Inside a DeferredFlush, the scope's end flushes the commits instead.
    const bool off = isScratchPath(nativePath) || flushDeferred();
    return exec("PRAGMA " + quoteId(schema) + ".synchronous=" + (off ? "OFF" : "FULL"), why);
}

bool Conn::useRollbackJournal(const std::string& schema, std::string& why) {
    // The mode is kept in the file, so an outside tool can leave a table in WAL mode. A WAL file
    // commits on its own, outside the super-journal, which would split a multi-file transaction.
    std::string sql = "PRAGMA " + quoteId(schema) + ".journal_mode=DELETE";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        why = errorText();
        return false;
    }
    int rc = sqlite3_step(s);
    bool ok = rc == SQLITE_ROW && sqlite3_column_text(s, 0) &&
              asciiLower(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "delete";
    if (!ok)
        // Leaving WAL mode needs the file to itself; a tool still holding it open keeps it there.
        why = rc == SQLITE_ROW ? "文件正被其他程序使用" : errorText();
    sqlite3_finalize(s);
    return ok;
}

sqlite3_stmt* Conn::prepare(const std::string& sql, std::string& why) {
    auto it = stmts_.find(sql);
    if (it != stmts_.end())
        return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr) != SQLITE_OK) {
        // Every column the table layer names comes from the file's own structure, so a missing
        // one means the file no longer matches it.
        const char* msg = sqlite3_errmsg(db_);
        why = msg && std::strncmp(msg, "no such column", 14) == 0 ? "文件已损坏" : errorText();
        return nullptr;
    }
    stmts_.emplace(sql, s);
    return s;
}

bool Conn::exec(const std::string& sql, std::string& why) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        int code = sqlite3_errcode(db_) & 0xFF;
        why = (code == SQLITE_ERROR && msg) ? std::string(msg) : errorText();
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Conn::readChangeCounter(std::uint32_t& out, const char* schema) {
    std::uint32_t words[4];
    if (!readFileVersion(words, schema, 1))
        return false;
    out = words[0];
    return true;
}

bool Conn::readFileVersion(std::uint32_t out[4], const char* schema, int count) {
    sqlite3_file* file = nullptr;
    if (!db_ || sqlite3_file_control(db_, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    unsigned char b[16];
    if (file->pMethods->xRead(file, b, 4 * count, 24) != SQLITE_OK)
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = (std::uint32_t{b[4 * i]} << 24) | (std::uint32_t{b[4 * i + 1]} << 16) |
                 (std::uint32_t{b[4 * i + 2]} << 8) | b[4 * i + 3];
    return true;
}

std::string Conn::errorText() const {
    if (!db_)
        return "未打开";
    // The file was renamed over or deleted while open: writes would go to the old file.
    if (sqlite3_extended_errcode(db_) == SQLITE_READONLY_DBMOVED)
        return "文件已被其他程序替换";
    int code = sqlite3_errcode(db_) & 0xFF;
    switch (code) {
    case SQLITE_NOTADB: return "不是表文件";
    case SQLITE_CORRUPT: return "文件已损坏";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "文件正被使用";
    case SQLITE_FULL: return "磁盘已满";
    case SQLITE_READONLY: return "文件只读";
    case SQLITE_IOERR: return "读写错误";
    case SQLITE_CANTOPEN: return "无法打开文件";
    default: break;
    }
    // The layer names only the file's own tables and the columns its structure lists: one of them
    // gone means another program damaged the file while it was open.
    const char* msg = sqlite3_errmsg(db_);
    if (code == SQLITE_ERROR && msg && (std::strncmp(msg, "no such table", 13) == 0 || std::strncmp(msg, "no such column", 14) == 0))
        return "文件已损坏";
    return msg ? msg : "";
}

std::string quoteId(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += "\"\"";
        else
            out += c;
    }
    out += '"';
    return out;
}

std::string columnName(int pos0) { return "\"f" + std::to_string(pos0 + 1) + "\""; }

// ---- Structure ------------------------------------------------------------------------------

std::string IndexMeta::sqlName() const { return quoteId("ix_" + asciiLower(stem)); }

int TableMeta::find(std::string_view name) const {
    const bool folded = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    auto it = folded ? byName.find(name) : byName.find(asciiLower(name));
    return it == byName.end() ? -1 : it->second;
}

void TableMeta::rebuildNames() {
    byName.clear();
    for (size_t i = 0; i < fields.size(); ++i)
        byName.emplace(asciiLower(fields[i].name), static_cast<int>(i));
}

std::vector<FieldDef> TableMeta::defs() const {
    std::vector<FieldDef> out;
    for (const auto& f : fields)
        out.push_back({f.name, f.kind, f.width});
    return out;
}

const IndexMeta* TableMeta::index(std::string_view stem) const {
    for (const auto& ix : indexes)
        if (asciiEqualNoCase(ix.stem, stem))
            return &ix;
    return nullptr;
}

namespace {
// The record table must hold the record id, the delete mark and one column per listed field, in
// that order: a file whose record table was dropped or lost columns, or whose structure lists a
// field more, would otherwise open and then fail on every read with SQLite's own words.
bool dataLayoutMatches(Conn& conn, const std::string& schema, const TableMeta& meta, std::string& why) {
    sqlite3_stmt* s = conn.prepare("PRAGMA " + quoteId(schema) + ".table_info(\"data\")", why);
    if (!s)
        return false;
    StmtUse use(s);
    std::vector<std::string> want{"__rid", "__del"};
    for (size_t i = 0; i < meta.fields.size(); ++i)
        want.push_back("f" + std::to_string(i + 1));
    size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(s, 1);
        if (n >= want.size() || !name || want[n] != reinterpret_cast<const char*>(name)) {
            why = "文件已损坏";
            return false;
        }
        ++n;
    }
    if (rc != SQLITE_DONE) {
        why = conn.errorText();
        return false;
    }
    if (n != want.size()) {
        why = "文件已损坏";
        return false;
    }
    return true;
}
}  // namespace

bool loadMeta(Conn& conn, const std::string& schema, TableMeta& meta, std::string& why) {
    meta = TableMeta{};
    sqlite3_stmt* s = conn.prepare(
        "SELECT \"key\",\"pos\",\"name\",\"kind\",\"width\",\"value\" FROM " + quoteId(schema) +
            ".\"__meta\" ORDER BY \"key\",\"pos\"",
        why);
    if (!s) {
        int code = sqlite3_errcode(conn.db()) & 0xFF;
        why = (code == SQLITE_ERROR) ? "不是表文件" : conn.errorText();
        return false;
    }
    StmtUse use(s);
    int rc;
    bool format = false;
    int layout = kUntypedLayout;
    // Columns each kind of row must hold. A NULL there comes only from an outside tool: a missing
    // verifier, for one, would open a protected table with any password.
    auto filled = [&](std::initializer_list<int> cols) {
        for (int c : cols)
            if (sqlite3_column_type(s, c) == SQLITE_NULL)
                return false;
        return true;
    };
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (!filled({0})) {
            why = "文件已损坏";
            return false;
        }
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        bool complete = key == "format" || key == "layout"  ? filled({5})
                        : key == "field"                    ? filled({1, 2, 3, 4})
                        : key == "salt" || key == "verifier" ? filled({5})
                        : key == "index"                    ? filled({1, 2})
                                                            : true;
        if (!complete) {
            why = "文件已损坏";
            return false;
        }
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, c)) : std::string();
        };
        auto blob = [&](int c) {
            const void* b = sqlite3_column_blob(s, c);
            return b ? std::string(static_cast<const char*>(b), sqlite3_column_bytes(s, c)) : std::string();
        };
        if (key == "format") {
            format = true;
        } else if (key == "layout") {
            layout = sqlite3_column_int(s, 5);
        } else if (key == "field") {
            int kind = sqlite3_column_int(s, 3);
            if (!isFieldKind(kind) || sqlite3_column_int(s, 1) != static_cast<int>(meta.fields.size())) {
                why = "文件已损坏";
                return false;
            }
            meta.fields.push_back({text(2), static_cast<FieldKind>(kind), sqlite3_column_int(s, 4)});
        } else if (key == "salt") {
            meta.salt = blob(5);
        } else if (key == "verifier") {
            meta.verifier = blob(5);
        } else if (key == "index") {
            meta.indexes.push_back({text(2), sqlite3_column_int(s, 1)});
        }
    }
    if (rc != SQLITE_DONE) {
        why = conn.errorText();
        return false;
    }
    if (!format) {
        why = "不是表文件";
        return false;
    }
    if (layout != kUntypedLayout && layout != kTypedLayout) {
        // Made by a later version of the program, whose records this one cannot tell how to read.
        why = "表文件的格式不能识别";
        return false;
    }
    meta.layout = layout;
    for (const auto& ix : meta.indexes)
        if (ix.field < 0 || ix.field >= static_cast<int>(meta.fields.size())) {
            why = "文件已损坏";
            return false;
        }
    if (!dataLayoutMatches(conn, schema, meta, why))
        return false;
    meta.rebuildNames();
    return true;
}

bool loadTypedMeta(Conn& conn, const std::string& schema, TableMeta& meta, std::string& why) {
    if (!loadMeta(conn, schema, meta, why))
        return false;
    if (meta.layout != kTypedLayout) {
        why = "文件已被其他程序改为旧的格式，请重新打开";
        return false;
    }
    return true;
}

namespace {
// How a field of each kind is declared: its column holds only values of the kind the field's
// readers read, and its empty value where none is written. A date is its ISO text
// ("2024-04-05 09:05:00", in which order texts order as dates), "" for none.
const char* columnDeclaration(FieldKind kind) {
    switch (kind) {
    case FieldKind::Logical:
    case FieldKind::Int32: return " INTEGER NOT NULL DEFAULT 0";
    case FieldKind::Double:
    case FieldKind::Single: return " REAL NOT NULL DEFAULT 0";
    case FieldKind::ByteSet: return " BLOB NOT NULL DEFAULT x''";
    case FieldKind::DateTime:
    case FieldKind::Text:
    case FieldKind::Memo: break;
    }
    return " TEXT NOT NULL DEFAULT ''";
}
}  // namespace

std::string dataTableSql(const TableMeta& meta) {
    // The delete mark comes first in the record, so the live/marked test of a scan reads one
    // header byte instead of walking past every field.
    std::string cols = "\"__rid\" INTEGER PRIMARY KEY,\"__del\" INTEGER NOT NULL DEFAULT 0";
    for (size_t i = 0; i < meta.fields.size(); ++i)
        cols += "," + columnName(static_cast<int>(i)) + columnDeclaration(meta.fields[i].kind);
    return "CREATE TABLE \"data\"(" + cols + ") STRICT";
}

bool createTableFile(Conn& conn, const TableMeta& meta, std::string& why) {
    if (!conn.exec("BEGIN", why))
        return false;
    bool ok = conn.exec(dataTableSql(meta), why) && conn.exec(kMetaTableSql, why) &&
              conn.exec("INSERT INTO \"__meta\"(\"key\",\"value\") VALUES('format','1'),('layout'," +
                            std::to_string(kTypedLayout) + ")",
                        why);
    if (ok) {
        sqlite3_stmt* s = conn.prepare(
            "INSERT INTO \"__meta\"(\"key\",\"pos\",\"name\",\"kind\",\"width\",\"value\") VALUES(?,?,?,?,?,?)", why);
        ok = s != nullptr;
        auto put = [&](const char* key, int pos, const std::string* name, int kind, int width,
                       const std::string* value) {
            if (!ok)
                return;
            StmtUse use(s);
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 2, pos);
            if (name)
                sqlite3_bind_text(s, 3, name->data(), static_cast<int>(name->size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 4, kind);
            sqlite3_bind_int(s, 5, width);
            if (value)
                sqlite3_bind_blob(s, 6, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_DONE) {
                why = conn.errorText();
                ok = false;
            }
        };
        for (size_t i = 0; i < meta.fields.size(); ++i)
            put("field", static_cast<int>(i), &meta.fields[i].name, static_cast<int>(meta.fields[i].kind),
                meta.fields[i].width, nullptr);
        if (!meta.verifier.empty()) {
            put("salt", 0, nullptr, 0, 0, &meta.salt);
            put("verifier", 0, nullptr, 0, 0, &meta.verifier);
        }
        for (const auto& ix : meta.indexes) {
            put("index", ix.field, &ix.stem, 0, 0, nullptr);
            if (ok)
                ok = conn.exec("CREATE INDEX " + ix.sqlName() + " ON \"data\"(" + columnName(ix.field) + ")", why);
        }
    }
    std::string ignore;
    if (!ok) {
        conn.exec("ROLLBACK", ignore);
        return false;
    }
    return conn.exec("COMMIT", why);
}

namespace {
constexpr size_t kSaltBytes = 16;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string verifierOf(const std::string& salt, const std::string& password) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                       reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}
}  // namespace

bool passwordMatches(const TableMeta& meta, const std::string& password) {
    if (meta.verifier.empty())
        return true;
    if (!sodiumReady() || meta.salt.size() < crypto_generichash_KEYBYTES_MIN || meta.verifier.size() != 32)
        return false;
    std::string got = verifierOf(meta.salt, password);
    return sodium_memcmp(got.data(), meta.verifier.data(), 32) == 0;
}

bool saveVerifier(Conn& conn, const std::string& schema, TableMeta& meta, const std::string& password,
                  std::string& why) {
    std::string salt, verifier;
    if (!password.empty()) {
        if (!sodiumReady()) {
            why = "无法初始化加密库";
            return false;
        }
        salt.resize(kSaltBytes);
        randombytes_buf(salt.data(), salt.size());
        verifier = verifierOf(salt, password);
    }
    std::string m = quoteId(schema) + ".\"__meta\"";
    if (!conn.exec("SAVEPOINT pw", why))
        return false;
    bool ok = conn.exec("DELETE FROM " + m + " WHERE \"key\" IN ('salt','verifier')", why);
    if (ok && !password.empty()) {
        sqlite3_stmt* s = conn.prepare("INSERT INTO " + m + "(\"key\",\"pos\",\"value\") VALUES(?,0,?)", why);
        ok = s != nullptr;
        for (auto [key, value] : {std::pair<const char*, std::string*>{"salt", &salt}, {"verifier", &verifier}}) {
            if (!ok)
                break;
            StmtUse use(s);
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_blob(s, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_DONE) {
                why = conn.errorText();
                ok = false;
            }
        }
    }
    std::string ignore;
    if (!ok) {
        conn.exec("ROLLBACK TO pw", ignore);
        conn.exec("RELEASE pw", ignore);
        return false;
    }
    if (!conn.exec("RELEASE pw", why))
        return false;
    meta.salt = salt;
    meta.verifier = verifier;
    return true;
}

std::string selectAllSql(const std::string& schema, const TableMeta& meta) {
    std::string sql = "SELECT \"__rid\"";
    for (size_t i = 0; i < meta.fields.size(); ++i)
        sql += "," + columnName(static_cast<int>(i));
    return sql + " FROM " + quoteId(schema) + ".\"data\"";
}

std::string insertSql(const std::string& schema, int fieldCount) {
    std::string cols, marks;
    for (int i = 0; i < fieldCount; ++i) {
        cols += (i ? "," : "") + columnName(i);
        marks += i ? ",?" : "?";
    }
    if (fieldCount == 0)
        return "INSERT INTO " + quoteId(schema) + ".\"data\" DEFAULT VALUES";
    return "INSERT INTO " + quoteId(schema) + ".\"data\"(" + cols + ") VALUES(" + marks + ")";
}

// ---- Values -----------------------------------------------------------------------------------

Value emptyOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::Logical: return Value(false);
    case FieldKind::Int32: return Value(0);
    case FieldKind::Double: return Value(0.0);
    case FieldKind::Single: return Value(0.0f);
    case FieldKind::DateTime: return Value(DateTime{});
    case FieldKind::ByteSet: return Value(Bytes{});
    case FieldKind::Text:
    case FieldKind::Memo: return Value(std::string());
    }
    return {};
}

bool toStored(const FieldMeta& f, const Value& in, Value& out, std::string& why, bool* cut) {
    using T = Value::Type;
    switch (f.kind) {
    case FieldKind::Text: {
        std::string s = in.text();
        if (!fitsFieldWidth(s, f.width)) {
            s = gbkLeft(s, f.width);
            if (cut)
                *cut = true;
        }
        out = Value(std::move(s));
        return true;
    }
    case FieldKind::Memo:
        out = Value(in.text());
        return true;
    case FieldKind::Double:
    case FieldKind::Single:
    case FieldKind::Int32: {
        if (in.type() == T::Date) {
            why = "日期不能写入数字字段“" + f.name + "”";
            return false;
        }
        // A number that is none (0/0) is stored as 0, which is what its field reads it as.
        const double x = std::isnan(in.number()) ? 0 : in.number();
        if (f.kind == FieldKind::Double)
            // A single carries binary noise as a double (0.1f is 0.100000001490116); its shortest
            // text is the number the user wrote.
            out = Value(in.type() == T::Single ? textToNumber(in.text()) : x);
        else if (f.kind == FieldKind::Single)
            out = Value(static_cast<float>(x));
        else
            out = Value(in.integer());
        return true;
    }
    case FieldKind::Logical:
        out = Value(in.logical());
        return true;
    case FieldKind::DateTime: {
        if (in.type() == T::Date || in.type() == T::Empty) {
            out = Value(in.date());
            return true;
        }
        if (in.type() == T::Text) {
            const std::string s = in.text();
            if (s.find_first_not_of(' ') == std::string::npos) {
                out = Value(DateTime{});
                return true;
            }
            if (auto d = parseDate(s)) {
                out = Value(*d);
                return true;
            }
        }
        why = "日期格式不对：“" + in.text() + "”（字段“" + f.name + "”）";
        return false;
    }
    case FieldKind::ByteSet:
        out = Value(Bytes{in.bytes()});
        return true;
    }
    why = "字段类型未知";
    return false;
}

std::string isoDate(const DateTime& d) {
    // Every date a write stores passes here: the digits are written straight, as snprintf would
    // write them, which costs it fifty times as much. A part out of its range takes snprintf.
    const bool plain = d.year >= 0 && d.year <= 9999 && d.month >= 0 && d.month <= 99 && d.day >= 0 &&
                       d.day <= 99 && d.hour >= 0 && d.hour <= 99 && d.minute >= 0 && d.minute <= 99 &&
                       d.second >= 0 && d.second <= 99;
    if (!plain) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                      d.second);
        return buf;
    }
    std::string out = "0000-00-00 00:00:00";
    auto two = [&](size_t at, int v) {
        out[at] = static_cast<char>('0' + v / 10);
        out[at + 1] = static_cast<char>('0' + v % 10);
    };
    two(0, d.year / 100);
    two(2, d.year % 100);
    two(5, d.month);
    two(8, d.day);
    two(11, d.hour);
    two(14, d.minute);
    two(17, d.second);
    return out;
}

DateTime parseIsoDate(const char* t, int len) {
    DateTime d;
    auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n && i < len; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    if (len < 19)
        return d;
    d.year = num(0, 4);
    d.month = num(5, 2);
    d.day = num(8, 2);
    d.hour = num(11, 2);
    d.minute = num(14, 2);
    d.second = num(17, 2);
    return d;
}

void bindStored(sqlite3_stmt* s, int col, const Value& v) {
    switch (v.type()) {
    case Value::Type::Empty: sqlite3_bind_null(s, col); break;
    case Value::Type::Text: {
        // The caller keeps `v` alive across the step, so the bytes need no copy.
        const std::string* p = v.rawText();
        sqlite3_bind_text(s, col, p->data(), static_cast<int>(p->size()), SQLITE_STATIC);
        break;
    }
    case Value::Type::Bytes: {
        const std::string* p = v.rawText();
        if (p->empty())
            sqlite3_bind_zeroblob(s, col, 0);
        else
            sqlite3_bind_blob(s, col, p->data(), static_cast<int>(p->size()), SQLITE_STATIC);
        break;
    }
    case Value::Type::Number: sqlite3_bind_double(s, col, v.number()); break;
    case Value::Type::Single: sqlite3_bind_double(s, col, v.number()); break;
    case Value::Type::Integer: sqlite3_bind_int(s, col, v.integer()); break;
    case Value::Type::Logical: sqlite3_bind_int(s, col, v.logical() ? 1 : 0); break;
    case Value::Type::Date: {
        DateTime d = v.date();
        if (d.isNull()) {
            sqlite3_bind_text(s, col, "", 0, SQLITE_STATIC);
        } else {
            std::string iso = isoDate(d);
            sqlite3_bind_text(s, col, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    }
}

Value decodeColumn(sqlite3_stmt* s, int col, FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        const unsigned char* t = sqlite3_column_text(s, col);
        if (!t)
            return Value(std::string());
        return Value(std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, col)));
    }
    case FieldKind::Double: return Value(sqlite3_column_double(s, col));
    case FieldKind::Single: return Value(static_cast<float>(sqlite3_column_double(s, col)));
    case FieldKind::Int32: {
        sqlite3_int64 x = sqlite3_column_int64(s, col);
        return Value(static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x));
    }
    case FieldKind::Logical: return Value(sqlite3_column_int(s, col) != 0);
    case FieldKind::DateTime: {
        if (sqlite3_column_type(s, col) == SQLITE_NULL)
            return Value(DateTime{});
        const unsigned char* t = sqlite3_column_text(s, col);
        return Value(parseIsoDate(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, col)));
    }
    case FieldKind::ByteSet: {
        const void* b = sqlite3_column_blob(s, col);
        int n = sqlite3_column_bytes(s, col);
        return Value(Bytes{b ? std::string(static_cast<const char*>(b), n) : std::string()});
    }
    }
    return {};
}

Value decodeValue(sqlite3_value* v, FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        const unsigned char* t = sqlite3_value_text(v);
        return Value(t ? std::string(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : std::string());
    }
    case FieldKind::Double: return Value(sqlite3_value_double(v));
    case FieldKind::Single: return Value(static_cast<float>(sqlite3_value_double(v)));
    case FieldKind::Int32: {
        const sqlite3_int64 x = sqlite3_value_int64(v);
        return Value(static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x));
    }
    case FieldKind::Logical: return Value(sqlite3_value_int(v) != 0);
    case FieldKind::DateTime: {
        const unsigned char* t = sqlite3_value_text(v);
        return Value(t ? parseIsoDate(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : DateTime{});
    }
    case FieldKind::ByteSet: {
        const void* b = sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        return Value(Bytes{b ? std::string(static_cast<const char*>(b), n) : std::string()});
    }
    }
    return {};
}

// ---- Files ------------------------------------------------------------------------------------

std::string tempTablePath(const std::string& targetNative) {
    static std::atomic<int> counter{0};
    std::filesystem::path p(targetNative);
    std::string name = "." + p.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                       std::to_string(counter++);
    return (p.parent_path() / name).string();
}

std::string memoMarkerPath(const std::string& edbNative) {
    std::filesystem::path p(edbNative);
    std::string ext = p.extension().string();
    bool upper = !ext.empty() && ext.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    std::string stem = (p.parent_path() / p.stem()).string();
    std::string wanted = stem + (upper ? ".EDT" : ".edt");
    // Reuse a case variant that is already there, as every file name of the program does.
    return nativePath(wanted);
}

bool writeMemoMarker(const std::string& edbNative) {
    return writeOwnerOnly(memoMarkerPath(edbNative), "memo fields of this table are kept inside its .edb file\r\n");
}

bool publishTableFile(const std::string& tempNative, const std::string& targetNative, std::string& why) {
    Registry& reg = Registry::instance();
    if (!reg.beforeReplace(targetNative)) {
        ::unlink(tempNative.c_str());
        why = "文件正在事务或批量写入中使用，不能替换";
        return false;
    }
    // A journal left by a crash belongs to the old file; SQLite would play it back into the new one.
    ::unlink((targetNative + "-journal").c_str());
    bool ok = ::rename(tempNative.c_str(), targetNative.c_str()) == 0;
    if (!ok) {
        why = std::string("无法替换文件：") + std::strerror(errno);
        ::unlink(tempNative.c_str());
    }
    reg.afterReplace(targetNative);
    return ok;
}

}  // namespace rt::detail
