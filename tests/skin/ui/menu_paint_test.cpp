// A popup menu painted once into its double buffer: the background, frame and strips of an empty
// menu, and each kind of item in both looks by pixel and through the text seam.
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/skin.h"

namespace skin {
namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba at(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

// What source-over of an ARGB colour onto another gives, unpremultiplied.
std::uint32_t blend(std::uint32_t src, std::uint32_t dst);

Rgba over(std::uint32_t src, std::uint32_t dst) {
    const double sa = (src >> 24) / 255.0, da = (dst >> 24) / 255.0;
    const double a = sa + da * (1 - sa);
    auto ch = [&](int shift) {
        const double s = ((src >> shift) & 0xFF), d = ((dst >> shift) & 0xFF);
        return static_cast<int>((s * sa + d * da * (1 - sa)) / a + 0.5);
    };
    return {ch(16), ch(8), ch(0), static_cast<int>(a * 255 + 0.5)};
}

std::uint32_t blend(std::uint32_t src, std::uint32_t dst) {
    const Rgba c = over(src, dst);
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
}

::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                         << ") instead of (" << want.r << ", " << want.g << ", " << want.b << ", "
                                         << want.a << ")";
}

constexpr Rgba kWhite{255, 255, 255, 230};

QFont menuFont() {
    kitStartUp();
    return kit().defaultFont.value_or(QFont());
}

TEST(PaintMenu, AnEmptyMenuIsBackgroundFrameAndTwoStrips) {
    MenuModel model;
    model.width = 120;
    model.height = 40;
    const MenuBuffers b = paintMenu(model, menuFont());
    ASSERT_EQ(b.doubleBuffer.size(), QSize(240, 40));
    ASSERT_EQ(b.shown.size(), QSize(120, 40));
    const Rgba frame{127, 139, 155, 253};
    const Rgba strip{201, 201, 201, 238};
    struct Point {
        int x, y;
        Rgba want;
    } points[] = {
        {0, 20, frame}, {119, 20, frame}, {60, 0, frame}, {60, 39, frame}, {0, 0, frame},
        {120, 20, kWhite}, {239, 20, kWhite}, {180, 0, kWhite}, {180, 39, kWhite},  // no frame on the right
        {10, 20, strip}, {130, 20, strip}, {1, 1, strip}, {24, 37, strip}, {121, 1, strip}, {144, 37, strip},
        {25, 20, kWhite}, {145, 20, kWhite}, {10, 38, kWhite}, {130, 38, kWhite}, {60, 20, kWhite},
    };
    for (const Point& p : points) EXPECT_TRUE(near(at(b.doubleBuffer, p.x, p.y), p.want)) << p.x << ", " << p.y;
    EXPECT_EQ(b.shown, b.doubleBuffer.copy(0, 0, 120, 40));
}

// The text seam, recording what each draw got.
struct TextDraw {
    QString text;
    QRectF rect;
    std::uint32_t colour;
    int flags;
    QFont font;
};

struct RecordingText {
    std::vector<TextDraw> draws;
    TextSeams old;
    RecordingText() {
        TextSeams seams;
        seams.measure = [](QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF&) {
            return QRectF(0, 0, 30, 14);
        };
        seams.draw = [this](QPainter&, const QString& t, const QFont& f, const StringFormat& format, const QRectF& r,
                            std::uint32_t c) { draws.push_back({t, r, c, format.flags, f}); };
        old = setTextSeams(seams);
    }
    ~RecordingText() { setTextSeams(old); }
    std::vector<TextDraw> of(const QString& text) const {
        std::vector<TextDraw> found;
        for (const TextDraw& d : draws)
            if (d.text == text) found.push_back(d);
        return found;
    }
};

class MenuItemsTest : public ::testing::Test {
protected:
    // Items 24 high from y 2, in a menu 160 wide: x 1, w 158.
    MenuItem& add(const std::string& text, int height = 24) {
        MenuItem item;
        item.text = text;
        item.rect = {1, static_cast<float>(nextTop), 158, static_cast<float>(height)};
        nextTop += height;
        model.items.push_back(item);
        return model.items.back();
    }
    MenuBuffers paint() {
        model.width = W;
        model.height = nextTop + 2;
        return paintMenu(model, menuFont());
    }
    static constexpr int W = 160;
    MenuModel model;
    int nextTop = 2;
    RecordingText text;
};

TEST_F(MenuItemsTest, SeparatorsBarsAndTextColoursByItem) {
    add("Open");            // y 2
    add("", 7);             // separator, y 26: line at 29
    add("Gray").grayed = true;  // y 33
    const MenuBuffers b = paint();
    const Rgba bar{57, 145, 209, 255};
    const Rgba line = over(0x50728091, 0xE6FFFFFF);
    // A separator: the line in both halves from 28 to w, no bar.
    EXPECT_TRUE(near(at(b.doubleBuffer, 28, 29), line));
    EXPECT_TRUE(near(at(b.doubleBuffer, 150, 29), line));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 28, 29), line));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 150, 29), line));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 60, 27), kWhite));
    EXPECT_TRUE(near(at(b.doubleBuffer, 60, 28), kWhite));
    // The bar of each text item in the highlighted half only, at (W + x + 22, y + h / 2).
    for (int y : {2, 33}) {
        EXPECT_TRUE(near(at(b.doubleBuffer, W + 1 + 22, y + 12), bar)) << y;
        EXPECT_TRUE(near(at(b.doubleBuffer, 1 + 40, y + 12), kWhite)) << y;
    }
    // Through the seam: enabled and grayed, normal and on the bar, in the text box.
    struct Case {
        const char* text;
        std::uint32_t normal, onBar;
        float top;
    } cases[] = {{"Open", 0xD2000000, 0xE6FFFFFF, 2}, {"Gray", 0x6E000000, 0x46000000, 33}};
    for (const Case& c : cases) {
        const auto draws = text.of(QString::fromLatin1(c.text));
        ASSERT_EQ(draws.size(), 2u) << c.text;
        EXPECT_EQ(draws[0].colour, c.normal) << c.text;
        EXPECT_EQ(draws[1].colour, c.onBar) << c.text;
        // (x + 28, y, w - 35, h) centred by the measured 14: top y + 5.
        EXPECT_EQ(draws[0].rect, QRectF(29, c.top + 5, 123, 14)) << c.text;
        EXPECT_EQ(draws[1].rect, QRectF(W + 29, c.top + 5, 123, 14)) << c.text;
        EXPECT_FALSE(draws[0].flags & Qt::TextWordWrap) << c.text;
    }
}

