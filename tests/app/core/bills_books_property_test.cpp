// Every bill held to the books: from a fixed seed, a random run of bills of every type (some held
// first, orders executed and settled later from 期内 or 过期, purchase orders handed in, sent back,
// handed in again and accepted by the warehouse or taken in directly, returns both ways), each
// settled through the checkout with random amounts typed over cash, account, card, points and gift,
// orders with random deposits, and receipts and payments between them, over two warehouses and a
// colour × size shirt, across a month end. After every step: every voucher balances, the trial
// balance and the balance sheet balance, each stock cell holds its opening plus the lines that
// moved it, each warehouse's 存货 moved as its stock's value did, and each partner's balance is
// what its bills and documents put on its account in the books.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "shop_books_fixture.h"
#include "support/cheap_flushes.h"
#include "support/test_seed.h"

namespace apptest {
namespace {

using namespace shop;

constexpr int kSteps = 36;

class BillsHoldToTheBooks : public ShopBooksFixture {
protected:
    // What reaches the disk is no concern of these books; a flush would only make every posting
    // wait on a busy machine's disk.
    cheapflush::SkippedFlushes flushes_{true};

    void SetUp() override {
        ShopBooksFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::vector<std::vector<double>> shirts = {{5, 3}, {4, 2}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) stock_[{kShirt, "401", r, c}] = shirts[r - 1][c - 1];
        stock_[{kSocks, "401", 1, 1}] = 20;
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) stock_[{kShirt, "402", r, c}] = 0;
        stock_[{kSocks, "402", 1, 1}] = 0;
        openingValue_ = {{"401", 66000}, {"402", 0}};
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    static std::string warehouseName(const std::string& code) { return code == "401" ? kMain : kBranch; }

    // A line of 1 to 3 of a random cell: the shirt sells at 60 and costs 40, the socks 8 and 5;
    // purchases and transfers move their cost.
    LineSpec randomLine(bool sale) {
        const bool shirt = below(3) != 0;
        LineSpec l{shirt ? kShirt : kSocks};
        if (shirt) {
            l.row = 1 + below(2);
            l.column = 1 + below(2);
        }
        l.quantity = 1 + below(3);
        l.cost = shirt ? 40 : 5;
        l.price = sale ? (shirt ? 60 : 8) : l.cost;
        return l;
    }

    BillDocument randomBill(int type, const std::string& number, int month, int day) {
        std::vector<LineSpec> lines;
        const bool sale = type <= 4;
        for (int n = 1 + below(2); n > 0; --n) lines.push_back(randomLine(sale));
        BillDocument d = bill(type, number, day, lines);
        d.date.month = month;
        if (below(2)) {
            d.warehouse = kBranch;
            d.warehouseCode = "402";
        }
        const std::string other = d.warehouseCode == "401" ? "402" : "401";
        if (type == bills::kTransfer) {
            d.party.name = warehouseName(other);
            d.targetWarehouseCode = other;
        } else if (type == bills::kOverflow) {
            d.party.name = warehouseName(d.warehouseCode);
            d.targetWarehouseCode = d.warehouseCode;
        } else if (sale) {
            partyOf(d, below(2) ? "K001" : "K002");
        } else {
            d.party.name = kSupplier;
            d.party.code = "G001";
        }
        return d;
    }


    // The checkout as the cashier works it: a few random amounts typed into random fields (each
    // rebalancing the others, some refused or cut), then the split handed to the posting.
    void settleRandomly(BillDocument& d) {
        checkout::CheckoutSplit split = checkout::openCheckoutSplit(checkout::checkoutInputsOf(d, below(2) ? 300 : 0));
        static const int kFields[] = {checkout::kPoints, checkout::kCard, checkout::kCredit, checkout::kGift,
                                      checkout::kCash};
        for (int n = below(4); n > 0; --n)
            checkout::applyTypedAmount(split, kFields[below(5)], below(static_cast<int>(split.total) + 1));
        ASSERT_TRUE(split.addsUp()) << d.number;
        ASSERT_EQ(split.values[checkout::kDeposit], d.deposit) << d.number << ": the deposit counted is the one received";
        const checkout::SettlementFields fields{split.fieldText(checkout::kPoints), split.fieldText(checkout::kCard),
                                                split.fieldText(checkout::kCredit), split.fieldText(checkout::kGift),
                                                split.fieldText(checkout::kDeposit), split.fieldText(checkout::kCash)};
        const auto r = checkout::settlementAmounts(fields, split.total, "", d.checkout);
        ASSERT_TRUE(r.ok) << d.number << ": " << r.message();
    }

