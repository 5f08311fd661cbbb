// The ledgers read from the voucher store one account at a time: every figure they show must be
// the figure the same ledger shows over the whole year read at once, and a change to the store
// must reach the next build instead of an account read before it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/ledgers/core/detail_ledger.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/multi_column_ledger.h"
#include "accounting/ledgers/core/year_end_carry.h"
#include "accounting/statements/core/auxiliary_reports.h"
#include "accounting/statements/core/statement_computation.h"
#include "accounting_fixture.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "support/query_plans.h"
#include "support/raw_table_file.h"
#include "support/table_fixture.h"

namespace {

using namespace accounting;

VoucherLine voucherLine(int year, int month, int number, const std::string& first, const std::string& posted,
                        const std::string& detail, double debit, double credit, const std::string& kind = "假") {
    VoucherLine l;
    l.year = year;
    l.month = month;
    l.day = number % 28 + 1;
    l.number = number;
    l.lineNo = 1;
    l.columnKind = kind;
    l.summary = "摘要" + std::to_string(number);
    l.firstLevel = first;
    l.posted = posted;
    l.detail = detail;
    l.debit = debit;
    l.credit = credit;
    l.direction = kDebitSide;
    l.balance = number * 0.5;
    return l;
}

// Everything a first-level ledger shows, as text.
std::vector<std::string> shown(const FirstLevelLedger& l) {
    std::vector<std::string> out = {l.debitBefore, l.creditBefore, l.monthStart, std::to_string(l.monthClosingBalance)};
    for (const LedgerRow& r : l.rows)
        for (const std::string& c : r.cells) out.push_back(c);
    return out;
}

std::vector<std::string> shown(const DetailLedger& l) {
    std::vector<std::string> out = {std::to_string(l.earlierDebit), std::to_string(l.earlierCredit),
                                    std::to_string(l.previousBalance), std::to_string(l.hasPreviousBalance)};
    for (const LedgerGridRow& r : detailLedgerRows(l))
        for (const std::string& c : r.cells) out.push_back(c);
    return out;
}

class LedgerReadsTest : public accountingtest::AccountingFixture {
protected:
    // A year of books with what can go wrong in a read of one account: names that differ by a
    // trailing space or by a prefix, continuation lines without a first-level account, lines of
    // the years around, a deleted line, amounts whose sums depend on their order, and three-column
    // lines that count in their own month only.
    void SetUp() override {
        AccountingFixture::SetUp();
        const std::vector<std::string> accounts = {"现金", "现金 ", "现", "应收账款", ""};
        std::vector<VoucherLine> lines;
        int n = 0;
        for (int year : {2024, 2025, 2026})
            for (int month = 1; month <= 12; ++month)
                for (const std::string& a : accounts) {
                    ++n;
                    const std::string posted = a.empty() ? "应收账款" : a;
                    const std::string detail = n % 3 ? "甲" : "乙";
                    lines.push_back(voucherLine(year, month, 40 - n % 37, a, posted, detail, n % 2 ? 0.1 * n : 0,
                                                n % 2 ? 0 : 1e16 / n, n % 5 ? "假" : "真"));
                    lines.push_back(voucherLine(year, month, n % 7, a, posted, n % 4 ? "乙" : "", 0.3, 0.7));
                }
        // A line deleted after it was written is in no ledger.
        lines.push_back(voucherLine(2025, 3, 1, "现金", "现金", "甲", 5000, 0));
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        {
            rt::TableBatch batch = edit.batch();
            for (const VoucherLine& l : lines) ASSERT_TRUE(edit.append(common::RecordCodec<VoucherLine>::values(l)));
            ASSERT_TRUE(batch.commit());
        }
        ASSERT_TRUE(edit.last() && edit.deleteCurrent());
        AccountBalanceRow open;
        open.year = 2024;
        open.month = 12;
        open.firstLevel = "现金";
        open.debit = 70;
        open.credit = 20;
        open.direction = kDebitSide;
        add(open);
    }

    // The books as a window gets them from the store, and the same books with the whole year read
    // into one list.
    LedgerBooks storeBooks() {
        rt::TableSession session;
        std::string error;
        LedgerBooks books = loadLedgerBooks(session, ctx_, 2025, &error);
        EXPECT_TRUE(books.loaded) << error;
        return books;
    }
    LedgerBooks wholeYear() {
        rt::TableSession session;
        std::string error;
        LedgerBooks books = storeBooks();
        books.lines = readYearLines(session, ctx_, 2025, &error);
        EXPECT_TRUE(error.empty()) << error;
        return books;
    }

