/*
 * Pins the checks on typed settings: whole numbers, amounts, ratios, months, percentage changes,
 * list items, unique names and grids of cells. A check returns nothing when the entry passes and
 * otherwise the refusal, which names the field. The name and grid checks also return where the
 * fault lies. refusalResult then turns such a message into a failed result with a warning notice.
 */
#include <gtest/gtest.h>

#include "common/core/setting_entry.h"
#include "common/core/text_items.h"

namespace {

// What a print settings box accepts as a whole number, and the refusal it shows otherwise.
TEST(SettingEntry, OnlyPlainWholeNumbersAtTheirLeastPass) {
    // least is the smallest number accepted, and emptyAllowed lets a blank text pass before that
    // limit applies: with least 1, "" passes but "0" does not. "1O" ends in a letter, and
    // 9999999999 is more than a 32-bit int holds.
    struct Case {
        const char* text;
        int least;
        bool emptyAllowed;
        bool passes;
    } cases[] = {
        {"0", 0, false, true},   {" 120 ", 0, false, true}, {"007", 0, false, true},  {"", 0, false, false},
        {"", 1, true, true},     {"   ", 1, true, true},    {"0", 1, true, false},    {"-1", 0, false, false},
        {"+1", 0, false, false}, {"1.0", 0, false, false},  {"1e3", 0, false, false}, {"1O", 0, false, false},
        {"9999999999", 0, false, false},
        {"１２０", 0, false, true}, {"　８０　", 0, false, true}, {"０", 1, false, false}, {"－１", 0, false, false},
        {"１．０", 0, false, false}, {"　", 1, true, true},
    };
    for (const auto& c : cases) {
        // The quotes make blanks in the failing text visible.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto refusal = common::wholeNumberRefusal("每页行数", c.text, c.least, c.emptyAllowed);
        EXPECT_EQ(!refusal.has_value(), c.passes);
        if (refusal) {
            EXPECT_EQ(*refusal, "填写有误：每页行数");
        }
    }
    // A label may be passed with its colon, full-width or plain; the message leaves it out.
    EXPECT_EQ(common::badEntryMessage("页眉："), "填写有误：页眉");
    EXPECT_EQ(common::badEntryMessage("线条类别:"), "填写有误：线条类别");
}

}  // namespace

// The number kinds read a text as the readers do: a plain decimal or nothing; what they would read
// as 0, or a value out of the kind's range, is refused with the field's name.
TEST(SettingEntry, NumberKindsRefuseWhatTheirReadersWouldMisread) {
    // kind selects the check to call below. "amount?" is the amount check with empty allowed, and
    // "share" is the ratio check with a limit of 100 and empty allowed.
    struct Case {
        const char* kind;
        const char* text;
        bool passes;
    } cases[] = {
        {"amount", "0", true},       {"amount", " 12.50 ", true}, {"amount", "abc", false},  {"amount", "-5", false},
        {"amount", "1e3", false},    {"amount", "0.750.8", false}, {"amount", "", false},    {"amount?", "", true},
        {"amount?", "  ", true},     {"amount?", "x", false},      {"ratio", "0.8", true},   {"ratio", "-0.7", false},
        {"ratio", "x7", false},      {"ratio", "3", true},         {"ratio", "", false},     {"share", "100", true},
        {"share", "150", false},     {"share", "-50", false},      {"share", "", true},      {"month", "1", true},
        {"month", "12", true},       {"month", " 7 ", true},       {"month", "13", false},   {"month", "0", false},
        {"month", "", false},        {"month", "1.5", false},      {"month", "十", false},
        {"amount", "１２．５０", true}, {"amount", "－５", false},  {"ratio", "０。８", true},  {"month", "１２", true},
        {"month", "１３", false},
        // a percentage a size changes by: above -100, so the size stays above 0
        {"scale", "", true},         {"scale", "50", true},        {"scale", "-50", true},   {"scale", "-99.5", true},
        {"scale", "－５０", true},    {"scale", "-100", false},     {"scale", "-150", false}, {"scale", "abc", false},
        {"scale", "-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " \"" + c.text + "\"");
        const std::string kind = c.kind;
        // This starts without a value, so a kind that no branch below handles would count as
        // passing. A new kind needs its own branch.
        std::optional<std::string> refusal;
        if (kind == "amount") refusal = common::amountRefusal("抹尾限额", c.text);
        if (kind == "amount?") refusal = common::amountRefusal("抹尾限额", c.text, true);
        if (kind == "ratio") refusal = common::ratioRefusal("抹尾限额", c.text);
        // The limit is inclusive: 100 passes and 150 does not.
        if (kind == "share") refusal = common::ratioRefusal("抹尾限额", c.text, 100, true);
        if (kind == "month") refusal = common::monthRefusal("抹尾限额", c.text);
        // The label ends in a colon here, so the shared expected message also checks that it is
        // dropped.
        if (kind == "scale") refusal = common::percentChangeRefusal("抹尾限额：", c.text);
        EXPECT_EQ(!refusal.has_value(), c.passes);
        if (refusal) {
            EXPECT_EQ(*refusal, "填写有误：抹尾限额");
        }
    }
}