    // Settles (or, for the types that take no payment, posts at once) and moves the model's stock.
    void postBill(BillDocument d) {
        if (bills::checkoutRouteFor(d.type) == bills::CheckoutRoute::Window) {
            settleRandomly(d);
            if (HasFatalFailure()) return;
        } else {
            d.checkout = {};
        }
        post(d, groupOf(d.type));
        if (HasFatalFailure()) return;
        posted_.push_back(d.number);
        moveStock(stock_, d);
    }

    // ---- what the tables hold -------------------------------------------------------------------

    double shownQuantity(const StockCell& c) {
        const auto& [code, warehouse, row, column] = c;
        const std::string text = goodsField(code, "K" + warehouse + "数量");
        return code == kShirt ? matrixCell(text, row, column) : num(text);
    }
    Fen stockValue(const std::string& warehouse) {
        Fen value = 0;
        for (const char* code : {kShirt, kSocks}) {
            const std::string text = goodsField(code, "K" + warehouse + "金额");
            value += common::toFen(std::string(code) == kShirt ? matrixCell(text, 3, 3) : num(text));
        }
        return value;
    }
    bool stillHeld(const std::string& folder, const std::string& number) {
        common::TableStore<bills::HeldBillRecord> held(s_, folder + "\\" + bills::kHeldBillFile, pw());
        const bool found = held.find([&](const rt::Row& r) { return r.text(bills::kHeldNumber) == number; }).has_value();
        s_.closeAll();
        return found;
    }

    // Every check after a step.
    void checkBooks(int month, const std::string& what) {
        SCOPED_TRACE(what);
        expectBooksBalance(kYear, month, what);
        for (const auto& [cell, quantity] : stock_)
            EXPECT_NEAR(shownQuantity(cell), quantity, 1e-7)
                << std::get<0>(cell) << " in " << std::get<1>(cell) << " at " << std::get<2>(cell) << ","
                << std::get<3>(cell);
        // Σ (debit − credit) of the year's lines on (account, detail).
        std::map<std::pair<std::string, std::string>, Fen> moved;
        rt::TableSession session;
        std::string error;
        for (const auto& l : accounting::loadLedgerBooks(session, books(), kYear, &error).lines)
            moved[{l.firstLevel, l.detail}] += common::toFen(l.debit) - common::toFen(l.credit);
        for (const auto& [warehouse, opening] : openingValue_)
            EXPECT_EQ(stockValue(warehouse) - opening, (moved[{"存货", warehouseName(warehouse)}]))
                << "存货 of " << warehouseName(warehouse);
        // The deposits' accounts hold what the waiting orders' executions booked, no more, no less.
        Fen received = 0, paid = 0;
        for (const auto& [number, fen] : waiting_) (fen < 0 ? received : paid) += fen;
        EXPECT_EQ(received, (moved[{"其他应付款", "定金"}])) << "其他应付款 定金";
        EXPECT_EQ(paid, (moved[{"其他应收款", kSupplier}])) << "其他应收款 " << kSupplier;
        EXPECT_EQ(common::toFen(customer("K001").credit), (moved[{"应收账款", kWholesaler}])) << kWholesaler;
        EXPECT_EQ(common::toFen(customer("K002").credit), (moved[{"应收账款", kCardHolder}])) << kCardHolder;
        EXPECT_EQ(common::toFen(customer("K002").cardBalance), -(moved[{"储值金", kCardHolder}])) << kCardHolder;
        EXPECT_EQ(common::toFen(supplierCredit()), -(moved[{"应付账款", kSupplier}])) << kSupplier;
        for (const std::string& number : posted_) {
            EXPECT_FALSE(stillHeld(ctx.salesDocFolder, number)) << number << " posted and still held";
            EXPECT_FALSE(stillHeld(ctx.purchaseDocFolder, number)) << number << " posted and still held";
        }
    }

    // An executed order settled: a customer order picked from 期内 or 过期 as the wholesale it
    // becomes, a purchase order accepted by the warehouse or taken in directly.
    void settleOrder(BillDocument d, int month, int day) {
        d.date = {kYear, month, day, 0, 0, 0};
        if (d.type == bills::kCustomerOrder) {
            d.type = bills::executedBillType(d.type);
            partyOf(d, d.party.code);
        } else {
            d.type = below(2) ? bills::kStockIn : bills::executedBillType(d.type);
            d.group = d.type == bills::kStockIn ? 3 : 2;
        }
        if (d.deposit != 0) ++depositsSettled_;
        if (d.deposit != 0 && waiting_.erase(d.number) == 0) ++unbookedSettled_;
        postBill(d);
    }

