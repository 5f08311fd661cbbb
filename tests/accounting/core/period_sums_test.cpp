// The period sums over rows of any periods, and the shared reading of a year's books.

#include <gtest/gtest.h>

#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/period_sums.h"
#include "accounting_fixture.h"
#include "common/core/table_store.h"

namespace {

using accounting::AccountBalanceRow;
using accounting::DetailBalanceRow;

// Builds one balance row. The default period, December 2024, differs from the one the sums are
// asked for, so a result that copied its period from the input rows would show.
AccountBalanceRow row(const std::string& account, double debit, double credit, const std::string& direction,
                      int year = 2024, int month = 12) {
    AccountBalanceRow r;
    r.year = year;
    r.month = month;
    r.firstLevel = account;
    r.debit = debit;
    r.credit = credit;
    r.balance = 999;  // never read: each balance comes from the sums
    r.direction = direction;
    return r;
}

struct Expected {
    std::string account;
    double debit, credit, balance;
    std::string direction;
};

// One case of the table: the name goes into the failure trace, and the expected groups are listed
// in the order the sums must return them.
struct SumCase {
    const char* name;
    std::vector<AccountBalanceRow> rows;
    std::vector<Expected> expected;
};

TEST(PeriodSums, GeneralBalancesTableOfCases) {
    // The first row of an account fixes the direction of its whole group, and the balance is taken
    // on that side: 75 debit and 25 credit give 50 for 真 but 25 - 75 = -50 for 假. A first row
    // whose direction is neither 真 nor 假 drops the group, even when a later row has a valid one.
    // Names are compared exactly, so a trailing space makes a separate account.
    const std::vector<SumCase> cases = {
        {"debit side", {row("银行存款", 70, 0, "真"), row("银行存款", 0, 25, "真"), row("银行存款", 5, 0, "真")},
         {{"银行存款", 75, 25, 50, "真"}}},
        {"first row credit side decides",
         {row("银行存款", 70, 0, "假"), row("银行存款", 0, 25, "真"), row("银行存款", 5, 0, "真")},
         {{"银行存款", 75, 25, -50, "假"}}},
        {"empty direction drops the group", {row("现金", 10, 0, ""), row("现金", 5, 0, "真")}, {}},
        {"other direction drops the group", {row("现金", 10, 0, "借")}, {}},
        {"first-occurrence order, trailing space apart",
         {row("现金", 1, 0, "真"), row("应付账款", 0, 4, "假"), row("现金 ", 2, 0, "真"), row("现金", 3, 0, "真"),
          row("应付账款", 1, 0, "假")},
         {{"现金", 4, 0, 4, "真"}, {"应付账款", 1, 4, 3, "假"}, {"现金 ", 2, 0, 2, "真"}}},
        {"periods add up", {row("现金", 10, 0, "真", 2024, 12), row("现金", 0, 3, "真", 2025, 2)},
         {{"现金", 10, 3, 7, "真"}}},
        {"empty input", {}, {}},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The period passed in only labels the result. Rows of 2024/12 and 2025/2 are both summed
        // and come out as 2025/3, so choosing the rows is up to the caller.
        const auto out = accounting::sumGeneralBalances(c.rows, 2025, 3);
        // The size has to be asserted before the loop, which indexes the expected rows by the
        // position of the result.
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].firstLevel, c.expected[i].account);
            EXPECT_DOUBLE_EQ(out[i].debit, c.expected[i].debit);
            EXPECT_DOUBLE_EQ(out[i].credit, c.expected[i].credit);
            EXPECT_DOUBLE_EQ(out[i].balance, c.expected[i].balance);
            EXPECT_EQ(out[i].direction, c.expected[i].direction);
            EXPECT_EQ(out[i].year, 2025);
            EXPECT_EQ(out[i].month, 3);
        }
    }
}

// The group key is the pair of first-level account and detail, so 甲 under 应收账款 and 甲 under 应付账款
// stay apart.
TEST(PeriodSums, AccountBalancesGroupByBothNames) {
    auto d = [](const std::string& first, const std::string& detail, double debit, double credit,
                const std::string& dir) {
        DetailBalanceRow r;
        r.year = 2020;
        r.month = 1;
        r.firstLevel = first;
        r.detail = detail;
        r.debit = debit;
        r.credit = credit;
        r.direction = dir;
        return r;
    };
    // Five rows give three groups: 应收账款/甲 is 100 - 30 = 70, 应付账款/甲 is 40 on the credit side, and
    // "甲 " with its space stands alone. 乙 has an empty direction and is dropped. The input year
    // 2020 must not reach the result.
    const auto out = accounting::sumAccountBalances(
        {d("应收账款", "甲", 100, 0, "真"), d("应付账款", "甲", 0, 40, "假"), d("应收账款", "甲", 0, 30, "真"),
         d("应收账款", "乙", 5, 0, ""), d("应收账款", "甲 ", 1, 0, "真")},
        2025, 12);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].firstLevel, "应收账款");
    EXPECT_EQ(out[0].detail, "甲");
    EXPECT_DOUBLE_EQ(out[0].balance, 70);
    EXPECT_EQ(out[1].firstLevel, "应付账款");
    EXPECT_DOUBLE_EQ(out[1].balance, 40);
    EXPECT_EQ(out[2].detail, "甲 ");
    EXPECT_EQ(out[2].year, 2025);
    EXPECT_EQ(out[2].month, 12);
}

