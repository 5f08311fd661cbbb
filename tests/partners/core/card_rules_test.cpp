// Stored-value cards: the CZ numbers, opening and topping up in one transaction, the password and
// the receipts.

#include <gtest/gtest.h>

#include "partners/core/card_password.h"
#include "partners/core/card_rules.h"
#include "supplier_folder_fixture.h"
#include "support/query_plans.h"
#include "support/unread_table.h"

namespace partnerstest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// SetUp stores three customers without cards, so a test can open a card for one and still have
// others to refuse or compare. The helpers go through the public booking functions with the
// fixture's module, and the tests then read the tables back.
class CardRulesTest : public SupplierFolderFixture {
protected:
    void SetUp() override {
        SupplierFolderFixture::SetUp();
        addCustomer(customer("800001", "甲"));
        addCustomer(customer("800002", "乙"));
        addCustomer(customer("800003", "丙"));
    }
    // Deposit goes in as text, as a form would hold it, so the refusal cases can pass "abc" or
    // "-5" through the same helper. The password is fixed at "1234", which later checks rely on.
    partners::CardBooking open(const std::string& code, const std::string& card, rt::DateTime date,
                               const std::string& deposit = "100") {
        return partners::openCard(module(), {code, card, holderOf(code), "1234", deposit, date});
    }
    // The appender is the step that writes one voucher line. By default it is the real one; a test
    // can pass its own to make a booking fail partway.
    partners::CardBooking topUp(const std::string& code, const std::string& amount, rt::DateTime date,
                                const partners::VoucherLineAppender& appender = accounting::appendVoucherLine) {
        return partners::topUpCard(module(), {code, holderOf(code), amount, date}, appender);
    }
    // An unknown code still gets a non-empty name, so a booking for 899999 is refused for its code
    // and not for a blank holder.
    std::string holderOf(const std::string& code) {
        return code == "800001" ? "甲" : code == "800002" ? "乙" : code == "800003" ? "丙" : "无名";
    }
    // Reads the customer table afresh on each call, so it shows what was stored and not what a
    // booking returned. An unknown code gives an empty record.
    Fields customerFields(const std::string& code) {
        for (const auto& c : records(customerPath()))
            if (c.at("单位编号") == code) return c;
        return {};
    }
};

TEST_F(CardRulesTest, CardNumbersCountPerDayAndNeverMeetAcrossDatesThatReadAlike) {
    // The number is CZ, the customer code, the two-digit year, month and day without padding, then
    // t and the serial: 800003 + 24 + 12 + 25 + t1. The top-up on the same day takes t2.
    auto opened = open("800003", "K3", {2024, 12, 25});
    ASSERT_TRUE(opened.result.ok) << opened.result.message();
    EXPECT_EQ(opened.docNumber, "CZ800003241225t1");
    EXPECT_EQ(topUp("800003", "50", {2024, 12, 25}).docNumber, "CZ800003241225t2");

    // 11 January and 1 November both read "111" after the year.
    EXPECT_EQ(open("800002", "K2", {2024, 1, 11}).docNumber, "CZ80000224111t1");
    // This is the first document of 1 November, so counting by date alone would give t1 and repeat
    // the January number. The serial also has to pass the numbers that share the same beginning.
    EXPECT_EQ(topUp("800002", "20", {2024, 11, 1}).docNumber, "CZ80000224111t2");
    // No leading zeros: 7 March.
    EXPECT_EQ(topUp("800002", "20", {2024, 3, 7}).docNumber, "CZ8000022437t1");
}

