// A reader of a table that may be damaged, checked whole and under every damage in turn: a table
// that is there but cannot be read must be a failure its caller is told, with the file named,
// never an empty result.

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/core/table_store.h"
#include "runtime/data/table_database.h"
#include "support/table_fixture.h"

namespace testsupport {

// read: true when the reader gave something, with *error set as the reader sets it. On the whole
// table it gives something and no error; with the file at `path` damaged it gives nothing and the
// damaged-table message naming the file. The session is closed around each damage, so no handle
// keeps the bytes of before.
inline void expectUnreadTableReported(rt::TableSession& session, const std::string& path, const std::string& password,
                                      const std::function<bool(std::string* error)>& read) {
    std::string error = "stale";
    EXPECT_TRUE(read(&error));
    EXPECT_EQ(error, "");
    for (const TableDamage damage : kEveryTableDamage) {
        SCOPED_TRACE(tableDamageName(damage));
        session.closeAll();
        const DamagedTableFile damaged(path, damage, password);
        EXPECT_FALSE(read(&error));
        EXPECT_EQ(error, common::damagedTableMessage(path));
        session.closeAll();
    }
}

}  // namespace testsupport
