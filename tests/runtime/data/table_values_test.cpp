// Field kinds, write conversions, widths and the reads of every kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"
#include "support/raw_table_file.h"
#include "support/temp_dir.h"

namespace {

using rt::DateTime;
using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

// The order matters: tests address these fields by position from 1, and the raw SQL below names
// the stored columns f1 to f8 by the same positions. Moving an entry means changing the SQL and
// the positional rows too. The text width of 10 counts GBK bytes, so it holds five Chinese
// characters.
const std::vector<rt::FieldDef> kAllKinds = {
    {"名称", FieldKind::Text, 10}, {"数量", FieldKind::Int32},  {"金额", FieldKind::Double},
    {"单价", FieldKind::Single},   {"日期", FieldKind::DateTime}, {"有效", FieldKind::Logical},
    {"备注", FieldKind::Memo},     {"图样", FieldKind::ByteSet},
};

// Gives a test its own directory with one new, empty table of the eight kinds, already open in db.
// Members are destroyed in reverse order, so the session goes before the directory that holds its
// file.
class AllKinds : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can rely on an open
    // table.
    void SetUp() override {
        path = dir.file("kinds.edb");
        ASSERT_TRUE(db.createTable(path, kAllKinds)) << db.lastError();
        ASSERT_TRUE(db.open(path, ""));
    }
    testsupport::TempDir dir;
    std::string path;
    TableSession db;
};

