#include <gtest/gtest.h>

#include <climits>

#include "common/core/receipt_rows.h"
#include "common/core/text_items.h"
#include "common/core/year_letters.h"

namespace {

struct JoinCase {
    std::vector<std::string> items;
    std::string separator;
    std::string expected;
};

TEST(TextItems, JoinItemsAddsOneSpaceAfterATrailingSeparator) {
    const JoinCase cases[] = {
        {{"a", "b", ""}, "&", "a&b& "},
        {{""}, "&", ""},
        {{}, "&", ""},
        {{"a", "b"}, "&", "a&b"},
        {{"a", "b!"}, "!", "a!b! "},
        {{"甲", ""}, "，", "甲， "},  // a separator of several bytes counts whole
    };
    for (const auto& c : cases) EXPECT_EQ(common::joinItems(c.items, c.separator), c.expected) << c.expected;
}

TEST(TextItems, SplitItemGivesEmptyTextPastTheLastItem) {
    struct Case { std::string text; int n; std::string sep; std::string expected; };
    const Case cases[] = {
        {"a|b", 1, "|", "a"},
        {"a|b", 2, "|", "b"},
        {"a|b", 3, "|", ""},
        {"", 1, "|", ""},
        {"销售，采购，仓储", 2, "，", "采购"},
        {"a||c", 2, "|", ""},
        {"a||c", 3, "|", "c"},
        {"a|b|", 3, "|", ""},
        {"a|b", 0, "|", ""},
        {"a|b", 1, "", "a|b"},
        {"a|b", 2, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(common::splitItem(c.text, c.n, c.sep), c.expected) << c.text << " " << c.n;
}

TEST(TextItems, TextMiddleCountsGbkBytes) {
    EXPECT_EQ(common::textMiddle("ab服装cd", 3, 4), "服装");
    EXPECT_EQ(common::textMiddle("ab服装cd", 7, 5), "cd");
    EXPECT_EQ(common::textMiddle("abc", 5, 2), "");
}

TEST(YearLetters, DigitsBecomeLettersAndEverythingElseJ) {
    struct Case { std::string year; std::string expected; };
    const Case cases[] = {
        {"2024", "bjbd"}, {"1999", "aiii"}, {"2010", "bjaj"}, {"20x4", "bjjd"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(common::yearToLetters(c.year), c.expected) << c.year;
    EXPECT_EQ(common::yearToLetters(2024), "bjbd");
}

TEST(ReceiptRows, PadReceiptColumnKeepsEvenWidths) {
    struct Case { std::string text; int width; int extra; std::string expected; };
    const Case cases[] = {
        {"abcde", 8, 1, "abcde     "},       // 1 + 3 spaces make 9 bytes, odd: one more
        {"abcdefghij", 8, 0, "abcdefghij"},  // longer than the column and even: unchanged
        {"abcdefghi", 8, 0, "abcdefghi "},   // longer and odd: one space
        {"衬衫", 6, 0, "衬衫  "},              // a double-byte character counts 2
        {"１２", 4, 0, "12  "},                // full-width digits count one byte each
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::padReceiptColumn(c.text, c.width, c.extra), c.expected) << c.text;
}

TEST(ReceiptRows, HeaderAndGoodsRowsLineUp) {
    const std::vector<std::string> widths = {"6", "4", "4", "3.9"};
    common::ReceiptWidths used{};
    const std::string header = common::layoutReceiptRow({"品名", "数量", "单价", "金额"}, used, widths, 2);
    // Columns 1..3 get the extra spaces, the last one none; every used width is even.
    EXPECT_EQ(header, "品名    数量  单价  金额");
    EXPECT_EQ(used, (common::ReceiptWidths{8, 6, 6, 4}));

    // A goods name longer than its column is cut to it; the cut never splits a character.
    EXPECT_EQ(common::padReceiptRow({"男士长袖衬衫", "2", "35", "70"}, used), "男士长袖2     35    70  ");
    EXPECT_EQ(common::fitReceiptColumn("a衬衫", 4), "a衬 ");
    EXPECT_EQ(common::joinReceiptColumns({"a", "b", "c", "d"}, {"2", "2", "2", "2"}, 1, false), "a   b   c   ");
    EXPECT_EQ(common::joinReceiptColumns({"a", "b", "c", "d"}, {"2", "2", "2", "2"}, 1, true), "a   b   c   d   ");
}

TEST(ReceiptRows, NumbersFromTheSettingsFileAreHeldToTheMostAColumnPads) {
    const int most = common::kMaxReceiptPad;
    const std::vector<std::string> widths = {"5.5e42", "-7", "100000000", "abc"};
    EXPECT_EQ(common::widthEntry(widths, 0), 0);     // an exponent is no width (and never a cast beyond int)
    EXPECT_EQ(common::widthEntry({"5500000000000000000000000000000000000000000"}, 0), INT_MAX);
    EXPECT_EQ(common::widthEntry({"-5500000000000000000000000000000000000000000"}, 0), INT_MIN);
    EXPECT_EQ(common::widthEntry(widths, 1), -7);
    EXPECT_EQ(common::widthEntry(widths, 2), 100000000);
    EXPECT_EQ(common::widthEntry(widths, 3), 0);
    // A gap of 2147483647 overflowed the padding; one of 100000000 filled 300 MB with blanks.
    EXPECT_EQ(common::padReceiptColumn("a", 2, 2147483647).size(), static_cast<size_t>(most + 2));
    EXPECT_EQ(common::padReceiptColumn("a", 100000000, 0).size(), static_cast<size_t>(most));
    EXPECT_EQ(common::padReceiptColumn("ab", 2, -5), "ab");
    common::ReceiptWidths used{};
    // 1 + 200 made even, twice; 1 + 199 + 200; the last column takes no gap: 1 made even.
    EXPECT_EQ(common::layoutReceiptRow({"a", "b", "c", "d"}, used, widths, 100000000).size(), 202u + 202 + 400 + 2);
}

}  // namespace
