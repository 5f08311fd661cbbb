// Key indexes declared for the files of one name: every file of that name gets them, whether it is
// built now or was made before and is opened now, and a walk they serve hands out exactly the
// records its tests pass, whatever the stored values look like.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/query_plans.h"
#include "support/raw_table_file.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::StoredTest;
using rt::Value;

constexpr const char* kName = "keyed.edb";

const std::vector<rt::FieldDef>& keyedFields() {
    static const std::vector<rt::FieldDef> f = {
        {"Y", FieldKind::Int32}, {"M", FieldKind::Int32}, {"NO", FieldKind::Int32}, {"A", FieldKind::Text, 8}};
    return f;
}

const std::vector<std::string> kBoth = {"key_0_1_2", "key_0_1_3"};

// Thirty records of four years with odd stored values, at both ends of the file and between: of
// 年 (f1), of 月 (f2), of 号 (f3) and of the text (f4).
void oddValuedFile(const std::string& path) {
    {
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(path, keyedFields()));
        ASSERT_TRUE(s.open(path, ""));
        for (int n = 1; n <= 30; ++n) ASSERT_TRUE(s.append({2023 + n % 4, 1 + n % 12, n, n % 3 ? "a" : "b"}));
    }
    testsupport::rawUntypedLayout(path);
    const std::vector<std::pair<int, std::string>> odd = {
        {1, "NULL"},         {2, "'2025'"},      {3, "' 2025'"},     {5, "'2025.7'"},   {8, "X'32303235'"},
        {9, "2025.0000001"}, {11, "2025.9"},     {12, "2026.0"},     {14, "2024.9999999"}, {15, "-0.5"},
        {17, "0.7"},         {18, "5000000000"}, {20, "-2025.5"},    {21, "2147483647"}, {23, "-1"},
        {25, "''"},          {27, "'abc'"},      {30, "0"}};
    for (const auto& [rid, value] : odd)
        testsupport::rawTableSql(path, "UPDATE \"data\" SET \"f1\"=" + value + " WHERE \"__rid\"=" + std::to_string(rid));
    testsupport::rawTableSql(path, "UPDATE \"data\" SET \"f2\"=12.0000001 WHERE \"__rid\" IN (4,9);"
                                   "UPDATE \"data\" SET \"f2\"='7' WHERE \"__rid\"=22;"
                                   "UPDATE \"data\" SET \"f2\"=7.9 WHERE \"__rid\"=10;"
                                   "UPDATE \"data\" SET \"f2\"=NULL WHERE \"__rid\"=29;"
                                   "UPDATE \"data\" SET \"f2\"=-0.4 WHERE \"__rid\"=16;"
                                   "UPDATE \"data\" SET \"f4\"=X'61' WHERE \"__rid\"=6;"
                                   "UPDATE \"data\" SET \"f4\"=NULL WHERE \"__rid\" IN (10,26);"
                                   "UPDATE \"data\" SET \"f4\"=7 WHERE \"__rid\" IN (7,19);"
                                   "UPDATE \"data\" SET \"f4\"=7.5 WHERE \"__rid\"=13;"
                                   // Four records of one 年 and 月 whose 号 reads as 19, three of
                                   // them stored otherwise; none stored and a small real read as 0.
                                   "UPDATE \"data\" SET \"f3\"='19' WHERE \"__rid\"=7;"
                                   "UPDATE \"data\" SET \"f1\"=2026,\"f2\"=8,\"f3\"=19.5 WHERE \"__rid\"=24;"
                                   "UPDATE \"data\" SET \"f1\"=2026,\"f2\"=8.0,\"f3\"=X'3139' WHERE \"__rid\"=28;"
                                   "UPDATE \"data\" SET \"f3\"=NULL WHERE \"__rid\"=13;"
                                   "UPDATE \"data\" SET \"f3\"=-0.4 WHERE \"__rid\"=29");
}

StoredTest numberIs(const char* field, double n) {
    StoredTest t;
    t.kind = StoredTest::Kind::NumberIs;
    t.field = field;
    t.number = n;
    return t;
}

