// The check box and the round item on QImage surfaces: the tick, the dot and the hover outline as
// pixels on a white form, the caption going out in the control's font and colour, and the font a
// control made for itself released when it leaves the form.
#include <gtest/gtest.h>

#include <QColor>
#include <vector>

#include "skin/skin.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;

// A bare 500 x 320 form whose background and screen are white.
struct WhiteForm {
    WhiteForm()
        : form(FormSetup{.width = 500, .height = 320, .captionButtons = 0, .captionIcon = false, .surfaces = &surfaces}) {
        kitStartUp();
        form.window().frameStyle = 1;
        surfaces.background().fill(Qt::white);
        presentRect(form.index(), {0, 0, 500, 320}, 1);
    }
    QColor shown(int x, int y) const { return QColor::fromRgba(surfaces.windowSurface().pixel(x, y)); }
    QImageSurfaces surfaces{500, 320};
    FormFixture form;
};

void expectNear(const QColor& c, int r, int g, int b, int tolerance, const char* what) {
    EXPECT_NEAR(c.red(), r, tolerance) << what;
    EXPECT_NEAR(c.green(), g, tolerance) << what;
    EXPECT_NEAR(c.blue(), b, tolerance) << what;
}

// Captures the captions drawn, with their rectangle, font and colour.
struct CaptionSpy {
    struct Drawn {
        QString text;
        QRectF rect;
        QFont font;
        std::uint32_t colour;
    };
    CaptionSpy() {
        TextSeams seams;
        seams.draw = [this](QPainter&, const QString& t, const QFont& f, const StringFormat&, const QRectF& r,
                            std::uint32_t c) { drawn.push_back({t, r, f, c}); };
        old = setTextSeams(seams);
    }
    ~CaptionSpy() { setTextSeams(old); }
    std::vector<Drawn> drawn;
    TextSeams old;
};

TEST(CheckKindsPixels, TheCheckedBoxShowsTheGreenTickAndTheMouseTheLightBlueOutline) {
    WhiteForm f;
    CheckBoxItem box;
    box.create(f.form.handle(), "记住密码", 20, 272, 460, 22, 0, {.textColour = argb(0x000000, 240)});
    expectNear(f.shown(28, 284), 255, 255, 255, 3, "unchecked: the white box");
    box.checked(1);
    expectNear(f.shown(28, 284), 0x3B, 0xA1, 0x17, 6, "checked: the tick");
    // The outline for the mouse lies on the box's left edge, which a plain paint leaves white.
    expectNear(f.shown(22, 282), 255, 255, 255, 3, "a paint for message 15: no light-blue outline");
    const int i = f.form.window().itemIndexOf(&box);
    sendItemMessage(f.form.index(), i, ItemMouseMoveMessage, 0, 0, PresentSelf);
    const QColor hover = f.shown(22, 282);
    EXPECT_LT(hover.red(), 200) << "a mouse move draws the light-blue outline";
    EXPECT_GT(hover.blue(), hover.red() + 50);
    sendItemMessage(f.form.index(), i, ItemPaintMessage, 0, PaintMouseLeft, PresentSelf);
    expectNear(f.shown(22, 282), 255, 255, 255, 3, "gone when the mouse leaves");
    box.partlyChecked(1);
    expectNear(f.shown(29, 282), 0x3B, 0xA1, 0x17, 6, "the third state's square");
}

TEST(CheckKindsPixels, TheCheckedRoundItemShowsTheGreenDotAndTheRingOnlyForTheMouse) {
    WhiteForm f;
    RoundItem round;
    round.create(f.form.handle(), "自动编号", 232, 80, 152, 16);
    expectNear(f.shown(241, 87), 255, 255, 255, 3, "unchecked: the white disc");
    round.checked(1);
    expectNear(f.shown(241, 87), 0x3B, 0xA1, 0x17, 6, "checked: the dot");
    // The ring lies on the circle's left edge, a pixel left of the disc.
    const QColor plain = f.shown(233, 87);
    sendItemMessage(f.form.index(), f.form.window().itemIndexOf(&round), ItemMouseMoveMessage, 0, 0, PresentSelf);
    const QColor ring = f.shown(233, 87);
    EXPECT_GT(plain.red(), 240) << "no ring on a plain paint";
    EXPECT_LT(ring.red(), plain.red() - 40) << "a mouse move draws the ring";
    EXPECT_GT(ring.blue(), ring.red() + 40);
}

TEST(CheckKindsText, TheCaptionGoesInItsRectangleInTheDefaultOrItsOwnFont) {
    WhiteForm f;
    CaptionSpy spy;
    CheckBoxItem plain;
    plain.create(f.form.handle(), "plain", 20, 100, 200, 22);
    ASSERT_EQ(spy.drawn.size(), 1u);
    EXPECT_EQ(spy.drawn[0].colour, 0xD2000000u);
    EXPECT_FALSE(plain.ownsFont());
    ASSERT_TRUE(kit().defaultFont);
    EXPECT_EQ(spy.drawn[0].font, *kit().defaultFont);
    EXPECT_TRUE(QRectF(40, 102, 178, 18).contains(spy.drawn[0].rect)) << "inside the caption rectangle";

    RoundItem bold;
    bold.create(f.form.handle(), "bold", 20, 140, 200, 16, 0, {}, {}, {std::nullopt, 16.0f, 1});
    EXPECT_TRUE(bold.ownsFont());
    EXPECT_TRUE(bold.font().bold());
    EXPECT_EQ(bold.font().pixelSize(), 16);
    bold.remove();
    EXPECT_FALSE(bold.ownsFont()) << "its own font goes with its record";
    plain.visible(0);
    plain.remove();
    EXPECT_TRUE(kit().defaultFont) << "the default font is never released";
}

}  // namespace
}  // namespace skin
