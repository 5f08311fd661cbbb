// The first-level ledger and the account summary, built from rows in memory.

#include <gtest/gtest.h>

#include "accounting/ledgers/core/account_summary.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "accounting_fixture.h"
#include "common/core/table_store.h"
#include "support/query_plans.h"
#include "support/table_fixture.h"

namespace {

using namespace accounting;

// Year and day are fixed at 2025 and 9, so a test that needs another year sets it on the returned
// value.
VoucherLine line(int month, int number, const std::string& account, double debit, double credit,
                 const std::string& summary = "摘要") {
    VoucherLine l;
    l.year = 2025;
    l.month = month;
    l.day = 9;
    l.number = number;
    l.firstLevel = account;
    l.summary = summary;
    l.debit = debit;
    l.credit = credit;
    return l;
}

// The opening row gives 340 - 40 = 300 on the credit side. For March the line list holds two
// earlier months, two vouchers stored out of number order, another account's 999 and an April
// line, so a ledger that filters or sorts wrongly shows a different figure.
LedgerBooks creditSideBooks() {
    LedgerBooks b;
    b.year = 2025;
    b.loaded = true;
    AccountBalanceRow open;
    open.year = 2024;
    open.month = 12;
    open.firstLevel = "应付账款";
    open.debit = 40;
    open.credit = 340;
    open.direction = kCreditSide;
    b.openingGeneral.push_back(open);
    b.lines = {line(1, 3, "应付账款", 120, 0), line(2, 1, "应付账款", 0, 20), line(3, 7, "应付账款", 0, 1250, "后"),
               line(3, 2, "应付账款", 50, 0, "先"), line(3, 1, "现金", 999, 0), line(4, 1, "应付账款", 5, 5)};
    return b;
}

TEST(FirstLevelLedger, CreditSideBalancesAndTotals) {
    const FirstLevelLedger l = buildFirstLevelLedger(creditSideBooks(), "应付账款", kCreditSide, 3);
    EXPECT_DOUBLE_EQ(l.yearOpeningBalance, 300);
    EXPECT_EQ(l.debitBefore, "120");
    EXPECT_EQ(l.creditBefore, "20");
    // The credit side adds credits and subtracts debits: 300 + 20 - 120 = 200.
    EXPECT_EQ(l.monthStart, "200");
    // One brought-forward row, the two March vouchers, the month total and the year total.
    ASSERT_EQ(l.rows.size(), 5u);
    EXPECT_EQ(l.rows[0].cells[3], kLedgerBroughtForward);
    // The brought-forward row carries the year's opening 300, while the month's own start of 200
    // is held in monthStart.
    EXPECT_EQ(l.rows[0].cells[6], "300");
    // Voucher-number order within the month, whatever the store order.
    EXPECT_EQ(l.rows[1].cells[3], "先");
    EXPECT_EQ(l.rows[1].cells[4], "50.00");
    // A zero amount on a voucher row is shown as a blank cell, not as 0.00.
    EXPECT_EQ(l.rows[1].cells[5], "");
    EXPECT_EQ(l.rows[2].cells[5], "1,250.00");
    EXPECT_EQ(l.rows[2].cells[6], "");
    // The closing balance runs on from the month start: 200 + 1,250 - 50 = 1,400.
    EXPECT_EQ(l.rows[3].cells, (std::vector<std::string>{"", "", "", "本月合计", "50.00", "1,250.00", "1,400.00"}));
    // Year to date adds the earlier months: debit 120 + 50 = 170, credit 20 + 1,250 = 1,270, and
    // 300 + 1,270 - 170 gives the same 1,400. April's 5 on each side would make it 175 and 1,275.
    EXPECT_EQ(l.rows[4].cells, (std::vector<std::string>{"", "", "", "本年累计", "170.00", "1,270.00", "1,400.00"}));
}

TEST(FirstLevelLedger, EmptyMonthAndUnknownDirection) {
    const FirstLevelLedger empty = buildFirstLevelLedger(creditSideBooks(), "无此科目", kDebitSide, 1);
    // Without vouchers the brought-forward row and the two total rows remain.
    ASSERT_EQ(empty.rows.size(), 3u);
    EXPECT_EQ(empty.rows[0].cells[6], "0");
    // Joining the three cells checks them at once: the result is empty only if each one is.
    EXPECT_EQ(empty.rows[1].cells[4] + empty.rows[1].cells[5] + empty.rows[1].cells[6], "");
    EXPECT_EQ(empty.monthStart, "0");
    // With no direction there is no side to subtract from, so the balance texts are blank and the
    // numeric opening stays 0.
    const FirstLevelLedger odd = buildFirstLevelLedger(creditSideBooks(), "应付账款", "", 3);
    EXPECT_EQ(odd.monthStart, "");
    EXPECT_DOUBLE_EQ(odd.yearOpeningBalance, 0);
    EXPECT_EQ(odd.rows.back().cells[6], "");
}

TEST(FirstLevelLedger, QuickInputMatchesTheShortcutStartExactly) {
    // Against "yh" the entries fail in turn by letter case, by being shorter than the typed text,
    // and by holding it in the middle instead of at the start.
    const auto accounts = ledgerAccountsOf({{"银行存款", "真", "yhck"}, {"大写", "真", "YHCK"}, {"短", "真", "y"},
                                            {"中间", "真", "ayh"}});
    const auto found = accountsByShortcut(accounts, "yh");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "银行存款");
    EXPECT_EQ(found[0].position, "1");
    // An empty shortcut finds nothing, although an empty text is formally the start of any
    // shortcut.
    EXPECT_TRUE(accountsByShortcut(accounts, "").empty());
    // An empty input still gives a list of one entry, so its size is not the number of accounts.
    EXPECT_EQ(ledgerAccountsOf({}).size(), 1u);
}

