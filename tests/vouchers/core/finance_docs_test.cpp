// Financial documents: the number and text 开单 builds, the party lists and the chosen party, and
// the save, whose voucher lines, partner balance, reconciliation row and document record go in
// together or not at all.

#include <gtest/gtest.h>

#include <functional>

#include "common/core/table_store.h"
#include "finance_fixture.h"
#include "support/query_plans.h"
#include "support/table_fixture.h"
#include "runtime/data/text_helpers.h"

namespace {

using namespace vouchers;
using financetest::FinanceFixture;

// The helpers fill a FinanceDocForm by hand, standing in for the window's boxes. A test that
// expects a save to succeed goes through three steps in order: build the form, run it through
// issued(), then pass the returned form to saveFinanceDocument. Saving a form that was built but
// not issued is used here to reach the refusals.
class FinanceDocs : public FinanceFixture {
protected:
    // The date is held twice, as the three text boxes and as the date value with a fixed time of
    // 10:30:00, so a test that moves the day has to change both. A type name that
    // financeDocTypeNamed does not know gives typeIndex -1. Amount, party, fund and number are
    // left for the caller.
    FinanceDocForm form(const std::string& type, int y, int mo, int d) {
        FinanceDocForm f;
        f.typeText = type;
        const auto t = financeDocTypeNamed(type);
        f.typeIndex = t ? static_cast<int>(*t) : -1;
        f.year = std::to_string(y);
        f.month = std::to_string(mo);
        f.day = std::to_string(d);
        f.date = {y, mo, d, 10, 30, 0};
        f.preparer = "yyy";
        return f;
    }
    // Every table a save may write, in one string.
    std::string everything(const std::string& year = "2025") {
        // Refusal and rollback tests compare this string from before and after a save. The #
        // between the dumps ties a record to its table, so a row that landed in the wrong table
        // could not compare equal. The document table is the one of `year`; a document saved under
        // another year would not show up here.
        return dumpTable(m_.storePath()) + "#" + dumpTable(m_.customerTablePath()) + "#" +
               dumpTable(m_.supplierTablePath()) + "#" + dumpTable(m_.otherReceivableTablePath()) + "#" +
               dumpTable(moneyInTablePath()) + "#" + dumpTable(moneyOutTablePath()) + "#" + dumpTable(m_.docTablePath(year));
    }
    // Also adds the supplier's record, with a balance of 1000, so call it once in a test.
    // lastBalance stays empty in the form: 开单 takes it from the record. Index and text of the fund
    // go together, 0 with kFundCash and 1 with kFundBank.
    FinanceDocForm supplierPayment(const std::string& amount, const std::string& lastBill = "") {
        addSupplier("900001", "宏达", "hd", "1000", lastBill);
        FinanceDocForm f = form("付货款", 2025, 1, 9);
        f.partyName = "宏达";
        f.partyCode = "900001";
        f.lastDoc = lastBill;  // as choosing the party loads it
        f.amount = amount;
        f.fundIndex = 0;
        f.fundText = kFundCash;
        f.number = "FH250109t1";
        return f;
    }
    // A receipt in cash from the customer, under a number typed by hand.
    FinanceDocForm customerReceipt(const std::string& name, const std::string& code, const std::string& amount,
                                   const std::string& number) {
        // Unlike supplierPayment this writes no partner record. The caller adds the customer
        // first, under the same name and code, or the save refuses the form as incomplete.
        FinanceDocForm f = form("收货款", 2025, 1, 9);
        f.partyName = name;
        f.partyCode = code;
        f.amount = amount;
        f.fundIndex = 0;
        f.fundText = kFundCash;
        f.number = number;
        return f;
    }
    // The form as 开单 leaves it, the number kept as typed.
    FinanceDocForm issued(FinanceDocForm f) {
        // Works on its own copy, so the caller's form keeps the boxes as they were and only the
        // returned one carries the text and the fresh balance. The check is an EXPECT because
        // gtest's ASSERT macros cannot be used in a function that returns a value.
        const common::RuleResult r = issueFinanceDoc(m_, f, false);
        EXPECT_TRUE(r) << r.message();
        return f;
    }
    // Adds the debtor's record with balance P and a claim against it: A is the cash amount, F the
    // expense. With `balance` 0 cash comes back and what is left is P - A - F; with 1 cash is paid
    // out and what is left is P + A - F. For example 200, 40, 160 with 0 leaves 0, and 100, 20, 80
    // with 1 leaves 40.
    FinanceDocForm loanClaim(int balance, const std::string& P, const std::string& A, const std::string& F) {
        addOtherReceivable("700001", "李四", P);
        FinanceDocForm f = form("借款报销", 2025, 1, 9);
        f.partyName = "李四";
        f.partyCode = "700001";
        f.lastBalance = P;
        f.amount = A;
        f.expense = F;
        f.balanceIndex = balance;
        f.expenseAccount = "差旅费";
        f.number = "TJ250109t1";
        return f;
    }
};

// The number is a prefix for the type, the date as two digits each of year, month and day, then t
// and the day's count plus one. Four documents on 9 January make the next one t5; the one at
// midnight on the 10th is past the end of the day and is not counted.
TEST_F(FinanceDocs, NumberCountsTheDocumentsOfTheDateAndPadsMonthAndDay) {
    for (int i = 1; i <= 4; ++i) addDocument("2025", {2025, 1, 9, 8 + i, 0, 0}, "X" + std::to_string(i));
    addDocument("2025", {2025, 1, 10, 0, 0, 0}, "Y1");
    FinanceDocForm f = form("收货款", 2025, 1, 9);
    f.amount = "100";
    f.partyName = "某客户";
    f.fundText = kFundCash;
    EXPECT_TRUE(issueFinanceDoc(m_, f, true));
    EXPECT_EQ(f.number, "SH250109t5");

    // No table for the year: the first document.
    FinanceDocForm g = form("付货款", 2024, 11, 25);
    // Only the number matters here, so the result of the call is not looked at.
    g.amount = "1";
    g.partyName = "某";
    g.fundText = kFundCash;
    issueFinanceDoc(m_, g, true);
    EXPECT_EQ(g.number, "FH241125t1");

    // Manual numbering keeps what was typed.
    FinanceDocForm h = f;
    // The copy already holds SH250109t5 from the numbering above, so typing over it shows that
    // `false` neither recounts nor puts the counted number back.
    h.number = "手写1";
    issueFinanceDoc(m_, h, false);
    EXPECT_EQ(h.number, "手写1");
}

// The number of a new document counts the documents of its day, and the save checks its number
// free: both through the year's keys, not by reading every document of the year.
TEST_F(FinanceDocs, TheNumberReadsSearchTheYearsKeys) {
    const std::string path = m_.docTablePath("2025");
    // The table is made here instead of by addDocument, so that it can be filled in bulk before
    // any plan is recorded.
    makeTable(path, vouchers::financeDocTable().fields);
    {
        rt::TableSession s;
        ASSERT_TRUE(s.open(path, financetest::kPassword));
        // One batch turns the 300 appends into a single commit. The block then ends the session,
        // so the module's reads below work on a table nothing else holds open.
        rt::TableBatch batch = s.batch();
        // Month and day come round together every 84 records, the least common multiple of 12 and
        // 28. 1 January is therefore met at i = 0, 84, 168 and 252, four documents, which is why
        // the next sequence expected below is 5.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(s.append(common::RecordCodec<vouchers::FinanceDocRecord>::values(
                {{2025, 1 + i % 12, 1 + i % 28, 9, 0, 0}, "SK" + std::to_string(i), "某", 1, "", ""})));
        ASSERT_TRUE(batch.commit());
    }
    const auto counted = testsupport::queryPlansOf(
        [&] { EXPECT_EQ(nextFinanceDocSequence(m_, "2025", {2025, 1, 1}), "5"); }, path);
    // f1 is the table's first field, the document's date, and f2 in the second check is its
    // number. A plan that scanned the table instead of searching the key would fail here even
    // though the answer came out right.
    EXPECT_TRUE(testsupport::everyPlanSearches(counted, "key_", "f1>?")) << testsupport::shownPlans(counted);
    FinanceDocForm f = supplierPayment("800");
    // SK7 was stored by the loop at i = 7. The form was never issued, yet the save answers that
    // the number is taken, so the number is checked before the match with the last 开单. Were that
    // order turned round, the number query would not run and there would be no plan to check.
    f.number = "SK7";
    const auto checked = testsupport::queryPlansOf([&] {
        EXPECT_EQ(saveFinanceDocument(m_, f).result.message(), kNumberTakenMessage);
    }, path);
    EXPECT_TRUE(testsupport::everyPlanSearches(checked, "key_", "f2=?")) << testsupport::shownPlans(checked);
}

