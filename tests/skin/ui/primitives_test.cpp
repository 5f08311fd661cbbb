// The kit's primitives and buffers, by their pixels.
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>
#include <utility>
#include <vector>

#include "skin/skin.h"

namespace {

using skin::RectF;

// A clear buffer and a painter on it; pixels are read once the painter has finished.
struct Canvas {
    QImage image;
    explicit Canvas(int w, int h) : image(skin::makeBuffer(w, h)) {}
    template <class Draw>
    Canvas& paint(Draw draw) {
        QPainter p(&image);
        draw(p);
        return *this;
    }
    // Unpremultiplied, as the colours were given.
    QRgb at(int x, int y) const { return qUnpremultiply(image.pixel(x, y)); }
    bool inked(int x, int y) const { return qAlpha(at(x, y)) > 0; }
};

TEST(Primitives, FillRectCoversOneLessThanItsWidthAndHeight) {
    Canvas c(16, 12);
    c.paint([](QPainter& p) { skin::fillRect(p, {2, 2, 10, 6}, 0xFFFF0000); });
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x <= 10 && y >= 2 && y <= 6;
            EXPECT_EQ(c.at(x, y), inside ? 0xFFFF0000u : 0u) << x << "," << y;
        }
}

TEST(Primitives, FillEllipseTakesTheFullRectangle) {
    Canvas c(16, 12);
    c.paint([](QPainter& p) { skin::fillEllipse(p, {2, 2, 10, 6}, 0xFF0000FF); });
    EXPECT_TRUE(c.inked(2, 5));
    EXPECT_TRUE(c.inked(11, 5));
    EXPECT_EQ(c.at(7, 5), 0xFF0000FFu);
    EXPECT_FALSE(c.inked(2, 2));
    EXPECT_FALSE(c.inked(12, 5));
}

TEST(Primitives, BorderStylesOutlineOneLessThanTheRectangle) {
    struct Case {
        std::uint32_t style;
        std::optional<std::uint32_t> colour;
        QRgb expected;
    };
    const Case cases[] = {
        {3, std::nullopt, qRgba(100, 100, 100, 254)},
        {3, 0xFF00FF00, 0xFF00FF00},
        {0x80FF0000, std::nullopt, qRgba(255, 0, 0, 128)},
        {0x80FF0000, 0xFF00FF00, qRgba(255, 0, 0, 128)},  // a colour as style ignores the colour given
    };
    for (const Case& k : cases) {
        Canvas c(12, 10);
        c.paint([&](QPainter& p) { skin::drawBorderStyle(p, {1, 1, 8, 6}, k.style, k.colour); });
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool onBorder = (x == 1 || x == 8) && y >= 1 && y <= 6;
                const bool onRow = (y == 1 || y == 6) && x >= 1 && x <= 8;
                const QRgb px = c.at(x, y);
                if (onBorder || onRow) {
                    EXPECT_EQ(qAlpha(px), qAlpha(k.expected)) << std::hex << k.style << " " << std::dec << x << "," << y;
                    EXPECT_NEAR(qRed(px), qRed(k.expected), 1) << x << "," << y;
                    EXPECT_NEAR(qGreen(px), qGreen(k.expected), 1) << x << "," << y;
                    EXPECT_NEAR(qBlue(px), qBlue(k.expected), 1) << x << "," << y;
                } else {
                    EXPECT_EQ(px, 0u) << std::hex << k.style << " " << std::dec << x << "," << y;
                }
            }
    }
}

TEST(Primitives, SunkenAndRaisedDrawDarkAndLightEdges) {
    Canvas sunken(12, 10);
    sunken.paint([](QPainter& p) { skin::drawBorderStyle(p, {1, 1, 8, 6}, 1); });
    EXPECT_EQ(qAlpha(sunken.at(4, 1)), 160);  // dark top line
    EXPECT_EQ(qRed(sunken.at(4, 1)), 0);
    EXPECT_GT(qAlpha(sunken.at(4, 6)), 0);  // light bottom line, half a pixel wide
    EXPECT_GT(qRed(sunken.at(4, 6)), 200);
    EXPECT_EQ(sunken.at(4, 3), 0u);

    Canvas raised(12, 10);
    raised.paint([](QPainter& p) { skin::drawBorderStyle(p, {1, 1, 8, 6}, 2); });
    EXPECT_EQ(qAlpha(raised.at(4, 6)), 168);  // dark bottom line
    EXPECT_GT(qRed(raised.at(4, 1)), 200);    // light top line
}

TEST(Primitives, LinesOnWholeCoordinatesCoverTheirColumn) {
    Canvas c(10, 10);
    c.paint([](QPainter& p) { skin::drawGlyphLine(p, 0xFF000000, 3, 1, 3, 8); });
    for (int y = 1; y <= 8; ++y) {
        EXPECT_EQ(c.at(3, y), 0xFF000000u) << y;
        EXPECT_EQ(c.at(2, y), 0u) << y;
        EXPECT_EQ(c.at(4, y), 0u) << y;
    }
}

