#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/core/tree_table.h"
#include "goods/core/param_category_rules.h"
#include "goods/ui/param_category_window.h"
#include "goods_fixture.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace goodstest {
namespace {

// Model categories A (x, y) and AB (z); names under A/x, A/y and AB/z.
class ParamCategoryTest : public GoodsFixture {
protected:
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总仓");
        const std::string cmfl = goodsFolder() + "\\cmfl.edb";
        ASSERT_TRUE(fx_.open(cmfl, password_));
        for (auto [title, level] : std::vector<std::pair<const char*, int>>{{"A", 1}, {"x", 2}, {"y", 2}, {"AB", 1}, {"z", 2}})
            ASSERT_TRUE(fx_.append(common::treeRowValues({title, 0, 2, 0, 0, level})));
        fx_.close(cmfl);
        ASSERT_TRUE(fx_.open(modelPath(), password_));
        for (auto [path, name] : std::vector<std::pair<const char*, const char*>>{
                 {"A/x", "红"}, {"A/y", "S"}, {"AB/z", "蓝"}, {" A/x ", "绿"}})
            ASSERT_TRUE(fx_.append({rt::Value(path), rt::Value(name)}));
        fx_.close(modelPath());
        openModule();
        window_ = std::make_unique<goods::ParamCategoryWindow>(module(),
                                                               moduleState().modelCategoryTablePath,
                                                               moduleState().modelNameTablePath, 1, &owner_);
        tree_ = rt::find<rt::Tree>(window_.get(), "颜色分类树型框");
    }
    std::string modelPath() const { return goodsFolder() + "\\spcm.edb"; }
    std::vector<std::string> storedNames() {
        std::vector<std::string> out;
        for (const auto& r : records(modelPath())) out.push_back(r.at("一") + ":" + r.at("二"));
        return out;
    }
    void choose(int item) {
        tree_->setCurrent(item);
        window_->onCategorySelected(rt::Tree::ByMouse);
    }
    void click(const char* name) { drive::click(rt::find<QPushButton>(window_.get(), name), Qt::LeftButton); }
    void typeName(const char* text) { rt::find<QLineEdit>(window_.get(), "部门编辑框")->setText(QString::fromUtf8(text)); }
    // Types into the name box one character at a time, the way a user fills it.
    void typeNameByKeys(const char* text) {
        auto* box = rt::find<QLineEdit>(window_.get(), "部门编辑框");
        box->clear();
        for (const QChar c : QString::fromUtf8(text)) box->insert(QString(c));
    }

    rt::Tree owner_;
    std::unique_ptr<goods::ParamCategoryWindow> window_;
    rt::Tree* tree_ = nullptr;
};

TEST_F(ParamCategoryTest, RenamingMovesTheNamesOfTheCategoryAndBelowOnly) {
    choose(0);
    rt::DialogScript script;
    script.answerInput("B", "被修改的名称是：A");
    click("按钮7");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"B/x:红", "B/y:S", "AB/z:蓝", " A/x :绿"}));
    // Renaming again at once moves them on from the new path.
    script.answerInput("C");
    click("按钮7");
    EXPECT_EQ(storedNames()[0], "C/x:红");
    // An empty title is refused and moves nothing.
    script.answerInput("");
    script.answerMessage(rt::kOk, "分类名称不能为空");
    click("按钮7");
    EXPECT_EQ(tree_->title(0), "C");
    EXPECT_EQ(storedNames()[1], "C/y:S");
}

TEST_F(ParamCategoryTest, CategoriesHoldingNamesCannotBeDeleted) {
    for (int item : {1, 0}) {  // the leaf A/x, then A whose sub-categories hold names
        choose(item);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "分类中有数据，请先删除型号数据");
        click("按钮8");
        EXPECT_EQ(tree_->itemCount(), 5);
    }
    // Once the leaf's names are gone it can be deleted.
    choose(1);
    auto* list = rt::find<rt::ListBox>(window_.get(), "三级显示框");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"红", "绿"}));  // stored paths are trimmed here
    while (list->count() > 0) {
        list->setCurrent(0);
        click("按钮14");
    }
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"A/y:S", "AB/z:蓝", " A/x :绿"}));
    click("按钮8");
    EXPECT_EQ(tree_->itemCount(), 5);  // " A/x " still counts as A/x
}

