// Table chores the area fixtures share: a table made empty and locked with the fixture's password,
// and a table or file read back whole so a case can compare what a rule wrote.

#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"

namespace testsupport {

// One record: field name → text.
using FieldTexts = std::map<std::string, std::string>;

// Creates the table through s and sets its password; s closes it again.
inline void makeLockedTable(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields,
                            const std::string& password) {
    ASSERT_TRUE(s.createTable(path, fields)) << s.lastError();
    ASSERT_TRUE(s.open(path, ""));
    ASSERT_TRUE(s.setPassword(password));
    s.close(path);
}

// The table's field names in order; empty when it cannot be opened.
inline std::vector<std::string> tableFieldNames(const std::string& path, const std::string& password) {
    rt::TableSession s;
    std::vector<std::string> names;
    if (!s.open(path, password)) return names;
    for (int i = 1; i <= s.fieldCount(); ++i) names.push_back(s.fieldName(i));
    return names;
}

// Every record of the table in table order; empty when it cannot be opened.
inline std::vector<FieldTexts> tableRecords(const std::string& path, const std::string& password) {
    rt::TableSession s;
    std::vector<FieldTexts> out;
    if (!s.open(path, password)) return out;
    for (bool more = s.first(); more && !s.isPastEnd(); more = s.next()) {
        FieldTexts f;
        for (int i = 1; i <= s.fieldCount(); ++i) f[s.fieldName(i)] = s.read(i).text();
        out.push_back(f);
    }
    return out;
}

// The file's bytes, to show that a refused or failed write left it as it was.
inline std::string fileBytes(const std::string& path) { return rt::readAll(path).value_or("<missing>"); }

}  // namespace testsupport