// Tests of every kind a key can narrow, and some it cannot, over the odd values.
std::vector<std::vector<StoredTest>> oddCases() {
    StoredTest textA;
    textA.kind = StoredTest::Kind::TextIs;
    textA.field = "A";
    textA.text = "a";
    std::vector<std::vector<StoredTest>> cases;
    for (double n : {2025.0, 2024.0, 2026.0, 2023.0, 0.0, -1.0, -2025.0, 2147483647.0, -2147483648.0, 2025.00000001,
                     2025.5, 1e10})
        cases.push_back({numberIs("Y", n)});
    cases.push_back({numberIs("Y", 2025), numberIs("M", 12)});
    cases.push_back({textA, numberIs("Y", 2025)});
    StoredTest upToJune;
    upToJune.kind = StoredTest::Kind::NumberAtMost;
    upToJune.field = "M";
    upToJune.number = 6;
    cases.push_back({numberIs("Y", 2025), upToJune, textA});
    cases.push_back({numberIs("Y", 0), upToJune});
    StoredTest noText = textA;
    noText.text.clear();
    cases.push_back({numberIs("Y", 2025), noText});

    // A number kept in a text field reads as its text.
    for (const char* text : {"7", "7.5", "7.0"}) {
        StoredTest number = textA;
        number.text = text;
        cases.push_back({number});
        cases.push_back({numberIs("Y", 2024), number});
        cases.push_back({numberIs("Y", 2026), number});
    }

    for (double n : {0.0, -1.0, -2025.0, 2023.0}) {
        cases.push_back({numberIs("Y", n), textA});
        cases.push_back({noText, numberIs("Y", n)});
    }

    for (double month : {6.0, 7.0, 12.0, 0.0, -1.0}) {
        cases.push_back({numberIs("Y", 2025), numberIs("M", month)});
        cases.push_back({numberIs("M", month), numberIs("Y", 0)});
    }
    cases.push_back({numberIs("Y", 2024), numberIs("M", 7), numberIs("NO", 22)});
    cases.push_back({numberIs("Y", 2026), numberIs("M", 7.5)});
    // All three fields of a key searched, in any order of the tests, with a fourth test beside.
    for (double no : {19.0, 20.0, 0.0, -1.0, 19.5}) {
        cases.push_back({numberIs("Y", 2026), numberIs("M", 8), numberIs("NO", no)});
        cases.push_back({numberIs("NO", no), numberIs("M", 8), numberIs("Y", 2026)});
    }
    cases.push_back({numberIs("Y", 2024), numberIs("M", 2), numberIs("NO", 0)});
    cases.push_back({numberIs("Y", 2024), numberIs("M", 0), numberIs("NO", 0)});
    cases.push_back({numberIs("Y", 2026), numberIs("M", 8), numberIs("NO", 19), upToJune});
    StoredTest seven = textA;
    seven.text = "7";
    cases.push_back({numberIs("Y", 2026), numberIs("M", 8), numberIs("NO", 19), seven});
    cases.push_back({numberIs("Y", 2025), numberIs("M", 12), numberIs("NO", 9)});
    return cases;
}

// The NO of each record a walk with the tests hands out, in table order.
std::vector<int> walkedNumbers(const std::string& path, const std::vector<StoredTest>& tests,
                               rt::WalkOrder order = rt::WalkOrder::Table) {
    std::vector<int> out;
    rt::TableReading reading(path, "");
    EXPECT_TRUE(reading.ok()) << reading.error();
    EXPECT_TRUE(reading.walk(tests, [&](const rt::Row& row) { out.push_back(row.integer("NO")); }, {}, order));
    return out;
}

// The NO of each record that passes every test as the program reads the record, in table order.
std::vector<int> passingNumbers(const std::string& path, const std::vector<StoredTest>& tests) {
    std::vector<int> out;
    rt::TableSession s;
    EXPECT_TRUE(s.open(path, ""));
    s.countWhere([&](const rt::Row& row) {
        if (std::all_of(tests.begin(), tests.end(), [&](const StoredTest& t) { return t.passes(row); }))
            out.push_back(row.integer("NO"));
        return false;
    });
    return out;
}

// True when the key on Y, M and a third field narrows what the tests reach: a whole number of Y,
// and every number test a whole number (a whole-number field is never a number with a fraction:
// SQLite reads no record for that).
bool keyNarrows(const std::vector<StoredTest>& tests) {
    const auto whole = [](const StoredTest& t) {
        return t.kind == StoredTest::Kind::NumberIs && std::fabs(t.number) < 2147483647.0 &&
               std::fabs(t.number - std::round(t.number)) <= 1e-7;
    };
    return std::any_of(tests.begin(), tests.end(), [&](const StoredTest& t) { return t.field == "Y" && whole(t); }) &&
           std::all_of(tests.begin(), tests.end(),
                       [&](const StoredTest& t) { return t.kind != StoredTest::Kind::NumberIs || whole(t); });
}

class KeyIndexes : public ::testing::Test {
protected:
    void SetUp() override { declare(); }
    void TearDown() override { rt::declareKeyIndexes(kName, {}); }
    static void declare() { rt::declareKeyIndexes(kName, {{"Y", "M", "NO"}, {"Y", "M", "A"}}); }

