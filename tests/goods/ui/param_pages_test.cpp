/*
 * Tests the parameter page without the editor around it: the fixture builds the controls and state
 * and hands ParamPages pointers to them. Tests type a name, select a tree item and press a button
 * or toolbar entry, then check that the tree, its positions, the summary grid, the kinds and
 * position titles and the managed texts still agree. Parameters are the top-level tree items and
 * become the summary's rows; their values sit below them and take its columns. Tree indexes run
 * through parameters and values together, so they shift whenever an item is added or removed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "goods/ui/goods_matrix.h"
#include "goods/ui/param_pages.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace goods {
namespace {

// The controls and state of the editor's parameter page, as the editor binds them.
class ParamPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_ = new rt::Tree(&page_);
        summary_ = new rt::Grid(&page_, "总数量表");
        // Two by two is the blank shape, with headings and totals but no parameter. The kit rule
        // has to bring the grid back to it.
        summary_->setColCount(2);
        summary_->setRowCount(2);
        scope_ = new rt::CheckedListBox(&page_);
        for (const char* item : {"数量", "金额", "价格", "货号", "描述"}) scope_->add(item);
        // Quantity and amount start out managed. The import test unticks item 0, and the kit test
        // expects both ticks to be gone.
        scope_->setChecked(0, true);
        scope_->setChecked(1, true);
        kit_ = new QCheckBox(&page_);
        picker_ = new QWidget(&page_);
        picker_->hide();
        managed_.assign(7, "");
        // The binding carries addresses of fixture members, so changes made by the page can be
        // read straight from those members, and changes made by a test reach the page.
        ParamPagesBinding b;
        b.editorWindow = &page_;
        b.page = &page_;
        b.parameterTree = tree_;
        b.parameterPositions = &positions_;
        b.summaryGrid = summary_;
        b.scopeList = scope_;
        b.kitBox = kit_;
        b.modelPicker = picker_;
        b.parameterKinds = &kinds_;
        b.parameterPositionTitles = &titles_;
        b.managedTexts = &managed_;
        b.workingFlags = &working_;
        b.loadedFlags = &loaded_;
        b.isNewGoods = &isNew_;
        pages_ = std::make_unique<ParamPages>(b);
    }
    void type(const char* text) { pages_->entryBox()->setText(QString::fromUtf8(text)); }
    void click(const char* name) { drive::click(page_.findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton); }
    std::vector<std::string> titles(const rt::Tree& t) {
        std::vector<std::string> out;
        for (int i = 0; i < t.itemCount(); ++i) out.push_back(t.title(i));
        return out;
    }
    // 颜色 (红, 蓝) and 尺码 (S, M, L) through the buttons.
    void buildColourAndSize() {
        type("颜色");
        click("同级按钮");
        for (const char* v : {"红", "蓝"}) {
            // 下级按钮 adds below the selected item, so the parameter is selected again before each
            // value.
            tree_->setCurrent(0);
            type(v);
            click("下级按钮");
        }
        // With a value selected, 同级按钮 would add another value; a parameter has to be selected for
        // 尺码 to become a parameter of its own.
        tree_->setCurrent(0);
        type("尺码");
        click("同级按钮");
        for (const char* v : {"S", "M", "L"}) {
            // 尺码 is item 3, after 颜色, 红 and 蓝.
            tree_->setCurrent(3);
            type(v);
            click("下级按钮");
        }
    }

    // Members are destroyed in reverse order: pages_ goes first, while the strings and vectors it
    // points to still exist, and page_ goes last, taking the controls it owns as parent with it.
    // Keep page_ first and pages_ last.
    QWidget page_;
    rt::Tree* tree_ = nullptr;
    std::vector<int> positions_;  // per tree item, as the editor keeps them
    rt::Grid* summary_ = nullptr;
    rt::CheckedListBox* scope_ = nullptr;
    QCheckBox* kit_ = nullptr;
    QWidget* picker_ = nullptr;
    std::string kinds_, titles_, working_ = "2|1|0|0|0|0|0|0", loaded_ = "2|1|0|0|0|0|0|0";
    std::vector<std::string> managed_;
    bool isNew_ = true;
    std::unique_ptr<ParamPages> pages_;
};

TEST_F(ParamPagesTest, ButtonsBuildTreesSummaryAndManagedTexts) {
    buildColourAndSize();
    EXPECT_EQ(titles(*tree_), (std::vector<std::string>{"颜色", "红", "蓝", "尺码", "S", "M", "L"}));
    // A parameter carries its own number and a value its column within the parameter: 颜色 1 with 红
    // 1 and 蓝 2, then 尺码 2 with S 1, M 2 and L 3.
    EXPECT_EQ(positions_, (std::vector<int>{1, 1, 2, 2, 1, 2, 3}));
    EXPECT_EQ(kinds_, "颜色!尺码");
    EXPECT_EQ(titles_, "1!2!3");
    // Four rows are the headings, two parameters and the totals; five columns are the titles,
    // three positions and the totals. 尺码 has the most values and so sets the three positions.
    EXPECT_EQ(summary_->rowCount(), 4);
    EXPECT_EQ(summary_->colCount(), 5);
    // The text leaves out headings and titles: three rows, for two parameters and the totals,
    // joined by "&". Each row has four cells split at "!", three empty ones and a blank for the
    // total.
    EXPECT_EQ(managed_[0], "!!! &!!! &!!! ");
    EXPECT_EQ(managed_[5], "!!! &!!! &!!! ");
    EXPECT_EQ(managed_[2], "");

    // Removing M shifts L to position 2, and the third column goes.
    tree_->setCurrent(5);
    pages_->onToolbar(1);
    EXPECT_EQ(titles(*tree_), (std::vector<std::string>{"颜色", "红", "蓝", "尺码", "S", "L"}));
    // Positions close up when a value is removed here, so L moves from 3 to 2. 颜色 needs two
    // columns as well, so the grid shrinks by just one.
    EXPECT_EQ(positions_.back(), 2);
    EXPECT_EQ(titles_, "1!2");
    EXPECT_EQ(summary_->colCount(), 4);

    // 加同级 with a value selected adds a value to its parameter.
    tree_->setCurrent(5);
    type("XL");
    click("同级按钮");
    EXPECT_EQ(titles(*tree_).back(), "XL");
    EXPECT_EQ(titles_, "1!2!3");
}

TEST_F(ParamPagesTest, NamesThatBreakPositionsAreRefusedOnAddAndRename) {
    buildColourAndSize();
    const std::vector<std::string> before = titles(*tree_);
    struct Case {
        int item;
        const char* name;
        const char* button;  // "" for the toolbar's 修改
        const char* message;
    };
    const Case cases[] = {
        {0, "", "下级按钮", "请填写参数名称"},     {0, "0", "下级按钮", kNameZeroMessage},
        {0, "红", "下级按钮", "名称重复！"},       {1, "蓝", "同级按钮", "名称重复！"},
        {4, "", "", "请填写参数名称"},             {4, "0", "", kNameZeroMessage},
        {4, "M", "", "名称重复！"},                {-1, "黑", "下级按钮", "请选择上一层级"},
        // Each name goes onto the bill lines of the goods, which split at these.
        {1, "张$三", "同级按钮", "填写有误：参数名称不能含“$”"},
        {1, "甲\t乙", "同级按钮", "填写有误：参数名称不能含制表符"},
        {0, "甲\n乙", "下级按钮", "填写有误：参数名称不能含换行"},
        {4, "个|件", "", "填写有误：参数名称不能含“|”"},
    };
    // A refused name must leave the tree untouched, which also keeps the item indexes valid for
    // the cases after it. Item 4 is S, so renaming it to M clashes with the value beside it.
    for (const Case& c : cases) {
        tree_->setCurrent(c.item);
        type(c.name);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, c.message);
        if (*c.button) click(c.button);
        else pages_->onToolbar(0);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(titles(*tree_), before) << c.message << " for " << c.name;
    }
    // Still three positions wide, so no refused name has added a column or a row.
    EXPECT_EQ(managed_[0], "!!! &!!! &!!! ");
}

// 修改 on a parameter renames its row of the quantity summary at once; a value names no row, so
// the summary keeps its shape and titles.
TEST_F(ParamPagesTest, RenameShowsInTheSummaryAtOnce) {
    buildColourAndSize();
    struct Case {
        int item;
        const char* name;
        std::vector<std::string> rowTitles;
        const char* kinds;
    };
    const Case cases[] = {
        {0, "色彩", {"色彩", "尺码"}, "色彩!尺码"},
        {3, "规格", {"色彩", "规格"}, "色彩!规格"},
        {1, "大红", {"色彩", "规格"}, "色彩!规格"},
        {6, "XL", {"色彩", "规格"}, "色彩!规格"},
    };
    // The renames build on each other: each case expects the row titles left by the ones before
    // it. Renaming adds no items, so the indexes of buildColourAndSize stay valid, with 尺码 at 3
    // and L at 6.
    for (const Case& c : cases) {
        tree_->setCurrent(c.item);
        type(c.name);
        pages_->onToolbar(ParamPages::kRenameButton);
        EXPECT_EQ(tree_->title(c.item), c.name);
        ASSERT_EQ(summary_->rowCount(), 4) << c.name;
        EXPECT_EQ(summary_->colCount(), 5) << c.name;
        EXPECT_EQ((std::vector<std::string>{summary_->text(1, 0), summary_->text(2, 0)}), c.rowTitles) << c.name;
        EXPECT_EQ(kinds_, c.kinds) << c.name;
        EXPECT_EQ(titles_, "1!2!3") << c.name;
    }
    // What the summary now shows is what the next shape change builds on.
    tree_->setCurrent(3);
    type("款式");
    click("同级按钮");
    EXPECT_EQ((std::vector<std::string>{summary_->text(1, 0), summary_->text(2, 0), summary_->text(3, 0)}),
              (std::vector<std::string>{"色彩", "规格", "款式"}));
}

TEST_F(ParamPagesTest, KitRuleResetsTheWholeParameterState) {
    buildColourAndSize();
    kit_->setChecked(true);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "套件暂不支持高级参数");
        // QCheckBox emits clicked() for user clicks but not for setChecked(), so the handler is
        // called directly.
        pages_->onKitClicked();
    }
    EXPECT_EQ(tree_->itemCount(), 0);
    EXPECT_TRUE(positions_.empty());
    EXPECT_EQ(summary_->rowCount(), 2);
    EXPECT_EQ(summary_->colCount(), 2);
    for (const auto& t : managed_) EXPECT_EQ(t, "");
    EXPECT_EQ(kinds_, "");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(scope_->checked(i));
    // Without the kit, new parameters start from the blank shape again.
    kit_->setChecked(false);
    type("颜色");
    click("同级按钮");
    // Headings, 颜色 and the totals make three rows. A larger count would mean rows of the earlier
    // parameters had survived the reset.
    EXPECT_EQ(summary_->rowCount(), 3);
}

TEST_F(ParamPagesTest, WhatIsStoredLoadsBackIntoTheSameTreesAndGrid) {
    buildColourAndSize();
    tree_->setCurrent(5);
    pages_->onToolbar(1);  // M goes, L moves to position 2
    const ParamMatrixState state = pages_->readState();
    // Joins kinds and position titles the way fillParameterTree expects them. With M gone this is
    // "颜色!尺码&1!2".
    const std::string header = state.kinds() + "&" + state.positionTitles();
    rt::Tree loaded;
    std::vector<int> loadedPositions;
    rt::Grid grid;
    fillParameterTree(loaded, loadedPositions, header, state.contentText());
    buildMatrixGrid(grid, state.managedTexts[0], "", kMatrixTotalsMode, "&", "!", state.kinds(), state.positionTitles(), "!");
    // Positions are compared as well as titles, because a value that comes back in another column
    // would be matched with the wrong quantities.
    EXPECT_EQ(titles(loaded), titles(*tree_));
    EXPECT_EQ(loadedPositions, positions_);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.colCount(), 4);
}

TEST_F(ParamPagesTest, ImportNeedsQuantityManaged) {
    scope_->setChecked(0, false);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "请将管理范围中数量勾选");
        pages_->onToolbar(4);
    }
    EXPECT_TRUE(picker_->isHidden());
    scope_->setChecked(0, true);
    pages_->onToolbar(4);
    // isHidden() reads the widget's own state. isVisible() would stay false here even after a
    // show, since the parent page is never shown.
    EXPECT_FALSE(picker_->isHidden());
}

}  // namespace
}  // namespace goods
