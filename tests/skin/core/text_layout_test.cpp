// Where the kit's text goes, its accelerator keys and the dark-background test, without pixels.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "skin/core/text_layout.h"

namespace {

using skin::RectF;
using skin::TextStep;
using skin::TextStepKind;

// Checks text placement, drawing steps, format codes, accelerator keys and background darkness as
// plain values, with lambdas in place of the window and the screen. Text is boxed first, and the
// box is then turned into an ordered list of drawing steps. Centring uses the height after it is
// cut: 14.8 becomes 14, and the top is 20 + (25 - 14) / 2 = 25.5.
TEST(TextBox, CentredAlignmentsTakeTheMeasuredHeightCutToAWholeNumber) {
    const RectF rect{10, 20, 200, 25};
    EXPECT_EQ(skin::textBox(rect, 5, 14.8f), (RectF{10, 25.5f, 200, 14}));
    EXPECT_EQ(skin::textBox(rect, 2, 14.8f), rect);  // top line: the rectangle itself
    EXPECT_EQ(skin::textBox({0, 0, 50, 30}, 4, 12.6f), (RectF{0, 9, 50, 12}));
    // A failed measure leaves height 0 at the middle.
    EXPECT_EQ(skin::textBox({0, 0, 50, 30}, 3, 0), (RectF{0, 15, 50, 0}));
}

// The order of the steps is the drawing order, so an effect must come before the text or it would
// cover it. Code 2 moves the shadow one pixel right and down, code 1 one pixel left and up, and
// the text keeps its box.
TEST(TextDraw, EffectsDrawFirstAndMoveTheText) {
    const RectF box{10, 25.5f, 200, 14};
    EXPECT_EQ(skin::planTextDraw(box, 0xFE000000, 2),
              (std::vector<TextStep>{{TextStepKind::Shadow, {11, 26.5f, 200, 14}, 0x96FFFFFF},
                                     {TextStepKind::Text, box, 0xFE000000}}));
    EXPECT_EQ(skin::planTextDraw(box, 0xFE000000, 1).front().rect, (RectF{9, 24.5f, 200, 14}));
    // Light text gets a black shadow; a colour given is used as given.
    EXPECT_EQ(skin::planTextDraw(box, 0xFEFFFFFF, 1).front().colour, 0x96000000u);
    // The given colour has red in its low byte and the step's colour has it in the third, so
    // 0x0000FF becomes FF0000 under the alpha 0x96.
    EXPECT_EQ(skin::planTextDraw(box, 0xFEFFFFFF, 2, 0x0000FF).front().colour, 0x96FF0000u);

    const std::vector<TextStep> glow = skin::planTextDraw(box, 0xFE000000, 3);
    ASSERT_EQ(glow.size(), 2u);
    EXPECT_EQ(glow[0], (TextStep{TextStepKind::Glow, box, 0x78FFFFFF}));
    EXPECT_EQ(glow[1].kind, TextStepKind::Text);
    // The glow keeps the box and the text moves instead, by 0.5 and 0.3. The sum 25.5 + 0.3 is not
    // exact in binary, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(glow[1].rect.left, 10.5f);
    EXPECT_FLOAT_EQ(glow[1].rect.top, 25.8f);

    for (int none : {0, 4, -1}) EXPECT_EQ(skin::planTextDraw(box, 0xFE000000, none).size(), 1u) << none;
}

// The two full cases differ in all five results, so a mixed-up field shows. The second code picks
// the cut: 0 to 2 none, 3 and 4 at the right, 5 in the middle.
TEST(TextFormat, CodesBecomeOnePlan) {
    using skin::Elide;
    using skin::HorizontalAlign;
    using skin::Hotkey;
    EXPECT_EQ(skin::planFormat({4, 3, 1, 0x1000}),
              (skin::FormatPlan{HorizontalAlign::Centre, true, Elide::Right, Hotkey::Underlined, false}));
    EXPECT_EQ(skin::planFormat({2, 5, 2, 0}),
              (skin::FormatPlan{HorizontalAlign::Right, false, Elide::Middle, Hotkey::Hidden, true}));
    EXPECT_EQ(skin::planFormat({0, 4, 0, 0}).elide, Elide::Right);
    for (int t : {0, 1, 2}) EXPECT_EQ(skin::planFormat({0, t, 0, 0}).elide, Elide::None);
    EXPECT_EQ(skin::planFormat({0, 0, 0, 0}).hotkey, Hotkey::Drawn);
}

// A doubled ampersand is not an escape here: the character after the first is the second one, 38.
// A trailing ampersand still sends, with key 0, and a Chinese character arrives as one whole code
// point, not as its first UTF-8 byte.
TEST(Accelerator, TheCharacterAfterTheFirstAmpersandIsSent) {
    struct Case {
        const char* caption;
        bool sent;
        char32_t key;
    };
    const Case cases[] = {
        {"文件(&F)", true, 0x46}, {"打印&&预览", true, 38}, {"x&", true, 0}, {"&保存", true, 0x4FDD},
        {"无快捷", false, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, char32_t>> sent;
        const skin::AcceleratorSink window = [&](int id, char32_t key) {
            sent.emplace_back(id, key);
            return 1;
        };
        EXPECT_EQ(skin::registerAccelerator(window, 7, c.caption), c.sent) << c.caption;
        if (c.sent)
            EXPECT_EQ(sent, (std::vector<std::pair<int, char32_t>>{{7, c.key}})) << c.caption;
        else
            EXPECT_TRUE(sent.empty()) << c.caption;
    }
}

// The count tells the failures apart. The window is asked once and refuses with 0; control id 0
// and an empty sink must be turned down before any call, since calling an empty std::function
// throws.
TEST(Accelerator, NoWindowOrControlOrRefusalAnswersFalse) {
    int calls = 0;
    const skin::AcceleratorSink refuses = [&](int, char32_t) { return ++calls, 0; };
    EXPECT_FALSE(skin::registerAccelerator(refuses, 3, "&A"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(skin::registerAccelerator(refuses, 0, "&A"));
    EXPECT_FALSE(skin::registerAccelerator(skin::AcceleratorSink{}, 3, "&A"));
    EXPECT_EQ(calls, 1);
}

// The samples lie 20, 50 and 80 pixels into a width of 101, on the row 5 below the top, and the
// reader sees only those points.
TEST(BackgroundIsDark, AllThreeSamplesOnTheMiddleRowMustBeDark) {
    EXPECT_EQ(skin::backgroundSamples({10, 20, 101, 11}),
              (std::array<skin::SamplePoint, 3>{{{30, 25}, {60, 25}, {90, 25}}}));
    std::map<std::pair<int, int>, std::uint32_t> pixels{
        {{30, 25}, 0xFF101010}, {{60, 25}, 0xFF202020}, {{90, 25}, 0xFF303030}};
    const skin::PixelReader read = [&](int x, int y) -> std::optional<std::uint32_t> {
        auto it = pixels.find({x, y});
        if (it == pixels.end()) return std::nullopt;
        return it->second;
    };
    const RectF rect{10, 20, 101, 11};
    EXPECT_TRUE(skin::backgroundIsDark(rect, read));
    pixels[{90, 25}] = 0xFFC8C800;  // one light sample
    EXPECT_FALSE(skin::backgroundIsDark(rect, read));
    pixels.erase({90, 25});  // one unreadable sample counts as light
    EXPECT_FALSE(skin::backgroundIsDark(rect, read));
}

}  // namespace
