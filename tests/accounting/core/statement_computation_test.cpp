// The statement computation over small books: opening balances, the month's and the year's
// lines, multi-column rows, and row formulas over the computed cells; and the default statements
// agreeing with the books for random vouchers over two years.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/year_end_carry.h"
#include "accounting/statements/core/statement_computation.h"
#include "accounting_fixture.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"
#include "support/raw_table_file.h"

namespace {

using accounting::StatementKind;

class StatementComputationTest : public accountingtest::AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        ASSERT_TRUE(accounting::createDefaultStatementTemplate(folder()));
    }

    void opening(const std::string& account, double debit, double credit, const std::string& direction,
                 int year = 2024) {
        accounting::AccountBalanceRow r;
        r.year = year;
        r.month = 12;
        r.firstLevel = account;
        r.debit = debit;
        r.credit = credit;
        r.direction = direction;
        add(r);
    }
    void openingDetail(const std::string& account, const std::string& detail, double debit, double credit,
                       const std::string& direction) {
        accounting::DetailBalanceRow r;
        r.year = 2024;
        r.month = 12;
        r.firstLevel = account;
        r.detail = detail;
        r.debit = debit;
        r.credit = credit;
        r.direction = direction;
        add(r);
    }
    void line(int month, const std::string& account, double debit, double credit, const std::string& direction,
              const std::string& detail = "", int year = 2025) {
        lineOf(year, month, account, account, detail, debit, credit, direction);
    }
    // A line whose 总账科目 and 核算科目 are given apart.
    void lineOf(int year, int month, const std::string& first, const std::string& posted, const std::string& detail,
                double debit, double credit, const std::string& direction) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = month;
        l.day = 1;
        l.number = ++number_;
        l.firstLevel = first;
        l.posted = posted;
        l.detail = detail;
        l.debit = debit;
        l.credit = credit;
        l.direction = direction;
        add(l);
    }
    // A multi-column account: its rows table with the given columns, and rows of (year, month, amounts).
    void columnRows(const std::string& account, const std::vector<std::string>& columns,
                    const std::vector<std::pair<int, std::vector<double>>>& rows) {
        const std::string file = accounting::ledgerRowsPath(folder(), account);
        makeTable(file, accounting::multiColumnLedgerFields(columns));
        ASSERT_TRUE(fx_.open(file, accountingtest::kPassword));
        for (const auto& [month, amounts] : rows) {
            std::vector<rt::Value> v{rt::Value(2025.0), rt::Value(double(month)), rt::Value(1.0), rt::Value(1.0),
                                     rt::Value("分摊"), rt::Value(0.0), rt::Value(0.0), rt::Value(0.0),
                                     rt::Value(1.0), rt::Value("真")};
            for (double a : amounts) v.emplace_back(a);
            ASSERT_TRUE(fx_.append(v)) << fx_.lastError();
        }
        fx_.close(file);
    }

    accounting::StatementTemplate loaded(StatementKind kind) {
        return accounting::readStatementTemplate(accounting::statementTemplatePath(folder()), kind);
    }
    accounting::StatementInput input(StatementKind kind, int year, int month) {
        const auto t = loaded(kind);
        accounting::StatementInput in;
        in.kind = kind;
        in.year = year;
        in.month = month;
        in.rows = t.rowCount;
        in.left = t.left.formulas;
        in.right = t.right.formulas;
        return in;
    }
    accounting::StatementValues compute(const accounting::StatementInput& in) {
        accounting::StatementValues values;
        rt::TableSession session;
        const auto r = accounting::computeStatement(session, ctx_, in, &values);
        EXPECT_TRUE(r.ok) << r.message();
        return values;
    }
    static const std::vector<std::string>& cells(const accounting::StatementValues& v, int column) {
        for (const auto& c : v.columns)
            if (c.column == column) return c.cells;
        static const std::vector<std::string> none;
        ADD_FAILURE() << "no value column " << column;
        return none;
    }

    int number_ = 0;
};