    void expectSameLedgers(const LedgerBooks& store, const LedgerBooks& whole) {
        MultiColumnSource columns;
        columns.columns = {"甲", "乙"};
        for (const std::string a : {"现金", "现金 ", "现", "应收账款", "", "无此科目"})
            for (int month = 1; month <= 12; ++month) {
                SCOPED_TRACE(a + " " + std::to_string(month));
                for (const char* direction : {kDebitSide, kCreditSide})
                    EXPECT_EQ(shown(buildFirstLevelLedger(store, a, direction, month)),
                              shown(buildFirstLevelLedger(whole, a, direction, month)));
                for (const char* detail : {"甲", "乙", ""}) {
                    DetailLedgerQuery q{2025, month, a, detail, kDebitSide};
                    EXPECT_EQ(shown(buildDetailLedger(store.lines.ofDetail(a, detail), store.openingDetail, q)),
                              shown(buildDetailLedger(whole.lines, whole.openingDetail, q)));
                    EXPECT_EQ(shown(buildDetailLedger(store.lines.ofPosted(a), store.openingDetail, q)),
                              shown(buildDetailLedger(whole.lines, whole.openingDetail, q)));
                    EXPECT_EQ(shown(buildDetailLedger(store.lines.ofDetailUpTo(a, detail, month), store.openingDetail, q)),
                              shown(buildDetailLedger(whole.lines, whole.openingDetail, q)));
                }
                EXPECT_EQ(multiColumnGridTexts(buildMultiColumnLedger(columns, store.lines.ofPosted(a), 2025, month, a, true)),
                          multiColumnGridTexts(buildMultiColumnLedger(columns, whole.lines, 2025, month, a, true)));
                EXPECT_EQ(partnerSummaryRows(store, a, month), partnerSummaryRows(whole, a, month));
            }
    }
};

TEST_F(LedgerReadsTest, EveryLedgerReadFromTheStoreShowsWhatTheWholeYearShows) {
    const LedgerBooks whole = wholeYear();
    ASSERT_FALSE(whole.lines.empty());
    // Account by account from the store, then again once the whole year is held (the accounts then
    // come from it), then in a fresh opening that finds the accounts already read.
    LedgerBooks store = storeBooks();
    expectSameLedgers(store, whole);
    EXPECT_EQ(store.lines.size(), whole.lines.size());
    expectSameLedgers(store, whole);
    expectSameLedgers(storeBooks(), whole);
    EXPECT_TRUE(store.lines.error().empty());
    for (TrialBalanceKind kind : {TrialBalanceKind::Month, TrialBalanceKind::YearActual, TrialBalanceKind::YearToDate})
        EXPECT_EQ(buildTrialBalance(storeBooks(), kind, "2025", "6").rows, buildTrialBalance(whole, kind, "2025", "6").rows);
}

// A window keeps its books; each build after a change to the store (a line added, edited,
// deleted, the store packed or replaced by another file) shows the store as it is then, never an
// account read before the change.
TEST_F(LedgerReadsTest, ABuildAfterAChangeShowsTheStoreAsItIsNow) {
    const LedgerBooks books = storeBooks();
    auto expectCurrent = [&](const char* what) {
        SCOPED_TRACE(what);
        const LedgerBooks whole = wholeYear();
        for (int month : {2, 3, 4}) {
            EXPECT_EQ(shown(buildFirstLevelLedger(books, "现金", kDebitSide, month)),
                      shown(buildFirstLevelLedger(whole, "现金", kDebitSide, month)));
            DetailLedgerQuery q{2025, month, "现金", "乙", kDebitSide};
            EXPECT_EQ(shown(buildDetailLedger(books.lines.ofDetail("现金", "乙"), books.openingDetail, q)),
                      shown(buildDetailLedger(whole.lines, whole.openingDetail, q)));
            EXPECT_EQ(shown(buildDetailLedger(books.lines.ofDetailUpTo("现金", "乙", month), books.openingDetail, q)),
                      shown(buildDetailLedger(whole.lines, whole.openingDetail, q)));
        }
    };
    const std::vector<std::string> before = shown(buildFirstLevelLedger(books, "现金", kDebitSide, 3));
    expectCurrent("unchanged");

    add(voucherLine(2025, 2, 3, "现金", "现金", "乙", 11, 0));
    expectCurrent("a line of an earlier month added");
    EXPECT_NE(shown(buildFirstLevelLedger(books, "现金", kDebitSide, 3)), before);
    add(voucherLine(2025, 3, 2, "现金", "现金", "乙", 0, 13));
    expectCurrent("a line of the month added");
    {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        ASSERT_TRUE(edit.findFirst([](const rt::Row& r) {
            return r.integer(kYear) == 2025 && r.integer(kMonth) == 3 && r.text(kFirstLevel) == "现金";
        }));
        ASSERT_TRUE(edit.replace({{kDebit, 777.0}}));
    }
    expectCurrent("a line edited");
    {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        ASSERT_TRUE(edit.deleteWhere([](const rt::Row& r) { return r.number(kDebit) == 11; }) == 1);
    }
    expectCurrent("a line deleted");
    {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        ASSERT_TRUE(edit.pack());
    }
    expectCurrent("the store packed");

    // A restore puts another file in the store's place.
    const std::string other = folder() + "\\restored.edb";
    makeTable(other, voucherLineTable().fields);
    ASSERT_TRUE(fx_.open(other, accountingtest::kPassword));
    ASSERT_TRUE(fx_.append(common::RecordCodec<VoucherLine>::values(voucherLine(2025, 3, 1, "现金", "现金", "乙", 9, 0))));
    fx_.close(other);
    ASSERT_TRUE(rt::deleteFile(ctx_.voucherStorePath));
    ASSERT_TRUE(rt::renameFile(other, ctx_.voucherStorePath));
    expectCurrent("the store replaced");
    const FirstLevelLedger restored = buildFirstLevelLedger(books, "现金", kDebitSide, 3);
    EXPECT_EQ(restored.monthDebitTotal, 9);
    EXPECT_EQ(restored.debitBefore, "0");
}

// A store that can no longer be read after the books were handed out gives no lines and says why.
TEST_F(LedgerReadsTest, AStoreGoneAfterTheOpeningGivesNoLinesAndSaysWhy) {
    const LedgerBooks books = storeBooks();
    ASSERT_TRUE(rt::deleteFile(ctx_.voucherStorePath));
    const FirstLevelLedger l = buildFirstLevelLedger(books, "现金", kDebitSide, 3);
    EXPECT_EQ(l.monthDebitTotal, 0);
    EXPECT_FALSE(books.lines.error().empty());
    EXPECT_TRUE(books.lines.ofPosted("现金").empty());
    EXPECT_TRUE(books.lines.empty());
    EXPECT_FALSE(books.lines.error().empty());
}

// A ledger reads the store by its path alone, so the store's keys must be declared before anything
// asks for the table's definition, or an older store would never get them. Checked in a process of
// this test program that runs nothing else first.
TEST(VoucherStoreKeys, AreDeclaredAsTheProgramStarts) {
    if (std::getenv("SHOPDESK_KEYS_CHILD")) {
        EXPECT_EQ(rt::declaredKeyIndexes(kVoucherStoreFile).size(), 5u);
        return;
    }
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string run = std::string("SHOPDESK_KEYS_CHILD=1 '") + self +
                            "' --gtest_filter=VoucherStoreKeys.AreDeclaredAsTheProgramStarts --gtest_brief=1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0);
}

int storeIndexCount(const std::string& path) {
    int n = 0;
    for (const std::string& name : testsupport::rawTableIndexes(path)) n += name.rfind("key_", 0) == 0;
    return n;
}

// The readers of one year take it from the store's index; what each of them gives is what it gives
// from the same store without the index, and what the whole store read line by line gives, also
// where the stored 年 and 月 are no plain whole numbers.
class IndexedStoreReads : public LedgerReadsTest {
protected:
    void SetUp() override {
        LedgerReadsTest::SetUp();
        ASSERT_TRUE(createDefaultStatementTemplate(folder()));
        add(DetailBalanceRow{2024, 12, "现金", "甲", 30, 5, 25, kDebitSide, 0});
        // Lines of 2024 and 2026 that read as 2025 (a text year, a real just above it) at both ends of
        // the store, a line of 2025 that reads as none, one just below it, and months that are no
        // plain whole numbers, in a store made before the fields' kinds were declared.
        testsupport::rawUntypedLayout(ctx_.voucherStorePath);
        testsupport::rawTableSql(ctx_.voucherStorePath,
                    "UPDATE \"data\" SET \"f1\"='2025' WHERE \"__rid\" IN (3,130);"
                    "UPDATE \"data\" SET \"f1\"=2025.0000001 WHERE \"__rid\"=352;"
                    "UPDATE \"data\" SET \"f1\"=NULL WHERE \"__rid\"=121;"
                    "UPDATE \"data\" SET \"f1\"=2024.9999999 WHERE \"__rid\"=200;"
                    "UPDATE \"data\" SET \"f2\"=12.0000001 WHERE \"__rid\" IN (150,352);"
                    "UPDATE \"data\" SET \"f2\"='3' WHERE \"__rid\"=160;"
                    // Account names kept as no texts: a byte string, NULL, a number.
                    "UPDATE \"data\" SET \"f10\"=CAST('甲' AS BLOB) WHERE \"__rid\" IN (7,131);"
                    "UPDATE \"data\" SET \"f9\"=CAST('现金' AS BLOB) WHERE \"__rid\"=140;"
                    "UPDATE \"data\" SET \"f9\"=NULL WHERE \"__rid\" IN (9,141);"
                    "UPDATE \"data\" SET \"f9\"=5 WHERE \"__rid\"=142;"
                    "UPDATE \"data\" SET \"f8\"=CAST('现金' AS BLOB) WHERE \"__rid\" IN (8,143);"
                    "UPDATE \"data\" SET \"f8\"=NULL WHERE \"__rid\"=144;"
                    "UPDATE \"data\" SET \"f8\"=5 WHERE \"__rid\"=145;");
    }

