// The record model of a table: navigation, marked deletes, recall, pack, find from the current
// record, and queries that leave the cursor alone.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <variant>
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
    // Each append makes the new record current, so a test starts on record 5 (key e) unless it
    // moves first.
    void SetUp() override {
        path = dir.file("keys.edb");
        ASSERT_TRUE(db.createTable(path, {{"KEY", FieldKind::Text, 10}, {"AMOUNT", FieldKind::Double}}))
            << db.lastError();
        ASSERT_TRUE(db.open(path, ""));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(db.append({std::string(1, static_cast<char>('a' + i)), static_cast<double>(i + 1)}));
    }

    // The walk moves the session's own cursor and leaves it past the last record, so a test that
    // needs a position must set it again after this call. Deleted records are not visited.
    std::string keys() {
        std::string out;
        for (bool ok = db.first(); ok; ok = db.next())
            out += db.read("KEY").text();
        return out;
    }

    // The key is captured by value, so the routine stays valid after the argument is gone. It asks
    // for "key" although the field was created as "KEY": field names match in either case.
    static rt::ConditionRoutine keyIs(std::string k) {
        return [k](const Row& r) { return r.text("key") == k; };
    }
    // The length test is needed because find also succeeds for an empty string, and for a longer
    // key that is a substring of the set. With the set "bd", only the keys b and d pass.
    static rt::ConditionRoutine keyIn(std::string set) {
        return [set](const Row& r) {
            std::string k = r.text("KEY");
            return k.size() == 1 && set.find(k) != std::string::npos;
        };
    }

    // Members are destroyed in reverse order, so the session goes before the directory that holds
    // its file. Keep dir declared ahead of db.
    testsupport::TempDir dir;
    std::string path;
    TableSession db;
};

TEST_F(KeysTable, DeleteMarksRecordsAndHidesThemFromEveryRead) {
    EXPECT_EQ(db.deleteWhere(keyIn("bd")), 2);
    EXPECT_EQ(db.recordCount(), 3);
    // Record numbers count live records only. With b and d marked, a is 1, c is 2 and e is 3.
    ASSERT_TRUE(db.gotoRecord(2));
    EXPECT_EQ(db.read("KEY").text(), "c");
    EXPECT_FALSE(db.findFirst(keyIs("b")));
    EXPECT_TRUE(db.isPastEnd());
    EXPECT_EQ(db.countWhere(), 3);
    EXPECT_DOUBLE_EQ(db.sumWhere([](const Row& r) { return r.number("AMOUNT"); }), 1 + 3 + 5);
    EXPECT_EQ(keys(), "ace");

    // Nothing matching is a success, not an error.
    EXPECT_EQ(db.deleteWhere(keyIs("zz")), 0);
    // An empty error text is what confirms the 0 as "nothing matched". A failing call sets the
    // text and returns -1, as the replaceWhere test shows.
    EXPECT_EQ(db.lastError(), "");
}

TEST_F(KeysTable, RecallPutsRecordsBackInTheirOldPlace) {
    ASSERT_EQ(db.deleteWhere(keyIn("bd")), 2);
    // Only b is recalled, so it returns between a and c while d stays marked.
    EXPECT_EQ(db.recallWhere(keyIs("b")), 1);
    EXPECT_EQ(keys(), "abce");
    EXPECT_EQ(db.recordCount(), 4);
}

TEST_F(KeysTable, PackKeepsSurvivorOrderAcrossReopenAndAppendNumbersOn) {
    ASSERT_EQ(db.deleteWhere(keyIn("bd")), 2);
    ASSERT_EQ(db.recallWhere(keyIs("b")), 1);
    // Here b has been recalled and only d is still marked, so pack drops d for good and keeps a,
    // b, c and e.
    ASSERT_TRUE(db.pack());
    // A packed record can no longer be recalled.
    EXPECT_EQ(db.recallWhere({}), 0);
    // Closing first makes the next walk read the order from the packed file, not from anything the
    // session still holds.
    db.closeAll();
    ASSERT_TRUE(db.open(path, ""));
    EXPECT_EQ(keys(), "abce");
    ASSERT_TRUE(db.append({"f", 6.0}));
    // Four survivors remain, so the new record is number 5. The packed one leaves no gap in the
    // numbering.
    EXPECT_EQ(db.recordNumber(), 5);
    EXPECT_EQ(db.recordCount(), 5);
    EXPECT_EQ(keys(), "abcef");
}

