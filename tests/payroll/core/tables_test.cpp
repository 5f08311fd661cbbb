// The payroll folder's tables: the "!"-joined lists and the stores that find sets and sheets by key.
#include <gtest/gtest.h>

#include "common/core/template_tables.h"
#include "payroll/core/tables.h"
#include "payroll_fixture.h"
#include "support/query_plans.h"

namespace {

using payroll::PayrollSetRecord;
using payroll::SalarySheetRecord;

// Tests the text lists joined with ! and the two stores that work on a table session. A set is
// found by its name, a salary sheet by set name, year and month together, and saving under a key
// already stored rewrites that row instead of adding one. The store tests save through a store and
// also read the raw records, to see what the table really holds. One test records SQLite's query
// plans to hold the lookups to the key, and another makes a read fail to check its message.
TEST(BangList, SplitsAtEverySeparatorAndKeepsATrailingEmptyItem) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"", {}},
        {"甲", {"甲"}},
        {"甲!乙!丙", {"甲", "乙", "丙"}},
        {"甲!", {"甲"}},
        {"!乙", {"", "乙"}},
    };
    // An empty text gives no items, not one empty item. A bare ! at the end adds none either, so
    // "甲!" gives just 甲, while "!乙" keeps its empty first item.
    for (const auto& c : cases) EXPECT_EQ(payroll::splitBangList(c.text), c.items) << c.text;
    EXPECT_EQ(payroll::joinBangList({}), "");
    EXPECT_EQ(payroll::joinBangList({"甲", "乙"}), "甲!乙");
    // A last empty item is kept by the space the writer appends.
    EXPECT_EQ(payroll::joinBangList({"甲", ""}), "甲! ");
}

TEST(PayrollTemplates, RegistersBothTablesAndTheEmptySampleMonth) {
    // The registry outlives a single test, so it is emptied first; tables registered earlier would
    // otherwise upset the counts below.
    common::clearTemplatesForTests();
    payroll::addTemplateTables();
    ASSERT_EQ(common::templateTables().size(), 2u);
    EXPECT_EQ(common::templateTables()[0].path, "gzk\\gzzt.edb");
    EXPECT_EQ(common::templateTables()[1].path, "gzk\\gzjl.edb");
    ASSERT_EQ(common::templateFiles().size(), 1u);
    EXPECT_EQ(common::templateFiles()[0].path, "gzk\\管理人员2008年8月");
    EXPECT_EQ(common::templateFiles()[0].bytes, "");
    common::clearTemplatesForTests();
}

class PayrollStores : public paytest::PayrollFixture {};

TEST_F(PayrollStores, SetsAreFoundByNameAndASaveOverwritesTheFirstOfThatName) {
    rt::TableSession s;
    payroll::PayrollSetStore sets(s, ctx.setsPath(), ctx.tablePassword);
    PayrollSetRecord shop{"门店", {"甲", "乙"}, {"底薪"}, {"社保"}, {"101", "102"}, "管理费用", "工资"};
    PayrollSetRecord back{"后勤", {}, {}, {}, {}, "销售费用", "工资"};
    ASSERT_TRUE(sets.save(shop));
    ASSERT_TRUE(sets.save(back));
    shop.members = {"丙"};
    shop.codes = {"103"};
    ASSERT_TRUE(sets.save(shop));

    const auto all = sets.list();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    // The rewritten set keeps its place before 后勤: saving again changes the row's contents, not
    // the order of the list.
    EXPECT_EQ((*all)[0], shop);
    EXPECT_EQ((*all)[1], back);
    EXPECT_EQ(sets.find("后勤"), back);
    EXPECT_FALSE(sets.find("仓库"));
    // A name that is not stored is an ordinary answer, so the failed lookup above must leave no
    // error behind.
    EXPECT_TRUE(sets.lastError().empty());

    const auto stored = testsupport::tableRecords(ctx.setsPath(), ctx.tablePassword);
    EXPECT_EQ(stored[0].at("姓名"), "丙");
    EXPECT_EQ(stored[1].at("加方"), "");

    EXPECT_EQ(sets.remove("门店"), 1);
    EXPECT_EQ(sets.list()->size(), 1u);
}

