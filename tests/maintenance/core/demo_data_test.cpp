/*
 * Runs the demonstration data generator against template-fresh tables and reads the results back
 * from disk. SetUp pins the clock, makes the tables and wires a seeded engine into the run, so
 * generate() has its inputs fixed before it is called. The generator works through the fixture's
 * session, while the checks read each table by path and password. Expected rows are tied together
 * across tables: a partner's position in its own table is also its position among the detail
 * accounts. The plain tests at the end check the path, initials and ratio helpers without any
 * tables.
 */
#include "maintenance/core/demo_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/core/commission_scheme.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"
#include "maintenance/core/demo_tables.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"
#include "support/test_seed.h"

namespace maintenance {
namespace {

constexpr const char* kDemoPw = "pw";

using testsupport::FieldTexts;

class DemoData : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        // The generated dates follow today's date, so the clock has to stand still for the month
        // and day checks below to hold.
        rt::setClockForTests([] { return rt::DateTime{2025, 6, 15, 10, 0, 0}; });
        std::string error;
        ASSERT_TRUE(demotest::makeTemplateFreshTables(kDemoPw, &error)) << error;
        engine.seed(seed);
        // Both bounds are inclusive. The lambda draws from the fixture's engine, so a second
        // generate() in the same test goes on with the sequence instead of repeating it.
        run.random = [this](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    }
    // The password must be the one SetUp gave the tables, or the generator could not open them.
    common::RuleResult generate() { return generateDemoData(session, demoDataPlacesUnder(""), kDemoPw, run); }
    static std::vector<FieldTexts> records(const common::TableDef& def) {
        return testsupport::tableRecords(def.programPath(), kDemoPw);
    }
    // The detail accounts under one first-level account.
    static std::vector<FieldTexts> accountsUnder(const std::string& firstLevel) {
        std::vector<FieldTexts> out;
        for (const auto& r : records(accounting::detailAccountTable()))
            if (r.at(accounting::kFirstLevel) == firstLevel) out.push_back(r);
        return out;
    }
    // The result points into rows, so the vector must outlive it; a temporary must not be passed.
    // The first match wins, and null means the code is absent. Suppliers and customers share the
    // same code field, so this serves both.
    static const FieldTexts* withCode(const std::vector<FieldTexts>& rows, const std::string& code) {
        for (const auto& r : rows)
            if (r.at(partners::kPartnerCode) == code) return &r;
        return nullptr;
    }
    // Makes the table one field short, so that every append of a whole record fails.
    void breakTable(const common::TableDef& def) {
        // A copy is shortened, because the definition itself is shared with the generator and with
        // appendError.
        auto fields = def.fields;
        fields.pop_back();
        // The new table starts without a password, which is why it is opened with an empty one and
        // then given the usual one. The generator can then still open it and fails at the append,
        // not earlier.
        ASSERT_TRUE(session.createTable(def.programPath(), fields));
        ASSERT_TRUE(session.open(def.programPath(), ""));
        ASSERT_TRUE(session.setPassword(kDemoPw));
        session.close(def.programPath());
    }
    // The error text the table layer gives for the append a broken table refuses.
    std::string appendError(const common::TableDef& def) {
        rt::TableSession s;
        EXPECT_TRUE(s.open(def.programPath(), kDemoPw));
        // One value for each defined field is one more than the broken table has columns, so the
        // append must be refused. The row is never stored, and the table stays empty for the run
        // that follows.
        EXPECT_FALSE(s.append(std::vector<rt::Value>(def.fields.size(), rt::Value("x"))));
        return s.lastError();
    }

