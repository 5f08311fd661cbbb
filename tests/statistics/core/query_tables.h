#pragma once
// The tables the statistics query windows read, made from their definitions with only the fields
// a case needs: a customer or supplier table of names, and kept sales bill headers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/bills.h"
#include "common/core/table_def.h"
#include "common/core/year_letters.h"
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

// Appends a kept header to its year's table of the documents folder, making the table when missing.
inline void addKeptHeader(rt::TableSession& s, const std::string& docFolder, rt::DateTime date,
                          const std::string& number, const std::string& party, double amount,
                          const std::string& summary, const std::string& password) {
    rt::createFolder(docFolder);
    const std::string letters = common::yearToLetters(date.year);
    ASSERT_TRUE(bills::ensureKeptBillTables(s, docFolder, letters, password)) << s.lastError();
    const std::string path = bills::keptHeaderPath(docFolder, letters);
    ASSERT_TRUE(s.open(path, password)) << s.lastError();
    ASSERT_TRUE(s.appendBlank());
    ASSERT_TRUE(s.replace({{bills::kKeptDate, date},
                           {bills::kKeptNumber, number},
                           {bills::kKeptParty, party},
                           {bills::kKeptAmount, amount},
                           {bills::kKeptSummary, summary}}))
        << s.lastError();
    s.close(path);
}

}  // namespace statstest