    // A file of the name made while nothing was declared, as by an older program.
    std::string oldFile(const std::string& folder, const std::vector<std::vector<Value>>& rows = {{2025, 1, 1, "a"}}) {
        rt::declareKeyIndexes(kName, {});
        const std::string path = dir.file(folder) + "\\" + kName;
        rt::createFolder(dir.file(folder));
        rt::TableSession s;
        EXPECT_TRUE(s.createTable(path, keyedFields()));
        EXPECT_TRUE(s.open(path, ""));
        for (const auto& r : rows) EXPECT_TRUE(s.append(r));
        s.closeAll();
        declare();
        return path;
    }
    // The odd-valued file, made once in "odd", and two copies of it for the case `name`: one in a
    // folder of that name, one in its "copy" folder.
    std::string oddOriginal() {
        const std::string path = dir.file("odd") + "\\" + kName;
        if (!rt::exists(path)) {
            rt::createFolder(dir.file("odd"));
            oddValuedFile(path);
        }
        return path;
    }
    std::pair<std::string, std::string> oddCopies(const std::string& name) {
        const std::string folder = dir.file(name);
        rt::createFolder(folder);
        rt::createFolder(folder + "\\copy");
        const std::string one = folder + "\\" + kName, other = folder + "\\copy\\" + kName;
        EXPECT_TRUE(rt::copyTableFiles(oddOriginal(), one));
        EXPECT_TRUE(rt::copyTableFiles(oddOriginal(), other));
        return {one, other};
    }
    // Runs `check` on each of oddCases, with a routine that passes what its tests pass and the two
    // copies of the odd file made for it (in folders named `name` and the case's number).
    using OddCheck = std::function<void(const std::vector<StoredTest>& tests, const rt::ConditionRoutine& passes,
                                        const std::string& one, const std::string& other)>;
    void eachOddCase(const std::string& name, const OddCheck& check) {
        const std::vector<std::vector<StoredTest>> cases = oddCases();
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::vector<StoredTest>& tests = cases[i];
            SCOPED_TRACE(i);
            const auto copies = oddCopies(name + std::to_string(i));
            check(tests, [&](const rt::Row& row) {
                return std::all_of(tests.begin(), tests.end(), [&](const StoredTest& t) { return t.passes(row); });
            }, copies.first, copies.second);
        }
    }
    static std::vector<std::string> ridsLeft(const std::string& path) {
        return testsupport::rawTableTexts(path, "SELECT \"__rid\" FROM \"data\" ORDER BY \"__rid\"");
    }
    testsupport::TempDir dir;
};

TEST_F(KeyIndexes, EveryFileOfTheNameGetsThemBuiltOrOpenedAndKeepsThem) {
    rt::TableSession s;
    const std::string fresh = dir.file(kName);
    ASSERT_TRUE(s.createTable(fresh, keyedFields()));
    EXPECT_EQ(testsupport::rawTableIndexes(fresh), kBoth);
    // Files of other names, and a file lacking a field of one index, get only what they can have.
    const std::string other = dir.file("other.edb");
    ASSERT_TRUE(s.createTable(other, keyedFields()));
    EXPECT_TRUE(testsupport::rawTableIndexes(other).empty());
    rt::createFolder(dir.file("few"));
    const std::string fewer = dir.file("few") + "\\" + kName;
    ASSERT_TRUE(s.createTable(fewer, {{"Y", FieldKind::Int32}, {"M", FieldKind::Int32}, {"NO", FieldKind::Int32}}));
    EXPECT_EQ(testsupport::rawTableIndexes(fewer), std::vector<std::string>{"key_0_1_2"});

    // An older file gains them at its first open, by a session or by a reading, with its records as
    // they were; a plain copy of it carries them, and so do the writes and the pack.
    const std::string opened = oldFile("a", {{2025, 1, 1, "a"}, {2024, 2, 2, "b"}});
    EXPECT_TRUE(testsupport::rawTableIndexes(opened).empty());
    ASSERT_TRUE(s.open(opened, ""));
    EXPECT_EQ(testsupport::rawTableIndexes(opened), kBoth);
    EXPECT_EQ(s.recordCount(), 2);
    ASSERT_EQ(s.deleteWhere([](const rt::Row& r) { return r.integer("Y") == 2024; }), 1);
    ASSERT_TRUE(s.pack());
    ASSERT_TRUE(s.append({2026, 3, 3, "c"}));
    s.closeAll();
    EXPECT_EQ(testsupport::rawTableIndexes(opened), kBoth);
    const std::string read = oldFile("b");
    {
        rt::TableReading reading(read, "");
        ASSERT_TRUE(reading.ok()) << reading.error();
    }
    EXPECT_EQ(testsupport::rawTableIndexes(read), kBoth);
    rt::createFolder(dir.file("c"));
    ASSERT_TRUE(rt::copyFile(read, dir.file("c") + "\\" + kName));
    EXPECT_EQ(testsupport::rawTableIndexes(dir.file("c") + "\\" + kName), kBoth);

    // Every copy that writes a new file of the name builds them over the records it copied.
    ASSERT_TRUE(s.open(opened, ""));
    rt::createFolder(dir.file("d"));
    rt::createFolder(dir.file("e"));
    ASSERT_EQ(s.copyRecordsTo(dir.file("d") + "\\" + kName), 2);
    ASSERT_EQ(s.sortTo(dir.file("e") + "\\" + kName, "A"), 2);
    s.closeAll();
    EXPECT_EQ(testsupport::rawTableIndexes(dir.file("d") + "\\" + kName), kBoth);
    EXPECT_EQ(testsupport::rawTableIndexes(dir.file("e") + "\\" + kName), kBoth);
}

