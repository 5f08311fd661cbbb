// A table file made with untyped columns is converted to the typed layout the first time it is
// opened, by whatever opens it: each stored value becomes what its field read it as, the marks,
// ids, structure, password and indexes stay, and a file that cannot be read whole is refused and
// left as it was.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "support/raw_table_file.h"
#include "support/temp_dir.h"

namespace {

using rt::Bytes;
using rt::DateTime;
using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

const std::vector<rt::FieldDef> kAllKinds = {
    {"T", FieldKind::Text, 10}, {"M", FieldKind::Memo},     {"I", FieldKind::Int32},    {"D", FieldKind::Double},
    {"S", FieldKind::Single},   {"L", FieldKind::Logical}, {"DT", FieldKind::DateTime}, {"B", FieldKind::ByteSet},
};

// A value another program may have left in every field of a record, and what each field read it
// as before the conversion.
struct Odd {
    const char* stored;  // as SQL
    std::string text;    // a text or memo field
    int integer;
    double real;
    float single;
    bool logical;
    DateTime date;
    std::string bytes;
};

const float kInfinity = std::numeric_limits<float>::infinity();

const std::vector<Odd>& oddValues() {
    static const std::vector<Odd> odd = {
        {"NULL", "", 0, 0, 0, false, {}, ""},
        {"-0.0", "0.0", 0, 0, 0, false, {}, "0.0"},
        {"2.5", "2.5", 2, 2.5, 2.5f, true, {}, "2.5"},
        {"2.9999999", "2.9999999", 2, 2.9999999, static_cast<float>(2.9999999), true, {}, "2.9999999"},
        // Held to the int range; a logical reads the low 32 bits, which are none here.
        {"5000000000", "5000000000", INT_MAX, 5e9, 5e9f, true, {}, "5000000000"},
        {"4294967296", "4294967296", INT_MAX, 4294967296.0, 4294967296.0f, false, {}, "4294967296"},
        {"-1e300", "-1.0e+300", INT_MIN, -1e300, -kInfinity, false, {}, "-1.0e+300"},
        // A text is read as the number it begins with.
        {"'  12'", "  12", 12, 12, 12, true, {}, "  12"},
        {"'12abc'", "12abc", 12, 12, 12, true, {}, "12abc"},
        {"'1e3'", "1e3", 1, 1000, 1000, true, {}, "1e3"},
        {"'abc'", "abc", 0, 0, 0, false, {}, "abc"},
        {"'真'", "真", 0, 0, 0, false, {}, "真"},
        {"'甲乙丙丙丁戊己庚辛壬'", "甲乙丙丙丁戊己庚辛壬", 0, 0, 0, false, {}, "甲乙丙丙丁戊己庚辛壬"},
        // A date is a text whose digits stand where those of "2024-04-05 09:05:00" do.
        {"'2024-04-05 09:05:00'", "2024-04-05 09:05:00", 2024, 2024, 2024, true, {2024, 4, 5, 9, 5, 0},
         "2024-04-05 09:05:00"},
        {"'2024/04/05 09:05:00xyz'", "2024/04/05 09:05:00xyz", 2024, 2024, 2024, true, {2024, 4, 5, 9, 5, 0},
         "2024/04/05 09:05:00xyz"},
        {"'2024-04-05'", "2024-04-05", 2024, 2024, 2024, true, {}, "2024-04-05"},
        {"20240405", "20240405", 20240405, 20240405, 20240405.0f, true, {}, "20240405"},
        {"'9223372036854775807'", "9223372036854775807", INT_MAX, 9223372036854775807.0, 9223372036854775807.0f, true,
         {9223, 72, 36, 54, 75, 7}, "9223372036854775807"},
        // Digits out of place gave parts no date has (a month of -156); such a value is no date now.
        {"'2024- 4- 5 09:05:00'", "2024- 4- 5 09:05:00", 2024, 2024, 2024, true, {}, "2024- 4- 5 09:05:00"},
        {"'0000-05-03 00:00:00'", "0000-05-03 00:00:00", 0, 0, 0, false, {}, "0000-05-03 00:00:00"},
        // Bytes are read as their text.
        {"X'3132'", "12", 12, 12, 12, true, {}, "12"},
        {"X'00'", std::string(1, '\0'), 0, 0, 0, false, {}, std::string(1, '\0')},
        {"CAST('甲' AS BLOB)", "甲", 0, 0, 0, false, {}, "甲"},
    };
    return odd;
}

// What every field of the record of `odd` reads as.
std::vector<Value> readAs(const Odd& odd) {
    return {Value(odd.text),   Value(odd.text),    Value(odd.integer), Value(odd.real),
            Value(odd.single), Value(odd.logical), Value(odd.date),    Value(Bytes{odd.bytes})};
}

// A file of the untyped layout with a record per odd value, every field holding it, then a record
// the program wrote; a password and an index file when asked.
std::string oddFile(const testsupport::TempDir& dir, const std::string& name, const std::string& password = "") {
    const std::string path = dir.file(name);
    {
        TableSession s;
        EXPECT_TRUE(s.createTable(path, kAllKinds));
        EXPECT_TRUE(s.open(path, ""));
        for (size_t i = 0; i < oddValues().size(); ++i) EXPECT_TRUE(s.appendBlank());
        EXPECT_TRUE(s.append({"plain", "memo", 7, 2.25, 1.5f, true, DateTime{2023, 1, 2, 3, 4, 5}, Bytes{"xy"}}));
        if (!password.empty()) EXPECT_TRUE(s.setPassword(password));
    }
    testsupport::rawUntypedLayout(path);
    std::string sql;
    for (size_t i = 0; i < oddValues().size(); ++i) {
        std::string set;
        for (size_t f = 1; f <= kAllKinds.size(); ++f)
            set += std::string(f > 1 ? "," : "") + "\"f" + std::to_string(f) + "\"=" + oddValues()[i].stored;
        sql += "UPDATE \"data\" SET " + set + " WHERE \"__rid\"=" + std::to_string(i + 1) + ";";
    }
    testsupport::rawTableSql(path, sql);
    EXPECT_EQ(testsupport::rawTableLayout(path), "untyped");
    return path;
}

std::vector<std::vector<Value>> expectedRecords() {
    std::vector<std::vector<Value>> out;
    for (const Odd& odd : oddValues()) out.push_back(readAs(odd));
    out.push_back({Value("plain"), Value("memo"), Value(7), Value(2.25), Value(1.5f), Value(true),
                   Value(DateTime{2023, 1, 2, 3, 4, 5}), Value(Bytes{"xy"})});
    return out;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> leftBeside(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TableConversion, EveryValueReadsAfterTheConversionAsItReadBefore) {
    testsupport::TempDir dir;
    const std::string path = oddFile(dir, "odd.edb");
    const std::vector<std::vector<Value>> expected = expectedRecords();

    TableSession s;
    ASSERT_TRUE(s.open(path, "")) << s.lastError();
    EXPECT_EQ(testsupport::rawTableLayout(path), "typed");
    ASSERT_EQ(s.recordCount(), static_cast<int>(expected.size()));
    // The cursor's reads, a walk's rows (over every field and over a few), and a reading's walk.
    for (int n = 1; n <= s.recordCount(); ++n) {
        ASSERT_TRUE(s.gotoRecord(n));
        for (int f = 1; f <= static_cast<int>(kAllKinds.size()); ++f) {
            SCOPED_TRACE(std::string(n <= static_cast<int>(oddValues().size()) ? oddValues()[n - 1].stored : "plain") +
                         " in " + kAllKinds[f - 1].name);
            EXPECT_EQ(s.read(f), expected[n - 1][f - 1]);
        }
    }
    const auto sameRow = [&](const Row& row, const std::vector<int>& fields) {
        const std::vector<Value>& want = expected[static_cast<size_t>(row.recordNumber() - 1)];
        for (size_t k = 0; k < fields.size(); ++k) {
            const int pos = static_cast<int>(k) + 1;
            const Value& v = want[static_cast<size_t>(fields[k] - 1)];
            SCOPED_TRACE(std::to_string(row.recordNumber()) + " " + kAllKinds[fields[k] - 1].name);
            EXPECT_EQ(row.get(pos), v);
            EXPECT_EQ(std::string(row.textAt(pos)), v.text());
            EXPECT_EQ(row.numberAt(pos), v.number());
            EXPECT_EQ(row.logicalAt(pos), v.logical());
        }
    };
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.countWhere([&](const Row& row) {
        sameRow(row, all);
        return true;
    }), static_cast<int>(expected.size()));
    EXPECT_EQ(s.countWhereReading({"L", "I", "DT"}, [&](const Row& row) {
        sameRow(row, {6, 3, 7});
        return true;
    }), static_cast<int>(expected.size()));
    s.closeAll();
    rt::TableReading reading(path, "");
    ASSERT_TRUE(reading.ok()) << reading.error();
    int walked = 0;
    EXPECT_TRUE(reading.walk({}, [&](const Row& row) {
        ++walked;
        sameRow(row, all);
    }));
    EXPECT_EQ(walked, static_cast<int>(expected.size()));
}

// Records deleted and not yet packed stay deleted, and a mark no program writes (neither 0 nor 1)
// stays what it was: no live record, none a recall brings back, one a pack removes.
TEST(TableConversion, MarksStayWhatTheyWere) {
    testsupport::TempDir dir;
    const std::string path = dir.file("marks.edb");
    {
        TableSession s;
        ASSERT_TRUE(s.createTable(path, {{"N", FieldKind::Int32}}));
        ASSERT_TRUE(s.open(path, ""));
        for (int n = 1; n <= 5; ++n) ASSERT_TRUE(s.append({n}));
    }
    testsupport::rawUntypedLayout(path);
    testsupport::rawTableSql(path, "UPDATE \"data\" SET \"__del\"=1 WHERE \"__rid\"=2;"
                                   "UPDATE \"data\" SET \"__del\"=1.0 WHERE \"__rid\"=3;"
                                   "UPDATE \"data\" SET \"__del\"='x' WHERE \"__rid\"=4;");
    TableSession s;
    ASSERT_TRUE(s.open(path, "")) << s.lastError();
    const auto numbers = [&] {
        std::vector<int> out;
        s.countWhere([&](const Row& r) {
            out.push_back(r.integer("N"));
            return false;
        });
        return out;
    };
    EXPECT_EQ(numbers(), (std::vector<int>{1, 5}));
    EXPECT_EQ(s.recallWhere({}), 2);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 5}));
    ASSERT_TRUE(s.pack());
    s.closeAll();
    EXPECT_EQ(testsupport::rawTableTexts(path, "SELECT \"f1\" FROM \"data\" ORDER BY \"__rid\""),
              (std::vector<std::string>{"1", "2", "3", "5"}));
}

