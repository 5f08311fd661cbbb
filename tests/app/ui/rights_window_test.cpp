// The rights window: groups of the tree, their operators and rights, saved into the operator table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/rights_window.h"
#include "app/ui/tree_group_editor.h"
#include "main_window_fixture.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/window.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace {

class RightsTest : public apptest::SetUpRoot {
protected:
    void SetUp() override {
        apptest::SetUpRoot::SetUp();
        ctx.operatorName = "yyy";
        ctx.operatorGroup = "管理员";
        rc.login = app::makeLoginContext(ctx, nullptr);
        rc.login.loginGroup = "管理员";
        rc.ownGroup = "管理员";
        app::loadOperatorRights(rc.login);
        ownRights = rc.login.loginRightFlags;
    }
    void TearDown() override {
        delete window.data();
        apptest::SetUpRoot::TearDown();
    }
    app::RightsWindow* open() {
        window = new app::RightsWindow(rc);
        window->show();
        return window;
    }
    rt::Grid* names() { return rt::find<rt::Grid>(window, "姓名表"); }
    rt::Grid* rights() { return rt::find<rt::Grid>(window, "权限表"); }
    rt::Tree* tree() { return rt::find<rt::Tree>(window, "一级分类框"); }
    int rowOf(const std::string& right) {
        for (int r = 1; r < rights()->rowCount(); ++r)
            if (rights()->text(r, 0) == right) return r;
        return -1;
    }
    std::vector<std::string> save() {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(window, "按钮7"), Qt::LeftButton);
        return script.shownTexts();
    }
    void choose(const std::string& title) {
        for (int i = 0; i < tree()->itemCount(); ++i)
            if (tree()->title(i) == title) tree()->setCurrent(i);
    }
    int recordsOf(const std::string& group) {
        int n = 0;
        for (const auto& r : operatorRecords()) n += r.group == group;
        return n;
    }

    app::RightsWindowContext rc;
    std::vector<bool> ownRights;
    QPointer<app::RightsWindow> window;
};

TEST_F(RightsTest, ShowsTheFirstGroupWithoutItsPasswords) {
    open();
    EXPECT_EQ(window->rightsGroupPath(), "管理员");
    ASSERT_EQ(names()->rowCount(), 2);
    EXPECT_EQ(names()->text(1, 0), "yyy");
    EXPECT_EQ(names()->text(1, 1), "");  // the stored hash is never shown
    ASSERT_EQ(rights()->rowCount(), 46);  // header, 8 headings, 37 items
    EXPECT_EQ(rights()->text(1, 0), "营业管理");
    EXPECT_EQ(rights()->backColor(1, 0), 0x00FFFFu);
    EXPECT_TRUE(rights()->checked(rowOf("商品销售"), 1));
}

TEST_F(RightsTest, OnlyALeafWithATitleChosenByProgramOrMouseIsShown) {
    open();
    const int parent = 1;  // 营业员 gets a sub-group, so it is no longer a group of its own
    tree()->addItem(parent, "早班");
    tree()->expandItem(parent);
    tree()->setCurrent(parent);
    EXPECT_EQ(window->rightsGroupPath(), "管理员");
    tree()->setCurrent(2);
    EXPECT_EQ(window->rightsGroupPath(), "营业员\\早班");
    window->showGroupRights(rt::Tree::ByKeyboard, 0);  // keyboard moves are ignored
    EXPECT_EQ(window->rightsGroupPath(), "营业员\\早班");
    window->showGroupRights(rt::Tree::ByMouse, 0);
    EXPECT_EQ(window->rightsGroupPath(), "管理员");
}

