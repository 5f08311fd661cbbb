// The detail and multi-column ledgers built from rows in memory, and the one routine that turns
// an account name into a file of the unit's folder.

#include <gtest/gtest.h>

#include "accounting/core/account_files.h"
#include "accounting/ledgers/core/detail_ledger.h"
#include "accounting/ledgers/core/multi_column_ledger.h"
#include "accounting_fixture.h"
#include "runtime/data/text_helpers.h"

namespace {

using namespace accounting;

// An empty returned path is how a name is refused, so each case compares emptiness with the
// expected verdict and checks the full path only for accepted names.
TEST(AccountFilePath, RefusesNamesThatAreNoPlainFileOfTheFolder) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The embedded-null name needs its explicit length of 3: built from the bare literal it would
    // end at "a", a name with nothing to refuse. A space inside a name is accepted, while a lone
    // tab is not.
    const std::vector<Case> cases = {
        {"管理费用", true}, {"制造 费用", true}, {"", false},          {"a/b", false},
        {"a\\b", false},    {".", false},        {"..", false},        {std::string("a\0b", 3), false},
        {"a\nb", false},    {"\t", false},       {"..\\..\\x", false}, {"\x7f", false},
    };
    for (const Case& c : cases) {
        const std::string path = accountFilePath("hsk", c.name, kLedgerRowsSuffix);
        EXPECT_EQ(!path.empty(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(path, "hsk\\" + c.name + "fzpz.edb");
        }
    }
    EXPECT_EQ(ledgerTemplatePath("hsk", "管理费用"), "hsk\\管理费用fzpzmb.edb");
    // The refusal has to pass through the wrappers too: the suffix must not be appended to an
    // empty result.
    EXPECT_EQ(ledgerRowsPath("hsk", ".."), "");
}

// Every line falls in 2025 on one posted account, so tests vary just what selects or orders a
// line. The kind defaults to the credit side because a debit-side kind changes which totals an
// earlier month's line enters.
VoucherLine line(int month, int number, const std::string& detail, double debit, double credit,
                 const std::string& kind = kCreditSide) {
    VoucherLine l;
    l.year = 2025;
    l.month = month;
    l.day = 3;
    l.number = number;
    l.posted = "应收账款";
    l.detail = detail;
    l.summary = "摘要";
    l.debit = debit;
    l.credit = credit;
    l.columnKind = kind;
    return l;
}

// Both bounds are inclusive cell indexes, hence the extra 1 on the end iterator; the row must have
// more than `to` cells.
std::vector<std::string> rowTexts(const LedgerGridRow& r, int from, int to) {
    return std::vector<std::string>(r.cells.begin() + from, r.cells.begin() + to + 1);
}

TEST(DetailLedger, BalancesAndTotalsOnBothSides) {
    DetailBalanceRow open;
    open.year = 2024;
    open.month = 12;
    open.firstLevel = "应收账款";
    open.detail = "甲公司";
    open.debit = 500;
    open.credit = 200;
    // Neither this other detail account nor the March row below may enter the opening: it comes
    // from the queried account's December row of the year before, 500 - 200 = 300.
    DetailBalanceRow elsewhere = open;
    elsewhere.detail = "乙公司";
    DetailBalanceRow lastYearMarch = open;
    lastYearMarch.month = 3;
    const std::vector<DetailBalanceRow> balances = {open, elsewhere, lastYearMarch};
    // March's vouchers are given as 9 then 1 to prove the sorting. The 1000 of February has the
    // debit-side kind and stays out of the earlier and yearly sums; the 999 belongs to another
    // detail account and the 7 to a later month.
    const std::vector<VoucherLine> lines = {
        line(1, 4, "甲公司", 80, 0),        line(2, 2, "甲公司", 0, 30), line(2, 5, "甲公司", 1000, 0, kDebitSide),
        line(3, 9, "甲公司", 0, 75),        line(3, 1, "甲公司", 25, 0), line(3, 2, "乙公司", 999, 0),
        line(4, 1, "甲公司", 7, 0)};
    struct Case {
        std::string direction;
        std::string e2, e3, e7;
        std::vector<std::string> month, year;
        std::string opening;
    };
    // On the debit side the balance before March is 300 + 80 - 30 = 350, and March closes at 350 +
    // 25 - 75 = 300. The year's totals are 80 + 25 and 30 + 75, both 105. The credit side negates
    // the balances and leaves the debit and credit sums alone.
    const std::vector<Case> cases = {
        {kDebitSide, "80", "30", "350", {"25.00", "75.00", "300.00"}, {"105.00", "105.00", "300.00"}, "300"},
        {kCreditSide, "80", "30", "-350", {"25.00", "75.00", "-300.00"}, {"105.00", "105.00", "-300.00"}, "-300"},
    };
    for (const Case& c : cases) {
        DetailLedgerQuery q{2025, 3, "应收账款", "甲公司", c.direction};
        const DetailLedger l = buildDetailLedger(lines, balances, q);
        EXPECT_EQ(rt::numberText(l.earlierDebit), c.e2) << c.direction;
        EXPECT_EQ(rt::numberText(l.earlierCredit), c.e3);
        EXPECT_EQ(rt::numberText(l.previousBalance), c.e7);
        const auto rows = detailLedgerRows(l);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].cells[3], "上年结转");
        // The first row carries the year's opening of 300, not the 350 reached by the end of
        // February.
        EXPECT_EQ(rows[0].cells[6], c.opening);
        // The month's lines by voucher number.
        EXPECT_EQ(rowTexts(rows[1], 2, 5), (std::vector<std::string>{"1", "摘要", "25.00", ""}));
        EXPECT_EQ(rowTexts(rows[2], 2, 5), (std::vector<std::string>{"9", "摘要", "", "75.00"}));
        EXPECT_EQ(rows[3].cells[3], "本月合计");
        EXPECT_EQ(rowTexts(rows[3], 4, 6), c.month);
        EXPECT_EQ(rows[4].cells[3], "本年累计");
        EXPECT_EQ(rowTexts(rows[4], 4, 6), c.year);
    }
}

