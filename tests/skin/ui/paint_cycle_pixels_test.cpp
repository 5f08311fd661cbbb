// The paint cycle on QImage surfaces: what the window surface shows after repaints, fades, hiding
// and the frame, read as pixels.
#include <gtest/gtest.h>

#include <QColor>

#include "skin/skin.h"
#include "skin/support/fill_item.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FillItem;
using testing::FormFixture;
using testing::FormSetup;

// Reads the window surface, not the composition, so the tests see only what has actually been
// presented.
QColor shown(const QImageSurfaces& s, int x, int y) { return QColor::fromRgba(s.windowSurface().pixel(x, y)); }

// The tolerance of 2 absorbs the rounding that builds up when 8-bit channels are blended several
// times over.
void expectNear(const QColor& c, int r, int g, int b, const char* when) {
    EXPECT_NEAR(c.red(), r, 2) << when;
    EXPECT_NEAR(c.green(), g, 2) << when;
    EXPECT_NEAR(c.blue(), b, 2) << when;
}

// A bare 400 x 300 form whose background and screen are blue.
struct BlueForm {
    explicit BlueForm(int fadeEnabled)
        : form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = fadeEnabled, .surfaces = &surfaces}) {
        // Style 1 leaves the frame out, so the pixels show nothing but the background and the
        // controls.
        form.window().frameStyle = 1;
        surfaces.background().fill(QColor(0, 0, 255));
        presentRect(form.index(), {0, 0, 400, 300}, 1);
    }
    // Declared before form, which keeps a pointer to it: members are destroyed in reverse order,
    // so the surfaces outlive the form.
    QImageSurfaces surfaces{400, 300};
    FormFixture form;
};

TEST(SkinPaintPixels, AFadeBlendsTheNewLookInOverFiveTicks) {
    BlueForm f(1);
    FillItem x(QColor(255, 0, 0));
    x.addToWindow(f.form.handle(), {50, 50, 40, 20}, KindStyledButton, 1, 1);
    x.redraw();
    // With fades on, redraw only starts the fade; the window keeps its old look until the first
    // tick.
    expectNear(shown(f.surfaces, 60, 60), 0, 0, 255, "before the first tick");
    // The values fit mixing red into what the window already shows with weights 1/5, 2/5, 3/5, 4/5
    // and 1. Red goes 0 to 51, then 51 + 0.4 * 204 = 133, then 133 + 0.6 * 122 = 206, and so on.
    // The weights apply to the last result, not to the original blue.
    const int expected[][3] = {{51, 0, 204}, {133, 0, 122}, {206, 0, 49}, {245, 0, 10}, {255, 0, 0}};
    for (const auto& e : expected) {
        f.form.clock().advance(80);
        expectNear(shown(f.surfaces, 60, 60), e[0], e[1], e[2], "a tick");
        expectNear(shown(f.surfaces, 49, 60), 0, 0, 255, "beside the control");
    }
    // The fifth tick shows the final look but leaves the timer running; it is the sixth that stops
    // it.
    EXPECT_TRUE(controlTimerRunning(f.form.handle(), &x));
    f.form.clock().advance(80);
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &x));
    // The control covers x 50 to 89 and y 50 to 69, so this is its last pixel, as (49, 60) was the
    // first one beside it.
    expectNear(shown(f.surfaces, 89, 69), 255, 0, 0, "after the fade");
}

TEST(SkinPaintPixels, ASecondRepaintCompletesTheRunningFadeFirst) {
    BlueForm f(1);
    FillItem x(QColor(255, 0, 0));
    x.addToWindow(f.form.handle(), {50, 50, 40, 20}, KindStyledButton, 1, 1);
    x.redraw();
    // Two ticks of 80, which leaves the fade at its second step.
    f.form.clock().advance(160);
    expectNear(shown(f.surfaces, 60, 60), 133, 0, 122, "halfway");
    x.setColour(QColor(0, 255, 0));
    x.redraw();
    expectNear(shown(f.surfaces, 60, 60), 255, 0, 0, "the red fade completed at once");
    f.form.clock().advance(80);
    // The new fade starts from full red, not from the half-mixed colour: one fifth of green over
    // it gives 0.8 * 255 = 204 red and 51 green.
    expectNear(shown(f.surfaces, 60, 60), 204, 51, 0, "the green fade's first step");
}

