// Copies that SQLite tests, negates and orders itself give the very records, stored value for
// stored value, that the same copies made record by record in the program give.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "support/stored_dump.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::StoredTest;
using rt::TableSession;
using rt::Value;
using K = StoredTest::Kind;

const std::vector<rt::FieldDef> kLayout = {{"NO", FieldKind::Text, 10}, {"KIND", FieldKind::Int32},
                                           {"DAY", FieldKind::DateTime}, {"QTY", FieldKind::Double},
                                           {"AMT", FieldKind::Double},   {"NOTE", FieldKind::Memo}};

class StoredCopies : public ::testing::Test {
protected:
    void SetUp() override {
        src = dir.file("src.edb");
        ASSERT_TRUE(db.createTable(src, kLayout));
        ASSERT_TRUE(db.open(src, ""));
        ASSERT_TRUE(db.setPassword("pw"));
        const std::vector<std::vector<Value>> rows = {
            {"LS1", 1, rt::DateTime{2026, 1, 1, 0, 0, 0}, 1.0, 10.5, "a"},
            {"LS2", 20, rt::DateTime{2026, 1, 2, 12, 0, 0}, 2.0, -3.25, ""},
            {"PF1", 2, rt::DateTime{2026, 1, 31, 23, 59, 59}, 0.0, 0.0, "b"},
            {"L", 1, rt::DateTime{2026, 1, 5}, 1e-8, -1e-7, "c"},
            {"", 1, rt::DateTime{}, 2e-7, 1e15, ""},
            {"LSX", 3, rt::DateTime{2025, 12, 31, 23, 59, 59}, -4.0, 0.1, "d"},
            {"中文", 1, rt::DateTime{2026, 2, 1}, 5.0, 5.0, "e"},
            {"ls3", 1, rt::DateTime{2026, 1, 10}, 6.0, 6.0, "f"},
            {"L\\1", 20, rt::DateTime{2026, 2, 2}, 3.0, 3.0, "h"},
            {"LS4", 1, rt::DateTime{2026, 1, 11}, 7.0, 7.0, "gone"},
        };
        for (const auto& r : rows) ASSERT_TRUE(db.append(r)) << db.lastError();
        ASSERT_TRUE(db.last() && db.deleteCurrent());
        db.close(src);
    }

    // An empty table of the layout, locked like the source.
    std::string target(const std::string& name) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(db.createTable(path, kLayout));
        EXPECT_TRUE(db.open(path, ""));
        EXPECT_TRUE(db.setPassword("pw"));
        db.close(path);
        return path;
    }

    testsupport::TempDir dir;
    std::string src;
    TableSession db;
};