TEST(AccountSummary, RangeChecksInOrder) {
    struct Case {
        const char* first;
        const char* last;
        int count;
        const char* message;
    };
    // A null message marks a range that must be accepted. The upper bound is inclusive, 7 of 7
    // passes, and 0 to 0 is accepted for a month with a count of 0.
    const Case cases[] = {{"", "2", 7, kSummaryRangeMissing}, {"1", "", 7, kSummaryRangeMissing},
                          {"5", "2", 7, kSummaryRangeOrder},  {"3", "8", 7, kSummaryRangeTooHigh},
                          {"1", "7", 7, nullptr},             {"0", "0", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.last);
        const auto r = checkSummaryRange(c.first, c.last, c.count);
        if (!c.message) {
            EXPECT_TRUE(r.ok);
            continue;
        }
        // This must be an ASSERT because the next line reads the first notice, which a successful
        // result need not have.
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.notices[0].text, c.message);
    }
    EXPECT_EQ(checkSummaryRange("5", "2", 7).notices[0].icon, common::NoticeIcon::Warning);
    EXPECT_EQ(checkSummaryRange("3", "8", 7).notices[0].icon, common::NoticeIcon::None);
}

TEST(AccountSummary, GatheringTurnsTheRowsAndDropsZeroAccounts) {
    // A's two rows merge into debit 1 and credit 3. A comes first in the input but is listed after
    // B and C, and the total of 1 + 2 + 4 = 7 debit closes the list.
    const auto rows = gatherAccountTotals({{"A", 1, 0}, {"B", 2, 0}, {"A", 0, 3}, {"C", 4, 0}});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].firstLevel, "B");
    EXPECT_EQ(rows[1].firstLevel, "C");
    EXPECT_EQ(rows[2].firstLevel, "A");
    EXPECT_DOUBLE_EQ(rows[2].credit, 3);
    EXPECT_EQ(rows[3].firstLevel, kSummaryTotal);
    EXPECT_DOUBLE_EQ(rows[3].debit, 7);
    EXPECT_DOUBLE_EQ(rows[3].credit, 3);
    const auto zero = gatherAccountTotals({{"A", 0, 0}, {"B", 5, 0}});
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0].firstLevel, "B");
    // With no input the total row still appears, so callers can rely on a last row.
    const auto none = gatherAccountTotals({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].firstLevel, kSummaryTotal);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need a store have
// their own.
class AccountSummaryStore : public accountingtest::AccountingFixture {};

