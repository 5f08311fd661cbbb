// The text button, image button and styled button on a form: what they draw and where (captions
// through the text seams, outlines and pictures as pixels), their looks over a stream of mouse
// messages from the form's own mouse handling, their fades on the manual clock, their accelerators,
// and what they let go of when they leave the form.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "skin/support/fake_host.h"
#include "skin/support/form_fixture.h"
#include "skin/support/png_bytes.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;
using testing::linesOf;
using testing::pngOf;

// A fixed text height lets the expected caption tops be worked out by hand: in a box 30 high the
// text starts (30 - 16) / 2 = 7 below the top.
constexpr double kMeasuredHeight = 16;

struct DrawnText {
    QString text;
    QRectF rect;
    std::uint32_t colour = 0;
    QFont font;
    int flags = 0;
};

// Captions as the kinds hand them to the text drawing, measured at a fixed height.
struct CaptionRecorder {
    std::vector<DrawnText> drawn;
    TextSeams old;
    // Installs both seams and keeps the previous ones for the destructor. The draw seam captures
    // this, so the recorder has to stay where it was built for as long as the seams are in place.
    CaptionRecorder() {
        TextSeams seams;
        seams.measure = [](QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF&) {
            // The text and font are ignored, so the expected positions do not depend on the fonts
            // of the machine.
            return QRectF(0, 0, 40, kMeasuredHeight);
        };
        seams.draw = [this](QPainter&, const QString& text, const QFont& font, const StringFormat& f,
                            const QRectF& r, std::uint32_t c) { drawn.push_back({text, r, c, font, f.flags}); };
        old = setTextSeams(seams);
    }
    ~CaptionRecorder() { setTextSeams(old); }
    // Needs at least one recorded caption, since back() on an empty vector is undefined.
    const DrawnText& last() const { return drawn.back(); }
};

// A bare form on QImage surfaces, its background white (or the colour given) and shown.
struct PaintedForm {
    explicit PaintedForm(int fadeEnabled = 0, QColor background = Qt::white, int width = 400, int height = 300)
        : surfaces(width, height),
          form(FormSetup{.width = width, .height = height, .captionButtons = 0, .captionIcon = false,
                         .fadeEnabled = fadeEnabled, .surfaces = &surfaces}) {
        kitStartUp();
        form.window().frameStyle = 1;
        form.window().width = width;
        form.window().height = height;
        surfaces.background().fill(background);
        presentRect(form.index(), {0, 0, static_cast<float>(width), static_cast<float>(height)}, 1);
    }
    // Reads the window surface, not the composition, so a test sees only what has been presented.
    QColor shown(int x, int y) const { return QColor::fromRgba(surfaces.windowSurface().pixel(x, y)); }
    void mouse(int message, int x, int y) { form.window().handleMessage(message, 0, packPoint(x, y)); }
    // Declared before form so that it is built first and destroyed last: the form's window holds a
    // pointer to it.
    QImageSurfaces surfaces;
    FormFixture form;
};

// A recording form with fades on: the blends its controls' timers make.
struct FadingForm {
    // No surfaces are given, so the fixture makes its recording ones. These tests read log lines
    // instead of pixels.
    FadingForm() : form(FormSetup{.captionButtons = 0, .captionIcon = false, .fadeEnabled = 1}) {
        kitStartUp();
        form.window().width = 400;
        form.window().height = 300;
    }
    void mouse(int message, int x, int y) { form.window().handleMessage(message, 0, packPoint(x, y)); }
    // The alphas blended onto the window over the ticks, and whether the timer still runs after them.
    std::vector<int> ticks(int n) {
        // Drops the lines of earlier paints, so that only blends made while the clock advances are
        // counted.
        form.clearLog();
        std::vector<int> alphas;
        for (int i = 0; i < n; ++i) {
            form.clock().advance(80);
            // The alpha is the last word of the line: "blend window 100,100,80,92 255" gives 255.
            // Clearing the log after each round keeps a blend from being read twice.
            for (const std::string& line : linesOf(form.log(), "blend window"))
                alphas.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
            form.clearLog();
        }
        return alphas;
    }
    FormFixture form;
};

// The limits leave room for blended edges but still reject white, whose green and blue are 255.
bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

// ---- Image button ----------------------------------------------------------------------------

