// The main window: creation up to the login label, layout after a resize, tile navigation, close.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/core/kit_layout.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include "support/kit_test.h"
#include "app/core/app_version.h"
#include "app/ui/main_window.h"
#include "common/core/guarded_replace.h"
#include "common/ui/kit_facade.h"
#include "main_window_fixture.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/single_instance.h"
#include "support/ui_drive.h"

namespace {

class MainWindowTest : public apptest::SetUpRoot {
protected:
    void SetUp() override {
        apptest::SetUpRoot::SetUp();
        auto& l = app::launchers();
        l.runLoginWindow = [this](app::LoginContext& login) {
            loginsRun++;
            startUpFlag = login.loginAtStartUp;
            login.loginName = "yyy";
            login.loginGroup = "管理员";
            app::loadOperatorRights(login);
        };
        l.openGoodsModule = [this](const common::ModuleContext&, goods::GoodsWindow window, goods::StockItem stock) {
            goodsCalls.push_back(std::to_string(static_cast<int>(window)) + ":" + std::to_string(static_cast<int>(stock)));
        };
    }
    void TearDown() override {
        if (window) {
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window.data();
        }
        apptest::SetUpRoot::TearDown();
    }
    app::MainWindow* created() {
        window = new app::MainWindow(ctx);
        window->show();
        EXPECT_TRUE(window->onMainWindowCreated());
        return window;
    }
    void click(int id) { window->surface()->emitClick(id); }
    // As a user clicks: the mouse on the item where it is drawn.
    void clickDrawn(const std::string& name) {
        QApplication::processEvents();
        kittest::click(window, name);
    }

    QPointer<app::MainWindow> window;
    int loginsRun = 0;
    int startUpFlag = -1;
    std::vector<std::string> goodsCalls;
};

TEST_F(MainWindowTest, CreationEndsWithTheCaptionTheLoginLabelAndModuleOne) {
    created();
    EXPECT_EQ(window->caption(), std::string(app::kEditionTitle) + "3.47.0.0");
    EXPECT_EQ(loginsRun, 1);
    EXPECT_EQ(startUpFlag, 1);
    auto* kit = window->surface();
    EXPECT_EQ(kit->caption(window->loginLabelId()), "分 组：管理员    姓 名：yyy");
    EXPECT_EQ(ctx.operatorName, "yyy");
    EXPECT_TRUE(ctx.hasRight("管理员权"));
    EXPECT_EQ(window->currentModule(), 1);
    EXPECT_EQ(kit->caption(window->functionTileId(1)), "销售");
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(kit->visible(window->panelTileId(i))) << i;
    for (int i = 4; i <= 7; ++i) EXPECT_FALSE(kit->visible(window->panelTileId(i))) << i;
    EXPECT_TRUE(rt::isFolder(root.str() + "/bfk"));
}

TEST_F(MainWindowTest, ResizeLaysTheItemsOutForTheNewSize) {
    window = new app::MainWindow(ctx);
    window->createDrawnItems();
    window->show();
    QApplication::processEvents();
    // Resized by the user once shown (a window is fitted to the screen only as it opens).
    window->resize(801, 600);
    QApplication::processEvents();
    auto* kit = window->surface();
    ASSERT_EQ(window->width(), 801);
    EXPECT_EQ(kit->rect(window->moduleTileId(1)), (app::ItemRect{120, 90, 80, 92}));
    EXPECT_EQ(kit->rect(window->functionTileId(2)), app::functionTileRect(801, 600, 2));
    EXPECT_EQ(kit->rect(window->serviceButtonId(5)), app::serviceButtonRect(801, 600, 5));
    EXPECT_EQ(kit->rect(window->sloganLabelId()), (app::ItemRect{0, 560, 801, 40}));
}

TEST_F(MainWindowTest, ModuleTilesSwitchTheFunctionAndPanelTiles) {
    created();
    auto* kit = window->surface();
    clickDrawn("mainModuleTiles4");
    EXPECT_EQ(kit->caption(window->moduleTitleId()), "往来管理");
    EXPECT_FALSE(kit->visible(window->functionTileId(1)));
    EXPECT_EQ(kit->caption(window->functionTileId(4)), "个人 ");

    clickDrawn("mainModuleTiles5");
    const std::array<bool, 4> five = {false, true, true, false};
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(kit->visible(window->functionTileId(j)), five[j - 1]) << j;

    clickDrawn("mainModuleTiles3");
    EXPECT_EQ(window->currentModule(), 3);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(kit->visible(window->panelTileId(i)), i >= 4) << i;

    // The commission tile shows with the first module's panel; it needs no right.
    clickDrawn("mainModuleTiles1");
    clickDrawn("mainPanelTiles3");
    EXPECT_EQ(window->currentModule(), 8);
    EXPECT_EQ(kit->caption(window->moduleTitleId()), "提成设置");
    EXPECT_EQ(kit->caption(window->functionTileId(1)), "提成方案");
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(kit->visible(window->panelTileId(i)), i <= 3) << i;
}

void sendMouse(QWidget* window, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &e);
}