class LedgerBooksTest : public accountingtest::AccountingFixture {};

TEST_F(LedgerBooksTest, ReadsOnlyTheYearAndLastDecember) {
    // Each line's debit is its own year, so the amount found below tells which line was read.
    for (int year : {2024, 2025, 2026}) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = 4;
        l.firstLevel = "现金";
        l.debit = year;
        add(l);
    }
    // Only the December before the requested year counts as the opening balance. November 2024 and
    // December 2025 are decoys with other amounts, and the expected debit of 40 identifies the
    // right row.
    add(row("现金", 40, 10, "真", 2024, 12));
    add(row("现金", 1, 1, "真", 2024, 11));
    add(row("现金", 2, 2, "真", 2025, 12));
    rt::TableSession session;
    std::string error;
    const auto books = accounting::loadLedgerBooks(session, ctx_, 2025, &error);
    EXPECT_TRUE(books.loaded) << error;
    ASSERT_EQ(books.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(books.lines[0].debit, 2025);
    ASSERT_EQ(books.openingGeneral.size(), 1u);
    EXPECT_DOUBLE_EQ(books.openingGeneral[0].debit, 40);
    // No detail balances were stored. An empty table gives an empty list and the books still count
    // as loaded.
    EXPECT_TRUE(books.openingDetail.empty());
}

// The year's lines carry every field as the voucher store's own record reading gives it, also from
// a store that lacks some of the fields (they read empty).
TEST_F(LedgerBooksTest, YearLinesHoldEveryFieldAsTheStoreReadsIt) {
    // Almost every field gets a value of its own, so a field that is skipped or swapped with
    // another changes the compared texts. The long note would show a text cut short.
    accounting::VoucherLine l;
    l.year = 2025;
    l.month = 7;
    l.day = 9;
    l.number = 12;
    l.lineNo = 3;
    l.columnKind = "真";
    l.summary = "收到货款";
    l.firstLevel = "应收账款";
    l.posted = "应收账款-甲";
    l.detail = "甲";
    l.debit = 12.5;
    l.credit = 0.25;
    l.direction = "真";
    l.extraAmount1 = 3;
    l.extraAmount2 = 4.5;
    l.attachments = 2;
    l.chiefAccountant = "主管";
    l.cashier = "出纳员";
    l.reviewer = "审核员";
    l.maker = "制单员";
    l.balance = -7;
    l.reconcileNote = std::string(300, 'n');
    l.sourceDocNo = "XS0001";
    l.sourceTag = "工资一";
    l.systemMade = true;
    add(l);
    // The codec lists a line's values field by field, so the comparison follows the record
    // definition and needs no list of members here.
    auto fieldsOf = [](const accounting::VoucherLine& v) {
        return std::vector<rt::Value>(common::RecordCodec<accounting::VoucherLine>::values(v));
    };
    auto texts = [&](const std::vector<accounting::VoucherLine>& lines) {
        std::vector<std::string> out;
        for (const auto& v : lines)
            for (const rt::Value& x : fieldsOf(v)) out.push_back(x.text());
        return out;
    };
    rt::TableSession session;
    std::string error;
    common::TableStore<accounting::VoucherLine> store(session, ctx_.voucherStorePath, ctx_.tablePassword());
    const auto stored = store.list();
    ASSERT_EQ(stored.size(), 1u);
    // The year reading is compared with the store's general reading first, and that one with the
    // line put in. The second step is needed because both readings could otherwise lose the same
    // field unnoticed.
    EXPECT_EQ(texts(accounting::readYearLines(session, ctx_, 2025, &error)), texts(stored)) << error;
    EXPECT_EQ(texts(stored), texts({l}));

    // A store without the people and the source fields.
    std::vector<rt::FieldDef> fewer;
    // Keeps the order of the remaining definitions, which the append by position below relies on.
    for (const rt::FieldDef& f : accounting::voucherLineTable().fields)
        if (f.name != accounting::kCashier && f.name != accounting::kSourceTag && f.name != accounting::kSystemMade)
            fewer.push_back(f);
    accounting::AccountingContext other = ctx_;
    other.voucherStorePath = folder() + "\\fewer.edb";
    makeTable(other.voucherStorePath, fewer);
    ASSERT_TRUE(fx_.open(other.voucherStorePath, accountingtest::kPassword));
    // The eight values fill the leading fields by position, from the year to the first-level
    // account. The fields left out of this table come later in the definition, so they do not
    // shift these.
    ASSERT_TRUE(fx_.append({2025, 7, 9, 12, 3, "真", "收到货款", "应收账款"}));
    fx_.close(other.voucherStorePath);
    const auto read = accounting::readYearLines(session, other, 2025, &error);
    ASSERT_EQ(read.size(), 1u) << error;
    EXPECT_EQ(read[0].summary, "收到货款");
    EXPECT_EQ(read[0].firstLevel, "应收账款");
    EXPECT_EQ(read[0].cashier, "");
    EXPECT_EQ(read[0].sourceTag, "");
    EXPECT_FALSE(read[0].systemMade);
}

