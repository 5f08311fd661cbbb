// The account-set editor's rules and the employee picks: names a set or column may take, the saved
// record with its default accounts, deleting with and without the sheets, and the roster listed by
// department.
#include <gtest/gtest.h>

#include "payroll/core/account_set_rules.h"
#include "payroll/core/employee_filter.h"
#include "staff_fixture.h"

namespace paytest {
namespace {

// The rules and the read-backs go through the same session, db, so what a save or delete did is
// judged by listing the store again, not only by its result.
class AccountSetRules : public StaffFixture {
protected:
    // A listing that yields no value becomes an empty vector, so assert the size before indexing
    // the result.
    std::vector<payroll::PayrollSetRecord> sets() {
        payroll::PayrollSetStore store(db, ctx.setsPath(), kPassword);
        return store.list().value_or(std::vector<payroll::PayrollSetRecord>{});
    }
    rt::TableSession db;
};

TEST_F(AccountSetRules, NewSetAndColumnNamesAreChecked) {
    const std::vector<std::string> listed = {"门店", "后勤"};
    struct Case {
        const char* name;
        bool ok;
        const char* message;
    };
    // A blank name is refused without any message, while a name already in listed and one with a
    // separator each get their own words.
    for (const Case& c : {Case{"", false, ""}, Case{"门店", false, "名称重复，请修改"},
                          Case{"A!B", false, "名称含有非法字符"}, Case{"A&B", false, "名称含有非法字符"},
                          Case{"仓库", true, ""}}) {
        SCOPED_TRACE(c.name);
        const common::RuleResult r = payroll::checkNewSetName(listed, c.name);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.message(), c.message);
    }
    EXPECT_EQ(payroll::checkColumnName("底薪").ok, true);
    EXPECT_EQ(payroll::checkColumnName("").ok, true);  // an empty column is taken as typed
    EXPECT_EQ(payroll::checkColumnName("社保!个税").message(), "名称含有非法字符");
}

TEST_F(AccountSetRules, SavingTakesTheDefaultAccountsForEmptyBoxesAndOverwritesByName) {
    payroll::PayrollSetRecord set;
    set.name = "门店";
    set.members = {"甲", "乙"};
    // Codes pair with members by position: 101 goes to 甲 and 102 to 乙, and 999 has no member, so
    // the save cuts it.
    set.codes = {"101", "102", "999"};
    set.earnings = {"底薪"};
    set.firstLevel = "";
    set.detail = "";
    common::RuleResult r = payroll::saveAccountSet(db, ctx, set);
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), "保存完成");
    std::vector<payroll::PayrollSetRecord> stored = sets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].firstLevel, "管理费用");
    EXPECT_EQ(stored[0].detail, "工资");
    EXPECT_EQ(stored[0].codes, (std::vector<std::string>{"101", "102"}));  // one code per member

    // The second save carries the same name, so it must replace the first record: the count stays
    // 1, the typed first-level account wins, and the box left empty gets its default again.
    set.firstLevel = "销售费用";
    set.detail = "";
    ASSERT_TRUE(payroll::saveAccountSet(db, ctx, set).ok);
    stored = sets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].firstLevel, "销售费用");
    EXPECT_EQ(stored[0].detail, "工资");

    // A refused save must leave the stored record as it was, which is why the deductions are read
    // back and still found empty.
    set.deductions = {"社保&个税"};
    EXPECT_EQ(payroll::saveAccountSet(db, ctx, set).message(), "名称含有非法字符");
    EXPECT_TRUE(sets()[0].deductions.empty());
}

TEST_F(AccountSetRules, DeletingKeepsOrDropsTheSheetsAsAsked) {
    for (const char* name : {"门店", "后勤"}) {
        payroll::PayrollSetRecord set;
        set.name = name;
        ASSERT_TRUE(payroll::saveAccountSet(db, ctx, set).ok);
    }
    payroll::SalarySheetStore sheets(db, ctx.sheetsPath(), kPassword);
    // The first pair is spelled out so that the list's type can be deduced; the bare braces after
    // it then convert to that same pair.
    for (const auto& [set, month] : {std::pair{"门店", "1"}, {"门店", "2"}, {"后勤", "1"}})
        ASSERT_TRUE(sheets.save({set, "2025", month, "", "", "0", "0", "0"}));

    // With false only the set's record goes: one set is left, yet the sheet of 后勤 can still be
    // listed.
    ASSERT_TRUE(payroll::deleteAccountSet(db, ctx, "后勤", false).ok);
    EXPECT_EQ(sets().size(), 1u);
    EXPECT_EQ(sheets.listOfSet("后勤")->size(), 1u);

    // With true the sheets go too, but only those of the named set. The sheet 后勤 left behind has
    // no set any more and must survive this delete.
    ASSERT_TRUE(payroll::deleteAccountSet(db, ctx, "门店", true).ok);
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(sheets.listOfSet("门店")->empty());
    EXPECT_EQ(sheets.listOfSet("后勤")->size(), 1u);
    EXPECT_EQ(payroll::deleteAccountSet(db, ctx, "", true).message(), "请选择要删除的帐套");
}

// Asking for 门店 also returns 乙, whom the longer path 门店\东店 gives alone, so a department takes in
// the people below it.
TEST_F(AccountSetRules, EmployeesAreListedByWholeDepartmentPathsAndPickedOncePerCode) {
    using payroll::EmployeePick;
    auto names = [](const std::vector<EmployeePick>& picks) {
        std::vector<std::string> out;
        for (const auto& p : picks) out.push_back(p.name);
        return out;
    };
    EXPECT_EQ(names(payroll::listEmployees(db, rosterPath, kPassword)),
              (std::vector<std::string>{"甲", "乙", "丙", "丁", "戊"}));
    EXPECT_EQ(names(payroll::listEmployees(db, rosterPath, kPassword, "门店")),
              (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(names(payroll::listEmployees(db, rosterPath, kPassword, "门店\\东店")), (std::vector<std::string>{"乙"}));

    // The code decides what counts as a duplicate, not the name: 102 is skipped, while 乙 with 106
    // is added beside 乙 with 102. The result 2 counts the picks added, which follow the existing
    // one in the order given.
    std::vector<EmployeePick> selection = {{"乙", "102"}};
    EXPECT_EQ(payroll::addToSelection(selection, {{"甲", "101"}, {"乙", "102"}, {"乙", "106"}}), 2);
    EXPECT_EQ(selection, (std::vector<EmployeePick>{{"乙", "102"}, {"甲", "101"}, {"乙", "106"}}));
}

}  // namespace
}  // namespace paytest
