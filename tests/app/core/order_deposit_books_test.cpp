// An order's deposit through the books: executed with no deposit, part of the bill or all of it,
// then settled in cash, on account or by card (a purchase order: in cash, on account or half each),
// within the month of its execution or in the next one. Every voucher balances, the trial balance
// and the balance sheet balance after each step, the cash the order's vouchers move is the cash its
// reconciliation rows record, and the account the deposit waited on is clear once it is settled.
// A deposit changed or an order deleted after execution books the difference back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop_books_fixture.h"
#include "support/cheap_flushes.h"

namespace apptest {
namespace {

using namespace shop;

enum class Pay { Cash, Account, CardOrHalf };

class OrderDepositBooks : public ShopBooksFixture {
protected:
    // What reaches the disk is no concern of these books; a flush would only make every posting
    // wait on a busy machine's disk.
    cheapflush::SkippedFlushes flushes_{true};

    // An order of one line: a customer order sells socks at 8 each from 主仓库, a purchase order
    // buys shirts 红 M at 40 each into it.
    BillDocument order(int type, const std::string& number, int month, int day, double quantity, Fen deposit) {
        BillDocument d = type == bills::kCustomerOrder
                             ? bill(type, number, day, {{kSocks, 1, 1, quantity, 8, 5}})
                             : bill(type, number, day, {{kShirt, 1, 1, quantity, 40, 0}});
        d.date.month = month;
        d.expiry = {kYear, month, day, 0, 0, 0};
        d.expiry.day = 28;
        d.deposit = deposit;
        d.orderDeposit = deposit;
        if (type == bills::kCustomerOrder) {
            customerParty(d, "K001", false);
        } else {
            d.party.name = kSupplier;
            d.party.code = "G001";
        }
        return d;
    }

    // The order picked from 期内 and settled: the type it executes as, the date of the settlement,
    // the party panel of the payer and the split as the checkout leaves it.
    void settleOrder(BillDocument d, int month, int day, Pay pay) {
        d.type = bills::executedBillType(d.type);
        d.date = {kYear, month, day, 0, 0, 0};
        const bool sales = d.group == 1;
        if (sales) customerParty(d, pay == Pay::CardOrHalf ? "K002" : "K001", pay == Pay::Account);
        std::vector<std::pair<int, Fen>> typed;
        const Fen due = d.subtotal - d.deposit;
        if (!sales && pay == Pay::Account) typed = {{checkout::kCredit, due}};
        if (!sales && pay == Pay::CardOrHalf) typed = {{checkout::kCredit, due / 2}};
        settle(d, typed);
        if (HasFatalFailure()) return;
        EXPECT_EQ(d.checkout.deposit, d.deposit) << "the deposit counted is the one received";
        post(d, groupOf(d.type));
    }

    // Σ (debit − credit) of the order's voucher lines on the account.
    Fen movedOn(const std::string& number, const std::string& account) {
        rt::TableSession session;
        std::string error;
        Fen sum = 0;
        for (const auto& l : accounting::loadLedgerBooks(session, books(), kYear, &error).lines)
            if (l.sourceDocNo == number && l.firstLevel == account)
                sum += common::toFen(l.debit) - common::toFen(l.credit);
        return sum;
    }
    // The cash the reconciliation rows of the order record: in for a customer order, out for a
    // purchase order.
    Fen reconciledCash(int type, const std::string& number) {
        bills::BillModule m;
        fillModule(m, groupOf(type));
        const std::string path =
            type == bills::kCustomerOrder ? m.context.salesReconcilePath : m.context.purchaseReconcilePath;
        common::TableStore<common::ReconciliationRecord> rows(m.session, path, pw());
        Fen sum = 0;
        for (const auto& r : rows.list([&](const rt::Row& row) { return row.text(common::kReconcileDocNo) == number; }))
            sum += common::toFen(r.cash);
        m.session.closeAll();
        return type == bills::kCustomerOrder ? sum : -sum;
    }
};

TEST_F(OrderDepositBooks, EveryStepOfADepositKeepsTheBooksBalanced) {
    topUpCard("K002", "200", 1);
    struct Case {
        int type;
        Fen deposit;  // of a bill of 8 (customer order) or 40 (purchase order)
        Pay pay;
        bool nextMonth;
    };
    std::vector<Case> cases;
    for (bool nextMonth : {false, true})
        for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder})
            for (Fen deposit : {0, 1, 2})
                for (Pay pay : {Pay::Cash, Pay::Account, Pay::CardOrHalf}) {
                    const Fen total = type == bills::kCustomerOrder ? 800 : 4000;
                    cases.push_back({type, deposit == 0 ? 0 : deposit == 1 ? total * 3 / 8 : total, pay, nextMonth});
                }
    int n = 0;
    for (const Case& c : cases) {
        const std::string number = (c.type == bills::kCustomerOrder ? "XD2603" : "CD2603") + std::to_string(10 + n++);
        const std::string what = number + " deposit " + common::fenText(c.deposit) + " pay " +
                                 std::to_string(static_cast<int>(c.pay)) + (c.nextMonth ? " across the month end" : "");
        SCOPED_TRACE(what);
        const int day = c.nextMonth ? 31 : 20;
        BillDocument d = order(c.type, number, kMonth, day, 1, c.deposit);
        holdOrder(d);
        ASSERT_EQ(storeState(d, bills::HeldBillState::OrderRunning), "");
        expectBooksBalance(kYear, kMonth, "after execution");
        const std::string account = c.type == bills::kCustomerOrder ? "其他应付款" : "其他应收款";
        EXPECT_EQ(movedOn(number, account), c.type == bills::kCustomerOrder ? -c.deposit : c.deposit);

        const int month = c.nextMonth ? kMonth + 1 : kMonth;
        settleOrder(d, month, c.nextMonth ? 1 : 25, c.pay);
        if (HasFatalFailure()) return;
        expectBooksBalance(kYear, kMonth, "after settlement, the month of execution");
        if (c.nextMonth) expectBooksBalance(kYear, month, "after settlement, the next month");
        EXPECT_EQ(movedOn(number, account), 0) << "the deposit left the account it waited on";
        EXPECT_EQ(movedOn(number, "现金"), reconciledCash(c.type, number)) << "cash against the reconciliation rows";
    }
}

