// The department tree and the option lists as a user keeps them: renames reach the roster only
// with the tree's save, and every save says whether all of it was written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/core/tree_table.h"
#include "hr/core/hr_context.h"
#include "hr/core/tables.h"
#include "hr/hr_windows.h"
#include "hr/ui/department_tree_window.h"
#include "hr/ui/option_list_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "support/temp_dir.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

// Each test gets a data root of its own holding a department tree, an empty option tree and a
// roster of three employees, written through a TableSession so the starting state does not depend
// on the windows under test. 门店仓库 starts with the same characters as 门店 but is a separate root, so
// a rename that matched on bare leading text would show in the roster.
class HrTreeWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        ASSERT_TRUE(rt::createFolder(root.str() + "/rsk"));
        ASSERT_TRUE(rt::createFolder(root.str() + "/spk"));
        ctx.hrDataFolder = root.str() + "/rsk";
        ctx.designSettingsPath = root.str() + "/design.ini";
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(ctx.departmentsPath(), common::treeRowFields()));
        ASSERT_TRUE(s.createTable(ctx.optionTreesPath(), common::treeRowFields()));
        ASSERT_TRUE(s.createTable(ctx.rosterPath(), hr::rosterTable().fields));
        ASSERT_TRUE(s.open(ctx.departmentsPath(), ""));
        // Rows are in display order and the level gives the nesting: 东店 at level 2 follows 门店 at
        // level 1 and so is its child, and 门店仓库 at level 1 starts a new root.
        for (const auto& [title, level] : {std::pair{"门店", 1}, {"东店", 2}, {"门店仓库", 1}, {"总部", 1}})
            ASSERT_TRUE(s.append(common::treeRowValues({title, 0, 0, 0, 0, level})));
        ASSERT_TRUE(s.open(ctx.rosterPath(), ""));
        // The roster stores a department as its full path joined by a backslash, so renaming a
        // parent has to rewrite the rows of its descendants too. Nobody is placed in 总部.
        for (const auto& [number, dept] : {std::pair{"1", "门店"}, {"2", "门店\\东店"}, {"3", "门店仓库"}}) {
            ASSERT_TRUE(s.appendBlank());
            ASSERT_TRUE(s.replace({{"档案编号", rt::Value(number)}, {"部门", rt::Value(dept)}}));
        }
    }
    // The data root was pointed at this test's folder, so it is replaced before the root member is
    // destroyed.
    void TearDown() override { rt::setDataRoot(""); }

    // Reads the roster through a session of its own, so it sees what is stored and not what a
    // window holds. The predicate always returns false: countWhere serves here only to walk the
    // rows in order while 部门 is collected.
    std::vector<std::string> departments() {
        rt::TableSession s;
        EXPECT_TRUE(s.open(ctx.rosterPath(), ""));
        std::vector<std::string> out;
        s.countWhere([&](const rt::Row& r) {
            out.push_back(r.text("部门"));
            return false;
        });
        return out;
    }
    // Matches the full path, since one title may occur under two parents. Returns -1 when there is
    // no such item, which the tests use to check that something is gone.
    static int itemNamed(rt::Tree& t, const std::string& path) {
        for (int i = 0; i < t.itemCount(); ++i)
            if (t.path(i) == path) return i;
        return -1;
    }
    // Paths come in item order, so one comparison checks the titles, the nesting and the sequence
    // together.
    static std::vector<std::string> paths(rt::Tree& t) {
        std::vector<std::string> out;
        for (int i = 0; i < t.itemCount(); ++i) out.push_back(t.path(i));
        return out;
    }

    testsupport::TempDir root;
    hr::HrContext ctx;
    // The 部门 values as SetUp writes them, in record order: what departments() must return while
    // nothing has reached the roster.
    const std::vector<std::string> before = {"门店", "门店\\东店", "门店仓库"};
};

