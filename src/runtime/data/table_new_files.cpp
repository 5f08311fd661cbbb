// New table files, built beside the path they go to and moved there in one rename: createTable,
// copyStructure, and the build every copy into a new file goes through.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace {

bool folderExists(const std::string& native) {
    struct stat st;
    std::string parent = std::filesystem::path(native).parent_path().string();
    return parent.empty() || (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool hasMemo(const TableMeta& meta) {
    return std::any_of(meta.fields.begin(), meta.fields.end(),
                       [](const FieldMeta& f) { return f.kind == FieldKind::Memo; });
}

bool noRecords(Conn&, sqlite3_stmt*, std::string&) { return true; }

// True when `native` already is the file buildTableFile would make of `meta` with no records: owner
// only, nothing waiting beside it, the same fields and password, no index, the standard page size,
// and nothing in it but its two tables, both empty of records. Work tables are made again each time
// their window opens, mostly from sources that did not change; such a file is kept as it is.
bool builtAlready(const std::string& native, const TableMeta& meta) {
    struct stat st;
    if (Registry::instance().busy(fileKey(native)) || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & 07777) != 0600)
        return false;
    for (const char* companion : {"-journal", "-wal"})
        if (::access((native + companion).c_str(), F_OK) == 0)
            return false;
    Conn conn;
    TableMeta m;
    std::string why;
    if (!conn.open(native, why) || !loadMeta(conn, "main", m, why) || m.layout != kTypedLayout || !m.indexes.empty() ||
        m.verifier != meta.verifier || (!meta.verifier.empty() && m.salt != meta.salt) ||
        m.fields.size() != meta.fields.size())
        return false;
    for (size_t i = 0; i < m.fields.size(); ++i)
        if (m.fields[i].name != meta.fields[i].name || m.fields[i].kind != meta.fields[i].kind ||
            m.fields[i].width != meta.fields[i].width)
            return false;
    // One row per query: the schema as a new file has it, its page size, its structure rows (the
    // format and layout rows, one per field, salt and verifier) and no record at all, marked or not.
    const std::string schema = std::string(kMetaTableSql) + "|" + dataTableSql(meta);
    const std::string metaRows = std::to_string(2 + meta.fields.size() + (meta.verifier.empty() ? 0 : 2));
    const std::pair<const char*, std::string> checks[] = {
        {"SELECT group_concat(\"sql\",'|') FROM (SELECT \"sql\" FROM sqlite_master ORDER BY \"name\")", schema},
        {"PRAGMA page_size", std::to_string(kStandardPageSize)},
        {"SELECT count(*) FROM \"__meta\"", metaRows},
        {"SELECT count(*) FROM (SELECT 1 FROM \"data\" LIMIT 1)", "0"},
    };
    for (const auto& [sql, expected] : checks) {
        sqlite3_stmt* s = conn.prepare(sql, why);
        if (!s)
            return false;
        StmtUse use(s);
        const unsigned char* t = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_text(s, 0) : nullptr;
        if (!t || reinterpret_cast<const char*>(t) != expected)
            return false;
    }
    return true;
}

}  // namespace