// The label is no tab stop: a press on it is a press on the window's background (which drags a
// window not filling the screen), never a click.
TEST_F(MainWindowTest, APressOnTheStatusLabelClicksNothing) {
    created();
    QApplication::processEvents();
    auto* kit = window->surface();
    const int status = kit->findItem("mainStatusLabel");
    ASSERT_NE(status, 0);
    const common::ItemRect r = kit->rect(status);
    const QPoint at(r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_EQ(kit->itemAt(at.x(), at.y()), status);
    std::vector<int> clicks;
    kit->setClickCallback([&](int id, int, common::KitKind) { clicks.push_back(id); });
    sendMouse(window, QEvent::MouseButtonPress, at);
    sendMouse(window, QEvent::MouseButtonRelease, at);
    sendMouse(window, QEvent::MouseButtonPress, at);
    sendMouse(window, QEvent::MouseMove, at + QPoint(30, 20));
    sendMouse(window, QEvent::MouseButtonRelease, at + QPoint(30, 20));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MainWindowTest, AFunctionTileWithoutItsRightIsRefused) {
    putGroup("管理员", {{"yyy", "903"}}, {"商品录入"});
    created();
    click(window->moduleTileId(2));
    {
        rt::DialogScript script;
        click(window->functionTileId(1));
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"你没有操作权限"});
    }
    EXPECT_TRUE(goodsCalls.empty());
    click(window->functionTileId(2));
    EXPECT_EQ(goodsCalls, std::vector<std::string>{"2:0"});

    // The stock item pops a menu whose entries reach the goods launcher.
    click(window->functionTileId(3));  // refused too: no 库存录入
    QMenu* stock = window->menu("仓库库存编辑");
    ASSERT_NE(stock, nullptr);
    stock->actions()[1]->trigger();
    EXPECT_EQ(goodsCalls.back(), "3:2");
}

// A menu pops up under its own title, and each entry reads and is found by its text.
TEST_F(MainWindowTest, MenusShowTheirTitlesAndNamedEntries) {
    created();
    for (const char* name : {"财务凭证", "财务帐薄", "财务报表", "仓库库存编辑", "工具帮助"}) {
        QMenu* m = window->menu(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->title().toStdString(), name);
        std::vector<std::string> texts, names;
        for (QAction* a : m->actions()) {
            texts.push_back(a->text().toStdString());
            names.push_back(a->objectName().toStdString());
        }
        EXPECT_EQ(texts, app::menuEntries(name)) << name;
        EXPECT_EQ(names, app::menuEntries(name)) << name;
    }
}

