// The one-call table use of the stores: it opens a table only when the session does not hold
// it, and closes what it opened, by a path of its own. A store's list of a table it cannot read
// to its end is no list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace storetest {
struct NameRecord {
    std::string name;
};
}  // namespace storetest

template <>
struct common::RecordCodec<storetest::NameRecord> {
    static const TableDef& table() {
        static const TableDef def{"", "names.edb", {{"名", rt::FieldKind::Text, 200}}};
        return def;
    }
    static storetest::NameRecord read(const rt::Row& row) { return {row.text("名")}; }
    static std::vector<rt::Value> values(const storetest::NameRecord& r) { return {rt::Value(r.name)}; }
};

namespace {

// A table whose first pages read and whose later ones are gone: the walk fails part of the way,
// and the list and the find say so instead of giving the records read before.
TEST(TableStore, ATableThatCannotBeReadToItsEndGivesNoRecordsAndSaysSo) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    rt::TableSession s;
    const std::string path = "names.edb";
    ASSERT_TRUE(s.createTable(path, common::RecordCodec<storetest::NameRecord>::table().fields)) << s.lastError();
    {
        common::TableStore<storetest::NameRecord> store(s, path);
        std::vector<storetest::NameRecord> many;
        for (int i = 0; i < 4000; ++i) many.push_back({"名称" + std::to_string(i) + std::string(120, 'x')});
        ASSERT_TRUE(s.open(path, ""));
        rt::TableBatch batch = s.batch();
        ASSERT_TRUE(store.appendAll(many)) << store.lastError();
        ASSERT_TRUE(batch.commit());
        ASSERT_EQ(store.list().size(), 4000u);
    }
    s.closeAll();
    // The pages of the last quarter of the records turned to noise; the structure and the first
    // records still read.
    std::string bytes = *rt::readAll(path);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 3 / 4), bytes.end(), '\xA5');
    ASSERT_TRUE(rt::writeAll(path, bytes));
    common::TableStore<storetest::NameRecord> store(s, path);
    EXPECT_TRUE(store.list().empty());
    EXPECT_NE(store.lastError(), "");
    common::TableStore<storetest::NameRecord> finder(s, path);
    EXPECT_FALSE(finder.find([](const rt::Row& r) { return r.text("名") == "none"; }));
    EXPECT_NE(finder.lastError(), "");
    s.closeAll();
    rt::setDataRoot("");
}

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
