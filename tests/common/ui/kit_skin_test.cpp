// A drawn surface skins its window through the kit: frameless, the caption buttons the kit's own
// and acting on the window, pictures drawn by the kit, clicks and sizes reaching the callbacks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "common/ui/kit_facade.h"

namespace {

static_assert(static_cast<int>(common::KitKind::Picture) == 4);
static_assert(static_cast<int>(common::KitKind::CheckBox) == 10);
static_assert(static_cast<int>(common::KitKind::Round) == 11);
static_assert(static_cast<int>(common::KitKind::Tab) == 13);

struct Skinned {
    Skinned(const common::KitAttachOptions& options) : window(std::make_unique<QWidget>()) {
        window->resize(600, 400);
        kit = new common::KitSurface(window.get());
        kit->setClickCallback([this](int id, int value, common::KitKind kind) { clicks.emplace_back(id, value, kind); });
        kit->setResizeCallback([this](int w, int h) { sizes.emplace_back(w, h); });
        kit->attach("", options);
    }
    std::unique_ptr<QWidget> window;
    common::KitSurface* kit = nullptr;
    std::vector<std::tuple<int, int, common::KitKind>> clicks;
    std::vector<std::pair<int, int>> sizes;
};

TEST(KitSkin, CaptionButtonsAreTheKitsAndActOnTheWindow) {
    Skinned s({.colour = 0xFFFFFF, .captionMask = common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise});
    EXPECT_TRUE(s.kit->attached());
    EXPECT_TRUE(s.window->windowFlags().testFlag(Qt::FramelessWindowHint));
    const int close = s.kit->captionButtonId(common::kCaptionClose);
    const int maximise = s.kit->captionButtonId(common::kCaptionMaximise);
    ASSERT_NE(close, 0);
    ASSERT_NE(maximise, 0);
    EXPECT_EQ(s.kit->captionButtonFlag(close), common::kCaptionClose);
    EXPECT_EQ(s.kit->captionButtonFlag(maximise), common::kCaptionMaximise);
    EXPECT_EQ(s.kit->captionButtonId(common::kCaptionAbout), 0);

    s.window->show();
    s.kit->emitClick(maximise);
    ASSERT_EQ(s.clicks.size(), 1u);
    EXPECT_EQ(s.clicks[0], std::make_tuple(maximise, 0, common::KitKind::CaptionButton));
    QApplication::processEvents();
    EXPECT_TRUE(s.window->isMaximized());
    s.kit->emitClick(close);
    EXPECT_TRUE(s.window->isVisible());  // the close is posted
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(s.window->isVisible());
    EXPECT_FALSE(s.kit->attached());
}

TEST(KitSkin, ProgramCaptionButtonsOnlyReachTheCallback) {
    Skinned s({.colour = 0, .captionMask = common::kCaptionAll, .stretchBackground = 1});
    s.window->show();
    const int skinButton = s.kit->captionButtonId(common::kCaptionBackground);
    s.kit->emitClick(skinButton);
    QApplication::processEvents();
    ASSERT_EQ(s.clicks.size(), 1u);
    EXPECT_EQ(std::get<0>(s.clicks[0]), skinButton);
    EXPECT_TRUE(s.window->isVisible());
    EXPECT_FALSE(s.window->isMaximized());
}

TEST(KitSkin, PicturesAreKitPictures) {
    Skinned s({.captionMask = common::kCaptionClose});
    const int id = s.kit->createPicture("header", {0, 32, 200, 60}, "");
    EXPECT_EQ(s.kit->findItem("header"), id);
    EXPECT_TRUE(s.kit->visible(id));
    s.kit->move(id, {0, 32, 300, 60});
    EXPECT_EQ(s.kit->rect(id).w, 300);
    s.kit->setVisible(id, false);
    EXPECT_FALSE(s.kit->visible(id));
    s.kit->setVisible(id, true);
    s.kit->emitClick(id);
    ASSERT_EQ(s.clicks.size(), 1u);
    EXPECT_EQ(s.clicks[0], std::make_tuple(id, 0, common::KitKind::Picture));
}

void leftClick(QWidget* window, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &e);
    }
}

TEST(KitSkin, APictureStaysDisabledWhenTheWindowIsSkinnedAgain) {
    Skinned s({.captionMask = common::kCaptionClose});
    s.window->show();
    const int id = s.kit->createPicture("header", {0, 32, 200, 60}, "");
    s.kit->setDisabled(id, true);
    // Closed and shown again: the window object and its pictures are made anew.
    s.kit->emitClick(s.kit->captionButtonId(common::kCaptionClose));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(s.kit->attached());
    s.window->show();
    ASSERT_TRUE(s.kit->attached());
    s.clicks.clear();
    leftClick(s.window.get(), {100, 60});
    EXPECT_TRUE(s.clicks.empty());
    s.kit->setDisabled(id, false);
    leftClick(s.window.get(), {100, 60});
    ASSERT_EQ(s.clicks.size(), 1u);
    EXPECT_EQ(s.clicks[0], std::make_tuple(id, 0, common::KitKind::Picture));
}

