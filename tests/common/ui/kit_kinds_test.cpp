// The facade's drawn kinds: found by name, clicked by the mouse where they are drawn and by their
// Alt key, disabled, raised over a neighbour, and their captions measured in their own font.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "common/ui/kit_facade.h"
#include "support/kit_test.h"

namespace {

// A shown, skinned window that records the id and kind of each click and drops the callback's
// second argument. The callback captures this, so a Form must stay where it was built.
struct Form {
    Form() {
        window.resize(400, 300);
        kit = new common::KitSurface(&window);
        kit->attach("", common::kCaptionClose);
        kit->setClickCallback([this](int id, int, common::KitKind kind) { clicks.emplace_back(id, kind); });
        window.show();
    }
    // sendEvent delivers at once and straight to the window, so clicks is up to date on return and
    // no keyboard focus is needed.
    void altKey(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
        QApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier);
        QApplication::sendEvent(&window, &release);
    }
    QWidget window;
    common::KitSurface* kit = nullptr;
    std::vector<std::pair<int, common::KitKind>> clicks;
};

TEST(KitKinds, ItemsAreFoundByNameAndClickedWhereTheyAreDrawn) {
    Form f;
    const int save = f.kit->createStyledButton("save", "&Save", {228, 206, 76, 28}, {});
    const int box = f.kit->createCheckBox("box", "记住", {20, 100, 200, 22}, false, {});
    EXPECT_EQ(f.kit->findItem("save"), save);
    // 0 stands for "no such item", so it can't be a real item's id.
    EXPECT_EQ(f.kit->findItem("nothing"), 0);
    kittest::click(&f.window, "save");
    kittest::click(&f.window, "box");
    ASSERT_EQ(f.clicks.size(), 2u);
    EXPECT_EQ(f.clicks[0], std::make_pair(save, common::KitKind::StyledButton));
    EXPECT_EQ(f.clicks[1], std::make_pair(box, common::KitKind::CheckBox));

    f.clicks.clear();
    f.altKey(Qt::Key_S);
    EXPECT_EQ(f.clicks, (std::vector<std::pair<int, common::KitKind>>{{save, common::KitKind::StyledButton}}));
    // A caption without "&" keeps the key.
    f.kit->setCaption(save, "保存");
    EXPECT_EQ(f.kit->caption(save), "保存");
    f.altKey(Qt::Key_S);
    // One entry from the first Alt+S and one from this; clicks was not cleared between them.
    EXPECT_EQ(f.clicks.size(), 2u);

    f.kit->setDisabled(save, true);
    EXPECT_TRUE(f.kit->disabled(save));
    // Drops the two Alt+S entries, so that whatever is found below comes from the disabled button.
    f.clicks.clear();
    kittest::click(&f.window, "save");
    EXPECT_TRUE(f.clicks.empty()) << "a disabled button gives no click";
}

TEST(KitKinds, RaiseBringsAnItemOverItsNeighbour) {
    Form f;
    const int under = f.kit->createTextButton("under", "下", {20, 40, 100, 30}, {});
    const int over = f.kit->createTextButton("over", "上", {60, 40, 100, 30}, {});
    // The buttons span x 20 to 120 and 60 to 160, so x = 80 lies in both. Before any raise, the
    // one made later is on top.
    EXPECT_EQ(f.kit->itemAt(80, 55), over);
    f.kit->raise(under);
    EXPECT_EQ(f.kit->itemAt(80, 55), under);
    f.kit->setVisible(under, false);
    // A hidden item is passed over by itemAt even though it was raised, and the neighbour below
    // answers.
    EXPECT_EQ(f.kit->itemAt(80, 55), over);
}

TEST(KitKinds, CaptionsAreMeasuredInTheDefaultOrTheirOwnFont) {
    Form f;
    const int plain = f.kit->createTextButton("plain", "短", {0, 40, 200, 30}, {{0, 200}, 12, "", false, 3});
    const int big = f.kit->createTextButton("big", "短", {0, 80, 200, 30}, {{0, 200}, 24, "", true, 3});
    const auto a = f.kit->captionFit(plain), b = f.kit->captionFit(big);
    // Both results are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(a && b);
    // The text room is the rectangle inset by 2.
    EXPECT_EQ(a->room, (common::ItemRect{2, 42, 196, 26}));
    // The caption is the same in both, so only the font can change the width. 24 px against 12
    // should come to about twice; 1.5 leaves room for font differences, while one shared font
    // would give equal widths and fail.
    EXPECT_GT(b->needWidth, a->needWidth * 1.5) << "24 px bold is its own font";
    EXPECT_TRUE(a->fits());
}

}  // namespace

// A check box whose caption was left in the default black takes white over a dark picture, so it
// reads there; over a light one it stays black.
TEST(KitKinds, ACheckBoxCaptionInTheDefaultBlackReadsOnItsPicture) {
    struct Case {
        QColor picture;
        bool captionLight;
    };
    for (const Case& c : {Case{QColor(16, 32, 72), true}, Case{QColor(235, 240, 245), false}}) {
        // As large as the window below, so the picture reaches behind the whole check box.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(c.picture);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        QWidget window;
        window.resize(400, 300);
        auto* kit = new common::KitSurface(&window);
        // The string carries the PNG's raw bytes; toStdString keeps the length, so zero bytes
        // inside do not cut it short.
        kit->attach(bytes.toStdString(), common::kCaptionClose);
        kit->createCheckBox("box", "修改密码时隐藏密码内容", {20, 100, 260, 22}, false, {});
        window.show();
        // Lets pending show and paint events run before the window is grabbed.
        QApplication::processEvents();

        const QImage shown = window.grab().toImage();
        // Each starts at the far end of the range, so the first pixel replaces both.
        int lightest = 0, darkest = 255;
        // Covers the item's full height but starts 24 px in from its left edge at 20, past the
        // box, and ends 10 px before its right edge at 280.
        for (int y = 100; y < 122; ++y)
            for (int x = 44; x < 270; ++x) {
                const int l = qGray(shown.pixel(x, y));
                lightest = std::max(lightest, l), darkest = std::min(darkest, l);
            }
        // The pictures alone have grey values of about 32 and 239, so a value above 200 on the
        // dark one, or below 60 on the light one, must come from the caption. Extremes are
        // compared because an average would mostly measure the picture.
        if (c.captionLight) EXPECT_GT(lightest, 200) << "the caption is drawn dark on the dark picture";
        else EXPECT_LT(darkest, 60) << "the caption is drawn light on the light picture";
    }
}