    const unsigned seed = testsupport::testSeed(20250615);
    std::mt19937 engine;
    DemoDataRun run;
    rt::TableSession session;
};

TEST_F(DemoData, TemplateFreshTablesGetTheSampleSet) {
    SCOPED_TRACE(testsupport::seedTrace(seed));
    std::vector<std::pair<int, int>> steps;
    // Each report is kept as a pair of done and total, which lets the end of the test compare
    // whole reports in order.
    run.progress = [&](int done, int total) { steps.emplace_back(done, total); };
    const common::RuleResult result = generate();
    ASSERT_TRUE(result.ok) << result.message();

    const auto departments = records(hr::departmentTable());
    ASSERT_EQ(departments.size(), 175u);
    EXPECT_EQ(departments[49].at(common::kTreeTitle), "山西省大同分公司");
    EXPECT_EQ(departments[49].at(common::kTreeLevel), "1");
    // The stored value is the row's position counted from one: index 49 holds 50, and index 56
    // holds 57.
    EXPECT_EQ(departments[49].at(common::kTreeValue), "50");
    EXPECT_EQ(departments[56].at(common::kTreeTitle), "大同第1制造厂");
    EXPECT_EQ(departments[56].at(common::kTreeLevel), "2");
    EXPECT_EQ(departments[56].at(common::kTreeValue), "57");
    // Branch titles keep the blanks of the city list.
    EXPECT_EQ(departments[28].at(common::kTreeTitle), "河北省秦皇岛分公司");
    const auto titled = [&](const std::string& title) {
        return std::any_of(departments.begin(), departments.end(),
                           [&](const FieldTexts& r) { return r.at(common::kTreeTitle) == title; });
    };
    EXPECT_TRUE(titled("辽宁省沈阳 分公司"));
    EXPECT_TRUE(titled("江苏省 连云港市分公司"));

    const auto employees = records(hr::rosterTable());
    ASSERT_EQ(employees.size(), 450u);
    // File numbers follow the record order from 10000 to 10449. The assertion ends the test at the
    // first gap, so one shift does not produce hundreds of failures.
    for (size_t i = 0; i < employees.size(); ++i)
        ASSERT_EQ(employees[i].at(hr::kEmployeeFileNumber), std::to_string(10000 + i));
    // 450 employees over 150 leaf departments makes three for each leaf. Index 144 divided by 3 is
    // 48, the leaf that LeafPathsFollowTheNearestEarlierLowerLevel checks too, while employees 0
    // and 3 open the first and second leaves.
    EXPECT_EQ(employees[144].at(hr::kDepartment), "山西省大同分公司\\大同第1制造厂\\办公室");
    EXPECT_EQ(employees[0].at(hr::kDepartment), "集团总部\\办公室");
    EXPECT_EQ(employees[3].at(hr::kDepartment), "集团总部\\企管部");
    // Dates fall on today's month and day; names are three characters; no field is left blank
    // that the generator fills.
    const auto born = rt::parseDate(employees[7].at("出生年月"));
    ASSERT_TRUE(born);
    EXPECT_EQ(born->month, 6);
    EXPECT_EQ(born->day, 15);
    // With the clock in 2025, the years 1985 to 2007 stand for ages 40 down to 18.
    EXPECT_GE(born->year, 1985);
    EXPECT_LE(born->year, 2007);
    // The length is counted in GBK bytes, two for each Chinese character, so three characters give
    // 6.
    EXPECT_EQ(rt::gbkLength(employees[7].at(hr::kStaffName)), 6);
    EXPECT_NE(employees[7].at("电子邮件").find("@example.com"), std::string::npos);

    EXPECT_EQ(records(partners::supplierCategoryTable()).size(), 110u);
    const auto suppliers = records(partners::supplierTable());
    ASSERT_EQ(suppliers.size(), 2000u);
    EXPECT_EQ(suppliers.front().at(partners::kPartnerCode), "900000");
    EXPECT_EQ(suppliers.back().at(partners::kPartnerCode), "901999");
    // Codes run upward from 900000, so 900417 is the supplier at index 417; the payable account at
    // the same index is compared with it below.
    const FieldTexts* supplier = withCode(suppliers, "900417");
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(supplier->at(partners::kPartnerName), "辽宁省沈阳天成酒业供货公司");
    EXPECT_EQ(supplier->at(partners::kSupplierCategory), "辽宁省\\沈阳");
    // The shortcut takes one pinyin initial from each of the four name parts: 辽宁省 l, 沈阳 s, 天成 t,
    // 酒业 j.
    EXPECT_EQ(supplier->at(partners::kPartnerShortcut), "lstj");

    const auto payables = accountsUnder("应付账款");
    // Exactly 2000 also proves that the template's own account 旧供应商 is gone; had it stayed, there
    // would be 2001.
    ASSERT_EQ(payables.size(), 2000u);
    EXPECT_EQ(payables[417].at(accounting::kDetail), supplier->at(partners::kPartnerName));
    EXPECT_EQ(payables[417].at(accounting::kDirection), "假");
    // The amounts are compared as numbers, because two fields may write the same amount as
    // different text.
    EXPECT_EQ(rt::textToNumber(payables[417].at(accounting::kDetailAmount)),
              rt::textToNumber(supplier->at(partners::kPartnerCredit)));

    EXPECT_EQ(records(partners::salesRegionTable()).size(), 5u);
    const auto levels = records(partners::customerLevelTable());
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels[2].at(partners::kLevelName), "三级会员");
    EXPECT_EQ(levels[2].at(partners::kLevelDiscount), "0.85");
    EXPECT_EQ(rt::parseDate(levels[2].at(partners::kLevelEnd))->month, 11);

