// The year-end carry forward over the unit's balance tables and voucher store.

#include <gtest/gtest.h>

#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/year_end_carry.h"
#include "accounting_fixture.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace {

using namespace accounting;

// The columns of an account balance row that the tests compare. The defaulted comparison matches
// the doubles exactly, so the amounts here are whole numbers that add up without rounding.
struct GeneralKey {
    int year, month;
    std::string account;
    double debit, credit, balance;
    std::string direction;
    bool operator==(const GeneralKey&) const = default;
};

class YearEndCarry : public accountingtest::AccountingFixture {
protected:
    // The voucher number repeats the month, so two lines of one month share a number. A line with
    // a detail leaves the first-level field empty and names its account only in the posted field;
    // without a detail both fields hold the account.
    void line(int month, const std::string& account, double debit, double credit,
              const std::string& direction = kDebitSide, const std::string& detail = {}) {
        VoucherLine l;
        l.year = 2025;
        l.month = month;
        l.number = month;
        l.firstLevel = detail.empty() ? account : "";
        l.posted = account;
        l.detail = detail;
        l.debit = debit;
        l.credit = credit;
        l.direction = direction;
        add(l);
    }
    // Opening rows at the end of 2024 and lines of 2025 on both sides of March: a carry up to
    // month 3 must take the February and March lines and leave out April's 30.
    void cashBooks() {
        add(AccountBalanceRow{2024, 12, "现金", 1000, 400, 600, kDebitSide, 0});
        add(DetailBalanceRow{2024, 12, "应收账款", "甲店", 80, 0, 80, kDebitSide, 0});
        line(2, "现金", 200, 0);
        line(3, "现金", 0, 50);
        line(4, "现金", 30, 0);
        line(3, "应收账款", 0, 30, kDebitSide, "甲店");
    }
    // Plans first and hands a refused plan's result straight back, so the message a test sees may
    // come from either step. The fault reaches only the writing step, and periodHasRows is not
    // looked at here: existing rows are replaced without asking.
    common::RuleResult run(const std::string& year, const std::string& month, const CarryFault& fault = {}) {
        const CarryPlan plan = planCarryForward(module(), year, month);
        if (!plan.result.ok) return plan.result;
        return carryBalancesForward(module(), plan, fault);
    }
    // Rows keep the order in which they are read, so comparing two results also compares row
    // order.
    std::vector<GeneralKey> general() {
        std::vector<GeneralKey> out;
        for (const auto& r : all<AccountBalanceRow>())
            out.push_back({r.year, r.month, r.firstLevel, r.debit, r.credit, r.balance, r.direction});
        return out;
    }
    // One text per row, ending in the direction, so a mismatch prints readably.
    std::vector<std::string> details() {
        std::vector<std::string> out;
        for (const auto& r : all<DetailBalanceRow>())
            out.push_back(std::to_string(r.year) + "/" + std::to_string(r.month) + " " + r.firstLevel + " " +
                          r.detail + " " + rt::numberText(r.debit) + " " + rt::numberText(r.credit) + " " +
                          rt::numberText(r.balance) + " " + r.direction);
        return out;
    }
};

TEST_F(YearEndCarry, AddsTheYearsLinesUpToTheMonthToTheOpeningRows) {
    cashBooks();
    const common::RuleResult r = run("2025", "3");
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), kCarryDone);
    // 现金 opens with 1000 debit and 400 credit; 200 in February and 50 in March give 1200 and 450,
    // and 1200 - 450 = 750.
    const std::vector<GeneralKey> expected = {{2024, 12, "现金", 1000, 400, 600, kDebitSide},
                                              {2025, 3, "现金", 1200, 450, 750, kDebitSide}};
    EXPECT_EQ(general(), expected);
    // 甲店 keeps its debit of 80 and gains the credit of 30, leaving 50. Its line shows up in the
    // detail table only: the general table above has no 应收账款 row.
    EXPECT_EQ(details(), (std::vector<std::string>{"2024/12 应收账款 甲店 80 0 80 真", "2025/3 应收账款 甲店 80 30 50 真"}));
    // Copies of both tables were taken before the run.
    EXPECT_TRUE(rt::exists(accountBalanceTable().pathIn(folder() + "\\bak")));
    EXPECT_TRUE(rt::exists(detailBalanceTable().pathIn(folder() + "\\bak")));

    // A second run asks before it replaces the period's rows, and leaves the same rows.
    EXPECT_TRUE(planCarryForward(module(), "2025", "3").periodHasRows);
    // Were the rows added instead of replaced, the period would appear twice in both tables.
    ASSERT_TRUE(run("2025", "3").ok);
    EXPECT_EQ(general(), expected);
    EXPECT_EQ(details().size(), 2u);
}

