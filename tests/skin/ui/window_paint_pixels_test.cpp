// A skinned form's whole-window paint in pixels: the colour and the picture with its faded edges,
// the region, the picture-only mode, the caption's colour, a title change, the fade-in on the
// manual clock, the program's paint-done drawing and the background picture's handle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "skin/skin.h"

namespace skin {
namespace {

// The tests attach a FormAdaptor to a plain QWidget and read the result from the adaptor's own
// buffers, so most need no visible window. Attaching paints at once, which is why the options, the
// picture and a CaptionColours recorder have to be ready before it. The fixture puts a ManualClock
// into the shared window table, so a fade moves only when a test advances it. Pixels are compared
// either as colours with a tolerance or as raw words where the exact value, alpha included,
// matters.
QByteArray png(const QImage& image) { return pngBytes(image); }

QImage solid(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

// Replaces the caption's text drawing for one test and records its colours.
struct CaptionColours {
    std::vector<std::uint32_t> colours;
    TextSeams old;
    CaptionColours() {
        TextSeams seams;
        seams.draw = [this](QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF&,
                            std::uint32_t c) { colours.push_back(c); };
        // The glow is swallowed, so the list holds the text's colours alone and its length tells
        // how often the caption was drawn.
        seams.glow = [](QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF&, std::uint32_t) {};
        old = setTextSeams(seams);
    }
    ~CaptionColours() { setTextSeams(old); }
};

class WindowPaintPixels : public ::testing::Test {
protected:
    // The clock goes into the table before a test attaches its adaptor, so a fade started by that
    // adaptor runs on it.
    void SetUp() override {
        kitStartUp();
        savedTimers = windowTable().timers();
        windowTable().setTimers(&clock);
        form = std::make_unique<QWidget>();
        form->setWindowTitle(QStringLiteral("标题"));
        form->setGeometry(100, 50, 360, 240);
    }
    // The form goes while the clock is still installed. The saved timers must then come back,
    // because the table outlives this fixture and would keep a pointer to a dead clock.
    void TearDown() override {
        form.reset();
        windowTable().setTimers(savedTimers);
    }
    // The pointer is overwritten on each call, so a test that attaches a second time deletes the
    // earlier adaptor first.
    void attach(const AttachOptions& options, const QByteArray& picture = {}) {
        adaptor = new FormAdaptor(form.get(), picture, options);
    }
    // Reads the stored word, premultiplied if the image is, where QImage::pixel would convert it.
    // The indexing needs a format of 32 bits per pixel.
    std::uint32_t word(const QImage& image, int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
    }
    QColor shown(int x, int y) { return QColor::fromRgba(adaptor->buffers().windowSurface().pixel(x, y)); }
    // Alpha is not compared; tests that care about it read it separately.
    static bool near(QColor a, QColor b, int tolerance = 1) {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }
    // QRect's right() and bottom() are the last column and row inside it, hence the <= in both
    // loops.
    bool sameArea(const QImage& a, const QImage& b, const QRect& r) const {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (word(a, x, y) != word(b, x, y))
                    return false;
        return true;
    }

    ManualClock clock;
    TimerService* savedTimers = nullptr;
    std::unique_ptr<QWidget> form;
    FormAdaptor* adaptor = nullptr;
};

TEST_F(WindowPaintPixels, TheColourThePictureAndItsFadedEdges) {
    attach({.colour = 0x00336699, .captionMask = 0});
    // The colour word has red in its lowest byte: 0x00336699 is red 0x99, green 0x66, blue 0x33.
    EXPECT_TRUE(near(shown(180, 120), QColor(0x99, 0x66, 0x33)));
    delete adaptor;

    // No colour: the picture's pixel at 85 % gives it.
    QImage picture = solid(120, 80, QColor(0, 0, 0));
    // 85 % of 120 x 80 is (102, 68). All other pixels are black, so a sample taken one pixel off
    // would give 0 and not 0x001E140A, which is (10, 20, 30) with red lowest.
    picture.setPixelColor(102, 68, QColor(10, 20, 30));
    attach({.captionMask = 0}, png(picture));
    EXPECT_EQ(adaptor->window()->themeColour, 0x001E140Au);
    delete adaptor;

    // A black 30 x 99 picture over white fades into it toward its right and bottom edges.
    attach({.colour = 0x00FFFFFF, .captionMask = 0}, png(solid(30, 99, Qt::black)));
    // The picture's corner lies at (5, 5) in the form, so its column 29 is at x 34 and its row 98
    // at y 103. The fading band takes columns 15 to 29, which leaves column 14 black.
    EXPECT_TRUE(near(shown(6, 6), Qt::black, 2));
    EXPECT_GT(shown(5 + 29, 20).red(), 200);   // the last column lies at the band's opaque end
    EXPECT_GT(shown(10, 5 + 98).red(), 200);
    EXPECT_LT(shown(5 + 14, 40).red(), 20);    // left of the 15-px band
    delete adaptor;
    attach({.colour = 0x00FFFFFF, .captionMask = 0, .edgeGradient = 0}, png(solid(30, 99, Qt::black)));
    // With the gradient switched off, the same last column keeps the picture's black.
    EXPECT_TRUE(near(shown(5 + 29, 20), Qt::black, 2));
}

TEST_F(WindowPaintPixels, AStretchedPictureFollowsTheSizeAndANewPicture) {
    QImage halves = solid(40, 20, Qt::red);
    QPainter(&halves).fillRect(QRect(20, 0, 20, 20), Qt::blue);
    attach({.colour = 0x00000000, .captionMask = 0, .stretchBackground = 1}, png(halves));
    EXPECT_TRUE(near(shown(340, 120), Qt::blue, 2));
    EXPECT_TRUE(near(shown(20, 120), Qt::red, 2));
    form->show();
    form->resize(600, 300);
    EXPECT_TRUE(near(shown(580, 280), Qt::blue, 2));
    // At 600 pixels the halves meet near x 300, so 280 is still red. A picture left at the old
    // width of 360 would have its middle near 180 and show blue here.
    EXPECT_TRUE(near(shown(280, 280), Qt::red, 2));
    // Without the second argument the new picture shows at once; the clock is not advanced.
    adaptor->setPicture(png(solid(10, 10, Qt::green)));
    EXPECT_TRUE(near(shown(580, 280), Qt::green, 2));
}

TEST_F(WindowPaintPixels, TheRegionAndThePictureOnlyMode) {
    attach({.colour = 0x00336699, .captionMask = 0});
    const QRegion mask = form->mask();
    // The region runs from x 5 to 355, leaving the margin around it out. Its corners are cut as
    // well: (5, 5) is outside while (7, 5), two pixels along the same row, is inside.
    for (QPoint p : {QPoint(180, 120), QPoint(5, 120), QPoint(355, 120), QPoint(7, 5)})
        EXPECT_TRUE(mask.contains(p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(4, 120), QPoint(356, 120), QPoint(0, 0), QPoint(5, 5), QPoint(355, 235)})
        EXPECT_FALSE(mask.contains(p)) << p.x() << "," << p.y();
    form->showMaximized();
    QApplication::processEvents();
    if (!form->isMaximized())
        GTEST_SKIP() << "the platform does not maximise";
    const int w = form->width();
    // A maximised form gives up the margin, so the first and last columns belong to the region.
    EXPECT_TRUE(form->mask().contains(QPoint(0, 120)));
    EXPECT_TRUE(form->mask().contains(QPoint(w - 1, 120)));
}

TEST_F(WindowPaintPixels, ThePictureOnlyModeShowsThePictureAloneWithTheButtonsLaidOut) {
    CaptionColours captions;
    attach({.captionMask = 255, .cornerValue = 1}, png(solid(50, 40, QColor(200, 0, 0))));
    const QImage& surface = adaptor->buffers().windowSurface();
    // In this mode the picture starts at (0, 0), not at (5, 5), so its last pixel is (49, 39).
    EXPECT_EQ(word(surface, 0, 0), 0xFFC80000u);
    EXPECT_EQ(word(surface, 49, 39), 0xFFC80000u);
    EXPECT_EQ(word(surface, 100, 100), 0x01010101u);  // 0x01FFFFFF, premultiplied
    EXPECT_EQ(word(surface, 5, 120), 0x01010101u);     // no frame
    EXPECT_TRUE(captions.colours.empty());
    EXPECT_EQ(adaptor->window()->captionButtons[0]->left(), 360 - 5 - 3 - 11 - 28);
}

TEST_F(WindowPaintPixels, TheCaptionIsWhiteOverDarkAndBlackWhenOneSampleIsLight) {
    {
        CaptionColours captions;
        attach({.colour = 0x00201008, .captionMask = 1 | 2 | CaptionClose});
        // Comparing the whole list also checks that the caption's text is drawn exactly once.
        EXPECT_EQ(captions.colours, (std::vector<std::uint32_t>{0xE1FFFFFF}));
        delete adaptor;
    }
    // Dark but for a light patch under the caption's right-hand sample (x 434 of a 640-px form).
    form->resize(640, 200);
    QImage picture = solid(640, 100, QColor(10, 10, 10));
    // The picture is drawn from x 5, so the 5 is taken off here: columns 415 to 444 land on form x
    // 420 to 449, around the sample at 434. One light sample is enough to turn the caption black.
    QPainter(&picture).fillRect(QRect(420 - 5, 0, 30, 40), QColor(240, 240, 240));
    CaptionColours captions;
    attach({.colour = 0x00000000, .captionMask = 1 | 2 | CaptionClose | CaptionMaximise | CaptionMinimise},
           png(picture));
    EXPECT_EQ(captions.colours, (std::vector<std::uint32_t>{0xE1000000}));
}

TEST_F(WindowPaintPixels, AnEmptyTitleLeavesTheCaptionAreaAsTheBackground) {
    form->resize(640, 200);
    attach({.colour = 0x00402010, .captionMask = 1 | 2 | CaptionClose | CaptionMaximise | CaptionMinimise});
    const QRect caption(33, 11, 502, 17);
    const QImage& background = adaptor->buffers().background();
    // This must hold first, or the equality after the title is cleared would prove nothing.
    ASSERT_FALSE(sameArea(adaptor->buffers().windowSurface(), background, caption));  // the title is drawn
    // No paint is asked for here; the title change has to repaint the caption by itself.
    form->setWindowTitle(QString());
    EXPECT_TRUE(sameArea(adaptor->buffers().windowSurface(), background, caption));
}

TEST_F(WindowPaintPixels, ANewPictureFadesInOnTheManualClock) {
    attach({.colour = 0x00000000, .captionMask = 0});
    const QRect whole(0, 0, 360, 240);
    EXPECT_TRUE(sameArea(adaptor->buffers().windowSurface(), adaptor->buffers().composition(), whole));
    EXPECT_TRUE(adaptor->setPicture(png(solid(400, 300, Qt::white)), true));
    // The new picture is accepted, but until the clock moves the old black stays on the surface.
    EXPECT_TRUE(near(shown(180, 120), Qt::black));
    EXPECT_EQ(adaptor->window()->fullPaintBusy, 1);
    // The steps are uneven: 51, then 82, 73, 39 and 10 more. White is reached at the fifth, after
    // 400 on the clock, but the busy flag stays until a sixth tick ends the fade.
    for (int expected : {51, 133, 206, 245, 255}) {
        clock.advance(80);
        EXPECT_TRUE(near(shown(180, 120), QColor(expected, expected, expected), 2)) << expected;
    }
    EXPECT_EQ(adaptor->window()->fullPaintBusy, 1);
    clock.advance(80);
    EXPECT_EQ(adaptor->window()->fullPaintBusy, 0);
    EXPECT_EQ(adaptor->window()->themeColour, 0x00FFFFFFu);
}

TEST_F(WindowPaintPixels, PaintDoneDrawingShowsWhole) {
    attach({.colour = 0x00000000, .captionMask = 0});
    adaptor->window()->callbacks.paintDone = [this](FormHandle, int, int) {
        // The callback draws into the background buffer, not the window surface, so its green must
        // be carried to the surface within the same paint.
        QPainter(&adaptor->buffers().background()).fillRect(QRect(100, 100, 40, 30), QColor(0, 200, 0));
    };
    adaptor->window()->paint();
    EXPECT_TRUE(near(shown(120, 115), QColor(0, 200, 0), 2));
}

TEST_F(WindowPaintPixels, AnotherBackgroundImageReleasesTheOldOne) {
    attach({.captionMask = 0}, png(solid(20, 20, Qt::red)));
    // A weak pointer watches the first picture without keeping it alive, so it expires as soon as
    // the last real holder lets go.
    std::weak_ptr<Picture> old = adaptor->backgroundImageHandle();
    ASSERT_FALSE(old.expired());
    ImageClass next;
    next.loadFromImage(solid(10, 10, Qt::blue));
    const ImageClass::Handle given = next.handle();
    // After this the local handle keeps the blue picture alive, not the ImageClass it came from.
    next.release();
    EXPECT_EQ(adaptor->backgroundImageHandle(given), given);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(adaptor->backgroundImageHandle(), given);
    EXPECT_EQ(adaptor->window()->handleMessage(WindowBackgroundImageMessage, 0, 0).value, 1);
}

TEST_F(WindowPaintPixels, ALayeredFormDrawsAtItsAlphaWithAShadow) {
    attach({.colour = 0x000000FF, .captionMask = 0, .layerAlpha = 128, .cornerValue = 0});
    const QImage& layer = adaptor->buffers().layer();
    EXPECT_EQ(qAlpha(layer.pixel(180, 120)), 128);
    // x 4 is the column just outside the form's body, which starts at 5.
    EXPECT_NEAR(qAlpha(layer.pixel(4, 120)), 65, 2);  // the first shadow ring
    EXPECT_EQ(word(layer, 0, 0) >> 24, 1u);       // the clear colour beyond the rings
}

}  // namespace
}  // namespace skin