TEST_F(StoredCopies, AppendPassingInsideSqliteEqualsTheRecordByRecordCopy) {
    struct Case {
        const char* what;
        std::vector<StoredTest> tests;
        std::vector<std::string> negated;
        double keepWithin;
        int count;
    };
    const rt::DateTime jan1{2026, 1, 1}, jan31{2026, 1, 31};
    const std::vector<Case> cases = {
        {"everything", {}, {}, -1, 9},
        {"bill numbers beginning with LS", {{K::TextBeginsWith, "NO", "LS", 0, {}, {}}}, {}, -1, 3},
        {"an empty beginning takes all", {{K::TextBeginsWith, "NO", "", 0, {}, {}}}, {}, -1, 9},
        {"kind not 20", {{K::NumberIsNot, "KIND", {}, 20, {}, {}}}, {}, -1, 7},
        {"days of January, ends included", {{K::DayBetween, "DAY", {}, 0, jan1, jan31}}, {}, -1, 5},
        {"from day 0 the undated record comes in", {{K::DayBetween, "DAY", {}, 0, {}, jan1}}, {}, -1, 3},
        {"all three tests",
         {{K::TextBeginsWith, "NO", "L", 0, {}, {}}, {K::NumberIsNot, "KIND", {}, 20, {}, {}},
          {K::DayBetween, "DAY", {}, 0, jan1, jan31}},
         {},
         -1,
         2},
        {"a text byte for byte", {{K::TextIs, "NO", "LS2", 0, {}, {}}}, {}, -1, 1},
        {"a text that only begins the same is another", {{K::TextIs, "NO", "LS", 0, {}, {}}}, {}, -1, 0},
        {"the empty text", {{K::TextIs, "NO", "", 0, {}, {}}}, {}, -1, 1},
        {"a Chinese text", {{K::TextIs, "NO", "中文", 0, {}, {}}}, {}, -1, 1},
        {"kind is 1", {{K::NumberIs, "KIND", {}, 1, {}, {}}}, {}, -1, 5},
        {"kind is 1 within 1e-7", {{K::NumberIs, "KIND", {}, 1 + 5e-8, {}, {}}}, {}, -1, 5},
        {"quantity within 1e-7 of 0", {{K::NumberIs, "QTY", {}, 0, {}, {}}}, {}, -1, 2},
        {"negated, zero turning -0", {}, {"QTY", "AMT"}, -1, 9},
        {"negated beyond a tolerance", {}, {"QTY", "AMT"}, 1e-7, 9},
        {"a path and what lies below it", {{K::PathAtOrBelow, "NO", "L", 0, {}, {}}}, {}, -1, 2},
        {"a path that only begins the same is another", {{K::PathAtOrBelow, "NO", "LS", 0, {}, {}}}, {}, -1, 0},
        {"a path with nothing below it", {{K::PathAtOrBelow, "NO", "L\\1", 0, {}, {}}}, {}, -1, 1},
        {"the empty path is only itself", {{K::PathAtOrBelow, "NO", "", 0, {}, {}}}, {}, -1, 1},
        {"a beginning of a Chinese text's first byte", {{K::TextBeginsWith, "NO", "\xE4", 0, {}, {}}}, {}, -1, 1},
        {"a beginning of its first two bytes", {{K::TextBeginsWith, "NO", "\xE4\xB8", 0, {}, {}}}, {}, -1, 1},
        {"a beginning ending in a byte 0xFF", {{K::TextBeginsWith, "NO", "\xE4\xFF", 0, {}, {}}}, {}, -1, 0},
        {"a beginning of bytes 0xFF alone", {{K::TextBeginsWith, "NO", "\xFF", 0, {}, {}}}, {}, -1, 0},
        {"kind in a list, within 1e-7, a fraction none",
         {{K::NumberIn, "KIND", {}, 0, {}, {}, {2, 3.00000005, 20, 2.5}}}, {}, -1, 4},
        {"quantity in a list within 1e-7", {{K::NumberIn, "QTY", {}, 0, {}, {}, {1, 5.00000001}}}, {}, -1, 2},
        {"an empty list takes none", {{K::NumberIn, "KIND", {}, 0, {}, {}, {}}}, {}, -1, 0},
        {"kind at most a fraction", {{K::NumberAtMost, "KIND", {}, 2.5, {}, {}}}, {}, -1, 6},
        {"kind at most a negative fraction", {{K::NumberAtMost, "KIND", {}, -0.5, {}, {}}}, {}, -1, 0},
        {"kind at most beyond the int range", {{K::NumberAtMost, "KIND", {}, 1e12, {}, {}}}, {}, -1, 9},
        {"quantity at most 0", {{K::NumberAtMost, "QTY", {}, 0, {}, {}}}, {}, -1, 2},
        {"kind is not a fraction: every record", {{K::NumberIsNot, "KIND", {}, 2.5, {}, {}}}, {}, -1, 9},
        {"quantity not 0", {{K::NumberIsNot, "QTY", {}, 0, {}, {}}}, {}, -1, 8},
        {"a number that is none: no kind is it", {{K::NumberIs, "KIND", {}, std::nan(""), {}, {}}}, {}, -1, 0},
        {"and every kind is not it", {{K::NumberIsNot, "QTY", {}, std::nan(""), {}, {}}}, {}, -1, 9},
        {"and none is at most it", {{K::NumberAtMost, "QTY", {}, std::nan(""), {}, {}}}, {}, -1, 0},
        {"every day there is", {{K::DayBetween, "DAY", {}, 0, {}, {9999, 12, 31}}}, {}, -1, 9},
        {"days the wrong way round", {{K::DayBetween, "DAY", {}, 0, jan31, jan1}}, {}, -1, 0},
        {"up to a thirteenth month's day 0", {{K::DayBetween, "DAY", {}, 0, {}, {2025, 13, 0}}}, {}, -1, 2},
        {"from a day 0", {{K::DayBetween, "DAY", {}, 0, {2026, 2, 0}, {2026, 2, 99}}}, {}, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string inside = target("inside.edb"), byRecord = target("by_record.edb");
        ASSERT_TRUE(db.open(inside, "pw"));
        EXPECT_EQ(db.appendPassing(src, c.tests, c.negated, c.keepWithin), c.count) << db.lastError();
        db.close(inside);
        // Inside a batch the copy goes record by record.
        ASSERT_TRUE(db.open(byRecord, "pw"));
        {
            rt::TableBatch batch = db.batch();
            EXPECT_EQ(db.appendPassing(src, c.tests, c.negated, c.keepWithin), c.count) << db.lastError();
            ASSERT_TRUE(batch.commit());
        }
        db.close(byRecord);
        EXPECT_EQ(testsupport::storedDump(inside), testsupport::storedDump(byRecord));
        // And the program's own reading of each test agrees with what SQLite picked.
        int passing = 0;
        ASSERT_TRUE(db.open(src, "pw"));
        db.countWhere([&](const Row& row) {
            bool all = true;
            for (const StoredTest& t : c.tests) all = all && t.passes(row);
            passing += all ? 1 : 0;
            return false;
        });
        db.close(src);
        EXPECT_EQ(passing, c.count);
    }
}

TEST_F(StoredCopies, AppendPassingRefusesWhatItCannotTestAndKeepsTheTargetAsItWas) {
    const std::string path = target("t.edb");
    ASSERT_TRUE(db.open(path, "pw"));
    ASSERT_TRUE(db.append({"X", 1, rt::DateTime{2026, 1, 1}, 1.0, 1.0, ""}));
    const std::vector<std::vector<StoredTest>> bad = {
        {{K::TextBeginsWith, "MISSING", "L", 0, {}, {}}},
        {{K::TextBeginsWith, "QTY", "1", 0, {}, {}}},
        {{K::PathAtOrBelow, "QTY", "1", 0, {}, {}}},
        {{K::NumberIsNot, "NO", {}, 1, {}, {}}},
        {{K::DayBetween, "NO", {}, 0, {}, {}}},
    };
    for (const auto& tests : bad) {
        EXPECT_EQ(db.appendPassing(src, tests), -1);
        EXPECT_FALSE(db.lastError().empty());
    }
    EXPECT_EQ(db.appendPassing(src, {}, {"NO"}), -1);
    EXPECT_EQ(db.appendPassing(dir.file("missing.edb"), {}), 0);
    EXPECT_EQ(db.recordCount(), 1);
    db.close(path);
    // A source locked with another password is refused.
    const std::string other = dir.file("other.edb");
    ASSERT_TRUE(db.createTable(other, kLayout));
    ASSERT_TRUE(db.open(other, "") && db.setPassword("zz"));
    db.close(other);
    ASSERT_TRUE(db.open(path, "pw"));
    EXPECT_EQ(db.appendPassing(other, {}), -1);
    EXPECT_EQ(db.recordCount(), 1);
}

// A table built at once from parts holds, stored value for stored value and in the same order,
// what a new table, its password and one appendPassing per part give: a source read by several
// parts, another source between them, negated parts, a missing source, and a source of another
// layout, which the build can only append one by one.
TEST_F(StoredCopies, ATableBuiltFromPartsEqualsTheAppendsItStandsFor) {
    const std::string second = dir.file("second.edb");
    ASSERT_TRUE(db.createTable(second, kLayout));
    ASSERT_TRUE(db.open(second, "") && db.setPassword("pw"));
    ASSERT_TRUE(db.append({"LS9", 1, rt::DateTime{2026, 1, 3}, 3.0, 30.0, "s"}));
    ASSERT_TRUE(db.append({"PF9", 2, rt::DateTime{2026, 1, 4}, 0.0, -0.0, "t"}));
    db.close(second);
    std::vector<rt::FieldDef> wider = kLayout;
    wider[0].width = 12;
    const std::string otherLayout = dir.file("wider.edb");
    ASSERT_TRUE(db.createTable(otherLayout, wider));
    ASSERT_TRUE(db.open(otherLayout, "") && db.setPassword("pw"));
    ASSERT_TRUE(db.append({"LS7", 1, rt::DateTime{2026, 1, 6}, 1.0, 1.0, ""}));
    db.close(otherLayout);

    const rt::DateTime jan1{2026, 1, 1}, jan31{2026, 1, 31};
    const std::vector<StoredTest> ls{{K::TextBeginsWith, "NO", "LS", 0, {}, {}},
                                     {K::DayBetween, "DAY", {}, 0, jan1, jan31}};
    const std::vector<StoredTest> pf{{K::TextBeginsWith, "NO", "PF", 0, {}, {}}};
    const std::vector<rt::PassingPart> inSqlite = {
        {src, ls, {}, -1},
        {second, ls, {}, -1},
        {src, pf, {"QTY", "AMT"}, 1e-7},
        {dir.file("missing.edb"), {}, {}, -1},
        {second, pf, {"QTY", "AMT"}, -1},
        {src, {}, {}, -1},
    };
    std::vector<rt::PassingPart> oneByOne = inSqlite;
    oneByOne.insert(oneByOne.begin() + 2, rt::PassingPart{otherLayout, ls, {"AMT"}, -1});
    for (const auto& parts : {inSqlite, oneByOne}) {
        SCOPED_TRACE(parts.size());
        const std::string appended = target("appended.edb");
        int expected = 0;
        ASSERT_TRUE(db.open(appended, "pw"));
        for (const rt::PassingPart& part : parts) {
            const int n = db.appendPassing(part.path, part.tests, part.negated, part.keepWithin);
            ASSERT_GE(n, 0) << db.lastError();
            expected += n;
        }
        db.close(appended);
        const std::string built = dir.file("built.edb");
        EXPECT_EQ(db.buildFromPassing(built, kLayout, rt::FileLayout::Bulk, "pw", parts), expected) << db.lastError();
        EXPECT_FALSE(db.isOpen(built));
        EXPECT_EQ(testsupport::storedDump(built), testsupport::storedDump(appended));
        ASSERT_TRUE(db.open(built, "pw")) << db.lastError();
        db.close(built);
        EXPECT_FALSE(db.open(built, "zz"));
    }
    // A source locked with another password fails the build.
    ASSERT_TRUE(db.open(second, "pw") && db.setPassword("zz"));
    db.close(second);
    EXPECT_EQ(db.buildFromPassing(dir.file("refused.edb"), kLayout, rt::FileLayout::Bulk, "pw", inSqlite), -1);
    EXPECT_FALSE(db.lastError().empty());
}

// A reading walks the live records that pass its tests in table order, as the program's own walk
// picks them, and reports the stamp of the state it reads.
TEST_F(StoredCopies, AReadingWalksThePassingRecordsOfOneStateOfTheFile) {
    const std::vector<std::vector<StoredTest>> cases = {
        {},
        {{K::NumberIs, "KIND", {}, 1, {}, {}}},
        {{K::TextIs, "NO", "中文", 0, {}, {}}, {K::NumberIs, "KIND", {}, 1, {}, {}}},
        {{K::TextBeginsWith, "NO", "L", 0, {}, {}}, {K::NumberIsNot, "KIND", {}, 20, {}, {}}},
    };
    for (const auto& tests : cases) {
        std::vector<std::string> walked, expected;
        {
            rt::TableReading reading(src, "pw");
            ASSERT_TRUE(reading.ok()) << reading.error();
            EXPECT_EQ(reading.stamp(), rt::tableFileStamp(src));
            EXPECT_EQ(reading.fields().size(), kLayout.size());
            ASSERT_TRUE(reading.walk(tests, [&](const Row& row) { walked.push_back(row.text("NO")); }));
        }
        ASSERT_TRUE(db.open(src, "pw"));
        db.countWhere([&](const Row& row) {
            bool all = true;
            for (const StoredTest& t : tests) all = all && t.passes(row);
            if (all) expected.push_back(row.text("NO"));
            return false;
        });
        db.close(src);
        EXPECT_EQ(walked, expected);
    }
    const std::string before = rt::tableFileStamp(src);
    ASSERT_TRUE(db.open(src, "pw") && db.append({"NEW", 1}));
    db.close(src);
    EXPECT_NE(rt::tableFileStamp(src), before);

    rt::TableReading wrong(src, "not it");
    EXPECT_FALSE(wrong.ok());
    EXPECT_FALSE(wrong.walk({}, [](const Row&) { FAIL(); }));
    rt::TableReading missing(dir.file("missing.edb"), "");
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().empty());
    rt::TableReading reading(src, "pw");
    EXPECT_FALSE(reading.walk({{K::TextIs, "MISSING", "x", 0, {}, {}}}, [](const Row&) {}));
    EXPECT_FALSE(reading.error().empty());
}

