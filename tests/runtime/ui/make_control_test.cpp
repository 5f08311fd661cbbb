#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/window.h"

namespace {

TEST(MakeControl, NamesPlacesAndCaptionsTheControl) {
    QWidget window;
    auto* button = rt::makeControl<QPushButton>(&window, "保存按钮", {10, 20, 64, 22}, "保存");
    rt::makeControl<QLineEdit>(&window, "编号框", {10, 50, 120, 22}, "1101");
    auto* frame = rt::makeControl<QFrame>(&window, "图片框1", {0, 0, 200, 100});
    EXPECT_EQ(rt::find<QPushButton>(&window, "保存按钮"), button);
    EXPECT_EQ(button->text().toStdString(), "保存");
    EXPECT_EQ(button->geometry(), QRect(10, 20, 64, 22));
    EXPECT_EQ(rt::find<QLineEdit>(&window, "编号框")->text().toStdString(), "1101");
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 200, 100));
}

// A caption placed only with move() must keep its natural size, or it would show nothing.
TEST(MakeControl, WithoutGeometryACaptionKeepsItsNaturalSize) {
    QWidget window;
    auto* caption = rt::makeControl<QLabel>(&window, "提示", {}, "双击完成选择");
    caption->move(4, 200);
    window.show();
    EXPECT_GT(caption->width(), 20);
    EXPECT_EQ(caption->pos(), QPoint(4, 200));
}

// A menu shows its caption as its title; a timer is no widget, so it is only named and owned.
TEST(MakeControl, TitlesAMenuAndNamesATimer) {
    QWidget window;
    auto* menu = rt::makeControl<QMenu>(&window, "右键菜单", {}, "编辑");
    auto* timer = rt::makeControl<rt::Timer>(&window, "时钟1");
    EXPECT_EQ(rt::find<QMenu>(&window, "右键菜单"), menu);
    EXPECT_EQ(menu->title().toStdString(), "编辑");
    EXPECT_EQ(window.findChild<rt::Timer*>(QStringLiteral("时钟1")), timer);
}

}  // namespace