TEST_F(LedgerBooksTest, UnreadableStoreIsNotLoaded) {
    // No table is created at this path, so opening it fails. The failure must show in the loaded
    // flag and in the error text, since empty lists alone would look like a year without vouchers.
    ctx_.voucherStorePath = folder() + "\\nothing.edb";
    rt::TableSession session;
    std::string error;
    const auto books = accounting::loadLedgerBooks(session, ctx_, 2025, &error);
    EXPECT_FALSE(books.loaded);
    EXPECT_FALSE(error.empty());
}

// A year read once is handed out again only while the store is unchanged; any change to the store,
// another store or a wrong password reads (or refuses) anew.
TEST_F(LedgerBooksTest, AKeptYearHoldsOnlyWhileTheStoreIsUnchanged) {
    auto line = [](int year, double debit) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = 3;
        l.firstLevel = "现金";
        l.summary = "货款";
        l.debit = debit;
        return l;
    };
    add(line(2025, 1));
    rt::TableSession session;
    // Every call goes through the same session, and a failed load is returned as a single -1. That
    // keeps a refused store apart from one that loads with no lines, which gives an empty list.
    auto debits = [&](const accounting::AccountingContext& ctx) {
        std::string error;
        const auto books = accounting::loadLedgerBooks(session, ctx, 2025, &error);
        std::vector<double> out;
        if (!books.loaded) return std::vector<double>{-1};
        for (const auto& l : books.lines) out.push_back(l.debit);
        return out;
    };
    EXPECT_EQ(debits(ctx_), std::vector<double>{1});
    // The second call meets an unchanged store and must give the same lines as the first.
    EXPECT_EQ(debits(ctx_), std::vector<double>{1});
    add(line(2025, 2));
    EXPECT_EQ(debits(ctx_), (std::vector<double>{1, 2}));
    // A change of another year changes the store too, and the year is read again.
    add(line(2024, 7));
    EXPECT_EQ(debits(ctx_), (std::vector<double>{1, 2}));
    {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        // The change is made through a session of its own, so the reading session is not told of
        // it. The first record goes from 1 to 5 while the number of records stays the same, so a
        // count would not reveal the change.
        ASSERT_TRUE(edit.first() && edit.replace({{accounting::kDebit, 5.0}}));
    }
    EXPECT_EQ(debits(ctx_), (std::vector<double>{5, 2}));

    accounting::AccountingContext wrong = ctx_;
    // Another password is encrypted with the same key, so it decrypts properly but does not open
    // the store. The year was just read with the right password, and those lines must not be
    // handed out here.
    wrong.acctDbKeyBytes = common::bytesToHex(rt::DataCipher::encrypt("别的密码", accountingtest::kKey));
    EXPECT_EQ(debits(wrong), std::vector<double>{-1});

    accounting::AccountingContext other = ctx_;
    other.voucherStorePath = folder() + "\\other.edb";
    makeTable(other.voucherStorePath, accounting::voucherLineTable().fields);
    // An empty store of another path loads with no lines: neither -1 nor the lines of the first
    // store.
    EXPECT_EQ(debits(other), std::vector<double>{});
    EXPECT_EQ(debits(ctx_), (std::vector<double>{5, 2}));

    // A line deleted, and the deleted lines packed away.
    {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        // Deletes the first record, the one with debit 5, and leaves 2.
        ASSERT_TRUE(edit.first() && edit.deleteCurrent());
    }
    EXPECT_EQ(debits(ctx_), std::vector<double>{2});
    {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        // Packing changes the file but not the live lines, so the result stays the same.
        ASSERT_TRUE(edit.pack());
    }
    EXPECT_EQ(debits(ctx_), std::vector<double>{2});
}

}  // namespace
