// A table file as SQLite itself holds it, for tests that write what the table layer never writes
// (values an outside tool or an older program left) or look at what it made inside the file.

#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/data/paths.h"

namespace testsupport {

// Runs the statements on the file (a program path).
inline void rawTableSql(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(rt::nativePath(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* why = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &why), SQLITE_OK) << (why ? why : "");
    sqlite3_free(why);
    sqlite3_close_v2(raw);
}

// The first text column of every row the query gives, in its order; "error: …" when it fails.
inline std::vector<std::string> rawTableTexts(const std::string& path, const std::string& sql, int column = 0) {
    std::vector<std::string> out;
    sqlite3* raw = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(rt::nativePath(path).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        out.push_back(std::string("error: ") + sqlite3_errmsg(raw));
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, column);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(raw);
    return out;
}

// The indexes SQLite holds in the file, by name, sorted.
inline std::vector<std::string> rawTableIndexes(const std::string& path) {
    std::vector<std::string> out =
        rawTableTexts(path, "SELECT name FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite%'");
    std::sort(out.begin(), out.end());
    return out;
}

// SQLite's plan for the query, its steps joined by ";".
inline std::string rawQueryPlan(const std::string& path, const std::string& sql) {
    std::string steps;
    for (const std::string& step : rawTableTexts(path, "EXPLAIN QUERY PLAN " + sql, 3)) steps += step + ";";
    return steps;
}

// Rewrites the table file (a program path) as the program made it before its fields' kinds were
// declared to SQLite: untyped columns, a date of none stored as NULL, and no layout row in its
// structure. Its records, marks, structure, password and indexes stay. What a test then writes
// into it with rawTableSql is what an older program or another tool may have left there.
inline void rawUntypedLayout(const std::string& path) {
    std::vector<std::string> columns = rawTableTexts(path, "SELECT name FROM pragma_table_info('data')");
    const std::vector<std::string> dates =
        rawTableTexts(path, "SELECT 'f' || (\"pos\" + 1) FROM \"__meta\" WHERE \"key\"='field' AND \"kind\"=8");
    const std::vector<std::string> indexes =
        rawTableTexts(path, "SELECT sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL");
    ASSERT_GE(columns.size(), 2u);
    ASSERT_EQ(columns[0], "__rid");
    std::string declared = "\"__rid\" INTEGER PRIMARY KEY,\"__del\" INTEGER NOT NULL DEFAULT 0", list;
    for (size_t i = 2; i < columns.size(); ++i) declared += ",\"" + columns[i] + "\"";
    for (const std::string& c : columns) list += (list.empty() ? "\"" : ",\"") + c + "\"";
    std::string sql = "BEGIN; CREATE TABLE \"untyped\"(" + declared + "); INSERT INTO \"untyped\"(" + list +
                      ") SELECT " + list + " FROM \"data\"; DROP TABLE \"data\"; ALTER TABLE \"untyped\" RENAME TO \"data\";";
    for (const std::string& d : dates) sql += "UPDATE \"data\" SET \"" + d + "\"=NULL WHERE \"" + d + "\"='';";
    for (const std::string& ix : indexes) sql += ix + ";";
    sql += "DELETE FROM \"__meta\" WHERE \"key\"='layout'; COMMIT; VACUUM;";
    rawTableSql(path, sql);
}

// The layout of the file's records: "typed" or "untyped", by what its structure table says.
inline std::string rawTableLayout(const std::string& path) {
    const std::vector<std::string> rows = rawTableTexts(path, "SELECT count(*) FROM \"__meta\" WHERE \"key\"='layout'");
    return rows == std::vector<std::string>{"1"} ? "typed" : rows == std::vector<std::string>{"0"} ? "untyped" : "?";
}

}  // namespace testsupport
