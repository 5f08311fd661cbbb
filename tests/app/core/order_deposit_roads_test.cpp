// An executed order's deposit on every road that changes the order: its party, its deposit typed
// on 修改 (listed in 期内 or 过期), its number changed on 修改 or in the goods detail, its deposit
// cleared or lowered before 结账, its date changed before execution, its number given again after
// a deletion, and a deposit on a type that takes none. Whatever the road, the deposit's row and
// the books follow the order: the details of 其他应收款 / 其他应付款 hold what the order holds and
// nothing is left on them once it is settled or deleted, 现金 moves by the money that changed
// hands, and the order has one deposit row, under its number and party.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashier/cashier.h"
#include "shop_books_fixture.h"
#include "support/cheap_flushes.h"

namespace apptest {
namespace {

using namespace shop;

constexpr const char* kOtherSupplier = "乙厂";  // G002

class OrderDepositRoads : public ShopBooksFixture {
protected:
    cheapflush::SkippedFlushes flushes_{true};

    void SetUp() override {
        ShopBooksFixture::SetUp();
        if (HasFatalFailure()) return;
        addSupplier("G002", kOtherSupplier, "");
        if (HasFatalFailure()) return;
    }

    static bool sales(int type) { return type == bills::kCustomerOrder; }
    static bool sales(const BillDocument& d) { return sales(d.type); }
    // The side the deposit's money takes: in for a customer's, out for a supplier's.
    static Fen side(const BillDocument& d) { return sales(d) ? 1 : -1; }

    // An order of one line of 8 (customer order, socks) or 40 (purchase order, shirt 红 M), for the
    // first party (王五商行, 甲厂) or the second (李四, 乙厂), dated the 5th, due on the 28th or, in
    // 过期, on the 1st.
    BillDocument order(int type, const std::string& number, Fen deposit, bool expired = false) {
        BillDocument d = type == bills::kCustomerOrder ? bill(type, number, 5, {{kSocks, 1, 1, 1, 8, 5}})
                                                       : bill(type, number, 5, {{kShirt, 1, 1, 1, 40, 0}});
        d.expiry = {kYear, kMonth, expired ? 1 : 28, 0, 0, 0};
        d.deposit = deposit;
        d.orderDeposit = deposit;
        takeParty(d, false);
        return d;
    }
    void takeParty(BillDocument& d, bool second) {
        if (sales(d)) {
            customerParty(d, second ? "K002" : "K001", false);
        } else {
            d.party.name = second ? kOtherSupplier : kSupplier;
            d.party.code = second ? "G002" : "G001";
        }
    }
    std::string partyOf(const BillDocument& d) const { return d.party.name; }

    void execute(const BillDocument& d) {
        ASSERT_NO_FATAL_FAILURE(holdOrder(d));
        ASSERT_EQ(storeState(d, bills::HeldBillState::OrderRunning), "");
    }
    common::RuleResult remove(const BillDocument& d) {
        bills::BillModule m;
        openModule(m, d);
        const common::RuleResult r = bills::deleteBill(m, d.heldNumber);
        m.session.closeAll();
        return r;
    }
    // Picked and settled in cash on the 20th, the checkout counting the deposit of the document.
    void settleOrder(BillDocument d) {
        d.type = bills::executedBillType(d.type);
        d.date = {kYear, kMonth, 20, 0, 0, 0};
        if (sales(d)) customerParty(d, d.party.code, false);
        settle(d, {});
        if (HasFatalFailure()) return;
        post(d, groupOf(d.type));
    }