// The menu caption button's "工具帮助" is drawn in the skin's look, translucent white around
// its texts, and its first entry still logs in again when chosen with the mouse.
TEST_F(MainWindowTest, TheToolsMenuIsDrawnInTheSkinsLookAndItsFirstEntryRuns) {
    created();
    QMenu* tools = window->menu("工具帮助");
    ASSERT_NE(tools, nullptr);
    click(window->surface()->captionButtonId(common::kCaptionMenu));
    ASSERT_TRUE(tools->isVisible());
    QAction* first = tools->actions().front();
    const QRect r = tools->actionGeometry(first);
    const QColor free = tools->grab().toImage().pixelColor(r.right() - 12, r.center().y());
    EXPECT_NEAR(free.alpha(), 230, 2);
    EXPECT_NEAR(free.red(), 255, 2);
    EXPECT_NEAR(free.blue(), 255, 2);
    EXPECT_EQ(loginsRun, 1);
    QTest::mouseMove(tools, r.center());
    QTest::mouseClick(tools, Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_EQ(loginsRun, 2);
    EXPECT_FALSE(tools->isVisible());
}

TEST_F(MainWindowTest, LockLogsInAgainAndRefreshesTheLabel) {
    created();
    app::launchers().runLoginWindow = [](app::LoginContext& login) {
        login.loginName = "张三";
        login.loginGroup = "营业员";
    };
    click(window->serviceButtonId(5));
    EXPECT_EQ(window->surface()->caption(window->loginLabelId()), "分 组：营业员    姓 名：张三");
    EXPECT_EQ(ctx.operatorGroup, "营业员");
    EXPECT_FALSE(ctx.hasRight("管理员权"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ServiceButtonsShowTheirContactTexts) {
    created();
    app::ServiceContacts c;
    c.telephone = "电话：123";
    window->setServiceContacts(c);
    click(window->serviceButtonId(2));
    EXPECT_EQ(window->surface()->caption(window->statusLabelId()), "电话：123");
}

TEST_F(MainWindowTest, CloseAsksFirstAndNoKeepsTheWindow) {
    created();
    {
        rt::DialogScript script;
        script.answerMessage(rt::kNo, "是否关闭程序?");
        window->close();
        QApplication::processEvents();
    }
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    rt::DialogScript script;
    script.answerMessage(rt::kYes, "是否关闭程序?");
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// The box the close button asks with holds its text and both its buttons: laid out before it is
// shown, it never comes up as an empty strip whose Enter closes the program unread.
TEST_F(MainWindowTest, TheCloseButtonsQuestionShowsItsTextAndButtons) {
    created();
    rt::DialogScript script;
    script.answerMessage(rt::kNo, "是否关闭程序?");
    click(window->surface()->captionButtonId(common::kCaptionClose));
    QApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(script.shown().size(), 1u);
    const rt::DialogRecord& box = script.shown().front();
    EXPECT_EQ(box.text, "是否关闭程序?");
    EXPECT_EQ(box.windowTitle, "提示");
    EXPECT_EQ(box.buttonTexts, (std::vector<std::string>{"是", "否"}));
    const rt::DialogRecord::Rect whole{0, 0, box.boxSize.width, box.boxSize.height};
    EXPECT_TRUE(whole.contains(box.textRect)) << box.boxSize.width << "x" << box.boxSize.height;
    EXPECT_GE(box.textRect.width, box.textNeed.width);
    EXPECT_GE(box.textRect.height, box.textNeed.height);
    ASSERT_EQ(box.buttonRects.size(), 2u);
    for (const auto& b : box.buttonRects) {
        EXPECT_TRUE(whole.contains(b)) << b.x << "," << b.y << " " << b.width << "x" << b.height;
        EXPECT_GE(b.y, box.textRect.y + box.textRect.height) << "a button over the text";
    }
}

// The service buttons stand a fixed distance above the window's foot while the picture stretches,
// so the band behind them changes with the size: at every size their captions stand out from the
// pixels drawn behind them.
TEST_F(MainWindowTest, ServiceButtonCaptionsReadAtEveryWindowSize) {
    created();
    const std::pair<int, int> sizes[] = {{800, 600}, {1024, 768}, {1280, 800}, {1600, 1000}};
    for (const auto& [w, h] : sizes) {
        // The platform restores a maximised window's own size after showNormal(); the size asked
        // for comes after that.
        window->showNormal();
        QApplication::processEvents();
        window->resize(w, h);
        QApplication::processEvents();
        ASSERT_EQ(window->width(), w);
        const QImage shot = window->grab().toImage();
        for (int i = 1; i <= app::kServiceButtonCount; ++i) {
            const int id = window->serviceButtonId(i);
            const common::ItemRect r = window->surface()->rect(id);
            // What lies behind the caption: the median pixel of the button's middle band, where the
            // few glyph pixels do not count.
            std::vector<QRgb> band;
            for (int y = r.y + r.h / 3; y <= r.y + 2 * r.h / 3; ++y)
                for (int x = r.x + 2; x < r.x + r.w - 2; ++x) band.push_back(shot.pixel(x, y));
            ASSERT_FALSE(band.empty());
            std::sort(band.begin(), band.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
            const unsigned behind = band[band.size() / 2] & 0xFFFFFF;
            const unsigned caption = window->surface()->textColour(id).rgb;
            EXPECT_GE(common::contrastRatio(caption, behind), common::kLegibleContrast)
                << w << "x" << h << " button " << i << std::hex << " caption " << caption << " on " << behind;
        }
    }
}

TEST_F(MainWindowTest, BackgroundCaptionButtonStoresThePictureNumber) {
    created();
    rt::seedRandom(7);
    const QImage before = window->grab().toImage();
    click(window->surface()->captionButtonId(common::kCaptionBackground));
    const std::string n = rt::IniFile::read(root.str() + "/skin/bl.ini", "底图路径", "记录", "");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_GE(n[0], '1');
    EXPECT_LE(n[0], '5');
    // The numbered picture is missing here: the kit's own fades in, starting from what was shown.
    EXPECT_TRUE(window->surface()->fading());
    EXPECT_EQ(window->grab().toImage().pixel(500, 400), before.pixel(500, 400));
    for (int i = 0; i < 500 && window->surface()->fading(); ++i) drive::wait(10);
    EXPECT_FALSE(window->surface()->fading());
    const QColor shown = window->grab().toImage().pixelColor(500, 200);
    EXPECT_LT(shown.red(), 60);  // the dark upper part of the kit's picture, not a flat colour
    EXPECT_GT(shown.blue(), shown.red());
}

// A second copy on the same data folder is refused and ends with a failure code.
TEST(MainWindowInstance, ASecondStartExitsNonZero) {
    const QString exe = QCoreApplication::applicationDirPath() + "/../src/app/shopdesk";
    if (!QFile::exists(exe)) GTEST_SKIP() << "program not built beside the tests";
    testsupport::TempDir dataRoot;
    rt::setDataRoot(dataRoot.str());
    rt::InstanceLock first(rt::instanceLockPath());
    ASSERT_TRUE(first.acquire());
    QProcess p;
    p.start(exe, {"--data", QString::fromStdString(dataRoot.str())});
    // Minutes, not seconds: a second start on a small busy machine (or under the sanitizers) takes
    // longer than 4 s to find the lock taken, and only a hang should fail here.
    ASSERT_TRUE(p.waitForFinished(3 * 60 * 1000));
    EXPECT_NE(p.exitCode(), 0);
    first.release();
    rt::setDataRoot("");
}

}  // namespace

namespace {

// A restore killed halfway left its mark and half the data new: the start puts the kept copy back
// before the start-up backup could take the mix, says so, and removes what a killed copy left.
TEST_F(MainWindowTest, TheStartPutsBackAJobKilledHalfwayAndSaysSo) {
    const std::string marker = common::replacementMarker("restore");
    ASSERT_TRUE(rt::createFolder("zdbf\\restore_safety\\spk"));
    ASSERT_TRUE(rt::writeAll("zdbf\\restore_safety\\spk\\kept.edb", "old"));
    ASSERT_TRUE(rt::createFolder("spk"));
    ASSERT_TRUE(rt::writeAll("spk\\kept.edb", "new"));
    ASSERT_TRUE(rt::createFolder("khk"));
    ASSERT_TRUE(rt::writeAll("khk\\.t0.edb.tmpQ1w2E3", "half a copy"));
    ASSERT_TRUE(common::markReplacementBegun(marker, "恢复",
                                             {{"spk", "zdbf\\restore_safety\\spk", true, true}}));
    std::vector<std::string> backedUp;
    app::launchers().backupAtStartup = [&](const common::ModuleContext&, const std::string&) {
        backedUp.push_back(rt::readAll("spk\\kept.edb").value_or(""));
    };
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "上次恢复没有完成");
    created();
    EXPECT_EQ(script.shownTexts().at(0), "上次恢复没有完成，数据已还原为恢复之前的状态");
    EXPECT_EQ(rt::readAll("spk\\kept.edb").value_or(""), "old");
    EXPECT_EQ(backedUp, std::vector<std::string>{"old"});
    EXPECT_FALSE(rt::exists(marker));
    EXPECT_FALSE(rt::exists("khk\\.t0.edb.tmpQ1w2E3"));
}

// A fresh data folder: setup runs before the login, which then offers the administrator.
TEST_F(MainWindowTest, TheFirstStartOnAnEmptyFolderEndsAtTheLogin) {
    testsupport::TempDir fresh;
    rt::setDataRoot(fresh.str());
    app::fillDataFolders(ctx);
    std::vector<app::OperatorGroupRecord> offered;
    app::launchers().runLoginWindow = [&](app::LoginContext& login) {
        offered = app::listOperatorGroups(app::operatorTablesOf(login), nullptr);
        login.exitRequested = true;  // leave by the exit button
    };
    window = new app::MainWindow(ctx);
    window->show();
    EXPECT_FALSE(window->onMainWindowCreated());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].group, "管理员");
    EXPECT_EQ(offered[0].names, std::vector<std::string>{"yyy"});
    EXPECT_TRUE(rt::exists(fresh.str() + "/lykt/lykt.edb"));
    rt::setDataRoot(root.str());
}

}  // namespace

namespace {

// The tiles draw light text for a dark skin picture; with no picture installed
// the window must still give them a dark ground, or they cannot be read.
TEST_F(MainWindowTest, WithoutASkinPictureTheGroundIsDark) {
    created();
    window->resize(800, 600);
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const QColor ground = shot.pixelColor(10, 300);
    EXPECT_LT(ground.lightness(), 100) << ground.name().toStdString();
}

}  // namespace