// Renaming 门店 must change employee 1, who is in it, and employee 2, whose path runs through it,
// but not employee 3 in 门店仓库. The roster is read between the rename and the save, then again once
// the window is gone.
TEST_F(HrTreeWindowsTest, ARenameMovesTheDepartmentsEmployeesOnlyWhenTheTreeIsSaved) {
    {
        hr::DepartmentTreeWindow w(ctx);
        rt::Tree& t = w.tree();
        ASSERT_EQ(paths(t), (std::vector<std::string>{"门店", "门店\\东店", "门店仓库", "总部"}));
        t.setCurrent(itemNamed(t, "门店"));
        rt::DialogScript script;
        // Answers are queued before the click because the dialog comes up inside it. The first
        // text is what gets typed, the second is the prompt expected, which quotes the old title.
        script.answerInput("零售门店", "被修改的名称是：门店");
        drive::click(&w, "按钮7");
        EXPECT_EQ(t.title(0), "零售门店");
        EXPECT_EQ(departments(), before) << "a rename waits for the tree's save";
        script.answerMessage(rt::kOk, "保存完成！");
        drive::click(&w, "按钮2");
        // Nothing pending means the input box and the success message both appeared; a save that
        // stayed silent would leave its answer in the queue.
        EXPECT_EQ(script.pending(), 0);
    }
    EXPECT_EQ(departments(), (std::vector<std::string>{"零售门店", "零售门店\\东店", "门店仓库"}));
    rt::TableSession s;
    ASSERT_TRUE(s.open(ctx.departmentsPath(), ""));
    const auto rows = common::readTreeRows(s);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, "零售门店");
    // The two flags checked belong to opposite cases: 门店 has a child and later roots after it, 总部
    // is the last root and has no child.
    EXPECT_EQ(rows[0].flag, 3);
    EXPECT_EQ(rows[3].flag, 0);
}

TEST_F(HrTreeWindowsTest, ClosingUnsavedDropsTreeEditsAndRenames) {
    {
        hr::DepartmentTreeWindow w(ctx);
        rt::Tree& t = w.tree();
        t.setCurrent(itemNamed(t, "门店"));
        rt::DialogScript script;
        script.answerInput("零售门店");
        drive::click(&w, "按钮7");
        drive::click(&w, "按钮8");  // 门店 goes with 东店
        // Four items less the current root and its child leaves 门店仓库 and 总部.
        EXPECT_EQ(t.itemCount(), 2);
        w.close();
    }
    EXPECT_EQ(departments(), before);
    // A second window builds its tree from the stored table, so finding the four original paths
    // shows that the rename and the delete lived only in the first window.
    hr::DepartmentTreeWindow again(ctx);
    EXPECT_EQ(paths(again.tree()), (std::vector<std::string>{"门店", "门店\\东店", "门店仓库", "总部"}));
}

// A title is refused when it is empty, when it contains the backslash that separates path levels,
// or when a sibling already has it. A refusal shows its message and leaves the item as it was.
TEST_F(HrTreeWindowsTest, TitlesTheTreeCannotTakeAreRefusedAndTheOldTitleStays) {
    hr::DepartmentTreeWindow w(ctx);
    rt::Tree& t = w.tree();
    const int store = itemNamed(t, "门店仓库");
    // The second title holds a single backslash after C++ escaping; if it were accepted, its path
    // would read as 仓库 below 门店.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {{"", "名称含有非法字符"}, {"门店\\仓库", "名称含有非法字符"}, {"总部", "名称重复，请修改"}};
    for (const auto& c : cases) {
        t.setCurrent(store);
        // A new script for each case keeps pending() about that case alone.
        rt::DialogScript script;
        script.answerInput(c.typed).answerMessage(rt::kOk, c.message);
        w.renameDepartment();
        EXPECT_EQ(script.pending(), 0) << c.typed;
        EXPECT_EQ(t.title(store), "门店仓库") << c.typed;
    }
    // The same title under another parent is another department.
    t.setCurrent(itemNamed(t, "门店\\东店"));
    rt::DialogScript script;
    script.answerInput("总部");
    w.renameDepartment();
    EXPECT_EQ(t.path(itemNamed(t, "门店\\总部")), "门店\\总部");
}