TEST_F(StatementComputationTest, BalanceSheetOpeningAndClosingOfReceivablesAndTheirAllowance) {
    opening("应收账款", 8000, 5000, "真");
    opening("坏账准备", 0, 150, "假");
    line(1, "应收账款", 1000, 0, "真");
    line(3, "应收账款", 0, 400, "真");
    line(2, "坏账准备", 0, 50, "假");
    line(4, "应收账款", 700, 0, "真");  // after the period

    const auto values = compute(input(StatementKind::BalanceSheet, 2025, 3));
    ASSERT_EQ(values.columns.size(), 4u);
    const auto& open = cells(values, 2);
    const auto& end = cells(values, 3);
    ASSERT_EQ(open.size(), 59u);
    EXPECT_EQ(open[7], "3,000.00");
    EXPECT_EQ(open[8], "150.00");
    EXPECT_EQ(open[9], "2,850.00");
    EXPECT_EQ(end[7], "3,600.00");
    EXPECT_EQ(end[8], "200.00");
    EXPECT_EQ(end[9], "3,400.00");
    // 流动资产合计 and 资产总计 add row 9 up.
    EXPECT_EQ(end[26], "3,400.00");
    EXPECT_EQ(end[58], "3,400.00");
    EXPECT_EQ(open[0], "");
    EXPECT_EQ(open[10], "");
    for (const auto& c : cells(values, 7)) EXPECT_EQ(c, "");
    ASSERT_EQ(values.labels.size(), 2u);
    EXPECT_EQ(values.labels[0].row, 58);
    EXPECT_EQ(values.labels[0].column, 0);
    EXPECT_EQ(values.labels[0].text, accounting::kTotalAssets);
    EXPECT_EQ(values.labels[1].column, 5);
    EXPECT_EQ(values.labels[1].text, accounting::kTotalLiabilitiesEquity);

    // A year without books gives every value cell empty, so the window's columns come out blank.
    const auto next = compute(input(StatementKind::BalanceSheet, 2026, 3));
    ASSERT_EQ(next.columns.size(), 4u);
    for (const auto& column : next.columns) {
        EXPECT_EQ(column.cells.size(), 59u);
        for (const auto& c : column.cells) EXPECT_EQ(c, "") << "column " << column.column;
    }
}

TEST_F(StatementComputationTest, IncomeStatementTakesTheYearsOwnMonthsForItsAccumulatedColumn) {
    opening("营业收入", 0, 9000, "假");
    line(1, "营业收入", 0, 300, "假");
    line(3, "营业收入", 0, 500, "假");
    line(3, "生产成本", 2468.05, 0, "真");
    line(3, "管理费用", 0, 0, "真");
    line(3, "营业外收入", 0, 40, "假");
    line(3, "营业外支出", 15, 0, "真");
    columnRows("管理费用", {"办公", "工资"}, {{1, {5, 120}}, {3, {7, 80}}, {4, {0, 1000}}});

    auto in = input(StatementKind::Income, 2025, 3);
    in.left[6] = "$+管理费用/工资j";
    const auto values = compute(in);
    ASSERT_EQ(values.columns.size(), 2u);
    const auto& month = cells(values, 2);
    const auto& year = cells(values, 3);
    ASSERT_EQ(month.size(), 17u);
    EXPECT_EQ(month[1], "500.00");
    EXPECT_EQ(year[1], "800.00");
    EXPECT_EQ(month[2], "2,468.05");
    EXPECT_EQ(month[4], "-1,968.05");
    EXPECT_EQ(year[4], "-1,668.05");
    EXPECT_EQ(month[7], "80.00");
    EXPECT_EQ(year[7], "200.00");
    // 三、营业利润 takes 管理费用 off the profit.
    EXPECT_EQ(month[9], "-2,048.05");
    // Other income and other expense reach 四、利润总额.
    EXPECT_EQ(month[12], "40.00");
    EXPECT_EQ(month[13], "15.00");
    EXPECT_EQ(year[12], "40.00");
    EXPECT_EQ(year[13], "15.00");
    EXPECT_EQ(month[14], "-2,023.05");
    EXPECT_TRUE(values.labels.empty());
}

