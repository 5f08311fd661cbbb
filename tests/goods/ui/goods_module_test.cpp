/*
 * Drives the goods module through openGoodsModule, as the host program would, and checks which
 * messages, windows and table contents result. Tests that open a window register a modal hook
 * first, because launch does not return until the window has closed; the hook does the user's work
 * inside the window and then closes it. Tables are set up before launching and read back
 * afterwards. The last test skips the windows and calls the save directly on the fixture's own
 * module.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "goods/ui/goods_module.h"
#include "goods/core/goods_records.h"
#include "goods/ui/warehouse_window.h"
#include "common/core/module_context.h"
#include "common/ui/show_result.h"
#include "goods/goods_windows.h"
#include "goods_fixture.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "goods/ui/goods_navigator_window.h"
#include "support/ui_drive.h"

namespace goodstest {
namespace {

using namespace goods;

class GoodsModuleTest : public GoodsFixture {
protected:
    // Takes plain numbers and casts them to the enums, so a test can also pass an item that does
    // not exist. The password is encrypted here under the same key the context carries, which lets
    // the module recover it and open the fixture's tables.
    void launch(int type, int item) {
        common::ModuleContext ctx;
        ctx.goodsFolder = goodsFolder();
        ctx.level1TitleLayout = "颜色";
        ctx.level2TitleLayout = "尺码";
        // The module deciphers its table password from the context's second item.
        ctx.dbPieceKey = "goods-test-key";
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(password_, ctx.dbPieceKey))};
        openGoodsModule(ctx, static_cast<GoodsWindow>(type), static_cast<StockItem>(item));
    }
};

TEST_F(GoodsModuleTest, WithoutWarehousesGoodsEntryIsRefusedAfterTheWarning) {
    // Both windows give the same two messages in this order: the warning from opening the module,
    // then the refusal of the window itself.
    for (int type : {2, 4}) {
        rt::DialogScript script;
        launch(type, 0);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"没有发现一个仓库，请及时创建，否则出错",
                                                                 "没有创建仓库或仓库有问题，请检查创建仓库窗口"}))
            << type;
    }
    // Set-up only: a stock item that does not exist opens nothing, and the tables are closed after.
    rt::DialogScript script;
    launch(3, 9);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"没有发现一个仓库，请及时创建，否则出错"});
    EXPECT_FALSE(moduleSession().isOpen(moduleState().goodsTablePath));
}

TEST_F(GoodsModuleTest, WarehouseWindowAddsTheFirstWarehouses) {
    // The checks inside the hook run only if the window appears; without this flag the test could
    // pass with none of them made.
    bool ran = false;
    const int hook = rt::onModalShown("WarehouseWindow", [&](QWidget* w) {
        ran = true;
        auto* grid = rt::find<rt::Grid>(w, "仓库表");
        auto* code = rt::find<QLineEdit>(w, "仓库编号框");
        auto* name = rt::find<QLineEdit>(w, "仓库名称框");
        for (const char* n : {"总库", "东库"}) {
            drive::click(rt::find<QPushButton>(w, "新建仓库"), Qt::LeftButton);
            name->setText(QString::fromUtf8(n));
            drive::click(rt::find<QPushButton>(w, "保存仓库"), Qt::LeftButton);
        }
        // Row 0 holds the headings, so two saved warehouses give three rows. The codes count up
        // from 401, which puts 402 in row 2.
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->text(2, 0), "402");
        // Moving the cursor back to row 1 must refill both boxes with the first warehouse,
        // replacing what was typed for the second.
        grid->setCursor(1, 0);
        EXPECT_EQ(code->text().toStdString(), "401");
        EXPECT_EQ(name->text().toStdString(), "总库");
        w->close();
    });
    {
        rt::DialogScript script;
        launch(1, 0);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"没有发现一个仓库，请及时创建，否则出错"});
    }
    rt::removeModalHook(hook);
    EXPECT_TRUE(ran);
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402}));
    // Creating a warehouse also widens the goods table with fields named after its code, so the
    // new code 402 shows up in a field name here.
    const auto names = fieldNames(goodsPath());
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[19], "K402数量");
}

// Each opening prepares a module of its own and hands it to the navigator; the category chosen in
// one opening is where the next one starts, and it stays chosen after that opening closes.
TEST_F(GoodsModuleTest, EachOpeningHandsItsModuleToTheNavigatorAndCarriesTheChosenCategory) {
    addWarehouse(401, "总库");
    addCategory("服装", 1, 1);
    addCategory("男装", 2, 2);
    std::vector<std::string> seenAtOpening;
    const int hook = rt::onModalShown("GoodsNavigatorWindow", [&](QWidget* w) {
        auto* nav = static_cast<GoodsNavigatorWindow*>(w);
        EXPECT_TRUE(nav->module().session.isOpen(nav->module().state.goodsTablePath));
        // Recorded before the hook touches the tree, so entry n is what opening n started with.
        // Entry 0 is not checked below, since no choice made in this test led to it.
        seenAtOpening.push_back(nav->module().state.selectedCategoryPath);
        nav->categoryTree()->setCurrent(1);
        nav->showCategoryGoods(rt::Tree::ByMouse);
        EXPECT_EQ(nav->categoryCodeText(), "12");
        w->close();
    });
    launch(2, 0);
    launch(2, 0);
    launch(2, 0);
    rt::removeModalHook(hook);
    ASSERT_EQ(seenAtOpening.size(), 3u);
    EXPECT_EQ(seenAtOpening[1], "服装\\男装");
    EXPECT_EQ(seenAtOpening[2], "服装\\男装");
}

// The navigator opens maximised under its large white title.
TEST_F(GoodsModuleTest, TheNavigatorOpensMaximisedUnderItsTitle) {
    addWarehouse(401, "总库");
    addCategory("服装", 1, 1);
    bool maximised = false;
    // Stays 0 when the title label is not found, which then fails the size check instead of
    // reading through a null pointer.
    int titleSize = 0;
    const int hook = rt::onModalShown("GoodsNavigatorWindow", [&](QWidget* w) {
        // Has to be read while the window is still open, before the hook closes it.
        maximised = w->isMaximized();
        if (auto* title = w->findChild<QLabel*>("goodsNavigatorTitle")) titleSize = title->font().pixelSize();
        w->close();
    });
    launch(2, 0);
    rt::removeModalHook(hook);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(titleSize, 24);
}

// A save writes to several tables, so a failure in its last step must also undo the rows written
// by the earlier ones. The module is opened while every table is still in place, which leaves the
// save as the step that meets the missing one.
TEST_F(GoodsModuleTest, ASaveThatFailsHalfwayLeavesNoTrace) {
    addWarehouse(401, "总库");
    openModule();
    // Without the commission table the last step of the save fails.
    rt::deleteFile(kCommissionTablePath);
    GoodsEntry e;
    e.code = "1101";
    e.name = "衬衫";
    e.units = {{"件", ""}};
    rt::DialogScript script;
    EXPECT_FALSE(common::showResult(saveNewGoods(module(), e, true, "服装").result));
    ASSERT_EQ(script.shown().size(), 1u);
    // Only the ending common to failed saves is matched, leaving the reason in front of it free to
    // vary.
    EXPECT_NE(script.shownTexts()[0].find("，保存失败"), std::string::npos);
    EXPECT_TRUE(records(goodsPath()).empty());
    EXPECT_TRUE(records("lsk\\lssjk.edb").empty());
}

}  // namespace
}  // namespace goodstest
