// The kit's tooltip through QToolTip on the manual clock: a control's tip shows at the pointer
// 500 ms after the pointer enters it, at most 1024 px wide, and hides at once when it leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <memory>

#include "skin/skin.h"

namespace skin {
namespace {

class QtTooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        kitStartUp();
        saved = windowTable().timers();
        windowTable().setTimers(&clock);
        form = std::make_unique<QWidget>();
        form->setGeometry(100, 50, 400, 300);
        adaptor = new FormAdaptor(form.get(), {}, AttachOptions{.captionMask = 0});
        form->show();
        tipped.create(form.get(), {50, 50, 60, 30}, {});
        tipped.fields.text = "abc";
        plain.create(form.get(), {200, 50, 60, 30}, {});
    }
    void TearDown() override {
        form.reset();
        windowTable().setTimers(saved);
    }
    void moveTo(QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(form->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(form.get(), &e);
    }
    ManualClock clock;
    TimerService* saved = nullptr;
    std::unique_ptr<QWidget> form;
    FormAdaptor* adaptor = nullptr;
    PictureItem tipped;
    PictureItem plain;
};

TEST_F(QtTooltipTest, TheTipShowsHalfASecondAfterEnteringAndHidesOnLeaving) {
    moveTo({60, 60});
    clock.advance(499);
    EXPECT_FALSE(QToolTip::isVisible());
    clock.advance(1);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("abc"));
    moveTo({300, 200});  // over no control
    EXPECT_FALSE(QToolTip::isVisible());

    moveTo({210, 60});  // a control with an empty tip
    clock.advance(2000);
    EXPECT_FALSE(QToolTip::isVisible());

    moveTo({60, 60});
    clock.advance(500);
    ASSERT_TRUE(QToolTip::isVisible());
    moveTo({210, 60});  // leaving it for a neighbour
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(QtTooltipTest, ALongTipWrapsAt1024Pixels) {
    tipped.fields.text = QString(QStringLiteral("一段很长的提示文字 ")).repeated(60).toStdString();
    moveTo({60, 60});
    clock.advance(500);
    ASSERT_TRUE(QToolTip::isVisible());
    QLabel* label = shownTooltipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->width(), 1024);
    EXPECT_GT(label->height(), label->fontMetrics().height() * 2);
    moveTo({300, 200});
}

// The tooltip's colours (0x00BBGGRR) reach the label QToolTip shows; a later tip without colours
// shows in QToolTip's own, although Qt reuses the label.
TEST_F(QtTooltipTest, TheStoredColoursPaintTheTipAndATipWithoutThemUsesQtsOwn) {
    QtTooltipDisplay display;
    TooltipLook coloured;
    coloured.textColour = 0x0000FF;        // red
    coloured.backgroundColour = 0x00FFFF;  // yellow
    display.show(form.get(), "abc", coloured);
    QLabel* label = shownTooltipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::ToolTipText), QColor(255, 0, 0));
    EXPECT_EQ(label->palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));

    TooltipLook textOnly;
    textOnly.textColour = 0xFF0000;  // blue on black
    display.show(form.get(), "def", textOnly);
    label = shownTooltipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::ToolTipText), QColor(0, 0, 255));
    EXPECT_EQ(label->palette().color(QPalette::ToolTipBase), QColor(0, 0, 0));

    display.show(form.get(), "ghi", TooltipLook{});
    label = shownTooltipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::ToolTipText), QToolTip::palette().color(QPalette::ToolTipText));
    EXPECT_EQ(label->palette().color(QPalette::ToolTipBase), QToolTip::palette().color(QPalette::ToolTipBase));
    display.hide();
}

}  // namespace
}  // namespace skin
