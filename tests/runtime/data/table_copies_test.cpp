// Copies into other table files: records, sorts, group totals, structures and appends by name.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

using testsupport::dump;

class Sales : public ::testing::Test {
protected:
    void SetUp() override {
        src = dir.file("sales.edb");
        ASSERT_TRUE(db.createTable(src, {{"A", FieldKind::Text, 8}, {"B", FieldKind::Double}, {"C", FieldKind::Int32},
                                         {"NOTE", FieldKind::Memo}}));
        ASSERT_TRUE(db.open(src, "pw"));
        ASSERT_TRUE(db.setPassword("pw"));
        const std::vector<std::vector<Value>> rows = {
            {"北", 1.0, 10, "n1"}, {"啊", 2.0, 20, "n2"}, {"中", 3.0, 30, "n3"}, {"北", 4.0, 40, "n4"},
        };
        for (const auto& r : rows)
            ASSERT_TRUE(db.append(r));
    }
    testsupport::TempDir dir;
    std::string src;
    TableSession db;
};

TEST_F(Sales, SortIsStableInGbkOrder) {
    std::string out = dir.file("sorted.edb");
    EXPECT_EQ(db.sortTo(out, "A"), 4);
    EXPECT_TRUE(std::filesystem::exists(dir.file("sorted.edt")));  // memo tables get their marker
    TableSession check;
    ASSERT_TRUE(check.open(out, "pw"));
    EXPECT_EQ(dump(check), "啊|2|20|n2;北|1|10|n1;北|4|40|n4;中|3|30|n3;");

    // Numbers sort numerically, with a condition and a field list.
    EXPECT_EQ(db.sortTo(out, "B", [](const Row& r) { return r.number("C") > 10; }, {"C", "A"}), 3);
    ASSERT_TRUE(check.open(out, "pw"));
    EXPECT_EQ(dump(check), "20|啊;30|中;40|北;");
}

TEST_F(Sales, CopyRecordsTakesListedFieldsWithTheirKindsAndThePassword) {
    std::string out = dir.file("copy.edb");
    EXPECT_EQ(db.copyRecordsTo(out, [](const Row& r) { return r.text("A") == "北"; }, {"C", "A"}), 2);
    TableSession check;
    EXPECT_FALSE(check.open(out, "wrong"));
    ASSERT_TRUE(check.open(out, "pw"));
    EXPECT_EQ(check.fieldName(1), "C");
    EXPECT_EQ(check.fieldKind(1), FieldKind::Int32);
    EXPECT_EQ(check.fieldWidth(2), 8);
    EXPECT_EQ(dump(check), "10|北;40|北;");
    EXPECT_FALSE(std::filesystem::exists(dir.file("copy.edt")));
    EXPECT_EQ(db.copyRecordsTo(out, {}, {"NOSUCH"}), -1);
    EXPECT_NE(db.lastError(), "");
    // The current table's cursor is where it was.
    ASSERT_TRUE(db.gotoRecord(3));
    db.copyRecordsTo(out);
    EXPECT_EQ(db.recordNumber(), 3);
}

TEST_F(Sales, CopyingOntoAnOpenTableShowsTheNewContent) {
    std::string work = dir.file("work.edb");
    ASSERT_TRUE(db.copyRecordsTo(work) == 4);
    TableSession other;
    ASSERT_TRUE(other.open(work, "pw"));
    ASSERT_TRUE(other.gotoRecord(2));
    // The session's own copy, and a file operation from outside the layer.
    EXPECT_EQ(db.copyRecordsTo(work, [](const Row& r) { return r.number("B") > 2; }), 2);
    EXPECT_TRUE(other.isPastEnd());
    EXPECT_EQ(dump(other), "中|3|30|n3;北|4|40|n4;");
    ASSERT_TRUE(db.sortTo(dir.file("one.edb"), "A", [](const Row& r) { return r.number("B") == 2; }) == 1);
    ASSERT_TRUE(rt::copyFile(dir.file("one.edb"), work));
    EXPECT_EQ(dump(other), "啊|2|20|n2;");
    // A table may be sorted over its own file, also while another session has it open.
    ASSERT_TRUE(other.open(src, "pw"));
    ASSERT_TRUE(db.sortTo(src, "A") == 4);
    const std::string sorted = "啊|2|20|n2;北|1|10|n1;北|4|40|n4;中|3|30|n3;";
    EXPECT_EQ(dump(db), sorted);
    EXPECT_EQ(dump(other), sorted);
    // Renaming a table's file away closes the table, like deleting it.
    ASSERT_TRUE(rt::renameFile(src, dir.file("moved.edb")));
    EXPECT_FALSE(other.first());
    EXPECT_EQ(other.lastError(), "没有当前表");
    EXPECT_FALSE(db.isOpen(src));
    ASSERT_TRUE(other.open(work, "pw"));
    ASSERT_TRUE(rt::deleteFile(work));
    EXPECT_FALSE(other.first());
    EXPECT_EQ(other.lastError(), "没有当前表");
    TableSession check;
    ASSERT_TRUE(check.open(dir.file("moved.edb"), "pw"));
    EXPECT_EQ(dump(check), sorted);
}

