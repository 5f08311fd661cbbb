// The kit's text drawing through its measuring and drawing seams, and its string formats.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <vector>

#include "skin/skin.h"

namespace {

// Text drawing is checked at two levels. With RecordingSeams in place, the measure, draw and glow
// calls made by drawTextInRect land in one list in call order, so boxes and colours can be
// compared with numbers worked out by hand. The later tests keep the real functions and take their
// limits from QFontMetricsF or from the inked pixels, so they do not hang on one particular font.
// The StringFormat test covers the step both levels share, turning codes into Qt flags.
struct Draw {
    char kind;  // 'm' measure, 't' text or shadow, 'g' glow
    QRectF rect;
    std::uint32_t colour;
};

// Replaces the seams for one test and puts the real ones back after it.
struct RecordingSeams {
    // The installed lambdas hold this object's address, so it must stay where it is and outlive
    // the drawing calls; the destructor takes them out again.
    std::vector<Draw> calls;
    skin::TextSeams old;
    // The measured box is 40 by measuredHeight whatever the text or font, which makes the centring
    // arithmetic in the tests exact.
    explicit RecordingSeams(double measuredHeight) {
        skin::TextSeams seams;
        seams.measure = [this, measuredHeight](QPainter&, const QString&, const QFont&, const skin::StringFormat&,
                                               const QRectF& layout) {
            calls.push_back({'m', layout, 0});
            return QRectF(0, 0, 40, measuredHeight);
        };
        seams.draw = [this](QPainter&, const QString&, const QFont&, const skin::StringFormat&, const QRectF& r,
                            std::uint32_t c) { calls.push_back({'t', r, c}); };
        seams.glow = [this](QPainter&, const QString&, const QFont&, const skin::StringFormat&, const QRectF& r,
                            std::uint32_t c) { calls.push_back({'g', r, c}); };
        old = skin::setTextSeams(seams);
    }
    ~RecordingSeams() { skin::setTextSeams(old); }
};

struct TextFixture : ::testing::Test {
    QImage image = skin::makeBuffer(240, 60);
    // The painter begins on the image as it is constructed, so image has to be declared before it.
    QPainter painter{&image};
    QFont font;
    const skin::RectF rect{10, 20, 200, 25};
    ~TextFixture() override { painter.end(); }
};

TEST_F(TextFixture, CentredTextGoesIntoTheMeasuredBoxAfterItsShadow) {
    RecordingSeams seams(14.8);
    // Alignment 5 centres vertically, so the height is measured first. The 14.8 is cut to 14 whole
    // pixels and the box starts at 20 + (25 - 14) / 2 = 25.5; using 14.8 itself would give 25.1.
    // Style 2 draws the shadow first, one pixel right and down at (11, 26.5), so that the text
    // covers it.
    skin::drawTextInRect(rect, painter, QStringLiteral("文件"), font, 0xFE000000, {5, 0, 0, 0}, 2);
    ASSERT_EQ(seams.calls.size(), 3u);
    EXPECT_EQ(seams.calls[0].kind, 'm');
    EXPECT_EQ(seams.calls[1].kind, 't');
    EXPECT_EQ(seams.calls[1].rect, QRectF(11, 26.5, 200, 14));
    EXPECT_EQ(seams.calls[1].colour, 0x96FFFFFFu);
    EXPECT_EQ(seams.calls[2].rect, QRectF(10, 25.5, 200, 14));
    EXPECT_EQ(seams.calls[2].colour, 0xFE000000u);
    EXPECT_EQ(rect, (skin::RectF{10, 20, 200, 25}));  // the caller's rectangle is not changed
}

TEST_F(TextFixture, TopAlignedTextIsNotMeasuredAndGlowGoesUnderIt) {
    RecordingSeams seams(14.8);
    // Alignment 2 starts at the top, so no height is needed: the single call gets the caller's
    // rectangle as it is.
    skin::drawTextInRect(rect, painter, QStringLiteral("x"), font, 0xFE000000, {2, 0, 0, 0}, 0);
    ASSERT_EQ(seams.calls.size(), 1u);
    EXPECT_EQ(seams.calls[0].rect, QRectF(10, 20, 200, 25));

    // The recorder keeps adding to the same list, so the first call must go before the indices are
    // used again.
    seams.calls.clear();
    skin::drawTextInRect(rect, painter, QStringLiteral("x"), font, 0xFE000000, {5, 0, 0, 0}, 3);
    ASSERT_EQ(seams.calls.size(), 3u);
    EXPECT_EQ(seams.calls[1].kind, 'g');
    EXPECT_EQ(seams.calls[1].rect, QRectF(10, 25.5, 200, 14));
    EXPECT_EQ(seams.calls[2].kind, 't');
    // With style 3 the glow takes the centred box itself and the text is shifted from it by 0.5
    // across and 0.3 down, from (10, 25.5) to (10.5, 25.8).
    EXPECT_NEAR(seams.calls[2].rect.left(), 10.5, 1e-5);
    EXPECT_NEAR(seams.calls[2].rect.top(), 25.8, 1e-5);
}

TEST(StringFormat, CodesMapToQtFlags) {
    struct Case {
        skin::StringFormatCodes codes;
        int flags;
        Qt::TextElideMode elide;
    };
    // Every row expects AlignTop, even alignment 5, because drawTextInRect centres by moving the
    // rectangle and a Qt centring flag would move the text twice. The last code, 0x1000, takes
    // word wrap away; trimming 3 and 4 elide at the right, 5 in the middle, 0 and 1 not at all.
    const Case cases[] = {
        {{0, 0, 0, 0}, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Qt::ElideNone},
        {{4, 3, 1, 0x1000}, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, Qt::ElideRight},
        {{2, 4, 2, 0}, Qt::AlignRight | Qt::AlignTop | Qt::TextHideMnemonic | Qt::TextWordWrap, Qt::ElideRight},
        {{5, 5, 0, 0x1000}, Qt::AlignRight | Qt::AlignTop, Qt::ElideMiddle},
        {{1, 1, 0, 0}, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Qt::ElideNone},
    };
    for (const Case& c : cases) {
        const skin::StringFormat f = skin::stringFormat(c.codes);
        EXPECT_EQ(f.flags, c.flags) << c.codes.alignment << "/" << c.codes.trimming;
        EXPECT_EQ(f.elide, c.elide) << c.codes.alignment << "/" << c.codes.trimming;
    }
}

TEST(ShownText, EllipsisTrimsTheLastLineThatFits) {
    QFont font;
    font.setPixelSize(12);
    const double line = QFontMetricsF(font).height();
    const QString text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    // The width is taken from the font in use, so about three words fit a line whichever font the
    // machine supplies.
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("one two three "));
    const QChar ellipsis(0x2026);