    const auto customers = records(partners::customerTable());
    ASSERT_EQ(customers.size(), 1500u);
    const FieldTexts* customer = withCode(customers, "800437");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->at(partners::kCustomerName), "辽宁省营口恒丰酒业销售公司");
    // 437 leaves 2 when divided by the five levels, and levels[2] is 三级会员. The customer's discount
    // of 0.85 equals the one on that level.
    EXPECT_EQ(customer->at(partners::kCustomerLevel), "三级会员");
    EXPECT_EQ(customer->at(partners::kCustomerRegion), "西区");
    EXPECT_EQ(customer->at(partners::kCustomerDiscount), "0.85");
    EXPECT_EQ(customer->at(partners::kCustomerCardNumber), "K800437");
    EXPECT_EQ(customer->at(partners::kCustomerCardPassword), "");
    const auto receivables = accountsUnder("应收账款");
    ASSERT_EQ(receivables.size(), 1500u);
    EXPECT_EQ(receivables[437].at(accounting::kDetail), customer->at(partners::kCustomerName));
    EXPECT_EQ(receivables[437].at(accounting::kDirection), "真");

    // The city list carries stray blanks, which department titles keep but partner names must not.
    // Pointers are looped over so that neither large vector is copied.
    for (const auto* rows : {&suppliers, &customers})
        for (const auto& r : *rows) ASSERT_EQ(r.at(partners::kPartnerName).find(' '), std::string::npos) << r.at(partners::kPartnerCode);

    // The accounts of other first-level accounts stay.
    const auto cash = accountsUnder("现金");
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].at(accounting::kDetail), "备用金");

    EXPECT_EQ(records(bills::addOnRatioTable()).size(), 5u);
    const auto links = records(bills::addOnLinkTable());
    ASSERT_EQ(links.size(), 9u);
    EXPECT_EQ(links[0].at("附加对象名称"), "河北省唐山恒丰蔬菜销售公司");
    // The first operand guards the second: at() is reached only when the customer was found. The
    // link must name an existing customer, here 800004.
    EXPECT_TRUE(withCode(customers, "800004") && withCode(customers, "800004")->at(partners::kCustomerName) ==
                                                    links[0].at("附加对象名称"));

    const auto commission = records(goods::commissionTable());
    ASSERT_EQ(commission.size(), 2u);
    EXPECT_EQ(common::splitItems(commission[0].at(goods::kGoodsRatio), "/").size(), 5u);
    // The second goods has colours and sizes, so its ratios nest three deep: five regions split by
    // a slash, two colour rows in each split by an ampersand, and three size values in each row
    // split by an exclamation mark. The first goods has a single level of five regions.
    const auto perRegion = common::splitItems(commission[1].at(goods::kGoodsRatio), "/");
    ASSERT_EQ(perRegion.size(), 5u);
    EXPECT_EQ(common::splitItems(perRegion[0], "&").size(), 2u);
    EXPECT_EQ(common::splitItems(common::splitItem(perRegion[0], 1, "&"), "!").size(), 3u);
    EXPECT_EQ(commission[1].at(goods::kCommissionMode), "真");
    EXPECT_EQ(common::readCommissionScheme("tck").value, "2");
    // One commission person for each of the 450 employees.
    EXPECT_EQ(records(bills::commissionPersonTable()).size(), 450u);

    ASSERT_FALSE(steps.empty());
    // Pairs compare by done first and total second, so a sorted list means that progress never
    // went backwards.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back().first, steps.back().second);
}

// Both runs work on the same tables. Suppliers, payables and employees are replaced and keep their
// counts, while commission persons are added to: 450 and 450 make 900.
TEST_F(DemoData, ASecondRunKeepsOneCopyButTheCommissionPersonsTwice) {
    ASSERT_TRUE(generate().ok);
    ASSERT_TRUE(generate().ok);
    EXPECT_EQ(records(partners::supplierTable()).size(), 2000u);
    EXPECT_EQ(accountsUnder("应付账款").size(), 2000u);
    EXPECT_EQ(records(hr::rosterTable()).size(), 450u);
    EXPECT_EQ(records(bills::commissionPersonTable()).size(), 900u);
}

