// The record model of a table: navigation, marked deletes, recall, pack, find from the current
// record, and queries that leave the cursor alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

// Keys a..e with amounts 1..5.
class KeysTable : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("keys.edb");
        ASSERT_TRUE(db.createTable(path, {{"KEY", FieldKind::Text, 10}, {"AMOUNT", FieldKind::Double}}))
            << db.lastError();
        ASSERT_TRUE(db.open(path, ""));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(db.append({std::string(1, static_cast<char>('a' + i)), static_cast<double>(i + 1)}));
    }

    std::string keys() {
        std::string out;
        for (bool ok = db.first(); ok; ok = db.next())
            out += db.read("KEY").text();
        return out;
    }

    static rt::ConditionRoutine keyIs(std::string k) {
        return [k](const Row& r) { return r.text("key") == k; };
    }
    static rt::ConditionRoutine keyIn(std::string set) {
        return [set](const Row& r) {
            std::string k = r.text("KEY");
            return k.size() == 1 && set.find(k) != std::string::npos;
        };
    }

    testsupport::TempDir dir;
    std::string path;
    TableSession db;
};

TEST_F(KeysTable, DeleteMarksRecordsAndHidesThemFromEveryRead) {
    EXPECT_EQ(db.deleteWhere(keyIn("bd")), 2);
    EXPECT_EQ(db.recordCount(), 3);
    ASSERT_TRUE(db.gotoRecord(2));
    EXPECT_EQ(db.read("KEY").text(), "c");
    EXPECT_FALSE(db.findFirst(keyIs("b")));
    EXPECT_TRUE(db.isPastEnd());
    EXPECT_EQ(db.countWhere(), 3);
    EXPECT_DOUBLE_EQ(db.sumWhere([](const Row& r) { return r.number("AMOUNT"); }), 1 + 3 + 5);
    EXPECT_EQ(keys(), "ace");

    // Nothing matching is a success, not an error.
    EXPECT_EQ(db.deleteWhere(keyIs("zz")), 0);
    EXPECT_EQ(db.lastError(), "");
}

TEST_F(KeysTable, RecallPutsRecordsBackInTheirOldPlace) {
    ASSERT_EQ(db.deleteWhere(keyIn("bd")), 2);
    EXPECT_EQ(db.recallWhere(keyIs("b")), 1);
    EXPECT_EQ(keys(), "abce");
    EXPECT_EQ(db.recordCount(), 4);
}

TEST_F(KeysTable, PackKeepsSurvivorOrderAcrossReopenAndAppendNumbersOn) {
    ASSERT_EQ(db.deleteWhere(keyIn("bd")), 2);
    ASSERT_EQ(db.recallWhere(keyIs("b")), 1);
    ASSERT_TRUE(db.pack());
    // A packed record can no longer be recalled.
    EXPECT_EQ(db.recallWhere({}), 0);
    db.closeAll();
    ASSERT_TRUE(db.open(path, ""));
    EXPECT_EQ(keys(), "abce");
    ASSERT_TRUE(db.append({"f", 6.0}));
    EXPECT_EQ(db.recordNumber(), 5);
    EXPECT_EQ(db.recordCount(), 5);
    EXPECT_EQ(keys(), "abcef");
}

TEST_F(KeysTable, DeletingInsideAWalkKeepsThePlace) {
    std::string seen;
    for (bool ok = db.first(); ok; ok = db.next()) {
        std::string k = db.read("KEY").text();
        seen += k;
        if (k == "b" || k == "c") {
            ASSERT_TRUE(db.deleteCurrent());
        }
    }
    EXPECT_EQ(seen, "abcde");
    EXPECT_EQ(keys(), "ade");
}

TEST_F(KeysTable, FindStartsAtTheCurrentRecordAndAMissLeavesNoRecord) {
    auto bigger = [](double x) { return [x](const Row& r) { return r.number("AMOUNT") > x; }; };
    ASSERT_TRUE(db.findFirst(bigger(2)));
    EXPECT_EQ(db.read("KEY").text(), "c");
    // Without moving, the same record is found again.
    ASSERT_TRUE(db.find(bigger(2)));
    EXPECT_EQ(db.recordNumber(), 3);
    ASSERT_TRUE(db.next());
    ASSERT_TRUE(db.find(bigger(2)));
    EXPECT_EQ(db.read("KEY").text(), "d");

    EXPECT_FALSE(db.find(bigger(100)));
    EXPECT_TRUE(db.isPastEnd());
    EXPECT_EQ(db.recordNumber(), 6);
    // Reads and writes after a miss fail visibly instead of touching another record.
    EXPECT_EQ(db.read("KEY").text(), "");
    EXPECT_NE(db.lastError(), "");
    EXPECT_FALSE(db.replace({{"KEY", "x"}}));
    EXPECT_NE(db.lastError(), "");
    EXPECT_FALSE(db.overwrite({Value("x")}));
    EXPECT_EQ(db.countWhere(keyIs("x")), 0);
}

