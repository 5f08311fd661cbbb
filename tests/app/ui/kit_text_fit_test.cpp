// The drawn items show their whole captions: each caption, measured by the kit in the item's own
// font, fits the rectangle the kit draws it in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "common/ui/kit_facade.h"
#include "app/ui/login_window.h"
#include "app/ui/main_window.h"
#include "main_window_fixture.h"
#include "runtime/ui/window.h"
#include "support/kit_test.h"

namespace {

// Whether the kit draws the item's whole caption; the message tells the sizes when not.
::testing::AssertionResult showsWholeCaption(const common::KitSurface& kit, int id) {
    const auto fit = kit.captionFit(id);
    // An item that is not drawn has no measure. It counts as a failure, so a wrong id or a missing
    // item cannot pass as a caption that fits.
    if (!fit) return ::testing::AssertionFailure() << "item " << id << " is not drawn";
    if (fit->fits()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << fit->text << "\" needs " << fit->needWidth << " x " << fit->needHeight
                                         << " in " << fit->roomWidth << " x " << fit->roomHeight;
}

// Starts with three items that fit and then changes one thing at a time, the caption or the
// rectangle. The measure has to be taken anew at each call; a value kept from creation would miss
// both changes.
TEST(KitTextFit, TheMeasureFollowsTheFontTheRoomAndCaptionChanges) {
    QWidget window;
    window.resize(400, 300);
    common::KitSurface kit(&window);
    kit.attach("", common::kCaptionClose);
    const common::KitText big{{0xFFFFFF, 200}, 26, "", true, 1};
    const int title = kit.createTextButton("title", "营业", {0, 40, 120, 34}, big);
    const int wide = kit.createTextButton("wide", "欢迎使用立店服装行业管理软件", {0, 80, 200, 30}, {{0, 200}, 12, "", false, 4});
    const int tile = kit.createImageButton("tile", "商品管理", {0, 150, 80, 92}, "", true, {{0xFFFFFF, 200}, 16, "", false, 4});
    for (int id : {title, wide, tile}) EXPECT_TRUE(showsWholeCaption(kit, id)) << kit.caption(id);
    // Four characters of 26 px bold are wider than the title's 120 px.
    kit.setCaption(title, "统计查询统计");
    EXPECT_FALSE(showsWholeCaption(kit, title));
    // Two characters of 26 px take roughly 52 of the 120 px, so the same item fits again once its
    // caption is short.
    kit.setCaption(title, "统计");
    EXPECT_TRUE(showsWholeCaption(kit, title));
    // Only the width shrinks, from 200 to 120 px. The 14 characters at 12 px need about 168, which
    // lies between the two.
    kit.move(wide, {0, 80, 120, 30});
    EXPECT_FALSE(showsWholeCaption(kit, wide));
}

class KitWindowsTest : public apptest::SetUpRoot {};

TEST_F(KitWindowsTest, TheMainAndLoginWindowsShowEveryCaptionWhole) {
    app::MainWindow main(ctx);
    // The items must be created before their ids are asked for below, and the window is sized,
    // shown and its events handled first, so that the captions are measured in their final
    // rectangles.
    main.createDrawnItems();
    main.resize(800, 600);
    main.show();
    QApplication::processEvents();
    common::KitSurface* kit = main.surface();
    std::vector<int> ids = {main.moduleTitleId(), main.loginLabelId(), main.sloganLabelId()};
    // Tiles are numbered from 1, hence the loops that include the upper bound.
    for (int i = 1; i <= app::kModuleCount; ++i) ids.push_back(main.moduleTileId(i));
    for (int i = 1; i <= app::kFunctionTileCount; ++i) ids.push_back(main.functionTileId(i));
    for (int i = 1; i <= 3; ++i) ids.push_back(main.panelTileId(i));
    for (int id : ids) EXPECT_TRUE(showsWholeCaption(*kit, id)) << kit->caption(id);

    app::LoginContext login = app::makeLoginContext(ctx, nullptr);
    app::OperatorLoginWindow window(login);
    window.show();
    QApplication::processEvents();
    for (const char* name :
         {"loginLabel", "loginFieldLabels1", "loginFieldLabels2", "loginFieldLabels3", "passwordMaskCheck"}) {
        // The surface is looked up for each name separately, so the labels need not share one. The
        // null check has to stop the test, because the next line dereferences the pointer.
        common::KitSurface* loginKit = kittest::surfaceOf(&window, name);
        ASSERT_NE(loginKit, nullptr) << name;
        EXPECT_TRUE(showsWholeCaption(*loginKit, loginKit->findItem(name))) << name;
    }
}

// Every window of the application core is titled with its own caption.
TEST_F(KitWindowsTest, EveryWindowIsTitledWithItsCaption) {
    // Neither window is shown here, so the titles must already be set by the constructors.
    app::LoginContext login = app::makeLoginContext(ctx, nullptr);
    app::OperatorLoginWindow loginWindow(login);
    EXPECT_EQ(loginWindow.windowTitle().toStdString(), "操作员登录");
    app::MainWindow main(ctx);
    EXPECT_EQ(main.windowTitle().toStdString(), "立店服装鞋帽全面管理");
}

}  // namespace