// The default statements read the accounts the shop's own postings book: stock in 存货, sales in
// 营业收入 and their cost in 营业成本 (a return on the other side of each), card money in 储值金.
TEST_F(StatementComputationTest, DefaultStatementsReadTheAccountsThePostingsBook) {
    opening("存货", 300, 0, "真");
    opening("现金", 40, 0, "真");
    line(3, "存货", 0, 110, "真", "主仓库");        // a sale's cost
    line(3, "营业成本", 110, 0, "真", "原材料");
    line(3, "营业收入", 0, 195, "假");
    line(3, "现金", 195, 0, "真");
    line(3, "存货", 20, 0, "真", "主仓库");         // a return's cost comes back
    line(3, "营业成本", 0, 20, "真", "原材料");
    line(3, "营业收入", 30, 0, "假");
    line(3, "现金", 0, 30, "真");
    line(3, "储值金", 0, 500, "假", "王五");       // a card topped up, then spent
    line(3, "储值金", 80, 0, "假", "王五");

    const auto balance = compute(input(StatementKind::BalanceSheet, 2025, 3));
    const auto& assets = cells(balance, 3);
    EXPECT_EQ(cells(balance, 2)[15], "300.00");
    EXPECT_EQ(assets[15], "210.00");
    EXPECT_EQ(assets[2], "205.00");
    EXPECT_EQ(assets[26], "415.00");  // 货币资金 + 存货
    EXPECT_EQ(cells(balance, 8)[5], "420.00");

    const auto income = compute(input(StatementKind::Income, 2025, 3));
    for (int column : {2, 3}) {
        const auto& c = cells(income, column);
        EXPECT_EQ(c[1], "165.00") << column;
        EXPECT_EQ(c[2], "90.00") << column;
        EXPECT_EQ(c[4], "75.00") << column;
        EXPECT_EQ(c[16], "75.00") << column;
    }
}