TEST_F(YearEndCarry, RefusesAPeriodThatIsNotOne) {
    cashBooks();
    for (const auto& [year, month] : std::vector<std::pair<std::string, std::string>>{
             {"2025", "13"}, {"2025", "0"}, {"", "3"}, {"2025", ""}, {"20x5", "3"}, {"2025.5", "3"}, {"2025", "3月"}}) {
        const CarryPlan plan = planCarryForward(module(), year, month);
        EXPECT_FALSE(plan.result.ok) << year << "/" << month;
        EXPECT_EQ(plan.result.message(), kCarryPeriodMissing);
        // The writing step must itself turn down a refused plan, not rely on its caller to stop.
        EXPECT_FALSE(carryBalancesForward(module(), plan).ok);
    }
    EXPECT_EQ(general().size(), 1u);
    // A refusal comes before the safety copies, so not even their folder appears.
    EXPECT_FALSE(rt::exists(folder() + "\\bak"));
}

TEST_F(YearEndCarry, RefusesAYearOutsideTheCalendarNamingItsBox) {
    cashBooks();
    // These read as whole numbers but lie outside 1 to 9999, and get a message of their own,
    // unlike the unreadable years of the test above.
    for (const char* year : {"0", "-2025", "10000", "999999999"}) {
        const CarryPlan plan = planCarryForward(module(), year, "12");
        EXPECT_FALSE(plan.result.ok) << year;
        EXPECT_EQ(plan.result.message(), kCarryYearWrong) << year;
        EXPECT_FALSE(carryBalancesForward(module(), plan).ok);
    }
    EXPECT_EQ(general().size(), 1u);
    EXPECT_FALSE(rt::exists(folder() + "\\bak"));
    // The calendar's ends are years all the same.
    for (const char* year : {"1", "9999"}) EXPECT_TRUE(planCarryForward(module(), year, "12").result.ok) << year;
}

TEST_F(YearEndCarry, AVoucherStoreWithOtherFieldsIsDamagedAndNothingIsWritten) {
    cashBooks();
    std::vector<rt::FieldDef> withoutMonth;
    for (const rt::FieldDef& f : voucherLineTable().fields)
        if (f.name != kMonth) withoutMonth.push_back(f);
    // One store shares nothing with the voucher fields, the other lacks only the month, so a
    // single missing column is enough to refuse.
    for (const auto& fields : {std::vector<rt::FieldDef>{{"编号", rt::FieldKind::Text, 10}, {"数量", rt::FieldKind::Double, 0}},
                               withoutMonth}) {
        ASSERT_TRUE(rt::deleteFile(ctx_.voucherStorePath));
        makeTable(ctx_.voucherStorePath, fields);
        const common::RuleResult r = run("2025", "12");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), common::damagedTableMessage(ctx_.voucherStorePath));
    }
    EXPECT_EQ(general().size(), 1u);
    EXPECT_EQ(details().size(), 1u);
    EXPECT_FALSE(rt::exists(folder() + "\\bak"));
}

TEST_F(YearEndCarry, RefusesToWriteNothingOverExistingRows) {
    // Opening balances of 2026 typed in the setup, and no books of 2025 to carry.
    add(AccountBalanceRow{2025, 12, "现金", 10, 0, 10, kDebitSide, 0});
    // The carry would replace the 2025/12 row, but with no 2024 rows and no voucher lines it has
    // nothing to put there; going on would lose the typed balance of 10.
    const common::RuleResult r = run("2025", "12");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), kCarryNothing);
    EXPECT_EQ(general().size(), 1u);
}

TEST_F(YearEndCarry, StopsAtAnAccountWhoseDirectionTheSumsWouldDrop) {
    cashBooks();
    // The empty direction is the only flaw, in a month inside the carried period. It stops the
    // whole run, the sound 现金 sums included, and the message ends with the account's name.
    line(1, "银行存款", 5, 0, "");
    const common::RuleResult r = run("2025", "3");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), std::string(kCarryBadDirection) + "银行存款");
    EXPECT_EQ(general().size(), 1u);
}

TEST_F(YearEndCarry, AFailureAtTheAppendLeavesBothTablesAsTheyWere) {
    cashBooks();
    // Rows already in the period give the run something to replace, with amounts unlike the
    // computed ones (1 against 1200), so a lost or half-replaced row would show.
    add(AccountBalanceRow{2025, 3, "现金", 1, 1, 0, kDebitSide, 0});
    add(DetailBalanceRow{2025, 3, "应收账款", "甲店", 2, 2, 0, kDebitSide, 0});
    const auto generalBefore = general();
    const auto detailsBefore = details();
    // The fault returns false, which makes the write fail partway.
    const common::RuleResult r = run("2025", "3", [] { return false; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), kCarryFailed);
    // Whole rows are compared, not counts, since a new row in place of an old one would leave the
    // count unchanged.
    EXPECT_EQ(general(), generalBefore);
    EXPECT_EQ(details(), detailsBefore);
}

}  // namespace
