// The warehouse window shows what the warehouse rules say, once, and caps its name box.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "goods/ui/warehouse_window.h"
#include "goods_fixture.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "support/ui_drive.h"

namespace goodstest {
namespace {

class WarehouseWindowTest : public GoodsFixture {
protected:
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总库");
        openModule();
        window_ = std::make_unique<goods::WarehouseWindow>(module());
    }
    void TearDown() override {
        window_.reset();
        GoodsFixture::TearDown();
    }
    QLineEdit* box(const char* name) { return rt::find<QLineEdit>(window_.get(), name); }
    void click(const char* name) { drive::click(rt::find<QPushButton>(window_.get(), name), Qt::LeftButton); }

    std::unique_ptr<goods::WarehouseWindow> window_;
};

TEST_F(WarehouseWindowTest, NameBoxTakesThirtyGbkBytesAndAWiderNameIsRefusedOnce) {
    QLineEdit* name = box("仓库名称框");
    for (int i = 0; i <= 15; ++i) name->insert(QString::fromUtf8("库"));
    EXPECT_EQ(name->text(), QString::fromUtf8("库").repeated(15));

    click("新建仓库");
    EXPECT_EQ(box("仓库编号框")->text().toStdString(), "402");
    name->setText(QString::fromUtf8("库").repeated(15) + "x");
    {
        rt::DialogScript script;
        click("保存仓库");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"仓库名称最长30个字节（一个汉字占两个字节）"});
    }
    EXPECT_EQ(warehouseCodes(), std::vector<double>{401});

    name->setText(QString::fromUtf8("库").repeated(15));
    rt::DialogScript script;
    click("保存仓库");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402}));
    const std::string whole = QString::fromUtf8("库").repeated(15).toStdString();
    EXPECT_EQ(records(warehousePath()).at(1).at(goods::kWarehouseName), whole);
    EXPECT_EQ(rt::find<rt::Grid>(window_.get(), "仓库表")->text(2, 1), whole);
}

// Closing over a typed, unsaved warehouse asks: 否 keeps the window and what was typed, 是 closes
// with nothing written; boxes as the window filled them, or saved, close without a question.
TEST_F(WarehouseWindowTest, ClosingOverTypedBoxesAsksFirst) {
    struct Case {
        const char* name;
        bool typed, saved;
        int answer;  // 0: no question
        bool closes;
    } cases[] = {
        {"typed, 否", true, false, rt::kNo, false},
        {"typed, 是", true, false, rt::kYes, true},
        {"a row picked, nothing typed", false, false, 0, true},
        {"typed and saved", true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_ = std::make_unique<goods::WarehouseWindow>(module());
        window_->show();
        rt::find<rt::Grid>(window_.get(), "仓库表")->setCursor(1, 0);
        ASSERT_EQ(box("仓库名称框")->text().toStdString(), "总库");
        const auto before = records(warehousePath());
        if (c.typed) {
            click("新建仓库");
            drive::typeWithInputMethod(box("仓库名称框"), QString::fromUtf8("分库"));
        }
        if (c.saved) {
            rt::DialogScript saving;
            click("保存仓库");
            ASSERT_EQ(warehouseCodes().size(), 2u);
        }
        const auto atClose = records(warehousePath());
        rt::DialogScript script;
        if (c.answer) script.answerMessage(c.answer, "以下窗口中有尚未保存的内容：\n" + window_->caption() + "\n关闭后");
        EXPECT_EQ(window_->close(), c.closes);
        EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
        if (!c.closes) EXPECT_EQ(box("仓库名称框")->text().toStdString(), "分库");
        EXPECT_EQ(records(warehousePath()), atClose);
        if (!c.saved) EXPECT_EQ(atClose, before);
    }
}

}  // namespace
}  // namespace goodstest