TEST_F(ParamCategoryTest, AddingANameChecksTheCategoryAndTheText) {
    struct Case {
        int item;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {-1, "黑", "请选择分类"},
        {0, "黑", "请选择最小分类"},
        {2, "", "请填写型号名称"},
    };
    for (const Case& c : cases) {
        choose(c.item);
        typeName(c.text);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, c.message);
        click("按钮16");
    }
    // A top-level leaf: a new top-level category without children.
    tree_->setCurrent(-1);
    click("按钮5");
    choose(5);
    typeName("黑");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "请添加或选择二级分类才能操作");
        click("按钮16");
    }
    EXPECT_EQ(records(modelPath()).size(), 4u);
    choose(2);
    for (int i = 0; i < 2; ++i) {
        typeName("M");
        click("按钮16");
    }
    EXPECT_EQ(rt::find<rt::ListBox>(window_.get(), "三级显示框")->items(), (std::vector<std::string>{"S", "M", "M"}));
    EXPECT_EQ(storedNames().back(), "A/y:M");
}

// The name box feeds a 40-byte field: it holds no more than that, counted in GBK bytes.
TEST_F(ParamCategoryTest, TheNameBoxIsCappedAtTheNameFieldInGbkBytes) {
    auto* box = rt::find<QLineEdit>(window_.get(), "部门编辑框");
    typeNameByKeys("红色红色红色红色红色红色红色红色红色红色蓝");  // 21 characters, 42 bytes
    EXPECT_EQ(box->text().toStdString(), "红色红色红色红色红色红色红色红色红色红色");
    typeNameByKeys("0123456789012345678901234567890123456789X");
    EXPECT_EQ(box->text().size(), 40);
}

// A title typed into the tree goes through the rename rule: a refused one is put back, an
// accepted one moves the names with it.
TEST_F(ParamCategoryTest, TitlesEditedInTheTreeAreCheckedLikeRenames) {
    choose(0);
    tree_->setTitle(0, "A/B");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "分类名称不能含有“/”");
        emit tree_->editFinished(0, "A/B", true);
    }
    EXPECT_EQ(tree_->title(0), "A");
    EXPECT_EQ(storedNames()[0], "A/x:红");
    tree_->setTitle(0, "Q");
    emit tree_->editFinished(0, "Q", true);
    EXPECT_EQ(tree_->title(0), "Q");
    EXPECT_EQ(window_->categories().rows[0].title, "Q");
    EXPECT_EQ(storedNames()[0], "Q/x:红");
}

TEST_F(ParamCategoryTest, ClosingAfterAChangeSavesTheTreeAndReloadsTheOpener) {
    choose(3);
    click("按钮6");  // 新子项目 under AB
    window_->finishClosing();
    std::vector<std::string> saved;
    for (const auto& r : records(goodsFolder() + "\\cmfl.edb")) saved.push_back(r.at(common::kTreeTitle) + r.at(common::kTreeLevel));
    EXPECT_EQ(saved, (std::vector<std::string>{"A1", "x2", "y2", "AB1", "z2", "新子项目2"}));
    EXPECT_EQ(owner_.itemCount(), 6);
    EXPECT_TRUE(rt::exists("spk\\ysfl.dat"));
}

// A title typed in place and not ended by Enter when the window closes is renamed and saved like one
// that was.
TEST_F(ParamCategoryTest, ClosingOverATitleStillInItsEditorSavesIt) {
    window_->show();
    choose(3);
    ASSERT_TRUE(tree_->beginEdit(3));
    auto* editor = tree_->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("AC");
    EXPECT_TRUE(window_->close());
    std::vector<std::string> saved;
    for (const auto& r : records(goodsFolder() + "\\cmfl.edb")) saved.push_back(r.at(common::kTreeTitle));
    EXPECT_EQ(saved, (std::vector<std::string>{"A", "x", "y", "AC", "z"}));
    EXPECT_EQ(storedNames()[2], "AC/z:蓝");
}

}  // namespace
}  // namespace goodstest