TEST_F(KeysTable, DeletingInsideAWalkKeepsThePlace) {
    std::string seen;
    // After deleteCurrent the cursor stays where the record was, and next moves to the one behind
    // it. If the delete itself moved on to the next record, removing b would make the walk skip c.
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
    // Builds a condition on the amount. Amounts run from 1 to 5, so bigger(2) first holds at c,
    // and bigger(100) holds nowhere.
    auto bigger = [](double x) { return [x](const Row& r) { return r.number("AMOUNT") > x; }; };
    ASSERT_TRUE(db.findFirst(bigger(2)));
    EXPECT_EQ(db.read("KEY").text(), "c");
    // Without moving, the same record is found again.
    ASSERT_TRUE(db.find(bigger(2)));
    EXPECT_EQ(db.recordNumber(), 3);
    // find tests the current record too, so a loop over matches has to step on before each further
    // find. From c the step lands on d, whose amount 4 also passes.
    ASSERT_TRUE(db.next());
    ASSERT_TRUE(db.find(bigger(2)));
    EXPECT_EQ(db.read("KEY").text(), "d");

    EXPECT_FALSE(db.find(bigger(100)));
    EXPECT_TRUE(db.isPastEnd());
    // Past the end the record number is the live count plus one, here 5 + 1.
    EXPECT_EQ(db.recordNumber(), 6);
    // Reads and writes after a miss fail visibly instead of touching another record.
    EXPECT_EQ(db.read("KEY").text(), "");
    EXPECT_NE(db.lastError(), "");
    EXPECT_FALSE(db.replace({{"KEY", "x"}}));
    EXPECT_NE(db.lastError(), "");
    EXPECT_FALSE(db.overwrite({Value("x")}));
    // countWhere needs no current record, so it can show that neither refused write reached the
    // table.
    EXPECT_EQ(db.countWhere(keyIs("x")), 0);
}

TEST_F(KeysTable, NavigationEndsAndPositions) {
    struct Case {
        const char* what;
        std::function<bool(TableSession&)> move;
        bool result;
        // The number is 0 before the first record, 1 to 5 on a record, and 6 past the end while
        // the table has five records.
        int number;  // recordNumber afterwards
        bool pastEnd, beforeFirst;
    };
    // Order matters here: append changes the table, so it comes last. With a sixth record the
    // past-end number would be 7 and the goto 6 case would succeed. A goto outside the range ends
    // past the last record on either side, so 0 does not mean before the first. The append also
    // gives one value for two fields, which is accepted.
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
        // Each case starts from record 1, so the position left by the case before it cannot affect
        // the result.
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
    // The sum, maximum and count scan the whole table without moving the cursor. If one of them
    // did, next would continue from the wrong place and the walk would miss or repeat keys.
    for (bool ok = db.first(); ok; ok = db.next()) {
        seen += db.read("KEY").text();
        total += db.sumWhere([](const Row& r) { return r.number("AMOUNT"); });
        auto top = db.maxWhere([](const Row& r) { return r.number("AMOUNT"); });
        EXPECT_TRUE(top.found);
        EXPECT_EQ(top.value, 5);
        EXPECT_EQ(db.countWhere(keyIs("a")), 1);
    }
    EXPECT_EQ(seen, "abcde");
    // Each of the five steps adds the full sum 1+2+3+4+5 = 15, which makes 75.
    EXPECT_EQ(total, 5 * 15);

    auto none = db.minWhere([](const Row& r) { return r.number("AMOUNT"); }, keyIs("none"));
    // A value of 0 could also be a real minimum, so a caller has to look at found before using the
    // value.
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.value, 0);
    // An expression reading a field the table lacks gets 0.
    EXPECT_EQ(db.sumWhere([](const Row& r) { return r.number("NOSUCH"); }), 0);
}

