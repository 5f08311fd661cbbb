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

}  // namespace
}  // namespace hrtest
