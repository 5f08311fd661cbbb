// The account-set rules: the names a set and a column may take, the saved record with its default
// accounts, and the delete of a set with or without its saved sheets.
#include <gtest/gtest.h>

#include "payroll/payroll.h"
#include "payroll_fixture.h"

namespace {

TEST(AccountSetNames, NewSetNamesAreCheckedAgainstTheListAndTheSeparators) {
    const std::vector<std::string> listed = {"门店", "后勤"};
    struct Case {
        const char* name;
        bool ok;
        const char* message;
    } cases[] = {{"", false, ""},
                 {"仓库", true, ""},
                 {"门店", false, "名称重复，请修改"},
                 {"门!店", false, "名称含有非法字符"},
                 {"门&店", false, "名称含有非法字符"},
                 {"..\\门店", false, "名称含有非法字符"},
                 {"门/店", false, "名称含有非法字符"},
                 {"C:门店", false, "名称含有非法字符"},
                 {"门店..", false, "名称含有非法字符"},
                 {"门.店", true, ""}};
    for (const auto& c : cases) {
        const auto r = payroll::checkNewSetName(listed, c.name);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.message(), c.message) << c.name;
    }
    // A NUL would end the name early in the month files' paths.
    EXPECT_EQ(payroll::checkNewSetName(listed, std::string("门\0店", 7)).message(), "名称含有非法字符");
    EXPECT_EQ(payroll::checkNewSetName(listed, std::string("门店\0", 7)).message(), "名称含有非法字符");
    EXPECT_FALSE(payroll::checkNewSetName({}, std::string(41, 'a')));
    EXPECT_EQ(payroll::checkColumnName("底薪!").message(), "名称含有非法字符");
    EXPECT_TRUE(payroll::checkColumnName("底薪"));
    // The sheet and the payslips find a column by its name: an empty one or one listed already in
    // either list is refused (the payslips captioned an empty column 应发项目).
    EXPECT_EQ(payroll::checkColumnName("", {"基本工资"}).message(), "填写有误：工资项目不能为空");
    EXPECT_EQ(payroll::checkColumnName("奖金", {"基本工资", "奖金"}).message(), "填写有误：工资项目“奖金”重复");
    EXPECT_EQ(payroll::checkColumnNames({"基本工资", "", "奖金"}, {}).message(), "填写有误：工资项目不能为空");
    EXPECT_EQ(payroll::checkColumnNames({"基本工资", "奖金"}, {"奖金"}).message(), "填写有误：工资项目“奖金”重复");
    EXPECT_TRUE(payroll::checkColumnNames({"基本工资", "奖金"}, {"社保"}));
    // An item heads a sheet's column and a payslip's line, which a line break or tab would cut.
    EXPECT_EQ(payroll::checkColumnName("甲\n乙").message(), "填写有误：工资项目不能含换行");
    EXPECT_EQ(payroll::checkColumnName("甲\t乙", {"底薪"}).message(), "填写有误：工资项目不能含制表符");
    EXPECT_EQ(payroll::checkColumnNames({"底薪"}, {"甲\r乙"}).message(), "填写有误：工资项目不能含换行");
    EXPECT_EQ(payroll::deleteSetQuestion("后勤"), "确定要删除帐套后勤吗?");
}

class AccountSets : public paytest::PayrollFixture {};

TEST_F(AccountSets, ASetSavedWithEmptyAccountsTakesTheDefaults) {
    payroll::AccountSetEdit edit;
    edit.name = "门店";
    edit.members = {"甲", "乙", "丙"};
    edit.codes = {"101", "102", "103", "109"};
    const auto r = payroll::saveAccountSet(ctx, edit);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r.message(), "保存完成");
    const auto stored = testsupport::tableRecords(ctx.setsPath(), ctx.tablePassword);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("总账科目"), "管理费用");
    EXPECT_EQ(stored[0].at("明细科目"), "工资");
    EXPECT_EQ(stored[0].at("姓名"), "甲!乙!丙");
    EXPECT_EQ(stored[0].at("编号"), "101!102!103");
    EXPECT_EQ(stored[0].at("加方"), "");

    edit.firstLevel = "销售费用";
    edit.earnings = {"底薪"};
    ASSERT_TRUE(payroll::saveAccountSet(ctx, edit));
    rt::TableSession s;
    const auto back = payroll::PayrollSetStore(s, ctx.setsPath(), ctx.tablePassword).find("门店");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->firstLevel, "销售费用");
    EXPECT_EQ(back->detail, "工资");
    EXPECT_EQ(testsupport::tableRecords(ctx.setsPath(), ctx.tablePassword).size(), 1u);
}

