// Moving by year, month and number over the work tables, and what a new voucher is numbered.

#include <gtest/gtest.h>

#include "books_fixture.h"
#include "support/query_plans.h"
#include "support/table_fixture.h"
#include "support/unread_table.h"
#include "vouchers/core/voucher_navigation.h"

namespace voucherstest {
namespace {

using vouchers::findVoucherNumber;
using vouchers::loadVoucherLines;
using vouchers::newVoucherNumberText;
using vouchers::rebuildYearTable;
using vouchers::selectMonth;

class Navigation : public BooksFixture {};

TEST_F(Navigation, MonthListsItsNumbersInOrderWithOpeningBalancesFirst) {
    addLine(line(2026, 3, 31, 1, "现金", 10, 0));
    addLine(line(2026, 3, 3, 2, "现金", 0, 5));
    addLine(line(2026, 3, 3, 1, "现金", 5, 0));
    addLine(line(2026, 4, 7, 1, "现金", 1, 0));  // another month
    addLine(line(2025, 3, 8, 1, "现金", 1, 0));  // another year
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");
    EXPECT_EQ(module_.numberList, (std::vector<std::string>{"3", "31"}));

    auto opening = line(2026, 3, 0, 0, "现金", 0, 0);
    opening.summary = accounting::kOpeningSummary;
    opening.day = 0;
    addLine(opening);
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");
    EXPECT_EQ(module_.numberList, (std::vector<std::string>{"0", "3", "31"}));

    selectMonth(module_, "5");
    EXPECT_TRUE(module_.numberList.empty());
}

// The window's year is read out of the store through its key on 年, not by reading every year the
// store keeps, and comes over whole and in store order.
TEST_F(Navigation, TheYearIsReadThroughTheStoresYearKey) {
    std::vector<accounting::VoucherLine> lines;
    for (int i = 0; i < 300; ++i) lines.push_back(line(2024 + i % 3, 1 + i % 12, i, 1, "现金", i, 0));
    ASSERT_TRUE(common::TableStore<accounting::VoucherLine>(fx_, storePath(), kPassword).appendAll(lines));
    fx_.closeAll();
    const auto plans = testsupport::queryPlansOf([&] { rebuildYearTable(module_, "2026"); }, storePath());
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f1=?")) << testsupport::shownPlans(plans);
    const auto year = common::TableStore<accounting::VoucherLine>(fx_, module_.yearTablePath(), kPassword).list();
    ASSERT_EQ(year.size(), 100u);
    for (size_t i = 0; i < year.size(); ++i) EXPECT_EQ(year[i].number, static_cast<int>(3 * i + 2));
    EXPECT_EQ(testsupport::tableFieldNames(module_.yearTablePath(), kPassword),
              testsupport::tableFieldNames(storePath(), kPassword));
}

TEST_F(Navigation, LoadingGivesTheVoucherInLineOrderAndRemembersIt) {
    addLine(line(2026, 3, 3, 2, "现金", 0, 5));
    addLine(line(2026, 3, 31, 1, "银行存款", 10, 0));
    addLine(line(2026, 3, 3, 1, "现金", 5, 0));
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");

    const auto lines = loadVoucherLines(module_, "3", nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].lineNo, 1);
    EXPECT_EQ(lines[1].lineNo, 2);
    ASSERT_TRUE(module_.loaded.has_value());
    EXPECT_EQ(*module_.loaded, (vouchers::VoucherKey{2026, 3, 3}));

    // An unknown number loads nothing and keeps what was loaded.
    EXPECT_TRUE(loadVoucherLines(module_, "4", nullptr).empty());
    EXPECT_EQ(module_.loaded->number, 3);
}

// A month table that is there but cannot be read is a failure the voucher window shows, with the
// file named, not a voucher without lines.
TEST_F(Navigation, AnUnreadableMonthTableIsAFailureNotAVoucherWithoutLines) {
    addLine(line(2026, 3, 3, 1, "现金", 5, 0));
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");
    testsupport::expectUnreadTableReported(module_.session, module_.monthTablePath(), module_.password,
                                           [&](std::string* e) { return !loadVoucherLines(module_, "3", e).empty(); });
}

TEST_F(Navigation, SearchMatchesTheWholeItemOnly) {
    const std::vector<std::string> list{"3", "12", "31"};
    EXPECT_EQ(findVoucherNumber(list, "3"), 0u);
    EXPECT_EQ(findVoucherNumber(list, "31"), 2u);
    EXPECT_FALSE(findVoucherNumber(list, "1").has_value());
    EXPECT_FALSE(findVoucherNumber(list, "").has_value());
}

TEST_F(Navigation, NewNumberLooksAtTheStoreAsWellAsTheList) {
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");
    EXPECT_EQ(newVoucherNumberText(module_, "2026", "3"), "1");

    for (int n = 1; n <= 5; ++n) addLine(line(2026, 3, n, 1, "现金", 1, 0));
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");
    EXPECT_EQ(newVoucherNumberText(module_, "2026", "3"), "6");

    // A posting of another module while the window is open: the list lags, the number does not.
    addLine(line(2026, 3, 9, 1, "现金", 1, 0));
    addLine(line(2026, 4, 20, 1, "现金", 1, 0));
    EXPECT_EQ(module_.numberList.back(), "5");
    EXPECT_EQ(newVoucherNumberText(module_, "2026", "3"), "10");
}

TEST_F(Navigation, ChartGivesOneBlankEntryWhenEmpty) {
    vouchers::readFirstLevelAccounts(module_);
    ASSERT_EQ(module_.firstLevelAccounts.size(), 1u);
    EXPECT_EQ(module_.firstLevelAccounts[0].name, "");
    addAccount("现金", "xj", "真");
    addAccount("银行存款", "yhck", "真");
    vouchers::readFirstLevelAccounts(module_);
    ASSERT_EQ(module_.firstLevelAccounts.size(), 2u);
    EXPECT_EQ(module_.firstLevelAccounts[1].shortcut, "yhck");
}

}  // namespace
}  // namespace voucherstest
