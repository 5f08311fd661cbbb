// Saving an edited tree back into its tree-row table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/tree_group_editor.h"
#include "common/core/tree_table.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/window.h"
#include "support/temp_dir.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

class TreeEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        ASSERT_TRUE(rt::createFolder(root.str() + "/spk"));  // where tree loads put their scratch file
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(table, common::treeRowFields()));
        ASSERT_TRUE(s.open(table, ""));
        for (const auto& [title, level] : {std::pair{"服装", 1}, {"男士服装", 2}, {"女士服装", 2}})
            ASSERT_TRUE(s.append(common::treeRowValues({title, 0, 0, 0, 0, level})));
    }
    void TearDown() override { rt::setDataRoot(""); }
    std::vector<common::TreeRowRecord> rows() {
        rt::TableSession s;
        EXPECT_TRUE(s.open(table, ""));
        return common::readTreeRows(s);
    }

    testsupport::TempDir root;
    std::string table = root.str() + "/flsz.edb";
};

TEST_F(TreeEditorTest, SavesPositionFlagsInItemOrder) {
    struct Case {
        int items;
        std::vector<int> flags;
    } cases[] = {{3, {3, 2, 0}}, {1, {3}}, {0, {}}};
    for (const auto& c : cases) {
        rt::Tree tree;
        for (int i = 0; i < c.items; ++i) tree.addItem(i == 0 ? -1 : 0, "项" + std::to_string(i));
        ASSERT_TRUE(app::saveTreeToTable(table, "", nullptr, tree, 1));
        const auto saved = rows();
        ASSERT_EQ(saved.size(), c.flags.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_EQ(saved[i].flag, c.flags[i]) << c.items << "/" << i;
            EXPECT_EQ(saved[i].level, i == 0 ? 1 : 2);
        }
        const auto file = rt::readAll(root.str() + "/lsk/ggfl.dat");
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(common::TreeContentFile::decode(*file).size(), c.flags.size());
    }
}

TEST_F(TreeEditorTest, EditorAddsRenamesDeletesAndReloadsTheOwnerOnClose) {
    rt::Tree owner;
    app::TreeEditorRequest req;
    req.tablePath = table;
    req.ownerTree = &owner;
    req.title = "公共参数分类设置";
    app::TreeEditorRequest copy = req;
    auto* editor = app::openTreeEditor(std::move(copy));
    rt::Tree* t = editor->tree();
    ASSERT_EQ(t->itemCount(), 3);
    EXPECT_EQ(t->current(), 0);
    EXPECT_EQ(rt::find<QWidget>(editor, "标签2")->property("text").toString().toStdString(), "   公共参数分类设置");

    t->setCurrent(1);
    drive::click(rt::find<QPushButton>(editor, "同级按钮"), Qt::LeftButton);
    EXPECT_EQ(t->itemCount(), 4);
    EXPECT_EQ(t->title(t->current()), "新项目");
    EXPECT_EQ(t->level(t->current()), 2);
    t->setCurrent(0);
    drive::click(rt::find<QPushButton>(editor, "删除按钮"), Qt::LeftButton);  // the whole branch
    EXPECT_EQ(t->itemCount(), 0);
    drive::click(rt::find<QPushButton>(editor, "同级按钮"), Qt::LeftButton);  // no current item
    EXPECT_EQ(t->itemCount(), 1);
    EXPECT_EQ(t->current(), -1);  // added at the top, not selected

    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "以下窗口中有尚未保存的内容：\n公共参数分类设置\n关闭后");
        EXPECT_TRUE(editor->close());  // not saved, let go: the owner shows the table as it was
        EXPECT_EQ(script.shown().size(), 1u);
    }
    QApplication::processEvents();
    EXPECT_EQ(owner.itemCount(), 3);
    EXPECT_EQ(rows().size(), 3u);
}

// The title box takes no more than the title field holds (40 GBK bytes), and a save of a title
// that is wider anyway is refused with the table left as it was.
TEST_F(TreeEditorTest, TitlesAreCappedToTheirFieldAndAWiderOneIsRefused) {
    app::TreeEditorRequest req;
    req.tablePath = table;
    req.title = "公共参数分类设置";
    auto* editor = app::openTreeEditor(req);
    EXPECT_EQ(editor->caption(), "公共参数分类设置");
    rt::Tree* t = editor->tree();
    ASSERT_TRUE(t->beginEdit(0));
    auto* box = t->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    box->clear();
    drive::type(box, QString(45, QLatin1Char('x')));
    EXPECT_EQ(box->text().size(), 40);
    box->insert(QStringLiteral("汉"));  // two more bytes do not fit either
    EXPECT_EQ(box->text().size(), 40);
    drive::key(box, Qt::Key_Return);

    t->setTitle(1, std::string(20, 'y') + "汉字汉字汉字汉字汉字汉");  // 42 bytes, set around the box
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(editor, "按钮2"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"标题最长40个字节（一个汉字占两个字节）"});
    }
    EXPECT_EQ(rows().at(1).title, "男士服装");
    rt::DialogScript letGo;
    letGo.answerMessage(rt::kYes, "以下窗口中有尚未保存的内容：");
    editor->close();
    QApplication::processEvents();
}

