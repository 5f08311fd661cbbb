// Until the skin draws them, the drawn items show their whole captions: a caption too wide or too
// tall for its item at the asked size is drawn smaller, never cut or run into its neighbour.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "common/ui/kit_facade.h"
#include "app/ui/login_window.h"
#include "app/ui/main_window.h"
#include "main_window_fixture.h"
#include "runtime/ui/window.h"

namespace {

// Whether the widget's caption, in the font it is drawn with, fits inside it.
bool showsWholeCaption(QWidget* w, int indicator = 0) {
    w->ensurePolished();
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    text.remove(QLatin1Char('\r'));
    const QRect need = QFontMetrics(w->font()).boundingRect(QRect(0, 0, w->width(), 1 << 20), Qt::AlignLeft, text);
    return need.width() <= w->width() - indicator && need.height() <= w->height();
}

TEST(KitTextFit, ACaptionTooBigForItsItemIsDrawnSmallerAndFollowsCaptionChanges) {
    QWidget window;
    window.resize(400, 300);
    common::KitSurface kit(&window);
    const common::KitText big{{0xFFFFFF, 200}, 26, "", true, 1};
    const int title = kit.createTextButton("title", "营业", {0, 0, 120, 30}, big);
    const int wide = kit.createTextButton("wide", "欢迎使用立店服装行业管理软件", {0, 40, 200, 30}, {{0, 200}, 12, "", false, 4});
    const int fits = kit.createTextButton("fits", "短", {0, 80, 200, 60}, {{0, 200}, 12, "", false, 4});
    const int tile = kit.createImageButton("tile", "商品管理", {0, 150, 80, 92}, "", true, {{0xFFFFFF, 200}, 16, "", false, 4});
    for (int id : {title, wide, fits, tile}) EXPECT_TRUE(showsWholeCaption(kit.widget(id))) << kit.caption(id);
    // A caption that fits keeps the asked size.
    kit.widget(fits)->ensurePolished();
    EXPECT_EQ(kit.widget(fits)->font().pointSize(), 12);

    kit.setCaption(title, "统计查询");
    EXPECT_TRUE(showsWholeCaption(kit.widget(title)));
    kit.move(wide, {0, 40, 160, 30});
    EXPECT_TRUE(showsWholeCaption(kit.widget(wide)));
}

class KitWindowsTest : public apptest::SetUpRoot {};

TEST_F(KitWindowsTest, TheMainAndLoginWindowsShowEveryCaptionWhole) {
    app::MainWindow main(ctx);
    main.createDrawnItems();
    main.resize(800, 600);
    main.show();
    QApplication::processEvents();
    common::KitSurface* kit = main.surface();
    std::vector<int> ids = {main.moduleTitleId(), main.loginLabelId(), main.sloganLabelId()};
    for (int i = 1; i <= app::kModuleCount; ++i) ids.push_back(main.moduleTileId(i));
    for (int i = 1; i <= app::kFunctionTileCount; ++i) ids.push_back(main.functionTileId(i));
    for (int i = 1; i <= 3; ++i) ids.push_back(main.panelTileId(i));
    for (int id : ids) EXPECT_TRUE(showsWholeCaption(kit->widget(id))) << kit->caption(id);

    app::LoginContext login = app::makeLoginContext(ctx, nullptr);
    app::OperatorLoginWindow window(login);
    window.show();
    QApplication::processEvents();
    for (const char* name : {"loginLabel", "loginFieldLabels1", "loginFieldLabels2", "loginFieldLabels3"})
        EXPECT_TRUE(showsWholeCaption(rt::find<QLabel>(&window, name))) << name;
    EXPECT_TRUE(showsWholeCaption(rt::find<QWidget>(&window, "passwordMaskCheck"), 22));
}

// Every window of the application core is titled with its own caption.
TEST_F(KitWindowsTest, EveryWindowIsTitledWithItsCaption) {
    app::LoginContext login = app::makeLoginContext(ctx, nullptr);
    app::OperatorLoginWindow loginWindow(login);
    EXPECT_EQ(loginWindow.windowTitle().toStdString(), "操作员登录");
    app::MainWindow main(ctx);
    EXPECT_EQ(main.windowTitle().toStdString(), "立店服装鞋帽全面管理");
    QWidget* standIn = app::showModuleStandIn("花名册");
    EXPECT_EQ(standIn->windowTitle().toStdString(), "花名册");
    standIn->close();
    QApplication::processEvents();
}

}  // namespace