TEST_F(AllKinds, MissingTrailingValuesTakeTheEmptyValueOfTheirKind) {
    // Three values for eight fields: the other five must be filled in by the append. A filled
    // number or logical field counts as a real 0 or 假, while date, memo and bytes come back as
    // empty.
    ASSERT_TRUE(db.append({"x", 2, 3.5}));
    struct Case {
        const char* field;
        std::string text;
        double number;
        bool empty;
    };
    const std::vector<Case> cases = {
        {"名称", "x", 0, false},    {"数量", "2", 2, false}, {"金额", "3.5", 3.5, false}, {"单价", "0", 0, false},
        {"日期", "", 0, true},      {"有效", "假", 0, false}, {"备注", "", 0, true},      {"图样", "", 0, true},
    };
    // Read back after a reopen, so what is checked is what the file holds.
    db.closeAll();
    // After opening, the session already stands on the one record, so the reads below need no move
    // first.
    ASSERT_TRUE(db.open(path, ""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Value v = db.read(c.field);
        EXPECT_EQ(v.text(), c.text);
        EXPECT_EQ(v.number(), c.number);
        EXPECT_EQ(v.isEmpty(), c.empty);
    }
    // Nine values for eight fields: the whole append is refused instead of dropping the extra one,
    // so the count stays at 1.
    EXPECT_FALSE(db.append({"a", 1, 2, 3, "2024-01-01", true, "m", Value(rt::Bytes{"b"}), "one too many"}));
    EXPECT_NE(db.lastError(), "");
    EXPECT_EQ(db.recordCount(), 1);
}

// The typed reads by position give what get() gives, field by field, for values of every kind
// and for stored values of another kind than their field's, in a walk of the session over some
// fields, in one over all of them and in a reading's walk.
TEST_F(AllKinds, ReadsByPositionGiveWhatGetGives) {
    // The three rows cover the cases that could differ between the two ways of reading: real
    // values, a row left wholly to the defaults, and negative, zero and explicitly empty values.
    ASSERT_TRUE(db.append({"甲乙", 2, 3.5, 1.25f, DateTime{2025, 5, 6, 0, 0, 0}, true, "长的备注", rt::Bytes{"ab"}}));
    ASSERT_TRUE(db.append({}));
    ASSERT_TRUE(db.append({"x", -7, -0.5, 0.0f, DateTime{}, false, "", rt::Bytes{}}));
    db.closeAll();
    // Stored values of other kinds, as another program may have left them in a file made before
    // the fields' kinds were declared, which its first open converts.
    testsupport::rawUntypedLayout(path);
    // One row gets a number in the text and memo fields and text in the numeric and logical ones.
    // The other gets an integer too large for 32 bits, a NULL in a Double field, and the bytes 61
    // 62 in a text field.
    testsupport::rawTableSql(path, "UPDATE \"data\" SET \"f1\"=12.5,\"f2\"='9',\"f3\"='4.25',\"f6\"='1',"
                                   "\"f7\"=3 WHERE \"__rid\"=3;"
                                   "UPDATE \"data\" SET \"f2\"=5000000000,\"f3\"=NULL,\"f1\"=X'6162' WHERE \"__rid\"=2");
    std::vector<std::string> names;
    for (const auto& f : kAllKinds) names.push_back(f.name);
    int rows = 0;
    // The comparison runs inside the walk, because that is where a Row can be read. Returning
    // false makes the counting calls match nothing, so they visit the rows and report 0.
    const auto same = [&](const Row& row) {
        ++rows;
        for (int pos = 1; pos <= static_cast<int>(kAllKinds.size()); ++pos) {
            SCOPED_TRACE(std::to_string(rows) + " " + kAllKinds[pos - 1].name);
            const Value v = row.get(pos);
            EXPECT_EQ(std::string(row.textAt(pos)), v.text());
            EXPECT_EQ(row.numberAt(pos), v.number());
            EXPECT_EQ(row.logicalAt(pos), v.logical());
        }
        // Positions outside 1 to 8 give the empty value of the type asked for; they are no
        // failure.
        EXPECT_EQ(row.textAt(0), "");
        EXPECT_EQ(row.numberAt(99), 0);
        return false;
    };
    ASSERT_TRUE(db.open(path, ""));
    // Names the fields to read, while the countWhere below names none; both must fill the same
    // eight positions.
    EXPECT_EQ(db.countWhereReading(names, same), 0);
    EXPECT_EQ(db.countWhere(same), 0);
    db.closeAll();
    rt::TableReading reading(path, "");
    ASSERT_TRUE(reading.ok()) << reading.error();
    // The lambda drops the result of same, since this walk has no use for a match. With an empty
    // field list the check still expects all eight positions to be readable.
    EXPECT_TRUE(reading.walk({}, [&](const Row& row) { same(row); }));
    // Three walks over three rows. Without this count, a walk that visited no row would pass
    // unnoticed.
    EXPECT_EQ(rows, 9);
}

// One record is written again and again, a field at a time, so a case sees only its own field's
// latest value. Order counts just for the last 金额 case, whose value is read again after the loop.
TEST_F(AllKinds, WritesConvertIntoTheFieldKind) {
    struct Case {
        const char* field;
        Value in;
        std::string text;  // read back as text
        double number;     // read back as number
    };
    // The width cuts by GBK bytes: 张三李四王五 is 12 bytes and keeps 10. Numbers going into Int32 are
    // cut toward zero, so -2.9 becomes -2. Text must be a number as a whole: "12abc" gives 0, not
    // 12, though a leading blank is accepted. A float 0.1f reaches a Double field as 0.1, without
    // the float's extra digits, and 是 does not count as true.
    const std::vector<Case> cases = {
        {"名称", "张三李四王五", "张三李四王", 0},  // 10 GBK bytes, cut on a character boundary
        {"名称", "ab张三李四王", "ab张三李四", 0},
        {"名称", "a ", "a ", 0},                   // trailing blanks are kept
        {"名称", 12.5, "12.5", 12.5},
        {"数量", 2.9, "2", 2},
        {"数量", -2.9, "-2", -2},
        {"数量", "12abc", "0", 0},
        {"数量", " 7", "7", 7},
        {"金额", "12abc", "0", 0},
        {"金额", 0.1f, "0.1", 0.1},
        {"金额", 1.00000001, "1.00000001", 1.00000001},  // last: checked against 1 below
        {"单价", 0.1, "0.1", 0.1f},
        {"有效", true, "真", 1},
        {"有效", "真", "真", 1},
        {"有效", "1", "真", 1},
        {"有效", "是", "假", 0},
        {"日期", "2024年4月5日", "2024年4月5日", 0},
        {"日期", "2024-04-05 09:05:00", "2024年4月5日 9:05:00", 0},
        {"日期", DateTime{2023, 12, 31}, "2023年12月31日", 0},
        {"日期", "", "", 0},
        {"备注", std::string(3000, 'm'), std::string(3000, 'm'), 0},
    };
    // replace writes to the current record, and a blank append both creates one and makes it
    // current.
    ASSERT_TRUE(db.appendBlank());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.text());
        // Must succeed even where text is cut or turns into 0. A bad number is stored as 0, unlike
        // a bad date, which fails the write.
        ASSERT_TRUE(db.replace({{c.field, c.in}})) << db.lastError();
        EXPECT_EQ(db.read(c.field).text(), c.text);
        // Exact comparison on purpose: the 单价 case expects the float 0.1f widened to double, which
        // is not equal to the double 0.1.
        EXPECT_EQ(db.read(c.field).number(), c.number);
    }
    // The loop has shown that 1.00000001 is stored unrounded. The tolerance therefore lies in
    // numEq, which treats it as equal to 1.
    EXPECT_TRUE(rt::numEq(db.read("金额").number(), 1));
}