    // Σ (debit − credit) of the year's lines on the account and detail.
    Fen moved(const std::string& account, const std::string& detail) {
        rt::TableSession session;
        std::string error;
        Fen sum = 0;
        for (const auto& l : accounting::loadLedgerBooks(session, books(), kYear, &error).lines)
            if (l.firstLevel == account && l.detail == detail) sum += common::toFen(l.debit) - common::toFen(l.credit);
        return sum;
    }
    // What the deposit's account holds on each of its details that the cases use, on the side the
    // deposit waits on: 定金 for a customer order, the two suppliers for a purchase order.
    std::vector<Fen> waiting(const BillDocument& d) {
        if (sales(d)) return {-moved("其他应付款", "定金")};
        return {moved("其他应收款", kSupplier), moved("其他应收款", kOtherSupplier)};
    }
    // The deposit rows (no amount due: a settlement's row has one) under the numbers.
    std::vector<common::ReconciliationRecord> depositRows(const BillDocument& d, const std::vector<std::string>& numbers) {
        bills::BillModule m;
        openModule(m, d);
        common::TableStore<common::ReconciliationRecord> rows(
            m.session, sales(d) ? m.context.salesReconcilePath : m.context.purchaseReconcilePath, pw());
        const auto out = rows.list([&](const rt::Row& row) {
            return row.number(common::kReconcileReceivable) == 0 &&
                   std::find(numbers.begin(), numbers.end(), row.text(common::kReconcileDocNo)) != numbers.end();
        });
        m.session.closeAll();
        return out;
    }
    // One deposit row, under the order's number, party and deposit.
    void expectOneRow(const BillDocument& d, const std::vector<std::string>& numbers, Fen deposit) {
        const auto rows = depositRows(d, numbers);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].docNo, d.heldNumber);
        EXPECT_EQ(rows[0].partner, partyOf(d));
        EXPECT_EQ(common::toFen(rows[0].cash), deposit);
    }
    // The cash the cashier tables count, over the live tables and the archives of the hand-overs:
    // every cashier's own rows, money in less money out.
    Fen cashierCash() {
        const cashier::CashierPaths paths = cashier::cashierPaths();
        Fen sum = 0;
        for (const auto& [path, side] : {std::pair{paths.cashInTable, 1}, std::pair{paths.cashInArchive, 1},
                                         std::pair{paths.cashOutTable, -1}, std::pair{paths.cashOutArchive, -1}})
            for (const auto& r : cashier::readCashierRows(s_, path, pw(), nullptr))
                if (cashier::isOwnRow(r)) sum += side * common::toFen(r.cash);
        s_.closeAll();
        return sum;
    }
    // 张三 hands the shift over to 李出纳: his rows go to the archives.
    void handOver() {
        cashier::HandoverEntry entry;
        entry.handing = kOperator;
        entry.successor = kSuccessor;
        const auto r = cashier::writeHandover(s_, cashier::cashierPaths(), pw(), entry, today_);
        s_.closeAll();
        ASSERT_TRUE(r.ok) << r.message();
    }
    std::vector<bills::HeldBillRecord> heldRecords(const BillDocument& d) {
        bills::BillModule m;
        openModule(m, d);
        common::TableStore<bills::HeldBillRecord> held(m.session, m.state.heldBillTablePath, pw());
        const auto out = held.list();
        m.session.closeAll();
        return out;
    }
};

enum class Road {
    Untouched,             // executed and left as it is
    PartyChanged,          // the other customer or supplier chosen, 修改
    DepositTypedOnModify,  // executed without a deposit, the deposit typed, 修改
    DepositChanged,        // another deposit typed, 修改
    Renumbered,            // a number typed over the order's, 修改
    RenumberedInDetail,    // a number typed over the order's, 商品明细; then executed again
    Cleared,               // the deposit cleared in 窗底表 before 结账
    Lowered,               // the deposit lowered in 窗底表 before 结账
};
enum class End { Settled, Deleted };