// A count that reads some fields hands the routine those alone, in list order, over the live
// records in table order with their record numbers.
TEST_F(KeysTable, ACountReadingSomeFieldsSeesThoseAloneInListOrder) {
    ASSERT_EQ(db.deleteWhere(keyIs("b")), 1);
    std::string seen;
    // Positions in the row are 1-based and follow the list given here, not the table: get(1) is
    // AMOUNT and get(2) is the key. The list may spell a field in either case.
    const int n = db.countWhereReading({"AMOUNT", "key"}, [&](const Row& r) {
        seen += r.get(2).text() + std::to_string(r.get(1).integer()) + "@" + std::to_string(r.recordNumber()) +
                (r.position("KEY") == 2 ? " " : "? ");
        return r.number("AMOUNT") > 2;
    });
    // The routine sees all four live records, but only c, d and e have an amount above 2, so seen
    // has one entry more than the count.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(seen, "a1@1 c3@2 d4@3 e5@4 ");

    bool amountSeen = false;
    // A field left out of the list looks absent to the routine: has is false and number gives 0,
    // although the table holds a non-zero amount in each record.
    EXPECT_EQ(db.countWhereReading({"KEY"},
                                   [&](const Row& r) {
                                       amountSeen = amountSeen || r.has("AMOUNT") || r.number("AMOUNT") != 0;
                                       return true;
                                   }),
              4);
    EXPECT_FALSE(amountSeen);

    bool called = false;
    // An unknown field name fails the call before the first record is handed over, so the routine
    // never runs and the result is -1, not 0.
    EXPECT_EQ(db.countWhereReading({"KEY", "NOSUCH"}, [&](const Row&) { return called = true; }), -1);
    EXPECT_NE(db.lastError(), "");
    EXPECT_FALSE(called);
}

// A setter is either a fixed value or a routine that works out the new value from the record being
// changed.
TEST_F(KeysTable, ReplaceWhereChangesMatchingRecordsWithValuesOrRoutines) {
    using Setter = std::variant<Value, rt::ValueRoutine>;
    // The condition depends on KEY, which the same call overwrites. Still a, c and e each change
    // exactly once, giving z with -1, -3 and -5, while b and d keep 2 and 4.
    int n = db.replaceWhere(keyIn("ace"),
                            {{"AMOUNT", Setter(rt::ValueRoutine([](const Row& r) { return Value(-r.number("AMOUNT")); }))},
                             {"KEY", Setter(Value("z"))}});
    EXPECT_EQ(n, 3);
    EXPECT_EQ(keys(), "zbzdz");
    EXPECT_DOUBLE_EQ(db.sumWhere([](const Row& r) { return r.number("AMOUNT"); }), -1 + 2 - 3 + 4 - 5);
    EXPECT_EQ(db.replaceWhere(keyIs("none"), {{"KEY", Setter(Value("q"))}}), 0);
    // An empty condition selects every record. The unknown field makes the call fail with -1,
    // which keeps it apart from the 0 of a call that matched nothing.
    EXPECT_EQ(db.replaceWhere({}, {{"NOSUCH", Setter(Value("q"))}}), -1);
    EXPECT_NE(db.lastError(), "");
}