// No partner record exists in this test, so the balances come from the boxes. A payment takes the
// amount off the last balance: 1200 - 450 = 750.
TEST_F(FinanceDocs, TextCarriesTheRunningBalanceAndThePartyCode) {
    FinanceDocForm pay = form("付货款", 2025, 1, 9);
    pay.partyName = "宏达";
    pay.lastBalance = "1200";
    pay.lastDoc = "RK1";
    pay.amount = "450";
    pay.fundText = kFundCash;
    ASSERT_TRUE(issueFinanceDoc(m_, pay, true));
    EXPECT_EQ(pay.runningBalance, "750");
    const std::string ending = "累计对账余额：750元。\r\n\r\n如有不对，请来人来电与我们联系核对。";
    ASSERT_GE(pay.text.size(), ending.size());
    EXPECT_EQ(pay.text.substr(pay.text.size() - ending.size()), ending);
    // rfind with position 0 can match only at the very start, so this is a "starts with" check
    // that does not search the whole text.
    EXPECT_EQ(pay.text.rfind("\r\n    向宏达付出货款人民币（大写）：" + rt::moneyToCapitals(450), 0), 0u);

    struct Case {
        const char* type;
        const char* code;
    } cases[] = {{"存款转现金", "620"}, {"其他收入", "610"}, {"现金转存款", "630"}, {"日常报销", "640"}};
    // These four types have a fixed code of their own. The form starts with another code to show
    // that 开单 replaces what was there and does not merely fill an empty box.
    for (const Case& c : cases) {
        FinanceDocForm f = form(c.type, 2025, 1, 9);
        f.partyName = "工行";
        f.amount = "10";
        f.partyCode = "档案7";
        EXPECT_TRUE(issueFinanceDoc(m_, f, true)) << c.type;
        EXPECT_EQ(f.partyCode, c.code) << c.type;
    }

    // A loan to an employee raises the balance, 100 + 50 = 150, where a payment to a supplier
    // lowers it. The form has no fund chosen and the text is still written, unlike that of a
    // receipt.
    FinanceDocForm loan = form("职工借款", 2025, 1, 9);
    loan.partyName = "李四";
    loan.lastBalance = "100";
    loan.amount = "50";
    issueFinanceDoc(m_, loan, true);
    EXPECT_NE(loan.text.find("。上次往来余额：100。累计对账余额：150。"), std::string::npos);
}