    // Everything the ledgers, the trial balances, the statements and the carry forward give for 2025.
    std::vector<std::string> everyReading() {
        std::vector<std::string> out;
        auto put = [&](const std::vector<std::string>& v) { out.insert(out.end(), v.begin(), v.end()); };
        const LedgerBooks books = storeBooks();
        for (const std::string a : {"现金", "现", "", "5"})
            for (int month : {1, 3, 12}) {
                put(shown(buildFirstLevelLedger(books, a, kDebitSide, month)));
                DetailLedgerQuery q{2025, month, a, "甲", kDebitSide};
                put(shown(buildDetailLedger(books.lines.ofDetail(a, "甲"), books.openingDetail, q)));
                put(shown(buildDetailLedger(books.lines.ofPosted(a), books.openingDetail, q)));
                put(shown(buildDetailLedger(books.lines.ofDetailUpTo(a, "甲", month), books.openingDetail, q)));
            }
        for (TrialBalanceKind kind : {TrialBalanceKind::Month, TrialBalanceKind::YearActual, TrialBalanceKind::YearToDate})
            for (const auto& row : buildTrialBalance(storeBooks(), kind, "2025", "12").rows) put(row);
        for (StatementKind kind : {StatementKind::BalanceSheet, StatementKind::Income})
            for (int month : {3, 12}) {
                const auto t = readStatementTemplate(statementTemplatePath(folder()), kind);
                rt::TableSession session;
                StatementValues values;
                EXPECT_TRUE(computeStatement(session, ctx_, {kind, 2025, month, t.rowCount, t.left.formulas, t.right.formulas},
                                             &values)
                                .ok);
                for (const auto& c : values.columns) put(c.cells);
            }
        const CarryPlan plan = planCarryForward(module(), "2025", "12");
        EXPECT_TRUE(plan.result.ok) << plan.result.message();
        for (const auto& r : plan.general)
            for (const rt::Value& v : common::RecordCodec<AccountBalanceRow>::values(r)) out.push_back(v.text());
        for (const auto& r : plan.detail)
            for (const rt::Value& v : common::RecordCodec<DetailBalanceRow>::values(r)) out.push_back(v.text());
        module().session.closeAll();
        return out;
    }
};

TEST_F(IndexedStoreReads, EveryReaderGivesWhatTheStoreWithoutTheIndexGives) {
    const std::vector<std::string> indexed = everyReading();
    EXPECT_EQ(storeIndexCount(ctx_.voucherStorePath), 5);
    expectSameLedgers(storeBooks(), wholeYear());

    // The same store as an older program left it: no index, and nothing declared to make one.
    rt::declareKeyIndexes(voucherLineTable().file, {});
    testsupport::rawTableSql(ctx_.voucherStorePath, "DROP INDEX \"key_0\"; DROP INDEX \"key_0_7_1\"; DROP INDEX \"key_0_1_3\"; DROP INDEX \"key_0_8_9\"; DROP INDEX \"key_0_1\"");
    const std::vector<std::string> plain = everyReading();
    rt::declareKeyIndexes(voucherLineTable().file, voucherLineTable().keys);
    EXPECT_EQ(storeIndexCount(ctx_.voucherStorePath), 0);
    EXPECT_EQ(indexed, plain);
}

// The detail ledger of a month reads only the months up to it and only the fields it shows; its
// rows are those of the detail account's lines read whole, also where those fields hold what the
// program never writes.
TEST_F(IndexedStoreReads, TheDetailLedgerOfAMonthShowsWhatTheWholeDetailAccountShows) {
    testsupport::rawTableSql(ctx_.voucherStorePath,
                "UPDATE \"data\" SET \"f6\"=CAST('真' AS BLOB) WHERE \"__rid\" % 11=0;"
                "UPDATE \"data\" SET \"f6\"=NULL, \"f7\"=NULL WHERE \"__rid\" % 13=0;"
                "UPDATE \"data\" SET \"f7\"=42, \"f21\"='7.25' WHERE \"__rid\" % 17=0;"
                "UPDATE \"data\" SET \"f3\"='9', \"f4\"=3.75, \"f11\"='12.5' WHERE \"__rid\" % 19=0;"
                "UPDATE \"data\" SET \"f2\"=4.5 WHERE \"__rid\" % 23=0;"
                "UPDATE \"data\" SET \"f21\"=NULL, \"f12\"=NULL WHERE \"__rid\" % 29=0;");
    const LedgerBooks books = storeBooks();
    for (const std::string a : {"现金", "现金 ", "现", "应收账款", "", "5"})
        for (const char* detail : {"甲", "乙", ""})
            for (int month = 0; month <= 13; ++month) {
                SCOPED_TRACE(a + " " + detail + " " + std::to_string(month));
                DetailLedgerQuery q{2025, month, a, detail, kDebitSide};
                EXPECT_EQ(shown(buildDetailLedger(books.lines.ofDetailUpTo(a, detail, month), books.openingDetail, q)),
                          shown(buildDetailLedger(books.lines.ofDetail(a, detail), books.openingDetail, q)));
            }
    // Its books are the year's lines and the detail balances, as every ledger's books give them.
    rt::TableSession session;
    std::string error;
    const LedgerBooks detailBooks = loadDetailLedgerBooks(session, ctx_, 2025, &error);
    ASSERT_TRUE(detailBooks.loaded) << error;
    EXPECT_TRUE(detailBooks.openingGeneral.empty());
    const auto texts = [](const std::vector<DetailBalanceRow>& rows) {
        std::vector<std::string> out;
        for (const DetailBalanceRow& r : rows)
            for (const rt::Value& v : common::RecordCodec<DetailBalanceRow>::values(r)) out.push_back(v.text());
        return out;
    };
    ASSERT_FALSE(books.openingDetail.empty());
    EXPECT_EQ(texts(detailBooks.openingDetail), texts(books.openingDetail));
}

// Years entered out of order (an adjustment typed among the next year's lines, years entered in
// turn line by line) leave other years' lines between a year's first and last: every reader gives
// what it gives over the same lines entered year by year.
TEST_F(IndexedStoreReads, YearsEnteredInTurnGiveWhatYearsEnteredInOrderGive) {
    const std::vector<std::string> inOrder = everyReading();
    std::string columns;
    for (const std::string& c : testsupport::rawTableTexts(ctx_.voucherStorePath, "SELECT name FROM pragma_table_info('data')"))
        if (c != "__rid") columns += ",\"" + c + "\"";
    columns.erase(0, 1);
    // The same lines, each year's in its order, renumbered so that the years take turns, 40 lines
    // at a time (runs of a year with others between), then line by line; a line's year is what
    // it reads as.
    for (int turn : {40, 1}) {
        SCOPED_TRACE(turn);
        testsupport::rawTableSql(ctx_.voucherStorePath,
                    "CREATE TEMP TABLE turns AS SELECT *, (row_number() OVER (PARTITION BY round(CAST(\"f1\" AS REAL)) "
                    "ORDER BY \"__rid\") - 1) / " + std::to_string(turn) + " AS turn FROM \"data\";"
                    "DELETE FROM \"data\";"
                    "INSERT INTO \"data\"(" + columns + ") SELECT " + columns + " FROM turns ORDER BY turn, \"__rid\";");
        ASSERT_EQ(testsupport::rawTableTexts(ctx_.voucherStorePath,
                                             "SELECT (SELECT max(\"__rid\") FROM \"data\" WHERE \"f1\"=2024) > "
                                             "(SELECT min(\"__rid\") + 100 FROM \"data\" WHERE \"f1\"=2026)"),
                  std::vector<std::string>{"1"});
        EXPECT_EQ(everyReading(), inOrder);
        expectSameLedgers(storeBooks(), wholeYear());
    }
}

// A data folder made before the index: its store opens, gets the index at its first reading and
// gives the same books.
TEST_F(IndexedStoreReads, AStoreMadeBeforeTheIndexOpensAndGetsIt) {
    const std::vector<std::string> before = everyReading();
    testsupport::rawTableSql(ctx_.voucherStorePath, "DROP INDEX \"key_0\"; DROP INDEX \"key_0_7_1\"; DROP INDEX \"key_0_1_3\"; DROP INDEX \"key_0_8_9\"; DROP INDEX \"key_0_1\"");
    ASSERT_EQ(storeIndexCount(ctx_.voucherStorePath), 0);
    rt::TableSession session;
    std::string error;
    EXPECT_TRUE(loadLedgerBooks(session, ctx_, 2025, &error).loaded) << error;
    EXPECT_EQ(storeIndexCount(ctx_.voucherStorePath), 5);
    EXPECT_EQ(everyReading(), before);
}

// A year's readers in a store that keeps ten years read that year's lines, not the store: every
// statement their walks run on the store searches one of its keys by the year (and the account,
// where they read one), whether the years were entered one after the other or in turn, 40 lines at
// a time (runs of the year with the others between).
class TenYearStoreReads : public accountingtest::AccountingFixture {
protected:
    static constexpr int kLinesAYear = 120;  // 10 a month
    static constexpr int kYear = 2020;       // among the others: 2016 to 2025

