// Every stored value of a table file exactly as SQLite holds it: storage type, value (a real in
// hexadecimal, so a sign of zero or a last bit shows), delete mark and structure, in record-id
// order. Two table files with equal dumps read the same to every caller, whatever wrote them.
// The password verifier is left out: its salt is new with every file.

#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "runtime/data/paths.h"

namespace testsupport {

inline std::string storedDump(const std::string& programPath) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(rt::nativePath(programPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return "unreadable";
    }
    auto dumpQuery = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            out += std::string("error: ") + sqlite3_errmsg(db) + "\n";
            return;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) out += "|";
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: out += "N"; break;
                case SQLITE_INTEGER: out += "I" + std::to_string(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "R%a", sqlite3_column_double(st, c));
                    out += buf;
                    break;
                }
                case SQLITE_TEXT:
                    out += "T" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             sqlite3_column_bytes(st, c));
                    break;
                default: {
                    out += "B";
                    const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, c));
                    static const char* hex = "0123456789abcdef";
                    for (int i = 0; i < sqlite3_column_bytes(st, c); ++i) {
                        out += hex[b[i] >> 4];
                        out += hex[b[i] & 15];
                    }
                }
                }
            }
            out += "\n";
        }
        sqlite3_finalize(st);
    };
    dumpQuery("SELECT \"key\",\"pos\",\"name\",\"kind\",\"width\",CASE WHEN \"key\" IN ('salt','verifier') THEN "
              "length(\"value\") ELSE \"value\" END FROM \"__meta\" ORDER BY \"key\",\"pos\",\"name\"");
    dumpQuery("SELECT * FROM \"data\" ORDER BY \"__rid\"");
    sqlite3_close_v2(db);
    return out;
}

}  // namespace testsupport