// Both rounds end at zero by different sums. Cash returned: 1000 - 800 - 200. Cash paid out: 500 +
// 300 - 800, with the expense of 800 kept from the first round because the same form is issued
// again.
TEST_F(FinanceDocs, LoanClaimTextFollowsTheFundBalance) {
    FinanceDocForm f = form("借款报销", 2025, 1, 9);
    f.partyName = "李四";
    f.lastBalance = "1000";
    f.expense = "800";
    f.amount = "200";
    f.balanceIndex = 0;
    ASSERT_TRUE(issueFinanceDoc(m_, f, true));
    EXPECT_EQ(f.runningBalance, "0");
    EXPECT_NE(f.text.find("元。归还现金200元。"), std::string::npos);

    f.lastBalance = "500";
    f.amount = "300";
    f.balanceIndex = 1;
    ASSERT_TRUE(issueFinanceDoc(m_, f, true));
    EXPECT_EQ(f.runningBalance, "0");
    EXPECT_NE(f.text.find("元。退给现金300元。"), std::string::npos);

    // Without a balance choice the text is not written, but the number is.
    FinanceDocForm g = form("借款报销", 2025, 1, 9);
    g.partyName = "李四";
    const auto r = issueFinanceDoc(m_, g, true);
    EXPECT_EQ(r.message(), kChooseBalanceMessage);
    EXPECT_TRUE(g.text.empty());
    EXPECT_EQ(g.number, "TJ250109t1");
}

// The refusals come in stages: the date first, then party and amount, both before a number is
// given; the fund is looked at after that. So the same kIncompleteMessage appears once with an
// empty number and once with a number set.
TEST_F(FinanceDocs, IssueRefusesAMissingDateOrItem) {
    FinanceDocForm f = form("收货款", 2025, 1, 9);
    // Only the text box is emptied and the date value stays complete, so the refusal must come
    // from reading the box.
    f.day.clear();
    EXPECT_EQ(issueFinanceDoc(m_, f, true).message(), kFillInDateMessage);
    // Starts from a fresh form, since the day was cleared above and the date refusal would
    // otherwise hide the one wanted here.
    f = form("收货款", 2025, 1, 9);
    f.partyName = "某";
    EXPECT_EQ(issueFinanceDoc(m_, f, true).message(), kIncompleteMessage);
    EXPECT_TRUE(f.number.empty());
    // A receipt without a fund type keeps its text empty yet gets its number.
    f.amount = "5";
    EXPECT_EQ(issueFinanceDoc(m_, f, true).message(), kIncompleteMessage);
    EXPECT_TRUE(f.text.empty());
    EXPECT_EQ(f.number, "SH250109t1");
}

// Rows carry name, shortcut and code, and a search returns indexes into the list it was given. The
// code in the chosen row then finds the record, which supplies the last document and the balance
// as text.
TEST_F(FinanceDocs, PartyListsKeepCodesAndAChoiceFindsTheRecordByCode) {
    addCustomer("800001", "甲", "a", 10, "X1");
    addCustomer("800002", "乙", "b", 20, "X2");
    addCustomer("800003", "丙", "bc", 30.5, "X3");
    addEmployee(12, "王五");
    addEmployee(7, "赵六");
    addEmployee(9, "阿三");
    FinancePartyLists lists = loadFinancePartyLists(m_);
    ASSERT_EQ(lists.customers.size(), 3u);
    EXPECT_EQ(lists.customers[2], (PartyRow{"丙", "bc", "800003"}));
    // Empty tables give two empty rows.
    EXPECT_EQ(lists.suppliers, PartyList(2));
    EXPECT_EQ(lists.otherReceivables, PartyList(2));
    ASSERT_EQ(lists.employees.size(), 3u);
    // The numbers were added as 12, 7, 9, so having 9 in front shows that the roster is in neither
    // the order of entry nor that of the numbers.
    EXPECT_EQ(lists.employees.front().name, "阿三");
    EXPECT_EQ(lists.employees.front().key, "9");

    // Matches by the start of the shortcut: "b" finds 乙 (b) and 丙 (bc) but not 甲 (a). hits[1] is
    // therefore row 2, the customer 800003 chosen below.
    const std::vector<int> hits = searchParties(lists.customers, FinanceDocType::CustomerReceipt, "b");
    ASSERT_EQ(hits, (std::vector<int>{1, 2}));
    EXPECT_TRUE(searchParties(lists.otherReceivables, FinanceDocType::EmployeeLoan, "b").empty());

    const auto chosen = loadChosenParty(m_, FinanceDocType::CustomerReceipt, lists.customers[size_t(hits[1])]);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, "800003");
    EXPECT_EQ(chosen->lastDoc, "X3");
    EXPECT_EQ(chosen->balance, "30.5");
    // An empty list still has its two blank rows, and choosing one of them gives no party instead
    // of one with an empty code.
    EXPECT_FALSE(loadChosenParty(m_, FinanceDocType::SupplierPayment, lists.suppliers[0]));
    EXPECT_EQ(loadChosenParty(m_, FinanceDocType::OtherIncome, lists.employees[0])->code, "9");
}