    void write(int turn) {
        rt::TableSession edit;
        ASSERT_TRUE(edit.open(ctx_.voucherStorePath, accountingtest::kPassword));
        ASSERT_GE(edit.deleteWhere([](const rt::Row&) { return true; }), 0);
        ASSERT_TRUE(edit.pack());
        rt::TableBatch batch = edit.batch();
        const int years = 10, all = years * kLinesAYear;
        for (int k = 0; k < all; ++k) {
            // The k-th line entered is line i of its year.
            const int year = turn ? k / turn % years : k / kLinesAYear;
            const int i = turn ? k / (turn * years) * turn + k % turn : k % kLinesAYear;
            // Eleven accounts, as a store has many: an account's lines are a few of its year's.
            static const char* const accounts[] = {"应收账款", "现金",   "银行存款", "应付账款", "主营业务收入", "管理费用",
                                                   "现金",     "库存商品", "应交税费", "其他应收款", "销售费用", "财务费用"};
            const std::string account = accounts[i % 12];
            ASSERT_TRUE(edit.append(common::RecordCodec<VoucherLine>::values(voucherLine(
                2016 + year, 1 + i / 10, i, account, account, i % 2 ? "甲" : "", i % 2 ? 1.5 : 0, i % 2 ? 0 : 2.5))));
        }
        ASSERT_TRUE(batch.commit());
    }