TEST_F(OrderDepositBooks, ADepositAboveTheBillIsRefusedAtExecution) {
    BillDocument d = order(bills::kCustomerOrder, "XD260301", kMonth, 5, 1, 10000);  // 100 on a bill of 8
    holdOrder(d);
    EXPECT_EQ(storeState(d, bills::HeldBillState::OrderRunning), bills::kDepositOverTotalMessage);
    expectBooksBalance(kYear, kMonth, "refused");
    EXPECT_EQ(movedOn("XD260301", "现金"), 0);
}

// After execution the deposit is in the books: a changed deposit books the difference and a
// deleted order gives the rest back, and the deposit's account returns to nothing.
TEST_F(OrderDepositBooks, AChangedDepositAndADeletedOrderBookTheDifference) {
    for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder}) {
        SCOPED_TRACE(type);
        const std::string number = type == bills::kCustomerOrder ? "XD260305" : "CD260305";
        BillDocument d = order(type, number, kMonth, 5, 1, 300);
        holdOrder(d);
        ASSERT_EQ(storeState(d, bills::HeldBillState::OrderRunning), "");
        bills::BillModule m;
        fillModule(m, groupOf(type));
        m.state.currentBillType = type;
        d.deposit = 200;
        bills::BillNumberCells cells{number, number};
        ASSERT_TRUE(bills::updateHeldBill(m, cells, bills::heldBillHeaderOf(d), d.contentText()).ok);
        expectBooksBalance(kYear, kMonth, "deposit changed");
        EXPECT_EQ(movedOn(number, "现金"), reconciledCash(type, number));
        EXPECT_EQ(movedOn(number, "现金"), type == bills::kCustomerOrder ? 200 : -200);
        ASSERT_TRUE(bills::deleteBill(m, number).ok);
        m.session.closeAll();
        expectBooksBalance(kYear, kMonth, "order deleted");
        EXPECT_EQ(movedOn(number, "现金"), 0);
        EXPECT_EQ(movedOn(number, type == bills::kCustomerOrder ? "其他应付款" : "其他应收款"), 0);
    }
}

// A data folder from before deposits were booked keeps executed orders whose deposit rows have no
// voucher. What such an order does next reverses or takes off only what the books hold: a delete
// gives nothing back, a changed deposit books the whole new amount, and a settlement first books
// the deposit it is about to take off. The account the deposit waits on never goes below nothing
// and the cash always agrees with the reconciliation rows.
TEST_F(OrderDepositBooks, AnOrderExecutedBeforeDepositsWereBookedKeepsTheBooksRight) {
    enum class Next { Deleted, DepositChanged, SettledInCash, SettledOnAccount };
    int n = 0;
    for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder})
        for (Next next : {Next::Deleted, Next::DepositChanged, Next::SettledInCash, Next::SettledOnAccount}) {
            const bool sales = type == bills::kCustomerOrder;
            const std::string number = (sales ? "XD2603" : "CD2603") + std::to_string(40 + n++);
            SCOPED_TRACE(number + " next " + std::to_string(static_cast<int>(next)));
            const Fen deposit = sales ? 300 : 1500;  // of a bill of 8 or 40
            BillDocument d = order(type, number, kMonth, 5, 1, deposit);
            executeUnbooked(d);
            if (HasFatalFailure()) return;
            const std::string account = sales ? "其他应付款" : "其他应收款";
            const Fen side = sales ? -1 : 1;  // the deposit's side of the waiting account
            ASSERT_EQ(movedOn(number, "现金"), 0) << "an old order has nothing in the books";

            bills::BillModule m;
            fillModule(m, groupOf(type));
            m.state.currentBillType = type;
            switch (next) {
            case Next::Deleted:
                ASSERT_TRUE(bills::deleteBill(m, number).ok);
                break;
            case Next::DepositChanged:
                d.deposit = deposit * 2 / 3;
                {
                    bills::BillNumberCells cells{number, number};
                    ASSERT_TRUE(bills::updateHeldBill(m, cells, bills::heldBillHeaderOf(d), d.contentText()).ok);
                }
                break;
            case Next::SettledInCash:
            case Next::SettledOnAccount:
                settleOrder(d, kMonth, 20, next == Next::SettledInCash ? Pay::Cash : Pay::Account);
                if (HasFatalFailure()) return;
                break;
            }
            m.session.closeAll();
            expectBooksBalance(kYear, kMonth, "after the next step");
            const Fen waiting = next == Next::DepositChanged ? d.deposit : 0;
            EXPECT_EQ(movedOn(number, account), side * waiting) << "what waits on the deposit's account";
            EXPECT_EQ(movedOn(number, "现金"), reconciledCash(type, number)) << "cash against the reconciliation rows";
            if (next == Next::SettledInCash || next == Next::SettledOnAccount) {
                // The rows' deposit and what the checkout took in or paid out: the rest of the bill
                // in cash, nothing on account.
                const Fen paid = next == Next::SettledInCash ? (sales ? 800 : 4000) - deposit : 0;
                EXPECT_EQ(movedOn(number, "现金"), sales ? deposit + paid : -(deposit + paid));
            }
        }
}

}  // namespace
}  // namespace apptest