// A partner, roster, handler or chart table that is there but cannot be read is no table without
// records: its list is empty and the file is named.
TEST_F(FinanceDocs, EveryListNamesADamagedTable) {
    // The roster and the handler table each need a record: the handler check below expects names
    // whenever there is no error, so an empty but readable table would fail it.
    addEmployee(9, "阿三");
    makeTable(m_.handlerTablePath(), {{"姓名", rt::FieldKind::Text, 20}});
    append(m_.handlerTablePath(), {rt::Value("李")});
    using Read = std::function<std::string()>;
    const auto partyLists = [&] { return loadFinancePartyLists(m_).error; };
    const auto handlers = [&] {
        std::string e;
        const std::vector<std::string> names = loadHandlerNames(m_, &e);
        // A damaged handler table offers no one, not the whole roster.
        EXPECT_EQ(names.empty(), !e.empty());
        return e;
    };
    // The bank box reads the chart by itself; the expense type's party box through its choices.
    const auto banks = [&] {
        std::string e;
        bankAccounts(m_, &e);
        return e;
    };
    const auto expenses = [&] { return partyChoicesFor(m_, {}, FinanceDocType::DailyExpense).error; };
    const std::pair<std::string, Read> cases[] = {
        {m_.customerTablePath(), partyLists},       {m_.supplierTablePath(), partyLists},
        {m_.otherReceivableTablePath(), partyLists}, {m_.employeeTablePath(), partyLists},
        {m_.handlerTablePath(), handlers},          {m_.detailChartPath(), banks},
        {m_.columnChartPath(), expenses},
    };
    for (const auto& [file, read] : cases) {
        // The undamaged read comes first, so that an error seen afterwards is due to the damage.
        // Several cases share one reader, so it also shows that the table damaged in the case
        // before is readable again.
        EXPECT_EQ(read(), "") << file;
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(file + " " + testsupport::tableDamageName(damage));
            // The module's session may still hold the table from the previous read. It is closed
            // before the file is damaged, so the next read has to open the file again, and closed
            // once more before `damaged` goes out of scope.
            m_.session.closeAll();
            const testsupport::DamagedTableFile damaged(file, damage, financetest::kPassword);
            EXPECT_EQ(read(), common::damagedTableMessage(file));
            m_.session.closeAll();
        }
    }
}