// The default statements agree with the books whatever the vouchers: random balanced vouchers
// (each line on either side of its account, so refunds, interest income and reversals come in)
// over every account of a chart, in the months of two years with the carry forward between.
TEST_F(StatementComputationTest, DefaultStatementsAgreeWithTheBooksForAnyVouchers) {
    enum class Kind { BalanceSheet, Income, Expense };
    struct ChartAccount {
        const char* name;
        const char* direction;
        Kind kind;
    };
    const ChartAccount chart[] = {
        {"现金", "真", Kind::BalanceSheet},       {"银行存款", "真", Kind::BalanceSheet},
        {"应收账款", "真", Kind::BalanceSheet},   {"存货", "真", Kind::BalanceSheet},
        {"固定资产", "真", Kind::BalanceSheet},   {"累计折旧", "假", Kind::BalanceSheet},
        {"短期借款", "假", Kind::BalanceSheet},   {"应付账款", "假", Kind::BalanceSheet},
        {"应交税金", "假", Kind::BalanceSheet},   {"实收资本", "假", Kind::BalanceSheet},
        {"利润分配", "假", Kind::BalanceSheet},   {"营业收入", "假", Kind::Income},
        {"营业外收入", "假", Kind::Income},       {"生产成本", "真", Kind::Expense},
        {"营业成本", "真", Kind::Expense},        {"营业税金及附加", "真", Kind::Expense},
        {"销售费用", "真", Kind::Expense},        {"管理费用", "真", Kind::Expense},
        {"财务费用", "真", Kind::Expense},        {"营业外支出", "真", Kind::Expense},
        {"所得税", "真", Kind::Expense},
    };
    for (const ChartAccount& a : chart) addAccount(a.name, a.direction);
    // The first year opens on the balance sheet's accounts alone.
    opening("现金", 5000, 0, "真");
    opening("固定资产", 3000, 0, "真");
    opening("累计折旧", 0, 500, "假");
    opening("应付账款", 0, 1500, "假");
    opening("实收资本", 0, 6000, "假");

    constexpr int kFirstYear = 2025, kSecondYear = 2026;
    std::mt19937 random(65);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<accounting::VoucherLine> lines;
    for (int year : {kFirstYear, kSecondYear})
        for (int month = 1; month <= 12; ++month)
            for (int v = below(4); v > 0; --v) {  // some months have none
                ++number_;
                long long debitLessCredit = 0;  // in fen, so every sum is exact
                auto post = [&](const ChartAccount& a, long long debit, long long credit) {
                    accounting::VoucherLine l;
                    l.year = year;
                    l.month = month;
                    l.day = 1 + below(28);
                    l.number = number_;
                    l.lineNo = static_cast<int>(lines.size()) + 1;
                    l.firstLevel = l.posted = a.name;
                    l.debit = debit / 100.0;
                    l.credit = credit / 100.0;
                    l.direction = a.direction;
                    lines.push_back(l);
                    debitLessCredit += debit - credit;
                };
                for (int n = 1 + below(4); n > 0; --n) {
                    const long long amount = 1 + below(500000);
                    const ChartAccount& a = chart[below(static_cast<int>(std::size(chart)))];
                    if (below(2)) post(a, amount, 0);
                    else post(a, 0, amount);
                }
                const ChartAccount& last = chart[below(static_cast<int>(std::size(chart)))];
                if (debitLessCredit > 0) post(last, 0, debitLessCredit);
                else if (debitLessCredit < 0) post(last, -debitLessCredit, 0);
            }
    {
        rt::TableSession s;
        for (const accounting::VoucherLine& l : lines)
            ASSERT_TRUE(accounting::appendVoucherLine(s, ctx_.voucherStorePath, accountingtest::kPassword, l));
    }

    // Worked out from the vouchers: the profit of the months from..to of a year (income credit less
    // debit, costs and expenses debit less credit), and what was posted to 利润分配 itself.
    auto kindOf = [&](const std::string& account) {
        for (const ChartAccount& a : chart)
            if (account == a.name) return a.kind;
        return Kind::BalanceSheet;
    };
    auto profit = [&](int year, int from, int to) {
        double p = 0;
        for (const auto& l : lines) {
            if (l.year != year || l.month < from || l.month > to) continue;
            if (kindOf(l.firstLevel) == Kind::Income) p += l.credit - l.debit;
            if (kindOf(l.firstLevel) == Kind::Expense) p -= l.debit - l.credit;
        }
        return p;
    };
    auto distributed = [&](int year, int to) {
        double d = 0;
        for (const auto& l : lines)
            if (l.year == year && l.month <= to && l.firstLevel == "利润分配") d += l.credit - l.debit;
        return d;
    };
    auto value = [&](const accounting::StatementValues& v, int column, int row) {
        std::string text = cells(v, column)[static_cast<size_t>(row)];
        std::erase(text, ',');
        return rt::textToNumber(text);
    };
    auto expectAgreement = [&](int year) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(std::to_string(year) + "/" + std::to_string(month));
            const auto sheet = compute(input(StatementKind::BalanceSheet, year, month));
            EXPECT_NEAR(value(sheet, 2, 58), value(sheet, 7, 58), 1e-6) << "期初数";
            EXPECT_NEAR(value(sheet, 3, 58), value(sheet, 8, 58), 1e-6) << "期末数";
            const auto income = compute(input(StatementKind::Income, year, month));
            EXPECT_NEAR(value(income, 2, 16), profit(year, month, month), 1e-6) << "净利润 本月数";
            EXPECT_NEAR(value(income, 3, 16), profit(year, 1, month), 1e-6) << "净利润 累计数";
            EXPECT_NEAR(value(sheet, 8, 54) - value(sheet, 7, 54) - distributed(year, month), profit(year, 1, month),
                        1e-6)
                << "未分配利润";
        }
    };
    expectAgreement(kFirstYear);

    const accounting::CarryPlan plan = accounting::planCarryForward(module(), std::to_string(kFirstYear), "12");
    ASSERT_TRUE(plan.result.ok) << plan.result.message();
    ASSERT_TRUE(accounting::carryBalancesForward(module(), plan).ok);
    module().session.closeAll();
    // The income and expense accounts open the second year holding the first year's profit.
    const auto carried = compute(input(StatementKind::BalanceSheet, kSecondYear, 1));
    EXPECT_NEAR(value(carried, 7, 54), distributed(kFirstYear, 12) + profit(kFirstYear, 1, 12), 1e-6);
    expectAgreement(kSecondYear);
}

TEST_F(StatementComputationTest, AnAccumulatedBalanceKeepsTheOpeningBalance) {
    opening("应交税金", 100, 600, "假");
    line(2, "应交税金", 0, 40, "假");
    line(3, "应交税金", 10, 0, "假");
    auto in = input(StatementKind::Income, 2025, 3);
    in.left[2] = "$+应交税金y，-应交税金d";
    const auto values = compute(in);
    // Month: balance -10 less credit 0; year: balance 500 + 30 less the year's credit 40.
    EXPECT_EQ(cells(values, 2)[3], "-10.00");
    EXPECT_EQ(cells(values, 3)[3], "490.00");
}