TEST(ImageButtonItem, PictureAndCaptionFollowTheLayoutAndMoveWhenPressed) {
    PaintedForm f;
    CaptionRecorder captions;
    ImageButtonItem tile;
    ImageButtonOptions o;
    o.imageBytes = pngOf(20, 40, Qt::red);
    o.verticalLayout = 1;
    ASSERT_NE(tile.create(f.form.handle(), "商品", 100, 200, 94, 80, o), 0);
    // The 20 x 40 picture centred in (104, 204, 86, 40); the caption in (104, 246, 86, 30).
    EXPECT_TRUE(isRed(f.shown(137, 204)));
    // Centring puts the left edge at 104 + (86 - 20) / 2 = 137, so the picture covers columns 137
    // to 156 and rows 204 to 243. This is its last pixel, and the two checks after it look one
    // column outside on either side.
    EXPECT_TRUE(isRed(f.shown(156, 243)));
    EXPECT_FALSE(isRed(f.shown(136, 204)));
    EXPECT_FALSE(isRed(f.shown(157, 204)));
    // The caption's top is 246 + (30 - 16) / 2 = 253.
    EXPECT_EQ(captions.last().rect, QRectF(104, 253, 86, kMeasuredHeight));
    EXPECT_TRUE(captions.last().flags & Qt::AlignHCenter);

    f.mouse(WindowMouseMoveMessage, 120, 220);
    f.mouse(WindowLeftDownMessage, 120, 220);
    EXPECT_EQ(tile.kindFields.lastMessage, ItemLeftDownMessage);
    // The pressed look moves picture and caption by one pixel right and down: the corner goes from
    // (137, 204) to (138, 205), and the caption from (104, 253) to (105, 254).
    EXPECT_TRUE(isRed(f.shown(138, 205)));
    EXPECT_FALSE(isRed(f.shown(137, 204)));
    EXPECT_EQ(captions.last().rect, QRectF(105, 254, 86, kMeasuredHeight));
    // The outlines do not move: the outer one still lies on the rectangle's top row, in the
    // pressed row's black at 80 over white.
    EXPECT_LT(f.shown(147, 200).red(), 235);
    // Row 199 is just above the control, whose top is 200, so the background has to show there
    // unchanged.
    EXPECT_EQ(f.shown(147, 199), QColor(Qt::white));

    f.mouse(WindowLeftUpMessage, 120, 220);
    // A larger picture is centred where the first one was laid out (overhanging it, within the
    // control's rectangle); the caption stays.
    tile.setImage(pngOf(30, 50, Qt::red));
    // Centred on the old 20 x 40 place, the 30 x 50 picture starts at column 137 - 5 = 132 and row
    // 204 - 5 = 199, so its last row is 248. The next two checks look just left of it and just
    // below it.
    EXPECT_TRUE(isRed(f.shown(132, 248)));
    EXPECT_FALSE(isRed(f.shown(131, 248)));
    EXPECT_FALSE(isRed(f.shown(132, 249)));
    EXPECT_EQ(captions.last().rect, QRectF(104, 253, 86, kMeasuredHeight));
    // The layout keeps the first picture's height of 40, not the new 50, which agrees with the
    // caption staying at 253.
    EXPECT_EQ(tile.kindFields.imageHeight, 40);
}

TEST(ImageButtonItem, HoverAndNormalFadeInOnTheClockAndShowAtOnceWithoutFades) {
    FadingForm f;
    ImageButtonItem tile;
    tile.create(f.form.handle(), "模块", 100, 100, 80, 92);
    f.ticks(6);  // the first paint's fade runs out
    f.mouse(WindowMouseMoveMessage, 120, 120);
    // The level rises by 51 a tick, so hover is complete after two. The timer is still running
    // then: the third tick blends nothing and stops it, and fadeAlpha is back at 0.
    EXPECT_EQ(f.ticks(2), (std::vector<int>{204, 255}));
    EXPECT_TRUE(controlTimerRunning(f.form.handle(), &tile));
    EXPECT_EQ(f.ticks(1), std::vector<int>{});
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &tile));
    EXPECT_EQ(tile.kindFields.fadeAlpha, 0);

    f.form.window().handleMessage(WindowMouseLeaveMessage, 0, 0);
    // Going back to normal begins lower than hover does, so it takes four ticks: 102, 153, 204,
    // 255.
    EXPECT_EQ(f.ticks(4), (std::vector<int>{102, 153, 204, 255}));
    EXPECT_EQ(f.ticks(1), std::vector<int>{});
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &tile));

    // Disabled, the look starts at 204.
    tile.disabled(1);
    // One step from 204 gives 255, and the second tick adds no blend.
    EXPECT_EQ(f.ticks(2), std::vector<int>{255});

    // Fades off: every look is on the screen at once and no timer starts.
    f.form.window().record.fadeEnabled = 0;
    tile.disabled(0);
    f.form.clearLog();
    // The mouse left the form earlier, so this move enters the button anew and brings up the hover
    // look.
    f.mouse(WindowMouseMoveMessage, 121, 121);
    EXPECT_EQ(linesOf(f.form.log(), "blend window").back(), "blend window 100,100,80,92 255");
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &tile));
}

