// Popup menus taken over offscreen: a menu opened while a skinned form exists shows the kit's
// look, the system menu and menus made ready with no skinned form stay plain, the highlight moves
// by copying pixels, the buffers go with the menu, and the application's menu effects are off
// while skinned forms exist.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "skin/skin.h"

namespace skin {
namespace {

bool nearColour(QColor got, QColor want, int tolerance = 2) {
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
           std::abs(got.blue() - want.blue()) <= tolerance && std::abs(got.alpha() - want.alpha()) <= tolerance;
}

const QColor kMenuWhite(255, 255, 255, 230);
const QColor kBar(57, 145, 209, 255);

// A skinned form: the kit takes menus over while one exists.
struct SkinnedForm {
    SkinnedForm() {
        kitStartUp();
        form = std::make_unique<QWidget>();
        form->setGeometry(100, 50, 300, 200);
        adaptor = new FormAdaptor(form.get(), {}, AttachOptions{.captionMask = 255});
    }
    std::unique_ptr<QWidget> form;
    FormAdaptor* adaptor = nullptr;
};

std::unique_ptr<QMenu> makeMenu() {
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("打开(&O)"));
    menu->addAction(QStringLiteral("保存\tCtrl+S"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("打印"));
    menu->addAction(QStringLiteral("退出"));
    return menu;
}

// A point of the menu's background: right of the first item's text, left of where an arrow goes.
QPoint freePoint(const QMenu& menu) {
    const QRect first = menu.actionGeometry(menu.actions().front());
    return {first.right() - 12, first.center().y()};
}

QColor grabbed(QMenu& menu, QPoint at) { return menu.grab().toImage().pixelColor(at); }

TEST(MenuTakeoverOnQt, AMenuOpenedBesideASkinnedFormShowsTheKitsLook) {
    SkinnedForm skinned;
    auto menu = makeMenu();
    menu->popup(QPoint(200, 200));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(menuWatched(menu.get()));
    EXPECT_TRUE(menu->testAttribute(Qt::WA_TranslucentBackground));
    const QColor free = grabbed(*menu, freePoint(*menu));
    EXPECT_TRUE(nearColour(free, kMenuWhite)) << free.name(QColor::HexArgb).toStdString();
    // Laid out for the kit's look: the text box of every item holds its label.
    const MenuModel model = buildMenuModel(*menu);
    ASSERT_EQ(model.items.size(), 5u);
    EXPECT_EQ(model.items[1].text, "保存\tCtrl+S");
    EXPECT_EQ(model.items[2].text, "");
    EXPECT_EQ(model.items[2].rect.height, kMenuSeparatorHeight);
    EXPECT_EQ(model.items[0].rect.left, kMenuFrameWidth);
    EXPECT_EQ(model.width, menu->width());
    menu->hide();
    EXPECT_EQ(menuBuffers(menu.get()), nullptr);  // the buffers go with the closed menu
}

TEST(MenuTakeoverOnQt, MovingTheHighlightCopiesPixelsAndPaintsNothing) {
    SkinnedForm skinned;
    auto menu = makeMenu();
    menu->popup(QPoint(200, 200));
    const int paints = menuPaintCount();
    QAction* item2 = menu->actions()[1];
    menu->setActiveAction(item2);
    const QImage shot = menu->grab().toImage();
    const QRect r = menu->actionGeometry(item2);
    EXPECT_TRUE(nearColour(shot.pixelColor(r.left() + 22, r.center().y()), kBar));
    EXPECT_TRUE(nearColour(shot.pixelColor(r.right() - 12, r.center().y()), kBar));
    const QRect first = menu->actionGeometry(menu->actions()[0]);
    const QRect fourth = menu->actionGeometry(menu->actions()[3]);
    for (QPoint p : {QPoint(first.left() + 40, first.center().y()), QPoint(fourth.right() - 12, fourth.center().y()),
                     QPoint(r.left() + 40, r.top() - 1), QPoint(r.left() + 40, r.bottom() + 1)})
        EXPECT_FALSE(nearColour(shot.pixelColor(p), kBar, 60)) << p.x() << ", " << p.y();
    // The shown picture is the normal half with that one item out of the highlighted half.
    const MenuBuffers* b = menuBuffers(menu.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->shown.copy(r), b->doubleBuffer.copy(r.translated(menu->width(), 0)));
    menu->setActiveAction(menu->actions()[0]);
    menu->grab();
    EXPECT_EQ(b->shown.copy(r), b->doubleBuffer.copy(r));
    EXPECT_EQ(menuPaintCount(), paints);
    menu->hide();
}

TEST(MenuTakeoverOnQt, MenusOpenedWithNoSkinnedFormAndTheSystemMenuLookPlain) {
    kitStartUp();
    auto early = makeMenu();
    early->popup(QPoint(200, 200));  // no skinned form yet
    EXPECT_FALSE(menuWatched(early.get()));
    EXPECT_EQ(grabbed(*early, freePoint(*early)).alpha(), 255);
    early->hide();

    // Made ready before any skinned form (as the main window's menus are, shown with it), it is
    // the kit's once one exists.
    SkinnedForm skinned;
    EXPECT_TRUE(menuWatched(early.get()));
    early->popup(QPoint(200, 200));
    EXPECT_NE(menuBuffers(early.get()), nullptr);
    early->hide();

    QMenu* system = skinned.adaptor->systemMenu();
    system->popup(QPoint(150, 60));
    EXPECT_FALSE(menuWatched(system));
    EXPECT_FALSE(system->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(grabbed(*system, freePoint(*system)).alpha(), 255);
    system->hide();
}

TEST(MenuTakeoverOnQt, AfterTheLastFormClosesANewFormsMenusAreTakenOverAgain) {
    auto watched = std::unique_ptr<QMenu>();
    {
        SkinnedForm first;
        watched = makeMenu();
        watched->popup(QPoint(200, 200));
        EXPECT_NE(menuBuffers(watched.get()), nullptr);
        watched->hide();
    }
    // No skinned form: the watched menu opens plain, and a new menu is not watched at all.
    watched->popup(QPoint(200, 200));
    EXPECT_EQ(menuBuffers(watched.get()), nullptr);
    EXPECT_EQ(grabbed(*watched, freePoint(*watched)).alpha(), 255);
    watched->hide();

    SkinnedForm second;
    const int paints = menuPaintCount();
    watched->popup(QPoint(200, 200));
    EXPECT_NE(menuBuffers(watched.get()), nullptr);
    auto fresh = makeMenu();
    fresh->popup(QPoint(220, 220));
    EXPECT_TRUE(menuWatched(fresh.get()));
    EXPECT_TRUE(nearColour(grabbed(*fresh, freePoint(*fresh)), kMenuWhite));
    EXPECT_EQ(menuPaintCount(), paints + 2);
    watched->hide();
    fresh->hide();
}

TEST(MenuTakeoverOnQt, ATextFieldsContextMenuAndSubmenusAreTakenOverAndFreedWhateverEndsThem) {
    SkinnedForm skinned;
    QLineEdit edit(skinned.form.get());
    std::unique_ptr<QMenu> context(edit.createStandardContextMenu());
    context->popup(QPoint(200, 200));
    EXPECT_TRUE(menuWatched(context.get()));
    EXPECT_NE(menuBuffers(context.get()), nullptr);
    // Destroyed while open: no buffers are left for it.
    QMenu* raw = context.get();
    context.reset();
    EXPECT_EQ(menuBuffers(raw), nullptr);

    auto menu = makeMenu();
    QMenu* sub = menu->addMenu(QStringLiteral("更多"));
    sub->addAction(QStringLiteral("一"));
    menu->popup(QPoint(200, 200));
    const MenuModel model = buildMenuModel(*menu);
    EXPECT_TRUE(model.items.back().submenu);
    sub->popup(QPoint(300, 300));
    EXPECT_TRUE(menuWatched(sub));
    EXPECT_NE(menuBuffers(sub), nullptr);
    // Escape ends it like any other choice.
    QTest::keyClick(sub, Qt::Key_Escape);
    EXPECT_EQ(menuBuffers(sub), nullptr);
    menu->hide();
    EXPECT_EQ(menuBuffers(menu.get()), nullptr);
}

TEST(MenuTakeoverOnQt, APolishTwiceTakesTheMenuOverOnce) {
    SkinnedForm skinned;
    auto menu = makeMenu();
    menu->ensurePolished();
    QApplication::style()->polish(menu.get());
    const int paints = menuPaintCount();
    menu->popup(QPoint(200, 200));
    EXPECT_EQ(menuPaintCount(), paints + 1);
    menu->hide();
}

TEST(MenuTakeoverOnQt, MenuEffectsAreOffWhileSkinnedFormsExistAndComeBackAfter) {
    kitStartUp();
    ASSERT_EQ(skinnedFormCount(), 0);
    const bool general = QApplication::isEffectEnabled(Qt::UI_General);
    const bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    const bool fade = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, true);  // turns animation on too
    ASSERT_TRUE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    ASSERT_TRUE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
    {
        SkinnedForm first;
        SkinnedForm second;
        auto menu = makeMenu();
        menu->popup(QPoint(200, 200));
        EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
        EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
        menu->hide();
        second.form.reset();
        EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));  // one form is left
    }
    EXPECT_TRUE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    EXPECT_TRUE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));

    // With the general switch off the menu effects' own settings are kept all the same: switching
    // it on again afterwards brings them back.
    QApplication::setEffectEnabled(Qt::UI_General, false);
    {
        SkinnedForm form;
    }
    QApplication::setEffectEnabled(Qt::UI_General, true);
    EXPECT_TRUE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    EXPECT_TRUE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, fade);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animate);
    QApplication::setEffectEnabled(Qt::UI_General, general);
}

}  // namespace
}  // namespace skin