// A list item keeps its list's separators out, and the names of one list are given and unique.
TEST(SettingEntry, ListItemsAndNamesKeepTheirListReadable) {
    EXPECT_EQ(common::listItemRefusal("货币名称", "美|元", "|"), "填写有误：货币名称不能含“|”");
    // Each character of the last argument is a separator of its own, and the message names the one
    // found: "&", not "|&".
    EXPECT_EQ(common::listItemRefusal("名称", "买&送", "|&"), "填写有误：名称不能含“&”");
    // A line break cannot be shown between quotes, so the message uses a word for it.
    EXPECT_EQ(common::listItemRefusal("名称", "a\nb", "&\r\n"), "填写有误：名称不能含换行");
    EXPECT_EQ(common::listItemRefusal("货币名称", " ", "|"), "填写有误：货币名称不能为空");
    EXPECT_FALSE(common::listItemRefusal("货币名称", "", "|", true));
    EXPECT_FALSE(common::listItemRefusal("货币名称", "美元", "|"));

    // index is the zero-based place of the first name refused, or no value when the list passes.
    // In the second case the blank at 2 is reported before the repeat at 3. A repeat is reported
    // at its later place, and names are compared without the blanks around them, so " 奖金 " repeats
    // "奖金".
    struct Case {
        std::vector<std::string> names;
        std::optional<size_t> index;
        const char* message;
    } cases[] = {
        {{"基本工资", "奖金"}, std::nullopt, ""},
        {{"基本工资", "奖金", "", "奖金"}, 2, "填写有误：工资项目不能为空"},
        {{"基本工资", "奖金", "奖金"}, 2, "填写有误：工资项目“奖金”重复"},
        {{"奖金", " 奖金 "}, 1, "填写有误：工资项目“奖金”重复"},
        {{"奖金!", "底薪"}, 0, "填写有误：工资项目不能含“!”"},
        {{}, std::nullopt, ""},
    };
    // With blanks allowed, the two blank names at 1 and 3 do not count as repeats of each other;
    // the first refusal is "零售" at 4, which repeats place 0.
    const auto blanksAllowed = common::uniqueNamesRefusal("级别名称", {"零售", "", "批发", " ", "零售"}, {}, true);
    ASSERT_TRUE(blanksAllowed);
    EXPECT_EQ(blanksAllowed->index, 4u);
    EXPECT_EQ(blanksAllowed->message, "填写有误：级别名称“零售”重复");
    for (const auto& c : cases) {
        SCOPED_TRACE(common::joinItems(c.names, ","));
        const auto refused = common::uniqueNamesRefusal("工资项目", c.names, "!&");
        // This must stop the test on a mismatch, since index is dereferenced below.
        ASSERT_EQ(refused.has_value(), c.index.has_value());
        if (refused) {
            EXPECT_EQ(refused->index, *c.index);
            EXPECT_EQ(refused->message, c.message);
        }
    }
}

// A grid is checked row by row, each row by its column rules; a short row holds empty cells.
TEST(SettingEntry, TheFirstRefusedCellIsFoundInRowOrder) {
    // Each rule pairs a zero-based column with its check. Column 0 has no rule, so its text is
    // free.
    const std::vector<common::CellRule> rules = {
        {1, [](const std::string& t) { return common::amountRefusal("起点", t, true); }},
        {2, [](const std::string& t) { return common::ratioRefusal("比例", t); }}};
    EXPECT_FALSE(common::firstRefusedCell({{"a", "10", "0.1"}, {"b", "", "0.2"}}, rules));
    // Row 1 fails in both columns and row 2 in column 1; the answer is row 1, column 1.
    const auto bad = common::firstRefusedCell({{"a", "10", "0.1"}, {"b", "-5", "x"}, {"c", "abc", "0"}}, rules);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->row, 1);
    EXPECT_EQ(bad->column, 1);
    EXPECT_EQ(bad->message, "填写有误：起点");
    // Column 2 is missing, so it is checked as an empty text, which the ratio check refuses.
    const auto shortRow = common::firstRefusedCell({{"a", "1"}}, rules);
    ASSERT_TRUE(shortRow);
    EXPECT_EQ(shortRow->column, 2);
    EXPECT_EQ(shortRow->message, "填写有误：比例");
    const common::RuleResult shown = common::refusalResult(bad->message);
    EXPECT_FALSE(shown.ok);
    EXPECT_EQ(shown.notices.at(0).icon, common::NoticeIcon::Warning);
}