TEST_F(AccountSummaryStore, CountsTheMonthsVouchersAndSelectsTheRange) {
    for (int n : {1, 2, 7}) add(line(3, n, "A", n, 0));
    add(line(4, 9, "A", 1, 0));
    add(line(3, 5, "", 100, 0));
    rt::TableSession session;
    // The count is the month's highest voucher number: 1, 2 and 7 give 7, not 3. April's voucher 9
    // does not raise it.
    EXPECT_EQ(monthVoucherCount(session, ctx_, 2025, 3), 7);
    EXPECT_EQ(monthVoucherCount(session, ctx_, 2025, 6), 0);
    EXPECT_EQ(voucherCountLine("2025", "3", 7), "2025年3月共有凭证7张");
    const auto lines = summaryLines(session, ctx_, 2025, 3, 2, 7);
    ASSERT_EQ(lines.size(), 2u);  // the line without an account stays out
    // Vouchers 2 and 7 are within the range, 2 + 7 = 9; checking the sum leaves their order open.
    EXPECT_DOUBLE_EQ(lines[0].debit + lines[1].debit, 9);
    ctx_.voucherStorePath = folder() + "\\none.edb";
    // The preset text shows that the call itself clears the error: a store that does not exist
    // gives no count but also no message.
    std::string error = "x";
    EXPECT_FALSE(monthVoucherCount(session, ctx_, 2025, 3, &error).has_value());
    EXPECT_EQ(error, "");
}

// The month's count and its summary read that month's lines through the store's key on 年 and
// 月, not every year the store keeps.
TEST_F(AccountSummaryStore, AMonthIsReadThroughTheStoresKey) {
    std::vector<VoucherLine> lines;
    // March is i = 2, 14, ... 290, which is 25 lines numbered 1 to 25. Each such i leaves 2 when
    // divided by 3, so they all fall in 2025.
    for (int i = 0; i < 300; ++i) {
        VoucherLine l = line(1 + i % 12, 1 + i / 12, "A", 1, 0);
        l.year = 2023 + i % 3;
        lines.push_back(l);
    }
    ASSERT_TRUE(common::TableStore<VoucherLine>(fx_, ctx_.voucherStorePath, accountingtest::kPassword).appendAll(lines));
    fx_.closeAll();
    rt::TableSession session;
    const auto countPlans = testsupport::queryPlansOf(
        [&] { EXPECT_EQ(monthVoucherCount(session, ctx_, 2025, 3), 25); }, ctx_.voucherStorePath);
    // The plan has to search on both key fields; a full scan would return the same 25 and still
    // fail here.
    EXPECT_TRUE(testsupport::everyPlanSearches(countPlans, "key_", "f1=? AND f2=?"))
        << testsupport::shownPlans(countPlans);
    const auto summaryPlans = testsupport::queryPlansOf(
        [&] { EXPECT_EQ(summaryLines(session, ctx_, 2025, 3, 2, 13).size(), 12u); }, ctx_.voucherStorePath);
    EXPECT_TRUE(testsupport::everyPlanSearches(summaryPlans, "key_", "f1=? AND f2=?"))
        << testsupport::shownPlans(summaryPlans);
}

// A voucher store that is there but cannot be read is no month without vouchers.
TEST_F(AccountSummaryStore, ADamagedStoreIsNamedNotCountedAsEmpty) {
    for (int n : {1, 2}) add(line(3, n, "A", n, 0));
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        const testsupport::DamagedTableFile damaged(ctx_.voucherStorePath, damage, accountingtest::kPassword);
        rt::TableSession session;
        std::string error;
        EXPECT_FALSE(monthVoucherCount(session, ctx_, 2025, 3, &error).has_value());
        EXPECT_EQ(error, common::damagedTableMessage(ctx_.voucherStorePath));
        // Cleared so that the next message can only come from summaryLines.
        error.clear();
        // The returned list looks the same as that of a month without lines, so the message is
        // what tells the two apart.
        EXPECT_TRUE(summaryLines(session, ctx_, 2025, 3, 1, 2, &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(ctx_.voucherStorePath));
        // Closes the table while the damaged file object is still in scope.
        session.closeAll();
    }
}

}  // namespace