TEST_F(OrderDepositRoads, TheDepositFollowsTheOrderOnEveryRoadUntilItIsSettledOrDeleted) {
    struct Case {
        const char* what;
        Road road;
        bool expired;  // listed in 过期
    };
    const Case cases[] = {
        {"untouched", Road::Untouched, false},
        {"party changed", Road::PartyChanged, false},
        {"deposit typed on 修改 in 期内", Road::DepositTypedOnModify, false},
        {"deposit typed on 修改 in 过期", Road::DepositTypedOnModify, true},
        {"deposit changed", Road::DepositChanged, true},
        {"renumbered on 修改", Road::Renumbered, false},
        {"renumbered in the goods detail", Road::RenumberedInDetail, false},
        {"cleared before 结账", Road::Cleared, false},
        {"lowered before 结账", Road::Lowered, true},
    };
    int n = 0;
    for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder})
        for (const Case& c : cases)
            for (End end : {End::Settled, End::Deleted}) {
                const bool atCheckout = c.road == Road::Cleared || c.road == Road::Lowered;
                if (atCheckout && end == End::Deleted) continue;
                const std::string number = std::string(type == bills::kCustomerOrder ? "XD" : "CD") + "2603t" +
                                           std::to_string(10 + n++);
                SCOPED_TRACE(number + ": " + c.what + (end == End::Settled ? ", settled" : ", deleted"));
                BillDocument d = order(type, number, c.road == Road::DepositTypedOnModify ? 0 : 300, c.expired);
                const Fen cashBefore = moved("现金", "");
                const std::vector<Fen> nothing = waiting(d);
                ASSERT_NO_FATAL_FAILURE(execute(d));

                std::vector<std::string> numbers{number};
                switch (c.road) {
                case Road::Untouched: break;
                case Road::PartyChanged:
                    takeParty(d, true);
                    ASSERT_TRUE(modify(d, d.heldNumber).ok);
                    break;
                case Road::DepositTypedOnModify:
                case Road::DepositChanged:
                    d.deposit = c.road == Road::DepositChanged ? 500 : 300;
                    d.orderDeposit = d.deposit;
                    ASSERT_TRUE(modify(d, d.heldNumber).ok);
                    break;
                case Road::Renumbered:
                    ASSERT_TRUE(modify(d, number + "9").ok);
                    numbers.push_back(d.heldNumber);
                    break;
                case Road::RenumberedInDetail:
                    ASSERT_TRUE(renumberInDetail(d, number + "8").ok);
                    numbers.push_back(d.heldNumber);
                    ASSERT_EQ(storeState(d, bills::HeldBillState::OrderRunning), "");
                    break;
                case Road::Cleared:
                case Road::Lowered:
                    break;
                }
                if (HasFatalFailure()) return;
                // The order holds its deposit on its party's detail alone, and the cash it moved.
                std::vector<Fen> expected = nothing;
                const size_t detail = !sales(d) && partyOf(d) == kOtherSupplier ? 1 : 0;
                expected[detail] += d.deposit;
                EXPECT_EQ(waiting(d), expected) << "before the end";
                EXPECT_EQ(moved("现金", "") - cashBefore, side(d) * d.deposit);
                expectOneRow(d, numbers, d.deposit);

                if (c.road == Road::Cleared) d.deposit = 0;
                if (c.road == Road::Lowered) d.deposit = 100;
                if (end == End::Settled) ASSERT_NO_FATAL_FAILURE(settleOrder(d));
                else ASSERT_TRUE(remove(d).ok);

                EXPECT_EQ(waiting(d), nothing) << "nothing waits once the order is gone";
                const Fen total = d.subtotal;
                EXPECT_EQ(moved("现金", "") - cashBefore, end == End::Settled ? side(d) * total : 0)
                    << "the deposit counted once, the rest in cash";
                if (end == End::Settled) {
                    // The row keeps the deposit the settlement counted.
                    expectOneRow(d, numbers, d.deposit);
                } else {
                    EXPECT_TRUE(depositRows(d, numbers).empty());
                }
                expectBooksBalance(kYear, kMonth, "at the end");
            }
}

// The deposit rows are the cashiers' cash, and a shift hand-over takes them into the archives as
// they were. Whatever road the order takes after it (or when it was settled straight from entry,
// with no row yet), the cashier tables count, over the live tables and the archives, the cash that
// changed hands, as the books' 现金 does: a deposit raised counts the rise, one lowered, cleared
// at the checkout or given back with the deletion counts the money going back, a renumbering or
// another party counts nothing.
TEST_F(OrderDepositRoads, AfterAHandOverTheCashiersCountTheDepositMoneyThatChangedHands) {
    struct Case {
        const char* what;
        Road road;
        End end;
        bool executed = true;
    };
    const Case cases[] = {
        {"untouched", Road::Untouched, End::Settled},
        {"untouched", Road::Untouched, End::Deleted},
        {"deposit raised on 修改", Road::DepositChanged, End::Settled},
        {"deposit raised on 修改", Road::DepositChanged, End::Deleted},
        {"deposit cleared on 修改", Road::DepositTypedOnModify, End::Settled},
        {"renumbered on 修改", Road::Renumbered, End::Settled},
        {"renumbered on 修改", Road::Renumbered, End::Deleted},
        {"party changed", Road::PartyChanged, End::Settled},
        {"party changed", Road::PartyChanged, End::Deleted},
        {"cleared before 结账", Road::Cleared, End::Settled},
        {"lowered before 结账", Road::Lowered, End::Settled},
        {"settled straight from entry", Road::Untouched, End::Settled, false},
    };
    int n = 0;
    for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder})
        for (const Case& c : cases) {
            const std::string number = std::string(type == bills::kCustomerOrder ? "XD" : "CD") + "2603t" +
                                       std::to_string(50 + n++);
            SCOPED_TRACE(number + ": " + c.what + (c.end == End::Settled ? ", settled" : ", deleted"));
            BillDocument d = order(type, number, 300);
            const Fen cashBefore = moved("现金", "");
            const Fen countedBefore = cashierCash();
            if (c.executed) {
                ASSERT_NO_FATAL_FAILURE(execute(d));
            } else {
                ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            }
            ASSERT_NO_FATAL_FAILURE(handOver());
            std::vector<std::string> numbers{number};
            switch (c.road) {
            case Road::DepositChanged:
            case Road::DepositTypedOnModify:
                d.deposit = c.road == Road::DepositChanged ? 500 : 0;
                d.orderDeposit = d.deposit;
                ASSERT_TRUE(modify(d, d.heldNumber).ok);
                break;
            case Road::Renumbered:
                ASSERT_TRUE(modify(d, number + "9").ok);
                numbers.push_back(d.heldNumber);
                break;
            case Road::PartyChanged:
                takeParty(d, true);
                ASSERT_TRUE(modify(d, d.heldNumber).ok);
                break;
            default: break;
            }
            if (HasFatalFailure()) return;
            EXPECT_EQ(cashierCash() - countedBefore, moved("现金", "") - cashBefore) << "after the road";
            if (c.road == Road::Cleared) d.deposit = 0;
            if (c.road == Road::Lowered) d.deposit = 100;
            if (c.end == End::Settled) ASSERT_NO_FATAL_FAILURE(settleOrder(d));
            else ASSERT_TRUE(remove(d).ok);
            EXPECT_EQ(cashierCash() - countedBefore, moved("现金", "") - cashBefore) << "at the end";
            EXPECT_EQ(moved("现金", "") - cashBefore, c.end == End::Settled ? side(d) * d.subtotal : 0);
            expectBooksBalance(kYear, kMonth, "at the end");
        }
}