// The files of a table kept one a year are named with the year before a common end: a
// declaration for that end gives each of them its keys, and a name declared for itself keeps its
// own.
TEST_F(KeyIndexes, AYearlyTablesFilesGetTheKeysDeclaredForTheirEnd) {
    rt::declareKeyIndexes("*yearly.edb", {{"Y", "NO"}, {"A"}});
    rt::declareKeyIndexes("ownyearly.edb", {{"M"}});
    rt::TableSession s;
    for (const auto& [file, keys] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"bjbfyearly.edb", {"key_0_2", "key_3"}},
             {"YEARLY.EDB", {"key_0_2", "key_3"}},
             {"ownyearly.edb", {"key_1"}},
             {"yearly.edb.bak", {}},
             {"early.edb", {}}}) {
        ASSERT_TRUE(s.createTable(dir.file(file), keyedFields())) << file;
        std::vector<std::string> made = testsupport::rawTableIndexes(dir.file(file));
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, keys) << file;
    }
    rt::declareKeyIndexes("*yearly.edb", {});
    rt::declareKeyIndexes("ownyearly.edb", {});
}

// SQLite plans a file's searches by counts of its keys, taken where nobody waits: after a batch or
// a pack, and for the files opened or written in a transaction, at the upkeep the program runs as
// it ends; never in a transaction, which is most often a user's save. They are taken again when
// the file holds less than half or more than twice the records they were taken over, counted and
// not judged by the highest id, so a pack killed before its count (its records removed behind the
// program's back here) is counted at the next upkeep. A walk of one year in a file that keeps that
// year alone reads the file in its order (no key, nothing sorted); in a file of ten years, the next
// reading, on the connection kept from the last one or not, searches the key on 年 alone, whose
// records of a year are in table order. The file is small enough to be read from the connection's
// cache of its pages: no walk of it maps it.
TEST_F(KeyIndexes, WalksArePlannedByCountsTakenWhereNobodyWaits) {
    rt::declareKeyIndexes(kName, {{"Y"}, {"Y", "M", "NO"}});
    const std::string path = dir.file(kName);
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(path, keyedFields()));
    ASSERT_TRUE(s.open(path, ""));
    auto append = [&](int from, int to) {
        for (int year = from; year <= to; ++year)
            for (int n = 1; n <= 200; ++n) ASSERT_TRUE(s.append({year, 1 + n % 12, n, "a"}));
    };
    auto countedOver = [&] {
        return testsupport::rawTableTexts(path, "SELECT value FROM __meta WHERE key='keys counted at'");
    };
    auto inBatch = [&](int from, int to) {
        rt::TableBatch batch = s.batch();
        append(from, to);
        ASSERT_TRUE(batch.commit());
    };
    auto inTransaction = [&](int from, int to) {
        const auto before = countedOver();
        rt::TableTransaction tx = s.transaction({path});
        ASSERT_TRUE(tx.active()) << tx.lastError();
        ASSERT_TRUE(s.open(path, ""));
        append(from, to);
        ASSERT_TRUE(tx.commit()) << tx.lastError();
        ASSERT_TRUE(s.open(path, ""));
        EXPECT_EQ(countedOver(), before);
        rt::runKeyUpkeep();
    };
    auto othersPacked = [&] {
        ASSERT_EQ(s.deleteWhere([](const rt::Row& r) { return r.integer("Y") != 2025; }), 1800);
        ASSERT_TRUE(s.pack());
    };
    auto packKilledBeforeItsCount = [&] {
        s.closeAll();
        // The last year appended stays, so the highest id is what it was.
        testsupport::rawTableSql(path, "DELETE FROM data WHERE f1 NOT IN (2024,2025)");
        ASSERT_TRUE(s.open(path, ""));
        EXPECT_EQ(countedOver(), std::vector<std::string>{"2000"});
        rt::runKeyUpkeep();
    };
    const struct {
        const char* step;
        std::function<void()> change;
        const char* counted;  // records the counts were taken over
        bool searches;        // the walk of 2025 searches the key on 年, or else reads the file
    } steps[] = {
        {"2025 in a batch", [&] { inBatch(2025, 2025); }, "200", false},
        {"nine years more in a transaction", [&] { inTransaction(2016, 2024); }, "2000", true},
        {"the nine years deleted and packed", othersPacked, "200", false},
        {"nine years more in a batch", [&] { inBatch(2016, 2024); }, "2000", true},
        {"a pack of eight years killed before its count", packKilledBeforeItsCount, "400", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(countedOver(), std::vector<std::string>{step.counted});
        const auto plans = testsupport::queryPlansOf([&] {
            const std::vector<int> numbers = walkedNumbers(path, {numberIs("Y", 2025)});
            EXPECT_EQ(numbers.size(), 200u);
            EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        });
        ASSERT_EQ(plans.size(), 1u);
        EXPECT_EQ(plans[0].steps.find("SEARCH main.data USING INDEX key_0 (f1=?)") != std::string::npos, step.searches)
            << plans[0].steps;
        EXPECT_EQ(testsupport::scansRecords(plans[0]), !step.searches) << plans[0].steps;
        EXPECT_EQ(plans[0].steps.find("TEMP"), std::string::npos) << plans[0].steps;
        EXPECT_FALSE(plans[0].mapped);

        const auto narrow = testsupport::queryPlansOf([&] {
            EXPECT_EQ(walkedNumbers(path, {numberIs("Y", 2025), numberIs("M", 8), numberIs("NO", 7)}),
                      std::vector<int>{7});
        });
        ASSERT_EQ(narrow.size(), 1u);
        EXPECT_TRUE(testsupport::everyPlanSearches(narrow, "key_0_1_2", "f1=? AND f2=? AND f3=?")) << narrow[0].steps;
        EXPECT_FALSE(narrow[0].mapped);
    }
}

