// What the raw SQLite floors share: a table file's columns are positional ("f1" is the first
// field), and the field names live in its __meta table.

#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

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

namespace benchraw {

// A work table file made anew the way a raw SQLite program would make a scratch copy: no journal,
// no flush, the page size given, and the structure (its __meta rows and the data table) taken from
// the table file attached as `like`, whose layout the work table shares. The connection is left
// open on the new file; nullptr when it could not be made.
inline sqlite3* newWorkFileLike(const std::string& nativePath, const std::string& likeNative, int pageSize = 4096) {
    ::unlink(nativePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    const std::string setUp = "PRAGMA page_size=" + std::to_string(pageSize) +
                              "; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF";
    sqlite3_exec(db, setUp.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS \"like\"", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, likeNative.c_str(), -1, SQLITE_TRANSIENT);
    const bool attached = sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    std::vector<std::string> tables;
    sqlite3_stmt* schema = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"sql\" FROM \"like\".sqlite_master WHERE \"type\"='table' AND \"name\" IN "
                           "('__meta','data')", -1, &schema, nullptr);
    while (schema && sqlite3_step(schema) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema, 0)));
    sqlite3_finalize(schema);
    bool ok = attached && tables.size() == 2;
    for (const std::string& sql : tables) ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "INSERT INTO \"main\".\"__meta\" SELECT * FROM \"like\".\"__meta\"; DETACH DATABASE \"like\"",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The quoted columns "f1" … of the n fields, comma-separated.
// What EXPLAIN QUERY PLAN says of the statement, its steps joined by "; ".
inline std::string queryPlan(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* plan = nullptr;
    std::string steps;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) == SQLITE_OK)
        while (sqlite3_step(plan) == SQLITE_ROW)
            steps += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + "; ";
    sqlite3_finalize(plan);
    return steps;
}

// The number a one-value query such as "SELECT count(*) …" gives, -1 when it fails.
inline long long countOf(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

inline std::string allColumns(std::size_t n) {
    std::string cols;
    for (std::size_t i = 0; i < n; ++i) cols += (i ? ",\"f" : "\"f") + std::to_string(i + 1) + "\"";
    return cols;
}

}  // namespace benchraw