// A year's documents grow with the shop: the next number reads the documents of its day and those
// whose numbers begin as it does through the table's keys, and counts as the whole table would.
TEST_F(CardRulesTest, TheNextCardNumberReadsTheDaysDocumentsThroughTheKeys) {
    const std::string path = cardDocPath(2024);
    {
        rt::TableSession s;
        // The password is set before any row is written because makeCardDocNumber later opens this
        // table with password_.
        ASSERT_TRUE(s.createTable(path, partners::cardDocumentFields()) && s.open(path, "") &&
                    s.setPassword(password_));
        rt::TableBatch batch = s.batch();
        // Month and day repeat together every 84 rows (the least common multiple of 12 and 28), so
        // 1 + i / 84 raises the serial by one each time a date comes round again. The 300 rows
        // give serials 1 to 4, and no date falls after the 28th.
        for (int i = 0; i < 300; ++i) {
            const rt::DateTime d{2024, 1 + i % 12, 1 + i % 28};
            std::vector<rt::Value> row(partners::kCardDocFieldCount);
            row[0] = rt::Value(d);
            row[1] = rt::Value("充值");
            row[2] = rt::Value("CZ8000" + std::to_string(i % 7) + "24" + std::to_string(d.month) +
                               std::to_string(d.day) + "t" + std::to_string(1 + i / 84));
            row[7] = rt::Value(1 + i / 84);
            ASSERT_TRUE(s.append(row));
        }
        // A serial of the day above any number's, and a number of 1 November that reads as one of
        // 11 January.
        std::vector<rt::Value> row(partners::kCardDocFieldCount);
        row[0] = rt::Value(rt::DateTime{2024, 3, 3});
        row[2] = rt::Value("CZ800009243 3t1");
        row[7] = rt::Value(9);
        ASSERT_TRUE(s.append(row));
        row[0] = rt::Value(rt::DateTime{2024, 11, 1});
        row[2] = rt::Value("CZ80000624111t5");
        row[7] = rt::Value(5);
        ASSERT_TRUE(s.append(row));
        ASSERT_TRUE(batch.commit());
    }
    rt::TableSession s;
    std::vector<partners::CardDocNumber> numbers;
    // Only the queries these three calls run against the table at path are collected; the filling
    // above is left out.
    const auto plans = testsupport::queryPlansOf([&] {
        numbers.push_back(partners::makeCardDocNumber(s, path, password_, "CZ", "800001", 2024, 3, 3));
        numbers.push_back(partners::makeCardDocNumber(s, path, password_, "CZ", "800006", 2024, 1, 11));
        numbers.push_back(partners::makeCardDocNumber(s, path, password_, "CZ", "800001", 2024, 2, 29));
    }, path);
    ASSERT_EQ(numbers.size(), 3u);
    // 3 March holds the generated serials 1 to 4 (i = 2, 86, 170 and 254) and the added row with 9
    // in field 7. That row's number ends in t1, so reaching t10 shows that the stored serial
    // counts, not just the text of the number.
    EXPECT_EQ(numbers[0].number, "CZ800001243" "3t10");
    // No generated row falls on 11 January. The 1 November row begins with the same CZ80000624111t
    // and has serial 5, so the next is 6.
    EXPECT_EQ(numbers[1].number, "CZ80000624111t6");
    // The generated days stop at 28, so 29 February has no documents and no number with its
    // beginning: the serial starts at 1.
    EXPECT_EQ(numbers[2].number, "CZ800001242" "29t1");
    // Two lookups for each of the three numbers, one by day and one by the beginning of the
    // number. Each has to search a key, since a full scan would slow down as the year's table
    // grows.
    ASSERT_EQ(plans.size(), 6u);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << testsupport::shownPlans(plans);
}

TEST_F(CardRulesTest, OpeningWritesTheCardTheDocumentTheReconciliationAndTwoVoucherLines) {
    // The highest voucher number of December 2024 is 4, so the booking below must take 5. If the
    // month or the year were ignored, the 9 or the 7 would push it to 10 or 8.
    addVoucherLine(2024, 12, 4);
    addVoucherLine(2024, 11, 9);  // another month does not count
    addVoucherLine(2023, 12, 7);  // nor the same month of another year
    const auto b = open("800003", "K3", {2024, 12, 25}, "300");
    ASSERT_TRUE(b.result.ok) << b.result.message();

    const Fields c = customerFields("800003");
    EXPECT_EQ(c.at("储值卡号"), "K3");
    EXPECT_EQ(c.at("储值金额"), "300");
    // The stored password must not be the typed text, yet must still verify against it.
    EXPECT_NE(c.at("储值密码"), "1234");
    EXPECT_TRUE(partners::verifyCardPassword(c.at("储值密码"), "1234"));

    const Rows docs = rows(cardDocPath(2024));
    ASSERT_EQ(docs.size(), 1u);
    ASSERT_EQ(docs[0].size(), 28u);
    EXPECT_EQ(docs[0][0], "2024年12月25日");
    EXPECT_EQ(docs[0][1], "充值");
    EXPECT_EQ(docs[0][2], "CZ800003241225t1");
    EXPECT_EQ(docs[0][3], "丙");
    EXPECT_EQ(docs[0][4], "800003");
    EXPECT_EQ(docs[0][7], "1");
    EXPECT_EQ(docs[0][12], "操作员");
    EXPECT_EQ(docs[0][23], "300");
    EXPECT_EQ(docs[0][24], "300");

    EXPECT_EQ(rows(reconcilePath()), (Rows{{"2024年12月25日", "CZ800003241225t1", "丙", "操作员", "300", "300", "0", "0",
                                            "0", "0", "假", "", "操作员", ""}}));

    std::vector<accounting::VoucherLine> lines;
    {
        common::TableStore<accounting::VoucherLine> store(fx_, voucherPath(), password_);
        // Filtering by document number leaves out the voucher lines seeded at the start of the
        // test.
        lines = store.list([](const rt::Row& r) { return r.text("单据编号") == "CZ800003241225t1"; });
    }
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        // Both lines share one voucher number, which makes them a single entry. They are told
        // apart by lineNo.
        EXPECT_EQ(l.number, 5);
        EXPECT_EQ(l.summary, "储值卡开户");
        EXPECT_EQ(l.columnKind, "假");
        EXPECT_EQ(l.maker, "操作员");
        EXPECT_EQ(l.day, 25);
    }
    // The entry balances: 300 is debited to 现金 and the same 300 credited to 储值金, with the holder's
    // name as the detail of the credit line. The direction is 真 on the debit line and 假 on the
    // credit line.
    EXPECT_EQ(lines[0].firstLevel, "现金");
    EXPECT_EQ(lines[0].posted, "现金");
    EXPECT_EQ(lines[0].debit, 300);
    EXPECT_EQ(lines[0].direction, "真");
    EXPECT_EQ(lines[1].lineNo, 2);
    EXPECT_EQ(lines[1].firstLevel, "储值金");
    EXPECT_EQ(lines[1].posted, "储值金");
    EXPECT_EQ(lines[1].detail, "丙");
    EXPECT_EQ(lines[1].credit, 300);
    EXPECT_EQ(lines[1].direction, "假");
}