TEST_F(DemoData, AFailedAppendStopsTheRunWithTheTableError) {
    struct Case {
        const common::TableDef* broken;
        const char* untouchedAccount;  // its old detail account stays: its step never ran
    };
    for (const Case& c : {Case{&partners::supplierTable(), "应付账款"}, Case{&partners::customerTable(), "应收账款"}}) {
        SCOPED_TRACE(c.broken->file);
        std::string error;
        // The tables are made anew for each case, so the second case does not see what the first
        // run wrote or broke.
        ASSERT_TRUE(demotest::makeTemplateFreshTables(kDemoPw, &error)) << error;
        breakTable(*c.broken);
        // The expected text is taken from a real refusal before the run, so the test does not
        // depend on the table layer's wording.
        const std::string expected = appendError(*c.broken);
        ASSERT_FALSE(expected.empty());

        const common::RuleResult result = generate();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message(), expected);
        EXPECT_TRUE(records(*c.broken).empty());
        const auto left = accountsUnder(c.untouchedAccount);
        ASSERT_EQ(left.size(), 1u);
        // The std::string around the literal makes this a comparison of contents; two plain char
        // pointers would compare addresses.
        EXPECT_EQ(left[0].at(accounting::kDetail), std::string("旧") + (c.untouchedAccount == std::string("应付账款") ? "供应商" : "客户"));
        // Nothing after the failed step ran.
        EXPECT_TRUE(records(bills::addOnRatioTable()).empty());
        // The second argument comes back when no scheme is stored, so reading none shows that the
        // step that stores it was not reached.
        EXPECT_EQ(common::readCommissionScheme("tck", "none").value, "none");
    }
    // The steps before the supplier failure stand.
    EXPECT_EQ(records(hr::departmentTable()).size(), 175u);
}

TEST_F(DemoData, EditionsWithoutTheOtherModulesGetOnlyTheDepartments) {
    // Both codes run on the same tables, so 175 after the second run also shows that departments
    // are replaced and not added to.
    for (int edition : {5, 31}) {
        run.editionCode = edition;
        ASSERT_TRUE(generate().ok);
        EXPECT_EQ(records(hr::departmentTable()).size(), 175u);
        EXPECT_TRUE(records(hr::rosterTable()).empty());
        EXPECT_TRUE(records(partners::supplierTable()).empty());
    }
}

// A row is a leaf when the next row is not deeper, and its parent is the nearest earlier row with
// a lower level. Here A, B and F have deeper rows after them and yield no path of their own. F at
// level 2 skips b3 at level 3 and hangs under B, so f becomes B\F\f.
TEST(DemoDataRules, LeafPathsFollowTheNearestEarlierLowerLevel) {
    const auto row = [](const char* title, int level) {
        common::TreeRowRecord r;
        r.title = title;
        r.level = level;
        return r;
    };
    // A level two deeper than the row before hangs under that row.
    EXPECT_EQ(leafDepartmentPaths({row("A", 1), row("a", 2), row("B", 1), row("b3", 3), row("F", 2), row("f", 3)}),
              (std::vector<std::string>{"A\\a", "B\\b3", "B\\F\\f"}));
    const auto leaves = leafDepartmentPaths(demoDepartmentRows());
    EXPECT_EQ(leaves.size(), 150u);
    EXPECT_EQ(leaves[48], "山西省大同分公司\\大同第1制造厂\\办公室");
}

TEST(DemoDataRules, InitialsAndRatios) {
    // Blanks around a part are ignored, so the stray ones in the city list do not disturb the
    // initials.
    EXPECT_EQ(partInitials({" 辽宁省", "沈阳 ", "天成", "酒业"}), "lstj");
    // The part 安 adds no letter; the result is the z of 张家口 alone.
    EXPECT_EQ(partInitials({"安", "张家口"}), "z");
    std::mt19937 engine(7);
    const RandomInt random = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    // Two regions, two colours and three sizes make twelve ratios. Only this shape is checked,
    // because the values themselves are random.
    const std::string matrix = randomRatioMatrix("红!蓝&S!M!L", 2, random);
    const auto regions = common::splitItems(matrix, "/");
    ASSERT_EQ(regions.size(), 2u);
    for (const auto& region : regions) {
        const auto rows = common::splitItems(region, "&");
        ASSERT_EQ(rows.size(), 2u);
        for (const auto& r : rows) EXPECT_EQ(common::splitItems(r, "!").size(), 3u);
    }
    // Without a colour and size header the text still splits into one item for each region.
    EXPECT_EQ(common::splitItems(randomRatioMatrix("", 5, random), "/").size(), 5u);
    EXPECT_EQ(common::splitItems(randomRegionRatios(random), "/").size(), 5u);
}

}  // namespace
}  // namespace maintenance