// A count of a big file reads a bounded part of each key, which holds one value of the key's
// leading field (the file's first year): the records that value stands for are put right from how
// many values there are, so a month of the year's thirty thousand records is searched on the key
// of 年, 月 and 号 and sorted, not read through the whole year's key, and the year is read in the
// file's order. A walk that may read much of the big file (a year, or what no key narrows) reads
// it through a memory map; one that a key's two leading fields narrow does not.
TEST_F(KeyIndexes, ABigFileIsPlannedOnItsKeysAndMappedForWhatMayReadMuchOfIt) {
    rt::declareKeyIndexes(kName, {{"Y"}, {"Y", "M", "NO"}});
    const std::string path = dir.file(kName);
    constexpr int kRecords = 30000;
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(path, keyedFields()));
    ASSERT_TRUE(s.open(path, ""));
    {
        rt::TableBatch batch = s.batch();
        for (int n = 1; n <= kRecords; ++n) ASSERT_TRUE(s.append({2025, 1 + n % 12, n, n % 2 ? "odd" : "even"}));
        ASSERT_TRUE(batch.commit());
    }
    ASSERT_GT(std::filesystem::file_size(rt::nativePath(path)), 1u << 20);
    EXPECT_EQ(testsupport::rawTableTexts(path, "SELECT value FROM __meta WHERE key='keys counted at'"),
              std::vector<std::string>{std::to_string(kRecords)});
    StoredTest odd;
    odd.kind = StoredTest::Kind::TextIs;
    odd.field = "A";
    odd.text = "odd";
    const struct {
        const char* walk;
        std::vector<StoredTest> tests;
        size_t records;
        const char* index;  // the key searched, or none: the file is read in its order
        bool mapped;
    } walks[] = {
        {"the year", {numberIs("Y", 2025)}, kRecords, nullptr, true},
        {"the odd ones", {odd}, kRecords / 2, nullptr, true},
        {"a month of the year", {numberIs("Y", 2025), numberIs("M", 3)}, kRecords / 12, "key_0_1_2", false},
        {"one number", {numberIs("NO", 7), numberIs("M", 8), numberIs("Y", 2025)}, 1, "key_0_1_2", false},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.walk);
        const auto plans =
            testsupport::queryPlansOf([&] { EXPECT_EQ(walkedNumbers(path, w.tests).size(), w.records); });
        ASSERT_EQ(plans.size(), 1u);
        if (w.index)
            EXPECT_TRUE(testsupport::everyPlanSearches(plans, w.index)) << plans[0].steps;
        else
            EXPECT_TRUE(testsupport::scansRecords(plans[0])) << plans[0].steps;
        EXPECT_EQ(plans[0].mapped, w.mapped);
    }
    const auto counted = testsupport::queryPlansOf(
        [&] { EXPECT_EQ(s.countPassing({numberIs("Y", 2025), numberIs("M", 3)}, {}, {}), kRecords / 12); });
    EXPECT_TRUE(testsupport::everyPlanSearches(counted, "key_0_1_2", "f1=? AND f2=?"))
        << testsupport::shownPlans(counted);
}

// A file held in a transaction of this process is not changed by an open elsewhere; it gets the
// indexes at an open once the transaction is over.
TEST_F(KeyIndexes, AFileInATransactionIsLeftForALaterOpen) {
    const std::string path = oldFile("t");
    rt::TableSession writer, reader;
    {
        rt::TableTransaction tx = writer.transaction({path});
        ASSERT_TRUE(tx.active()) << tx.lastError();
        ASSERT_TRUE(reader.open(path, ""));
        reader.closeAll();
        EXPECT_TRUE(testsupport::rawTableIndexes(path).empty());
    }
    ASSERT_TRUE(reader.open(path, ""));
    EXPECT_EQ(testsupport::rawTableIndexes(path), kBoth);
}