TEST(ImageButtonItem, AutoColourAlternateColoursAndTheAcceleratorOfItsCaption) {
    PaintedForm f(0, QColor(20, 20, 40));
    CaptionRecorder captions;
    ImageButtonItem tile;
    ImageButtonOptions o;
    o.textColour = 0xC8000000;
    tile.create(f.form.handle(), "&Open", 16, 70, 80, 40, o);
    // The left edge is the button's 16 plus an inset of 4.
    EXPECT_EQ(captions.last().rect.left(), 20);  // no picture: the whole inset
    EXPECT_EQ(captions.last().colour, 0xC8000000u);
    // On the dark background the automatic colour turns black into white and keeps the alpha:
    // 0xC8000000 becomes 0xC8FFFFFF. Switching it off again does not bring the black back.
    tile.autoTextColour(1);
    tile.redraw();
    EXPECT_EQ(captions.last().colour, 0xC8FFFFFFu);
    tile.autoTextColour(0);
    tile.redraw();
    EXPECT_EQ(captions.last().colour, 0xC8FFFFFFu);

    // Counting from here shows that passing 0 paints nothing and passing 1 paints exactly once.
    const std::size_t paints = captions.drawn.size();
    tile.alternateColours(0);
    EXPECT_EQ(captions.drawn.size(), paints);
    tile.alternateColours(1);
    EXPECT_EQ(captions.drawn.size(), paints + 1);

    int clicks = 0, kind = 0;
    f.form.window().callbacks.click = [&](FormHandle, int id, SkinItem*, int k) {
        clicks += id == tile.id();
        kind = k;
    };
    tile.caption("Close");  // no "&": the key of "&Open" stays
    // Sends the key of the first caption although the button now reads "Close". The callback
    // counts a click only when the id is this button's.
    f.form.window().handleSysKeyDown('O', 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(kind, KindImageButton);
}

// ---- Styled button ---------------------------------------------------------------------------

struct LoginButton : ::testing::Test {
    PaintedForm f;
    CaptionRecorder captions;
    StyledButtonItem button;
    void SetUp() override { button.create(f.form.handle(), "登录", 228, 206, 76, 28); }
    // The caption's box when drawn unshifted or shifted by the pressed look.
    QRectF box(bool shifted) const {
        const double d = shifted ? 1 : 0;
        // Unshifted, the top is 206 + (28 - 16) / 2 = 212. The pressed look gives left 229 and top
        // 213.
        return QRectF(228 + d, 206 + d + (28 - kMeasuredHeight) / 2, 76, kMeasuredHeight);
    }
};

TEST_F(LoginButton, MovePressReleaseMoveDrawHoverPressedPressedHover) {
    EXPECT_EQ(captions.last().colour, 0xD2000000u);
    EXPECT_EQ(captions.last().rect, box(false));
    EXPECT_TRUE(captions.last().flags & Qt::AlignHCenter);
    EXPECT_TRUE(captions.last().flags & Qt::TextShowMnemonic);
    // Drops the paint made by create, so that the indexes below start with the first mouse
    // message.
    captions.drawn.clear();

    f.mouse(WindowMouseMoveMessage, 250, 215);
    // Column 266 is the middle of the button (228 + 76 / 2) and row 206 its top row, so this pixel
    // belongs to the frame.
    const QColor hover = f.shown(266, 206);
    f.mouse(WindowMouseMoveMessage, 251, 215);  // a second move paints nothing
    f.mouse(WindowLeftDownMessage, 251, 215);
    f.mouse(WindowMouseMoveMessage, 252, 216);  // held down: nothing
    f.mouse(WindowLeftUpMessage, 252, 216);
    f.mouse(WindowMouseMoveMessage, 253, 216);
    // Six messages make four paints: entering, pressing, releasing and the first move after the
    // release. The release still draws the shifted, pressed look, and hover returns only with that
    // next move.
    ASSERT_EQ(captions.drawn.size(), 4u);
    EXPECT_EQ(captions.drawn[0].rect, box(false));
    EXPECT_EQ(captions.drawn[1].rect, box(true));
    EXPECT_EQ(captions.drawn[2].rect, box(true));
    EXPECT_EQ(captions.drawn[3].rect, box(false));
    // The hover frame is blue.
    EXPECT_GT(hover.blue() - hover.red(), 60);
}

TEST_F(LoginButton, FocusedTheFrameIsBlueAndNormalItIsGrey) {
    const QColor normal = f.shown(266, 206);
    // Nearly equal channels mean grey. The limit of 240 further down makes sure that a frame is
    // there at all, since the bare white background would read 255.
    EXPECT_NEAR(normal.red(), normal.blue(), 2);
    EXPECT_NEAR(normal.green(), normal.blue(), 2);
    EXPECT_LT(normal.red(), 240);
    f.form.window().setFocusedItem(f.form.window().itemIndexOf(&button));
    button.redraw();
    const QColor focused = f.shown(266, 206);
    EXPECT_GT(focused.blue() - focused.red(), 60);
}

TEST_F(LoginButton, DisabledItIgnoresTheMouseAndGreysItsCaption) {
    button.disabled(1);
    // Disabling repaints the caption with a lower alpha, 0x8C instead of 0xD2, over the same
    // black.
    EXPECT_EQ(captions.last().colour, 0x8C000000u);
    const std::size_t paints = captions.drawn.size();
    f.mouse(WindowMouseMoveMessage, 250, 215);
    f.mouse(WindowLeftDownMessage, 250, 215);
    f.mouse(WindowLeftUpMessage, 250, 215);
    // An unchanged count proves that move, press and release caused no paint.
    EXPECT_EQ(captions.drawn.size(), paints);
    const QColor frame = f.shown(266, 206);
    EXPECT_NEAR(frame.red(), frame.blue(), 2);
}

TEST_F(LoginButton, AltWithTheUnderlinedLetterClicksIt) {
    std::vector<int> clicked;
    f.form.window().callbacks.click = [&](FormHandle, int id, SkinItem*, int kind) {
        if (kind == KindStyledButton)
            clicked.push_back(id);
    };
    button.caption("&Save");
    EXPECT_EQ(captions.last().text, QStringLiteral("&Save"));
    f.form.window().handleSysKeyDown('S', 0);
    EXPECT_EQ(clicked, std::vector<int>{button.id()});
}

TEST(StyledButtonItem, HoverFadesInAt204And255) {
    FadingForm f;
    StyledButtonItem button;
    button.create(f.form.handle(), "确定", 20, 20, 76, 28);
    // The first look of a new button needs a single blend, unlike the hover that follows with two.
    EXPECT_EQ(f.ticks(2), std::vector<int>{255});
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &button));
    f.mouse(WindowMouseMoveMessage, 30, 30);
    EXPECT_EQ(f.ticks(2), (std::vector<int>{204, 255}));
    EXPECT_EQ(f.ticks(1), std::vector<int>{});
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &button));
}