// A reading reads the state the file is in as it starts, whatever changed the file since the last
// one: another connection's commit, another file renamed over it, bytes written into it past
// SQLite, or its removal. The first walk, narrowed by a key to one name, reads its pages into the
// connection's cache, which a later reading must not take for the file's content.
TEST_F(StoredCopies, AReadingAfterAChangeReadsTheNewStateWhateverMadeIt) {
    rt::declareKeyIndexes("src.edb", {{"KIND", "NO"}});
    auto walked = [&](const std::string& name) {
        std::vector<std::string> out;
        rt::TableReading reading(src, "pw");
        EXPECT_TRUE(reading.ok()) << reading.error();
        if (reading.ok())
            EXPECT_TRUE(reading.walk({{K::NumberIs, "KIND", {}, 1, {}, {}}, {K::TextIs, "NO", name, 0, {}, {}}},
                                     [&](const Row& row) { out.push_back(row.text("AMT")); }));
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(walked("LS1"), Names{"10.5"});

    ASSERT_TRUE(db.open(src, "pw") && db.append({"LS1", 1, rt::DateTime{}, 0.0, 2.0}));
    db.close(src);
    EXPECT_EQ(walked("LS1"), (Names{"10.5", "2"}));

    // A copy, changed and renamed over the file: the same structure, another file.
    const std::string other = dir.file("other.edb");
    std::filesystem::copy_file(src, other);
    ASSERT_TRUE(db.open(other, "pw") && db.append({"LS1", 1, rt::DateTime{}, 0.0, 7.0}));
    db.close(other);
    std::filesystem::rename(other, src);
    EXPECT_EQ(walked("LS1"), (Names{"10.5", "2", "7"}));

    // The same bytes with the name changed in the record and in the key, so that the header words
    // SQLite checks stay as they were; the time it was written is set apart from the last.
    std::string bytes;
    {
        std::ifstream in(src, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    int changed = 0;
    for (size_t at = bytes.find("LS1"); at != std::string::npos; at = bytes.find("LS1", at + 3), ++changed)
        bytes[at + 2] = '0';  // sorts where LS1 did, so the key stays in order
    ASSERT_GE(changed, 2);
    const auto written = std::filesystem::last_write_time(src);
    {
        std::fstream out(src, std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::last_write_time(src, written + std::chrono::seconds(2));
    EXPECT_EQ(walked("LS1"), Names{});
    EXPECT_EQ(walked("LS0"), (Names{"10.5", "2", "7"}));

    std::filesystem::remove(src);
    EXPECT_FALSE(rt::TableReading(src, "pw").ok());
    rt::declareKeyIndexes("src.edb", {});
}

// A reading that takes the connection the last one left still checks the password it is given,
// and a path spelt otherwise (a capital letter where the file has none, a "." part, '\\' for '/')
// reads the same file, on the last reading's connection or a new one.
TEST_F(StoredCopies, AReadingOnTheLastOnesConnectionChecksItsPasswordAndItsPath) {
    const auto names = [&](const std::string& path, const std::string& password) {
        std::vector<std::string> out;
        rt::TableReading reading(path, password);
        if (!reading.ok()) return std::vector<std::string>{reading.error()};
        EXPECT_TRUE(reading.walk({{K::TextIs, "NO", "LS1", 0, {}, {}}},
                                 [&](const Row& row) { out.push_back(row.text("NO")); }));
        return out;
    };
    using Names = std::vector<std::string>;
    const std::string folder = src.substr(0, src.rfind('/'));
    for (const std::string& path : {src, folder + "/SRC.edb", folder + "/./src.edb", folder + "\\src.edb"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(names(path, "pw"), Names{"LS1"});
        EXPECT_EQ(names(path, "not it"), Names{"密码错误"});
        EXPECT_EQ(names(path, ""), Names{"密码错误"});
        EXPECT_EQ(names(path, "pw"), Names{"LS1"});
    }
    EXPECT_EQ(names(folder + "/sub/../src.edb", "pw"), Names{"LS1"});
}

// A walk over some fields reads those fields of the file as the reading finds it: the lists of
// fields a reading made for its walks are not taken for another structure, here the same file
// with two fields renamed so that one's name now names the other.
TEST_F(StoredCopies, AWalkOverSomeFieldsReadsThemWhereTheFileHoldsThem) {
    const auto walked = [&](const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        rt::TableReading reading(src, "pw");
        EXPECT_TRUE(reading.ok()) << reading.error();
        EXPECT_TRUE(reading.walk({{K::DayBetween, "DAY", {}, 0, {2026, 1, 2}, {2026, 1, 2}}}, [&](const Row& row) {
            for (const std::string& f : fields) out.push_back(row.text(f));
        }, fields));
        return out;
    };
    using Texts = std::vector<std::string>;
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(walked({"NO"}), Texts{"LS2"});
        EXPECT_EQ(walked({"AMT", "NO"}), (Texts{"-3.25", "LS2"}));
        EXPECT_EQ(walked({"NO", "KIND"}), (Texts{"LS2", "20"}));
    }
    ASSERT_TRUE(db.open(src, "pw") && db.renameField("NO", "NR") && db.renameField("AMT", "NO"));
    db.close(src);
    EXPECT_EQ(walked({"NO"}), Texts{"-3.25"});
    EXPECT_EQ(walked({"NR", "NO"}), (Texts{"LS2", "-3.25"}));
    EXPECT_EQ(walked({"NO", "KIND"}), (Texts{"-3.25", "20"}));
    rt::TableReading reading(src, "pw");
    EXPECT_FALSE(reading.walk({}, [](const Row&) {}, {"NO", "AMT"}));
    EXPECT_EQ(reading.error(), "字段“AMT”不存在");
}

// A reading's copy of its file is the state the reading sees, a table of its own that opens with
// the file's password and takes nothing the file commits later; it replaces the table at its path
// and reads every stored test a reading of the file reads. A reading that failed gives no copy.
TEST_F(StoredCopies, AReadingsCopyHoldsTheStateItSawAndNothingLater) {
    const std::string copy = dir.file("copy.edb");
    ASSERT_TRUE(db.createTable(copy, kLayout) && db.open(copy, "") && db.append({"OLD", 1}));
    db.close(copy);
    const std::string state = testsupport::storedDump(src);
    {
        rt::TableReading reading(src, "pw");
        ASSERT_TRUE(reading.ok()) << reading.error();
        ASSERT_TRUE(reading.copyTo(copy)) << reading.error();
    }
    ASSERT_TRUE(db.open(src, "pw") && db.append({"NEW", 1}));
    db.close(src);
    EXPECT_EQ(testsupport::storedDump(copy), state);
    ASSERT_TRUE(db.open(copy, "pw")) << db.lastError();
    EXPECT_EQ(db.recordCount(), 9);
    db.close(copy);
    std::vector<std::string> days;
    rt::TableReading copied(copy, "pw");
    ASSERT_TRUE(copied.walk({{K::DayBetween, "DAY", {}, 0, {2026, 1, 2}, {2026, 1, 31}}},
                            [&](const Row& row) { days.push_back(row.text("NO")); }));
    EXPECT_EQ(days, (std::vector<std::string>{"LS2", "PF1", "L", "ls3"}));

    rt::TableReading wrong(src, "not it");
    EXPECT_FALSE(wrong.copyTo(dir.file("wrong.edb")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("wrong.edb")));
}

TEST_F(StoredCopies, ATextSortInsideSqliteEqualsTheRecordByRecordSort) {
    ASSERT_TRUE(db.open(src, "pw"));
    // Keys that tie, an empty key, Chinese in GBK order and capitals before small letters.
    ASSERT_TRUE(db.append({"LS1", 9, rt::DateTime{}, 9.0, 9.0, "tie"}));
    ASSERT_TRUE(db.append({"啊", 9, rt::DateTime{}, 9.0, 9.0, "gbk first"}));
    for (const std::vector<std::string>& fields : {std::vector<std::string>{}, std::vector<std::string>{"AMT", "NO"}}) {
        const std::string inside = dir.file("sorted_inside.edb"), byRecord = dir.file("sorted_by_record.edb");
        EXPECT_EQ(db.sortTo(inside, "NO", {}, fields), 11);
        EXPECT_EQ(db.sortTo(byRecord, "NO", [](const Row&) { return true; }, fields), 11);
        EXPECT_EQ(testsupport::storedDump(inside), testsupport::storedDump(byRecord));
    }
}

}  // namespace
