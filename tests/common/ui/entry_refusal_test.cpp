// A refused value is put before the user where it was typed: the refused cell, item or box is the
// current one while the message is read, and is open for mending once the message is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include <functional>

#include "common/ui/entry_refusal.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace {

QLineEdit* visibleEditorIn(QWidget* view) {
    for (QLineEdit* e : view->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

class EntryRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        grid_ = new rt::Grid(&window_, "表格");
        grid_->setColCount(2);
        grid_->setRowCount(4);
        grid_->setFixedRows(1);
        tree_ = new rt::Tree(&window_);
        for (const char* title : {"甲", "乙", "丙"}) tree_->addItem(-1, title);
        first_ = new QLineEdit(&window_);
        second_ = new QLineEdit(&window_);
        for (QWidget* w : std::initializer_list<QWidget*>{grid_, tree_, first_, second_}) layout->addWidget(w);
        window_.resize(400, 500);
        window_.show();
        rt::DialogScript::setObserver([this](const rt::DialogRecord&) { atTheMessage_ = where_(); });
    }
    void TearDown() override { rt::DialogScript::setObserver({}); }

    // What the refusal shows while its message is read, as a text.
    std::function<std::string()> where_;
    std::string atTheMessage_;
    QWidget window_;
    rt::Grid* grid_ = nullptr;
    rt::Tree* tree_ = nullptr;
    QLineEdit *first_ = nullptr, *second_ = nullptr;
};

std::string cellText(rt::GridCell c) { return std::to_string(c.row) + "," + std::to_string(c.col); }

// The user was on the second column of the last row, its editor open, when the first column of
// row 2 was refused.
TEST_F(EntryRefusalTest, TheRefusedCellIsCurrentAtTheMessageAndInEditAfterIt) {
    grid_->setText(2, 0, "美|元");
    grid_->setCursor(3, 1);
    static_cast<QAbstractItemView*>(grid_)->edit(grid_->model()->index(3, 1));
    ASSERT_NE(visibleEditorIn(grid_->viewport()), nullptr);
    where_ = [this] { return cellText(grid_->cursor()); };
    {
        rt::DialogScript script;
        common::refuseEntry("填写有误：货币名称", *grid_, 2, 0);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：货币名称"});
    }
    EXPECT_EQ(atTheMessage_, "2,0");
    EXPECT_EQ(cellText(grid_->cursor()), "2,0");
    QLineEdit* editor = visibleEditorIn(grid_->viewport());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "美|元");
    EXPECT_TRUE(grid_->visualRect(grid_->model()->index(2, 0)).contains(editor->geometry().center()));
}

TEST_F(EntryRefusalTest, TheRefusedItemIsCurrentAtTheMessageAndInEditAfterIt) {
    tree_->setCurrent(2);
    where_ = [this] { return tree_->title(tree_->current()); };
    {
        rt::DialogScript script;
        common::refuseEntry("名称含有非法字符", *tree_, 1);
    }
    EXPECT_EQ(atTheMessage_, "乙");
    EXPECT_EQ(tree_->current(), 1);
    QLineEdit* editor = visibleEditorIn(tree_->viewport());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "乙");
}

TEST_F(EntryRefusalTest, TheRefusedBoxHasTheFocusAtTheMessageAndItsTextSelectedAfterIt) {
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    second_->setFocus();
    first_->setText("abc");
    where_ = [this] { return std::string(QApplication::focusWidget() == first_ ? "first" : "elsewhere"); };
    {
        rt::DialogScript script;
        common::refuseEntry("填写有误：年度", first_);
    }
    EXPECT_EQ(atTheMessage_, "first");
    EXPECT_EQ(QApplication::focusWidget(), first_);
    EXPECT_EQ(first_->selectedText(), "abc");
}

}  // namespace
