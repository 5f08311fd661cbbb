// What the benchmarks over a shop's tables share: tables locked with one password, and a data
// root made for the run in the temp folder and removed after it.

#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace benchshop {

inline constexpr const char* kPassword = "benchpw";

// Creates the table and leaves it open in s, locked with kPassword.
inline void makeTable(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields) {
    s.createTable(path, fields);
    s.open(path, "");
    s.setPassword(kPassword);
}
inline void makeTable(rt::TableSession& s, const common::TableDef& def) {
    makeTable(s, def.programPath(), def.fields);
}

// Fills a fresh data root named after the program with makeShop, runs the benchmarks and removes
// the folder again; returns what run returned.
inline int runInScratchShop(const std::string& name, const std::function<void()>& makeShop,
                            const std::function<int()>& run) {
    const auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    rt::setDataRoot(dir.string());
    makeShop();
    const int rc = run();
    std::filesystem::remove_all(dir);
    return rc;
}

}  // namespace benchshop
