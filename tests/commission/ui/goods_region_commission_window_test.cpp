// The goods × region window over real tables: the tree opens a category on a click or Enter only,
// a save writes back the view the grid shows, the 方式 tick, the batch fill, and the per-parameter
// panel writing into the cell it was opened for.
#include <gtest/gtest.h>

#include <functional>

#include <QFrame>
#include <QPushButton>
#include <memory>

#include "../core/goods_region_fixture.h"
#include "commission/core/parameter_ratio_rules.h"
#include "commission/ui/goods_region_commission_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"

namespace commissiontest {
namespace {

using commission::GoodsRegionCommissionWindow;

constexpr const char* kSixRatios = "0.02!0.03&0.04!0.05&0.06!0.07";

// Two regions. Tree: 男装 (with 衬衫 below it), 男装配件, 女装. 男装 holds A1 (plain), B2 (three
// colours by two sizes, per-parameter) and Z0 (no parameters, though stored per-parameter).
class GoodsRegionWindowTest : public GoodsRegionFixture {
protected:
    void SetUp() override {
        GoodsRegionFixture::SetUp();
        addRegions({"东区", "西区"});
        addCategory("男装", 1);
        addCategory("衬衫", 2);
        addCategory("男装配件", 1);
        addCategory("女装", 1);
        shop_ = {{"男装", "A1", "0|0|0|0|0|0|0|0", "", "", "0.01/0.02"},
                 {"男装配件", "P1", "0|0|0|0|0|0|0|0", "", "", "0.05/0.05"},
                 {"男装\\衬衫", "B2", "1|1|0|0|0|0|0|0", "红!蓝!白&S!M", "", std::string(kSixRatios) + "/", "真"},
                 {"女装", "C1", "0|0|0|0|0|0|0|0", "", "", "0.07/0.08"},
                 {"男装", "Z0", "0|0|0|0|0|0|0|0", "", "", "0.1/0.2", "真"}};
        for (const CommissionGoods& g : shop_) addGoods(g);
    }
    void TearDown() override {
        window_.reset();
        module_.reset();
        GoodsRegionFixture::TearDown();
    }
    void openWindow() {
        module_ = std::make_unique<commission::CommissionModule>(ctx);
        module_->context = context;
        window_ = std::make_unique<GoodsRegionCommissionWindow>(*module_);
    }

    rt::Grid& grid() { return *window_->goodsGrid(); }
    rt::Tree& tree() { return *window_->categoryTree(); }
    rt::Grid& panelGrid() { return *window_->parameterGrid(); }
    bool panelShown() { return !window_->parameterPanel()->isHidden(); }
    int rowOf(const std::string& code) {
        for (int r = 2; r < grid().rowCount(); ++r)
            if (grid().text(r, 1) == code) return r;
        return -1;
    }
    std::vector<std::string> listedCodes() {
        std::vector<std::string> out;
        for (int r = 2; r < grid().rowCount(); ++r) out.push_back(grid().text(r, 1));
        return out;
    }
    void type(int row, int col, const std::string& text) {
        grid().setCursor(row, col);
        grid().setText(row, col, text);
        emit grid().cellEdited(row, col);
    }
    std::vector<std::string> saveShows() {
        rt::DialogScript script;
        window_->toolbar()->click(commission::kRegionSave);
        return script.shownTexts();
    }
    void openPanel(int row, int col) {
        grid().setCursor(row, col);
        emit grid().cellDoubleClicked(row, col, 0, 0);
    }
    void clickPanel(const char* name) {
        auto* b = rt::find<QPushButton>(window_.get(), name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    std::vector<CommissionGoods> shop_;
    std::unique_ptr<commission::CommissionModule> module_;
    std::unique_ptr<GoodsRegionCommissionWindow> window_;
};

TEST_F(GoodsRegionWindowTest, OpeningShowsTheRegionsAndNoGoodsUntilAViewIsChosen) {
    openWindow();
    EXPECT_EQ(window_->caption(), "按商品与区域制定提成比例");
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().colCount(), 10);
    EXPECT_EQ(grid().text(0, 6), "提成比例");
    EXPECT_EQ(grid().text(1, 6), "东区");
    EXPECT_EQ(grid().text(1, 7), "西区");
    EXPECT_EQ(grid().text(0, 8), "方式");
    EXPECT_EQ(grid().columnWidth(0), 0);
    EXPECT_EQ(grid().columnWidth(9), 0);
    EXPECT_TRUE(window_->parameterPanel()->isHidden());
    EXPECT_TRUE(window_->batchPanel()->isHidden());

    window_->toolbar()->click(commission::kRegionOpenAll);
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"A1", "P1", "B2", "C1", "Z0"}));
    EXPECT_EQ(grid().text(rowOf("A1"), 6), "0.01");
    EXPECT_EQ(grid().text(rowOf("A1"), 7), "0.02");
    EXPECT_TRUE(grid().checked(rowOf("B2"), 8));
    EXPECT_EQ(grid().text(rowOf("B2"), 6), kSixRatios);
    EXPECT_FALSE(grid().cellEditable(rowOf("B2"), 6));
    EXPECT_TRUE(grid().cellEditable(rowOf("A1"), 6));
}