    const skin::StringFormat single = skin::stringFormat({0, 3, 0, 0x1000});
    const QString one = skin::shownText(text, font, single, QRectF(0, 0, width, line));
    EXPECT_TRUE(one.endsWith(ellipsis)) << one.toStdString();
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(one), width);

    const skin::StringFormat wrapped = skin::stringFormat({0, 3, 0, 0});
    // Two and a half lines of height hold two whole lines; the half line does not count, so the
    // ellipsis belongs on the second.
    const QString two = skin::shownText(text, font, wrapped, QRectF(0, 0, width, line * 2.5));
    EXPECT_TRUE(two.startsWith(QStringLiteral("one two"))) << two.toStdString();
    EXPECT_TRUE(two.endsWith(ellipsis)) << two.toStdString();
    EXPECT_GT(two.size(), one.size());  // the first line is kept whole
    EXPECT_EQ(skin::shownText(text, font, wrapped, QRectF(0, 0, width, line * 40)), text);  // everything fits
    // Trimming 0 returns the text uncut although it is far wider than the box.
    EXPECT_EQ(skin::shownText(text, font, skin::stringFormat({0, 0, 0, 0x1000}), QRectF(0, 0, width, line)), text);
}

TEST(ShownText, WithoutWrappingALineBreakStillEndsALine) {
    QImage image = skin::makeBuffer(10, 10);
    QPainter p(&image);
    QFont font;
    font.setPixelSize(12);
    const double line = QFontMetricsF(font).height();
    const skin::StringFormat noWrap = skin::stringFormat({0, 3, 0, 0x1000});
    // The empty rectangle sets no width limit, so the second line can come from the line break
    // alone. Half a line of slack on either side separates one line from two.
    const QRectF two = skin::measureTextReal(p, QStringLiteral("\n选择仓库"), font, noWrap, QRectF());
    EXPECT_GT(two.height(), line * 1.5);
    const QString longLine = QStringLiteral("one two three four five six seven eight nine ten");
    const double narrow = QFontMetricsF(font).horizontalAdvance(QStringLiteral("one two"));
    const QRectF one = skin::measureTextReal(p, longLine, font, skin::stringFormat({0, 0, 0, 0x1000}),
                                             QRectF(0, 0, narrow, 0));
    EXPECT_LT(one.height(), line * 1.5);  // not wrapped at the width
    // Each line is cut to the width on its own.
    const QString cut = skin::shownText(longLine + QStringLiteral("\nab"), font, noWrap, QRectF(0, 0, narrow, line));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\nab"))) << cut.toStdString();
    EXPECT_TRUE(cut.section(QLatin1Char('\n'), 0, 0).endsWith(QChar(0x2026))) << cut.toStdString();
}

TEST(TextDrawReal, TextAndGlowInkTheirBoxOnly) {
    QImage image = skin::makeBuffer(120, 40);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        QFont font;
        font.setPixelSize(14);
        skin::drawTextInRect({10, 5, 100, 20}, p, QStringLiteral("Save"), font, 0xFE000000, {3, 0, 0, 0x1000}, 3);
    }
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                ++inked;
                // The box covers x 10 to 109 and y 5 to 24. Ink may spill one pixel past its left
                // and top and two past its right and bottom, which leaves room for the glow and
                // the shifted text.
                EXPECT_TRUE(x >= 9 && x < 112 && y >= 4 && y < 27) << x << "," << y;
            }
    EXPECT_GT(inked, 0);
    // A glow box narrower than its scale leaves nothing.
    QImage none = skin::makeBuffer(20, 20);
    {
        QPainter p(&none);
        skin::drawTextGlow(p, QStringLiteral("x"), QFont(), skin::stringFormat({}), QRectF(0, 0, 3, 20), 0xFFFFFFFF);
    }
    EXPECT_TRUE(none == skin::makeBuffer(20, 20));
}

}  // namespace