// 按钮5 adds beside the current item and 按钮6 below it, and with a current item both ask for the
// title. With none current, 按钮5 still adds a root but 按钮6 has no parent to add to.
TEST_F(HrTreeWindowsTest, AddingSiblingsAndChildren) {
    hr::DepartmentTreeWindow w(ctx);
    rt::Tree& t = w.tree();
    {
        // With no current item a root is added, not selected, and nothing is asked.
        t.setCurrent(-1);
        rt::DialogScript script;
        drive::click(&w, "按钮5");
        EXPECT_TRUE(script.shown().empty());
        EXPECT_EQ(t.title(t.itemCount() - 1), "新项目");
        EXPECT_EQ(t.current(), -1);
        drive::click(&w, "按钮6");  // no current item: no child
        // Four items from SetUp plus the root just added make five, so the second click added
        // nothing.
        EXPECT_EQ(t.itemCount(), 5);
    }
    t.setCurrent(itemNamed(t, "门店"));
    rt::DialogScript script;
    script.answerInput("西店", "被修改的名称是：新子项目");
    drive::click(&w, "按钮6");
    EXPECT_GE(itemNamed(t, "门店\\西店"), 0);
    // 按钮5 adds beside whatever is current. 仓储部 is then found under 门店, so the new child 西店 must
    // have become the current item after the previous click.
    script.answerInput("仓储部", "被修改的名称是：新项目");
    drive::click(&w, "按钮5");  // beside 西店
    EXPECT_GE(itemNamed(t, "门店\\仓储部"), 0);
    // The title typed in the box is what stays, not the in-place editor's.
    QApplication::processEvents();
    // The same check is repeated after the queued events have run, because an editor left open
    // could write its own text over the title only then.
    EXPECT_GE(itemNamed(t, "门店\\仓储部"), 0);
}

// The rename waits in the window while the roster's password is changed behind it, so the save
// cannot write the roster. The department table must then keep the old title too; otherwise tree
// and roster would name the same department differently.
TEST_F(HrTreeWindowsTest, AFailedDepartmentSaveSaysSoAndChangesNothing) {
    hr::DepartmentTreeWindow w(ctx);
    rt::Tree& t = w.tree();
    t.setCurrent(itemNamed(t, "门店"));
    rt::DialogScript script;
    script.answerInput("零售门店");
    w.renameDepartment();
    {
        // This session ends with its block, before the save runs, so the save meets a changed
        // password and not a table still held open here.
        rt::TableSession s;
        ASSERT_TRUE(s.open(ctx.rosterPath(), ""));
        ASSERT_TRUE(s.setPassword("另一个"));
    }
    script.answerMessage(rt::kOk, "保存失败！");
    drive::click(&w, "按钮2");
    EXPECT_EQ(script.pending(), 0);
    for (const auto& shown : script.shownTexts()) EXPECT_NE(shown, "保存完成！");
    rt::TableSession s;
    ASSERT_TRUE(s.open(ctx.departmentsPath(), ""));
    EXPECT_EQ(common::readTreeRows(s).front().title, "门店");
}

// The department window runs modally inside openRosterSettingsWindow, so its steps are driven from
// a callback and the grid is checked after that call returns.
TEST_F(HrTreeWindowsTest, TheRosterOpensTheTreeAndShowsTheMovedEmployeesAfterASave) {
    auto* roster = new hr::RosterWindow(ctx);
    // The window is made with new and deletes itself on close, so roster->close() has to stay the
    // last use of it and of the grid reference.
    roster->setAttribute(Qt::WA_DeleteOnClose);
    roster->loadWindow(nullptr, false);
    rt::Grid& grid = roster->personnelGrid();
    int deptColumn = -1;
    // Row 0 holds the headers, so the column is looked up by caption and the employees start at
    // row 1.
    for (int c = 0; c < grid.colCount(); ++c)
        if (grid.text(0, c) == "部门") deptColumn = c;
    ASSERT_GE(deptColumn, 0);
    ASSERT_EQ(grid.text(1, deptColumn), "门店");

    rt::DialogScript script;
    script.answerInput("零售门店").answerMessage(rt::kOk, "保存完成！");
    bool opened = false;
    // Registered before the window is opened, because the opening call does not return until the
    // window closes. The callback must therefore end with close().
    rt::onModalShown("DepartmentTreeWindow", [&](QWidget* w) {
        opened = true;
        auto* window = static_cast<hr::DepartmentTreeWindow*>(w);
        // Item 0 is 门店, the first row SetUp appends.
        window->tree().setCurrent(0);
        drive::click(w, "按钮7");
        drive::click(w, "按钮2");
        w->close();
    });
    roster->openRosterSettingsWindow(hr::RosterWindow::kDepartments);
    EXPECT_TRUE(opened);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(grid.text(1, deptColumn), "零售门店");
    EXPECT_EQ(grid.text(2, deptColumn), "零售门店\\东店");
    EXPECT_EQ(grid.text(3, deptColumn), "门店仓库");
    roster->close();
}