TEST(KitSkin, ResizesReachTheCallbackOnce) {
    Skinned s({.captionMask = common::kCaptionClose});
    s.window->show();
    s.sizes.clear();
    s.window->resize(640, 420);
    EXPECT_EQ(s.sizes, (std::vector<std::pair<int, int>>{{640, 420}}));
}

TEST(KitSkin, EachWindowHasItsOwnSkin) {
    Skinned a({.captionMask = common::kCaptionClose});
    Skinned b({.captionMask = common::kCaptionClose | common::kCaptionMinimise});
    a.window->show();
    b.window->show();
    b.kit->emitClick(b.kit->captionButtonId(common::kCaptionClose));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(a.kit->attached());
    EXPECT_FALSE(b.kit->attached());
    EXPECT_TRUE(a.window->isVisible());
}

}  // namespace

namespace {

// The widest difference of a row's colours across a window's picture, its edges left out.
int rowSpread(const QImage& shown, int y) {
    const QColor first = shown.pixelColor(12, y);
    int spread = 0;
    for (int x = 12; x < shown.width() - 12; ++x) {
        const QColor p = shown.pixelColor(x, y);
        spread = std::max({spread, std::abs(p.red() - first.red()), std::abs(p.green() - first.green()),
                           std::abs(p.blue() - first.blue())});
    }
    return spread;
}

}  // namespace

// Without a skin picture a window is filled by the skin's gradient out to its right edge at every
// width, also once it grows to a screen's size: no faded band or flat colour past the picture's
// edge, each row one colour across.
TEST(KitSkin, TheGradientForAMissingPictureReachesTheRightEdgeAtEveryWidth) {
    for (const QSize size : {QSize(400, 300), QSize(800, 493), QSize(1280, 800)}) {
        QWidget window;
        window.resize(size);
        auto* kit = new common::KitSurface(&window);
        kit->attach("", {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
        window.show();
        QApplication::processEvents();
        const QImage shown = window.grab().toImage();
        for (const int y : {size.height() / 4, size.height() / 2})
            EXPECT_LE(rowSpread(shown, y), 4) << size.width() << " x " << size.height() << ", row " << y;
    }
    QWidget window;
    window.resize(600, 400);
    auto* kit = new common::KitSurface(&window);
    kit->attach("", {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
    window.show();
    QApplication::processEvents();
    window.resize(1280, 760);
    QApplication::processEvents();
    const QImage shown = window.grab().toImage();
    ASSERT_EQ(shown.width(), 1280);
    EXPECT_LE(rowSpread(shown, 300), 4) << "grown to 1280 wide";
}

namespace {

double lightness(const QImage& shown, int x, int y) { return shown.pixelColor(x, y).lightnessF(); }

}  // namespace

// The gradient's light foot belongs to a window of its own 600 rows, where the status captions
// stand on it. A taller window, opened so or grown to it, shows no light stripe across its
// middle: it stays dark from the top down to where the picture's foot fades into the window's
// colour.
TEST(KitSkin, TheGradientForAMissingPictureShowsNoLightStripeInATallWindow) {
    {
        QWidget window;
        window.resize(800, 600);
        auto* kit = new common::KitSurface(&window);
        kit->attach("", {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
        window.show();
        QApplication::processEvents();
        const QImage shown = window.grab().toImage();
        EXPECT_GT(lightness(shown, 400, 590), 0.8) << "the main window's foot stays light";
        EXPECT_LT(lightness(shown, 400, 300), 0.3);
    }
    {
        // Stretched over a taller window, the gradient keeps its light foot at the window's foot.
        QWidget window;
        window.resize(1024, 740);
        auto* kit = new common::KitSurface(&window);
        kit->attach("", {.colour = 0x1C3A60, .captionMask = common::kCaptionClose, .stretchBackground = 1});
        window.show();
        QApplication::processEvents();
        const QImage shown = window.grab().toImage();
        EXPECT_GT(lightness(shown, 500, 725), 0.8) << "stretched";
        EXPECT_LT(lightness(shown, 500, 560), 0.3) << "stretched";
    }
    for (const bool grown : {false, true}) {
        QWidget window;
        window.resize(grown ? QSize(800, 600) : QSize(1024, 740));
        auto* kit = new common::KitSurface(&window);
        kit->attach("", {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
        window.show();
        QApplication::processEvents();
        if (grown) {
            window.resize(1024, 740);
            QApplication::processEvents();
        }
        const QImage shown = window.grab().toImage();
        ASSERT_EQ(shown.height(), 740);
        for (int y = 40; y < 640; y += 10)
            EXPECT_LT(lightness(shown, 500, y), 0.3) << (grown ? "grown, " : "") << "row " << y;
    }
}