// A click opens a category; a keyboard move does not, until Enter. 男装 lists its own goods and
// those of 衬衫, never those of 男装配件.
TEST_F(GoodsRegionWindowTest, TheTreeOpensACategoryOnAClickOrEnterButNotOnAKeyboardMove) {
    openWindow();
    tree().setCurrent(0);
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"A1", "B2", "Z0"}));
    tree().setFocus();
    drive::key(&tree(), Qt::Key_Down);
    ASSERT_EQ(tree().title(tree().current()), "男装配件");
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"A1", "B2", "Z0"}));
    drive::key(&tree(), Qt::Key_Return);
    EXPECT_EQ(listedCodes(), std::vector<std::string>{"P1"});
}

// After a keyboard move the tree names another category than the grid shows: the save still
// writes back the view on the screen, so the unfiltered save keeps every goods in its place.
TEST_F(GoodsRegionWindowTest, ASaveWritesTheViewTheGridShowsWhateverTheTreeSelectionBecame) {
    openWindow();
    window_->toolbar()->click(commission::kRegionOpenAll);
    tree().setFocus();
    drive::key(&tree(), Qt::Key_Down);
    ASSERT_GE(tree().current(), 0);
    type(rowOf("C1"), 7, "");
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(codes(tcb()), (std::vector<std::string>{"A1", "P1", "B2", "C1", "Z0"}));
    EXPECT_EQ(ratios(tcb()).at(3), "0.07 / ");

    tree().setCurrent(-1);
    tree().setCurrent(0);
    type(rowOf("A1"), 6, "0.03");
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(codes(tcb()), (std::vector<std::string>{"P1", "C1", "A1", "B2", "Z0"}));
    EXPECT_EQ(ratios(tcb()).at(2), "0.03/0.02");
    EXPECT_EQ(ratios(tcb()).at(0), "0.05/0.05");
}