TEST_F(KeysTable, EmptyRemovesMarkedRecordsToo) {
    // One record is marked before the table is emptied, so the recall below would bring it back if
    // empty took only the live ones.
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
    // The session keeps both tables open, and the one opened last becomes current. An empty table
    // starts out past its end.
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
    // close without a path closes the current table only. The other one stays open but does not
    // become current by itself, so the next call fails until something is selected.
    db.close();
    EXPECT_FALSE(db.first());
    EXPECT_EQ(db.lastError(), "没有当前表");
    EXPECT_TRUE(db.isOpen(b));
    db.closeAll();
    EXPECT_FALSE(db.isOpen(b));
    // Without a current table the count is 0, the same as for an empty one. Only the error text
    // tells the two apart.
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
    // Parks the first session on b, the record the second session is about to delete.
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
    // The cases build on each other, so their order is fixed: each starts from the keys the one
    // before it left. The recall brings back the b deleted one case earlier, and the replace
    // changes b to x because opening puts the cursor on the first record.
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
            // The second session lives only in this block, so it is gone before the first one
            // opens the table again.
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
    // This table has no AMOUNT field, so the reopen meets a different set of fields as well as
    // different records.
    ASSERT_TRUE(db.createTable(other, {{"KEY", FieldKind::Text, 10}}));
    ASSERT_TRUE(db.open(other, ""));
    ASSERT_TRUE(db.append({"q"}));
    // The session must hold neither file while one is copied over the other.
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
    // Starts as true, so a false afterwards can only come from the refused append and not from a
    // routine that was never called.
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

// 300 records K = 0..299 with names "n0".."n299".
class LongTable : public ::testing::Test {
protected:
    // Record n holds K = n-1 and the name "n" followed by n-1, a rule the tests below rely on. The
    // last append leaves record 300 current, hence the move back to the first.
    void SetUp() override {
        path = dir.file("long.edb");
        ASSERT_TRUE(db.createTable(path, {{"K", FieldKind::Int32}, {"NAME", FieldKind::Text, 10}}));
        ASSERT_TRUE(db.open(path, ""));
        auto batch = db.batch();
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(db.append({i, "n" + std::to_string(i)}));
        ASSERT_TRUE(batch.commit());
        ASSERT_TRUE(db.first());
    }
    // Runs SQL through a connection of its own, as another program would.
    void outside(const std::string& sql) {
        // The SQL uses the file's own names: the table is data, K is f1, NAME is f2, and __del is
        // 1 for a marked record. An ASSERT that fails here leaves only this function, not the test
        // that called it.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        sqlite3_close(other);
    }
    testsupport::TempDir dir;
    std::string path;
    TableSession db;
};

// A walk is served from records read ahead. Whatever this process writes during the walk shows
// at the next record read; another program's commit shows from the next block read on, as it
// would to one statement stepping through the table (K=12 and K=13 sit in the first block, K=40
// and K=41 well past it).
TEST_F(LongTable, AWalkSeesWritesMadeWhileItRuns) {
    struct Case {
        const char* what;
        std::function<void()> write;  // at record K=10: change K=12 and K=40, delete K=13 and K=41
        bool appends;                 // and append K=300 "new"
        bool nearSeenAtOnce = true;   // K=12 and K=13 show the write in the same walk
    };
    const std::vector<Case> cases = {
        {"this session",
         [&] {
             using Setter = std::variant<Value, rt::ValueRoutine>;
             auto k = [](std::set<int> ks) { return [ks](const Row& r) { return ks.count(r.integer("K")) > 0; }; };
             ASSERT_EQ(db.replaceWhere(k({12, 40}), {{"NAME", Setter(Value("changed"))}}), 2);
             ASSERT_EQ(db.deleteWhere(k({13, 41})), 2);
         },
         false},
        {"another session",
         [&] {
             TableSession other;
             ASSERT_TRUE(other.open(path, ""));
             for (int k : {12, 40}) {
                 ASSERT_TRUE(other.findFirst([k](const Row& r) { return r.integer("K") == k; }));
                 ASSERT_TRUE(other.replace({{"NAME", "changed"}}));
             }
             ASSERT_EQ(other.deleteWhere([](const Row& r) { return r.integer("K") == 13 || r.integer("K") == 41; }), 2);
             ASSERT_TRUE(other.append({300, "new"}));
         },
         true},
        {"another program",
         [&] {
             outside("UPDATE data SET f2='changed' WHERE f1 IN (12,40); UPDATE data SET __del=1 WHERE f1 IN (13,41);"
                     "INSERT INTO data(f1,f2) VALUES(300,'new');");
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins with the same 300 records. Emptying also removes the ones the previous
        // case marked or appended.
        ASSERT_TRUE(db.empty());
        {
            // The batch is committed and gone before the walk starts, so its lock cannot block the
            // other writers in the middle of it.
            auto batch = db.batch();
            for (int i = 0; i < 300; ++i)
                ASSERT_TRUE(db.append({i, "n" + std::to_string(i)}));
            ASSERT_TRUE(batch.commit());
        }
        std::string seen, expected;
        for (int i = 0; i < 300; ++i) {
            // For another program's write, 12 and 13 were read ahead before the commit, so the
            // walk still shows 12=n12 and 13=n13, while 40 shows "changed" and 41 is missing. For
            // writes from this process, 12 shows "changed" and 13 is missing too.
            if (!c.nearSeenAtOnce && (i == 12 || i == 13))
                expected += std::to_string(i) + "=n" + std::to_string(i) + ";";
            else if (i != 13 && i != 41)
                expected += std::to_string(i) + "=" + (i == 12 || i == 40 ? "changed" : "n" + std::to_string(i)) + ";";
        }
        if (c.appends)
            expected += "300=new;";
        for (bool ok = db.first(); ok; ok = db.next()) {
            int k = db.read("K").integer();
            seen += std::to_string(k) + "=" + db.read("NAME").text() + ";";
            if (k == 10) {
                c.write();
                // A failed ASSERT inside the write returns from that lambda only, so the test has
                // to check for it here and stop.
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
            }
        }
        EXPECT_EQ(seen, expected);
        // Two of the 300 records were deleted, which leaves 298, or 299 where the case also
        // appends one.
        EXPECT_EQ(db.recordCount(), c.appends ? 299 : 298);
        // The next walk sees all of it.
        ASSERT_TRUE(db.gotoRecord(13));
        EXPECT_EQ(db.read("NAME").text(), "changed");
        ASSERT_TRUE(db.next());
        EXPECT_EQ(db.read("K").integer(), 14);
    }
}

// Another program that damages the table in the middle of a walk stops the walk at the next block
// with the damage named, instead of the walk going on or failing with SQLite's own words.
TEST_F(LongTable, AWalkOverATableAnotherProgramDamagesStopsAtTheNextBlock) {
    int read = 0;
    bool ok = db.first();
    for (; ok; ok = db.next()) {
        // No record of this table has an empty name, so an empty one means the read failed and the
        // loop must end.
        if (db.read("NAME").text().empty())
            break;
        // The table goes away after the tenth record. Records already read ahead may still be
        // served, so the test asks only that the walk ends before all 300.
        if (++read == 10)
            outside("DROP TABLE data;");
    }
    EXPECT_LT(read, 300);
    EXPECT_NE(db.lastError().find("文件已损坏"), std::string::npos) << db.lastError();
    EXPECT_EQ(db.lastError().find("no such"), std::string::npos) << db.lastError();
}

TEST_F(LongTable, ARecordReadAgainAfterAMoveShowsAnotherProgramsChange) {
    ASSERT_TRUE(db.gotoRecord(5));
    EXPECT_EQ(db.read("NAME").text(), "n4");
    outside("UPDATE data SET f2='later' WHERE f1=4;");
    ASSERT_TRUE(db.gotoRecord(5));
    EXPECT_EQ(db.read("NAME").text(), "later");
    // Deleted by the other program: the record is gone at its next read, not read from memory.
    outside("UPDATE data SET __del=1 WHERE f1=4;");
    // With K=4 marked, the later records move up by one, and record 5 is now K=5.
    ASSERT_TRUE(db.gotoRecord(5));
    EXPECT_EQ(db.read("NAME").text(), "n5");
}

// A batch takes the file's lock at its first look at the file, not when it begins.
TEST_F(LongTable, ABatchSeesWhatAnotherProgramCommittedBeforeItsFirstRead) {
    auto batch = db.batch();
    ASSERT_TRUE(batch.active());
    // This commit succeeds although the batch is active, because the batch has not looked at the
    // file yet and holds no lock on it.
    outside("INSERT INTO data(f1,f2) VALUES(300,'new'); UPDATE data SET __del=1 WHERE f1=0;");
    ASSERT_TRUE(db.first());
    EXPECT_EQ(db.read("K").integer(), 1);
    ASSERT_TRUE(db.last());
    EXPECT_EQ(db.read("NAME").text(), "new");
    // One record was added and one marked, so the count is 300 again, now covering K=1 to K=300.
    EXPECT_EQ(db.recordCount(), 300);
    ASSERT_TRUE(batch.commit());
}

TEST_F(LongTable, WalksInBothDirectionsAndJumpsReadTheRightRecords) {
    std::string backwards;
    for (bool ok = db.last(); ok; ok = db.previous())
        backwards += db.read("NAME").text() + ";";
    std::string expected;
    for (int i = 299; i >= 0; --i)
        expected += "n" + std::to_string(i) + ";";
    EXPECT_EQ(backwards, expected);
    // Jumps, fields read for the first time halfway, and a write in between.
    const int targets[] = {150, 1, 300, 151, 149, 17, 16, 18, 299, 2};
    for (int n : targets) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(db.gotoRecord(n));
        // Odd targets read NAME first and even ones K, so the first field asked for after a jump
        // varies. Record 150, for example, gives K "149" and then the name "n149".
        EXPECT_EQ(db.read(n % 2 ? "NAME" : "K").text(), n % 2 ? "n" + std::to_string(n - 1) : std::to_string(n - 1));
        // The targets after 17 include its neighbours 16 and 18, which must still show their own
        // names after this write.
        if (n == 17) {
            ASSERT_TRUE(db.replace({{"NAME", "seventeen"}}));
        }
        EXPECT_EQ(db.read("NAME").text(), n == 17 ? "seventeen" : "n" + std::to_string(n - 1));
        EXPECT_EQ(db.recordNumber(), n);
    }
    ASSERT_TRUE(db.gotoRecord(17));
    EXPECT_EQ(db.read("NAME").text(), "seventeen");
    ASSERT_TRUE(db.gotoRecord(18));
    EXPECT_EQ(db.read("K").integer(), 17);
}

TEST(TableWalk, DeletingRecordAfterRecordKeepsNumbersAndReadsRight) {
    testsupport::TempDir dir;
    TableSession db;
    std::string path = dir.file("many.edb");
    ASSERT_TRUE(db.createTable(path, {{"N", FieldKind::Int32}}));
    ASSERT_TRUE(db.open(path, ""));
    // The batch stays open through all the deletes, appends and recalls. It is committed just
    // before a second session counts the records.
    auto batch = db.batch();
    for (int i = 0; i < 2500; ++i)
        ASSERT_TRUE(db.append({i}));
    // Holds the N values expected to be live, in table order, so record number k+1 must read
    // model[k].
    std::vector<int> model;
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(db.recordCount(), static_cast<int>(model.size()));
        // Samples every 97th record by number. The full walk below then compares all of them in
        // order.
        for (size_t k = 0; k < model.size(); k += 97) {
            ASSERT_TRUE(db.gotoRecord(static_cast<int>(k) + 1));
            ASSERT_EQ(db.read("N").integer(), model[k]);
            ASSERT_EQ(db.recordNumber(), static_cast<int>(k) + 1);
        }
        std::vector<int> walked;
        for (bool ok = db.first(); ok; ok = db.next())
            walked.push_back(db.read("N").integer());
        ASSERT_EQ(walked, model);
        ASSERT_TRUE(db.last());
        ASSERT_TRUE(db.previous());
        // Needs at least two records in the model, or the index would wrap around below zero.
        ASSERT_EQ(db.read("N").integer(), model[model.size() - 2]);
    };
    // More deletes than the index keeps marked slots for, in the middle of a walk.
    for (bool ok = db.first(); ok; ok = db.next()) {
        int n = db.read("N").integer();
        // Of the 2500 records the 834 multiples of 3 are kept and 1666 are deleted.
        if (n % 3 != 0) {
            ASSERT_TRUE(db.deleteCurrent());
            db.read("N");  // the deleted record is no longer there to read
            EXPECT_NE(db.lastError().find("已删除"), std::string::npos) << db.lastError();
        } else {
            model.push_back(n);
        }
    }
    check("every third kept");
    // From the front, one at a time, then appends behind the marked slots.
    while (db.first() && db.read("N").integer() < 1500)
        ASSERT_TRUE(db.deleteCurrent());
    // Mirrors the loop above, which removed the first record until one with N of 1500 or more was
    // in front. That leaves the 334 multiples of 3 from 1500 to 2499.
    model.erase(model.begin(), std::find_if(model.begin(), model.end(), [](int n) { return n >= 1500; }));
    for (int n : {9001, 9002, 9003}) {
        ASSERT_TRUE(db.append({n}));
        EXPECT_EQ(db.recordNumber(), static_cast<int>(model.size()) + 1);
        model.push_back(n);
    }
    check("front deleted, three appended");
    // All ten are marked by now: 0, 3, 6 and 9 were deleted from the front, the other six during
    // the first walk. They return ahead of 1500, where they stood before.
    ASSERT_EQ(db.recallWhere([](const Row& r) { return r.integer("N") < 10; }), 10);
    model.insert(model.begin(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::sort(model.begin(), model.begin() + 11);
    model.erase(std::unique(model.begin(), model.begin() + 11), model.begin() + 11);
    check("ten recalled");
    ASSERT_TRUE(batch.commit());
    TableSession other;
    ASSERT_TRUE(other.open(path, ""));
    EXPECT_EQ(other.recordCount(), static_cast<int>(model.size()));
}

}  // namespace

namespace {

int pageSizeOf(const std::string& path) {
    sqlite3* db = nullptr;
    int size = 0;
    // Opens a read-only connection of its own, so the look at the file can neither create nor
    // change it. If a step fails, the size stays 0.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            size = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // Runs after a failed open as well, since SQLite usually returns a handle even then and it has
    // to be released. Closing a null handle does nothing.
    sqlite3_close(db);
    return size;
}

}  // namespace

// A table made for bulk work keeps, locks, walks and copies its records as any other does; only its
// file's pages are larger.
TEST(TableFileLayout, ABulkTableHoldsItsRecordsAsAStandardOneInLargerPages) {
    testsupport::TempDir dir;
    TableSession db;
    const std::vector<rt::FieldDef> fields{{"K", FieldKind::Int32}, {"NAME", FieldKind::Text, 10},
                                           {"NOTE", FieldKind::Memo}, {"X", FieldKind::Double}};
    std::vector<std::string> walked;
    // The Standard layout comes first, so walked[0] is its text and walked[1] that of the Bulk
    // table.
    for (rt::FileLayout layout : {rt::FileLayout::Standard, rt::FileLayout::Bulk}) {
        const std::string path = dir.file(layout == rt::FileLayout::Bulk ? "bulk.edb" : "standard.edb");
        ASSERT_TRUE(db.createTable(path, fields, layout)) << db.lastError();
        ASSERT_TRUE(db.open(path, ""));
        ASSERT_TRUE(db.setPassword("pw"));
        {
            auto batch = db.batch();
            // The note lengths cycle through 0, 100 and so on up to 600, so empty and longer memos
            // both occur: i = 13 gives 6 * 100 = 600. Halves are exact in a double, so the numbers
            // compare as text without rounding trouble.
            for (int i = 0; i < 3000; ++i)
                ASSERT_TRUE(db.append({i, "名称" + std::to_string(i), std::string(i % 7 * 100, 'n'), i * -0.5}));
            ASSERT_TRUE(batch.commit());
        }
        // Removes K=1499 and leaves 2999 live records, the number the copy below has to reach.
        ASSERT_TRUE(db.gotoRecord(1500) && db.deleteCurrent());
        db.close(path);
        ASSERT_TRUE(db.open(path, "pw")) << db.lastError();
        std::string all;
        for (bool ok = db.first(); ok; ok = db.next())
            all += db.read("K").text() + db.read("NAME").text() + std::to_string(db.read("NOTE").text().size()) +
                   db.read("X").text() + ";";
        walked.push_back(all);
        db.close(path);
        // The comparison works both ways: the bulk file must have pages of 65536 bytes, the
        // largest SQLite allows, and the standard one must not.
        EXPECT_EQ(pageSizeOf(path) == 65536, layout == rt::FileLayout::Bulk) << pageSizeOf(path);
    }
    EXPECT_EQ(walked[0], walked[1]);

    // Records go over between the two layouts whole.
    const std::string copy = dir.file("copy.edb");
    ASSERT_TRUE(db.createTable(copy, fields));
    ASSERT_TRUE(db.open(copy, ""));
    ASSERT_TRUE(db.setPassword("pw"));
    // The empty condition lets every live record through. The deleted one is not carried over, so
    // 2999 arrive and not 3000.
    EXPECT_EQ(db.appendPassing(dir.file("bulk.edb"), {}), 2999) << db.lastError();
    std::string all;
    for (bool ok = db.first(); ok; ok = db.next())
        all += db.read("K").text() + db.read("NAME").text() + std::to_string(db.read("NOTE").text().size()) +
               db.read("X").text() + ";";
    EXPECT_EQ(all, walked[1]);
}
