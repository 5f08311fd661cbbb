// What the raw SQLite floors share: a table file's columns are positional ("f1" is the first
// field), and the field names live in its __meta table.

#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

namespace benchraw {

// The quoted column of each field name of the open table file (or of the one attached as schema).
inline std::map<std::string, std::string> fieldColumns(sqlite3* db, const std::string& schema = "main") {
    std::map<std::string, std::string> column;
    sqlite3_stmt* meta = nullptr;
    const std::string sql = "SELECT \"pos\",\"name\" FROM \"" + schema + "\".\"__meta\" WHERE \"key\"='field'";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &meta, nullptr);
    while (meta && sqlite3_step(meta) == SQLITE_ROW)
        column[reinterpret_cast<const char*>(sqlite3_column_text(meta, 1))] =
            "\"f" + std::to_string(sqlite3_column_int(meta, 0) + 1) + "\"";
    sqlite3_finalize(meta);
    return column;
}

}  // namespace benchraw