// The converted file is the old one in the typed layout: its ids (so its order), its structure,
// its password, the indexes of its index files and the keys declared for its name, its memo
// marker and its page size; and it is converted once.
TEST(TableConversion, TheFileKeepsWhatItHadAndIsConvertedOnce) {
    testsupport::TempDir dir;
    const std::string path = dir.file("kept.edb");
    rt::declareKeyIndexes("kept.edb", {{"I", "T"}});
    {
        TableSession s;
        ASSERT_TRUE(s.createTable(path, kAllKinds, rt::FileLayout::Bulk));
        ASSERT_TRUE(s.open(path, ""));
        for (int n = 1; n <= 6; ++n) ASSERT_TRUE(s.append({std::to_string(n), "", n}));
        ASSERT_TRUE(s.setPassword("pw"));
        ASSERT_TRUE(s.createIndex(dir.file("byi.enx"), "I"));
        ASSERT_EQ(s.deleteWhere([](const Row& r) { return r.integer("I") % 2 == 0; }), 3);
        ASSERT_TRUE(s.pack());
        ASSERT_TRUE(s.append({"7", "", 7}));
    }
    testsupport::rawUntypedLayout(path);
    testsupport::rawTableSql(path, "DROP INDEX \"key_2_0\"");
    const std::vector<std::string> ids = {"1", "3", "5", "6"};
    ASSERT_EQ(testsupport::rawTableTexts(path, "SELECT \"__rid\" FROM \"data\""), ids);
    {
        TableSession s;
        EXPECT_FALSE(s.open(path, "wrong"));
        EXPECT_EQ(testsupport::rawTableLayout(path), "untyped");  // refused before it is converted
        ASSERT_TRUE(s.open(path, "pw", {dir.file("byi.enx")})) << s.lastError();
        EXPECT_EQ(s.fieldWidth(1), 10);
        EXPECT_EQ(s.fieldKind(8), FieldKind::ByteSet);
        ASSERT_TRUE(s.seek(5));
        EXPECT_EQ(s.read("T").text(), "5");
    }
    rt::declareKeyIndexes("kept.edb", {});
    EXPECT_EQ(testsupport::rawTableTexts(path, "SELECT \"__rid\" FROM \"data\""), ids);
    EXPECT_EQ(testsupport::rawTableIndexes(path), (std::vector<std::string>{"ix_byi", "key_2_0"}));
    EXPECT_EQ(testsupport::rawTableTexts(path, "PRAGMA page_size"), std::vector<std::string>{"65536"});
    EXPECT_NE(testsupport::rawTableTexts(path, "SELECT sql FROM sqlite_master WHERE name='data'")[0].find("STRICT"),
              std::string::npos);
    EXPECT_TRUE(rt::exists(dir.file("kept.edt")));
    // Opened again, it is read as it is.
    const std::string stamp = rt::tableFileStamp(path);
    {
        TableSession s;
        ASSERT_TRUE(s.open(path, "pw"));
        rt::TableReading reading(path, "pw");
        ASSERT_TRUE(reading.ok());
    }
    EXPECT_EQ(rt::tableFileStamp(path), stamp);
}