    // What SQLite planned for the statements one reading ran on the store.
    template <class Reading>
    std::vector<rt::QueryPlan> readBy(const Reading& reading) {
        return testsupport::queryPlansOf(reading, ctx_.voucherStorePath);
    }
};

TEST_F(TenYearStoreReads, AYearsReadersReadAboutItsLinesAlone) {
    ASSERT_TRUE(createDefaultStatementTemplate(folder()));
    for (int turn : {0, 40}) {
        SCOPED_TRACE(turn);
        write(turn);
        // Each reader, the terms its searches begin with, and its plans.
        std::vector<std::tuple<std::string, std::string, std::vector<rt::QueryPlan>>> read;
        for (StatementKind kind : {StatementKind::BalanceSheet, StatementKind::Income})
            for (int month : {6, 12})
                read.emplace_back("statement " + std::to_string(month), "f1=?", readBy([&] {
                                      const auto t = readStatementTemplate(statementTemplatePath(folder()), kind);
                                      rt::TableSession session;
                                      StatementValues values;
                                      EXPECT_TRUE(computeStatement(session, ctx_,
                                                                   {kind, kYear, month, t.rowCount, t.left.formulas, t.right.formulas},
                                                                   &values)
                                                      .ok);
                                  }));
        rt::TableSession session;
        std::string error;
        const LedgerBooks books = loadLedgerBooks(session, ctx_, kYear, &error);
        ASSERT_TRUE(books.loaded) << error;
        read.emplace_back("first-level month", "f1=? AND f8=?", readBy([&] {
                              EXPECT_FALSE(books.lines.firstLevelMonth("现金", kYear, 6).lines.empty());
                          }));
        read.emplace_back("detail to a month", "f1=? AND f9=? AND f10=?", readBy([&] { EXPECT_FALSE(books.lines.ofDetailUpTo("现金", "甲", 6).empty()); }));
        read.emplace_back("one account", "f1=? AND f9=?", readBy([&] { EXPECT_FALSE(books.lines.ofPosted("应收账款").empty()); }));
        read.emplace_back("the whole year", "f1=?", readBy([&] { EXPECT_EQ(books.lines.all().size(), size_t{kLinesAYear}); }));
        for (const auto& [reader, terms, plans] : read)
            EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", terms)) << reader << "\n" << testsupport::shownPlans(plans);
    }
}

}  // namespace

