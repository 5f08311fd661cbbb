/*
 * Checks hashing and verification of card passwords through the partners interface alone. Hashed
 * values must differ between calls yet open with the right password, and values stored as plain
 * text must match completely.
 */
#include <gtest/gtest.h>

#include "partners/partners.h"

namespace {

TEST(CardPassword, StoredAsASaltedHashThatOnlyTheRightPasswordOpens) {
    const std::string a = partners::hashCardPassword("123456");
    const std::string b = partners::hashCardPassword("123456");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.find("123456"), std::string::npos);
    EXPECT_NE(a, b);  // salted
    EXPECT_LE(static_cast<int>(a.size()), partners::kCardPasswordWidth);
    EXPECT_TRUE(partners::verifyCardPassword(a, "123456"));
    EXPECT_TRUE(partners::verifyCardPassword(b, "123456"));
    EXPECT_FALSE(partners::verifyCardPassword(a, "123457"));
    EXPECT_FALSE(partners::verifyCardPassword(a, ""));
}

// Older data holds the password as typed; it still opens with exactly that text.
TEST(CardPassword, APlainStoredValueComparesWhole) {
    // Each row differs from a match in one way: "888" is a prefix, "88888" runs longer, "8889"
    // changes the last digit. An empty stored value opens only with empty input.
    const struct {
        const char* stored;
        const char* typed;
        bool ok;
    } cases[] = {
        {"8888", "8888", true}, {"8888", "888", false}, {"8888", "88888", false},
        {"8888", "8889", false}, {"", "", true},        {"", "1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(partners::verifyCardPassword(c.stored, c.typed), c.ok) << c.stored << "/" << c.typed;
}

}  // namespace