// Whatever opens an untyped file first converts it: a session, a reading, a transaction naming it
// among others, and a copy reading it as its source.
TEST(TableConversion, EveryRoadToTheRecordsConvertsTheFileFirst) {
    testsupport::TempDir dir;
    const std::vector<std::vector<Value>> expected = expectedRecords();
    const auto records = [&](const std::string& path) {
        std::vector<std::vector<Value>> out;
        TableSession s;
        EXPECT_TRUE(s.open(path, "")) << s.lastError();
        s.countWhere([&](const Row& row) {
            out.emplace_back();
            for (int f = 1; f <= static_cast<int>(kAllKinds.size()); ++f) out.back().push_back(row.get(f));
            return false;
        });
        return out;
    };
    struct Road {
        const char* what;
        std::function<bool(const std::string& source)> open;
    };
    const std::string target = dir.file("target.edb");
    const auto emptyTarget = [&] {
        TableSession s;
        return s.createTable(target, kAllKinds);
    };
    const std::vector<Road> roads = {
        {"a reading", [](const std::string& source) { return rt::TableReading(source, "").ok(); }},
        {"a transaction",
         [&](const std::string& source) {
             TableSession s;
             if (!emptyTarget()) return false;
             rt::TableTransaction tx = s.transaction({target, source});
             return tx.active() && s.open(source, "") && s.recordCount() == static_cast<int>(expected.size()) &&
                    tx.commit();
         }},
        {"a copy record by record",
         [&](const std::string& source) {
             TableSession s;
             return emptyTarget() && s.open(target, "") &&
                    s.appendFrom(source, [](const Row& r) { return r.text("T") != "x"; }) ==
                        static_cast<int>(expected.size());
         }},
        {"a copy inside SQLite",
         [&](const std::string& source) {
             TableSession s;
             return emptyTarget() && s.open(target, "") &&
                    s.appendPassing(source, {}) == static_cast<int>(expected.size()) &&
                    records(target) == expected;
         }},
        {"a new table built from it",
         [&](const std::string& source) {
             TableSession s;
             return s.buildFromPassing(target, kAllKinds, rt::FileLayout::Standard, "", {{source, {}, {}, -1}}) ==
                        static_cast<int>(expected.size()) &&
                    records(target) == expected;
         }},
    };
    for (size_t i = 0; i < roads.size(); ++i) {
        SCOPED_TRACE(roads[i].what);
        const std::string source = oddFile(dir, "source" + std::to_string(i) + ".edb");
        EXPECT_TRUE(roads[i].open(source));
        EXPECT_EQ(testsupport::rawTableLayout(source), "typed");
        EXPECT_EQ(records(source), expected);
    }
}

