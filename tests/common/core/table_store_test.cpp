// The one-call table use of the stores: it opens a table only when the session does not hold
// it, and closes what it opened, by a path of its own.

#include <gtest/gtest.h>

#include <string>

#include "common/core/table_store.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

TEST(TableUse, ClosesWhatItOpenedByItsOwnCopyOfATemporaryPath) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    rt::TableSession s;
    const std::string path = "pz.edb";
    ASSERT_TRUE(s.createTable(path, {{"名", rt::FieldKind::Text, 10}})) << s.lastError();
    std::string error;
    {
        // The path is a temporary gone after this line; the use must not close by it.
        common::TableUse use(s, std::string("pz") + ".edb", "", error);
        ASSERT_TRUE(use) << error;
        EXPECT_TRUE(s.isOpen(path));
        std::string other(path.size(), 'x');  // may take the freed temporary's place
        EXPECT_EQ(other.size(), path.size());
    }
    EXPECT_FALSE(s.isOpen(path));

    // A table the session already held stays open after the use.
    ASSERT_TRUE(s.open(path, ""));
    { common::TableUse use(s, std::string(path), "", error); }
    EXPECT_TRUE(s.isOpen(path));
    s.closeAll();
    rt::setDataRoot("");
}

}  // namespace