TEST_F(CardRulesTest, TopUpAddsToTheStoredBalanceNotToAnOldOne) {
    ASSERT_TRUE(open("800001", "K1", {2024, 5, 1}, "100").result.ok);
    // Another window (the checkout) has drawn on the card meanwhile.
    ASSERT_TRUE(fx_.open(customerPath(), password_));
    // Record 1 is 800001, the first customer SetUp adds.
    ASSERT_TRUE(fx_.gotoRecord(1));
    ASSERT_TRUE(fx_.replace({{"储值金额", rt::Value(40.0)}}));
    fx_.close(customerPath());
    const auto b = topUp("800001", "80", {2024, 5, 2});
    ASSERT_TRUE(b.result.ok);
    EXPECT_EQ(b.result.message(), "充值成功");
    // 40 stored plus 80 paid in gives 120. A balance remembered from the opening would give 180,
    // handing back the 60 already spent.
    EXPECT_EQ(b.balance, 120);
    EXPECT_EQ(customerFields("800001").at("储值金额"), "120");
}

TEST_F(CardRulesTest, AForcedFailureOfTheSecondVoucherLineLeavesEveryTableAsItWas) {
    ASSERT_TRUE(open("800001", "K1", {2024, 5, 1}).result.ok);
    const auto before = bookingTables(2024);
    const auto failSecond = [](rt::TableSession& s, const std::string& path, const std::string& pw,
                               const accounting::VoucherLine& line, std::string* error) {
        return line.lineNo != 2 && accounting::appendVoucherLine(s, path, pw, line, error);
    };
    const auto b = topUp("800001", "80", {2024, 5, 2}, failSecond);
    EXPECT_FALSE(b.result.ok);
    EXPECT_EQ(b.result.message(), "充值失败");
    EXPECT_EQ(bookingTables(2024), before);

    // Opening a card books through the same kind of transaction, so it must leave nothing behind
    // either: neither the card number on 800002 nor the first voucher line.
    const auto o = partners::openCard(module(), {"800002", "K2", "乙", "1", "5", {2024, 5, 2}}, failSecond);
    EXPECT_EQ(o.result.message(), "充值失败");
    EXPECT_EQ(bookingTables(2024), before);
}