// A file made while other keys were declared, as by an earlier version: its first open makes the
// keys now declared and drops the one no longer declared, and keeps its records.
TEST_F(KeyIndexes, AKeyNoLongerDeclaredGoesWhenTheNewOnesAreMade) {
    rt::declareKeyIndexes(kName, {{"Y", "M", "NO"}, {"Y", "NO"}});
    const std::string path = dir.file(kName);
    {
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(path, keyedFields()));
        ASSERT_TRUE(s.open(path, ""));
        ASSERT_TRUE(s.append({2025, 1, 1, "a"}));
    }
    ASSERT_EQ(testsupport::rawTableIndexes(path), (std::vector<std::string>{"key_0_1_2", "key_0_2"}));
    rt::declareKeyIndexes(kName, {{"Y", "M", "NO"}, {"Y", "A"}, {"Y", "M", "A"}});
    rt::TableSession s;
    ASSERT_TRUE(s.open(path, ""));
    EXPECT_EQ(s.recordCount(), 1);
    s.closeAll();
    EXPECT_EQ(testsupport::rawTableIndexes(path), (std::vector<std::string>{"key_0_1_2", "key_0_1_3", "key_0_3"}));
}

// The highest number of a month comes from the declared index, and the index the question made
// for itself before the declaration goes once the declared one stands in for it.
TEST_F(KeyIndexes, TheHighestWithinKeysUsesTheDeclaredIndex) {
    rt::declareKeyIndexes(kName, {});
    const std::string path = dir.file(kName);
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(path, keyedFields()));
    ASSERT_TRUE(s.open(path, ""));
    for (const auto& r : std::vector<std::vector<Value>>{{2025, 3, 7}, {2025, 3, 9}, {2025, 4, 12}, {2024, 3, 30}})
        ASSERT_TRUE(s.append(r));
    EXPECT_EQ(s.highestWhereEqual({{"Y", 2025}, {"M", 3}}, "NO").value, 9);
    s.closeAll();
    EXPECT_EQ(testsupport::rawTableIndexes(path), std::vector<std::string>{"kx_0_1_2"});
    declare();
    ASSERT_TRUE(s.open(path, ""));
    EXPECT_EQ(testsupport::rawTableIndexes(path), kBoth);
    // A deleted record at the top of the run is passed over; a run of none finds nothing.
    ASSERT_EQ(s.deleteWhere([](const rt::Row& r) { return r.integer("NO") == 9; }), 1);
    EXPECT_EQ(s.highestWhereEqual({{"Y", 2025}, {"M", 3}}, "NO").value, 7);
    EXPECT_FALSE(s.highestWhereEqual({{"Y", 2025}, {"M", 5}}, "NO").found);
    EXPECT_TRUE(s.lastError().empty()) << s.lastError();
    // SQLite searches the declared key from the top of the month's run, sorting nothing.
    const auto plans = testsupport::queryPlansOf([&] { s.highestWhereEqual({{"Y", 2025}, {"M", 3}}, "NO"); });
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_0_1_2", "f1=? AND f2=?")) << testsupport::shownPlans(plans);
    EXPECT_EQ(plans.at(0).steps.find("TEMP"), std::string::npos) << plans.at(0).steps;
    s.closeAll();
}

// Stored values the layer reads as a whole number of another kind: a walk of one number that the
// index serves hands out exactly the records the same tests pass on the records as read, the same
// as the walk of the same file without the index.
TEST_F(KeyIndexes, AWalkTheIndexServesPassesExactlyWhatItsTestsPass) {
    const std::string path = dir.file(kName);
    oddValuedFile(path);

    auto numbers = [&](const std::vector<StoredTest>& tests) { return walkedNumbers(path, tests); };
    auto passing = [&](const std::vector<StoredTest>& tests) { return passingNumbers(path, tests); };
    const std::vector<std::vector<StoredTest>> cases = oddCases();
    std::vector<std::vector<int>> withIndex;
    for (const auto& tests : cases) {
        SCOPED_TRACE(tests.front().field + " " + std::to_string(tests.front().number));
        withIndex.push_back(numbers(tests));
        EXPECT_EQ(withIndex.back(), passing(tests));
        // A walk in no set order hands the same records.
        std::vector<int> unordered = walkedNumbers(path, tests, rt::WalkOrder::Any);
        std::sort(unordered.begin(), unordered.end());
        std::vector<int> sorted = withIndex.back();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(unordered, sorted);
    }
    EXPECT_EQ(withIndex[0], (std::vector<int>{2, 3, 5, 6, 8, 9, 10, 11, 22, 26}));
    // A 号 stored as a text, a real and bytes is found by the search of all three fields.
    EXPECT_EQ(numbers({numberIs("Y", 2026), numberIs("M", 8), numberIs("NO", 19)}), (std::vector<int>{19, 19, 19, 19}));
    // With a key on the year and the text too, whichever SQLite searches finds every one that
    // passes.
    testsupport::rawTableSql(path, "CREATE INDEX \"key_0_3\" ON \"data\"(\"f1\",\"f4\")");
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(numbers(cases[i]), withIndex[i]) << "searched by the text " << i;
    testsupport::rawTableSql(path, "DROP INDEX \"key_0_3\"");
    ASSERT_EQ(testsupport::rawTableIndexes(path), kBoth);
    rt::declareKeyIndexes(kName, {});
    testsupport::rawTableSql(path, "DROP INDEX \"key_0_1_2\"; DROP INDEX \"key_0_1_3\"");
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(numbers(cases[i]), withIndex[i]) << i;
}