TEST_F(FinanceDocs, SupplierPaymentPostsEveryTableOnce) {
    addLine(2025, 1, 3);
    addLine(2024, 2, 9);
    // A document's text runs to some 300 bytes; every line keeps all of it.
    std::string lastBill;
    // Twenty times five characters go into the record as the last document's number. The text
    // quotes that number, which takes it past the 300 bytes asserted below.
    for (int i = 0; i < 20; ++i) lastBill += "付款说明：";
    FinanceDocForm f = issued(supplierPayment("800", lastBill));
    ASSERT_GT(f.text.size(), 300u);
    const FinanceSaveOutcome out = saveFinanceDocument(m_, f);
    ASSERT_TRUE(out.saved) << out.result.message();
    EXPECT_EQ(out.result.message(), kFinanceSavedMessage);

    const auto all = lines();
    // Two lines added above and two booked by the save. The size is asserted first because the
    // references below index the last two.
    ASSERT_EQ(all.size(), 4u);
    const accounting::VoucherLine& debit = all[2];
    const accounting::VoucherLine& credit = all[3];
    EXPECT_EQ(debit.number, 4);  // the month's highest number + 1; February's 9 does not count
    EXPECT_EQ(credit.number, 4);
    EXPECT_EQ(debit.firstLevel, "应付账款");
    EXPECT_EQ(debit.posted, "应付账款");
    EXPECT_EQ(debit.detail, "宏达");
    EXPECT_DOUBLE_EQ(debit.debit, 800);
    EXPECT_EQ(debit.direction, "假");
    EXPECT_EQ(credit.firstLevel, "现金");
    EXPECT_EQ(credit.detail, "");
    EXPECT_DOUBLE_EQ(credit.credit, 800);
    for (const auto& l : {debit, credit}) {
        EXPECT_TRUE(l.systemMade);
        EXPECT_EQ(l.columnKind, "");
        EXPECT_EQ(l.maker, financetest::kOperator);
        EXPECT_EQ(l.sourceDocNo, "FH250109t1");
        EXPECT_EQ(l.reconcileNote, f.text);
        EXPECT_EQ(l.year, 2025);
    }
    EXPECT_EQ(debit.lineNo, 1);
    EXPECT_EQ(credit.lineNo, 2);

    // The balance falls from 1000 to 200, and the long last document number is replaced by that of
    // this payment, so the next 开单 continues from here.
    EXPECT_EQ(dumpTable(m_.supplierTablePath()), "900001|宏达|hd|||FH250109t1|200||;");
    EXPECT_EQ(documents("2025").at(0).text, f.text);
    EXPECT_EQ(dumpTable(moneyOutTablePath()), "2025年1月9日|FH250109t1|宏达|yyy|800|800|0|0|0|0|假|||;");
    EXPECT_EQ(dumpTable(moneyInTablePath()), "");
    const auto docs = documents("2025");
    ASSERT_EQ(docs.size(), 1u);
    // The summary carries the preparer, yyy, and ends in 4, the number of the voucher booked
    // above.
    EXPECT_EQ(docs[0].summary, "$yyy$$4");
    EXPECT_EQ(docs[0].number, "FH250109t1");
    EXPECT_DOUBLE_EQ(docs[0].amount, 800);
    EXPECT_TRUE(rt::exists(kDocTableBackup));
    EXPECT_TRUE(rt::exists(kStoreBackup));
    EXPECT_TRUE(rt::exists(kPartnerTableBackup));

    // The same number again is refused; so is the same form saved a second time.
    EXPECT_EQ(saveFinanceDocument(m_, f).result.message(), kNumberTakenMessage);
    // With a free number the save gets past the number check and stops at the next one: one 开单 is
    // good for one save. The number itself is not the reason, since changing it between 开单 and 保存
    // is allowed.
    f.number = "FH250109t2";
    EXPECT_EQ(saveFinanceDocument(m_, f).result.message(), kReissueMessage);
    EXPECT_EQ(lines().size(), 4u);
}

TEST_F(FinanceDocs, CustomerReceiptThroughTheBankLowersTheNumericBalance) {
    addCustomer("800001", "甲", "a", 500);
    FinanceDocForm f = customerReceipt("甲", "800001", "200", "SH1");
    // The fund is switched before issued() runs. Switched afterwards, the form would no longer
    // match the one issued and the save would refuse it.
    f.fundIndex = 1;
    f.fundText = kFundBank;
    f.bankAccount = "工行";
    ASSERT_TRUE(saveFinanceDocument(m_, issued(f)).saved);
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].firstLevel, "银行存款");
    EXPECT_EQ(all[0].detail, "工行");
    EXPECT_EQ(all[1].firstLevel, "应收账款");
    common::TableStore<partners::CustomerRecord> store(fx_, m_.customerTablePath(), financetest::kPassword);
    // 500 - 200 = 300, stored in the customer table as a number, whereas the supplier table above
    // shows its balance in the dump.
    EXPECT_DOUBLE_EQ(store.list()[0].credit, 300);
    EXPECT_EQ(store.list()[0].lastBillNo, "SH1");
    EXPECT_NE(dumpTable(moneyInTablePath()), "");
}

TEST_F(FinanceDocs, LoanClaimWithCashReturnedClearsReceiptsAndCash) {
    // 50 returned and 160 spent make 210, more than the 200 owed, so the claim does not fit the
    // choice of cash returned. The form has not been issued either, yet the balance message is the
    // one given, so that check comes first.
    FinanceDocForm f = loanClaim(0, "200", "50", "160");
    const std::string before = everything();
    EXPECT_EQ(saveFinanceDocument(m_, f).result.message(), kBalanceChoiceMessage);
    EXPECT_EQ(everything(), before);

    // Now 40 + 160 = 200 clears the loan. The expense and the returned cash are debited, 160 and
    // 40, against one credit of 200, so the voucher balances.
    f.amount = "40";
    ASSERT_TRUE(saveFinanceDocument(m_, issued(f)).saved);
    const auto all = lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].firstLevel, "管理费用");
    EXPECT_EQ(all[0].detail, "差旅费");
    EXPECT_DOUBLE_EQ(all[0].debit, 160);
    EXPECT_EQ(all[1].firstLevel, "现金");
    EXPECT_DOUBLE_EQ(all[1].debit, 40);
    EXPECT_EQ(all[2].firstLevel, "其他应收款");
    EXPECT_DOUBLE_EQ(all[2].credit, 200);
    EXPECT_EQ(dumpTable(m_.otherReceivableTablePath()), "700001|李四|||TJ250109t1|0;");
    EXPECT_NE(dumpTable(moneyInTablePath()), "");
}