// A wrong password is refused before anything is written to the file, by whatever opens it: an
// untyped file stays unconverted, and a typed one that lacks a key index declared for its name
// does not get it, byte for byte as it was with nothing beside it.
TEST(TableConversion, AWrongPasswordIsRefusedBeforeTheFileIsWritten) {
    testsupport::TempDir dir;
    const std::string target = dir.file("out/target.edb");
    ASSERT_TRUE(rt::createFolder(dir.file("out")));
    // A target with the wrong password, which the copies read their source with.
    const auto wrongTarget = [&] {
        TableSession s;
        return s.createTable(target, kAllKinds) && s.open(target, "") && s.setPassword("wrong") &&
               s.open(target, "wrong");
    };
    struct Road {
        const char* what;
        std::function<bool(TableSession& s, const std::string& source)> open;
    };
    const std::vector<Road> roads = {
        {"a session", [](TableSession& s, const std::string& source) { return s.open(source, "wrong"); }},
        {"a reading", [](TableSession&, const std::string& source) { return rt::TableReading(source, "wrong").ok(); }},
        {"a transaction",
         [](TableSession& s, const std::string& source) { return s.transaction({source}, "wrong").active(); }},
        {"a copy record by record",
         [&](TableSession& s, const std::string& source) { return wrongTarget() && s.appendFrom(source) > 0; }},
        {"a copy inside SQLite",
         [&](TableSession& s, const std::string& source) { return wrongTarget() && s.appendPassing(source, {}) > 0; }},
        {"a new table built from it",
         [&](TableSession& s, const std::string& source) {
             return s.buildFromPassing(target, kAllKinds, rt::FileLayout::Standard, "wrong", {{source, {}, {}, -1}}) > 0;
         }},
    };
    rt::declareKeyIndexes("keyless.edb", {{"I", "T"}});
    for (const bool typed : {false, true}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.what) + (typed ? ", typed file without its key" : ", untyped file"));
            const std::string folder = dir.file(std::string(typed ? "typed_" : "untyped_") + road.what);
            ASSERT_TRUE(rt::createFolder(folder));
            const std::string source = oddFile(dir, std::string(typed ? "typed_" : "untyped_") + road.what + "/keyless.edb", "pw");
            if (typed) {
                ASSERT_TRUE(rt::TableReading(source, "pw").ok());
                ASSERT_EQ(testsupport::rawTableLayout(source), "typed");
                testsupport::rawTableSql(source, "DROP INDEX \"key_2_0\"");
            }
            const std::string before = fileBytes(source);
            const std::vector<std::string> beside = leftBeside(folder);
            {
                TableSession s;
                EXPECT_FALSE(road.open(s, source));
            }
            EXPECT_TRUE(fileBytes(source) == before) << "the file was written";
            EXPECT_EQ(leftBeside(folder), beside);
            EXPECT_EQ(testsupport::rawTableLayout(source), typed ? "typed" : "untyped");
        }
    }
    rt::declareKeyIndexes("keyless.edb", {});
}