TEST_F(RightsTest, SavingTwiceKeepsOneRecordAndModuleRowsStayZero) {
    open();
    rights()->setChecked(1, 1, true);                // a heading row: never stored as granted
    rights()->setChecked(rowOf("修改折扣"), 1, false);
    EXPECT_EQ(save(), std::vector<std::string>{"添加成功"});
    EXPECT_EQ(save(), std::vector<std::string>{"添加成功"});
    EXPECT_EQ(recordsOf("管理员"), 1);
    const auto rec = operatorRecords()[0];
    ASSERT_EQ(rec.rightFlags.size(), 45u);
    EXPECT_EQ(rec.rightFlags[0], "0");
    EXPECT_EQ(rec.rightNames[rowOf("修改折扣") - 1], "修改折扣");
    EXPECT_EQ(rec.rightFlags[rowOf("修改折扣") - 1], "0");
    EXPECT_TRUE(app::checkOperatorPassword(rec, 0, app::initialAdminPassword()));  // untouched cell keeps it
    EXPECT_TRUE(rt::exists(root.str() + "/lsk/lsqx.edb"));                       // backup taken first
}

TEST_F(RightsTest, SavingAnotherGroupLeavesTheOperatorsOwnRights) {
    open();
    choose("营业员");
    EXPECT_EQ(window->rightsGroupPath(), "营业员");
    EXPECT_EQ(names()->rowCount(), 1);  // no record yet
    window->addOperatorRow();
    names()->setText(1, 0, "张三");
    names()->setText(1, 1, "pw1");
    rights()->setChecked(rowOf("商品销售"), 1, true);
    EXPECT_EQ(save(), std::vector<std::string>{"添加成功"});
    EXPECT_EQ(rc.login.loginRightFlags, ownRights);
    EXPECT_EQ(names()->text(1, 1), "");  // the typed password does not stay on screen

    const auto recs = operatorRecords();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].group, "营业员");
    EXPECT_EQ(recs[1].names, std::vector<std::string>{"张三"});
    EXPECT_TRUE(rt::verifyPassword(recs[1].passwordHashes[0], "pw1"));
    EXPECT_EQ(recs[1].passwordHashes[0].find("pw1"), std::string::npos);
}

// A password typed for a new operator shows as masks while it is typed and once the cell is left,
// and it is the typed text that is stored.
TEST_F(RightsTest, APasswordTypedForANewOperatorIsMasked) {
    open();
    choose("营业员");
    drive::click(rt::find<QPushButton>(window, "按钮1"), Qt::LeftButton);   // 添加行
    ASSERT_EQ(names()->rowCount(), 2);
    names()->setText(1, 0, "张三");
    rt::Grid* grid = names();
    const auto shown = [&] { return grid->gridModel().data(grid->gridModel().index(1, 1), Qt::DisplayRole).toString(); };
    const QPoint cell = grid->visualRect(grid->gridModel().index(1, 1)).center();
    drive::click(grid->viewport(), Qt::LeftButton, {}, cell);
    drive::key(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    drive::type(editor, "pw1");
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(editor->displayText().contains(QStringLiteral("pw1")));
    drive::key(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->text(1, 1), "pw1");
    EXPECT_EQ(shown(), QString(3, QChar(0x25CF)));
    EXPECT_EQ(save(), std::vector<std::string>{"添加成功"});
    const auto recs = operatorRecords();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_TRUE(rt::verifyPassword(recs[1].passwordHashes[0], "pw1"));
}

TEST_F(RightsTest, RefusesDuplicateNamesAndTheListSeparator) {
    open();
    const std::vector<std::pair<std::string, std::string>> bad[] = {
        {{"yyy", ""}, {"yyy", "x"}},
        {{"a|b", ""}},
        {{"yyy", "p|q"}},
    };
    for (const auto& rows : bad) {
        names()->setRowCount(1);
        for (const auto& [n, p] : rows) {
            window->addOperatorRow();
            names()->setText(names()->rowCount() - 1, 0, n);
            names()->setText(names()->rowCount() - 1, 1, p);
        }
        const auto shown = save();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0], "添加成功");
    }
    // Nothing was written: the administrator still logs in with the old password.
    ASSERT_EQ(operatorRecords().size(), 1u);
    EXPECT_TRUE(app::checkOperatorPassword(operatorRecords()[0], 0, app::initialAdminPassword()));
}

