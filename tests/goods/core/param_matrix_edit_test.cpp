#include <gtest/gtest.h>

#include "goods/core/param_matrix_edit.h"

namespace goods {
namespace {

// Quantity, amount and price managed; one warehouse after the first, so two stock pairs.
constexpr const char* kQtyAmountPrice = "2|1|1|0|0|0|0|0";

ParamMatrixState emptyGoods(const std::string& flags = kQtyAmountPrice, size_t members = 9) {
    ParamMatrixState s;
    s.summary = {{"0"}};
    s.managedTexts.assign(members, "");
    s.workingFlags = s.loadedFlags = flags;
    return s;
}

// 颜色 (红, 蓝) and 尺码 (S, M, L), built the way the editor's buttons build it.
ParamMatrixState colourAndSize() {
    ParamMatrixState s = emptyGoods();
    addParameter(s, "颜色");
    addParameterValue(s, 0, "红");
    addParameterValue(s, 0, "蓝");
    addParameter(s, "尺码");
    for (const char* v : {"S", "M", "L"}) addParameterValue(s, 1, v);
    return s;
}

std::vector<int> positionsOf(const Parameter& p) {
    std::vector<int> out;
    for (const auto& v : p.values) out.push_back(v.position);
    return out;
}

TEST(ParamMatrixEdit, ColourAndSizeGiveHeaderContentAndBlankMatrices) {
    const ParamMatrixState s = colourAndSize();
    EXPECT_EQ(s.kinds(), "颜色!尺码");
    EXPECT_EQ(s.positionTitles(), "1!2!3");
    EXPECT_EQ(s.contentText(), "红!蓝!! &S!M!L! &!!! ");
    // Two parameters and a total row by three positions and a total column: a 4 × 5 grid.
    ASSERT_EQ(s.summary.size(), 3u);
    for (const auto& row : s.summary) EXPECT_EQ(row.size(), 4u);
    // Every visited member has the blank shape; 货号 and 描述 are not managed and stay empty.
    for (int m : {0, 1, 2, 5, 6, 7, 8}) EXPECT_EQ(s.managedTexts[m], "!!! &!!! &!!! ") << "member " << m;
    EXPECT_EQ(s.managedTexts[3], "");
    EXPECT_EQ(s.managedTexts[4], "");
}

TEST(ParamMatrixEdit, ValueTakesExistingColumnOrWidensEveryVisitedText) {
    ParamMatrixState s = colourAndSize();
    s.managedTexts[0] = "1!2!!3&4!5!6!15&5!7!6!18";
    addParameterValue(s, 0, "绿");  // third colour: position 3 exists already
    EXPECT_EQ(s.positionCount(), 3);
    EXPECT_EQ(positionsOf(s.parameters[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.managedTexts[0], "1!2!!3&4!5!6!15&5!7!6!18");

    addParameterValue(s, 1, "XL");  // fourth size: a new column "4" before each total cell
    EXPECT_EQ(s.positionTitles(), "1!2!3!4");
    EXPECT_EQ(s.managedTexts[0], "1!2!!!3&4!5!6!!15&5!7!6!!18");
    EXPECT_EQ(s.managedTexts[1], "!!!! &!!!! &!!!! ");
    EXPECT_EQ(s.managedTexts[3], "");  // not managed, not visited
    EXPECT_EQ(s.summary[1].size(), 5u);
}

TEST(ParamMatrixEdit, RemovingWidestParameterDropsSurplusColumnsAndCorrectsTotals) {
    ParamMatrixState s = colourAndSize();
    s.summary = {{"1", "2", "", "3"}, {"4", "5", "6", "15"}, {"5", "7", "6", "18"}};
    s.managedTexts[0] = "1!2!!3&4!5!6!15&5!7!6!18";
    s.managedTexts[6] = "1!1!!2&0!0!9!9&1!1!9!11";  // the second warehouse's quantities
    s.isNewGoods = true;                             // nothing to confirm

    ASSERT_TRUE(removeParameter(s, 1, nullptr));
    EXPECT_EQ(s.kinds(), "颜色");
    EXPECT_EQ(s.positionTitles(), "1!2");
    EXPECT_EQ(s.summary, (common::TextGrid{{"1", "2", "3"}, {"1", "2", "3"}}));
    EXPECT_EQ(s.managedTexts[0], "1!2!3&1!2!3");
    EXPECT_EQ(s.managedTexts[6], "1!1!2&1!1!2");
    EXPECT_EQ(s.managedTexts[1], "!!0&0!0!0");  // blank amounts, totals written as numbers
    EXPECT_EQ(s.managedTexts[3], "");
}

TEST(ParamMatrixEdit, RemovingValueShiftsLaterValuesAndTheirCells) {
    ParamMatrixState s = colourAndSize();
    s.isNewGoods = true;
    s.summary = {{"", "", "", "0"}, {"1", "2", "3", "6"}, {"1", "2", "3", "6"}};
    s.managedTexts[0] = "!!!0&1!2!3!6&1!2!3!6";

    ASSERT_TRUE(removeParameterValue(s, 1, 1, nullptr));  // M
    ASSERT_EQ(s.parameters[1].values.size(), 2u);
    EXPECT_EQ(s.parameters[1].values[1].name, "L");
    EXPECT_EQ(s.parameters[1].values[1].position, 2);
    EXPECT_EQ(s.positionTitles(), "1!2");  // 尺码 alone needed position 3
    EXPECT_EQ(s.managedTexts[0], "!!0&1!3!4&1!3!4");
    EXPECT_EQ(s.contentText(), "红!蓝! &S!L! &!! ");

    // The second removal clears position 2, where L now stands.
    ASSERT_TRUE(removeParameterValue(s, 1, 1, nullptr));
    EXPECT_EQ(s.parameters[1].values.size(), 1u);
    EXPECT_EQ(s.summary[1], (std::vector<std::string>{"1", "", "1"}));
    EXPECT_EQ(s.positionTitles(), "1!2");  // 颜色 still needs two positions
}

TEST(ParamMatrixEdit, RemovalsAskBeforeDroppingQuantitiesOfSavedGoods) {
    struct Case {
        const char* what;
        bool isNew;
        bool answer;
        bool asked;
        bool removed;
    };
    const Case cases[] = {
        {"saved goods, declined", false, false, true, false},
        {"saved goods, confirmed", false, true, true, true},
        {"new goods never asks", true, false, false, true},
    };
    for (const Case& c : cases) {
        for (bool wholeParameter : {true, false}) {
            ParamMatrixState s = colourAndSize();
            s.isNewGoods = c.isNew;
            s.summary = {{"0", "0", "", "0"}, {"0", "7", "0", "7"}, {"0", "7", "0", "7"}};
            const ParamMatrixState before = s;
            std::vector<std::string> asked;
            const ConfirmRoutine confirm = [&](const std::string& q) {
                asked.push_back(q);
                return c.answer;
            };
            const bool removed =
                wholeParameter ? removeParameter(s, 1, confirm) : removeParameterValue(s, 1, 1, confirm);
            SCOPED_TRACE(std::string(c.what) + (wholeParameter ? " (parameter)" : " (value)"));
            EXPECT_EQ(removed, c.removed);
            EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(asked[0], wholeParameter ? kParameterHasDataQuestion : kValueHasDataQuestion);
            }
            if (!c.removed) {
                EXPECT_EQ(s.summary, before.summary);
                EXPECT_EQ(s.managedTexts, before.managedTexts);
                EXPECT_EQ(s.parameters.size(), 2u);
            }
        }
    }
}

TEST(ParamMatrixEdit, RowInsertionHasAResultForEveryText) {
    struct Case {
        std::string text;
        int cells;
        std::string expected;
    };
    const Case cases[] = {
        {"!!! &!!! ", 4, "!!! &!!! &!!! "},  // before the total row
        {"1!2!3", 3, "!! &1!2!3"},            // saved without parameters: the text is the total row
        {"", 1, "& "},                         // empty: an empty row and an empty total row
        {"5", 1, "&5"},
    };
    for (const Case& c : cases) EXPECT_EQ(insertRowBeforeTotal(c.text, c.cells), c.expected) << c.text;
}

TEST(ParamMatrixEdit, VisitingRuleFollowsFlagsPerMember) {
    // Quantity managed per cell and amount kept without matrices ("2" is not "1"): neither the
    // total amount nor the warehouse amounts are visited, so they stay the plain figures every
    // reader of the goods takes them for.
    const std::string flags = "2|2|0|1|0|0|0|0";
    const std::vector<bool> expected = {true, false, false, true, false, true, false, true, false};
    for (size_t m = 0; m < expected.size(); ++m)
        EXPECT_EQ(managedMemberVisited(flags, static_cast<int>(m)), expected[m]) << "member " << m;
}

TEST(ParamMatrixEdit, NamesThatWouldMoveColumnsAreRefused) {
    const std::vector<std::string> siblings = {"S", "M"};
    EXPECT_EQ(parameterNameProblem("", siblings), kNameMissingMessage);
    EXPECT_EQ(parameterNameProblem("0", siblings), kNameZeroMessage);
    EXPECT_EQ(parameterNameProblem("M", siblings), kNameTakenMessage);
    EXPECT_NE(parameterNameProblem("X!L", siblings), "");
    EXPECT_EQ(parameterNameProblem("L", siblings), "");
    // A rename may keep the item's own name but not take a sibling's.
    EXPECT_EQ(parameterNameProblem("M", siblings, 1), "");
    EXPECT_EQ(parameterNameProblem("S", siblings, 1), kNameTakenMessage);
}

// A colour or size goes into the goods' 表头 and 内容 and from there onto each bill line: what
// those texts may not hold is refused with the character, as the goods table itself refuses it.
TEST(ParamMatrixEdit, NamesABillLineCannotHoldAreRefusedWithTheCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"张$三", "填写有误：参数名称不能含“$”"},  {"李￥四", "填写有误：参数名称不能含“￥”"},
        {"个|件", "填写有误：参数名称不能含“|”"},  {"甲\t乙", "填写有误：参数名称不能含制表符"},
        {"甲\n乙", "填写有误：参数名称不能含换行"}, {"甲\x01乙", "填写有误：参数名称不能含控制字符"},
    };
    for (const auto& [name, message] : cases) EXPECT_EQ(parameterNameProblem(name, {}), message) << name;
}

TEST(ParamMatrixEdit, ValueAfterAGapNeverSharesAPosition) {
    // Stored with a gap: S at 1 and L at 3.
    ParamMatrixState s = emptyGoods();
    addParameter(s, "尺码");
    s.parameters[0].values = {{"S", 1}, {"L", 3}};
    s.columnTitles = {"1", "2", "3"};
    s.summary = {{"", "", "", "0"}, {"0", "0", "0", "0"}};
    addParameterValue(s, 0, "XL");
    EXPECT_EQ(positionsOf(s.parameters[0]), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(s.contentText(), "S!!L!XL! &!!!! ");
}

TEST(ParamMatrixEdit, ResetClearsEveryPartOfTheParameterState) {
    ParamMatrixState s = colourAndSize();
    s.workingFlags = "2|1|1|0|0|1|0|1";
    resetParameters(s);
    EXPECT_TRUE(s.parameters.empty());
    EXPECT_EQ(s.kinds(), "");
    EXPECT_EQ(s.positionTitles(), "");
    EXPECT_EQ(s.summary, (common::TextGrid{{"0"}}));
    for (const auto& t : s.managedTexts) EXPECT_EQ(t, "");
    EXPECT_EQ(s.workingFlags, "0|0|0|0|0|1|0|1");
    // Adding parameters afterwards starts from the blank shape.
    s.workingFlags = kQtyAmountPrice;
    addParameter(s, "颜色");
    addParameterValue(s, 0, "红");
    EXPECT_EQ(s.managedTexts[0], "! &! ");
}

}  // namespace
}  // namespace goods