TEST_F(Sales, AppendFromMatchesFieldsByName) {
    std::string other = dir.file("other.edb");
    TableSession two;
    ASSERT_TRUE(two.createTable(other, {{"C", FieldKind::Text, 6}, {"EXTRA", FieldKind::Text, 4}, {"A", FieldKind::Text, 8}}));
    ASSERT_TRUE(two.open(other, ""));
    ASSERT_TRUE(two.append({"77", "x", "东"}));
    ASSERT_TRUE(two.append({"8.9", "y", "西"}));
    ASSERT_TRUE(two.setPassword("pw"));

    // B and NOTE are missing in the source and stay empty; EXTRA is dropped; text converts to int.
    EXPECT_EQ(db.appendFrom(other, [](const Row& r) { return r.text("EXTRA") == "x"; }), 1);
    EXPECT_EQ(db.appendFrom(other), 2);
    EXPECT_EQ(db.recordCount(), 7);
    ASSERT_TRUE(db.gotoRecord(5));
    EXPECT_EQ(db.read("A").text(), "东");
    EXPECT_EQ(db.read("B").number(), 0);
    EXPECT_EQ(db.read("C").integer(), 77);
    ASSERT_TRUE(db.gotoRecord(7));
    EXPECT_EQ(db.read("C").integer(), 8);
    EXPECT_TRUE(db.recordNumber() == 7);

    // A missing source appends nothing and is no failure, but says why.
    EXPECT_EQ(db.appendFrom(dir.file("absent.edb")), 0);
    EXPECT_NE(db.lastError(), "");
    EXPECT_EQ(db.recordCount(), 7);
    // A source with another password is refused.
    ASSERT_TRUE(two.setPassword("other"));
    EXPECT_EQ(db.appendFrom(other), -1);
    EXPECT_EQ(db.recordCount(), 7);
    // A table appended from itself doubles.
    EXPECT_EQ(db.appendFrom(src), 7);
    EXPECT_EQ(db.recordCount(), 14);
}

// A source of the same layout (a work table made from its structure) is copied record for record
// as stored: picked by the condition, live records only, in table order, over more records than
// one statement copies, and the positions count the new records.
TEST_F(Sales, AppendFromATableOfTheSameLayoutCopiesThePickedRecordsInOrder) {
    std::string same = dir.file("same.edb");
    ASSERT_TRUE(db.copyStructure(same));
    TableSession two;
    ASSERT_TRUE(two.open(same, "pw"));
    {
        auto batch = two.batch();
        for (int i = 0; i < 700; ++i)
            ASSERT_TRUE(two.append({"名" + std::to_string(i), i * 1.5, i, std::string(i % 7 == 0 ? 300 : 3, 'n')}));
        ASSERT_TRUE(batch.commit());
    }
    ASSERT_TRUE(two.gotoRecord(5));
    ASSERT_TRUE(two.deleteCurrent());  // the fifth record, C = 4
    const int before = db.recordCount();
    EXPECT_EQ(db.appendFrom(same, [](const Row& r) { return r.integer("C") % 2 == 0; }), 349);
    EXPECT_EQ(db.recordCount(), before + 349);
    ASSERT_TRUE(db.gotoRecord(before + 1));
    EXPECT_EQ(db.read("C").integer(), 0);
    EXPECT_EQ(db.read("NOTE").text(), std::string(300, 'n'));
    ASSERT_TRUE(db.gotoRecord(before + 3));
    EXPECT_EQ(db.read("C").integer(), 6);  // 4 was deleted
    EXPECT_EQ(db.read("A").text(), "名6");
    EXPECT_EQ(db.read("B").number(), 9);
    ASSERT_TRUE(db.last());
    EXPECT_EQ(db.read("C").integer(), 698);
    EXPECT_EQ(db.recordNumber(), before + 349);
    // The source is let go: it can be copied from again, and written meanwhile.
    ASSERT_TRUE(two.append({"后", 1, 1000, ""}));
    EXPECT_EQ(db.appendFrom(same, [](const Row& r) { return r.integer("C") == 1000; }), 1);
    EXPECT_EQ(db.recordCount(), before + 350);
}