// A purchase order's supplier is listed under 其他应收款 once its deposit is booked, so the
// partner-account report offers the account and shows the supplier's deposit on it.
TEST_F(OrderDepositRoads, ASuppliersDepositIsListedUnderOtherReceivables) {
    BillDocument d = order(bills::kPurchaseOrder, "CD2603t1", 300);
    ASSERT_NO_FATAL_FAILURE(execute(d));
    takeParty(d, true);
    ASSERT_TRUE(modify(d, d.heldNumber).ok);
    common::TableStore<accounting::DetailAccount> chart(s_, accounting::detailAccountTable().pathIn(acctFolder()), pw());
    std::vector<std::string> listed;
    for (const auto& a : chart.list())
        if (a.firstLevel == "其他应收款") listed.push_back(a.name + "/" + a.direction);
    s_.closeAll();
    EXPECT_EQ(listed, (std::vector<std::string>{std::string(kSupplier) + "/真", std::string(kOtherSupplier) + "/真"}));

    rt::TableSession session;
    std::string error;
    const auto rows = accounting::partnerSummaryRows(accounting::loadLedgerBooks(session, books(), kYear, &error),
                                                     "其他应收款", kMonth);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"其他应收款", kSupplier, "0"},
                                                           {"其他应收款", kOtherSupplier, "3"},
                                                           {"", "合计", "3"}}));
}

// The held bill and its deposit carry one date: the one shown when the order is executed, whether
// the date shown is before or after the one it was held under.
TEST_F(OrderDepositRoads, TheHeldOrderAndItsDepositCarryTheDateShownWhenExecuting) {
    struct Case {
        int heldDay, shownDay;
    };
    int n = 0;
    for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder})
        for (const Case c : {Case{17, 10}, Case{10, 17}, Case{12, 12}}) {
            const std::string number = std::string(sales(type) ? "XD" : "CD") + "2603t" + std::to_string(20 + n++);
            SCOPED_TRACE(number + " held on the " + std::to_string(c.heldDay) + "th, shown " + std::to_string(c.shownDay));
            BillDocument d = order(type, number, 400);
            d.date.day = c.heldDay;
            ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            d.date.day = c.shownDay;
            ASSERT_EQ(storeState(d, bills::HeldBillState::OrderRunning), "");
            const rt::DateTime shown{kYear, kMonth, c.shownDay, 0, 0, 0};
            bool found = false;
            for (const auto& r : heldRecords(d))
                if (r.number == number) {
                    found = true;
                    EXPECT_EQ(r.date, shown) << "the held bill";
                }
            EXPECT_TRUE(found);
            const auto rows = depositRows(d, {number});
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].date, shown) << "the deposit row";
            rt::TableSession session;
            std::string error;
            int lines = 0;
            for (const auto& l : accounting::loadLedgerBooks(session, books(), kYear, &error).lines)
                if (l.sourceDocNo == number) {
                    ++lines;
                    EXPECT_EQ(l.day, c.shownDay) << "the deposit voucher";
                }
            EXPECT_EQ(lines, 2);
        }
}