TEST(Primitives, PolygonAndRoundedRectDrawOnlyTheirGivenParts) {
    Canvas none(20, 20);
    none.paint([](QPainter& p) {
        skin::drawPolygon(p, {{2, 2}, {15, 2}, {8, 15}}, std::nullopt, std::nullopt);
        skin::drawRoundedRect(p, {1, 1, 18, 18}, 6, std::nullopt, std::nullopt);
    });
    EXPECT_TRUE(none.image == skin::makeBuffer(20, 20));

    Canvas fill(20, 20);
    fill.paint([](QPainter& p) { skin::drawRoundedRect(p, {1, 1, 18, 18}, 10, 0xFF00FF00, std::nullopt); });
    EXPECT_EQ(fill.at(10, 10), 0xFF00FF00u);
    EXPECT_FALSE(fill.inked(1, 1));  // the corner is rounded off
    EXPECT_FALSE(fill.inked(18, 10));  // the right arc ends a pixel inside
    Canvas tri(20, 20);
    tri.paint([](QPainter& p) { skin::drawPolygon(p, {{2, 2}, {15, 2}, {8, 15}}, 0xFFFF0000, std::nullopt); });
    EXPECT_EQ(tri.at(8, 5), 0xFFFF0000u);
    EXPECT_FALSE(tri.inked(2, 14));
}

TEST(Primitives, ImagesDrawStretchedCentredAndFromPartsOutsideAsTransparent) {
    QImage red = skin::makeBuffer(4, 4);
    red.fill(0xFFFF0000);

    Canvas centred(10, 10);
    centred.paint([&](QPainter& p) { skin::drawImageInRect(p, red, 2, 2, 2.0f, 2.0f, true); });
    // A 4 x 4 image around the centre (3, 3) of a 2 x 2 box overhangs it: pixels 1..4.
    EXPECT_EQ(centred.at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(centred.at(4, 4), 0xFFFF0000u);
    EXPECT_FALSE(centred.inked(5, 5));

    Canvas own(10, 10);
    own.paint([&](QPainter& p) { skin::drawImageInRect(p, red, 5, 5); });
    EXPECT_EQ(own.at(8, 8), 0xFFFF0000u);
    EXPECT_FALSE(own.inked(4, 4));

    Canvas part(10, 10);
    RectF src{2, 0, 4, 4};  // the right half lies outside the image
    part.paint([&](QPainter& p) { EXPECT_TRUE(skin::drawImageToRect(p, red, {0, 0, 8, 8}, src, true)); });
    EXPECT_EQ(part.at(3, 3), 0xFFFF0000u);
    EXPECT_FALSE(part.inked(5, 3));

    RectF whole{};
    Canvas all(10, 10);
    all.paint([&](QPainter& p) { EXPECT_TRUE(skin::drawImageToRect(p, red, {0, 0, 8, 8}, whole, false)); });
    EXPECT_EQ(whole, (RectF{0, 0, 4, 4}));
    EXPECT_EQ(all.at(7, 7), 0xFFFF0000u);
    all.paint([&](QPainter& p) { EXPECT_FALSE(skin::drawImageToRect(p, QImage(), {0, 0, 8, 8}, whole, false)); });
}

TEST(Buffers, BlendWeighsStoredChannelsByTheConstantAlphaOnly) {
    QImage white = skin::makeBuffer(4, 4);
    white.fill(0xFFFFFFFF);
    QImage black = skin::makeBuffer(4, 4);
    black.fill(0xFF000000);

    QImage mixed = black;
    skin::blendRect(mixed, 0, 0, white, white.rect(), 153);
    const QRgb px = qUnpremultiply(mixed.pixel(1, 1));
    EXPECT_NEAR(qRed(px), 153, 1);
    EXPECT_NEAR(qGreen(px), 153, 1);
    EXPECT_NEAR(qBlue(px), 153, 1);
    EXPECT_EQ(qAlpha(px), 255);

    // At 255 blend is copy, alpha included: a half-transparent source replaces the target.
    QImage half = skin::makeBuffer(4, 4);
    half.fill(qRgba(0, 0, 255, 128));
    QImage a = black, b = black;
    skin::blendRect(a, 0, 0, half, half.rect(), 255);
    skin::copyRect(b, 0, 0, half, half.rect());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qAlpha(a.pixel(0, 0)), 128);
}

