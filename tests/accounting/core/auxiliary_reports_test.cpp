// The trial balances and the partner-account summary, built from a year's books in memory.

#include <gtest/gtest.h>

#include "accounting/statements/core/auxiliary_reports.h"

namespace {

using namespace accounting;

// With a detail given, firstLevel stays empty and posted alone names the account, so a rule that
// matched on firstLevel would miss those lines.
VoucherLine line(int month, const std::string& account, double debit, double credit, const std::string& direction,
                 const std::string& detail = {}) {
    VoucherLine l;
    l.year = 2025;
    l.month = month;
    l.firstLevel = detail.empty() ? account : "";
    l.posted = account;
    l.detail = detail;
    l.debit = debit;
    l.credit = credit;
    l.direction = direction;
    return l;
}

// The books count as loaded although no table was read; the opening rows stay empty until a test
// adds them.
LedgerBooks books(std::vector<VoucherLine> lines) {
    LedgerBooks b;
    b.year = 2025;
    b.loaded = true;
    b.lines = std::move(lines);
    return b;
}

TEST(TrialBalance, TwoDebitAndFourCreditAccountsGiveSixRowsWithTheTotalsLast) {
    // Debit accounts fill the left half and credit accounts the right, in order of first
    // appearance, with column 4 empty between. The lines without an account or a direction are
    // left out: counted, the 7 of the line without an account would turn the left debit total of
    // 120 into 127.
    LedgerBooks b = books({line(5, "现金", 100, 0, kDebitSide), line(5, "应付账款", 0, 40, kCreditSide),
                           line(5, "银行存款", 0, 30, kDebitSide), line(5, "短期借款", 0, 10, kCreditSide),
                           line(5, "实收资本", 5, 20, kCreditSide), line(5, "应交税费", 0, 5, kCreditSide),
                           line(5, "现金", 20, 0, kDebitSide), line(5, "", 7, 0, kDebitSide),
                           line(5, "其他", 7, 0, "")});
    // The month is matched as a number and shown as given: "05" finds the lines of month 5 and
    // stays 05 in the title.
    const TrialBalance t = buildTrialBalance(b, TrialBalanceKind::Month, "2025", "05");
    EXPECT_EQ(t.title, "2025年05月当月实际发生余额表(不含上年结转)");
    ASSERT_EQ(t.rows.size(), 5u);  // with the header row, six rows
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"现金", "120", "0", "120", "", "应付账款", "0", "40", "40"}));
    EXPECT_EQ(t.rows[1][0], "银行存款");
    // A debit account's balance is debit less credit, here 0 - 30; on the right half it is credit
    // less debit, as 40 - 0 for 应付账款.
    EXPECT_EQ(t.rows[1][3], "-30");
    EXPECT_EQ(t.rows[2][0], "");
    EXPECT_EQ(t.rows[3][5], "应交税费");
    EXPECT_EQ(t.rows[4], (std::vector<std::string>{"累计：", "120", "30", "90", "", "累计：", "5", "75", "70"}));
}

TEST(TrialBalance, VariantsSelectTheirLinesAndOpeningRows) {
    LedgerBooks b = books({line(3, "现金", 10, 0, kDebitSide), line(9, "现金", 5, 0, kDebitSide)});
    b.openingGeneral.push_back({2024, 12, "固定资产", 300, 100, 200, kDebitSide, 0});
    struct Case {
        TrialBalanceKind kind;
        std::vector<std::string> firstRow;
        size_t rows;
    };
    // Asked for month 5, Month finds no line and gives the totals row alone; YearActual takes the
    // whole year, 10 + 5 = 15; YearToDate stops at month 5 with 10 and adds the opening row of
    // 固定资产 from 2024, so its total is 10 + 200.
    const Case cases[] = {
        {TrialBalanceKind::Month, {"", "", "", ""}, 1},
        {TrialBalanceKind::YearActual, {"现金", "15", "0", "15"}, 2},
        {TrialBalanceKind::YearToDate, {"现金", "10", "0", "10"}, 3},
    };
    for (const Case& c : cases) {
        const TrialBalance t = buildTrialBalance(b, c.kind, "2025", "5");
        ASSERT_EQ(t.rows.size(), c.rows) << t.title;
        if (c.rows > 1) EXPECT_EQ(std::vector<std::string>(t.rows[0].begin(), t.rows[0].begin() + 4), c.firstRow);
    }
    const TrialBalance ytd = buildTrialBalance(b, TrialBalanceKind::YearToDate, "2025", "5");
    EXPECT_EQ(ytd.title, "2025年5月本年累计试算平衡表");
    EXPECT_EQ(ytd.rows[1][0], "固定资产");
    EXPECT_EQ(ytd.rows[1][3], "200");
    EXPECT_EQ(ytd.rows[2][3], "210");
}

