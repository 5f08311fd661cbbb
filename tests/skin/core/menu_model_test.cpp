// A popup menu's model without pixels: its texts, the item sizes the style gives the menu to lay
// out, and where each element of an item goes in the double buffer, with its colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/core/image.h"
#include "skin/core/menu_model.h"

namespace skin {
namespace {

class StubBitmap : public KitImage {
public:
    unsigned width() const override { return 16; }
    unsigned height() const override { return 16; }
    std::uint32_t pixel(int, int) const override { return 0; }
    unsigned frameCount() const override { return 0; }
    bool frameDelays(std::vector<int>&) const override { return false; }
    bool selectFrame(int) override { return false; }
};

TEST(MenuText, TheFirstTabSplitsLabelFromShortcutAndAThirdPartIsDropped) {
    struct Case {
        std::string text;
        MenuText parts;
    } cases[] = {
        {"Label\tCtrl+S", {"Label", "Ctrl+S"}},
        {"&Open", {"&Open", ""}},
        {"a\tb\tc", {"a", "b"}},
        {"\tF1", {"", "F1"}},
        {"", {"", ""}},
        {"打印预览\t", {"打印预览", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitMenuText(c.text), c.parts) << c.text;
}

TEST(MenuLayout, ItemsLeaveRoomForTheStripTheTextBoxAndTheArrow) {
    // A separator is 7 high, its line at y + 3.
    EXPECT_EQ(menuItemSize({.separator = true}), (MenuItemSize{28, 7}));
    // Text: 28 of strip, the label, 7 after the text box and room for the arrow beyond it.
    const MenuItemSize plain = menuItemSize({.labelWidth = 60, .textHeight = 16});
    EXPECT_EQ(plain, (MenuItemSize{60 + 28 + 7 + 10, 24}));
    // The text box (x + 28, y, w - 35, h) holds the label whole, and ends before the arrow's tip
    // at w - 3 leaves the arrow clear of it.
    EXPECT_GE(plain.width - 35, 60);
    EXPECT_LE(28 + 60, plain.width - 7 - 4);
    // A shortcut keeps a gap after the label; a small font still gets the least height.
    EXPECT_EQ(menuItemSize({.labelWidth = 60, .textHeight = 16, .hasShortcut = true}).width, plain.width + 20);
    EXPECT_EQ(menuItemSize({.labelWidth = 10, .textHeight = 9}).height, 22);
    EXPECT_EQ(menuItemSize({.labelWidth = 10, .textHeight = 30}).height, 38);
}

TEST(MenuFrame, FrameOnTheNormalHalfAndAStripInEach) {
    const MenuFramePlan plan = planMenuFrame(120, 40);
    EXPECT_EQ(plan.frame, (RectF{0, 0, 120, 40}));
    EXPECT_EQ(plan.strips[0], (RectF{1, 1, 25, 38}));
    EXPECT_EQ(plan.strips[1], (RectF{121, 1, 25, 38}));
}

TEST(MenuItemPlan, ASeparatorIsALineByTheItemsWidthAndNothingElse) {
    MenuItem sep;
    sep.rect = {1, 30, 118, 7};
    sep.checked = true;  // an empty text draws no mark either
    const MenuItemPlan plan = planMenuItem(sep, 120);
    EXPECT_TRUE(plan.separator);
    EXPECT_EQ(plan.line[0], (PointF{28, 33}));
    EXPECT_EQ(plan.line[1], (PointF{118, 33}));
    EXPECT_EQ(plan.mark, MenuMark::None);
}

TEST(MenuItemPlan, ShapesOfTheNormalLookMoveRightByTheWidthWhenHighlighted) {
    MenuItem item;
    item.text = "打开\tCtrl+O";
    item.rect = {1, 3, 118, 25};
    item.submenu = true;
    item.checked = true;
    const MenuItemPlan plan = planMenuItem(item, 120);
    EXPECT_FALSE(plan.separator);
    EXPECT_EQ(plan.text, (MenuText{"打开", "Ctrl+O"}));
    EXPECT_EQ(plan.normal.textBox, (RectF{29, 3, 83, 25}));
    EXPECT_EQ(plan.highlighted.textBox, (RectF{149, 3, 83, 25}));
    // c = y + h / 2 - 1 in floating point: 14.5; by the item's width from the buffer's edge.
    EXPECT_EQ(plan.normal.arrow, (std::array<PointF, 3>{PointF{111, 10.5f}, PointF{115, 14.5f}, PointF{111, 18.5f}}));
    EXPECT_EQ(plan.highlighted.arrow[1], (PointF{235, 14.5f}));
    EXPECT_EQ(plan.normal.dot, (RectF{6, 10.5f, 9, 9}));
    EXPECT_EQ(plan.highlighted.dot, (RectF{126, 10.5f, 9, 9}));
    EXPECT_EQ(plan.normal.iconBox, (RectF{3, 7, 16, 16}));
    EXPECT_EQ(plan.bar, (RectF{121, 3, 118, 25}));
    EXPECT_EQ(plan.mark, MenuMark::Dot);
}

TEST(MenuItemPlan, ColoursFollowGrayedCheckedAndDefault) {
    struct Case {
        const char* name;
        bool grayed, isDefault;
        std::uint32_t text, barText, arrow, dot;
        bool bold;
    } cases[] = {
        {"enabled", false, false, 0xD2000000, 0xE6FFFFFF, 0x8C000000, 0x8C000000, false},
        {"grayed", true, false, 0x6E000000, 0x46000000, 0x6E000000, 0x3C000000, false},
        {"default", false, true, 0xD2000000, 0xE6FFFFFF, 0x8C000000, 0x8C000000, true},
        {"grayed default", true, true, 0x6E000000, 0x46000000, 0x6E000000, 0x3C000000, false},
    };
    for (const Case& c : cases) {
        MenuItem item;
        item.text = "x";
        item.rect = {1, 1, 100, 24};
        item.grayed = c.grayed;
        item.isDefault = c.isDefault;
        const MenuItemPlan plan = planMenuItem(item, 102);
        EXPECT_EQ(plan.normal.textColour, c.text) << c.name;
        EXPECT_EQ(plan.highlighted.textColour, c.barText) << c.name;
        EXPECT_EQ(plan.normal.arrowColour, c.arrow) << c.name;
        EXPECT_EQ(plan.highlighted.arrowColour, c.barText) << c.name;
        EXPECT_EQ(plan.normal.dotColour, c.dot) << c.name;
        EXPECT_EQ(plan.highlighted.dotColour, 0xD2FFFFFFu) << c.name;
        EXPECT_EQ(plan.bold, c.bold) << c.name;
    }
}

TEST(MenuItemPlan, ABitmapTakesThePlaceOfTheDotCheckedOrNot) {
    MenuItem item;
    item.text = "x";
    item.rect = {1, 1, 100, 24};
    EXPECT_EQ(planMenuItem(item, 102).mark, MenuMark::None);
    item.checkBitmap = std::make_shared<StubBitmap>();
    EXPECT_EQ(planMenuItem(item, 102).mark, MenuMark::Bitmap);
    item.checked = true;
    EXPECT_EQ(planMenuItem(item, 102).mark, MenuMark::Bitmap);
}

}  // namespace
}  // namespace skin
