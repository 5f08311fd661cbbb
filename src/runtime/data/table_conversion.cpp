// The conversion of a table file made with untyped columns into the typed layout.
//
// A file of the untyped layout may hold any value in any field: a number as a text, a text as
// bytes, NULL where nothing was written. Each field's reader turned such a value into one of the
// field's kind (decodeColumn); the conversion stores exactly that, so that every reader gives the
// same after it as before.

#include <sqlite3.h>

#include <climits>
#include <string>

#include "runtime/data/table_internal.h"

namespace rt::detail {

namespace {

// What a reader of a field of kind `kind` reads a stored value as, in the stored form of the typed
// layout: sqlite3_value_* converts as the sqlite3_column_* calls of decodeColumn do.
void typedValueFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    sqlite3_value* x = v[0];
    switch (static_cast<FieldKind>(sqlite3_value_int(v[1]))) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        const unsigned char* t = sqlite3_value_text(x);
        const int n = sqlite3_value_bytes(x);
        sqlite3_result_text(ctx, t ? reinterpret_cast<const char*>(t) : "", t ? n : 0, SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Double: sqlite3_result_double(ctx, sqlite3_value_double(x)); return;
    case FieldKind::Single:
        sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(sqlite3_value_double(x))));
        return;
    case FieldKind::Int32: {
        const sqlite3_int64 n = sqlite3_value_int64(x);
        sqlite3_result_int64(ctx, n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n);
        return;
    }
    case FieldKind::Logical: sqlite3_result_int(ctx, sqlite3_value_int(x) != 0 ? 1 : 0); return;
    case FieldKind::DateTime: {
        DateTime d;
        if (sqlite3_value_type(x) != SQLITE_NULL) {
            const unsigned char* t = sqlite3_value_text(x);
            d = parseIsoDate(reinterpret_cast<const char*>(t), sqlite3_value_bytes(x));
        }
        // The fixed encoding holds a year of four digits and two of each other part: what the
        // reader makes of any date text whose digits stand where a date's do. Digits out of place
        // gave parts no date has; such a value is no date.
        const auto within = [](int part, int top) { return part >= 0 && part <= top; };
        const bool whole = !d.isNull() && within(d.year, 9999) && within(d.month, 99) && within(d.day, 99) &&
                           within(d.hour, 99) && within(d.minute, 99) && within(d.second, 99);
        const std::string iso = whole ? isoDate(d) : std::string();
        sqlite3_result_text(ctx, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::ByteSet: {
        const void* b = sqlite3_value_blob(x);
        const int n = sqlite3_value_bytes(x);
        if (b && n > 0)
            sqlite3_result_blob(ctx, b, n, SQLITE_TRANSIENT);
        else
            sqlite3_result_zeroblob(ctx, 0);
        return;
    }
    }
    sqlite3_result_error(ctx, "字段类型未知", -1);
}

// The copy of every record of the untyped file attached as "__src" into the new file: its id, its
// mark as the layer reads it (0 live, 1 deleted, 2 for what is neither, which a pack removes and
// nothing recalls) and its values as their fields read them.
std::string convertingInsert(const TableMeta& meta) {
    std::string cols = "\"__rid\",\"__del\"",
                picks = "\"__rid\",CASE WHEN \"__del\"=0 THEN 0 WHEN \"__del\"=1 THEN 1 ELSE 2 END";
    for (size_t i = 0; i < meta.fields.size(); ++i) {
        const std::string col = columnName(static_cast<int>(i));
        cols += "," + col;
        picks += ",rt_typed(" + col + "," + std::to_string(static_cast<int>(meta.fields[i].kind)) + ")";
    }
    return "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + picks +
           " FROM \"__src\".\"data\" ORDER BY \"__rid\"";
}

bool pageSizeOf(Conn& conn, int& out, std::string& why) {
    sqlite3_stmt* st = conn.prepare("PRAGMA main.page_size", why);
    if (!st)
        return false;
    StmtUse use(st);
    if (sqlite3_step(st) != SQLITE_ROW) {
        why = conn.errorText();
        return false;
    }
    out = sqlite3_column_int(st, 0);
    return true;
}

}  // namespace

bool convertTableFile(const std::string& native, std::string& why) {
    if (Registry::instance().busy(fileKey(native))) {
        why = "文件正在事务或批量写入中使用";
        return false;
    }
    // The old file's write lock, held from before its records are read until the new file has
    // taken its name: no commit of any connection can land in the old file meanwhile and be lost
    // with it. Readers go on reading the old file.
    Conn guard;
    if (!guard.open(native, why))
        return false;
    if (!guard.exec("BEGIN IMMEDIATE", why)) {
        why = guard.errorText();
        return false;
    }
    std::string ignore;
    const auto release = [&] { guard.exec("ROLLBACK", ignore); };
    // Another connection that converted the file first has moved the new one over it while this
    // one waited for the lock: it holds the old file, which is nobody's any more.
    int moved = 0;
    if (sqlite3_file_control(guard.db(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved) {
        release();
        return true;
    }
    TableMeta meta;
    int pageSize = kStandardPageSize;
    if (!loadMeta(guard, "main", meta, why) || !pageSizeOf(guard, pageSize, why)) {
        release();
        return false;
    }
    if (meta.layout == kTypedLayout) {
        release();
        return true;
    }
    meta.layout = kTypedLayout;
    const auto fill = [&](Conn& out, sqlite3_stmt*, std::string& w) {
        constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
        if (sqlite3_create_function(out.db(), "rt_typed", 2, kFlags, nullptr, typedValueFunction, nullptr, nullptr) !=
            SQLITE_OK) {
            w = out.errorText();
            return false;
        }
        return out.exec(convertingInsert(meta), w);
    };
    // Any record that cannot be read fails the copy, and the old file stays as it was.
    const bool ok = buildTableFile(native, meta, fill, why, &native,
                                   pageSize >= kBulkPageSize ? FileLayout::Bulk : FileLayout::Standard);
    release();
    return ok;
}

bool openTypedFile(Conn& conn, const std::string& native, const std::string& password, TableMeta& meta,
                   std::string& why) {
    if (!conn.open(native, why) || !loadMeta(conn, "main", meta, why))
        return false;
    // A wrong password converts nothing.
    if (!passwordMatches(meta, password)) {
        why = "密码错误";
        return false;
    }
    if (meta.layout == kTypedLayout)
        return true;
    conn.close();
    return convertTableFile(native, why) && conn.open(native, why) && loadTypedMeta(conn, "main", meta, why);
}

}  // namespace rt::detail