TEST_F(FinanceDocs, LoanClaimPaidOutAndWithoutCash) {
    // The partner's credit is F - A when cash is paid out (80 - 20 = 60) and F + A when it is
    // returned (80 + 0 = 80); `left` is P less that credit. A zero or empty cash amount gets no
    // cash line, which makes two lines instead of three.
    struct Case {
        int balance;
        const char *P, *A, *F;
        size_t lines;
        double partnerCredit;
        const char* left;
    } cases[] = {
        {1, "100", "20", "80", 3, 60, "40"},  // 管理费用 80, 现金 credit 20, 其他应收款 credit 60
        {1, "100", "0", "100", 2, 100, "0"},
        {0, "100", "", "80", 2, 80, "20"},
    };
    for (const Case& c : cases) {
        // Each case needs fresh books, so the fixture's steps are called by hand. gtest has
        // already run SetUp once before the body and runs TearDown once after it, which is why the
        // last SetUp below has no TearDown of its own.
        SetUp();
        // The claims all use the number TJ250109t1. A year table left by the case before would
        // hold it, and the save would be refused because the number is taken.
        rt::deleteFile(m_.docTablePath("2025"));
        FinanceDocForm f = loanClaim(c.balance, c.P, c.A, c.F);
        ASSERT_TRUE(saveFinanceDocument(m_, issued(f)).saved) << c.P << c.A << c.F;
        const auto all = lines();
        ASSERT_EQ(all.size(), c.lines);
        EXPECT_DOUBLE_EQ(all.back().credit, c.partnerCredit);
        EXPECT_EQ(all.back().firstLevel, "其他应收款");
        EXPECT_EQ(dumpTable(m_.otherReceivableTablePath()), std::string("700001|李四|||TJ250109t1|") + c.left + ";");
        TearDown();
    }
    // Paying out while the receipts stay below the loan is refused.
    SetUp();
    rt::deleteFile(m_.docTablePath("2025"));
    EXPECT_EQ(saveFinanceDocument(m_, loanClaim(1, "100", "10", "50")).result.message(), kBalanceChoiceMessage);
}

TEST_F(FinanceDocs, RefusalsComeBeforeAnyWrite) {
    static const std::string kAmountRefusal = "实际发生金额须是金额：最多两位小数，不超过1000000000000元";
    static const std::string kExpenseRefusal = "费用金额须是金额：最多两位小数，不超过1000000000000元";
    addCustomer("800001", "甲", "a", 500);
    // The second customer is there for the case "code of another": 800002 exists but belongs to 乙,
    // so finding a record by code is not enough, the name has to match too.
    addCustomer("800002", "乙", "b", 500);
    FinanceDocForm good = form("收货款", 2025, 1, 9);
    good.partyName = "甲";
    good.partyCode = "800001";
    good.amount = "100";
    good.number = "SH1";
    // Each case changes one thing in a copy of `good`. Text that is no valid amount gets the
    // refusal naming its box, while a well-formed amount that is not above zero, such as 0.00 or
    // -5, counts as incomplete. None of the forms is issued, so these checks all come before the
    // one for a matching 开单.
    struct Case {
        const char* what;
        std::function<void(FinanceDocForm&)> change;
        std::string message;
    } cases[] = {
        {"no type", [](FinanceDocForm& f) { f.typeText.clear(); }, kNothingToSaveMessage},
        {"separator", [](FinanceDocForm& f) { f.typeText = kTypeSeparator; }, kChooseTypeMessage},
        {"unknown type", [](FinanceDocForm& f) { f.typeText = "随便"; }, kChooseTypeMessage},
        {"no number", [](FinanceDocForm& f) { f.number.clear(); }, kFillInNumberMessage},
        {"amount no number", [](FinanceDocForm& f) { f.amount = "12元"; }, kAmountRefusal},
        {"amount with an exponent", [](FinanceDocForm& f) { f.amount = "1e30"; }, kAmountRefusal},
        {"amount of 30 digits", [](FinanceDocForm& f) { f.amount = std::string(30, '9'); }, kAmountRefusal},
        {"amount below a fen", [](FinanceDocForm& f) { f.amount = "0.001"; }, kAmountRefusal},
        {"expense no amount", [](FinanceDocForm& f) { f.expense = "1.005"; }, kExpenseRefusal},
        {"zero fen", [](FinanceDocForm& f) { f.amount = "0.00"; }, kIncompleteMessage},
        {"remark wider than the summary",
         [](FinanceDocForm& f) {
             f.typeText = "其他收入";
             f.remark = std::string(67, 'r');  // with "收到其他款项。" in front: 81 bytes
         },
         "摘要最长80个字节（一个汉字占两个字节）"},
        {"negative amount", [](FinanceDocForm& f) { f.amount = "-5"; }, kIncompleteMessage},
        {"zero amount", [](FinanceDocForm& f) { f.amount = "0"; }, kIncompleteMessage},
        {"empty amount", [](FinanceDocForm& f) { f.amount.clear(); }, kIncompleteMessage},
        {"no code", [](FinanceDocForm& f) { f.partyCode.clear(); }, kIncompleteMessage},
        {"code of another", [](FinanceDocForm& f) { f.partyCode = "800002"; }, kIncompleteMessage},
        {"code of nobody", [](FinanceDocForm& f) { f.partyCode = "899999"; }, kIncompleteMessage},
        {"loan claim without balance",
         [](FinanceDocForm& f) {
             f.typeText = "借款报销";
             f.balanceIndex = -1;
         },
         kChooseBalanceMessage},
    };
    const std::string before = everything();
    for (const Case& c : cases) {
        FinanceDocForm f = good;
        c.change(f);
        const FinanceSaveOutcome out = saveFinanceDocument(m_, f);
        EXPECT_FALSE(out.saved) << c.what;
        EXPECT_EQ(out.result.message(), c.message) << c.what;
        EXPECT_EQ(everything(), before) << c.what;
    }
    // The store's backup is made only once a save goes ahead, so after nothing but refusals there
    // is none.
    EXPECT_FALSE(rt::exists(kStoreBackup));
}