// A balance table (bb.edb, mxbb.edb) or a multi-column rows table that is there but cannot be read
// must stop every reader with "文件已损坏" naming the file: read as an empty table it would show
// the year as opening on nothing, and the balance sheet with other figures. Only a missing table
// counts as one without rows.

namespace {

using namespace accounting;
using testsupport::TableDamage;

class DamagedBalanceTables : public accountingtest::AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        ASSERT_TRUE(createDefaultStatementTemplate(folder()));
        add(AccountBalanceRow{2024, 12, "现金", 500, 0, 500, kDebitSide, 0});
        add(DetailBalanceRow{2024, 12, "应收账款", "甲店", 80, 0, 80, kDebitSide, 0});
        VoucherLine l;
        l.year = 2025;
        l.month = 3;
        l.number = 1;
        l.firstLevel = l.posted = "现金";
        l.debit = 100;
        l.direction = kDebitSide;
        add(l);
    }

    // Every table that reads balances, by the table it reads them from.
    std::vector<const common::TableDef*> balanceTables() const { return {&accountBalanceTable(), &detailBalanceTable()}; }

    common::RuleResult balanceSheet(const StatementInput& in) {
        rt::TableSession session;
        StatementValues values;
        const common::RuleResult r = computeStatement(session, ctx_, in, &values);
        if (r.ok) EXPECT_FALSE(values.columns.empty());
        return r;
    }
    StatementInput sheetInput() const {
        const auto t = readStatementTemplate(statementTemplatePath(folder()), StatementKind::BalanceSheet);
        return {StatementKind::BalanceSheet, 2025, 3, t.rowCount, t.left.formulas, t.right.formulas};
    }
};