// Adds a stored field design to the fixture. The option table is still empty, so the roots shown
// on first opening can come only from the designed fields; names keeps their expected order.
class OptionWindowTest : public HrTreeWindowsTest {
protected:
    void SetUp() override {
        HrTreeWindowsTest::SetUp();
        // The default design less 岗位, 身高 and 体重, plus 转正日期 after 出生年月: 23 fields.
        hr::FieldDesign design = hr::defaultFieldDesign();
        std::erase_if(design.tableFields, [](const hr::TableField& f) {
            return f.name == "岗位" || f.name == "身高" || f.name == "体重";
        });
        for (auto it = design.tableFields.begin(); it != design.tableFields.end(); ++it)
            if (it->name == "出生年月") {
                // Inserting into the vector invalidates the iterator, so the loop has to stop
                // right after it.
                design.tableFields.insert(it + 1, {"转正日期", "8", "18"});
                break;
            }
        ASSERT_TRUE(hr::writeFieldDesign(design, ctx.designSettingsPath));
        names.clear();
        for (const auto& f : design.tableFields) names.push_back(f.name);
    }
    std::string key(const std::string& k) { return rt::IniFile::read(ctx.settingsPath(), "人事可选", k, "<none>"); }
    // Items without a parent are the fields; the values below them are skipped.
    std::vector<std::string> roots(rt::Tree& t) {
        std::vector<std::string> out;
        for (int i = 0; i < t.itemCount(); ++i)
            if (t.parentOf(i) < 0) out.push_back(t.title(i));
        return out;
    }
    std::vector<std::string> names;
};

TEST_F(OptionWindowTest, FirstOpeningShowsTheDesignedFieldsAndASaveWritesEveryRootsKey) {
    hr::HrOptionListWindow w(ctx);
    rt::Tree& t = w.optionTree();
    // Guards the edit made in SetUp: 25 default fields, less three, plus one. A misspelt name
    // there would change the count.
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(roots(t), names);
    EXPECT_EQ(roots(w.fieldTree()), names);

    const int degree = itemNamed(t, "文化程度");
    // Each new value arrives as 新项目 and is retitled at once, so on the second pass the search
    // finds only the newest one.
    for (const char* v : {"本科", "大专"}) {
        t.setCurrent(degree);
        drive::click(&w, "按钮1");
        // The value goes under the root, and the root stays current.
        for (int i = 0; i < t.itemCount(); ++i)
            if (t.parentOf(i) == degree && t.title(i) == "新项目") t.setTitle(i, v);
        EXPECT_EQ(t.current(), degree);
    }
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存完成！");
    drive::click(&w, "按钮2");
    EXPECT_EQ(script.pending(), 0);
    // A root's values are joined with & in tree order, and a root without values still gets its
    // key, written empty.
    EXPECT_EQ(key("文化程度"), "本科&大专");
    EXPECT_EQ(key("在职职位"), "");
    EXPECT_EQ(key("户口所在地"), "") << "the last root gets its key too";
}

TEST_F(OptionWindowTest, BadTitlesAndDeletesAndRefresh) {
    hr::HrOptionListWindow w(ctx);
    rt::Tree& t = w.optionTree();
    {
        rt::DialogScript script;
        t.setCurrent(-1);
        script.answerMessage(rt::kOk, "请选择删除对象");
        drive::click(&w, "按钮4");
        t.setCurrent(itemNamed(t, "性别"));
        drive::click(&w, "按钮1");
        const int value = itemNamed(t, "性别\\新项目");
        ASSERT_GE(value, 0);
        t.setTitle(value, "A=B");
        script.answerMessage(rt::kOk, "名称含有非法字符");
        drive::click(&w, "按钮2");
        // The key still reads as missing, so a save refused for one title has not written this
        // field.
        EXPECT_EQ(key("性别"), "<none>");
        // 按钮4 deletes only roots and asks for one when a value is current; 按钮3 is the button that
        // removes a value.
        t.setCurrent(value);
        script.answerMessage(rt::kOk, "请选择一级分类");
        drive::click(&w, "按钮4");
        drive::click(&w, "按钮3");  // -(&D) deletes the value
        EXPECT_LT(itemNamed(t, "性别\\A=B"), 0);
        EXPECT_EQ(script.pending(), 0);
    }
    // Every root deleted, then 刷新 brings every field back without values.
    while (t.itemCount() > 0) {
        // Once a root is deleted the next one moves up to index 0, so the loop ends with an empty
        // tree.
        t.setCurrent(0);
        drive::click(&w, "按钮4");
    }
    drive::click(&w, "按钮5");
    EXPECT_EQ(roots(t), names);
    // The roots already match the names, so an equal total means that no values came back with
    // them.
    EXPECT_EQ(t.itemCount(), static_cast<int>(names.size()));
}