// 保存 books the form the last 开单 made, or nothing: a party, an amount, a fund, a date or the
// text changed since would store one document and book another.
TEST_F(FinanceDocs, ASaveBooksOnlyTheFormTheLastIssueMade) {
    addCustomer("800000", "恒丰服装销售", "hf", 5068, "SH1");
    addCustomer("800001", "永兴", "yx", 2824, "SH2");
    FinanceDocForm f = customerReceipt("恒丰服装销售", "800000", "40", "SH250109t1");
    f.lastDoc = "SH1";
    f.lastBalance = "5068";
    // A null `change` stands for a form that was never issued; the others are issued first and
    // changed afterwards.
    struct Case {
        const char* what;
        std::function<void(FinanceDocForm&)> change;
    } cases[] = {
        {"never issued", nullptr},
        {"the other customer picked", [](FinanceDocForm& g) {
             g.partyName = "永兴";
             g.partyCode = "800001";
             g.lastDoc = "SH2";
             g.lastBalance = "2824";
         }},
        {"the amount typed over", [](FinanceDocForm& g) { g.amount = "70"; }},
        {"the bank picked", [](FinanceDocForm& g) {
             g.fundIndex = 1;
             g.fundText = kFundBank;
         }},
        {"another day", [](FinanceDocForm& g) {
             g.day = "10";
             g.date.day = 10;
         }},
        {"the text edited", [](FinanceDocForm& g) { g.text += "另收现金"; }},
    };
    const std::string before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FinanceDocForm g = f;
        if (c.change) {
            // Issued anew for each case, so the form differs from the last 开单 by that case's
            // change alone.
            g = issued(f);
            c.change(g);
        } else {
            // Drops whatever an earlier 开单 left, so this case does not depend on its place in the
            // table.
            m_.issued.reset();
        }
        const FinanceSaveOutcome out = saveFinanceDocument(m_, g);
        EXPECT_FALSE(out.saved);
        EXPECT_EQ(out.result.message(), kReissueMessage);
        EXPECT_EQ(everything(), before);
    }
    // A refused 开单 leaves nothing to save either.
    FinanceDocForm bad = issued(f);
    // The form is issued, then refused for want of a fund, then given its fund back. It equals the
    // form that was issued first, so the save can only refuse it because the failed 开单 discarded
    // that one.
    bad.fundText.clear();
    EXPECT_FALSE(issueFinanceDoc(m_, bad, false));
    bad.fundText = kFundCash;
    EXPECT_EQ(saveFinanceDocument(m_, bad).result.message(), kReissueMessage);

    // What is neither in the text nor in the amounts may change; issued again, the new form saves.
    FinanceDocForm g = issued(f);
    g.handler = "李四";
    g.remark = "一月货款";
    g.number = "SH250109t9";
    ASSERT_TRUE(saveFinanceDocument(m_, g).saved);
    common::TableStore<partners::CustomerRecord> store(fx_, m_.customerTablePath(), financetest::kPassword);
    // 5068 - 40 = 5028 for the customer booked. The other balance is still 2824, so none of the
    // refused saves reached it.
    EXPECT_DOUBLE_EQ(store.list()[0].credit, 5028);
    EXPECT_DOUBLE_EQ(store.list()[1].credit, 2824);
    EXPECT_NE(documents("2025").at(0).text.find("累计对账余额：5028元"), std::string::npos);
}

// 开单 reads the partner's last document and balance from its record, not from the boxes filled
// when the party was chosen: a second receipt after a save starts from the balance the first left.
TEST_F(FinanceDocs, IssueTakesTheBalanceTheRecordHoldsNow) {
    addCustomer("800000", "恒丰服装销售", "hf", 5068, "SH1");
    FinanceDocForm chosen = customerReceipt("恒丰服装销售", "800000", "40", "SH250109t1");
    chosen.lastDoc = "SH1";
    chosen.lastBalance = "5068";
    ASSERT_TRUE(saveFinanceDocument(m_, issued(chosen)).saved);

    FinanceDocForm again = chosen;  // the boxes still hold what the choice loaded
    again.number = "SH250109t2";
    // The form goes in with the old 5068 and SH1 and comes out with what the first save left: 5068
    // - 40 = 5028, then 5028 - 40 = 4988 as the new running balance. Computed from the boxes, it
    // would have shown 5028 twice.
    again = issued(again);
    EXPECT_EQ(again.lastBalance, "5028");
    EXPECT_EQ(again.lastDoc, "SH250109t1");
    EXPECT_EQ(again.runningBalance, "4988");
    EXPECT_NE(again.text.find("上次单据编号：SH250109t1。上次往来余额：5028元。累计对账余额：4988元"), std::string::npos);
    ASSERT_TRUE(saveFinanceDocument(m_, again).saved);
    common::TableStore<partners::CustomerRecord> store(fx_, m_.customerTablePath(), financetest::kPassword);
    EXPECT_DOUBLE_EQ(store.list()[0].credit, 4988);

    // A code that names someone else leaves the boxes as they were.
    FinanceDocForm stale = chosen;
    // The code 800000 still finds a record, but its name is not 永兴. Were the name not compared,
    // the box would show 4988, another customer's balance.
    stale.partyName = "永兴";
    stale = issued(stale);
    EXPECT_EQ(stale.lastBalance, "5068");
}