// An operator's name is the maker of each of his bills, held in the bill's text: what a bill may
// not hold is refused when the operator is saved, with the field and the character, and the
// operator table keeps its bytes.
TEST_F(RightsTest, AnOperatorNameABillCannotHoldIsRefusedWithTheCharacter) {
    open();
    const std::pair<std::string, std::string> cases[] = {
        {"甲\t乙", "填写有误：姓名不能含制表符"},
        {"甲\n乙", "填写有误：姓名不能含换行"},
        {"张$三", "填写有误：姓名不能含“$”"},
        {"李￥四", "填写有误：姓名不能含“￥”"},
    };
    const std::string before = rt::readAll(app::operatorTablePath()).value_or("");
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(message);
        names()->setRowCount(2);
        window->addOperatorRow();
        names()->setText(names()->rowCount() - 1, 0, name);
        names()->setText(names()->rowCount() - 1, 1, "1");
        EXPECT_EQ(save(), std::vector<std::string>{message});
    }
    EXPECT_TRUE(rt::readAll(app::operatorTablePath()).value_or("") == before) << "the operator table changed";
    EXPECT_EQ(operatorRecords().at(0).names, std::vector<std::string>{"yyy"});
}

// A group path is the record's key: one byte over 分组 would be cut, and each save would add a
// record it could never find again.
TEST_F(RightsTest, AGroupPathWiderThanItsFieldIsRefusedBeforeAnyWrite) {
    open();
    EXPECT_EQ(window->caption(), "操作员权限设置");
    const int parent = 1;  // 营业员 (6 bytes) + "\\" + 24 bytes gives 31
    tree()->addItem(parent, "一二三四五六七八九十一二");
    tree()->expandItem(parent);
    tree()->setCurrent(2);
    ASSERT_EQ(window->rightsGroupPath(), "营业员\\一二三四五六七八九十一二");
    const std::string before = rt::readAll(app::operatorTablePath()).value_or("");
    EXPECT_EQ(save(), std::vector<std::string>{"分组最长30个字节（一个汉字占两个字节）"});
    EXPECT_TRUE(rt::readAll(app::operatorTablePath()).value_or("") == before);
    EXPECT_FALSE(rt::exists(root.str() + "/lsk/lsqx.edb"));

    tree()->setTitle(2, "一二三四五六七八九十一");  // exactly 30 bytes
    window->showGroupRights(rt::Tree::ByMouse, 2);
    EXPECT_EQ(save(), std::vector<std::string>{"添加成功"});
    EXPECT_EQ(recordsOf("营业员\\一二三四五六七八九十一"), 1);
}

TEST_F(RightsTest, NoBackupNoSave) {
    open();
    rt::deleteFolderTree(root.str() + "/lsk");
    ASSERT_TRUE(rt::writeAll(root.str() + "/lsk", "not a folder"));  // the backup copy cannot be made
    rights()->setChecked(rowOf("商品销售"), 1, false);
    EXPECT_EQ(save(), std::vector<std::string>{"备份文件失败，数据不能保存"});
    ASSERT_EQ(recordsOf("管理员"), 1);
    const auto rec = operatorRecords()[0];
    EXPECT_EQ(rec.rightFlags[rowOf("商品销售") - 1], "1");
}

TEST_F(RightsTest, RenamingAGroupInTheTreeEditorMovesItsOperators) {
    open();
    drive::click(rt::find<QPushButton>(window, "按钮6"), Qt::LeftButton);
    auto* editor = window->findChild<app::TreeGroupEditorWindow*>();
    ASSERT_NE(editor, nullptr);
    rt::Tree* t = editor->tree();
    ASSERT_EQ(t->itemCount(), 2);
    t->setTitle(0, "店长");
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(editor, "按钮2"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"完成"});
    }
    editor->close();
    QApplication::processEvents();
    EXPECT_EQ(recordsOf("管理员"), 0);
    EXPECT_EQ(recordsOf("店长"), 1);
    EXPECT_EQ(tree()->title(0), "店长");  // the rights window's tree was reloaded
    EXPECT_EQ(window->rightsGroupPath(), "店长");
    EXPECT_EQ(rc.ownGroup, "店长");
}