// A date is stored as its ISO text, every part with its zeros, whatever the year's digits.
TEST_F(AllKinds, ADateIsStoredAsItsIsoText) {
    // The year 987 shows the padding to four digits. With a fixed width for each part, comparing
    // the texts gives the same order as comparing the times.
    const std::vector<std::pair<DateTime, std::string>> cases = {
        {{2024, 4, 5, 9, 5, 0}, "2024-04-05 09:05:00"},
        {{987, 1, 2, 3, 4, 5}, "0987-01-02 03:04:05"},
        {{2026, 12, 31, 23, 59, 59}, "2026-12-31 23:59:59"},
    };
    // The date is the fifth value, so it lands in column f5, which the query below reads.
    for (const auto& [date, text] : cases) ASSERT_TRUE(db.append({"d", 0, 0, 0, date})) << db.lastError();
    db.closeAll();
    std::vector<std::string> expected;
    for (const auto& c : cases) expected.push_back(c.second);
    EXPECT_EQ(testsupport::rawTableTexts(path, "SELECT f5 FROM data ORDER BY __rid"), expected);
}

TEST_F(AllKinds, AFailedWriteChangesNothing) {
    // This record is the state that the refused writes below must leave as it is.
    ASSERT_TRUE(db.append({"old", 1}));
    // All or nothing: the bad date stops the whole call, including the good field before it.
    EXPECT_FALSE(db.replace({{"名称", "new"}, {"日期", "明天"}}));
    EXPECT_NE(db.lastError().find("明天"), std::string::npos);
    EXPECT_EQ(db.read("名称").text(), "old");
    // By default an unknown name refuses the call as a whole, even though the valid field comes
    // first.
    EXPECT_FALSE(db.replace({{"名称", "new"}, {"没有", 1}}));
    EXPECT_EQ(db.read("名称").text(), "old");
    // Skip leaves out the names the table lacks.
    EXPECT_TRUE(db.replace({{"名称", "new"}, {"没有", 1}}, TableSession::Unknown::Skip));
    EXPECT_EQ(db.read("名称").text(), "new");
    // Month 13 makes the date unreadable, so no record is added, not even one with an empty date.
    EXPECT_FALSE(db.append({"x", 1, 2, 3, "2024年13月1日"}));
    EXPECT_EQ(db.recordCount(), 1);
}