// A month bound (NumberAtMost on a whole-number field) passes what the record as read passes, with
// a year's key narrowing the walk or with nothing narrowing it, whatever kind of value is stored:
// whole numbers at and beyond the int range, reals just above a whole number, texts, bytes, NULL.
TEST_F(KeyIndexes, AMonthBoundPassesWhatTheRecordsReadAs) {
    const std::string path = dir.file(kName);
    oddValuedFile(path);
    testsupport::rawTableSql(path, "UPDATE \"data\" SET \"f2\"=5000000000 WHERE \"__rid\"=2;"
                                   "UPDATE \"data\" SET \"f2\"=-5000000000 WHERE \"__rid\"=3;"
                                   "UPDATE \"data\" SET \"f2\"='abc' WHERE \"__rid\"=5;"
                                   "UPDATE \"data\" SET \"f2\"=X'36' WHERE \"__rid\"=6;"
                                   "UPDATE \"data\" SET \"f2\"='' WHERE \"__rid\"=11;"
                                   "UPDATE \"data\" SET \"f2\"=6.9999999 WHERE \"__rid\"=26;"
                                   "UPDATE \"data\" SET \"f2\"=-6.5 WHERE \"__rid\"=24;"
                                   "UPDATE \"data\" SET \"f2\"=2147483647 WHERE \"__rid\"=28");
    int some = 0;
    for (double bound : {6.0, 7.0, 12.0, 0.0, -1.0, -6.0, -7.0, 6.5, -6.5, 2147483646.0, 2147483647.0, -2147483647.0,
                         -2147483648.0, 1e10, -1e10}) {
        StoredTest atMost;
        atMost.kind = StoredTest::Kind::NumberAtMost;
        atMost.field = "M";
        atMost.number = bound;
        for (const std::vector<StoredTest>& tests :
             {std::vector<StoredTest>{atMost}, {numberIs("Y", 2025), atMost}, {atMost, numberIs("Y", 0)}}) {
            SCOPED_TRACE(std::to_string(bound) + " " + std::to_string(tests.size()));
            const std::vector<int> got = walkedNumbers(path, tests);
            EXPECT_EQ(got, passingNumbers(path, tests));
            some += !got.empty();
        }
    }
    EXPECT_GT(some, 20);
}

// A removal with the same tests takes exactly the records that deleteWhere of the passing records
// and a pack take, whatever the stored values were, and it and the count before it search a key
// whenever a test of a whole year can lead one.
TEST_F(KeyIndexes, ARemovalTheIndexServesTakesWhatDeleteAndPackTakeAndReadsNoWholeTable) {
    const auto left = ridsLeft;
    eachOddCase("case", [&](const std::vector<StoredTest>& tests, const rt::ConditionRoutine& passes,
                             const std::string& marked, const std::string& removed) {
        rt::TableSession s;
        ASSERT_TRUE(s.open(marked, ""));
        const int expected = s.deleteWhere(passes);
        ASSERT_TRUE(s.pack());
        ASSERT_TRUE(s.open(removed, ""));
        const auto plans = testsupport::queryPlansOf([&] {
            // Counted the same way first, reading two fields alone, and in table order.
            std::vector<int> counted;
            EXPECT_EQ(s.countPassing(tests, {"NO", "Y"},
                                     [&](const rt::Row& row) {
                                         counted.push_back(static_cast<int>(row.numberAt(1)));
                                         return !row.has("A") && row.integer("NO") == static_cast<int>(row.numberAt(1));
                                     }),
                      expected);
            EXPECT_EQ(static_cast<int>(counted.size()), expected);
            EXPECT_EQ(counted, passingNumbers(removed, tests));
            // Every other record passes the routine: what goes passes both.
            int odd = 0;
            EXPECT_EQ(s.removePassing(tests, [&](const rt::Row&) { return ++odd % 2 == 1; }), (expected + 1) / 2);
            EXPECT_EQ(odd, expected);
            EXPECT_EQ(s.removePassing(tests), expected / 2);
        });
        s.closeAll();
        EXPECT_EQ(left(removed), left(marked));
        const bool narrows = keyNarrows(tests);
        const bool yearless = std::none_of(tests.begin(), tests.end(), [](const StoredTest& t) { return t.field == "Y"; });
        ASSERT_EQ(plans.size(), 3u);
        if (narrows)
            EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_0_1_")) << testsupport::shownPlans(plans);
        if (yearless)
            for (const rt::QueryPlan& plan : plans) EXPECT_TRUE(testsupport::scansRecords(plan)) << plan.steps;
    });
}

