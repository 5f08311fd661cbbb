// Employees by field name, the file-number checks, and deletes that take only their own record.

#include <gtest/gtest.h>

#include "hr_fixture.h"

namespace hrtest {
namespace {

class EmployeeStoreTest : public HrFixture {};

TEST_F(EmployeeStoreTest, DeleteTakesOnlyTheRecordItsRowCameFrom) {
    // Old data holding a file number twice.
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "7"}, {"姓名", "甲"}},
                                          {{"档案编号", "7"}, {"姓名", "乙"}},
                                          {{"档案编号", "8"}, {"姓名", "丙"}}});
    hr::EmployeeStore store(db, ctx.rosterPath(), kPassword);
    EXPECT_TRUE(store.remove(2, "7").ok);
    std::vector<std::string> names;
    for (const auto& e : store.list()) names.push_back(e.text("姓名"));
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "丙"}));
    // A row that no longer matches its record removes nothing.
    EXPECT_EQ(store.remove(2, "7").message(), hr::kDeleteTargetGone);
    EXPECT_EQ(store.count(), 2);
}

TEST_F(EmployeeStoreTest, FileNumberChecks) {
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "20001"}, {"姓名", "甲"}}, {{"档案编号", "20002"}, {"姓名", "乙"}}});
    hr::EmployeeStore store(db, ctx.rosterPath(), kPassword);
    EXPECT_EQ(store.checkNewNumber("").message(), "档案编号不能空，请修改");
    EXPECT_EQ(store.checkNewNumber("20001").message(), "编号重复，请修改");
    EXPECT_TRUE(store.checkNewNumber("20003").ok);
    EXPECT_EQ(store.checkChangedNumber(0, "20003").message(), "尚未保存本条信息，请先保存");
    EXPECT_EQ(store.checkChangedNumber(1, "20002").message(), "编号重复，请修改");
    EXPECT_EQ(store.checkChangedNumber(1, "").message(), "档案编号不能空，请修改");
    EXPECT_TRUE(store.checkChangedNumber(1, "20001").ok);
}

TEST_F(EmployeeStoreTest, WritesByFieldNameIgnoringFieldsTheTableLacks) {
    makeRoster(hr::defaultFieldDesign(), {});
    hr::EmployeeStore store(db, ctx.rosterPath(), kPassword);
    hr::Employee e;
    e.set("档案编号", "1");
    e.set("血型", "A");
    e.set("入本单位时间", rt::DateTime{2024, 3, 31});
    int record = 0;
    ASSERT_TRUE(store.append(e, &record)) << store.lastError();
    EXPECT_EQ(record, 1);
    e.set("姓名", "张三");
    ASSERT_TRUE(store.update(1, e));
    const auto all = store.list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text("姓名"), "张三");
    EXPECT_EQ(all[0].get("入本单位时间").date(), (rt::DateTime{2024, 3, 31}));
    EXPECT_EQ(all[0].values.size(), 34u);
}

// A new employee is appended with its values at once. The table it leaves must be the one a blank
// record rewritten by name left: the same fields, values, kinds and order, over odd records (a
// text wider than its field, numbers and dates given as text, a blank date, a name in other
// case, a field the table lacks, a field named twice, an employee with no values at all).
TEST_F(EmployeeStoreTest, AppendStoresWhatABlankRecordRewrittenByNameStored) {
    const std::vector<rt::FieldDef> fields = {{"档案编号", rt::FieldKind::Text, 10}, {"姓名", rt::FieldKind::Text, 4},
                                              {"Code", rt::FieldKind::Text, 6},     {"工资", rt::FieldKind::Double, 0},
                                              {"人数", rt::FieldKind::Int32, 0},    {"在职", rt::FieldKind::Logical, 0},
                                              {"生日", rt::FieldKind::DateTime, 0}, {"简历", rt::FieldKind::Memo, 0},
                                              {"比例", rt::FieldKind::Single, 0}};
    using Values = std::vector<std::pair<std::string, rt::Value>>;
    const std::vector<Values> cases = {
        {{"档案编号", rt::Value("1")}, {"姓名", rt::Value("欧阳小明")}, {"工资", rt::Value("1234.5")}},
        {{"姓名", rt::Value("张三丰")}, {"生日", rt::Value("2001-02-03")}, {"人数", rt::Value("7")}},
        {{"生日", rt::Value("   ")}, {"在职", rt::Value(true)}, {"比例", rt::Value(0.1f)}},
        {{"CODE", rt::Value("abcdefgh")}, {"血型", rt::Value("A")}, {"简历", rt::Value(std::string(300, 'x'))}},
        {{"档案编号", rt::Value("9")}, {"档案编号", rt::Value("10")}, {"工资", rt::Value(-0.25)}},
        {},
        {{"生日", rt::Value(rt::DateTime{1999, 12, 31})}, {"在职", rt::Value(false)}, {"code", rt::Value("z")}},
    };
    const std::string oldRoad = ctx.hrDataFolder + "\\old.edb", newRoad = ctx.hrDataFolder + "\\new.edb";
    for (const std::string& path : {oldRoad, newRoad}) ASSERT_TRUE(db.createTable(path, fields)) << db.lastError();

    ASSERT_TRUE(db.open(oldRoad, ""));
    for (const Values& values : cases) {
        ASSERT_TRUE(db.appendBlank()) << db.lastError();
        ASSERT_TRUE(db.replace(values, rt::TableSession::Unknown::Skip)) << db.lastError();
    }
    db.closeAll();
    hr::EmployeeStore store(db, newRoad, "");
    for (size_t i = 0; i < cases.size(); ++i) {
        hr::Employee e;
        e.values = cases[i];
        int record = 0;
        ASSERT_TRUE(store.append(e, &record)) << store.lastError();
        EXPECT_EQ(record, static_cast<int>(i) + 1);
    }

    auto stored = [&](const std::string& path) {
        std::vector<std::vector<rt::Value>> rows;
        EXPECT_TRUE(db.open(path, ""));
        EXPECT_EQ(db.fields().size(), fields.size());
        for (bool more = db.first(); more && !db.isPastEnd(); more = db.next()) {
            rows.emplace_back();
            for (int pos = 1; pos <= db.fieldCount(); ++pos) rows.back().push_back(db.read(pos));
        }
        db.closeAll();
        return rows;
    };
    const auto expected = stored(oldRoad), got = stored(newRoad);
    ASSERT_EQ(expected.size(), cases.size());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r)
        for (size_t f = 0; f < fields.size(); ++f)
            EXPECT_EQ(got[r][f], expected[r][f]) << "record " << r + 1 << ", " << fields[f].name << ": "
                                                 << got[r][f].text() << " / " << expected[r][f].text();
    // The odd values took the field's shape, not the caller's.
    EXPECT_EQ(got[0][1].text(), "欧阳");
    EXPECT_EQ(got[3][2].text(), "abcdef");
    EXPECT_EQ(got[4][0].text(), "10");
}

// A value the field can't hold fails the append and leaves no record behind.
TEST_F(EmployeeStoreTest, AnAppendThatCannotStoreAValueAddsNothing) {
    ASSERT_TRUE(db.createTable(ctx.hrDataFolder + "\\one.edb", {{"姓名", rt::FieldKind::Text, 8}, {"生日", rt::FieldKind::DateTime, 0}}));
    hr::EmployeeStore store(db, ctx.hrDataFolder + "\\one.edb", "");
    hr::Employee e;
    e.set("姓名", "甲");
    e.set("生日", "不是日期");
    EXPECT_FALSE(store.append(e));
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(store.count(), 0);
}

}  // namespace
}  // namespace hrtest