TEST_F(AccountSets, SavesWithoutANameOrWithASeparatorAreRefused) {
    payroll::AccountSetEdit edit;
    EXPECT_EQ(payroll::saveAccountSet(ctx, edit).message(), "未选择要保存的帐套名");
    edit.name = "门店";
    edit.deductions = {"社保&医保"};
    EXPECT_EQ(payroll::saveAccountSet(ctx, edit).message(), "名称含有非法字符");
    edit.deductions.clear();
    for (const std::string& name : {std::string("..\\..\\门店"), std::string("门/店"), std::string("D:门店"),
                                    std::string("门\0店", 7)}) {
        edit.name = name;
        EXPECT_EQ(payroll::saveAccountSet(ctx, edit).message(), "名称含有非法字符") << name;
    }
    EXPECT_TRUE(testsupport::tableRecords(ctx.setsPath(), ctx.tablePassword).empty());
}

// The people and items of a set head the rows and columns of its sheets: whatever reaches the
// save with a character the sheets would split at is refused by the table with its words.
TEST_F(AccountSets, AMemberOrItemTheSheetsWouldSplitIsRefusedByTheTable) {
    const struct {
        std::vector<std::string> members, codes, earnings;
        const char* message;
    } cases[] = {
        {{"甲", "乙&丙"}, {"1", "2"}, {}, "填写有误：姓名不能含“&”"},
        {{"甲\t乙"}, {"1"}, {}, "填写有误：姓名不能含制表符"},
        {{"甲"}, {"1\n2"}, {}, "填写有误：编号不能含换行"},
        {{"甲"}, {"1"}, {"甲\n乙"}, "填写有误：工资项目不能含换行"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        payroll::AccountSetEdit edit;
        edit.name = "门店";
        edit.members = c.members;
        edit.codes = c.codes;
        edit.earnings = c.earnings;
        EXPECT_EQ(payroll::saveAccountSet(ctx, edit).message(), c.message);
    }
    EXPECT_TRUE(testsupport::tableRecords(ctx.setsPath(), ctx.tablePassword).empty());
}

TEST_F(AccountSets, DeletingASetRemovesItsSheetsOnlyWhenAsked) {
    rt::TableSession s;
    payroll::PayrollSetStore sets(s, ctx.setsPath(), ctx.tablePassword);
    payroll::SalarySheetStore sheets(s, ctx.sheetsPath(), ctx.tablePassword);
    for (const char* name : {"门店", "后勤"}) {
        payroll::PayrollSetRecord set;
        set.name = name;
        ASSERT_TRUE(sets.save(set));
        for (const char* month : {"1", "2"}) ASSERT_TRUE(sheets.save({name, "2025", month, "", "", "0", "0", "0"}));
    }
    ASSERT_TRUE(sheets.save({"门店", "2024", "12", "", "", "0", "0", "0"}));

    EXPECT_EQ(payroll::deleteAccountSet(ctx, "", true).message(), "请选择要删除的帐套");
    ASSERT_TRUE(payroll::deleteAccountSet(ctx, "后勤", false));
    EXPECT_EQ(sets.list()->size(), 1u);
    EXPECT_EQ(sheets.listOfSet("后勤")->size(), 2u);

    ASSERT_TRUE(payroll::deleteAccountSet(ctx, "门店", true));
    EXPECT_TRUE(sets.list()->empty());
    EXPECT_TRUE(sheets.listOfSet("门店")->empty());
    EXPECT_EQ(sheets.listOfSet("后勤")->size(), 2u);
}

TEST_F(AccountSets, TheFirstLevelAccountsComeFromTheChartInRecordOrder) {
    rt::TableSession s;
    testsupport::makeLockedTable(s, ctx.firstLevelAccountsPath(), accounting::firstLevelAccountTable().fields,
                                 ctx.tablePassword);
    common::TableStore<accounting::FirstLevelAccount> chart(s, ctx.firstLevelAccountsPath(), ctx.tablePassword);
    for (const char* name : {"现金", "", "管理费用"}) ASSERT_TRUE(chart.append({name, "借", ""}));
    EXPECT_EQ(payroll::firstLevelAccountNames(ctx), (std::vector<std::string>{"现金", "管理费用"}));
}

}  // namespace