// A code field 4 bytes wide and a name field 6 bytes wide, and a wider table to copy from.
class NarrowFields : public ::testing::Test {
protected:
    // The wide table lists NAME before CODE, the reverse of the narrow one, so copying must match
    // fields by name. Its texts overrun both: 张三李四 is 8 bytes against 6, and ABCDEF is 6 against
    // 4. The narrow table is opened last because the latest open decides which table the session
    // works on.
    void SetUp() override {
        path = dir.file("narrow.edb");
        ASSERT_TRUE(db.createTable(path, {{"CODE", FieldKind::Text, 4}, {"NAME", FieldKind::Text, 6}, {"N", FieldKind::Int32}}));
        wide = dir.file("wide.edb");
        ASSERT_TRUE(db.createTable(wide, {{"NAME", FieldKind::Text, 20}, {"CODE", FieldKind::Text, 20}}));
        ASSERT_TRUE(db.open(wide, ""));
        ASSERT_TRUE(db.append({"张三李四", "ABCDEF"}));
        ASSERT_TRUE(db.open(path, ""));
    }
    // Moves the session to the last record, so a caller that needs its old position must go back
    // to it. An empty table gives a marker that no stored record can be mistaken for, as those
    // contain a bar.
    std::string lastRecord() {
        if (!db.last())
            return "<none>";
        return db.read("CODE").text() + "|" + db.read("NAME").text();
    }
    testsupport::TempDir dir;
    std::string path, wide;
    TableSession db;
};