namespace detail {

bool attachFile(Conn& conn, const std::string& native, const std::string& schema, std::string& why) {
    sqlite3_stmt* attach = nullptr;
    const std::string sql = "ATTACH DATABASE ? AS " + quoteId(schema);
    const bool ok = sqlite3_prepare_v2(conn.db(), sql.c_str(), -1, &attach, nullptr) == SQLITE_OK &&
                    sqlite3_bind_text(attach, 1, native.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                    sqlite3_step(attach) == SQLITE_DONE;
    if (!ok)
        why = conn.errorText();
    sqlite3_finalize(attach);
    return ok;
}

bool buildTableFile(const std::string& dstNative, const TableMeta& meta, const TableFill& fill, std::string& why,
                    const std::string* source, FileLayout layout) {
    if (Registry::instance().busy(fileKey(dstNative))) {
        why = "文件正在事务或批量写入中使用，不能替换";
        return false;
    }
    if (!folderExists(dstNative)) {
        why = "文件夹不存在";
        return false;
    }
    std::string temp = tempTablePath(dstNative);
    // Table files are readable by their owner only; that is what protects their content. SQLite
    // would create the scratch file with the umask's mode, so it is made here first, owner-only
    // before its first byte, and SQLite takes it as an empty database.
    if (!createOwnerOnlyFile(temp)) {
        why = "无法创建文件";
        return false;
    }
    bool ok;
    {
        Conn out;
        // The scratch file is discarded on any failure and synced once at the end, so it needs
        // neither a journal nor a sync per step.
        // The page size is fixed by the first table the file gets.
        ok = out.open(temp, why) && out.exec("PRAGMA journal_mode=OFF", why) &&
             out.exec("PRAGMA synchronous=OFF", why) &&
             (layout == FileLayout::Standard || out.exec("PRAGMA page_size=" + std::to_string(kBulkPageSize), why)) &&
             createTableFile(out, meta, why);
        if (ok && source)
            ok = attachFile(out, *source, "__src", why);
        ok = ok && out.exec("BEGIN", why);
        if (ok) {
            sqlite3_stmt* ins = out.prepare(insertSql("main", static_cast<int>(meta.fields.size())), why);
            ok = ins && fill(out, ins, why) && out.exec("COMMIT", why);
        }
        // The indexes the file's name is declared with, made once over the records filled in, and
        // counted before anyone reads them.
        if (ok) {
            std::string ignore;
            if (source)
                out.exec("DETACH DATABASE \"__src\"", ignore);
            makeDeclaredKeys(out, dstNative, &meta);
            keepKeyCounts(out, dstNative);
        }
    }
    if (ok) {
        // A work table in a scratch folder need not reach the disk before it is used.
        int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && (isScratchPath(dstNative) || flushDeferred() || ::fsync(fd) == 0);
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            why = "无法写入磁盘";
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!publishTableFile(temp, dstNative, why))
        return false;
    if (hasMemo(meta))
        writeMemoMarker(dstNative);
    return true;
}

bool metaOfFields(const std::vector<FieldDef>& fields, TableMeta& meta, std::string& why) {
    if (fields.empty()) {
        why = "没有字段";
        return false;
    }
    for (const auto& f : fields) {
        if (!validName(f.name))
            why = "字段名“" + f.name + "”不能使用";
        else if (!isFieldKind(static_cast<int>(f.kind)))
            why = "字段“" + f.name + "”的类型 " + std::to_string(static_cast<int>(f.kind)) + " 未知";
        else if (meta.find(f.name) >= 0)
            why = "字段名“" + f.name + "”重复";
        else {
            meta.fields.push_back({f.name, f.kind, f.width});
            meta.rebuildNames();
            continue;
        }
        return false;
    }
    return true;
}

bool pickFields(const TableMeta& meta, const std::vector<std::string>& names, std::vector<int>& out,
                std::string& why) {
    out.clear();
    if (names.empty()) {
        for (size_t i = 0; i < meta.fields.size(); ++i)
            out.push_back(static_cast<int>(i));
        return true;
    }
    for (const auto& n : names) {
        int i = meta.find(n);
        if (i < 0) {
            why = "字段“" + n + "”不存在";
            return false;
        }
        if (std::find(out.begin(), out.end(), i) != out.end()) {
            why = "字段“" + n + "”重复";
            return false;
        }
        out.push_back(i);
    }
    return true;
}

TableMeta subsetMeta(const TableMeta& src, const std::vector<int>& picks) {
    TableMeta m;
    for (int i : picks)
        m.fields.push_back(src.fields[i]);
    m.salt = src.salt;
    m.verifier = src.verifier;
    m.rebuildNames();
    return m;
}

}  // namespace detail

bool TableSession::createTable(const std::string& path, const std::vector<FieldDef>& fields, FileLayout layout) {
    Call c(*s_, "建立表");
    if (!c.ok())
        return false;
    std::string native = nativePath(path);
    TableMeta meta;
    std::string why;
    if (!metaOfFields(fields, meta, why))
        return c.fail(native, why);
    if (!buildTableFile(native, meta, noRecords, why, nullptr, layout))
        return c.fail(native, why);
    return true;
}

bool TableSession::copyStructure(const std::string& newPath, const std::vector<std::string>& fields) {
    Call c(*s_, "复制表结构");
    OpenTable* t = c.table();
    if (!t)
        return false;
    std::string native = nativePath(newPath);
    std::vector<int> picks;
    std::string why;
    if (!pickFields(t->meta, fields, picks, why))
        return c.fail(native, why);
    const TableMeta meta = subsetMeta(t->meta, picks);
    if (builtAlready(native, meta)) {
        if (hasMemo(meta))
            writeMemoMarker(native);
        return true;
    }
    if (!buildTableFile(native, meta, noRecords, why))
        return c.fail(native, why);
    return true;
}

}  // namespace rt