TEST(SkinPaintPixels, WithoutFadesTheNewLookIsShownAtOnce) {
    BlueForm f(0);
    FillItem x(QColor(255, 0, 0));
    x.addToWindow(f.form.handle(), {50, 50, 40, 20}, KindStyledButton, 1, 1);
    x.redraw();
    expectNear(shown(f.surfaces, 60, 60), 255, 0, 0, "at once");
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &x));
}

TEST(SkinPaintPixels, AFullPaintHoldsTheScreen) {
    BlueForm f(1);
    FillItem x(QColor(255, 0, 0));
    x.addToWindow(f.form.handle(), {50, 50, 40, 20}, KindStyledButton, 1, 1);
    x.redraw();
    f.form.clock().advance(80);
    f.form.window().fullPaintBusy = 1;
    // The background turns green so that anything presented during the full paint would show at
    // (10, 10).
    f.surfaces.background().fill(QColor(0, 255, 0));
    presentRect(f.form.index(), {0, 0, 400, 300}, 1);
    // Three ticks' worth of time passes while the screen is held. The fade neither advances nor
    // ends.
    f.form.clock().advance(240);
    expectNear(shown(f.surfaces, 60, 60), 51, 0, 204, "the fade waits");
    expectNear(shown(f.surfaces, 10, 10), 0, 0, 255, "nothing presented");
    f.form.window().fullPaintBusy = 0;
    f.form.clock().advance(80);
    // This is the second step, 133, so the ticks that passed during the hold were not counted. Had
    // they been, the fade would be finished by now.
    expectNear(shown(f.surfaces, 60, 60), 133, 0, 122, "the fade goes on");
}

TEST(SkinPaintPixels, NeighboursAreRedrawnUnderTheControlsClip) {
    BlueForm f(0);
    FillItem below(QColor(0, 255, 0)), x(QColor(255, 0, 0)), above(QColor(0, 0, 0));
    // Controls added later lie on top. The areas overlap in part: below covers 0 to 99, x 50 to
    // 149 and above 120 to 169 on both axes.
    below.addToWindow(f.form.handle(), {0, 0, 100, 100}, KindStyledButton, 1, 1);
    x.addToWindow(f.form.handle(), {50, 50, 100, 100}, KindStyledButton, 1, 1);
    above.addToWindow(f.form.handle(), {120, 120, 50, 50}, KindStyledButton, 1, 1);
    presentRect(f.form.index(), {0, 0, 400, 300}, 1);
    // Setting the colour repaints nothing by itself. The magenta can reach the window only where
    // the redraw of x draws this neighbour again, which is up to 149; (160, 160) keeps the old
    // black.
    above.setColour(QColor(255, 0, 255));
    x.redraw();
    expectNear(shown(f.surfaces, 75, 75), 255, 0, 0, "the control");
    expectNear(shown(f.surfaces, 25, 25), 0, 255, 0, "below it, outside its area");
    expectNear(shown(f.surfaces, 130, 130), 255, 0, 255, "above it, inside its area");
    expectNear(shown(f.surfaces, 160, 160), 0, 0, 0, "above it, outside its area: untouched");

    x.visible(0);
    expectNear(shown(f.surfaces, 75, 75), 0, 255, 0, "hidden: what lay below");
    // (110, 110) lies past the end of below at 99 and before the start of above at 120, so hiding
    // x uncovers the bare background there.
    expectNear(shown(f.surfaces, 110, 110), 0, 0, 255, "hidden: the background");
    EXPECT_TRUE(x.remove());
    below.remove();
    expectNear(shown(f.surfaces, 25, 25), 0, 0, 255, "removed");
}

