/*
 * Checks how choosing a customer or supplier turns table rows into the texts of the bill window. A
 * customer is looked up by code, its level name leads to the level row with the discount and
 * add-on ratio, and the points rule turns its points into cash. The results arrive partly as panel
 * cells addressed by row and column and partly as plain fields. The tables are built anew in each
 * test before the lookup reads them.
 */
#include "bills/core/entry/party_account.h"

#include <gtest/gtest.h>

#include "party_tables_fixture.h"

namespace {

using billstest::PartyTablesFixture;
using bills::billDiscountText;

// Tells a cell that was never written, "<unset>", from one written as blank. If a position occurs
// twice the later cell wins.
std::string panel(const bills::CustomerAccount& a, int row, int column) {
    std::string out = "<unset>";
    for (const auto& c : a.cells)
        if (c.row == row && c.column == column) out = c.text;
    return out;
}

// The factor after a customer or associated-person choice never leaves (0, 1], whichever way the
// customer was chosen, and an add-on ratio outside (0, 1] counts as 1.
TEST(BillDiscount, StaysWithinZeroAndOne) {
    // The associated person's ratio moves the factor towards 1 and is not multiplied in: 0.8 with
    // 0.9 gives 0.88, not 0.72, and a level of 1 stays at 1. A level that is blank, zero, negative
    // or above 1 counts as no discount.
    struct Case {
        const char *level, *addOn;
        bool associate;
        const char* expected;
    } cases[] = {
        {"0.8", "0.9", true, "0.88"}, {"0.8", "0.9", false, "0.8"}, {"1", "0.9", true, "1"},
        {"0.9", "0", true, "0.9"},    {"0.9", "1.5", true, "0.9"},  {"0", "0.9", false, "1"},
        {"", "0.9", true, "1"},       {"1.2", "1", false, "1"},     {"-0.5", "1", false, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(billDiscountText(c.level, c.addOn, c.associate), c.expected) << c.level << " " << c.addOn;
}

TEST(PointsCashValue, DividesFirstAndNeverByZero) {
    // 250 / 100 is kept as 2.5 before it is multiplied by 5. Whole-number division would give 10.
    EXPECT_EQ(bills::pointsCashValue(250, 100, 5), "12.5");
    EXPECT_EQ(bills::pointsCashValue(0, 100, 5), "0");
    EXPECT_EQ(bills::pointsCashValue(250, 0, 5), "0");
}

class PartyAccountTest : public PartyTablesFixture {};

TEST_F(PartyAccountTest, CustomerChoiceFillsPanelAccountLabelsAndPoints) {
    makeCustomers({customer("K1", "甲店", "金卡", 250, "西区", "jd", "PF260301t2", 88.5)});
    makeLevels({level("普通", 1, 1), level("金卡", 0.8, 0.9, "可")});
    makePointsRule(10, 1, 5, 100);
    auto a = bills::loadCustomerAccount(session_, "khk", password_, "K1");
    ASSERT_TRUE(a);
    EXPECT_EQ(panel(*a, 0, 1), "K1");
    EXPECT_EQ(panel(*a, 0, 3), "金卡");
    EXPECT_EQ(panel(*a, 0, 9), "250");
    EXPECT_EQ(panel(*a, 1, 5), "西区");
    // The discount comes from the level row found by the name 金卡, not from the customer row.
    EXPECT_EQ(panel(*a, 2, 5), "0.8");
    EXPECT_EQ(panel(*a, 0, 11), "可");
    // Uses the last two numbers of the points rule: 250 points / 100 * 5 = 12.5.
    EXPECT_EQ(panel(*a, 1, 9), "12.5");
    EXPECT_EQ(a->addOnRatio, "0.9");
    EXPECT_EQ(a->pointsRule, (std::vector<std::string>{"10", "1", "5", "100"}));
    // The account labels follow the customer, so the partner hint names the right last bill.
    EXPECT_EQ(a->lastBillNo, "PF260301t2");
    EXPECT_EQ(a->credit, "88.5");
    // The card password is never put on the panel.
    for (const auto& c : a->cells) EXPECT_NE(c.text, "secret");
}

TEST_F(PartyAccountTest, CustomerIsFoundByCodeNotByPositionOrName) {
    // Both customers share a name and the wanted one is second, so a match by name or a read of
    // the first row would show 普通.
    makeCustomers({customer("K1", "同名", "普通"), customer("K2", "同名", "金卡")});
    makeLevels({level("普通", 1, 1), level("金卡", 0.8, 0.9)});
    auto a = bills::loadCustomerAccount(session_, "khk", password_, "K2");
    ASSERT_TRUE(a);
    EXPECT_EQ(panel(*a, 0, 3), "金卡");
    EXPECT_FALSE(bills::loadCustomerAccount(session_, "khk", password_, "K9"));
    EXPECT_FALSE(bills::loadCustomerAccount(session_, "khk", password_, ""));
}

TEST_F(PartyAccountTest, UnknownLevelGivesEmptyLevelCellsAndNoPoints) {
    makeCustomers({customer("K1", "甲店", "无此级别", 250)});
    makeLevels({level("普通", 1, 1)});
    auto a = bills::loadCustomerAccount(session_, "khk", password_, "K1");
    ASSERT_TRUE(a);
    // The discount cell is written as blank, which clears it, while the points cash cell below is
    // not written at all.
    EXPECT_EQ(panel(*a, 2, 5), "");
    EXPECT_EQ(a->addOnRatio, "1");
    EXPECT_FALSE(a->pointsAllowed);
    EXPECT_EQ(panel(*a, 1, 9), "<unset>");
}

TEST_F(PartyAccountTest, TypeAheadMatchesShortcutPrefixOnly) {
    // The last argument is the shortcut. For "ab" the rows cover an exact match, a longer one, a
    // match inside the text, a text shorter than what was typed and a different case. Only the
    // first two count.
    makeCustomers({customer("1", "A", "", 0, "", "ab"), customer("2", "B", "", 0, "", "abc"),
                   customer("3", "C", "", 0, "", "xab"), customer("4", "D", "", 0, "", "a"),
                   customer("5", "E", "", 0, "", "Ab")});
    const auto found = bills::partiesByShortcut(session_, partners::customerTable().programPath(), password_, "ab");
    EXPECT_EQ(found, (std::vector<bills::PartyEntry>{{"A", "1"}, {"B", "2"}}));
    // Every shortcut begins with the empty text, so this input needs its own answer: no entries,
    // not the whole table.
    EXPECT_TRUE(bills::partiesByShortcut(session_, partners::customerTable().programPath(), password_, "").empty());
}

TEST_F(PartyAccountTest, SupplierChoiceByCode) {
    // G2 is the second row and has a blank last bill number, so the phone 456 shows that the code
    // picked the row.
    makeSuppliers({{"G1", "供一", "g1", "123", "CG260301t1", "50"}, {"G2", "供二", "g2", "456", "", "0"}});
    auto s = bills::loadSupplierAccount(session_, "gyk", password_, "G2");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->phone, "456");
    EXPECT_EQ(s->credit, "0");
    EXPECT_FALSE(bills::supplierTableEmpty(session_, "gyk", password_));
}

}  // namespace