// A file whose records cannot all be read is refused as damaged, with its name, and left byte for
// byte as it was, with nothing beside it; so is one another program holds for writing, as busy.
TEST(TableConversion, AFileThatCannotBeReadWholeIsRefusedNamedAndUntouched) {
    testsupport::TempDir dir;
    const std::string path = dir.file("damaged.edb");
    {
        TableSession s;
        ASSERT_TRUE(s.createTable(path, {{"A", FieldKind::Text, 200}}));
        ASSERT_TRUE(s.open(path, ""));
        rt::TableBatch batch = s.batch();
        for (int n = 0; n < 400; ++n) ASSERT_TRUE(s.append({std::string(150, static_cast<char>('a' + n % 26))}));
        ASSERT_TRUE(batch.commit());
    }
    testsupport::rawUntypedLayout(path);
    // A page of the records, in the middle of the file, written over.
    const std::vector<std::string> pages = testsupport::rawTableTexts(path, "PRAGMA page_count");
    ASSERT_EQ(pages.size(), 1u);
    const long page = std::stol(pages[0]) / 2;
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(page * 4096 + 8);
        const std::string junk(2000, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string before = fileBytes(path);
    const std::vector<std::string> beside = leftBeside(dir.str());
    {
        TableSession s;
        EXPECT_FALSE(s.open(path, ""));
        EXPECT_NE(s.lastError().find("damaged.edb"), std::string::npos) << s.lastError();
        EXPECT_NE(s.lastError().find("文件已损坏"), std::string::npos) << s.lastError();
        rt::TableReading reading(path, "");
        EXPECT_FALSE(reading.ok());
        EXPECT_NE(reading.error().find("文件已损坏"), std::string::npos) << reading.error();
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(leftBeside(dir.str()), beside);

    // Held for writing by another program: refused as busy, converted once it lets go.
    const std::string held = dir.file("held.edb");
    {
        TableSession s;
        ASSERT_TRUE(s.createTable(held, {{"A", FieldKind::Text, 8}}));
        ASSERT_TRUE(s.open(held, ""));
        ASSERT_TRUE(s.append({"a"}));
    }
    testsupport::rawUntypedLayout(held);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(held.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string heldBytes = fileBytes(held);
    {
        TableSession s;
        EXPECT_FALSE(s.open(held, ""));
        EXPECT_NE(s.lastError().find("held.edb"), std::string::npos) << s.lastError();
        EXPECT_NE(s.lastError().find("文件正被使用"), std::string::npos) << s.lastError();
    }
    EXPECT_EQ(fileBytes(held), heldBytes);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    TableSession s;
    ASSERT_TRUE(s.open(held, "")) << s.lastError();
    EXPECT_EQ(s.read("A").text(), "a");
}

}  // namespace