// The public parameters are read back from lists joined with "&", "!" and "|" and copied into the
// bills' lines: a title holding one of those is refused by name, with the table left as it was.
TEST_F(TreeEditorTest, ATitleHoldingASeparatorOfItsListsIsRefused) {
    app::TreeEditorRequest req;
    req.tablePath = table;
    req.title = "公共参数分类设置";
    auto* editor = app::openTreeEditor(req);
    rt::Tree* t = editor->tree();
    for (const char* separator : {"&", "!", "|", "$", "￥"}) {
        SCOPED_TRACE(separator);
        const std::string before = rt::readAll(table).value_or("");
        t->setTitle(1, std::string("个") + separator + "件");
        {
            rt::DialogScript script;
            drive::click(rt::find<QPushButton>(editor, "按钮2"), Qt::LeftButton);
            EXPECT_EQ(script.shownTexts(),
                      std::vector<std::string>{std::string("填写有误：标题不能含“") + separator + "”"});
        }
        EXPECT_EQ(rt::readAll(table).value_or(""), before);
        EXPECT_EQ(rows().at(1).title, "男士服装");
    }
    t->setTitle(1, "个件");
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(editor, "按钮2"), Qt::LeftButton);
    }
    EXPECT_EQ(rows().at(1).title, "个件");
    editor->close();
    QApplication::processEvents();
}

// Closing over an item added, renamed or deleted and not saved asks first, in both editors; 否
// keeps the editor with its tree and leaves the owner's tree as it was.
TEST_F(TreeEditorTest, ClosingOverAnUnsavedTreeAsksFirst) {
    rt::Tree owner;
    app::TreeEditorRequest req;
    req.tablePath = table;
    req.ownerTree = &owner;
    req.title = "登录权限分组";
    const auto groups = [&] { return std::unique_ptr<rt::Window>(new app::TreeGroupEditorWindow(req)); };
    const auto params = [&] { return std::unique_ptr<rt::Window>(new app::PublicParamWindow(req)); };
    const auto tree = [](rt::Window& w) { return dynamic_cast<app::TreeGroupEditorWindow&>(w).tree(); };
    const auto click = [](rt::Window& w, const char* button) {
        drive::click(rt::find<QPushButton>(&w, button), Qt::LeftButton);
    };
    const auto stored = [&] { return rt::readAll(table).value_or(""); };
    const auto save = [&](rt::Window& w) { click(w, "按钮2"); };
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"an item renamed", groups, [&](rt::Window& w) { tree(w)->setTitle(1, "男装"); }, save, stored,
         [&](rt::Window& w) { return tree(w)->title(1) == "男装"; }},
        {"an item added", params,
         [&](rt::Window& w) {
             tree(w)->setCurrent(-1);
             click(w, "同级按钮");
         },
         save, stored, [&](rt::Window& w) { return tree(w)->title(tree(w)->itemCount() - 1) == "新项目"; }},
        {"the last item deleted", groups,
         [&](rt::Window& w) {
             tree(w)->setCurrent(tree(w)->itemCount() - 1);
             click(w, "删除按钮");
         },
         save, stored, [&](rt::Window& w) { return tree(w)->itemCount() == static_cast<int>(rows().size()) - 1; }},
        // Typed in place and not yet ended with Enter: the close takes the title before it asks.
        {"a title still in its editor", params,
         [&](rt::Window& w) {
             tree(w)->setCurrent(0);
             ASSERT_TRUE(tree(w)->beginEdit(0));
             auto* editor = tree(w)->findChild<QLineEdit*>();
             ASSERT_NE(editor, nullptr);
             editor->setText("童装");
         },
         [&](rt::Window& w) {
             tree(w)->commitEdit();
             save(w);
         },
         stored, [&](rt::Window& w) { return tree(w)->title(0) == "童装"; }},
    };
    for (const auto& subject : subjects) {
        testsupport::expectCloseAsksOverUnsavedInput(subject);
        // Only a close that went ahead reloaded the owner, from what the table then held.
        EXPECT_EQ(owner.itemCount(), static_cast<int>(rows().size())) << subject.name;
    }
    EXPECT_EQ(rows().size(), 3u) << "two items renamed, one added, one deleted";
}

TEST_F(TreeEditorTest, RenamesAreReportedByPathIncludingDescendants) {
    rt::Tree tree;
    tree.addItem(-1, "服装");
    tree.addItem(0, "男士服装");
    tree.addItem(-1, "鞋");
    app::markTreePaths(tree);
    tree.setTitle(0, "衣服");
    tree.addItem(0, "童装");
    const app::TreeRenames want = {{"服装", "衣服"}, {"服装\\男士服装", "衣服\\男士服装"}};
    EXPECT_EQ(app::treeRenames(tree), want);
}

}  // namespace