TEST_F(StatementComputationTest, CashFlowDetailTermsReadTheYearsMovementsOnly) {
    openingDetail("银行存款", "工行", 5000, 0, "真");
    opening("银行存款", 5000, 0, "真");
    line(1, "银行存款", 200, 0, "真", "工行");
    line(3, "银行存款", 0, 50, "真", "工行");
    line(5, "银行存款", 999, 0, "真", "工行");
    line(2, "现金", 30, 0, "真");
    line(3, "现金", 0, 0.004, "真");
    auto in = input(StatementKind::CashFlow, 2025, 3);
    ASSERT_EQ(in.rows, 36);
    in.left[1] = "$+银行存款/工行j";
    in.left[2] = "$+银行存款/工行y";
    in.left[3] = "$+银行存款y，+现金y";
    in.left[4] = "%+02x，+03y，-99z";
    in.right[0] = "$+现金j";
    in.right[1] = "%+04later";  // row 4 of the right side holds nothing yet
    const auto values = compute(in);
    ASSERT_EQ(values.columns.size(), 2u);
    const auto& left = cells(values, 2);
    EXPECT_EQ(left[2], "200.00");
    EXPECT_EQ(left[3], "150.00");
    EXPECT_EQ(left[4], "180.00");  // 150 + 29.996, rounded once when formatted
    EXPECT_EQ(left[5], "350.00");
    const auto& right = cells(values, 6);
    EXPECT_EQ(right[1], "30.00");
    EXPECT_EQ(right[2], "");
}

TEST_F(StatementComputationTest, MultiColumnAmountsFollowTheColumnsPeriod) {
    columnRows("制造费用", {"电费"}, {{1, {10}}, {2, {20}}, {3, {40}}, {12, {1000}}});
    const std::string formula = "$+制造费用/电费y，+制造费用/水费y，+制造费用/年j";
    struct Case {
        StatementKind kind;
        int month;
        int column;
        const char* expected;
    };
    const Case cases[] = {
        {StatementKind::Income, 3, 2, "40.00"},       // 本月数: month 3
        {StatementKind::Income, 3, 3, "70.00"},       // 累计数: months 1 to 3
        {StatementKind::BalanceSheet, 3, 2, ""},      // 期初数: none
        {StatementKind::BalanceSheet, 3, 3, "70.00"}, // 期末数: months 1 to 3
        {StatementKind::CashFlow, 2, 2, "30.00"},     // 金额: months 1 to 2
        {StatementKind::ProfitDistribution, 12, 2, "1,000.00"},
    };
    for (const Case& c : cases) {
        auto in = input(c.kind, 2025, c.month);
        in.left[0] = formula;
        const auto values = compute(in);
        EXPECT_EQ(cells(values, c.column)[1], c.expected) << accounting::statementTitle(c.kind) << " " << c.column;
    }
}