// A structure copied again over its own earlier copy leaves that file as it is while it still is
// an empty table of the same fields and password; any difference makes the copy anew.
TEST_F(Sales, CopyingAStructureAgainKeepsAnUnchangedEmptyCopy) {
    struct Case {
        const char* what;
        std::function<void(const std::string& target)> change;
        std::vector<std::string> fields;  // of the second copy
        bool kept;
    };
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](const std::string&) {}, {}, true},
        {"a record in it", [&](const std::string& t) { ASSERT_TRUE(db.open(t, "pw") && db.append({"x"})); }, {}, false},
        {"a record marked deleted",
         [&](const std::string& t) { ASSERT_TRUE(db.open(t, "pw") && db.append({"x"}) && db.deleteCurrent()); },
         {},
         false},
        {"another password", [&](const std::string& t) { ASSERT_TRUE(db.open(t, "pw") && db.setPassword("zz")); }, {}, false},
        {"an index", [&](const std::string& t) { ASSERT_TRUE(db.open(t, "pw") && db.createIndex(dir.file("a.enx"), "A")); }, {}, false},
        {"fewer fields asked for", [](const std::string&) {}, {"A", "C"}, false},
        {"a field of the source renamed", [&](const std::string&) { ASSERT_TRUE(db.select(src) && db.renameField("C", "D")); }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = dir.file("work.edb");
        ASSERT_TRUE(db.select(src));
        ASSERT_TRUE(db.copyStructure(target));
        const auto before = inode(target);
        c.change(target);
        db.close(target);
        ASSERT_TRUE(db.select(src));
        const std::vector<rt::FieldDef> expected = c.fields.empty() ? db.fields() : std::vector<rt::FieldDef>{};
        ASSERT_TRUE(db.copyStructure(target, c.fields)) << db.lastError();
        EXPECT_EQ(inode(target) == before, c.kept);
        TableSession check;
        EXPECT_FALSE(check.open(target, "zz"));
        ASSERT_TRUE(check.open(target, "pw"));
        EXPECT_EQ(check.recordCount(), 0);
        std::vector<std::string> names, wanted = c.fields;
        for (const auto& f : check.fields()) names.push_back(f.name);
        for (const auto& f : expected) wanted.push_back(f.name);
        EXPECT_EQ(names, wanted);
        check.closeAll();
        if (c.fields.empty()) EXPECT_TRUE(std::filesystem::exists(dir.file("work.edt")));  // the memo's marker
        std::filesystem::remove(target);
        std::filesystem::remove(dir.file("work.edt"));
    }
}

TEST_F(Sales, AppendCurrentOfAnotherOpenTable) {
    std::string other = dir.file("pick.edb");
    ASSERT_TRUE(db.copyStructure(other, {"A", "C"}));
    ASSERT_TRUE(db.gotoRecord(3));
    ASSERT_TRUE(db.open(other, "pw"));
    EXPECT_EQ(db.recordCount(), 0);
    ASSERT_TRUE(db.appendCurrentOf(src));
    EXPECT_EQ(db.recordNumber(), 1);
    EXPECT_EQ(dump(db), "中|30;");
    ASSERT_TRUE(db.select(src));
    EXPECT_EQ(db.recordNumber(), 3);
}

TEST_F(Sales, GroupTotalsKeepFirstAppearanceOrderAndFirstRecordFields) {
    std::string out = dir.file("groups.edb");
    ASSERT_TRUE(db.append({"啊", 0.5, 99, "later"}));
    EXPECT_EQ(db.groupTotalsTo(out, "A", {"B", "C"}, {"NOTE"}), 3);
    TableSession check;
    ASSERT_TRUE(check.open(out, "pw"));
    EXPECT_EQ(check.fieldName(1), "A");
    EXPECT_EQ(check.fieldName(4), "NOTE");
    EXPECT_EQ(dump(check), "北|5|50|n1;啊|2.5|119|n2;中|3|30|n3;");
    EXPECT_EQ(db.groupTotalsTo(out, "A", {"B"}, {}, [](const Row& r) { return r.number("C") >= 30; }), 3);
    ASSERT_TRUE(check.open(out, "pw"));
    EXPECT_EQ(dump(check), "中|3;北|4;啊|0.5;");
}

}  // namespace