TEST_F(MenuItemsTest, ShortcutsMnemonicsAndTheDefaultItemsFont) {
    add("Label\tCtrl+S");
    add("&Open");
    add("默认").isDefault = true;
    MenuItem& grayedDefault = add("灰默认");
    grayedDefault.isDefault = true;
    grayedDefault.grayed = true;
    paint();
    const auto label = text.of(QStringLiteral("Label"));
    const auto shortcut = text.of(QStringLiteral("Ctrl+S"));
    ASSERT_EQ(label.size(), 2u);
    ASSERT_EQ(shortcut.size(), 2u);
    EXPECT_TRUE(label[0].flags & Qt::AlignLeft);
    EXPECT_TRUE(shortcut[0].flags & Qt::AlignRight);  // alignment 5: right, centred
    EXPECT_EQ(shortcut[0].rect, label[0].rect);
    EXPECT_TRUE(text.of(QStringLiteral("Label\tCtrl+S")).empty());
    const auto open = text.of(QStringLiteral("&Open"));
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE(open[0].flags & Qt::TextShowMnemonic);  // hotkey mode 1
    const auto bold = text.of(QStringLiteral("默认"));
    ASSERT_EQ(bold.size(), 2u);
    EXPECT_TRUE(bold[0].font.bold());
    EXPECT_EQ(bold[0].font.pixelSize(), 12);
    EXPECT_FALSE(text.of(QStringLiteral("灰默认"))[0].font.bold());
    EXPECT_FALSE(label[0].font.bold());
}

