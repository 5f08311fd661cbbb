/*
 * Builds a locked partner table from its definition and appends one row per given name, in the
 * given order and with repeats kept, leaving the other fields at their default value.
 */
#pragma once
// A customer or supplier table made from its definition, holding only the given names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "support/table_fixture.h"

namespace statstest {

inline void makePartnerTable(rt::TableSession& s, const common::TableDef& table, const std::string& folder,
                             const std::vector<std::string>& names, const std::string& password) {
    rt::createFolder(folder);
    const std::string path = table.pathIn(folder);
    testsupport::makeLockedTable(s, path, table.fields, password);
    ASSERT_TRUE(s.open(path, password)) << s.lastError();
    int at = 0;
    // Field numbers start at 1, so 0 can mean that the name field was not found; the row vector
    // starts at 0, hence at - 1 below.
    for (int i = 1; i <= s.fieldCount(); ++i)
        if (s.fieldName(i) == partners::kPartnerName) at = i;
    ASSERT_GT(at, 0);
    for (const std::string& name : names) {
        std::vector<rt::Value> v(static_cast<size_t>(s.fieldCount()));
        v[static_cast<size_t>(at - 1)] = rt::Value(name);
        ASSERT_TRUE(s.append(v)) << s.lastError();
    }
    s.close(path);
}

}  // namespace statstest
