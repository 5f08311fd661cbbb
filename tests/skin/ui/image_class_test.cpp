// ImageClass over Qt's readers, the kit's fonts and start-up, and the real timer service.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "skin/skin.h"
#include "skin/support/png_bytes.h"

namespace {

using skin::testing::pngOf;

// A GIF89a of 1 x 1 frames, one per delay (hundredths of a second), written byte by byte.
QByteArray animatedGif(const std::vector<int>& delays) {
    QByteArray gif("GIF89a");
    // In the packed byte 0x80 the top bit announces a colour table and the low three bits, all
    // zero, give its size as 2^(0+1) = 2 entries. Exactly six colour bytes must therefore follow.
    const char screen[] = {1, 0, 1, 0, char(0x80), 0, 0};  // 1 x 1, a two-colour table
    gif.append(screen, sizeof screen);
    const char colours[] = {0, 0, 0, char(0xFF), char(0xFF), char(0xFF)};
    gif.append(colours, sizeof colours);
    int pixel = 0;
    for (int delay : delays) {
        // The delay is stored low byte first: 40 becomes 0x28, 0x00 and 300 would become 0x2C,
        // 0x01. It has to fit in 16 bits.
        const char control[] = {0x21, char(0xF9), 4, 0, char(delay & 0xFF), char(delay >> 8), 0, 0};
        gif.append(control, sizeof control);
        const char descriptor[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0};
        gif.append(descriptor, sizeof descriptor);
        // Minimum code size 2: the codes clear (4), the pixel and end (5), three bits each.
        const int bits = 4 | (pixel << 3) | (5 << 6);
        // Codes are packed from the low bit up: pixel 0 gives 4 + 0 + 320 = 0x144, stored as 0x44,
        // 0x01, and pixel 1 gives 0x14C, stored as 0x4C, 0x01. Around them stand the minimum code
        // size, the block length of 2 and the zero that ends the blocks.
        const char data[] = {2, 2, char(bits & 0xFF), char(bits >> 8), 0};
        gif.append(data, sizeof data);
        // Neighbouring frames must differ in colour, or a test could not tell which one is
        // selected.
        pixel ^= 1;
    }
    gif.append(char(0x3B));
    return gif;
}

TEST(ImageClass, AnAnimatedGifHasFramesAndDelaysWithCheckedIndexes) {
    skin::ImageClass image;
    ASSERT_TRUE(image.loadFromMemory(animatedGif({5, 15, 40})));
    EXPECT_EQ(image.frameCount(), 3u);
    std::vector<int> delays;
    EXPECT_TRUE(image.frameDelays(delays));
    // The delays come back in the file's own hundredths of a second, not in the milliseconds that
    // QImageReader::nextImageDelay uses.
    EXPECT_EQ(delays, (std::vector<int>{5, 15, 40}));
    // Frame 2 is chosen before frame 1, so selection has to work backwards as well as forwards.
    // The mask drops the alpha byte and leaves only the colour to compare.
    EXPECT_TRUE(image.selectFrame(2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0u);  // frames alternate black, white, black
    EXPECT_TRUE(image.selectFrame(1));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // With three frames the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(image.selectFrame(3));
    EXPECT_FALSE(image.selectFrame(-1));
}

TEST(ImageClass, AStillPictureHasNoFramesAndKeepsTheCallersDelays) {
    skin::ImageClass image;
    ASSERT_TRUE(image.loadFromMemory(pngOf(7, 5, 0xFF102030)));
    EXPECT_EQ(image.width(), 7u);
    EXPECT_EQ(image.height(), 5u);
    // A still picture counts as 0 frames, not 1, so callers cannot use the frame count to tell
    // whether a picture is loaded.
    EXPECT_EQ(image.frameCount(), 0u);
    std::vector<int> delays{1, 2};
    EXPECT_FALSE(image.frameDelays(delays));
    EXPECT_EQ(delays, (std::vector<int>{1, 2}));
    // (6, 4) is the last pixel of a 7 x 5 picture; x = 7 is one column too far and reads as 0
    // instead of failing.
    EXPECT_EQ(image.pixel(6, 4), 0xFF102030u);
    EXPECT_EQ(image.pixel(7, 0), 0u);  // outside
}

TEST(ImageClass, JunkAndEmptyObjectsAnswerZeroOrFalse) {
    skin::ImageClass image;
    EXPECT_FALSE(image.loadFromMemory(QByteArray("not a picture at all")));
    EXPECT_FALSE(image.loadFromMemory(QByteArray()));
    // The first pass sees an object whose loads have failed, the second one that has also been
    // released; both must answer alike.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(image.width(), 0u);
        EXPECT_EQ(image.height(), 0u);
        EXPECT_EQ(image.pixel(0, 0), 0u);
        EXPECT_EQ(image.frameCount(), 0u);
        std::vector<int> delays{3};
        EXPECT_FALSE(image.frameDelays(delays));
        EXPECT_FALSE(image.selectFrame(0));
        image.rotateFlip(1);
        image.release();  // releasing an empty object twice frees nothing
    }
    EXPECT_FALSE(image.createBlank(0, 4));
    EXPECT_TRUE(image.createBlank(16, 16));
    // A blank picture's pixels read 0, just as a missing picture's do, so it is the width that
    // shows the picture exists.
    EXPECT_EQ(image.width(), 16u);
    EXPECT_EQ(image.pixel(3, 3), 0u);
}

TEST(ImageClass, CopiesShareThePictureAndEachReleasesOnlyItsOwnHold) {
    skin::ImageClass a;
    ASSERT_TRUE(a.loadFromMemory(pngOf(7, 5, 0xFFFF0000)));
    // A weak pointer watches the picture without holding it. A shared one here would keep it alive
    // and expired() could never become true.
    std::weak_ptr<skin::Picture> first = a.handle();
    skin::ImageClass b = a;
    a.release();
    EXPECT_EQ(b.width(), 7u);  // the copy still draws it
    EXPECT_FALSE(first.expired());

    skin::ImageClass c;
    ASSERT_TRUE(c.loadFromMemory(pngOf(3, 2, 0xFF00FF00)));
    b.setHandle(c.handle());  // replaces, and so releases, b's hold on the first picture
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(b.width(), 3u);
    c.release();
    EXPECT_EQ(b.pixel(0, 0), 0xFF00FF00u);

    // A load replaces the picture; the old one goes once its last holder lets go.
    std::weak_ptr<skin::Picture> second = b.handle();
    // c has already released this picture, so b is its last holder and the load frees it at once.
    ASSERT_TRUE(b.loadFromMemory(pngOf(2, 2, 0xFF0000FF)));
    EXPECT_TRUE(second.expired());
}

TEST(ImageClass, RotateFlipTurnsEveryFrame) {
    QImage src(3, 2, QImage::Format_ARGB32);
    src.fill(0xFF000000);
    src.setPixel(0, 0, 0xFFFFFFFF);
    skin::ImageClass image;
    ASSERT_TRUE(image.loadFromImage(src));
    // In a picture h high, a clockwise turn moves (x, y) to (h - 1 - y, x). With h = 2 the white
    // pixel goes from (0, 0) to (1, 0), and the width becomes the old height, 2.
    image.rotateFlip(1);  // 90 degrees clockwise: the top-left corner goes to the top right
    EXPECT_EQ(image.width(), 2u);
    EXPECT_EQ(image.pixel(1, 0), 0xFFFFFFFFu);
    // The flip works on the already turned picture, 2 wide, so x = 1 becomes 2 - 1 - 1 = 0.
    // Successive calls add up.
    image.rotateFlip(4);  // no turn, then a horizontal flip
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
}

TEST(KitFonts, TheDefaultFaceAndFallbacksFollowTheFamiliesHandedIn) {
    // The wanted face is not among the installed families but has a substitute that is. That is
    // enough for it to be chosen, and the font keeps the wanted name, not the substitute's.
    const skin::FontFamilies mapped{{"DejaVu Sans"}, {{"微软雅黑", {"DejaVu Sans"}}}};
    const std::optional<QFont> def = skin::createDefaultFont(mapped, "DejaVu Sans");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(def->pixelSize(), 12);
    EXPECT_FALSE(def->bold());

    const skin::FontFamilies plain{{"DejaVu Sans"}, {}};
    ASSERT_TRUE(skin::createDefaultFont(plain, "DejaVu Sans"));
    EXPECT_EQ(skin::createDefaultFont(plain, "DejaVu Sans")->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(skin::createDefaultFont(plain, "Nothing"));

    // An unknown face borrows the default font's family but keeps the size and style asked for;
    // without a default font there is no result.
    const std::optional<QFont> bold = skin::createFont("NoSuchFace", 14, 1, mapped, def);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(bold->pixelSize(), 14);
    EXPECT_TRUE(bold->bold());
    EXPECT_FALSE(skin::createFont("NoSuchFace", 14, 1, mapped, std::nullopt));
    // The size is cut to whole pixels, not rounded: 9.7 gives 9. Style bit 1 gave bold above; 2, 4
    // and 8 together give italic, underline and strike-out.
    const std::optional<QFont> styled = skin::createFont("DejaVu Sans", 9.7f, 2 | 4 | 8, mapped, def);
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->pixelSize(), 9);
    EXPECT_TRUE(styled->italic() && styled->underline() && styled->strikeOut());
}

TEST(KitStartUp, RunsOnceAndLoadsTheGlyphStrip) {
    skin::kitStartUp();
    skin::Kit& kit = skin::kit();
    ASSERT_TRUE(kit.started);
    EXPECT_EQ(kit.hoverTimerInterval, 80);
    EXPECT_EQ(kit.windowsMajorVersion, 6);
    // 微软雅黑 exists through the runtime's font substitutes.
    ASSERT_TRUE(kit.defaultFont.has_value());
    EXPECT_EQ(kit.defaultFont->family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(kit.defaultFont->pixelSize(), 12);
    // If the second start-up replaced the strip, the old picture would lose its holder, lock()
    // would return null and the comparison would fail.
    const std::weak_ptr<skin::Picture> strip = kit.glyphStrip.handle();
    skin::kitStartUp();
    EXPECT_EQ(kit.glyphStrip.handle(), strip.lock());  // not loaded a second time

    const skin::ImageClass& g = kit.glyphStrip;
    EXPECT_EQ(g.width(), 642u);
    EXPECT_EQ(g.height(), 20u);
    // The last column of each cell: three cells 40 wide, then eighteen 29 wide, 3 * 40 + 18 * 29 =
    // 642 in all. Each of these columns must hold a dark, fairly opaque line.
    const int cellRights[] = {39, 79, 119, 148, 177, 206, 235, 264, 293, 322, 351, 380,
                              409, 438, 467, 496, 525, 554, 583, 612, 641};
    for (int x : cellRights) {
        const QRgb px = g.pixel(x, 10);
        EXPECT_GT(qAlpha(px), 100) << x;
        EXPECT_LT(qRed(px), 80) << x;
    }
    EXPECT_EQ(qAlpha(g.pixel(2, 2)), 0);     // close, normal: transparent around the cross
    // The second 40-wide cell starts at 40, so 42 is two pixels into it. The second 29-wide cell
    // starts at 120 + 29 = 149, which puts 151 in the same place.
    EXPECT_GT(qRed(g.pixel(42, 2)), 200);    // close, hover: red
    EXPECT_GT(qBlue(g.pixel(151, 2)), 150);  // maximise, hover: blue
    EXPECT_EQ(qAlpha(g.pixel(123, 2)), 0);   // maximise, normal
}

TEST(QtTimerService, TicksOnTheEventLoopUntilKilled) {
    skin::QtTimerService timers;
    int form = 0, owner = 0;
    // The two ints serve only as distinct addresses for the key; their values are not used.
    const skin::TimerKey key{&form, &owner, 1};
    int ticks = 0;
    timers.start(key, [&] { ++ticks; }, 5);
    EXPECT_TRUE(timers.running(key));
    // The ticks arrive through the event loop, which this macro keeps running while it waits. A
    // plain busy loop would see none.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 5000);
    timers.kill(key);
    EXPECT_FALSE(timers.running(key));
    const int atKill = ticks;
    // 30 ms is six intervals of the killed timer, enough for a leftover tick to show.
    QTest::qWait(30);
    EXPECT_EQ(ticks, atKill);

    int own = 0;
    timers.start(key, [&] {
        if (++own == 2) timers.kill(key);  // a tick may kill its own timer
    }, 5);
    QTRY_VERIFY_WITH_TIMEOUT(!timers.running(key), 5000);
    // The count must be exactly 2: one more would mean a tick arrived after the timer had killed
    // itself.
    EXPECT_EQ(own, 2);
    timers.start(key, [] {}, 5);
    // Only the form is given, so the timer is found by that part of its key, whatever its owner
    // and number.
    timers.killAll(&form);
    EXPECT_FALSE(timers.running(key));
}

}  // namespace