TEST_F(KeysTable, NavigationEndsAndPositions) {
    struct Case {
        const char* what;
        std::function<bool(TableSession&)> move;
        bool result;
        int number;  // recordNumber afterwards
        bool pastEnd, beforeFirst;
    };
    const std::vector<Case> cases = {
        {"first", [](TableSession& d) { return d.first(); }, true, 1, false, false},
        {"last", [](TableSession& d) { return d.last(); }, true, 5, false, false},
        {"next from last", [](TableSession& d) { d.last(); return d.next(); }, false, 6, true, false},
        {"previous from first", [](TableSession& d) { d.first(); return d.previous(); }, false, 0, false, true},
        {"previous from past end", [](TableSession& d) { d.last(); d.next(); return d.previous(); }, true, 5, false,
         false},
        {"goto 3", [](TableSession& d) { return d.gotoRecord(3); }, true, 3, false, false},
        {"goto 0", [](TableSession& d) { return d.gotoRecord(0); }, false, 6, true, false},
        {"goto 6", [](TableSession& d) { return d.gotoRecord(6); }, false, 6, true, false},
        {"append", [](TableSession& d) { return d.append({"f"}); }, true, 6, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.first();
        EXPECT_EQ(c.move(db), c.result);
        EXPECT_EQ(db.recordNumber(), c.number);
        EXPECT_EQ(db.isPastEnd(), c.pastEnd);
        EXPECT_EQ(db.isBeforeFirst(), c.beforeFirst);
    }
}

TEST_F(KeysTable, AWalkMaySumOverItsOwnTableAtEveryStep) {
    std::string seen;
    double total = 0;
    for (bool ok = db.first(); ok; ok = db.next()) {
        seen += db.read("KEY").text();
        total += db.sumWhere([](const Row& r) { return r.number("AMOUNT"); });
        auto top = db.maxWhere([](const Row& r) { return r.number("AMOUNT"); });
        EXPECT_TRUE(top.found);
        EXPECT_EQ(top.value, 5);
        EXPECT_EQ(db.countWhere(keyIs("a")), 1);
    }
    EXPECT_EQ(seen, "abcde");
    EXPECT_EQ(total, 5 * 15);

    auto none = db.minWhere([](const Row& r) { return r.number("AMOUNT"); }, keyIs("none"));
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.value, 0);
    // An expression reading a field the table lacks gets 0.
    EXPECT_EQ(db.sumWhere([](const Row& r) { return r.number("NOSUCH"); }), 0);
}

TEST_F(KeysTable, ReplaceWhereChangesMatchingRecordsWithValuesOrRoutines) {
    using Setter = std::variant<Value, rt::ValueRoutine>;
    int n = db.replaceWhere(keyIn("ace"),
                            {{"AMOUNT", Setter(rt::ValueRoutine([](const Row& r) { return Value(-r.number("AMOUNT")); }))},
                             {"KEY", Setter(Value("z"))}});
    EXPECT_EQ(n, 3);
    EXPECT_EQ(keys(), "zbzdz");
    EXPECT_DOUBLE_EQ(db.sumWhere([](const Row& r) { return r.number("AMOUNT"); }), -1 + 2 - 3 + 4 - 5);
    EXPECT_EQ(db.replaceWhere(keyIs("none"), {{"KEY", Setter(Value("q"))}}), 0);
    EXPECT_EQ(db.replaceWhere({}, {{"NOSUCH", Setter(Value("q"))}}), -1);
    EXPECT_NE(db.lastError(), "");
}

TEST_F(KeysTable, EmptyRemovesMarkedRecordsToo) {
    ASSERT_EQ(db.deleteWhere(keyIs("a")), 1);
    ASSERT_TRUE(db.empty());
    EXPECT_EQ(db.recordCount(), 0);
    EXPECT_EQ(db.recallWhere({}), 0);
    EXPECT_FALSE(db.first());
    EXPECT_TRUE(db.isPastEnd());
}

