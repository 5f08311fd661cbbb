// The keyed walk: seek a key, then step through the other records of that key in table order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "support/raw_table_file.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

class KeyedWalk : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("lines.edb");
        ASSERT_TRUE(db.createTable(path, {{"M", FieldKind::Int32}, {"NO", FieldKind::Int32}, {"CODE", FieldKind::Text, 8}}));
        ASSERT_TRUE(db.open(path, ""));
        // Month 3 holds records 1, 3, 4 and 6; month 4 records 2 and 5.
        const std::vector<std::vector<Value>> rows = {{3, 1, "a"}, {4, 1, "b"}, {3, 2, "a"},
                                                      {3, 3, "c"}, {4, 2, "a"}, {3, 4, "a"}};
        for (const auto& r : rows) ASSERT_TRUE(db.append(r));
        ASSERT_TRUE(db.createIndex(dir.file("month.enx"), "M"));
        ASSERT_TRUE(db.createIndex(dir.file("code.enx"), "CODE"));
    }
    // The NO values the walk visits from seek(key) on the named index.
    std::vector<int> walk(const char* index, const Value& key) {
        std::vector<int> out;
        EXPECT_TRUE(db.setIndex(index));
        for (bool ok = db.seek(key); ok; ok = db.seekNext()) out.push_back(db.read("NO").integer());
        return out;
    }
    testsupport::TempDir dir;
    std::string path;
    TableSession db;
};

TEST_F(KeyedWalk, VisitsEveryRecordOfTheKeyInTableOrderThenLeavesNoCurrentRecord) {
    EXPECT_EQ(walk("month", 3), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(db.isPastEnd());
    EXPECT_EQ(walk("month", 4.00000001), (std::vector<int>{1, 2}));
    EXPECT_EQ(walk("code", "a"), (std::vector<int>{1, 2, 2, 4}));
    EXPECT_TRUE(walk("month", 5).empty());
    // Past the last one the walk stays at the end instead of starting over.
    EXPECT_FALSE(db.seekNext());
    EXPECT_TRUE(db.isPastEnd());
}

TEST_F(KeyedWalk, SkipsDeletedRecordsAndSeesRecordsAppendedDuringTheWalk) {
    ASSERT_EQ(db.deleteWhere([](const Row& r) { return r.integer("M") == 3 && r.integer("NO") == 2; }), 1);
    ASSERT_TRUE(db.setIndex("month"));
    ASSERT_TRUE(db.seek(3));
    EXPECT_EQ(db.read("NO").integer(), 1);
    ASSERT_TRUE(db.append({3, 9, "z"}));  // the new record becomes current and last
    ASSERT_TRUE(db.seek(3));
    std::vector<int> seen;
    for (bool ok = true; ok; ok = db.seekNext()) seen.push_back(db.read("NO").integer());
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4, 9}));
}

TEST_F(KeyedWalk, RefusesAWalkWithoutASeekOnTheCurrentIndex) {
    EXPECT_FALSE(db.seekNext());
    EXPECT_NE(db.lastError(), "");
    ASSERT_TRUE(db.setIndex("month"));
    ASSERT_TRUE(db.seek(3));
    ASSERT_TRUE(db.setIndex("code"));  // the seek key belongs to another index now
    EXPECT_FALSE(db.seekNext());
    EXPECT_NE(db.lastError(), "");
}

TEST_F(KeyedWalk, WalksInsideATransactionAndSeesItsOwnWrites) {
    rt::TableTransaction tx = db.transaction({path});
    ASSERT_TRUE(tx.active()) << tx.lastError();
    ASSERT_TRUE(db.select(path));
    ASSERT_TRUE(db.append({4, 3, "n"}));
    EXPECT_EQ(walk("month", 4), (std::vector<int>{1, 2, 3}));
    tx.rollback();
    ASSERT_TRUE(db.select(path));
    EXPECT_EQ(walk("month", 4), (std::vector<int>{1, 2}));
}

// The highest value within a run of whole-number keys comes from the compound index alone: it
// follows deletes and appends, refuses what it cannot answer, and SQLite's plan for it is one
// search of that index (a walk of the run would show as a scan or a temporary b-tree).
TEST_F(KeyedWalk, HighestWithinKeysFollowsWritesAndSearchesOneIndex) {
    auto highest = [&](int month) { return db.highestWhereEqual({{"M", month}}, "NO"); };
    ASSERT_TRUE(db.open(path, ""));
    EXPECT_TRUE(highest(3).found);
    EXPECT_EQ(highest(3).value, 4);
    EXPECT_EQ(highest(4).value, 2);
    EXPECT_FALSE(highest(5).found);
    ASSERT_EQ(db.deleteWhere([](const Row& r) { return r.integer("NO") == 4; }), 1);
    EXPECT_EQ(highest(3).value, 3);
    ASSERT_TRUE(db.append({5, 7, "q"}));
    EXPECT_EQ(highest(5).value, 7);
    EXPECT_TRUE(db.lastError().empty());
    EXPECT_FALSE(db.highestWhereEqual({{"CODE", 1}}, "NO").found);
    EXPECT_FALSE(db.lastError().empty());
    EXPECT_FALSE(db.highestWhereEqual({{"M", 3}}, "MISSING").found);
    EXPECT_FALSE(db.lastError().empty());
    db.closeAll();

    const std::string steps =
        testsupport::rawQueryPlan(path, "SELECT max(\"f2\") FROM \"data\" WHERE \"f1\"=3 AND \"__del\"=0");
    EXPECT_NE(steps.find("SEARCH"), std::string::npos) << steps;
    EXPECT_NE(steps.find("INDEX kx_"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("SCAN"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("TEMP"), std::string::npos) << steps;
}

}  // namespace