TEST_F(CardRulesTest, RefusalsBookNothing) {
    ASSERT_TRUE(open("800001", "K1", {2024, 5, 1}).result.ok);
    const auto before = bookingTables(2024);
    // The bookings run while this array is being built, in the order written, so all of them have
    // been tried before the loop checks a message. One comparison of the tables at the end then
    // covers every case. A deposit may be 0 but a top-up may not, hence the two messages;
    // 1000000000000.01 is one 分 over the limit, and "1e3" is refused despite reading as a number.
    const struct {
        partners::CardBooking booking;
        std::string message;
    } cases[] = {
        {open("800001", "K9", {2024, 5, 2}), "用户信息存在，请使用充值按钮"},  // a second card
        {open("800002", "K1", {2024, 5, 2}), "用户信息存在，请使用充值按钮"},  // another's number
        {open("899999", "K8", {2024, 5, 2}), "编号不存在，请修改"},
        {open("800002", "K2", {2024, 5, 2}, "-5"), "当前余额必须是不小于0的数字"},
        {open("800002", "K2", {2024, 5, 2}, "abc"), "当前余额必须是不小于0的数字"},
        {partners::openCard(module(), {"800002", "K2", "乙", "", "5", {2024, 5, 2}}), "*号内容不能空"},
        {topUp("800001", "0", {2024, 5, 2}), "充值金额必须是大于0的数字"},
        {topUp("800001", "-10", {2024, 5, 2}), "充值金额必须是大于0的数字"},
        {topUp("800001", "", {2024, 5, 2}), "充值金额必须是大于0的数字"},
        {topUp("800001", "八十", {2024, 5, 2}), "充值金额必须是大于0的数字"},
        {topUp("800001", "0.001", {2024, 5, 2}), "充值金额必须是大于0的数字"},  // nothing in whole 分
        {topUp("800001", std::string(30, '9'), {2024, 5, 2}), "充值金额必须是大于0的数字"},
        {topUp("800001", "1e3", {2024, 5, 2}), "充值金额必须是大于0的数字"},
        {open("800002", "K2", {2024, 5, 2}, std::string(30, '9')), "当前余额必须是不小于0的数字"},
        {open("800002", "K2", {2024, 5, 2}, "1000000000000.01"), "当前余额必须是不小于0的数字"},
        {topUp("899999", "10", {2024, 5, 2}), "编号不存在，请修改"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.booking.result.ok) << c.message;
        EXPECT_EQ(c.booking.result.message(), c.message);
    }
    EXPECT_EQ(bookingTables(2024), before);
}

TEST_F(CardRulesTest, EachBookingTakesTheYearTableOfItsDate) {
    ASSERT_TRUE(open("800001", "K1", {2024, 12, 31}).result.ok);
    ASSERT_TRUE(topUp("800001", "10", {2025, 1, 2}).result.ok);
    EXPECT_EQ(rows(cardDocPath(2024)).size(), 1u);
    const Rows next = rows(cardDocPath(2025));
    ASSERT_EQ(next.size(), 1u);
    // The serial starts again at 1 in the 2025 table: 800001 + 25 + 1 + 2 + t1. The state's path
    // to the year table follows the date of the last booking.
    EXPECT_EQ(next[0][2], "CZ8000012512t1");
    EXPECT_EQ(module().state.partnersYearDocPath, cardDocPath(2025));
}

TEST_F(CardRulesTest, PasswordChangeStoresAHashAndRefusesAnEmptyOne) {
    ASSERT_TRUE(open("800001", "K1", {2024, 5, 1}).result.ok);
    // The refusal must come before any write; the next line confirms that the old password still
    // opens the card.
    EXPECT_EQ(partners::changeCardPassword(module(), "800001", "").message(), "密码不能为空");
    EXPECT_TRUE(partners::verifyCardPassword(customerFields("800001").at("储值密码"), "1234"));
    ASSERT_TRUE(partners::changeCardPassword(module(), "800001", "9876").ok);
    EXPECT_TRUE(partners::verifyCardPassword(customerFields("800001").at("储值密码"), "9876"));

    const auto cards = partners::cardRows(module());
    // Only 800001 has a card, so the other two customers are not listed. The password column shows
    // a fixed mask, whatever is stored.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].password, "******");
    EXPECT_EQ(cards[0].balance, "100");
}

// A customer table that cannot be read shows no card holders as a failure, never as a shop
// without cards.
TEST_F(CardRulesTest, AnUnreadableCustomerTableIsAFailureNotAShopWithoutCards) {
    ASSERT_TRUE(open("800001", "K1", {2024, 5, 1}).result.ok);
    testsupport::expectUnreadTableReported(module().session, module().state.customerTablePath(),
                                           module().state.partnersDbPassword, [&](std::string* error) {
                                               // The callback reads both lists that depend on the
                                               // customer table and reports success only when both
                                               // have rows. Their error texts must agree, so each
                                               // caller can show the same reason.
                                               const bool cards = !partners::cardRows(module(), {}, error).empty();
                                               std::string holdersError;
                                               const bool holders = !partners::customersWhere(module(), {}, &holdersError).empty();
                                               EXPECT_EQ(holdersError, *error);
                                               return cards && holders;
                                           });
}

TEST_F(CardRulesTest, ReceiptsNameTheAmountAndNeverThePassword) {
    module().state.partnersUnitName = "本店";
    // Amounts arrive as ready text and only gain 元; the date is written without leading zeros. The
    // password is not among the arguments.
    const auto lines = partners::topUpReceiptLines(module().state, {2024, 5, 2}, "甲", "K1", "80", "180");
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"储值卡充值收据", "充值日期：2024年5月2日", "持卡人：甲", "卡号：K1",
                                               "充值金额：80元", "当前余额：180元", "收款人：操作员", "收款单位：本店"}));
    EXPECT_TRUE(lines[0].bold);
}

}  // namespace
}  // namespace partnerstest