// A month's books whose sums differ by a whole amount in 分 but not in doubles: the balances and
// totals show that amount, not a drift in the last digits.
TEST(TrialBalance, SumsAndBalancesAreExactToTheFen) {
    // 存货 sums 50 + 0.1 + 0.2 to 50.3, and less 2.82 that is 47.48. The left totals are 6 + 10 +
    // 50.3 + 2.82 = 69.12 and 50 + 10 + 2.82 = 62.82. In doubles 0.1 + 0.2 alone is
    // 0.30000000000000004.
    LedgerBooks b = books({line(11, "现金", 6, 50, kDebitSide), line(11, "其他应收款", 10, 10, kDebitSide),
                           line(11, "存货", 50, 2.82, kDebitSide), line(11, "营业成本", 2.82, 0, kDebitSide),
                           line(11, "存货", 0.1, 0, kDebitSide), line(11, "存货", 0.2, 0, kDebitSide),
                           line(11, "其他应付款", 68.82, 62.82, kCreditSide)});
    const TrialBalance t = buildTrialBalance(b, TrialBalanceKind::Month, "2025", "11");
    ASSERT_EQ(t.rows.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(t.rows[2].begin(), t.rows[2].begin() + 4),
              (std::vector<std::string>{"存货", "50.3", "2.82", "47.48"}));
    EXPECT_EQ(std::vector<std::string>(t.rows[0].begin() + 5, t.rows[0].end()),
              (std::vector<std::string>{"其他应付款", "68.82", "62.82", "-6"}));
    EXPECT_EQ(std::vector<std::string>(t.rows[4].begin(), t.rows[4].begin() + 4),
              (std::vector<std::string>{"累计：", "69.12", "62.82", "6.3"}));
}

TEST(TrialBalance, ColumnWidthsFollowTheGrid) {
    // The expected widths fit 16, 10 and 4 percent of the grid width, cut down to whole numbers:
    // of 777, 124.32 gives 124, 77.7 gives 77 and 31.08 gives 31.
    EXPECT_EQ(trialBalanceColumnWidths(777), (std::vector<int>{124, 77, 77, 77, 31, 124, 77, 77, 77}));
    EXPECT_EQ(trialBalanceColumnWidths(999), (std::vector<int>{159, 99, 99, 99, 39, 159, 99, 99, 99}));
}

TEST(PartnerSummary, OffsettingBalancesGiveNoTotalsRow) {
    // 250.5 and -250.5 add up to zero, and a zero total drops the totals row while both partners
    // stay listed.
    LedgerBooks b = books({line(4, "应收账款", 250.5, 0, kDebitSide, "甲店"), line(4, "应收账款", 0, 250.5, kDebitSide, "乙店")});
    const auto rows = partnerSummaryRows(b, "应收账款", 4);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"应收账款", "甲店", "250.5"}, {"应收账款", "乙店", "-250.5"}}));
}

TEST(PartnerSummary, BalancesAndTheTotalAreExactToTheFen) {
    // 甲店 comes to 68.82 - 62.82 = 6, 乙店 to 0.3 and 丙店 to -5.99, so the total is 0.31.
    LedgerBooks b = books({line(4, "应收账款", 68.82, 0, kDebitSide, "甲店"), line(4, "应收账款", 0, 62.82, kDebitSide, "甲店"),
                           line(4, "应收账款", 0.1, 0, kDebitSide, "乙店"), line(4, "应收账款", 0.2, 0, kDebitSide, "乙店"),
                           line(4, "应收账款", 0, 5.99, kDebitSide, "丙店")});
    const auto rows = partnerSummaryRows(b, "应收账款", 4);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"应收账款", "甲店", "6"},
                                                            {"应收账款", "乙店", "0.3"},
                                                            {"应收账款", "丙店", "-5.99"},
                                                            {"", "合计", "0.31"}}));
}

TEST(PartnerSummary, BalanceIsTheOpeningRowPlusTheLinesOfTheYearToTheMonth) {
    // 甲店 starts from 80 and takes 20 - 30 up to month 5, giving 70; the 500 of month 6, the line
    // without a detail and the line of 应付账款 stay out.
    LedgerBooks b = books({line(4, "应收账款", 20, 0, kDebitSide, "甲店"), line(5, "应收账款", 0, 30, kDebitSide, "甲店"),
                           line(6, "应收账款", 0, 500, kDebitSide, "甲店"), line(5, "应收账款", 9, 0, kDebitSide),
                           line(5, "应付账款", 9, 0, kCreditSide, "甲店")});
    b.openingDetail.push_back({2024, 12, "应收账款", "甲店", 80, 0, 80, kDebitSide, 0});
    // An opening row of zero still lists its partner.
    b.openingDetail.push_back({2024, 12, "应收账款", "丙店", 0, 0, 0, kDebitSide, 0});
    const auto rows = partnerSummaryRows(b, "应收账款", 5);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"应收账款", "甲店", "70"}, {"应收账款", "丙店", "0"}, {"", "合计", "70"}}));
    EXPECT_TRUE(partnerSummaryRows(b, "预付账款", 5).empty());
}

}  // namespace