TEST_F(MenuItemsTest, CheckDotsArrowsAndBitmaps) {
    add("checked").checked = true;       // y 2
    add("grayed checked").checked = true;  // y 26
    model.items.back().grayed = true;
    add("sub").submenu = true;            // y 50
    MenuItem& icon = add("icon");          // y 74
    auto bitmap = std::make_shared<ImageClass>();
    QImage red(8, 8, QImage::Format_ARGB32_Premultiplied);
    red.fill(QColor(255, 0, 0));
    bitmap->loadFromImage(red);
    icon.checkBitmap = bitmap;
    const MenuBuffers b = paint();
    const Rgba bar{57, 145, 209, 255};
    // The dot: 9 x 9 at (x + 5, y + (h - 10) / 2) = (6, y + 7); its middle at (10, y + 11).
    // Beside the bar the dot lies on the icon strip; on the bar it lies on the bar.
    const std::uint32_t strip = blend(0x50606060, 0xE6FFFFFF), onBar = blend(0xFE3991D1, strip);
    EXPECT_TRUE(near(at(b.doubleBuffer, 10, 2 + 11), over(0x8C000000, strip)));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 10, 2 + 11), over(0xD2FFFFFF, onBar)));
    EXPECT_TRUE(near(at(b.doubleBuffer, 10, 26 + 11), over(0x3C000000, strip)));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 10, 26 + 11), over(0xD2FFFFFF, onBar)));
    EXPECT_TRUE(near(at(b.doubleBuffer, 3, 2 + 11), at(b.doubleBuffer, 3, 60)));  // outside the dot: strip
    // The arrow (w - 7, c - 4), (w - 3, c), (w - 7, c + 4) with w 158, c = 50 + 12 - 1 = 61.
    EXPECT_TRUE(near(at(b.doubleBuffer, 152, 61), over(0x8C000000, 0xE6FFFFFF), 40));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 152, 61), over(0xE6FFFFFF, 0xFE3991D1), 40));
    EXPECT_TRUE(near(at(b.doubleBuffer, 148, 61), kWhite));
    EXPECT_TRUE(near(at(b.doubleBuffer, 157, 61), kWhite));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 148, 61), bar));
    // The bitmap at its own size, centred in (x + 2, y + (h - 17) / 2, 16, 16): (3, 77.5) gives
    // its middle at (11, 85.5), in both halves; the checked-less item gets no dot beside it.
    EXPECT_TRUE(near(at(b.doubleBuffer, 11, 85), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(b.doubleBuffer, W + 11, 85), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(b.doubleBuffer, 4, 85), at(b.doubleBuffer, 4, 60)));
}

TEST(PaintMenu, MovingTheHighlightCopiesOneItemOutOfTheRightHalf) {
    MenuModel model;
    model.width = 100;
    model.height = 52;
    for (int i = 0; i < 2; ++i) {
        MenuItem item;
        item.text = "item";
        item.rect = {1, static_cast<float>(2 + 24 * i), 98, 24};
        model.items.push_back(item);
    }
    MenuBuffers b = paintMenu(model, menuFont());
    const QImage normal = b.shown;
    showMenuItem(b, QRect(1, 26, 98, 24));
    EXPECT_EQ(b.shown.copy(1, 26, 98, 24), b.doubleBuffer.copy(101, 26, 98, 24));
    EXPECT_EQ(b.shown.copy(0, 0, 100, 26), normal.copy(0, 0, 100, 26));
    showMenuItem(b, QRect());
    EXPECT_EQ(b.shown, normal);
}

}  // namespace
}  // namespace skin