// ---- Text button -----------------------------------------------------------------------------

TEST(TextButtonItem, WithOnlyCaptionAndRectangleItDrawsTheDefaultLook) {
    PaintedForm f;
    CaptionRecorder captions;
    TextButtonItem label;
    label.create(f.form.handle(), "状态", 10, 20, 100, 30);
    // With no font option set, the label uses the kit's default font and owns none.
    EXPECT_FALSE(label.kindFields.font.ownsFont());
    ASSERT_EQ(captions.drawn.size(), 1u);
    const DrawnText& d = captions.last();
    EXPECT_EQ(d.colour, 0xE6000000u);
    // The inset box starts at 22 and is 26 high, so the text's top is 22 + (26 - 16) / 2 = 27.
    EXPECT_EQ(d.rect, QRectF(12, 27, 96, kMeasuredHeight));  // inset by 2, centred vertically
    EXPECT_TRUE(d.flags & Qt::AlignLeft);
    EXPECT_FALSE(d.flags & Qt::TextWordWrap);
    ASSERT_TRUE(kit().defaultFont);
    EXPECT_EQ(d.font, *kit().defaultFont);
    // The label is no tab stop.
    EXPECT_EQ(label.tabStop(), 0);

    // "\r\n" is one line break.
    label.caption("\r\n选择仓库");
    EXPECT_EQ(captions.last().text, QStringLiteral("\n选择仓库"));
    label.caption("");
    // The two are the paint from create and the one with the line break. An empty caption never
    // reaches the draw seam.
    EXPECT_EQ(captions.drawn.size(), 2u);
}