// A deleted order's number given to the next order starts that order from nothing: each keeps its
// own deposit. A number still holding a deposit no order stands for (left by an older version) is
// refused rather than taken over, on execution and on a renumbering.
TEST_F(OrderDepositRoads, ANumberGivenAgainDoesNotMergeTwoOrdersDeposits) {
    for (int type : {bills::kCustomerOrder, bills::kPurchaseOrder}) {
        SCOPED_TRACE(type);
        const std::string number = std::string(sales(type) ? "XD" : "CD") + "260317t11";
        const Fen cashBefore = moved("现金", "");
        BillDocument first = order(type, number, 300);
        const std::vector<Fen> nothing = waiting(first);
        ASSERT_NO_FATAL_FAILURE(execute(first));
        ASSERT_TRUE(remove(first).ok);
        BillDocument second = order(type, number, 500);
        ASSERT_NO_FATAL_FAILURE(execute(second));
        EXPECT_EQ(moved("现金", "") - cashBefore, side(second) * 500);
        expectOneRow(second, {number}, 500);
        ASSERT_TRUE(remove(second).ok);
        EXPECT_EQ(moved("现金", "") - cashBefore, 0);
        EXPECT_EQ(waiting(second), nothing);
    }

    // 50 booked under XD260317t12 and under XD260317t14 by orders an older version renamed away,
    // with no row left.
    rt::TableSession session;
    for (const char* orphan : {"XD260317t12", "XD260317t14"})
        ASSERT_TRUE(bills::posting::bookDepositTo(session, acctFolder(), pw(),
                                                  {bills::kCustomerOrder, orphan, kWholesaler, 5000,
                                                   rt::DateTime{kYear, kMonth, 4, 0, 0, 0}, kOperator, {kYear}})
                        .ok);
    session.closeAll();
    const Fen cash = moved("现金", "");
    BillDocument d = order(bills::kCustomerOrder, "XD260317t12", 300);
    ASSERT_NO_FATAL_FAILURE(holdOrder(d));
    EXPECT_EQ(storeState(d, bills::HeldBillState::OrderRunning), bills::kDepositNumberTakenMessage);
    BillDocument other = order(bills::kCustomerOrder, "XD260317t13", 300);
    ASSERT_NO_FATAL_FAILURE(execute(other));
    const Fen executed = moved("现金", "");
    EXPECT_EQ(executed - cash, 300);
    EXPECT_EQ(modify(other, "XD260317t14").message(), bills::kDepositNumberTakenMessage);
    EXPECT_EQ(other.heldNumber, "XD260317t13");
    EXPECT_EQ(moved("现金", ""), executed) << "nothing booked by the refusals";
    EXPECT_TRUE(depositRows(d, {"XD260317t12", "XD260317t14"}).empty());
    expectOneRow(other, {"XD260317t13"}, 300);
    for (const auto& r : heldRecords(d)) {
        if (r.number == "XD260317t12") EXPECT_EQ(r.state, 0) << "the refused order stays in entry";
        EXPECT_NE(r.number, "XD260317t14");
    }
}

// Only the two orders take a deposit: one stored with any other type is refused and books nothing.
TEST_F(OrderDepositRoads, ADepositOnATypeThatTakesNoneIsRefused) {
    struct Case {
        int type;
        const char* refusal;
    };
    const Case cases[] = {
        {0, bills::posting::kDepositOrderTypeMessage},
        {bills::kWholesale, bills::posting::kDepositOrderTypeMessage},
        {bills::kPurchase, bills::posting::kDepositOrderTypeMessage},
        {bills::kCustomerOrder, ""},
        {bills::kPurchaseOrder, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const bool purchaseGroup = c.type == bills::kPurchase || c.type == bills::kPurchaseOrder;
        BillDocument d = order(purchaseGroup ? bills::kPurchaseOrder : bills::kCustomerOrder,
                               std::string(purchaseGroup ? "CD" : "XD") + "2603t" + std::to_string(40 + n++), 300);
        ASSERT_NO_FATAL_FAILURE(holdOrder(d));
        const Fen cash = moved("现金", "");
        bills::BillModule m;
        openModule(m, d);
        bills::HeldStateChange change;
        change.number = d.heldNumber;
        change.state = bills::HeldBillState::OrderRunning;
        change.deposit = 3;
        change.orderType = c.type;
        change.shown = bills::heldBillHeaderOf(d);
        std::string refusal;
        const bool stored = bills::storeHeldBillState(m, change, &refusal).has_value();
        m.session.closeAll();
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(stored, std::string(c.refusal).empty());
        EXPECT_EQ(moved("现金", "") - cash, stored ? side(d) * 300 : 0);
        EXPECT_EQ(depositRows(d, {d.heldNumber}).size(), stored ? 1u : 0u);
    }
}

}  // namespace
}  // namespace apptest