// The first record a key finds is the first the tests pass in table order, whatever the stored
// values look like; it becomes the current record, and removing the passing records after it
// takes what deleting those after its record number and packing take, it and those before it
// staying. SQLite finds both through the key.
TEST_F(KeyIndexes, TheFirstPassingRecordAndThoseAfterItAreWhatTheRecordNumbersSay) {
    const auto left = ridsLeft;
    eachOddCase("first", [&](const std::vector<StoredTest>& tests, const rt::ConditionRoutine& passes,
                             const std::string& walked, const std::string& planned) {
        rt::TableSession s;
        ASSERT_TRUE(s.open(walked, ""));
        int first = 0;
        s.countWhere([&](const rt::Row& row) {
            if (first == 0 && passes(row)) first = row.recordNumber();
            return false;
        });
        const int after = s.deleteWhere([&](const rt::Row& row) { return row.recordNumber() > first && passes(row); });
        ASSERT_TRUE(s.pack());
        ASSERT_TRUE(s.open(planned, ""));
        const auto plans = testsupport::queryPlansOf([&] {
            ASSERT_EQ(s.findFirstPassing(tests), first > 0 ? 1 : 0);
            if (first == 0) {
                EXPECT_TRUE(s.isPastEnd());
                EXPECT_EQ(s.removePassingAfterCurrent(tests), -1);
                return;
            }
            EXPECT_EQ(s.recordNumber(), first);
            EXPECT_EQ(s.removePassingAfterCurrent(tests), first > 0 ? after : 0);
            EXPECT_EQ(s.recordNumber(), first);
        });
        s.closeAll();
        EXPECT_EQ(left(planned), left(walked));
        const bool narrows = keyNarrows(tests);
        ASSERT_EQ(plans.size(), first > 0 ? 2u : 1u);
        if (narrows)
            EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_0_1_")) << testsupport::shownPlans(plans);
    });
}

// A store kept open while another connection drops its keys and makes one again: each removal
// goes by the keys the file holds at that moment, never by a list of them from before the change.
TEST_F(KeyIndexes, ARemovalGoesByTheKeysTheFileHoldsAfterAnotherConnectionChangesThem) {
    const std::string path = dir.file(kName);
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(path, keyedFields()));
    ASSERT_TRUE(s.open(path, ""));
    for (const std::vector<Value>& r : std::vector<std::vector<Value>>{
             {2025, 1, 1, "a"}, {2025, 1, 2, "b"}, {2025, 2, 1, "c"}, {2026, 1, 1, "d"}, {2026, 1, 2, "e"}})
        ASSERT_TRUE(s.append(r));
    ASSERT_EQ(testsupport::rawTableIndexes(path), kBoth);
    const auto voucher = [](int y, int m, int no) {
        return std::vector<StoredTest>{numberIs("Y", y), numberIs("M", m), numberIs("NO", no)};
    };
    struct Step {
        const char* change;  // SQL another connection runs first, "" for none
        std::vector<StoredTest> tests;
        bool keyed;  // whether the file then holds a key the removal can search
    };
    const std::vector<Step> steps = {
        {"", voucher(2025, 1, 1), true},
        {"DROP INDEX \"key_0_1_2\"; DROP INDEX \"key_0_1_3\"", voucher(2025, 1, 2), false},
        {"", voucher(2025, 2, 1), false},
        {"CREATE INDEX \"key_0_1_2\" ON \"data\"(\"f1\",\"f2\",\"f3\")", voucher(2026, 1, 1), true},
    };
    rt::declareKeyIndexes(kName, {});  // nothing makes the dropped keys again behind the test's back
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (*steps[i].change) testsupport::rawTableSql(path, steps[i].change);
        const auto plans = testsupport::queryPlansOf([&] { EXPECT_EQ(s.removePassing(steps[i].tests), 1) << s.lastError(); });
        ASSERT_EQ(plans.size(), 1u);
        if (steps[i].keyed)
            EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_0_1_2", "f1=? AND f2=? AND f3=?")) << plans[0].steps;
        else
            EXPECT_TRUE(testsupport::scansRecords(plans[0])) << plans[0].steps;
    }
    s.closeAll();
    EXPECT_EQ(testsupport::rawTableTexts(path, "SELECT \"f4\" FROM \"data\" ORDER BY \"__rid\""),
              (std::vector<std::string>{"e"}));
}

// The whole numbers a key's first field reads as come from the key alone, whatever the stored
// values look like; a field no key begins with has none.
TEST_F(KeyIndexes, TheNumbersOfAKeysFirstFieldAreWhatItsRecordsReadAs) {
    const std::string path = dir.file(kName);
    oddValuedFile(path);
    rt::TableSession s;
    ASSERT_TRUE(s.open(path, ""));
    std::vector<int> read;
    s.countWhere([&](const rt::Row& row) {
        read.push_back(row.integer("Y"));
        return false;
    });
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    std::vector<int> numbers = {1};
    EXPECT_EQ(s.keyNumbers("Y", numbers), 1);
    EXPECT_EQ(numbers, read);
    EXPECT_EQ(s.keyNumbers("M", numbers), 0);
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(s.keyNumbers("A", numbers), -1);  // not a whole-number field
    s.closeAll();
    rt::declareKeyIndexes(kName, {});
    testsupport::rawTableSql(path, "DROP INDEX \"key_0_1_2\"; DROP INDEX \"key_0_1_3\"");
    ASSERT_TRUE(s.open(path, ""));
    EXPECT_EQ(s.keyNumbers("Y", numbers), 0);
}

}  // namespace
