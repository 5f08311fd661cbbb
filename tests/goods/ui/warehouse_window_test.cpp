// The warehouse window shows what the warehouse rules say, once, and caps its name box.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "goods/ui/warehouse_window.h"
#include "goods_fixture.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

namespace goodstest {
namespace {

// Opens the window over a module with one warehouse, 401. The row and the module must exist before
// the window is built, because it is constructed from module().
class WarehouseWindowTest : public GoodsFixture {
protected:
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总库");
        openModule();
        window_ = std::make_unique<goods::WarehouseWindow>(module());
    }
    // The window goes first, while the module it was built on still exists. Left to the member's
    // destructor, it would outlive the base class's TearDown().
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
    // 库 takes two bytes in GBK, so 15 of them fill the 30 bytes. The loop inserts 16, and the box
    // must drop the last.
    for (int i = 0; i <= 15; ++i) name->insert(QString::fromUtf8("库"));
    EXPECT_EQ(name->text(), QString::fromUtf8("库").repeated(15));

    click("新建仓库");
    EXPECT_EQ(box("仓库编号框")->text().toStdString(), "402");
    // setText() gets 31 bytes past the box's own limit, so the refusal has to come from the rule
    // behind the save button.
    name->setText(QString::fromUtf8("库").repeated(15) + "x");
    {
        rt::DialogScript script;
        click("保存仓库");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"仓库名称最长30个字节（一个汉字占两个字节）"});
    }
    EXPECT_EQ(warehouseCodes(), std::vector<double>{401});

    // The refused save leaves the new warehouse pending, so a name cut to 30 bytes can be saved
    // without clicking 新建仓库 again.
    name->setText(QString::fromUtf8("库").repeated(15));
    rt::DialogScript script;
    click("保存仓库");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402}));
    const std::string whole = QString::fromUtf8("库").repeated(15).toStdString();
    EXPECT_EQ(records(warehousePath()).at(1).at(goods::kWarehouseName), whole);
    // Grid row 1 is the first warehouse, so 402 stands in row 2; column 1 holds the name.
    EXPECT_EQ(rt::find<rt::Grid>(window_.get(), "仓库表")->text(2, 1), whole);
}

// Closing over a typed, unsaved warehouse asks first; boxes as the window filled them (a picked
// row), or saved, close without a question.
TEST_F(WarehouseWindowTest, ClosingOverTypedBoxesAsksFirst) {
    const auto name = [](rt::Window& w) { return rt::find<QLineEdit>(&w, "仓库名称框"); };
    testsupport::expectCloseAsksOverUnsavedInput({
        "增减仓库设置",
        [&] {
            auto w = std::make_unique<goods::WarehouseWindow>(module());
            // Moving the cursor to a row fills the boxes from it. That is the window's own filling
            // and must not count as unsaved input.
            rt::find<rt::Grid>(w.get(), "仓库表")->setCursor(1, 0);
            EXPECT_EQ(name(*w)->text().toStdString(), "总库");
            return w;
        },
        [&](rt::Window& w) {
            drive::click(rt::find<QPushButton>(&w, "新建仓库"), Qt::LeftButton);
            drive::typeWithInputMethod(name(w), QString::fromUtf8("分库"));
        },
        [](rt::Window& w) { drive::click(rt::find<QPushButton>(&w, "保存仓库"), Qt::LeftButton); },
        [&] { return testsupport::joinedRows(records(warehousePath())); },
        [&](rt::Window& w) { return name(w)->text().toStdString() == "分库"; },
    });
}

}  // namespace
}  // namespace goodstest