// A close, 全部打开 or another category over changed goods rows asks first: 否 keeps the rows as
// they were changed, 是 lets the step throw them away with nothing written; rows as loaded or
// saved since go without a question.
TEST_F(GoodsRegionWindowTest, ClosingOrReloadingOverChangedRowsAsksFirst) {
    struct Step {
        const char* name;
        const char* asked;  // the step in the question
        std::function<bool()> take;  // true when the window still shows 男装's rows afterwards
    };
    const Step steps[] = {
        {"close", "关闭", [&] { return !window_->close(); }},
        {"全部打开", "全部打开", [&] {
             window_->toolbar()->click(commission::kRegionOpenAll);
             return listedCodes().size() == 3;
         }},
        {"another category", "打开其他分类", [&] {
             tree().setCurrent(3);
             return listedCodes().size() == 3;
         }},
    };
    struct Case {
        const char* name;
        int change;  // 0 none, 1 a typed ratio, 2 the mode tick
        bool saved;
        int answer;  // 0: no question
        bool stays;
    } cases[] = {
        {"typed, 否", 1, false, rt::kNo, true},
        {"ticked, 否", 2, false, rt::kNo, true},
        {"typed, 是", 1, false, rt::kYes, false},
        {"nothing changed", 0, false, 0, false},
        {"typed and saved", 1, true, 0, false},
    };
    for (const Step& step : steps)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(step.name) + ": " + c.name);
            const std::string stored = testsupport::fileBytes(tcb());
            openWindow();
            window_->show();
            tree().setCurrent(0);
            ASSERT_EQ(listedCodes(), (std::vector<std::string>{"A1", "B2", "Z0"}));
            if (c.change == 1) type(rowOf("A1"), 6, "0.09");
            if (c.change == 2) grid().setChecked(rowOf("B2"), 8, false);
            if (c.saved) ASSERT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
            const std::string atStep = testsupport::fileBytes(tcb());
            rt::DialogScript script;
            if (c.answer)
                script.answerMessage(c.answer, std::string("以下窗口中有尚未保存的内容：\n按商品与区域制定提成比例\n") +
                                                   step.asked + "后");
            EXPECT_EQ(step.take(), c.stays);
            EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
            if (c.stays) {
                EXPECT_TRUE(window_->holdsUnsavedInput());
                if (c.change == 1) EXPECT_EQ(grid().text(rowOf("A1"), 6), "0.09");
                if (c.change == 2) EXPECT_FALSE(grid().checked(rowOf("B2"), 8));
            }
            EXPECT_EQ(testsupport::fileBytes(tcb()), atStep);
            if (!c.saved) EXPECT_EQ(atStep, stored);
            window_.reset();
            module_.reset();
            // The saved case stored 0.09: put the table back for the next step.
            if (c.saved) {
                openWindow();
                tree().setCurrent(0);
                type(rowOf("A1"), 6, "0.01");
                ASSERT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
                window_.reset();
                module_.reset();
            }
        }
}

TEST_F(GoodsRegionWindowTest, AFailedCategorySaveSaysSoAndLeavesTcbAsItWas) {
    narrowRatioField(20, shop_);
    openWindow();
    tree().setCurrent(0);
    const std::string before = testsupport::fileBytes(tcb());
    type(rowOf("A1"), 6, "0.0123456789012");
    type(rowOf("A1"), 7, "0.0123456789012");
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存失败！"});
    EXPECT_EQ(testsupport::fileBytes(tcb()), before);
    EXPECT_EQ(grid().text(rowOf("A1"), 6), "0.0123456789012");  // the edits stay to retry
}

TEST_F(GoodsRegionWindowTest, TheModeTickHoldsOnlyForGoodsWithParametersAndLocksTheRow) {
    openWindow();
    tree().setCurrent(0);
    const int a1 = rowOf("A1"), b2 = rowOf("B2");
    grid().setChecked(a1, 8, true);
    EXPECT_FALSE(grid().checked(a1, 8));
    EXPECT_TRUE(grid().cellEditable(a1, 6));
    grid().setChecked(b2, 8, false);
    EXPECT_TRUE(grid().cellEditable(b2, 6));
    EXPECT_EQ(grid().text(b2, 6), kSixRatios);
    grid().setChecked(b2, 8, true);
    EXPECT_FALSE(grid().cellEditable(b2, 6));
}

TEST_F(GoodsRegionWindowTest, TheBatchFillsPlainRowsFromItsFilledCellsOnly) {
    openWindow();
    tree().setCurrent(0);
    window_->toolbar()->click(commission::kRegionBatch);
    EXPECT_FALSE(window_->batchPanel()->isHidden());
    rt::Grid& batch = *window_->batchGrid();
    EXPECT_EQ(batch.text(0, 1), "提成比例批量填列");
    EXPECT_FALSE(batch.cellEditable(0, 1));
    EXPECT_TRUE(batch.cellEditable(0, 7));
    batch.setText(0, 7, "0.09");
    clickPanel("批量填列按钮");
    EXPECT_EQ(grid().text(rowOf("A1"), 6), "0.01");
    EXPECT_EQ(grid().text(rowOf("A1"), 7), "0.09");
    EXPECT_EQ(grid().text(rowOf("B2"), 7), "");
    window_->toolbar()->click(commission::kRegionBatch);
    EXPECT_TRUE(window_->batchPanel()->isHidden());
}

