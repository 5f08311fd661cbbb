#pragma once
// What the accounting kill trials share: the current unit's folder and context, as the settings
// window opens them, and a record added to one of its tables by field name.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounting/core/setup_books_fixture.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace accountingcrash {

inline constexpr const char* kPassword = "pw";

inline std::string unitFolder() { return rt::dataRoot() + "\\" + accounting::kAccountingFolder; }

inline accounting::AccountingContext unitContext() {
    accounting::AccountingContext ctx = accountingtest::booksContext(kPassword);
    ctx.acctFolder = unitFolder();
    return ctx;
}

inline void addRecord(rt::TableSession& s, const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& v) {
    ASSERT_TRUE(s.open(path, kPassword)) << path;
    ASSERT_TRUE(s.appendBlank());
    std::vector<std::pair<std::string, rt::Value>> values;
    for (const auto& [field, text] : v) values.emplace_back(field, rt::Value(text));
    ASSERT_TRUE(s.replace(values)) << s.lastError();
    s.close(path);
}

}  // namespace accountingcrash
