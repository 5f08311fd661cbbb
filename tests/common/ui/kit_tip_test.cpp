// An item's tip: a plain widget item shows it as its own tool tip; an unknown id changes nothing.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "common/ui/kit_facade.h"

namespace {

TEST(KitTip, APlainItemTakesTheTipAsItsToolTip) {
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* kit = new common::KitSurface(window.get());
    kit->attach("", {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
    const int button = kit->createTextButton("按钮", "确定", {10, 10, 80, 24}, {});
    kit->setTip(button, "保存并关闭");
    ASSERT_NE(kit->widget(button), nullptr);
    EXPECT_EQ(kit->widget(button)->toolTip(), QStringLiteral("保存并关闭"));
    kit->setTip(button, "");
    EXPECT_TRUE(kit->widget(button)->toolTip().isEmpty());
    kit->setTip(999, "none");  // no such item
    const int picture = kit->createPicture("图", {100, 10, 40, 40}, "");
    kit->setTip(picture, "图片");  // the kit's own item: its base text, shown by the kit on hover
    EXPECT_EQ(kit->widget(picture), nullptr);
}

}  // namespace