// Closing over a changed group asks first: a right unticked, or a password still in its cell's
// editor; as shown, or saved, it closes without a question.
TEST_F(RightsTest, ClosingOverAnUnsavedGroupAsksFirst) {
    const auto stored = [&] {
        std::string text;
        for (const auto& r : operatorRecords())
            text += r.group + testsupport::joinedRows(std::vector<std::vector<std::string>>{r.names, r.rightFlags, r.passwordHashes});
        return text;
    };
    const auto grid = [](rt::Window& w, const char* name) { return rt::find<rt::Grid>(&w, name); };
    const auto saveGroup = [](rt::Window& w) { drive::click(rt::find<QPushButton>(&w, "按钮7"), Qt::LeftButton); };
    const auto openWindow = [&] { return std::unique_ptr<rt::Window>(new app::RightsWindow(rc)); };
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a right unticked", openWindow,
         [&](rt::Window& w) {
             rt::Grid* g = grid(w, "权限表");
             for (int r = 1; r < g->rowCount(); ++r)
                 if (g->text(r, 0) == "修改折扣") g->setChecked(r, 1, !g->checked(r, 1));
         },
         saveGroup, stored, {}},
        {"a password in the editor", openWindow,
         [&](rt::Window& w) {
             ASSERT_TRUE(drive::waitForActive(&w));
             rt::Grid* names = grid(w, "姓名表");
             names->setFocus();
             names->setCursor(1, 1);
             QTest::keyClicks(names, "9");
             QTest::keyClicks(QApplication::focusWidget(), "04");
         },
         saveGroup, stored, {}},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

// Choosing another group over changed operators or ticks asks first: 否 keeps the group shown,
// its change and the tree on it; 是 reads the other group with nothing written. A group as shown,
// or saved, gives way without a question.
TEST_F(RightsTest, ChoosingAnotherGroupOverAnUnsavedOneAsksFirst) {
    open();
    const auto before = operatorRecords().size();
    const auto choosing = [&](int answer, const std::string& title) {
        rt::DialogScript script;
        if (answer) script.answerMessage(answer, "以下窗口中有尚未保存的内容：\n操作员权限设置\n打开其他分组后");
        choose(title);
        return script.shown().size();
    };
    const int discount = rowOf("修改折扣");
    EXPECT_EQ(choosing(0, "营业员"), 0u);  // nothing changed
    EXPECT_EQ(window->rightsGroupPath(), "营业员");
    rights()->setChecked(discount, 1, true);
    EXPECT_EQ(choosing(rt::kNo, "管理员"), 1u);
    EXPECT_EQ(window->rightsGroupPath(), "营业员");
    EXPECT_EQ(tree()->title(tree()->current()), "营业员");
    EXPECT_TRUE(rights()->checked(discount, 1));
    EXPECT_EQ(choosing(rt::kYes, "管理员"), 1u);
    EXPECT_EQ(window->rightsGroupPath(), "管理员");
    EXPECT_EQ(operatorRecords().size(), before);

    rights()->setChecked(discount, 1, false);
    EXPECT_EQ(save(), std::vector<std::string>{"添加成功"});
    EXPECT_EQ(choosing(0, "营业员"), 0u);  // saved
    EXPECT_EQ(window->rightsGroupPath(), "营业员");
}

}  // namespace

namespace {

// As the panel tile opens it: modal over the main window, rights handed back afterwards.
TEST_F(RightsTest, TheOperatorKeepsHisOwnRightsAfterSavingAnotherGroup) {
    ctx.rightNames = rc.login.loginRightNames;
    ctx.rightFlags = rc.login.loginRightFlags;
    rt::onModalShown("RightsWindow", [](QWidget* w) {
        auto* tree = rt::find<rt::Tree>(w, "一级分类框");
        for (int i = 0; i < tree->itemCount(); ++i)
            if (tree->title(i) == "营业员") tree->setCurrent(i);
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(w, "按钮7"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"添加成功"});
        w->close();
    });
    app::openRightsWindow(ctx, nullptr);
    EXPECT_EQ(ctx.rightFlags, ownRights);
    EXPECT_TRUE(ctx.hasRight("管理员权"));
    EXPECT_EQ(ctx.operatorGroup, "管理员");
    EXPECT_EQ(recordsOf("营业员"), 1);
}

}  // namespace