TEST(TextButtonItem, AGradientColourOfMinusOneIsTransparentAndTheAutoColourSticks) {
    PaintedForm f(0, QColor(10, 10, 60));
    CaptionRecorder captions;
    TextButtonItem label;
    TextButtonOptions o;
    o.gradientMode = 1;
    label.create(f.form.handle(), "", 10, 20, 100, 30, o);
    // A gradient mode without colours leaves the background as it was.
    EXPECT_EQ(f.shown(50, 30), QColor(10, 10, 60));

    TextButtonItem title;
    TextButtonOptions t;
    t.textColour = 0xB4000000;
    title.create(f.form.handle(), "标题", 10, 100, 100, 30, t);
    title.autoTextColour(1);
    title.redraw();
    EXPECT_EQ(captions.last().colour, 0xB4FFFFFFu);
    title.autoTextColour(0);
    title.caption("新标题");
    // The new caption is drawn after the automatic colour was switched off, yet it is still white
    // with the alpha 0xB4.
    EXPECT_EQ(captions.last().colour, 0xB4FFFFFFu);

    // A diagonal fill of two colours really paints.
    TextButtonItem band;
    TextButtonOptions b;
    b.gradientMode = 2;
    b.gradientStart = 0xFEFF0000;
    // Equal colours at both ends make the expected pixel red wherever the gradient is sampled.
    b.gradientEnd = 0xFEFF0000;
    band.create(f.form.handle(), "", 200, 20, 50, 30, b);
    EXPECT_TRUE(isRed(f.shown(220, 30)));
}

TEST(TextButtonItem, APressOnItDragsTheFormAndClicksNothing) {
    kitStartUp();
    testing::FakeHost host;
    SkinWindow* w = host.attach();
    ASSERT_NE(w, nullptr);
    int clicks = 0;
    w->callbacks.click = [&](FormHandle, int, SkinItem*, int) { ++clicks; };
    TextButtonItem label;
    label.create(host.formHandle(), "mainStatusLabel", 50, 100, 200, 20);
    // Taken after create, so that only the press below can raise the count.
    const int moves = host.moveRequests;
    host.send(WindowLeftDownMessage, 0, packPoint(60, 110));
    host.send(WindowLeftUpMessage, 0, packPoint(60, 110));
    EXPECT_EQ(host.moveRequests, moves + 1);
    EXPECT_EQ(clicks, 0);
}

// ---- Fonts, pictures and timers when a control leaves ---------------------------------------

TEST(ButtonKindsLeaving, OwnFontsAndPicturesGoAlsoWhenHiddenOrDeactivatedAndTheDefaultFontStays) {
    PaintedForm f;
    // A copy of the value, taken before any control exists, to compare with the kit's font once
    // they have all left.
    const std::optional<QFont> defaultBefore = kit().defaultFont;

    TextButtonItem sized;
    TextButtonOptions big;
    big.fontSize = 24;
    sized.create(f.form.handle(), "大", 0, 0, 100, 30, big);
    ASSERT_TRUE(sized.kindFields.font.ownsFont());
    EXPECT_EQ(sized.kindFields.font.font().pixelSize(), 24);

    ImageButtonItem tile;
    ImageButtonOptions o;
    o.imageBytes = pngOf(16, 16, Qt::red);
    o.fontStyle = 1;
    tile.create(f.form.handle(), "tile", 0, 40, 80, 40, o);
    ASSERT_TRUE(tile.kindFields.font.ownsFont());
    EXPECT_TRUE(tile.kindFields.font.font().bold());
    ASSERT_FALSE(tile.kindFields.image.isNull());

    StyledButtonItem button;
    StyledButtonOptions s;
    s.fontFace = "宋体";
    button.create(f.form.handle(), "ok", 0, 90, 80, 28, s);
    ASSERT_TRUE(button.kindFields.font.ownsFont());

    StyledButtonItem plain;
    // No font option is set here, so this button is the case that has nothing of its own to
    // release.
    plain.create(f.form.handle(), "plain", 100, 90, 80, 28);
    ASSERT_FALSE(plain.kindFields.font.ownsFont());

    // Covers leaving while hidden, while inactive and while both; plain leaves in its normal
    // state.
    sized.visible(0);
    tile.active(0);
    button.visible(0);
    button.active(0);
    EXPECT_TRUE(sized.remove());
    EXPECT_TRUE(tile.remove());
    EXPECT_TRUE(button.remove());
    EXPECT_TRUE(plain.remove());
    // The objects outlive their removal from the form, so their fields can still be read to see
    // that font and picture are gone.
    EXPECT_FALSE(sized.kindFields.font.ownsFont());
    EXPECT_FALSE(tile.kindFields.font.ownsFont());
    EXPECT_TRUE(tile.kindFields.image.isNull());
    EXPECT_FALSE(button.kindFields.font.ownsFont());
    ASSERT_TRUE(defaultBefore);
    ASSERT_TRUE(kit().defaultFont);
    EXPECT_EQ(*kit().defaultFont, *defaultBefore);
}