TEST_F(PayrollStores, SheetsAreFoundBySetYearAndMonthAsTexts) {
    rt::TableSession s;
    payroll::SalarySheetStore sheets(s, ctx.sheetsPath(), ctx.tablePassword);
    const SalarySheetRecord feb{"门店", "2025", "2", "1!2&3!4", "甲&底薪", "1", "1", "0"};
    SalarySheetRecord mar = feb;
    mar.month = "3";
    SalarySheetRecord other = feb;
    other.setName = "后勤";
    // mar differs from feb only in the month and other only in the set name, so a lookup that
    // ignored either part of the key could return the wrong sheet.
    for (const auto& r : {feb, mar, other}) ASSERT_TRUE(sheets.save(r));

    EXPECT_EQ(sheets.find("门店", "2025", "2"), feb);
    EXPECT_EQ(sheets.find("门店", "2025", "3"), mar);
    EXPECT_FALSE(sheets.find("门店", "2025", "02"));  // the month is compared as stored text
    EXPECT_EQ(sheets.listOfSet("门店")->size(), 2u);

    SalarySheetRecord again = feb;
    again.body = "9!9&9!9";
    ASSERT_TRUE(sheets.save(again));
    EXPECT_EQ(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword).size(), 3u);
    EXPECT_EQ(sheets.find("门店", "2025", "2")->body, "9!9&9!9");

    // Takes both months of 门店 and returns how many rows went; the sheet of 后勤 stays.
    EXPECT_EQ(sheets.removeSet("门店"), 2);
    EXPECT_EQ(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword).size(), 1u);
}

// A month's sheet is found through the sheets' key: each sheet holds a whole month, and years of
// them are kept. (A set's sheets are a large part of the table, which SQLite may read whole.)
TEST_F(PayrollStores, SheetsAreReadThroughTheirKey) {
    {
        rt::TableSession s;
        ASSERT_TRUE(s.open(ctx.sheetsPath(), ctx.tablePassword)) << s.lastError();
        rt::TableBatch batch = s.batch();
        // i % 8 picks the set, i / 96 the year and i / 8 % 12 the month, so no key repeats and
        // each set gets 240 / 8 = 30 sheets. For i = 131 this gives 店3, 2001 and month 5, the
        // sheet looked up below.
        for (int i = 0; i < 240; ++i)
            ASSERT_TRUE(s.append(common::RecordCodec<SalarySheetRecord>::values(
                {"店" + std::to_string(i % 8), std::to_string(2000 + i / 96), std::to_string(1 + i / 8 % 12), "1!2", "甲",
                 "1", "1", "0"})));
        ASSERT_TRUE(batch.commit());
    }
    rt::TableSession s;
    payroll::SalarySheetStore sheets(s, ctx.sheetsPath(), ctx.tablePassword);
    const auto plans = testsupport::queryPlansOf([&] {
        EXPECT_TRUE(sheets.find("店3", "2001", "5"));
        EXPECT_EQ(sheets.listOfSet("店5")->size(), 30u);
    }, ctx.sheetsPath());
    ASSERT_EQ(plans.size(), 2u);
    // plans[0] belongs to find, which runs first. The plan of listOfSet is counted but not held to
    // the key.
    EXPECT_TRUE(testsupport::everyPlanSearches({plans[0]}, "key_", "f1=? AND f2=? AND f3=?"))
        << testsupport::shownPlans(plans);

    // Saving a month's sheet finds the sheet it rewrites through the key as well.
    const auto saved = testsupport::queryPlansOf([&] {
        EXPECT_TRUE(sheets.save({"店3", "2001", "5", "9!9", "乙", "2", "2", "1"}));
        // No sheet is stored for 2009, so this save adds a row where the one before rewrites one;
        // that is why the table ends with 241 rows.
        EXPECT_TRUE(sheets.save({"店3", "2009", "5", "1!1", "丙", "1", "1", "0"}));
    }, ctx.sheetsPath());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(testsupport::everyPlanSearches(saved, "key_", "f1=? AND f2=? AND f3=?"))
        << testsupport::shownPlans(saved);
    const auto rewritten = sheets.find("店3", "2001", "5");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->body, "9!9");
    EXPECT_TRUE(sheets.find("店3", "2009", "5"));
    EXPECT_EQ(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword).size(), 241u);
}

TEST_F(PayrollStores, AKeyFieldThatIsNotATextFailsTheReadWithAMessage) {
    rt::TableSession s;
    const std::string path = "gzk\\odd.edb";
    auto fields = payroll::salarySheetTable().fields;
    fields[1].kind = rt::FieldKind::Int32;  // 年 as a number
    testsupport::makeLockedTable(s, path, fields, paytest::kPassword);
    payroll::SalarySheetStore sheets(s, path, paytest::kPassword);
    EXPECT_FALSE(sheets.find("门店", "2025", "2"));
    // find returns nothing for a missing sheet as well as for a failed read. Only the message
    // tells the two apart, and it has to name the field at fault.
    EXPECT_NE(sheets.lastError().find("年"), std::string::npos) << sheets.lastError();
}

}  // namespace
