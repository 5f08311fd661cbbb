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

}  // namespace testsupport