TEST(ButtonKindsLeaving, ACopyKeepsItsOwnFontAndPictureWhenTheOriginalLetsGo) {
    PaintedForm f;
    ImageButtonItem tile;
    ImageButtonOptions o;
    o.imageBytes = pngOf(16, 16, Qt::red);
    o.fontSize = 16;
    tile.create(f.form.handle(), "tile", 0, 40, 80, 40, o);
    std::unique_ptr<ImageButtonItem> copy = tile.copy();
    EXPECT_FALSE(copy->isAdded());
    // The original lets go before the copy is examined, so a font or picture merely shared with it
    // would show up as missing below.
    tile.remove();
    ASSERT_TRUE(copy->kindFields.font.ownsFont());
    EXPECT_EQ(copy->kindFields.font.font().pixelSize(), 16);
    ASSERT_FALSE(copy->kindFields.image.isNull());
    copy->addToWindow(f.form.handle(), {100, 40, 80, 40}, KindImageButton, 1, 1);
    copy->redraw();
    // The 16 x 16 picture starts at column 100 + 4 and row 40 + (40 - 16) / 2 = 52. Its last pixel
    // is (119, 67), checked next.
    EXPECT_TRUE(isRed(f.shown(104, 52)));
    EXPECT_TRUE(isRed(f.shown(119, 67)));

    TextButtonItem label;
    TextButtonOptions t;
    t.fontStyle = 2;
    label.create(f.form.handle(), "x", 0, 0, 50, 20, t);
    std::unique_ptr<TextButtonItem> labelCopy = label.copy();
    label.remove();
    // This copy is never put on a form: it owns its font from the moment it was made.
    EXPECT_TRUE(labelCopy->kindFields.font.ownsFont());
    EXPECT_TRUE(labelCopy->kindFields.font.font().italic());

    StyledButtonItem button;
    StyledButtonOptions s;
    s.fontSize = 14;
    button.create(f.form.handle(), "x", 0, 200, 50, 20, s);
    std::unique_ptr<StyledButtonItem> buttonCopy = button.copy();
    button.remove();
    EXPECT_TRUE(buttonCopy->kindFields.font.ownsFont());
}

TEST(ButtonKindsLeaving, AFadeTimerDiesWithTheControlsLeaving) {
    FadingForm f;
    // Held by pointer so that the test can destroy the control before the last ticks.
    auto tile = std::make_unique<ImageButtonItem>();
    tile->create(f.form.handle(), "tile", 10, 10, 80, 40);
    StyledButtonItem button;
    button.create(f.form.handle(), "ok", 100, 10, 80, 28);
    // Both first fades have to be running here, otherwise the checks after the removal would prove
    // nothing.
    ASSERT_TRUE(controlTimerRunning(f.form.handle(), tile.get()));
    ASSERT_TRUE(controlTimerRunning(f.form.handle(), &button));
    tile->remove();
    button.visible(0);
    button.remove();
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), tile.get()));
    EXPECT_FALSE(controlTimerRunning(f.form.handle(), &button));
    EXPECT_EQ(tile->kindFields.fadeAlpha, 0);
    // Six rounds are more than the longest fade in these tests takes, so a timer left behind would
    // have shown a blend.
    EXPECT_EQ(f.ticks(6), std::vector<int>{});
    tile.reset();
    // With the tile destroyed, the clock runs on to show that nothing is still drawn for it.
    EXPECT_EQ(f.ticks(2), std::vector<int>{});
}

}  // namespace
}  // namespace skin