TEST(Buffers, CopyKeepsStoredWordsAndReadsOutsideTheSourceAsTransparent) {
    QImage src = skin::makeBuffer(3, 3);
    reinterpret_cast<std::uint32_t*>(src.scanLine(1))[1] = 0x01FFFFFF;  // stored as it stands
    QImage dst = skin::makeBuffer(6, 6);
    dst.fill(0xFF00FF00);
    skin::copyRect(dst, 2, 2, src, QRect(0, 0, 4, 3));  // column 3 of the source lies outside it
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(dst.constScanLine(3))[3], 0x01FFFFFFu);
    EXPECT_EQ(dst.pixel(2, 2), 0u);  // stored words, read as they stand
    EXPECT_EQ(dst.pixel(5, 3), 0u);  // outside the source: transparent
    EXPECT_EQ(dst.pixel(1, 1), 0xFF00FF00u);  // outside the target part: untouched
    EXPECT_EQ(dst.pixel(2, 5), 0xFF00FF00u);
    // Past the target's edge nothing is written and nothing breaks.
    skin::copyRect(dst, 5, 5, src, src.rect());
    EXPECT_EQ(dst.pixel(5, 5), 0u);
}

// Source rectangles reaching past each side of a 3 x 3 source, and destinations starting before
// the target's top left: each written word is the source word under it or transparent.
TEST(Buffers, CopyPlacesEachWordFromUnderItAtEveryOverhang) {
    QImage src = skin::makeBuffer(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) reinterpret_cast<std::uint32_t*>(src.scanLine(y))[x] = 0xFF000000u | (y * 3 + x + 1);
    constexpr std::uint32_t kGreen = 0xFF00FF00u, kOut = 0;
    auto s = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 3 + x + 1); };
    struct Case {
        const char* name;
        QPoint at;
        QRect from;
        std::vector<std::pair<QPoint, std::uint32_t>> expect;
    };
    const std::vector<Case> cases = {
        {"left and above the source", {0, 0}, {-1, -1, 3, 3},
         {{{0, 0}, kOut}, {{2, 0}, kOut}, {{0, 2}, kOut}, {{1, 1}, s(0, 0)}, {{2, 2}, s(1, 1)}, {{3, 3}, kGreen}}},
        {"past both sides of a row", {0, 1}, {-1, 1, 5, 1},
         {{{0, 1}, kOut}, {{1, 1}, s(0, 1)}, {{3, 1}, s(2, 1)}, {{4, 1}, kOut}, {{0, 0}, kGreen}, {{0, 2}, kGreen}}},
        {"before the target's top left", {-1, -2}, {0, 0, 3, 3},
         {{{0, 0}, s(1, 2)}, {{1, 0}, s(2, 2)}, {{2, 0}, kGreen}, {{0, 1}, kGreen}}},
        {"wholly outside the source", {3, 3}, {4, 0, 2, 2},
         {{{3, 3}, kOut}, {{4, 4}, kOut}, {{2, 3}, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage dst = skin::makeBuffer(5, 5);
        dst.fill(kGreen);
        skin::copyRect(dst, c.at.x(), c.at.y(), src, c.from);
        for (const auto& [p, word] : c.expect) {
            SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
            EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(dst.constScanLine(p.y()))[p.x()], word);
        }
    }

    // A blend mixes the transparent overhang in as well.
    QImage dst = skin::makeBuffer(5, 5);
    dst.fill(kGreen);
    skin::blendRect(dst, 0, 0, src, QRect(-1, 0, 2, 1), 51);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(dst.constScanLine(0))[0], 0xCC00CC00u);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(dst.constScanLine(0))[1], 0xFF00CC00u);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(dst.constScanLine(0))[2], kGreen);
}

// A buffer copied while a painter is still drawing on it gives what was drawn so far, and what
// the painter draws after that stays out of the copy.
TEST(Buffers, CopyFromABufferBeingPaintedTakesItsWordsAsTheyStand) {
    QImage src = skin::makeBuffer(4, 4);
    QPainter painter(&src);
    painter.fillRect(QRect(0, 0, 4, 4), QColor(255, 0, 0));
    QImage dst = skin::makeBuffer(4, 4);
    skin::copyRect(dst, 0, 0, src, src.rect());
    painter.fillRect(QRect(0, 0, 4, 4), QColor(0, 0, 255));
    painter.end();
    EXPECT_EQ(dst.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(src.pixel(2, 2), 0xFF0000FFu);
}

TEST(Buffers, VerticalGradientSpansTheRectangleAndFillsOneLess) {
    Canvas c(22, 12);
    c.paint([](QPainter& p) { skin::fillGradientRect(p, {0, 0, 20, 10}, 0xFF000000, 0xFFC8C8C8); });
    EXPECT_NEAR(qRed(c.at(5, 0)), 10, 3);
    EXPECT_NEAR(qGreen(c.at(5, 8)), 170, 3);
    EXPECT_EQ(qAlpha(c.at(18, 8)), 255);
    EXPECT_EQ(c.at(5, 9), 0u);
    EXPECT_EQ(c.at(19, 4), 0u);
}

}  // namespace
