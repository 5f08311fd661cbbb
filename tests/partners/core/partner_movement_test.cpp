// The one rule that moves a partner's balances: inside the caller's transaction, the chosen
// balances only, 挂账金额 kept in the kind its table holds.

#include <gtest/gtest.h>

#include "partners_fixture.h"

namespace {

using partners::PartnerBalances;
using partners::PartnerMovement;

// K00 is stored ahead of K01, so a movement that simply wrote to the first record would be
// noticed. The supplier G01 holds its balance as the text 12.50, whereas the customers' balances
// are numbers.
class PartnerMovementTest : public partnerstest::PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        partners::CustomerRecord c = customer("K01", "甲", "", 10);
        c.cardBalance = 50;
        c.points = 7;
        addCustomer(customer("K00", "乙"));
        addCustomer(c);
        rt::createFolder(partners::kSupplierFolder);
        makeTable(partners::supplierTable());
        // Every field starts as empty text; only the code at index 0 and the balance at index 6
        // are then filled.
        std::vector<rt::Value> v(partners::supplierTable().fields.size(), rt::Value(""));
        v[0] = rt::Value("G01");
        v[6] = rt::Value("12.50");
        append(partners::supplierTable().programPath(), v);
    }
    // Runs the movement in a transaction over the table and commits when it succeeds.
    bool move(const std::string& path, const PartnerMovement& m, PartnerBalances* after = nullptr) {
        rt::TableSession& s = module().session;
        rt::TableTransaction tx = s.transaction({path}, password_);
        EXPECT_TRUE(tx.active()) << tx.lastError();
        // A refused movement is never committed, so the tests can read the table afterwards and
        // expect the old balances.
        const bool ok = partners::applyPartnerMovement(tx, s, path, password_, m, after).ok;
        if (ok) {
            EXPECT_TRUE(tx.commit());
        }
        s.closeAll();
        return ok;
    }
    // The change adds to all three balances whatever the flags say. Only the flags in moves decide
    // which results are written, and that is what the tests rely on.
    static PartnerMovement adding(const std::string& code, unsigned moves, PartnerBalances delta) {
        PartnerMovement m;
        m.code = code;
        m.moves = moves;
        m.change = [delta](PartnerBalances b) {
            b.credit += delta.credit;
            b.cardBalance += delta.cardBalance;
            b.points += delta.points;
            return b;
        };
        return m;
    }
};

TEST_F(PartnerMovementTest, WritesOnlyTheChosenBalancesOfTheCodedRecord) {
    // From 10, 50 and 7 the change gives credit 15, card balance 150 and points 10. The card
    // balance is not flagged, so its 150 must not reach the table.
    PartnerMovement m = adding("K01", partners::kMovesCredit | partners::kMovesPoints, {5, 100, 3});
    m.writesLastBill = true;
    m.lastBill = "XS001";
    PartnerBalances after;
    ASSERT_TRUE(move(customerPath(), m, &after));
    EXPECT_DOUBLE_EQ(after.credit, 15);
    EXPECT_DOUBLE_EQ(after.points, 10);
    const auto rows = records(customerPath());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(partners::kCustomerCredit), "0");  // the other customer is untouched
    EXPECT_EQ(rows[1].at(partners::kCustomerCredit), "15");
    EXPECT_EQ(rows[1].at(partners::kCustomerPoints), "10");
    EXPECT_EQ(rows[1].at(partners::kCustomerCardBalance), "50");  // not chosen, kept
    EXPECT_EQ(rows[1].at(partners::kCustomerLastBill), "XS001");

    // Through the code index, the card balance alone.
    m = adding("K01", partners::kMovesCardBalance, {0, -20, 0});
    // This movement finds the record through the named index. Only the card balance is flagged, so
    // 50 - 20 = 30 is written and the credit of 15 from the first movement stays.
    m.codeIndex = "dwbh";
    ASSERT_TRUE(move(customerPath(), m));
    EXPECT_EQ(records(customerPath())[1].at(partners::kCustomerCardBalance), "30");
    EXPECT_EQ(records(customerPath())[1].at(partners::kCustomerCredit), "15");
}

TEST_F(PartnerMovementTest, ATextBalanceStaysText) {
    const std::string path = partners::supplierTable().programPath();
    // The stored text 12.50 is read as a number, 2.25 is taken off, and the result goes back as
    // the text 10.25.
    ASSERT_TRUE(move(path, adding("G01", partners::kMovesCredit, {-2.25, 0, 0})));
    EXPECT_EQ(records(path)[0].at(partners::kPartnerCredit), "10.25");
}

TEST_F(PartnerMovementTest, RefusesOutsideATransactionAndForAnUnknownCode) {
    EXPECT_FALSE(move(customerPath(), adding("K99", partners::kMovesCredit, {1, 0, 0})));
    // An empty code is refused like an unknown one, rather than matching some record.
    EXPECT_FALSE(move(customerPath(), adding("", partners::kMovesCredit, {1, 0, 0})));
    // A default-constructed transaction has not been started on any table, so the movement must
    // refuse although K01 exists.
    rt::TableTransaction none;
    EXPECT_FALSE(partners::applyPartnerMovement(none, module().session, customerPath(), password_,
                                                adding("K01", partners::kMovesCredit, {1, 0, 0})));
    module().session.closeAll();
    // None of the three refusals may have changed the credit of 10 given in SetUp.
    EXPECT_EQ(records(customerPath())[1].at(partners::kCustomerCredit), "10");
}

}  // namespace