// 开单 takes only an amount the save would book: it names the box of one that is not.
TEST_F(FinanceDocs, IssueRefusesAnAmountNamingItsBox) {
    // Receipts, payments and other income need an amount above zero. A loan claim may have none,
    // as no cash need change hands, so only a negative one is refused there, and its expense is
    // checked in the same way.
    struct Case {
        const char *type, *amount, *expense, *message;
    } cases[] = {
        {"收货款", "-50", "", "实际发生金额须大于0"},
        {"收货款", "0", "", "实际发生金额须大于0"},
        {"付货款", "12元", "", "实际发生金额须是金额：最多两位小数，不超过1000000000000元"},
        {"其他收入", "0.001", "", "实际发生金额须是金额：最多两位小数，不超过1000000000000元"},
        {"借款报销", "-1", "50", "实际发生金额不能小于0"},
        {"借款报销", "", "-50", "费用金额不能小于0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.amount + " " + c.expense);
        FinanceDocForm f = form(c.type, 2025, 1, 9);
        f.partyName = "恒丰";
        f.lastBalance = "100";
        f.amount = c.amount;
        f.expense = c.expense;
        // Fund and balance choice are filled in for all types, so that nothing but the amount can
        // be the reason for the refusal.
        f.fundText = kFundCash;
        f.balanceIndex = 0;
        const common::RuleResult r = issueFinanceDoc(m_, f, true);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message(), c.message);
        EXPECT_TRUE(f.text.empty());
        EXPECT_TRUE(f.runningBalance.empty());
        // A refused 开单 leaves no issued form behind, so a save straight after it has nothing to
        // book.
        EXPECT_FALSE(m_.issued);
    }
}

TEST_F(FinanceDocs, AFailedRecordAppendLeavesAllFourTablesAsTheyWere) {
    // Issued while the tables are still sound, so the save gets past its checks and fails in the
    // middle of writing.
    FinanceDocForm f = issued(supplierPayment("800"));
    // A year table one field short refuses the record after the lines, balance and row went in.
    std::vector<rt::FieldDef> shortFields = financeDocTable().fields;
    shortFields.pop_back();
    shortFields.pop_back();
    makeTable(m_.docTablePath("2025"), shortFields);
    // An earlier line in the store shows that undoing the save removes only what it added.
    addLine(2025, 1, 1);
    // Taken after the tables are prepared, so any difference later comes from the save alone.
    const std::string before = everything();
    const FinanceSaveOutcome out = saveFinanceDocument(m_, f);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.result.notices.back().text, kFinanceSaveFailedMessage);
    EXPECT_EQ(everything(), before);
}

TEST_F(FinanceDocs, AMissingReconciliationTableFailsWithoutWriting) {
    FinanceDocForm f = issued(supplierPayment("800"));
    // A supplier payment writes its row to the money-out table. Deleting it after 开单 makes the
    // save itself fail, not one of the checks before it.
    ASSERT_TRUE(rt::deleteFile(moneyOutTablePath()));
    const std::string before = everything();
    const FinanceSaveOutcome out = saveFinanceDocument(m_, f);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.result.notices.back().text, kFinanceSaveFailedMessage);
    EXPECT_EQ(everything(), before);
}

TEST_F(FinanceDocs, PrintSettingsDefaultAndReadFromTheProgramFolder) {
    // Nothing has written the settings file yet, so these are the built-in defaults: a row height
    // of 80, and no printing at once.
    const FinanceDocPrintSettings d = readFinanceDocPrintSettings(financePrintSettingsPath());
    EXPECT_EQ(d.rowHeight, "80");
    EXPECT_EQ(d.titleFont, "黑体,14");
    EXPECT_FALSE(printsAtOnce(financePrintSettingsPath()));
    // The file's 行高=60 takes the place of the default 80, and 立即打印=是 turns printing at once on.
    // Both are read again from the file at the next call, with no reload step between.
    ASSERT_TRUE(rt::writeAll(financePrintSettingsPath(), "[财务单据设置]\r\n行高=60\r\n立即打印=是\r\n"));
    EXPECT_EQ(readFinanceDocPrintSettings(financePrintSettingsPath()).rowHeight, "60");
    EXPECT_TRUE(printsAtOnce(financePrintSettingsPath()));
}

}  // namespace