    std::mt19937 random_;
    int depositsSettled_ = 0, unbookedSettled_ = 0, depositOrders_ = 0;
    std::map<std::string, Fen> waiting_;  // the booked deposits of the executed orders, debit less credit
    std::map<StockCell, double> stock_;
    std::map<std::string, Fen> openingValue_;
    std::vector<std::string> posted_;
};

TEST_F(BillsHoldToTheBooks, EveryBillOfARandomRunKeepsTheBooksStockAndPartnersInStep) {
    const unsigned seed = testsupport::testSeed(7302);
    SCOPED_TRACE(testsupport::seedTrace(seed));
    random_.seed(seed);
    topUpCard("K002", "300", 1);
    checkBooks(kMonth, "opening");

    std::vector<BillDocument> orders;  // executed, waiting in 期内 or 过期, or handed in
    for (int step = 0; step < kSteps; ++step) {
        // Twelve days of March, then ten of April.
        const int index = step * 22 / kSteps;
        const int month = index < 12 ? kMonth : kMonth + 1;
        const int day = index < 12 ? 20 + index : index - 11;
        today_ = {kYear, month, day, 9, 0, 0};
        const std::string number = "B" + std::to_string(2600 + month) + std::to_string(100 + step);
        std::string what = "step " + std::to_string(step) + " " + std::to_string(month) + "/" + std::to_string(day);

        // -1 settles an executed order, 0 is a receipt or payment document.
        static const int kKinds[] = {1, 2, 4, 5, 8, 9, 10, 11, 12, 3, 6, 3, 6, 0, -1, -1};
        int kind = kKinds[below(static_cast<int>(std::size(kKinds)))];
        if (kind == -1 && orders.empty()) kind = 2;
        if (kind == 0) {
            // A receipt from the customer on credit or a payment to the supplier.
            const bool receipt = below(2) != 0;
            what += receipt ? " receipt" : " payment";
            ASSERT_NO_FATAL_FAILURE(financeDocument(
                receipt ? vouchers::FinanceDocType::CustomerReceipt : vouchers::FinanceDocType::SupplierPayment,
                receipt ? kWholesaler : kSupplier, std::to_string(1 + below(30)), day, month));
        } else if (kind == -1) {
            const size_t pick = static_cast<size_t>(below(static_cast<int>(orders.size())));
            const BillDocument d = orders[pick];
            orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(pick));
            what += " settles " + d.number + " deposit " + common::fenText(d.deposit);
            ASSERT_NO_FATAL_FAILURE(settleOrder(d, month, day));
        } else if (kind == bills::kCustomerOrder || kind == bills::kPurchaseOrder) {
            BillDocument d = randomBill(kind, number, month, day);
            // The expiry before the bill date lists it in 过期, after it in 期内.
            d.expiry = d.date;
            d.expiry.day = below(2) ? 1 : 28;
            d.deposit = below(3) == 0 ? 0 : below(2) ? d.subtotal : below(static_cast<int>(d.subtotal) + 1);
            d.orderDeposit = d.deposit;
            what += " executes " + number + " deposit " + common::fenText(d.deposit);
            // Every third order with a deposit is one a version before deposits were booked executed:
            // its deposit row stands with nothing in the books until it is settled.
            if (d.deposit != 0 && ++depositOrders_ % 3 == 0) {
                what += " (unbooked)";
                ASSERT_NO_FATAL_FAILURE(executeUnbooked(d));
            } else {
                ASSERT_NO_FATAL_FAILURE(holdOrder(d));
                ASSERT_EQ(storeState(d, bills::HeldBillState::OrderRunning), "") << what;
                waiting_[d.number] = kind == bills::kCustomerOrder ? -d.deposit : d.deposit;
            }
            if (kind == bills::kPurchaseOrder) {
                ASSERT_EQ(storeState(d, bills::HeldBillState::AwaitingAcceptance), "") << what;
                if (below(2)) {
                    ASSERT_EQ(storeState(d, bills::HeldBillState::ReturnRequested), "") << what;
                    ASSERT_EQ(storeState(d, bills::HeldBillState::AwaitingAcceptance), "") << what;
                }
            }
            orders.push_back(d);
        } else {
            BillDocument d = randomBill(kind, number, month, day);
            what += " posts type " + std::to_string(kind);
            // Some bills wait as held bills before they are settled.
            if ((kind == bills::kWholesale || kind == bills::kPurchase) && below(2))
                ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            ASSERT_NO_FATAL_FAILURE(postBill(d));
        }
        checkBooks(month, what);
        if (HasFailure()) return;
    }
    // What is still waiting is settled on the last day.
    for (const BillDocument& d : orders) {
        ASSERT_NO_FATAL_FAILURE(settleOrder(d, kMonth + 1, 10));
        checkBooks(kMonth + 1, "last day, settles " + d.number + " deposit " + common::fenText(d.deposit));
        if (HasFailure()) return;
    }
    // The run walks the deposit's road often enough to matter.
    EXPECT_GE(depositsSettled_, 5);
    EXPECT_GE(unbookedSettled_, 1);
}

}  // namespace
}  // namespace apptest