TEST_F(NarrowFields, EveryWriteSaysWhichFieldsItCut) {
    using Names = std::vector<std::string>;
    using Setter = std::variant<Value, rt::ValueRoutine>;
    // The cut names are expected in the field order of the table written to: the copies from the
    // wide table list CODE first although NAME comes first there.
    struct Case {
        const char* what;
        std::function<bool(TableSession&)> write;  // on the table holding one record A1|名称
        std::string stored;                         // CODE|NAME of the last record afterwards
        Names cut;
    };
    // In GBK a Chinese character takes two bytes. So "abc张三" needs 7 bytes against a width of 6,
    // and keeps "abc张", which is 5, because half of 三 is not stored.
    const std::vector<Case> cases = {
        {"append that fits", [](TableSession& d) { return d.append({"ABCD", "ab张三"}); }, "ABCD|ab张三", {}},
        {"append", [](TableSession& d) { return d.append({"ABCDE", "x"}); }, "ABCD|x", {"CODE"}},
        {"append cutting two", [](TableSession& d) { return d.append({"ABCDE", "张三李四"}); }, "ABCD|张三李",
         {"CODE", "NAME"}},
        // The half of 三 that would fit is dropped, not written as a broken byte.
        {"half a character", [](TableSession& d) { return d.append({"A", "abc张三"}); }, "A|abc张", {"NAME"}},
        {"replace", [](TableSession& d) { return d.replace({{"NAME", "张三李四"}, {"CODE", "B"}}); }, "B|张三李",
         {"NAME"}},
        {"replaceAt", [](TableSession& d) { return d.replaceAt({{1, "ABCDEF"}}); }, "ABCD|名称", {"CODE"}},
        {"overwrite", [](TableSession& d) { return d.overwrite({Value("123456"), std::nullopt}); }, "1234|名称",
         {"CODE"}},
        {"replaceWhere",
         [](TableSession& d) {
             // The value is worked out from the row's old NAME: 4 bytes plus 10 more make 14, cut
             // to the 6 of 名称很. A computed value thus passes through the same cut as a given one.
             auto longer = [](const Row& r) { return Value(r.text("NAME") + "很长的名字"); };
             // The empty condition selects every record, here just one. The explicit Setter
             // wrapping picks the routine alternative of the variant.
             return d.replaceWhere({}, {{"NAME", Setter(rt::ValueRoutine(longer))}}) == 1;
         },
         "A1|名称很", {"NAME"}},
        {"appendFrom", [this](TableSession& d) { return d.appendFrom(wide) == 1; }, "ABCD|张三李", {"CODE", "NAME"}},
        {"appendCurrentOf",
         [this](TableSession& d) { return d.open(wide, "") && d.open(path, "") && d.appendCurrentOf(wide); },
         "ABCD|张三李", {"CODE", "NAME"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The session may stand on another table after a case, so the narrow one is made current
        // again. The empty call after it clears the records, which the case expecting exactly one
        // replaced record depends on.
        ASSERT_TRUE(db.open(path, ""));
        ASSERT_TRUE(db.empty());
        ASSERT_TRUE(db.append({"A1", "名称", 1}));
        ASSERT_TRUE(c.write(db)) << db.lastError();
        EXPECT_EQ(db.lastCutFields(), c.cut);
        EXPECT_EQ(db.lastWriteCut(), !c.cut.empty());
        EXPECT_EQ(lastRecord(), c.stored);
    }
}

TEST_F(NarrowFields, TheCutReportLastsUntilTheNextWrite) {
    using Names = std::vector<std::string>;
    // Five bytes for a field of 4. Later steps repeat this append to set the report again before
    // testing what clears it.
    ASSERT_TRUE(db.append({"ABCDE"}));
    EXPECT_EQ(lastRecord(), "ABCD|");  // reads leave the report alone
    EXPECT_EQ(db.lastCutFields(), Names{"CODE"});
    ASSERT_TRUE(db.append({"A"}));
    EXPECT_FALSE(db.lastWriteCut());

    // A write that fails wrote nothing, so it cut nothing either.
    ASSERT_TRUE(db.append({"ABCDE"}));
    // The append just before set the report, so the false below shows that the refused call
    // cleared it. Without that step the check would prove nothing.
    EXPECT_FALSE(db.append({"ABCDE", "x", 1, "one too many"}));
    EXPECT_FALSE(db.lastWriteCut());
    ASSERT_TRUE(db.append({"ABCDE"}));
    // The overlong CODE comes before the unknown name, yet it is not reported, because the call as
    // a whole wrote nothing.
    EXPECT_FALSE(db.replace({{"CODE", "ABCDE"}, {"NOSUCH", 1}}));
    EXPECT_FALSE(db.lastWriteCut());
    EXPECT_EQ(lastRecord(), "ABCD|");
    ASSERT_TRUE(db.append({"ABCDE"}));
    // Deleting a record counts as a write too and clears the report.
    ASSERT_TRUE(db.deleteCurrent());
    EXPECT_FALSE(db.lastWriteCut());
}

// A write that fails in the file itself (here: another program replaced it) adds no record and
// changes none, neither on disk nor in what the session shows.
TEST_F(NarrowFields, AFailedWriteLeavesNoPartOfARecord) {
    ASSERT_TRUE(db.append({"A1", "名称", 1}));
    std::string replacement = dir.file("replacement.edb");
    {
        // The scope ends this session before its file is renamed below.
        TableSession other;
        ASSERT_TRUE(other.createTable(replacement, {{"CODE", FieldKind::Text, 4}}));
    }
    std::string moved = dir.file("moved.edb");
    // The session keeps the original open while the path comes to name another file with a single
    // field. Both renames are needed: the first keeps the original for the check at the end, the
    // second puts the stranger in its place.
    ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
    ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
    EXPECT_FALSE(db.append({"B2", "新", 2}));
    EXPECT_FALSE(db.lastWriteCut());
    EXPECT_EQ(db.recordCount(), 1);
    // The session goes on showing the record it had, not the replacement's contents or the refused
    // one.
    EXPECT_EQ(lastRecord(), "A1|名称");
    EXPECT_FALSE(db.replace({{"CODE", "C3"}, {"NAME", "改"}}));
    EXPECT_EQ(lastRecord(), "A1|名称");
    db.closeAll();
    TableSession check;
    // A second session reads the original under its new name, so the check rests on the disk and
    // not on what the first session remembers.
    ASSERT_TRUE(check.open(moved, ""));
    EXPECT_EQ(check.recordCount(), 1);
    EXPECT_EQ(check.read("CODE").text(), "A1");
    EXPECT_EQ(check.read("NAME").text(), "名称");
}

TEST_F(AllKinds, OverwriteWritesByPositionAndKeepsGaps) {
    ASSERT_TRUE(db.append({"a", 5, 6.5}));
    // An entry without a value leaves its field alone, so 数量 keeps 5 between two changed
    // neighbours.
    ASSERT_TRUE(db.overwrite({Value("b"), std::nullopt, Value(7.0)}));
    EXPECT_EQ(db.read(1).text(), "b");
    EXPECT_EQ(db.read(2).integer(), 5);
    EXPECT_EQ(db.read(3).number(), 7);
    // Nine entries for eight fields are refused, as append does with too many values.
    EXPECT_FALSE(db.overwrite(std::vector<std::optional<Value>>(9, Value("x"))));
}

TEST_F(AllKinds, StructureReadsAndCaseInsensitiveNames) {
    EXPECT_EQ(db.fieldCount(), 8);
    EXPECT_EQ(db.fieldName(1), "名称");
    EXPECT_EQ(db.fieldKind(1), FieldKind::Text);
    EXPECT_EQ(db.fieldWidth(1), 10);
    // Pins the numbers behind Memo and DateTime, so renumbering the enum fails here. The kind can
    // be asked by name or by position.
    EXPECT_EQ(static_cast<int>(db.fieldKind("备注")), 12);
    EXPECT_EQ(static_cast<int>(db.fieldKind(5)), 8);
    EXPECT_TRUE(db.hasField("金额"));
    // Reserved column names are not shown as fields; createTable refuses this one as well.
    EXPECT_FALSE(db.hasField("__del"));
    // A position past the last field gives an empty name and sets the error text, where the typed
    // row reads simply return an empty value.
    EXPECT_EQ(db.fieldName(9), "");
    EXPECT_NE(db.lastError(), "");

    TableSession other;
    std::string p = dir.file("mixed.edb");
    ASSERT_TRUE(other.createTable(p, {{"K401数量", FieldKind::Double}, {"Code", FieldKind::Text, 6}}));
    ASSERT_TRUE(other.open(p, ""));
    ASSERT_TRUE(other.append({3.0, "c1"}));
    // Letters match without regard to case even when mixed with Chinese characters in one name.
    EXPECT_EQ(other.read("k401数量").number(), 3);
    EXPECT_EQ(other.read("CODE").text(), "c1");
    EXPECT_TRUE(other.hasField("code"));
    EXPECT_TRUE(other.renameField("code", "编号"));
    EXPECT_EQ(other.read("编号").text(), "c1");
    // The new name already belongs to the other field, so the rename is refused.
    EXPECT_FALSE(other.renameField("编号", "K401数量"));
    other.closeAll();
    // Reopening shows that the rename reached the file and did not just change the session's list.
    ASSERT_TRUE(other.open(p, ""));
    EXPECT_EQ(other.fieldName(2), "编号");
}

TEST(TableCreate, BadStructuresAreRefused) {
    testsupport::TempDir dir;
    TableSession db;
    struct Case {
        const char* what;
        std::vector<rt::FieldDef> fields;
    };
    // Names must be present, differ by more than case and not be reserved. The cast makes a kind
    // that is none of the declared ones, which the compiler cannot catch.
    const std::vector<Case> cases = {
        {"no fields", {}},
        {"empty name", {{"", FieldKind::Text, 4}}},
        {"duplicate by case", {{"Code", FieldKind::Text, 4}, {"CODE", FieldKind::Int32}}},
        {"reserved", {{"__del", FieldKind::Int32}}},
        {"unknown kind", {{"A", static_cast<FieldKind>(5)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(db.createTable(dir.file("bad.edb"), c.fields));
        EXPECT_NE(db.lastError(), "");
    }
    // The missing folders are not created on the way; the call fails.
    EXPECT_FALSE(db.createTable(dir.file("no/such/folder/t.edb"), {{"A", FieldKind::Int32}}));
    // A field name with quotes and brackets is only data.
    std::string p = dir.file("odd.edb");
    ASSERT_TRUE(db.createTable(p, {{"a\"b]; DROP TABLE data;--", FieldKind::Text, 20}}));
    ASSERT_TRUE(db.open(p, ""));
    ASSERT_TRUE(db.append({"v"}));
    // Only the letters change case here, so the lookup must fold them and leave the quote, bracket
    // and semicolon as they are.
    EXPECT_EQ(db.read("A\"B]; DROP TABLE DATA;--").text(), "v");
}

TEST(TableIndexes, SeekFindsTheFirstMatchInTableOrderAndNeverReorders) {
    testsupport::TempDir dir;
    TableSession db;
    std::string p = dir.file("goods.edb");
    ASSERT_TRUE(db.createTable(p, {{"CODE", FieldKind::Text, 8}, {"PRICE", FieldKind::Double}, {"DAY", FieldKind::DateTime}}));
    ASSERT_TRUE(db.open(p, ""));
    ASSERT_TRUE(db.append({"B", 2.0, "2024-04-05 10:00:00"}));
    ASSERT_TRUE(db.append({"A", 1.0, "2024-04-06"}));
    ASSERT_TRUE(db.append({"B", 3.0, "2024-04-05"}));
    // Chosen to be nearly a duplicate twice over: its code differs from B by case alone, and its
    // price equals 1.0 within the tolerance of number comparison.
    ASSERT_TRUE(db.append({"b", 1.00000001, "2024-04-07"}));
    ASSERT_TRUE(db.createIndex(dir.file("goodsCode.enx"), "CODE"));
    ASSERT_TRUE(db.createIndex(dir.file("goodsPrice.enx"), "PRICE"));
    ASSERT_TRUE(db.createIndex(dir.file("goodsDay.enx"), "DAY"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("goodsCode.enx")));

    struct Case {
        const char* index;
        Value key;
        int record;  // 0: miss
    };
    // Where several records match, the first in the table wins: "B" finds 1 and not 3, and 1.0
    // finds 2 although record 4 is equal within the tolerance. Text keys respect case and trailing
    // blanks. Date keys compare the day alone, so 23:00 finds the record of 10:00, and a text key
    // is converted to a date first.
    const std::vector<Case> cases = {
        {"goodsCode", "B", 1}, {"goodsCode", "b", 4}, {"goodsCode", "C", 0}, {"goodsCode", "B ", 0},
        {"goodsPrice", 1.0, 2}, {"goodsPrice", 3.00000001, 3}, {"goodsPrice", 1.5, 0},
        {"goodsDay", DateTime{2024, 4, 5, 23, 0, 0}, 1}, {"goodsDay", "2024年4月7日", 4}, {"goodsDay", "2024-04-08", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.key.text());
        // An index is selected by its file's name without folder or extension.
        ASSERT_TRUE(db.setIndex(c.index));
        EXPECT_EQ(db.seek(c.key), c.record != 0);
        if (c.record) {
            EXPECT_EQ(db.recordNumber(), c.record);
        } else {
            // A miss does not leave the session on the old record, so code that reads after a seek
            // must check the result.
            EXPECT_TRUE(db.isPastEnd());
        }
    }
    // Navigation stays in table order while an index is current.
    ASSERT_TRUE(db.setIndex("goodsCode"));
    std::string order;
    // Index order would put A first; the expected BABb is the order of the appends.
    for (bool ok = db.first(); ok; ok = db.next())
        order += db.read("CODE").text();
    EXPECT_EQ(order, "BABb");
    // Removing the first B moves later records down by one. The seek must now find the B priced 3,
    // and the small b becomes record 3, as the end of the test expects.
    ASSERT_EQ(db.deleteWhere([](const Row& r) { return r.recordNumber() == 1; }), 1);
    ASSERT_TRUE(db.seek("B"));
    EXPECT_EQ(db.read("PRICE").number(), 3);
    EXPECT_TRUE(db.reindex());
    EXPECT_FALSE(db.setIndex("nosuch"));

    // Reopening with a missing marker brings it back; the index is still there.
    db.closeAll();
    std::filesystem::remove(dir.file("goodsCode.enx"));
    // The index file is passed to open, which also makes it current: the seek below works without
    // a setIndex.
    ASSERT_TRUE(db.open(p, "", {dir.file("goodsCode.enx")}));
    EXPECT_TRUE(std::filesystem::exists(dir.file("goodsCode.enx")));
    EXPECT_TRUE(db.seek("b"));
    EXPECT_EQ(db.recordNumber(), 3);
}

TEST(TableValue, ReadsConvertBetweenTypes) {
    struct Case {
        const char* what;
        Value v;
        std::string text;
        double number;
        int integer;
        bool logical;
        bool empty;
    };
    // A grouping comma makes text no number, so "1,234.50" gives 0. Text is true for 真 and not for
    // a nonzero number, while a real number is true when nonzero. 5000000000 does not fit an int
    // and is held at 2147483647. False is a value and not empty, but a null date is empty. The
    // bytes are built with a length, since a plain literal would end at the zero byte.
    const std::vector<Case> cases = {
        {"nothing", Value(), "", 0, 0, false, true},
        {"text number", Value(" 12.5"), " 12.5", 12.5, 12, false, false},
        {"money text", Value("1,234.50"), "1,234.50", 0, 0, false, false},
        {"true text", Value("真"), "真", 0, 0, true, false},
        {"negative", Value(-2.5), "-2.5", -2.5, -2, true, false},
        {"single", Value(0.1f), "0.1", 0.1f, 0, true, false},
        {"false", Value(false), "假", 0, 0, false, false},
        {"size", Value(std::size_t{7}), "7", 7, 7, true, false},
        {"big", Value(5000000000LL), "5000000000", 5e9, 2147483647, true, false},
        {"date", Value(DateTime{2024, 4, 5, 9, 5, 0}), "2024年4月5日 9:05:00", 0, 0, false, false},
        {"null date", Value(DateTime{}), "", 0, 0, false, true},
        {"bytes", Value(rt::Bytes{std::string("\x01\x00", 2)}), std::string("\x01\x00", 2), 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.v.text(), c.text);
        EXPECT_EQ(c.v.number(), c.number);
        EXPECT_EQ(c.v.integer(), c.integer);
        EXPECT_EQ(c.v.logical(), c.logical);
        EXPECT_EQ(c.v.isEmpty(), c.empty);
    }
    EXPECT_EQ(Value("2024-04-05").date(), (DateTime{2024, 4, 5}));
    // The time of day is ignored, so 23:00 on the last day still lies within a range that ends at
    // that day's midnight.
    EXPECT_TRUE(rt::dayInRange(DateTime{2024, 4, 5, 23}, DateTime{2024, 4, 5}, DateTime{2024, 4, 5}));
    EXPECT_FALSE(rt::dayInRange(DateTime{2024, 4, 6}, DateTime{}, DateTime{2024, 4, 5}));
    EXPECT_TRUE(rt::bytePrefix("张三丰", "张三"));
    // Trailing blanks count, in line with the index seek that misses on "B ".
    EXPECT_FALSE(rt::textEq("a", "a "));
}

TEST(TableCollation, GbkOrderWithForeignCharactersLast) {
    // Compares the keys and not the texts, because UTF-8 byte order differs from GBK order.
    auto less = [](const char* a, const char* b) { return rt::gbkSortKey(a) < rt::gbkSortKey(b); };
    EXPECT_TRUE(less("", "a"));
    EXPECT_TRUE(less("A", "a"));
    EXPECT_TRUE(less("z", "啊"));
    // These three follow their GBK codes, which for common characters run by pinyin: a, bei,
    // zhong.
    EXPECT_TRUE(less("啊", "北"));
    EXPECT_TRUE(less("北", "中"));
    EXPECT_TRUE(less("中", "😀"));     // outside GBK: after every GBK character
    EXPECT_TRUE(less("齄", "😀"));
    // Characters outside GBK still need distinct, ordered keys, or sorting them would be
    // arbitrary.
    EXPECT_TRUE(less("😀", "😁"));
    EXPECT_TRUE(less("北京", "北京 "));
}

}  // namespace