TEST(DetailLedger, AnUnknownDirectionGivesNoBalance) {
    const DetailLedger l = buildDetailLedger({line(1, 1, "甲公司", 10, 0)}, {}, {2025, 2, "应收账款", "甲公司", ""});
    EXPECT_FALSE(l.hasPreviousBalance);
    EXPECT_EQ(l.monthClosingBalance, 0);
    // February has no lines of its own, so row 1 is already a total row, and its balance prints as
    // zero despite January's 10.
    EXPECT_EQ(detailLedgerRows(l)[1].cells[6], "0.00");
}

// The detail name doubles as the column name: it decides which column the amount lands in.
VoucherLine columnLine(int month, int number, const std::string& column, double debit, double credit) {
    VoucherLine l = line(month, number, column, debit, credit);
    l.posted = "管理费用";
    return l;
}

TEST(MultiColumnLedger, AmountsGoToTheLinesOwnColumnBySide) {
    MultiColumnSource source;
    source.columns = {"工资", "水电"};
    MultiColumnRow allocated;
    allocated.year = 2025;
    allocated.month = 3;
    allocated.number = 2;
    allocated.summary = "分配";
    allocated.debit = 60;
    // A stored row brings its own split, which is shown unchanged on either side; voucher lines
    // instead get their sign from the side.
    allocated.columns = {40, 20};
    MultiColumnRow later = allocated;
    later.month = 4;
    source.rows = {allocated, later};
    // The line with an empty detail gets no row and its 1 is in no total, whereas 房租, which names
    // no column, still counts its 9 in the debit total. The January line reaches only the yearly
    // figures.
    const std::vector<VoucherLine> lines = {columnLine(3, 5, "工资", 800, 0), columnLine(3, 1, "水电", 0, 30),
                                            columnLine(3, 3, "工资", 5, 5),   columnLine(3, 4, "房租", 9, 0),
                                            columnLine(3, 6, "", 1, 0),       columnLine(1, 1, "工资", 100, 0)};
    struct Case {
        bool debitSide;
        std::vector<std::vector<std::string>> columns;  // 工资, 水电 of each month row, then the totals
        std::string balance;
    };
    // For the debit side, 工资 totals 40 + 800 = 840 in March and 940 with January; 水电 is 20 - 30 =
    // -10. The balance is 974 debit less 35 credit, 939. On the credit side voucher amounts change
    // sign but the allocated 40 and 20 do not, giving 40 - 800 = -760.
    const std::vector<Case> cases = {
        {true, {{"", "-30"}, {"40", "20"}, {"", ""}, {"", ""}, {"800", ""}, {"840", "-10"}, {"940", "-10"}}, "939"},
        {false, {{"", "30"}, {"40", "20"}, {"", ""}, {"", ""}, {"-800", ""}, {"-760", "50"}, {"-860", "50"}}, "-939"},
    };
    for (const Case& c : cases) {
        const MultiColumnLedger l = buildMultiColumnLedger(source, lines, 2025, 3, "管理费用", c.debitSide);
        const auto grid = multiColumnGridTexts(l);
        ASSERT_EQ(grid.size(), 8u);
        EXPECT_EQ(grid[0].back(), "水电");
        std::vector<std::vector<std::string>> columns;
        // Row 0 is the header, and the account's own columns start at index 10, after the ten
        // fixed ones.
        for (size_t r = 1; r < grid.size(); ++r) columns.push_back({grid[r][10], grid[r][11]});
        EXPECT_EQ(columns, c.columns) << c.debitSide;
        // By voucher number: 1 水电, 2 the allocated row, 3 both sides, 4 a name that is no column, 5 工资.
        EXPECT_EQ(grid[3][5], "5");
        EXPECT_EQ(grid[4][5], "9");
        EXPECT_EQ(grid[6][4], "本月合计");
        // 60 + 5 + 9 + 800 = 874; January's 100 makes the yearly 974.
        EXPECT_EQ(grid[6][5], "874");
        EXPECT_EQ(grid[7][4], "本年累计");
        EXPECT_EQ(grid[7][5], "974");
        EXPECT_EQ(grid[6][7], c.balance);
        // The balance is cumulative, so the month's row and the year's row show the same one.
        EXPECT_EQ(grid[7][7], c.balance);
        EXPECT_EQ(grid[6][3], "");
    }
}

TEST(MultiColumnLedger, ColumnWidthsShareTheGrid) {
    struct Case {
        int columns;
        int each;
    };
    // Three and nine columns share the same 423 of the 900 (3 × 141, 9 × 47). Twelve get 72 each,
    // 864 together, instead of being squeezed into that share.
    for (const Case& c : std::vector<Case>{{3, 141}, {9, 47}, {12, 72}}) {
        const auto widths = multiColumnWidths(900, c.columns);
        ASSERT_EQ(widths.size(), 10u + static_cast<size_t>(c.columns));
        EXPECT_EQ(widths.back(), c.each) << c.columns;
        EXPECT_EQ(widths[4], 144);
        EXPECT_EQ(widths[0] + widths[8] + widths[9], 0);
    }
    // With no columns to share among, just the ten fixed widths remain.
    EXPECT_EQ(multiColumnWidths(900, 0).size(), 10u);
    // One flag per grid column, the two extra ones last; the zeros stand at 0, 8 and 9, the
    // columns whose widths sum to zero above.
    EXPECT_EQ(multiColumnPrintFlags(2), "0,1,1,1,1,1,1,1,0,0,1,1");
}

}  // namespace
