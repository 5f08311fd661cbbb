/*
 * Checks that encrypted text opens only with its own key and only when unaltered, that a password
 * hash accepts only its own password, and that a text set keeps distinct texts in the order they
 * were first added. The tests share no objects, but the hashing ones depend on the cost this
 * process runs at, which comes from its environment. Failure is expected as an empty optional or
 * false, not as an exception.
 */
#include <gtest/gtest.h>

#include "runtime/data/data_cipher.h"
#include "runtime/data/text_set.h"

namespace {

TEST(DataCipher, RoundTripsAndRejectsEverythingElse) {
    const std::string kilo(1024, 'k');
    // The empty text matters: its box must still have bytes to alter and cut, and must decrypt to
    // an empty string, while an empty box gives nullopt.
    for (const std::string& text : {std::string(), std::string("abc 123"), std::string("张三，零售价"), kilo}) {
        std::string box = rt::DataCipher::encrypt(text, "key");
        EXPECT_EQ(rt::DataCipher::decrypt(box, "key"), text);
        EXPECT_NE(rt::DataCipher::encrypt(text, "key"), box) << "fresh nonce each time";
        EXPECT_EQ(rt::DataCipher::decrypt(box, "other"), std::nullopt);
        std::string tampered = box;
        // Flipping a single bit of the last byte must fail the whole box rather than return
        // slightly wrong text.
        tampered.back() ^= 1;
        EXPECT_EQ(rt::DataCipher::decrypt(tampered, "key"), std::nullopt);
        EXPECT_EQ(rt::DataCipher::decrypt(box.substr(0, box.size() - 1), "key"), std::nullopt);
    }
    EXPECT_EQ(rt::DataCipher::decrypt("", "key"), std::nullopt);
    EXPECT_EQ(rt::DataCipher::decrypt("plain text that was never encrypted at all", "key"), std::nullopt);
}

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    std::string hash = rt::hashPassword("操作员1");
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(hash.find("操作员1"), std::string::npos);
    EXPECT_NE(rt::hashPassword("操作员1"), hash) << "salted";
    EXPECT_TRUE(rt::verifyPassword(hash, "操作员1"));
    // The near misses include a trailing space, so passwords are compared without trimming.
    for (const char* wrong : {"", "操作员", "操作员1 ", "操作员2"})
        EXPECT_FALSE(rt::verifyPassword(hash, wrong)) << wrong;
    // An empty stored hash matches nothing, not even the empty password, whereas a real hash of
    // the empty password does verify.
    EXPECT_FALSE(rt::verifyPassword("", ""));
    EXPECT_FALSE(rt::verifyPassword("not a hash", "not a hash"));
    EXPECT_TRUE(rt::verifyPassword(rt::hashPassword(""), ""));
}

// The program hashes at the interactive cost whatever the variable says outside test mode; the test
// mains ask for the minimum, which is what this run hashes at.
TEST(PasswordHash, TheProgramKeepsTheInteractiveCostAndOnlyTestModeLowersIt) {
    const rt::PasswordHashCost interactive{2, 64u << 20};   // libsodium's interactive Argon2id cost
    const rt::PasswordHashCost minimum{1, 8u << 10};
    EXPECT_EQ(rt::interactivePasswordHashCost(), interactive);
    EXPECT_EQ(rt::minimumPasswordHashCost(), minimum);
    // Only "minimum" together with test mode "1" lowers the cost; "min", an empty value or test
    // mode "0" all leave it interactive.
    struct Case {
        const char* cost;
        const char* testMode;
        rt::PasswordHashCost expected;
    } cases[] = {
        {nullptr, nullptr, interactive}, {"minimum", nullptr, interactive}, {"minimum", "0", interactive},
        {"", "1", interactive},          {"min", "1", interactive},         {"minimum", "1", minimum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cost ? c.cost : "(unset)") + " / " + (c.testMode ? c.testMode : "(unset)"));
        EXPECT_EQ(rt::passwordHashCostFrom(c.cost, c.testMode), c.expected);
    }
    EXPECT_EQ(rt::passwordHashCost(), minimum);
    const std::string hash = rt::hashPassword("903");
    // The hash text gives memory in KiB: 8u << 10 is 8192 bytes, hence m=8, with t=1 for the
    // single pass.
    EXPECT_NE(hash.find("$m=8,t=1,"), std::string::npos) << hash;
    EXPECT_TRUE(rt::verifyPassword(hash, "903"));
}

TEST(TextSet, ByteExactInFirstOccurrenceOrder) {
    rt::TextSet set;
    struct Step {
        const char* text;
        // What add should return: false just for the repeated 北京 and "a", so seven steps leave
        // five items. Case and trailing spaces make a different text, and the empty text is an
        // item like the others.
        bool added;
    } steps[] = {{"北京", true}, {"a", true}, {"a ", true}, {"A", true}, {"北京", false}, {"", true}, {"a", false}};
    for (const auto& s : steps)
        EXPECT_EQ(set.add(s.text), s.added) << "'" << s.text << "'";
    EXPECT_EQ(set.count(), 5);
    EXPECT_EQ(set.items(), (std::vector<std::string>{"北京", "a", "a ", "A", ""}));
    EXPECT_TRUE(set.contains("a "));
    // 北 is the beginning of a stored text, so this shows that contains matches whole texts only.
    EXPECT_FALSE(set.contains("北"));
    set.clear();
    EXPECT_EQ(set.count(), 0);
    // Adding 北京 again succeeds only if clear also emptied what add checks for duplicates.
    EXPECT_TRUE(set.add("北京"));
}

}  // namespace