// The books of a period group the year's lines as the lines read one by one group them, line after
// line into the month's and the year to date's tables, also where the road through the store could
// differ: an account first seen in the month itself, a group whose first line of the month has
// another direction than its first of the year, lines without an account, a detail or a posted
// account, names whose pairs join to the same bytes, months after the period and before the
// first, and stored 年, 月 and names that are no plain numbers and texts.
TEST_F(StatementComputationTest, TheBooksGroupTheLinesAsTheLinesReadOneByOneGroupThem) {
    auto put = [&](int year, int month, const std::string& first, const std::string& posted, const std::string& detail,
                   double debit, double credit, const char* direction) {
        lineOf(year, month, first, posted, detail, debit, credit, direction);
    };
    using accounting::kCreditSide;
    using accounting::kDebitSide;
    put(2025, 1, "银行存款", "银行存款", "工行", 10, 0, kDebitSide);
    put(2025, 6, "银行存款", "银行存款", "工行", 0, 4, kCreditSide);
    put(2025, 12, "银行存款", "银行存款", "工行", 0.1, 0.2, kCreditSide);
    put(2025, 12, "现金", "现金", "", 3, 1, kCreditSide);  // first seen in December
    put(2025, 12, "现金", "现金", "", 7, 0, kDebitSide);
    put(2025, 3, "", "应收账款", "甲", 5, 0, kDebitSide);  // a continuation line
    put(2025, 3, "应收账款", "", "甲", 2, 0, kCreditSide); // a detail without a posted account
    put(2025, 4, "a", "a", "bc", 1, 0, kDebitSide);         // pairs whose bytes join alike
    put(2025, 4, "ab", "ab", "c", 0, 1, kCreditSide);
    put(2025, 13, "现金", "现金", "", 100, 0, kDebitSide);  // no month of the year
    put(2025, 0, "现金", "现金", "", 0.5, 0, kDebitSide);
    put(2025, -1, "现金", "现金", "", 0.25, 0, kDebitSide);
    put(2024, 12, "现金", "现金", "", 1000, 0, kDebitSide);
    put(2026, 1, "现金", "现金", "", 2000, 0, kDebitSide);
    for (int i = 0; i < 6; ++i) put(2025, 6 + i, "存货", "存货", i % 2 ? "主仓库" : "", 1 + i, 0, kDebitSide);
    const std::string store = ctx_.voucherStorePath;
    testsupport::rawUntypedLayout(store);
    testsupport::rawTableSql(store, "UPDATE \"data\" SET \"f1\"='2025' WHERE \"__rid\"=13;"
                                    "UPDATE \"data\" SET \"f2\"='12' WHERE \"__rid\"=16;"
                                    "UPDATE \"data\" SET \"f2\"=12.0000001 WHERE \"__rid\"=17;"
                                    "UPDATE \"data\" SET \"f2\"=NULL WHERE \"__rid\"=18;"
                                    "UPDATE \"data\" SET \"f1\"=2025.0000001, \"f2\"=6.9 WHERE \"__rid\"=19;"
                                    "UPDATE \"data\" SET \"f8\"=CAST('存货' AS BLOB) WHERE \"__rid\"=20;"
                                    "UPDATE \"data\" SET \"f13\"=NULL WHERE \"__rid\"=14;");

    rt::TableSession session;
    std::string error;
    const std::vector<accounting::VoucherLine> lines = accounting::readYearLines(session, ctx_, 2025, &error);
    ASSERT_TRUE(error.empty()) << error;
    auto same = [](const accounting::StatementGroupSum* a, const accounting::StatementGroupSum* b) {
        if (!a || !b) return a == b;
        return a->debit == b->debit && a->credit == b->credit && a->direction == b->direction;
    };
    for (int month : {1, 3, 6, 11, 12}) {
        SCOPED_TRACE(month);
        accounting::StatementBooks books;
        ASSERT_TRUE(accounting::loadStatementBooks(session, ctx_, input(StatementKind::BalanceSheet, 2025, month), books,
                                                   &error))
            << error;
        accounting::StatementGroups thisMonth, yearToDate;
        for (const accounting::VoucherLine& l : lines) {
            if (l.month > month) continue;
            for (accounting::StatementGroups* t : {&yearToDate, &thisMonth}) {
                if (t == &thisMonth && l.month != month) continue;
                if (!l.firstLevel.empty()) t->addGeneral(l.firstLevel, l.debit, l.credit, l.direction);
                if (!l.detail.empty()) t->addDetail(l.posted, l.detail, l.debit, l.credit, l.direction);
            }
        }
        int groups = 0;
        for (const accounting::VoucherLine& l : lines) {
            SCOPED_TRACE(l.firstLevel + "/" + l.posted + "/" + l.detail);
            EXPECT_TRUE(same(books.yearToDate.general(l.firstLevel), yearToDate.general(l.firstLevel)));
            EXPECT_TRUE(same(books.thisMonth.general(l.firstLevel), thisMonth.general(l.firstLevel)));
            EXPECT_TRUE(same(books.yearToDate.detail(l.posted, l.detail), yearToDate.detail(l.posted, l.detail)));
            EXPECT_TRUE(same(books.thisMonth.detail(l.posted, l.detail), thisMonth.detail(l.posted, l.detail)));
            groups += yearToDate.general(l.firstLevel) != nullptr;
        }
        EXPECT_GT(groups, 0);
    }
    // December: the account first seen in it takes its direction from its first line there, the
    // bank its credit of December for the month and its debit of January for the year.
    accounting::StatementBooks december;
    ASSERT_TRUE(accounting::loadStatementBooks(session, ctx_, input(StatementKind::BalanceSheet, 2025, 12), december, &error));
    ASSERT_TRUE(december.thisMonth.general("现金"));
    EXPECT_EQ(december.thisMonth.general("现金")->direction, kCreditSide);
    EXPECT_EQ(december.thisMonth.general("银行存款")->direction, kCreditSide);
    EXPECT_EQ(december.yearToDate.general("银行存款")->direction, kDebitSide);
    EXPECT_DOUBLE_EQ(december.yearToDate.general("现金")->debit, 3 + 7 + 0.5 + 0.25 + 1000);
}