TEST_F(DamagedBalanceTables, EveryReaderOfTheBalancesSaysTheTableIsDamaged) {
    for (const common::TableDef* table : balanceTables())
        for (const TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(table->file + " " + testsupport::tableDamageName(damage));
            const std::string file = path(*table);
            const testsupport::DamagedTableFile damaged(file, damage, accountingtest::kPassword);
            const std::string message = common::damagedTableMessage(file);

            // The ledgers, the trial balances and the partner balances all build from these books.
            std::string error;
            rt::TableSession session;
            const LedgerBooks books = loadLedgerBooks(session, ctx_, 2025, &error);
            EXPECT_FALSE(books.loaded);
            EXPECT_EQ(error, message);
            EXPECT_TRUE(books.openingGeneral.empty());
            EXPECT_TRUE(books.openingDetail.empty());
            session.closeAll();

            const common::RuleResult sheet = balanceSheet(sheetInput());
            EXPECT_FALSE(sheet.ok);
            EXPECT_EQ(sheet.message(), message);

            const CarryPlan plan = planCarryForward(module(), "2025", "12");
            EXPECT_FALSE(plan.result.ok);
            EXPECT_EQ(plan.result.message(), message);
            EXPECT_FALSE(carryBalancesForward(module(), plan).ok);
            module().session.closeAll();
            EXPECT_TRUE(damaged.untouched());
            EXPECT_FALSE(rt::exists(folder() + "\\bak"));
        }
    // A missing table is one without rows, and the books read again once the table is whole.
    std::string error;
    rt::TableSession session;
    EXPECT_TRUE(loadLedgerBooks(session, ctx_, 2025, &error).loaded) << error;
    ASSERT_TRUE(rt::deleteFile(path(detailBalanceTable())));
    const LedgerBooks books = loadLedgerBooks(session, ctx_, 2025, &error);
    EXPECT_TRUE(books.loaded) << error;
    EXPECT_EQ(books.openingGeneral.size(), 1u);
    EXPECT_TRUE(books.openingDetail.empty());
}

