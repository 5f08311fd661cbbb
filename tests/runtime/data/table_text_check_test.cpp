// Text checks declared for the files of one name: every write handed new text runs them on the
// whole text before any cut and writes nothing when one refuses, the refusal's words reaching the
// caller; copies of stored records are left alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

constexpr const char* kName = "checked.edb";
constexpr const char* kWords = "不能含“$”";

const std::vector<rt::FieldDef>& checkedFields() {
    static const std::vector<rt::FieldDef> f = {
        {"NAME", FieldKind::Text, 4}, {"NOTE", FieldKind::Memo}, {"N", FieldKind::Int32}};
    return f;
}

// Refuses a "$" anywhere in a text, and keeps the fields it was handed.
std::vector<std::string> g_handed;
std::optional<std::string> refuseDollar(const rt::FieldDef& field, const std::string& text) {
    g_handed.push_back(field.name);
    if (text.find('$') != std::string::npos) return std::string(kWords);
    return std::nullopt;
}

class TextCheckTable : public ::testing::Test {
protected:
    void SetUp() override {
        g_handed.clear();
        path = dir.file(kName);
        ASSERT_TRUE(db.createTable(path, checkedFields())) << db.lastError();
        ASSERT_TRUE(db.open(path, "")) << db.lastError();
        ASSERT_TRUE(db.append({"ab", "note", 1})) << db.lastError();
        ASSERT_TRUE(db.append({"cd", "", 2})) << db.lastError();
        ASSERT_TRUE(db.first());
        rt::declareTextCheck("CHECKED.EDB", refuseDollar);
    }
    void TearDown() override { rt::declareTextCheck(kName, {}); }

    // The NAME and NOTE of every record, in table order.
    std::string texts() {
        std::string out;
        for (bool ok = db.first(); ok; ok = db.next())
            out += db.read(1).text() + "/" + db.read(2).text() + ";";
        return out;
    }

    testsupport::TempDir dir;
    std::string path;
    TableSession db;
};

struct Write {
    const char* name;
    std::function<bool(TableSession&, const std::string& text)> run;
};

// Every write handed new values, each putting `text` into a text field of the first record (or a
// new one).
const std::vector<Write>& everyWrite() {
    static const std::vector<Write> w = {
        {"append", [](TableSession& s, const std::string& t) { return s.append({"x", t, 3}); }},
        {"replace", [](TableSession& s, const std::string& t) { return s.replace({{"N", 7}, {"NAME", t}}); }},
        {"replaceAt", [](TableSession& s, const std::string& t) { return s.replaceAt({{3, 7}, {2, t}}); }},
        {"overwrite", [](TableSession& s, const std::string& t) { return s.overwrite({t, std::nullopt, 7}); }},
        {"replaceWhere value",
         [](TableSession& s, const std::string& t) {
             return s.replaceWhere({}, {{"N", Value(7)}, {"NOTE", Value(t)}}) >= 0;
         }},
        {"replaceWhere routine",
         [](TableSession& s, const std::string& t) {
             // Only the second record's new value is refused: nothing is written to the first.
             return s.replaceWhere({}, {{"N", Value(7)},
                                        {"NAME", rt::ValueRoutine([t](const Row& r) {
                                             return Value(r.recordNumber() == 2 ? t : std::string("ok"));
                                         })}}) >= 0;
         }},
    };
    return w;
}

TEST_F(TextCheckTable, EveryWriteHandedARefusedTextWritesNothingAndSaysWhy) {
    for (const Write& w : everyWrite()) {
        SCOPED_TRACE(w.name);
        const std::string before = testsupport::fileBytes(path);
        ASSERT_TRUE(db.first());
        // Past the field's width too: the check sees the whole text, not what a cut would keep.
        EXPECT_FALSE(w.run(db, "abcdef$"));
        EXPECT_EQ(db.lastError(), kWords);
        EXPECT_EQ(db.lastRefusal(), kWords);
        EXPECT_TRUE(db.lastCutFields().empty());
        EXPECT_EQ(testsupport::fileBytes(path), before);
        EXPECT_EQ(texts(), "ab/note;cd/;");
    }
}

TEST_F(TextCheckTable, AnAcceptedTextIsWrittenAndClearsTheLastRefusal) {
    for (const Write& w : everyWrite()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(db.first());
        ASSERT_FALSE(w.run(db, "$"));
        ASSERT_EQ(db.lastRefusal(), kWords);
        ASSERT_TRUE(db.first());
        EXPECT_TRUE(w.run(db, "fine")) << db.lastError();
        EXPECT_EQ(db.lastRefusal(), "");
        EXPECT_NE(texts().find("fine"), std::string::npos) << texts();
    }
}

TEST_F(TextCheckTable, OnlyTextFieldsAreHandedToTheCheck) {
    ASSERT_TRUE(db.append({"ef", "memo", 3}));
    EXPECT_EQ(g_handed, (std::vector<std::string>{"NAME", "NOTE"}));
    g_handed.clear();
    ASSERT_TRUE(db.replace({{"N", 9}}));
    EXPECT_TRUE(g_handed.empty());
}

TEST_F(TextCheckTable, FilesOfOtherNamesAreNotChecked) {
    TableSession other;
    const std::string otherPath = dir.file("other.edb");
    ASSERT_TRUE(other.createTable(otherPath, checkedFields()));
    ASSERT_TRUE(other.open(otherPath, ""));
    EXPECT_TRUE(other.append({"a$", "b$", 1})) << other.lastError();

    // The same name in another folder and another letter case is.
    TableSession same;
    std::filesystem::create_directories(dir.file("sub"));
    const std::string samePath = dir.file("sub/Checked.EDB");
    ASSERT_TRUE(same.createTable(samePath, checkedFields()));
    ASSERT_TRUE(same.open(samePath, ""));
    EXPECT_FALSE(same.append({"a$", "", 1}));
    EXPECT_EQ(same.lastRefusal(), kWords);
}

TEST_F(TextCheckTable, CopiesOfStoredRecordsAreNotChecked) {
    // A record stored before the check was declared, in a file of another name.
    TableSession source;
    const std::string sourcePath = dir.file("source.edb");
    ASSERT_TRUE(source.createTable(sourcePath, checkedFields()));
    ASSERT_TRUE(source.open(sourcePath, ""));
    ASSERT_TRUE(source.append({"a$", "b$", 5}));
    source.close();

    EXPECT_EQ(db.appendFrom(sourcePath), 1) << db.lastError();
    ASSERT_TRUE(db.open(sourcePath, ""));
    ASSERT_TRUE(db.first());
    ASSERT_TRUE(db.open(path, ""));
    EXPECT_TRUE(db.appendCurrentOf(sourcePath)) << db.lastError();
    EXPECT_EQ(texts(), "ab/note;cd/;a$/b$;a$/b$;");
    EXPECT_EQ(db.lastRefusal(), "");
}

TEST_F(TextCheckTable, AnEmptyCheckDeclaresNone) {
    rt::declareTextCheck(kName, {});
    EXPECT_TRUE(db.append({"a$", "", 1})) << db.lastError();
}

}  // namespace