TEST(TableSessionState, OpenSelectCloseAndTheCurrentTable) {
    testsupport::TempDir dir;
    TableSession db;
    std::string a = dir.file("a.edb"), b = dir.file("b.edb");
    ASSERT_TRUE(db.createTable(a, {{"N", FieldKind::Int32}}));
    ASSERT_TRUE(db.createTable(b, {{"N", FieldKind::Int32}}));
    ASSERT_TRUE(db.open(a, ""));
    ASSERT_TRUE(db.append({1}));
    ASSERT_TRUE(db.append({2}));
    ASSERT_TRUE(db.open(b, ""));
    EXPECT_EQ(db.recordCount(), 0);
    EXPECT_TRUE(db.isPastEnd());

    // select keeps the cursor; opening again rewinds.
    ASSERT_TRUE(db.select(a));
    EXPECT_EQ(db.recordNumber(), 2);
    ASSERT_TRUE(db.open(a, ""));
    EXPECT_EQ(db.recordNumber(), 1);

    // A failed open leaves no table current, so later writes cannot land in the previous one.
    EXPECT_FALSE(db.open(dir.file("missing.edb"), ""));
    EXPECT_NE(db.lastError().find("missing.edb"), std::string::npos);
    EXPECT_FALSE(db.append({3}));
    EXPECT_EQ(db.lastError(), "没有当前表");
    EXPECT_FALSE(db.select(dir.file("missing.edb")));

    ASSERT_TRUE(db.select(a));
    db.close();
    EXPECT_FALSE(db.first());
    EXPECT_EQ(db.lastError(), "没有当前表");
    EXPECT_TRUE(db.isOpen(b));
    db.closeAll();
    EXPECT_FALSE(db.isOpen(b));
    EXPECT_EQ(db.recordCount(), 0);
    EXPECT_EQ(db.lastError(), "没有当前表");
}

TEST(TableSessionState, ChangesThroughAnotherSessionAreSeenAtTheNextCall) {
    testsupport::TempDir dir;
    std::string p = dir.file("shared.edb");
    TableSession one, two;
    ASSERT_TRUE(one.createTable(p, {{"K", FieldKind::Text, 4}}));
    ASSERT_TRUE(one.open(p, ""));
    for (const char* k : {"a", "b", "c"})
        ASSERT_TRUE(one.append({k}));
    ASSERT_TRUE(one.gotoRecord(2));
    ASSERT_TRUE(two.open(p, ""));
    EXPECT_EQ(two.recordCount(), 3);

    ASSERT_EQ(two.deleteWhere([](const Row& r) { return r.text("K") == "b"; }), 1);
    ASSERT_TRUE(two.append({"d"}));
    // The first session's record 2 is gone: it has no current record, and counts are fresh.
    EXPECT_EQ(one.recordCount(), 3);
    EXPECT_TRUE(one.isPastEnd());
    ASSERT_TRUE(one.gotoRecord(3));
    EXPECT_EQ(one.read("K").text(), "d");
}

TEST_F(KeysTable, ReopeningSeesEveryChangeMadeWhileClosed) {
    struct Case {
        const char* what;
        std::function<void(TableSession&)> change;  // on the table, through another session
        std::string keys;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TableSession&) {}, "abcde"},
        {"append", [](TableSession& o) { o.append({"f"}); }, "abcdef"},
        {"delete", [](TableSession& o) { o.deleteWhere(keyIs("b")); }, "acdef"},
        {"recall", [](TableSession& o) { o.recallWhere({}); }, "abcdef"},
        {"delete and pack", [](TableSession& o) { o.deleteWhere(keyIn("af")); o.pack(); }, "bcde"},
        {"replace", [](TableSession& o) { o.replace({{"KEY", "x"}}); }, "xcde"},
        {"empty", [](TableSession& o) { o.empty(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.closeAll();
        {
            TableSession other;
            ASSERT_TRUE(other.open(path, ""));
            c.change(other);
        }
        ASSERT_TRUE(db.open(path, ""));
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(db.recordCount(), static_cast<int>(c.keys.size()));
    }
    // A file copied over it while closed.
    std::string other = dir.file("other.edb");
    ASSERT_TRUE(db.createTable(other, {{"KEY", FieldKind::Text, 10}}));
    ASSERT_TRUE(db.open(other, ""));
    ASSERT_TRUE(db.append({"q"}));
    db.closeAll();
    std::filesystem::copy_file(other, path, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(db.open(path, ""));
    EXPECT_EQ(keys(), "q");
}

TEST(TableSessionState, ARoutineCallingItsSessionIsRefused) {
#ifdef NDEBUG
    testsupport::TempDir dir;
    TableSession db;
    std::string p = dir.file("r.edb");
    ASSERT_TRUE(db.createTable(p, {{"K", FieldKind::Text, 4}}));
    ASSERT_TRUE(db.open(p, ""));
    ASSERT_TRUE(db.append({"a"}));
    bool inner = true;
    db.countWhere([&](const Row&) {
        inner = db.append({"b"});
        return true;
    });
    EXPECT_FALSE(inner);
    EXPECT_EQ(db.recordCount(), 1);
#else
    GTEST_SKIP() << "asserts in debug builds";
#endif
}

}  // namespace
