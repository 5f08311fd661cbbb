/*
 * Checks the arithmetic and the lookups behind the main window: where tiles, buttons and labels
 * lie for a given window size, which tiles a module shows, and which texts and picture names
 * appear. The tests call free functions with plain values and compare the results, so they open no
 * window and need no order among themselves. Rectangles read left, top, width, height. The panel
 * tiles' rectangles and visibility flags have to be changed together, because their two groups
 * share one strip of the window.
 */
#include <gtest/gtest.h>

#include "app/core/main_window_layout.h"

namespace {

using app::ItemRect;

struct RectCase {
    const char* what;
    ItemRect got;
    ItemRect want;
};

// Module tile 1 starts at width / 2 - 280: 801 gives 120.5, cut to 120, and 559 gives -0.5, cut to
// 0. Halving as an integer would give 279 - 280 = -1 for 559. Each further tile adds 80, so tile 7
// at 800 starts at 120 + 6 * 80 = 600.
TEST(MainWindowLayout, PositionsAreComputedInFloatAndTruncatedTowardZero) {
    const RectCase cases[] = {
        {"odd width: half pixel dropped", app::moduleTileRect(801, 1), {120, 90, 80, 92}},
        {"module tile 7 at 800", app::moduleTileRect(800, 7), {600, 90, 80, 92}},
        {"narrow window: -0.5 becomes 0, not -1", app::moduleTileRect(559, 1), {0, 90, 80, 92}},
        {"narrow window goes negative", app::moduleTileRect(500, 1), {-30, 90, 80, 92}},
        {"module title", app::moduleTitleRect(801, 601), {340, 215, 120, 30}},
        {"function tile 4", app::functionTileRect(1024, 768, 4), {602, 344, 90, 80}},
        {"function tile at creation is wider", app::createdFunctionTileRect(800, 600, 1), {220, 260, 94, 80}},
        {"panel tile 1", app::panelTileRect(800, 600, 1), {250, 370, 100, 30}},
        {"panel tile 3", app::panelTileRect(800, 600, 3), {450, 370, 100, 30}},
        {"panel tile 4 starts the query row", app::panelTileRect(800, 600, 4), {180, 370, 110, 30}},
        {"panel tile 7", app::panelTileRect(801, 600, 7), {510, 370, 110, 30}},
        {"service button 1 of 5", app::serviceButtonRect(800, 600, 1), {225, 490, 70, 32}},
        {"service button 5 of 5", app::serviceButtonRect(801, 600, 5), {505, 490, 70, 32}},
        {"status label", app::statusLabelRect(801, 600), {250, 460, 300, 28}},
        {"slogan spans the width", app::sloganLabelRect(1280, 720), {0, 680, 1280, 40}},
        {"login label", app::loginLabelRect(1280, 720), {0, 680, 200, 40}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Panel tiles 1 to 3 and 4 to 7 lie at the same height and overlap: at width 800 tile 1 covers 250
// to 350 and tile 4 covers 180 to 290. Hence the two flag sets are exact opposites.
TEST(MainWindowLayout, StatisticsShowsTheQueryPanelTilesAndEveryOtherModuleTheSettings) {
    const std::array<bool, 7> settings = {true, true, true, false, false, false, false};
    const std::array<bool, 7> queries = {false, false, false, true, true, true, true};
    for (int module : {1, 2, 4, 5, 6, 7, 8}) EXPECT_EQ(app::panelTileVisibility(module), settings) << module;
    EXPECT_EQ(app::panelTileVisibility(3), queries);
}

TEST(MainWindowLayout, FunctionTilesFollowTheModuleItems) {
    struct Case {
        int module;
        std::array<std::string, 4> captions;
        std::array<bool, 4> visible;
    } cases[] = {
        {1, {"销售", "采购", "仓储", "结算"}, {true, true, true, true}},
        {4, {"", "客户", "供应", "个人 "}, {false, true, true, true}},  // the trailing space stays
        {5, {" ", "人事", "工资", " "}, {false, true, true, false}},
        {7, {"备份", "修复", "清理", "转移"}, {true, true, true, true}},
    };
    // Captions are compared to the byte, so "" and " " are different results, though both go with
    // a hidden tile.
    for (const auto& c : cases) {
        const auto st = app::functionTilesForModule(c.module);
        EXPECT_EQ(st.captions, c.captions) << c.module;
        EXPECT_EQ(st.visible, c.visible) << c.module;
    }
    EXPECT_EQ(app::functionTilesForModule(3).iconFiles[1], "skin\\cg3.png");
}

TEST(MainWindowLayout, LoginTextsAndBackgroundNumber) {
    EXPECT_EQ(app::loginLabelText("管理员", "yyy"), "分 组：管理员    姓 名：yyy");
    // The number moves on by one and wraps from 5 to 1; text that is no number, or none, also
    // gives 1.
    const std::pair<const char*, const char*> backgrounds[] = {{"2", "3"}, {"4", "5"}, {"5", "1"}, {"x", "1"}, {"", "1"}};
    for (const auto& [stored, shown] : backgrounds) EXPECT_EQ(common::loginBackgroundNumber(stored), shown) << stored;
}

// The main window's picture is named by a setting anybody can edit: it stays a file of the skin
// folder whatever the setting holds.
TEST(MainWindowLayout, TheBackgroundPictureStaysInTheSkinFolder) {
    // The setting is a std::string built with its length, so the zero byte in the last case
    // reaches the function; a plain C string would end after "1".
    const std::pair<std::string, const char*> cases[] = {
        {"2", "skin\\bk\\2.jpg"},
        {"5", "skin\\bk\\5.jpg"},
        {"春天", "skin\\bk\\春天.jpg"},
        {"", "skin\\bk\\2.jpg"},
        {"..\\..\\..\\etc\\picture", "skin\\bk\\2.jpg"},
        {"../../secret", "skin\\bk\\2.jpg"},
        {"..", "skin\\bk\\2.jpg"},
        {"C:\\pictures\\1", "skin\\bk\\2.jpg"},
        {"/root/1", "skin\\bk\\2.jpg"},
        {std::string("1\0x", 3), "skin\\bk\\2.jpg"},
    };
    for (const auto& [setting, path] : cases) EXPECT_EQ(app::backgroundPicturePath(setting), path) << setting;
}

}  // namespace