// A multi-column table is read by the statements for a detail term, and by the multi-column ledger.
TEST_F(DamagedBalanceTables, ADamagedMultiColumnTableStopsTheStatementAndTheLedger) {
    const std::string file = ledgerRowsPath(folder(), "管理费用");
    makeTable(file, multiColumnLedgerFields({"工资"}));
    StatementInput in = sheetInput();
    in.left[17] = "$+管理费用/工资j";
    EXPECT_TRUE(balanceSheet(in).ok);
    for (const TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        const testsupport::DamagedTableFile damaged(file, damage, accountingtest::kPassword);
        const common::RuleResult sheet = balanceSheet(in);
        EXPECT_FALSE(sheet.ok);
        EXPECT_EQ(sheet.message(), common::damagedTableMessage(file));
        rt::TableSession session;
        MultiColumnSource source;
        std::string error;
        EXPECT_FALSE(readMultiColumnSource(session, folder(), "管理费用", accountingtest::kPassword, &source, &error));
        EXPECT_EQ(error, common::damagedTableMessage(file));
    }
    // An account without a multi-column table adds nothing.
    ASSERT_TRUE(rt::deleteFile(file));
    EXPECT_TRUE(balanceSheet(in).ok);
}

// The opening of a year is the December of the year before, found through the balance tables'
// key on (年, 月) rather than by reading every month-end the books have kept.
TEST_F(DamagedBalanceTables, TheOpeningIsReadThroughTheBalanceTablesKeys) {
    std::vector<AccountBalanceRow> general;
    std::vector<DetailBalanceRow> detail;
    for (int year = 2015; year < 2025; ++year)
        for (int month = 1; month <= 12; ++month)
            for (const char* account : {"银行存款", "应付账款"}) {
                if (year == 2024 && month == 12) continue;
                general.push_back({year, month, account, 1, 0, 1, kDebitSide, 0});
                detail.push_back({year, month, account, "乙店", 1, 0, 1, kDebitSide, 0});
            }
    ASSERT_TRUE(common::TableStore<AccountBalanceRow>(fx_, path(accountBalanceTable()), accountingtest::kPassword)
                    .appendAll(general));
    ASSERT_TRUE(common::TableStore<DetailBalanceRow>(fx_, path(detailBalanceTable()), accountingtest::kPassword)
                    .appendAll(detail));
    fx_.closeAll();
    LedgerBooks books;
    const auto plans = testsupport::queryPlansOf([&] {
        rt::TableSession session;
        std::string error;
        books = loadLedgerBooks(session, ctx_, 2025, &error);
        EXPECT_TRUE(books.loaded) << error;
    });
    for (const common::TableDef* def : balanceTables()) {
        std::vector<rt::QueryPlan> on;
        for (const rt::QueryPlan& p : plans)
            if (p.file == rt::nativePath(path(*def))) on.push_back(p);
        EXPECT_TRUE(testsupport::everyPlanSearches(on, "key_", "f1=? AND f2=?")) << testsupport::shownPlans(plans);
    }
    ASSERT_EQ(books.openingGeneral.size(), 1u);
    EXPECT_EQ(books.openingGeneral[0].firstLevel, "现金");
    ASSERT_EQ(books.openingDetail.size(), 1u);
    EXPECT_EQ(books.openingDetail[0].detail, "甲店");
}

}  // namespace
