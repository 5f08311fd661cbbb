// Controls that fade in while a neighbour overlapping them paints or moves away: the fades share
// the form's composition, so whatever the order, once every timer has run out the window surface
// must show each control whole at its final look, the same as a fresh recomposition of the form.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "skin/skin.h"
#include "skin/support/form_fixture.h"
#include "skin/support/png_bytes.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;
using testing::pngOf;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A bare form on QImage surfaces with fades on, its dark background already on the screen.
struct FadingPixelForm {
    FadingPixelForm()
        : form(FormSetup{.width = kWidth, .height = kHeight, .captionButtons = 0, .captionIcon = false,
                         .fadeEnabled = 1, .surfaces = &surfaces}) {
        kitStartUp();
        form.window().frameStyle = 1;
        form.window().width = kWidth;
        form.window().height = kHeight;
        surfaces.background().fill(QColor(20, 30, 60));
        presentRect(form.index(), {0, 0, kWidth, kHeight}, 1);
    }
    QImage shownForm() const { return surfaces.windowSurface().copy(0, 0, kWidth, kHeight); }
    // Long enough for every kind's fade, from its lowest start, to run out.
    void runOutFades() {
        for (int i = 0; i < 12; ++i)
            form.clock().advance(80);
    }
    QImageSurfaces surfaces{kWidth, kHeight};
    FormFixture form;
};

// A picture tile, as the main window's module and panel tiles are.
std::unique_ptr<SkinItem> makeTile(FormHandle form, const RectF& r, QColor picture) {
    auto tile = std::make_unique<ImageButtonItem>();
    ImageButtonOptions o;
    o.imageBytes = pngOf(static_cast<int>(r.width) - 8, 24, picture);
    o.verticalLayout = 1;
    o.textColour = argb(0xFFFFFF, 200);
    o.fontSize = 16.0f;
    tile->create(form, "商品管理", static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                 static_cast<int>(r.height), o);
    return tile;
}

using Maker = std::function<std::unique_ptr<SkinItem>(FormHandle, const RectF&)>;

struct FadingKind {
    const char* name;
    Maker make;
};

const FadingKind kFadingKinds[] = {
    {"image button", [](FormHandle f, const RectF& r) { return makeTile(f, r, QColor(220, 40, 40)); }},
    {"styled button",
     [](FormHandle f, const RectF& r) {
         auto b = std::make_unique<StyledButtonItem>();
         b->create(f, "确定", static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                   static_cast<int>(r.height));
         return std::unique_ptr<SkinItem>(std::move(b));
     }},
    {"check box",
     [](FormHandle f, const RectF& r) {
         auto b = std::make_unique<CheckBoxItem>();
         b->create(f, "记住密码", static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                   static_cast<int>(r.height), 1, {.textColour = argb(0xFFFFFF, 240)});
         return std::unique_ptr<SkinItem>(std::move(b));
     }},
    {"scroll bar",
     [](FormHandle f, const RectF& r) {
         auto b = std::make_unique<ScrollBarItem>();
         b->create(f, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                   static_cast<int>(r.height), 1);
         return std::unique_ptr<SkinItem>(std::move(b));
     }},
};

// How the neighbour meets the fading control: made on top of its left edge and moved away at once
// (the main window's panel tiles, made piled and laid out later), made beside it sharing an edge,
// or the fading control itself moved out from under the neighbour.
enum class Meeting { NeighbourMadeOverThenMovedAway, NeighbourMadeAdjacent, FaderMovedFromUnder };

const Meeting kMeetings[] = {Meeting::NeighbourMadeOverThenMovedAway, Meeting::NeighbourMadeAdjacent,
                             Meeting::FaderMovedFromUnder};

bool differsFromBackground(const QImage& shown, const QImage& background, const RectF& r) {
    for (int y = static_cast<int>(r.top); y < static_cast<int>(r.top + r.height); ++y)
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.left + r.width); ++x)
            if (shown.pixel(x, y) != background.pixel(x, y))
                return true;
    return false;
}

TEST(FadingNeighbours, EveryControlEndsShownWholeAtItsFinalLook) {
    const RectF faderAt{200, 90, 80, 92};
    for (const FadingKind& kind : kFadingKinds) {
        for (Meeting meeting : kMeetings) {
            SCOPED_TRACE(std::string(kind.name) + ", meeting " + std::to_string(static_cast<int>(meeting)));
            FadingPixelForm f;
            std::unique_ptr<SkinItem> fader = kind.make(f.form.handle(), faderAt);
            ASSERT_TRUE(fader->isAdded());
            std::unique_ptr<SkinItem> neighbour;
            switch (meeting) {
            case Meeting::NeighbourMadeOverThenMovedAway:
                // Overlapping the fader's left 10 pixels, on top of it, while its first fade runs.
                neighbour = makeTile(f.form.handle(), {110, 110, 100, 58}, QColor(40, 200, 40));
                f.form.clock().advance(80);
                neighbour->move(60, 200);
                break;
            case Meeting::NeighbourMadeAdjacent:
                neighbour = makeTile(f.form.handle(), {100, 90, 100, 92}, QColor(40, 200, 40));
                break;
            case Meeting::FaderMovedFromUnder:
                neighbour = makeTile(f.form.handle(), {110, 110, 100, 58}, QColor(40, 200, 40));
                f.form.clock().advance(80);
                fader->move(220, 120);
                break;
            }
            f.runOutFades();
            const QImage settled = f.shownForm();
            EXPECT_TRUE(differsFromBackground(settled, f.surfaces.background(), fader->bounds()));
            EXPECT_TRUE(differsFromBackground(settled, f.surfaces.background(), neighbour->bounds()));
            // Recomposed and shown at once: nothing may change on the screen.
            presentRect(f.form.index(), {0, 0, kWidth, kHeight}, 1);
            EXPECT_TRUE(settled == f.shownForm()) << "the screen lacked part of a control's final look";
            EXPECT_FALSE(controlTimerRunning(f.form.handle(), fader.get()));
        }
    }
}

}  // namespace
}  // namespace skin