TEST_F(StatementComputationTest, EdgeMonthsOfThePeriod) {
    opening("营业收入", 0, 9000, "假");
    line(1, "营业收入", 0, 300, "假");
    line(12, "营业收入", 0, 500, "假");
    line(3, "营业收入", 0, 70, "假", "", 2024);  // another year
    struct Case {
        int month;
        const char* thisMonth;
        const char* accumulated;
    };
    // A month above 12 has no lines of its own and takes the whole year; month 0 takes none.
    for (const Case& c : {Case{1, "300.00", "300.00"}, Case{12, "500.00", "800.00"}, Case{13, "", "800.00"},
                          Case{0, "", ""}}) {
        const auto values = compute(input(StatementKind::Income, 2025, c.month));
        EXPECT_EQ(cells(values, 2)[1], c.thisMonth) << c.month;
        EXPECT_EQ(cells(values, 3)[1], c.accumulated) << c.month;
    }
}

TEST_F(StatementComputationTest, WithoutItemRowsTheComputationIsRefused) {
    accounting::StatementInput in;
    in.kind = StatementKind::Income;
    in.year = 2025;
    in.month = 3;
    accounting::StatementValues values;
    rt::TableSession session;
    const auto r = accounting::computeStatement(session, ctx_, in, &values);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), accounting::kTemplateNotLoaded);

}

TEST_F(StatementComputationTest, TheBoxesOfTheDateMustHoldAPeriod) {
    struct Case {
        const char *year, *month, *message;
    };
    // A text that is no number reads as 0 and is refused with the box it is in; full-width digits,
    // as an input method types them, are the number they show.
    for (const Case& c : {Case{"", "3", accounting::kPeriodMissing}, Case{"2025", "", accounting::kPeriodMissing},
                          Case{"2025", "x", accounting::kPeriodMonthWrong}, Case{"2025", "0", accounting::kPeriodMonthWrong},
                          Case{"2025", "13", accounting::kPeriodMonthWrong}, Case{"2025", "-1", accounting::kPeriodMonthWrong},
                          Case{"2025", "１３", accounting::kPeriodMonthWrong}, Case{"0", "3", accounting::kPeriodYearWrong},
                          Case{"-2025", "3", accounting::kPeriodYearWrong}, Case{"10000", "3", accounting::kPeriodYearWrong},
                          Case{"１００００", "3", accounting::kPeriodYearWrong}, Case{"x", "13", accounting::kPeriodYearWrong}}) {
        int year = 0, month = 0;
        EXPECT_EQ(accounting::statementPeriodOf(c.year, c.month, year, month), c.message) << c.year << "/" << c.month;
    }
    for (const Case& c : {Case{"2025", "1", ""}, Case{"2025", "12", ""}, Case{"1", "6", ""}, Case{"9999", "6", ""}}) {
        int year = 0, month = 0;
        EXPECT_EQ(accounting::statementPeriodOf(c.year, c.month, year, month), "") << c.year << "/" << c.month;
        EXPECT_EQ(std::to_string(year) + "/" + std::to_string(month), std::string(c.year) + "/" + c.month);
    }
    int year = 0, month = 0;
    EXPECT_EQ(accounting::statementPeriodOf("２０２５", "３", year, month), "");
    EXPECT_EQ(std::to_string(year) + "/" + std::to_string(month), "2025/3");
}

TEST_F(StatementComputationTest, AVoucherStoreWithOtherFieldsIsRefusedAsDamaged) {
    opening("现金", 500, 0, "真");
    line(3, "现金", 100, 0, "真");
    // A valid table that is no voucher store, and one that lacks only the debit field.
    std::vector<rt::FieldDef> withoutDebit;
    for (const rt::FieldDef& f : accounting::voucherLineTable().fields)
        if (f.name != accounting::kDebit) withoutDebit.push_back(f);
    for (const auto& fields : {std::vector<rt::FieldDef>{{"编号", rt::FieldKind::Text, 10}, {"金额", rt::FieldKind::Double, 0}},
                               withoutDebit}) {
        ASSERT_TRUE(rt::deleteFile(ctx_.voucherStorePath));
        makeTable(ctx_.voucherStorePath, fields);
        accounting::StatementValues values;
        rt::TableSession session;
        const auto r = accounting::computeStatement(session, ctx_, input(StatementKind::BalanceSheet, 2025, 3), &values);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), common::damagedTableMessage(ctx_.voucherStorePath));
        EXPECT_TRUE(values.columns.empty());
    }
}

}  // namespace