// The tree edits a title only where it is added: a title refused on 保存 is put back in edit on its
// own item, current while the message is read, so it can be mended and saved.
TEST_F(OptionWindowTest, ARefusedTitleIsPutBackInEditOnItsItem) {
    // The title editor open in the tree, as the user sees it.
    const auto titleEditor = [](rt::Tree& t) -> QLineEdit* {
        // Qt places an in-place editor as a child of the view's viewport. Only a visible one
        // counts as open; nullptr means no title is being edited.
        for (QLineEdit* e : t.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    };
    const auto typeTitle = [&](rt::Tree& t, const char* title) {
        QLineEdit* editor = titleEditor(t);
        ASSERT_NE(editor, nullptr) << "no title in edit";
        editor->setText(QString::fromUtf8(title));
        // Return commits the text to the item, and running the event loop afterwards lets the
        // editor finish closing before the next step looks for one.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    const struct {
        const char* field;
        const char* bad;
        const char* message;
    } cases[] = {{"性别", "A=B", "名称含有非法字符"},
                 {"民族", "", "名称含有非法字符"},
                 {"文化程度", "男", "填写有误：文化程度“男”重复"}};
    // Each case opens a new window, but values saved by earlier cases stay in the tables. The
    // cases use different fields, so each key ends up holding only its own two values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        hr::HrOptionListWindow w(ctx);
        // The window has to be shown, since isVisible() is false for an editor inside a hidden
        // one.
        w.show();
        rt::Tree& t = w.optionTree();
        const int root = itemNamed(t, c.field);
        ASSERT_GE(root, 0);
        // A good value goes in first and the bad one after it. In the last case both are 男, which
        // makes the second a duplicate.
        for (const char* title : {"男", c.bad}) {
            t.setCurrent(root);
            drive::click(&w, "按钮1");
            typeTitle(t, title);
        }
        int refused = -1;
        for (int i = 0; i < t.itemCount(); ++i)
            if (t.parentOf(i) == root) refused = i;  // the value added last
        ASSERT_EQ(t.title(refused), c.bad);
        // Moves the current item away, so finding the refused item current later proves that the
        // save put it there.
        t.setCurrent(0);

        int currentAtTheMessage = -1;
        // The observer records the current item while the message is up, which a check after the
        // click could not tell apart from a later move.
        rt::DialogScript::setObserver([&](const rt::DialogRecord&) { currentAtTheMessage = t.current(); });
        {
            rt::DialogScript script;
            drive::click(&w, "按钮2");
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message});
        }
        // The observer refers to variables of this loop pass, so it is removed before they go out
        // of scope.
        rt::DialogScript::setObserver({});
        EXPECT_EQ(currentAtTheMessage, refused);
        EXPECT_EQ(t.current(), refused);
        ASSERT_NE(titleEditor(t), nullptr) << "the refused title is not in edit";
        EXPECT_EQ(titleEditor(t)->text().toStdString(), c.bad);

        // The mended title goes into the editor the refusal opened, with no other click first, and
        // the same window must then save.
        typeTitle(t, "女");
        EXPECT_EQ(t.title(refused), "女");
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "保存完成！");
        drive::click(&w, "按钮2");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存完成！"});
        EXPECT_EQ(key(c.field), "男&女");
    }
}

TEST_F(OptionWindowTest, AFailedOptionSaveSaysSo) {
    hr::HrOptionListWindow w(ctx);
    // The settings file cannot be written: a folder stands in its place.
    rt::deleteFile(ctx.settingsPath());
    ASSERT_TRUE(rt::createFolder(ctx.settingsPath()));
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存失败！");
    drive::click(&w, "按钮2");
    EXPECT_EQ(script.pending(), 0);
    for (const auto& shown : script.shownTexts()) EXPECT_NE(shown, "保存完成！");
}

}  // namespace