TEST(SkinPaintPixels, TheFrameIsRedrawnOnlyWithinTheArea) {
    QImageSurfaces surfaces(400, 300);
    FormFixture form(FormSetup{.captionButtons = 0, .captionIcon = false, .surfaces = &surfaces});
    form.window().frameStyle = 1;
    surfaces.background().fill(QColor(255, 255, 255));
    presentRect(form.index(), {0, 0, 400, 300}, 1);  // white, no frame yet
    // The frame is switched on without presenting again, so it can appear only where the next
    // redraw reaches.
    form.window().frameStyle = 0;
    FillItem x(QColor(255, 255, 255));
    // The area covers rows 100 to 119, so rows 99 and 120 are the nearest ones outside it. The
    // control is as white as the background, so a dark pixel can come only from the frame.
    x.addToWindow(form.handle(), {4, 100, 20, 20}, KindStyledButton, 1, 1);
    x.redraw();
    const QColor onFrame = shown(surfaces, 5, 110);
    EXPECT_LT(onFrame.red(), 200);  // the dark outer line over the white control
    expectNear(shown(surfaces, 5, 99), 255, 255, 255, "above the area");
    expectNear(shown(surfaces, 5, 120), 255, 255, 255, "below the area");
    expectNear(shown(surfaces, 8, 110), 255, 255, 255, "inside the frame");
}

TEST(SkinPaintPixels, SurfacesGrowAndReportWhatTheyShow) {
    QImageSurfaces surfaces(100, 80);
    std::vector<QRect> shownRects;
    surfaces.setOnShow([&](const QRect& r) { shownRects.push_back(r); });
    surfaces.copyRect(Surface::Composition, Surface::Window, {10, 20, 30, 40});
    surfaces.blendRect(Surface::Window, {90, 70, 30, 30}, 128);
    // The blend asked for 30 x 30 at (90, 70), but on a 100 x 80 surface only 10 x 10 of it fits.
    // The callback gets the clipped rectangle.
    EXPECT_EQ(shownRects, (std::vector<QRect>{QRect(10, 20, 30, 40), QRect(90, 70, 10, 10)}));

    surfaces.background().fill(QColor(1, 2, 3));
    // Gives the composition a known colour, so that the read at its old corner (99, 79) proves
    // that growing keeps the contents.
    surfaces.copyRect(Surface::Background, Surface::Composition, {0, 0, 100, 80});
    surfaces.resize(200, 50);
    EXPECT_EQ(surfaces.windowSurface().size(), QSize(200, 50));
    // Each side grows on its own: the width follows 100 to 200, while the height stays at 80
    // although only 50 was asked for.
    EXPECT_EQ(surfaces.composition().size(), QSize(200, 80));  // grows, never shrinks
    EXPECT_EQ(QColor::fromRgba(surfaces.pixel(Surface::Composition, 99, 79)), QColor(1, 2, 3));
    surfaces.resize(50, 40);
    EXPECT_EQ(surfaces.composition().size(), QSize(200, 80));
    EXPECT_EQ(surfaces.background().size(), QSize(50, 40));
    // (60, 10) was inside the 200 x 50 background before it shrank to 50 x 40. Reads outside a
    // surface, negative ones included, give 0.
    EXPECT_EQ(surfaces.pixel(Surface::Background, 60, 10), 0u);
    EXPECT_EQ(surfaces.pixel(Surface::Window, -1, 0), 0u);

    int pushedW = 0, pushedH = 0;
    surfaces.setOnPushLayer([&](int w, int h) { pushedW = w, pushedH = h; });
    surfaces.pushLayer(50, 40);
    EXPECT_EQ(pushedW, 50);
    EXPECT_EQ(pushedH, 40);
}

TEST(SkinPaintPixels, TheClipStaysAcrossThePaintersReopening) {
    QImageSurfaces surfaces(100, 100);
    surfaces.setCompositionClip({10, 10, 20, 20});
    surfaces.compositionPainter().fillRect(QRect(0, 0, 100, 100), QColor(255, 0, 0));
    surfaces.copyRect(Surface::Background, Surface::Composition, {50, 50, 10, 10});  // closes the painter
    // The clip covers 10 to 29 on both axes and is not set again here. If the reopened painter had
    // lost it, this fill would turn (5, 5) and (55, 55) green as well.
    surfaces.compositionPainter().fillRect(QRect(0, 0, 100, 100), QColor(0, 255, 0));
    surfaces.resetCompositionClip();
    EXPECT_EQ(QColor::fromRgba(surfaces.pixel(Surface::Composition, 15, 15)), QColor(0, 255, 0));
    EXPECT_EQ(surfaces.pixel(Surface::Composition, 5, 5), 0u);
    EXPECT_EQ(surfaces.pixel(Surface::Composition, 55, 55), 0u);
}

}  // namespace
}  // namespace skin