// Three colours by two sizes: six rows, row 3 colour 2 in size 1; 保存 writes the cell back as it
// was, and writes into the cell it was opened for even when the cursor moved meanwhile.
TEST_F(GoodsRegionWindowTest, ThePanelWritesIntoTheCellItWasOpenedFor) {
    openWindow();
    tree().setCurrent(0);
    const int b2 = rowOf("B2");
    openPanel(b2, 6);
    ASSERT_TRUE(panelShown());
    ASSERT_EQ(panelGrid().rowCount(), 8);
    EXPECT_EQ(panelGrid().text(3, 0), "蓝");
    EXPECT_EQ(panelGrid().text(3, 1), "S");
    EXPECT_EQ(panelGrid().text(3, 2), "0.04");
    EXPECT_EQ(panelGrid().rowHeight(7), 0);
    EXPECT_EQ(rt::find<QWidget>(window_.get(), "参数标签")->property("text").toString().toStdString(),
              "/商品名称：品B2\r\n/当前区域：东区");
    clickPanel("参数保存按钮");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(grid().text(b2, 6), kSixRatios);

    openPanel(b2, 6);
    panelGrid().setText(1, 2, "0.09");
    grid().setCursor(b2, 7);
    grid().setCursor(rowOf("A1"), 6);
    // While open, the label keeps naming the goods and region the panel edits.
    EXPECT_EQ(rt::find<QWidget>(window_.get(), "参数标签")->property("text").toString().toStdString(),
              "/商品名称：品B2\r\n/当前区域：东区");
    clickPanel("参数保存按钮");
    EXPECT_EQ(grid().text(b2, 6), "0.09!0.03&0.04!0.05&0.06!0.07");
    EXPECT_EQ(grid().text(b2, 7), "");
    EXPECT_EQ(grid().text(rowOf("A1"), 6), "0.01");
    grid().setCursor(rowOf("A1"), 7);
    EXPECT_EQ(rt::find<QWidget>(window_.get(), "参数标签")->property("text").toString().toStdString(),
              "/商品名称：品A1\r\n/当前区域：西区");

    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(ratios(tcb()).at(3), "0.09!0.03&0.04!0.05&0.06!0.07/");
    EXPECT_EQ(grid().text(b2, 9), "0.09!0.03&0.04!0.05&0.06!0.07/");
}

TEST_F(GoodsRegionWindowTest, ThePanelWritesNothingOnceTheRowsModeIsClearedAndNeverOpensWithoutParameters) {
    openWindow();
    tree().setCurrent(0);
    const int b2 = rowOf("B2");
    openPanel(b2, 6);
    ASSERT_TRUE(panelShown());
    panelGrid().setText(1, 2, "0.09");
    grid().setChecked(b2, 8, false);
    clickPanel("参数保存按钮");
    EXPECT_EQ(grid().text(b2, 6), kSixRatios);

    // Z0 keeps no colour or size, whatever its stored tick says.
    ASSERT_TRUE(grid().checked(rowOf("Z0"), 8));
    openPanel(rowOf("Z0"), 6);
    EXPECT_FALSE(panelShown());
    // A plain row opens nothing either.
    openPanel(rowOf("A1"), 6);
    EXPECT_FALSE(panelShown());
}

// A stored matrix that the goods' header cannot lay out: the message, and the panel opens with
// no ratios; its 保存 then leaves the cell as it was.
TEST_F(GoodsRegionWindowTest, AMatrixTheHeaderCannotLayOutIsReportedAndKept) {
    addGoods({"女装", "D1", "1|1|0|0|0|0|0|0", "红!蓝", "", "0.1!0.2/", "真"});
    openWindow();
    tree().setCurrent(3);
    ASSERT_EQ(listedCodes(), (std::vector<std::string>{"C1", "D1"}));
    const int d1 = rowOf("D1");
    rt::DialogScript script;
    openPanel(d1, 6);
    ASSERT_EQ(script.shownTexts().size(), 1u);
    EXPECT_EQ(script.shownTexts()[0], commission::kParameterLayoutError);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panelGrid().rowCount(), 2);
    clickPanel("参数保存按钮");
    EXPECT_EQ(grid().text(d1, 6), "0.1!0.2");
}

}  // namespace
}  // namespace commissiontest
