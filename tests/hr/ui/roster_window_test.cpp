// The roster window over a small HR folder: title, head count and column widths, the column
// visibility window, deletes, the field designer's save and the query window.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "../core/hr_fixture.h"
#include "hr/hr_windows.h"
#include "hr/ui/roster_column_visibility_window.h"
#include "hr/ui/roster_field_design_window.h"
#include "hr/ui/roster_query_window.h"
#include "common/core/table_store.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/table_fixture.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace hrtest {
namespace {

using Values = std::vector<std::pair<std::string, rt::Value>>;

// Three employees in the changed design, two of them 女 and one 男, so a query on 性别 has both
// something to keep and something to drop. The design is stored before the roster is made from it,
// so the columns shown match the table's fields.
class RosterWindowTest : public HrFixture {
protected:
    void SetUp() override {
        HrFixture::SetUp();
        ASSERT_TRUE(hr::writeFieldDesign(changedDesign()));
        makeRoster(changedDesign(), {{{"档案编号", "1"}, {"姓名", "甲"}, {"性别", "女"}, {"部门", "门店"}},
                                     {{"档案编号", "2"}, {"姓名", "乙"}, {"性别", "男"}, {"部门", "门店\\东店"}},
                                     {{"档案编号", "3"}, {"姓名", "丙"}, {"性别", "女"}, {"部门", "总部"}}});
    }
    // Looks a column up by its caption in header row 0. It returns -1 when the caption is missing,
    // so callers check the result before using it as an index.
    int column(hr::RosterWindow& w, const std::string& header) {
        for (int c = 0; c < w.personnelGrid().colCount(); ++c)
            if (w.personnelGrid().text(0, c) == header) return c;
        return -1;
    }
    // The names listed on the left, in order: row 0 is the header and column 1 holds the name.
    std::vector<std::string> navNames(hr::RosterWindow& w) {
        std::vector<std::string> out;
        for (int r = 1; r < w.navigationGrid().rowCount(); ++r) out.push_back(w.navigationGrid().text(r, 1));
        return out;
    }
};

TEST_F(RosterWindowTest, FirstOpeningShowsTitleCountAndDefaultWidths) {
    hr::RosterWindow w(ctx);
    EXPECT_EQ(w.titleText(), "东风商店职工花名册");
    EXPECT_EQ(w.headCount(), "共3人");
    EXPECT_EQ(navNames(w), (std::vector<std::string>{"甲", "乙", "丙"}));
    rt::Grid& g = w.personnelGrid();
    // A width of 0 is how a column is hidden: 照片, 个人简历, 离职记录 and 应收款 are in the grid but take no
    // space.
    const std::vector<std::pair<const char*, int>> widths = {
        {"档案编号", 120}, {"姓名", 120}, {"性别", 36}, {"转正日期", 108}, {"户口所在地", 96}, {"部门", 60},
        {"照片", 0},       {"个人简历", 0}, {"离职记录", 0}, {"应收款", 0}};
    for (const auto& [name, px] : widths) {
        SCOPED_TRACE(name);
        ASSERT_GE(column(w, name), 0);
        EXPECT_EQ(g.columnWidth(column(w, name)), px);
    }
}

TEST_F(RosterWindowTest, UntickingAColumnStoresZeroAndTheNextOpeningHidesIt) {
    {
        hr::RosterWindow w(ctx);
        // Pins 性别 to column 5, because the same index is used below for the check list, the width
        // list and the grid.
        ASSERT_EQ(column(w, "性别"), 5);
        // The visibility window runs modally inside runRosterAction, so its handler has to be in
        // place before the action starts.
        rt::onModalShown("RosterColumnVisibilityWindow", [](QWidget* win) {
            auto* list = drive::find<rt::CheckedListBox>(win, "选择列表框");
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->checked(5));
            EXPECT_TRUE(list->checked(28));  // 照片 has no default width item, which counts as shown
            list->setChecked(5, false);
            drive::click(win, "保存按钮");
        });
        w.runRosterAction(hr::RosterWindow::kAdjustColumns);
        // The open roster window must follow at once, in its grid and in its own width list,
        // before anything is read back from the settings.
        EXPECT_EQ(w.personnelGrid().columnWidth(5), 0);
        EXPECT_EQ(w.columnWidths()[5], "0");
    }
    // The stored text is split into 33 items, one for each column. Item 5 is now "0" while item 0
    // keeps 120, so hiding one column leaves that other width alone.
    const std::string saved = rt::IniFile::read(ctx.settingsPath(), "花名册", "设置列宽");
    const auto items = hr::sizedWidthList(saved, 33);
    EXPECT_EQ(items[5], "0");
    EXPECT_EQ(items[0], "120");
    // A new window has only the stored settings to go by, so this checks that the hidden column
    // survives a reopening.
    hr::RosterWindow again(ctx);
    EXPECT_EQ(again.personnelGrid().columnWidth(5), 0);
    EXPECT_EQ(again.personnelGrid().columnWidth(0), 120);
}

// 丁 is given the same 档案编号 as 甲, so a delete that looked records up by number could remove the
// wrong one or both. Deleting 甲 must leave 丁, and 丁's row must afterwards still delete 丁.
TEST_F(RosterWindowTest, DeleteRemovesOnlyTheRowsOwnRecord) {
    hr::EmployeeStore store(db, ctx.rosterPath(), kPassword);
    hr::Employee twin;
    twin.values = {{"档案编号", "1"}, {"姓名", "丁"}};
    ASSERT_TRUE(store.append(twin));
    hr::RosterWindow w(ctx);
    rt::DialogScript script;
    // The three employees of the fixture fill rows 1 to 3, so the twin appended last is in row 4.
    w.navigationGrid().setCursor(4, 0);
    script.answerMessage(rt::kCancel, "确定要删除丁吗?");
    w.runRosterAction(hr::RosterWindow::kDelete);
    // Cancel leaves the four records in place: three from SetUp and the twin.
    EXPECT_EQ(store.count(), 4);
    w.navigationGrid().setCursor(1, 0);
    script.answerMessage(rt::kOk, "确定要删除甲吗?");
    w.runRosterAction(hr::RosterWindow::kDelete);
    EXPECT_EQ(navNames(w), (std::vector<std::string>{"乙", "丙", "丁"}));
    // The cursor stays on row 1, which now shows 乙, the row that moved up.
    EXPECT_EQ(w.navigationGrid().cursorRow(), 1);
    EXPECT_EQ(w.headCount(), "共3人") << "the count follows the rows listed";
    // The twin holding the same number stays, and its row still finds its own record.
    std::vector<std::string> left;
    // Read from the store and not from the grid, so a row that merely vanished from the list would
    // not pass as a deleted record.
    for (const auto& e : store.list()) left.push_back(e.text("姓名"));
    EXPECT_EQ(left, (std::vector<std::string>{"乙", "丙", "丁"}));
    // With 甲 gone, 丁 has moved from row 4 to row 3.
    w.navigationGrid().setCursor(3, 0);
    script.answerMessage(rt::kOk, "确定要删除丁吗?");
    w.runRosterAction(hr::RosterWindow::kDelete);
    EXPECT_EQ(store.count(), 2);
    // Rows below 1 belong to no employee, so with the cursor there a delete asks for a selection
    // first.
    w.navigationGrid().setCursor(-1, -1);
    script.answerMessage(rt::kOk, "请选择删除对象");
    if (w.navigationGrid().cursorRow() < 1) w.runRosterAction(hr::RosterWindow::kDelete);
    script.verify();
}

// A roster that is there but cannot be read loses nothing by its reading, so the save would go on
// to rebuild it: the designer names the file once and writes nothing.
TEST_F(RosterWindowTest, DesignerSaveOverADamagedRosterNamesItAndWritesNothing) {
    // The default design is stored and the roster is built from it, while the grid is filled
    // further down with the changed design. The save therefore has real changes to apply when it
    // meets the damaged file.
    ASSERT_TRUE(rt::IniFile::write(hr::kDesignSettingsPath, "创建字段表", "表格字段", hr::kDefaultTableFields));
    ASSERT_TRUE(rt::IniFile::write(hr::kDesignSettingsPath, "创建字段表", "条款字段", hr::kDefaultClauseFields));
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"姓名", "甲"}, {"身高", "170"}}});
    hr::RosterWindow roster(ctx);
    hr::RosterFieldDesignWindow w(roster);
    const auto rows = hr::rowsOfTableFields(changedDesign().tableFields);
    // One row more than there are fields, since row 0 is the header; field i goes to row i + 1.
    w.fieldGrid().setRowCount(1 + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        w.fieldGrid().setRowTexts(static_cast<int>(i) + 1, {rows[i].name, rows[i].typeCaption, rows[i].length});
    const std::string settings = bytesOf(rt::nativePath(hr::kDesignSettingsPath));
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // The roster window's session lets go of its tables before the file is damaged, and again
        // before the file is compared.
        roster.session().closeAll();
        const testsupport::DamagedTableFile damaged(ctx.rosterPath(), damage, kPassword);
        rt::DialogScript script;
        EXPECT_FALSE(w.saveFieldDesign());
        // The whole list is compared: exactly one message, so neither the question about lost data
        // nor a general failure message may appear as well.
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(ctx.rosterPath())});
        roster.session().closeAll();
        EXPECT_TRUE(damaged.untouched());
        EXPECT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);
    }
}

// One designer window goes through three saves: cancelled, failing while files are copied, and
// successful. After the first two, the roster and the settings must equal the bytes taken
// beforehand; the third shows that the earlier attempts left the window able to save.
TEST_F(RosterWindowTest, DesignerSaveAsksFirstAndCancelWritesNothing) {
    // The roster in the default design, with a value only in 身高 among the dropped fields.
    ASSERT_TRUE(rt::IniFile::write(hr::kDesignSettingsPath, "创建字段表", "表格字段", hr::kDefaultTableFields));
    ASSERT_TRUE(rt::IniFile::write(hr::kDesignSettingsPath, "创建字段表", "条款字段", hr::kDefaultClauseFields));
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"姓名", "甲"}, {"身高", "170"}, {"性别", "女"}},
                                          {{"档案编号", "2"}, {"姓名", "乙"}, {"个人简历", "简历"}}});
    hr::RosterWindow roster(ctx);
    hr::RosterFieldDesignWindow w(roster);
    // 25 default fields and the header row make 26.
    EXPECT_EQ(w.fieldGrid().rowCount(), 26);
    EXPECT_EQ(w.clauseList().count(), 4);
    // The changed design drops several fields, but only 身高 holds a value in this roster, so it is
    // the only one the question may name.
    const auto rows = hr::rowsOfTableFields(changedDesign().tableFields);
    w.fieldGrid().setRowCount(1 + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        w.fieldGrid().setRowTexts(static_cast<int>(i) + 1, {rows[i].name, rows[i].typeCaption, rows[i].length});
    w.clauseEdit().setText("离职记录");
    w.addClause();

    // Taken after the grid and clause edits and before the first save, so these bytes also show
    // that editing alone writes nothing.
    const std::string table = bytesOf(rt::nativePath(ctx.rosterPath()));
    const std::string memo = bytesOf(rt::nativePath(hr::kHrFolder + std::string("\\hmc.edt")));
    const std::string settings = bytesOf(rt::nativePath(hr::kDesignSettingsPath));
    rt::DialogScript script;
    script.answerMessage(rt::kCancel, "保存后以下栏目中的数据将丢失：身高，确定吗？");
    EXPECT_FALSE(w.saveFieldDesign());
    EXPECT_EQ(bytesOf(rt::nativePath(ctx.rosterPath())), table);
    EXPECT_EQ(bytesOf(rt::nativePath(hr::kHrFolder + std::string("\\hmc.edt"))), memo);
    EXPECT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);

    // A forced swap failure changes nothing either.
    w.setTableFileCopy([](const std::string&, const std::string&) { return false; });
    // The question comes up again on a second attempt, since the cancelled save changed nothing.
    // This time it is accepted, and the copy function that returns false makes the save fail after
    // the answer.
    script.answerMessage(rt::kOk, "身高").answerMessage(rt::kOk, "保存失败！");
    EXPECT_FALSE(w.saveFieldDesign());
    EXPECT_EQ(bytesOf(rt::nativePath(ctx.rosterPath())), table);
    EXPECT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);

    // An empty function takes the failing copy away, and the same edits can then be saved.
    w.setTableFileCopy({});
    script.answerMessage(rt::kOk, "身高").answerMessage(rt::kOk, "保存成功！");
    EXPECT_TRUE(w.saveFieldDesign());
    script.verify();
    // The roster window that was already open takes on the new columns and still counts both
    // employees, without being reopened.
    EXPECT_EQ(roster.personnelGrid().colCount(), 33);
    EXPECT_EQ(roster.headCount(), "共2人");
    const auto people = employees();
    ASSERT_EQ(people.size(), 2u);
    // Fields present in both designs keep their contents through the rebuild, the long text in
    // 个人简历 included.
    EXPECT_EQ(people[0].text("性别"), "女");
    EXPECT_EQ(people[1].text("个人简历"), "简历");

    // A clause named like a fixed field is refused when added.
    w.clauseEdit().setText("照片");
    script.answerMessage(rt::kOk, "栏目名称重复，请修改");
    w.addClause();
    script.verify();
}

// Closing the designer over a field or clause changed and not saved into the roster asks first.
TEST_F(RosterWindowTest, ClosingTheDesignerOverAnUnsavedChangeAsksFirst) {
    hr::RosterWindow roster(ctx);
    // The roster and the settings file joined into one string, so a change to either one shows as
    // a difference.
    const auto stored = [&] {
        return bytesOf(rt::nativePath(ctx.rosterPath())) + bytesOf(rt::nativePath(hr::kDesignSettingsPath));
    };
    const auto open = [&] { return std::unique_ptr<rt::Window>(new hr::RosterFieldDesignWindow(roster)); };
    // A reference cast throws on a wrong type, so a mismatched window fails the test at once.
    const auto design = [](rt::Window& w) -> hr::RosterFieldDesignWindow& {
        return dynamic_cast<hr::RosterFieldDesignWindow&>(w);
    };
    const auto save = [&](rt::Window& w) { EXPECT_TRUE(design(w).saveFieldDesign()); };
    // Each subject gives a label, how to open the window, an edit, how to save it, the stored
    // bytes, and a check that the edit is still on screen. A clause and a field are separate
    // subjects because either one alone must be enough to make closing ask.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a clause added", open,
         [&](rt::Window& w) {
             design(w).clauseEdit().setText("进修记录");
             design(w).addClause();
         },
         save, stored, [&](rt::Window& w) { return design(w).clauseList().items().back() == "进修记录"; }},
        {"a field added", open,
         [&](rt::Window& w) {
             // The cursor is put on the header before a row is added, and the new field is written
             // to the last row, where the final check looks for it.
             design(w).fieldGrid().setCursor(0, 0);
             design(w).addRow();
             design(w).fieldGrid().setText(design(w).fieldGrid().rowCount() - 1, 0, "血型");
         },
         save, stored,
         [&](rt::Window& w) { return design(w).fieldGrid().text(design(w).fieldGrid().rowCount() - 1, 0) == "血型"; }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

TEST_F(RosterWindowTest, QueryNarrowsBothGridsAndShowAllRestores) {
    hr::RosterWindow w(ctx);
    w.runRosterAction(hr::RosterWindow::kQuery);
    hr::RosterQueryWindow* q = w.queryWindow();
    ASSERT_NE(q, nullptr);
    q->textFieldBox().setText("性别");
    q->valueBox().setText("女");
    EXPECT_TRUE(q->queryByText());
    EXPECT_EQ(navNames(w), (std::vector<std::string>{"甲", "丙"}));
    // The header and two matching employees; the navigation list and the main grid must narrow
    // together.
    EXPECT_EQ(w.personnelGrid().rowCount(), 3);
    EXPECT_EQ(w.headCount(), "共2人");

    rt::DialogScript script;
    // 血型 is not a column of this roster, so the query is refused and the rows of the previous
    // result stay listed.
    q->textFieldBox().setText("血型");
    script.answerMessage(rt::kOk, "请选择查询条件");
    EXPECT_FALSE(q->queryByText());
    script.verify();
    EXPECT_EQ(navNames(w), (std::vector<std::string>{"甲", "丙"}));

    q->showAllEmployees();
    EXPECT_EQ(navNames(w), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(w.headCount(), "共3人");
}

// A query and 全部显示 show other rows of the same columns: every column keeps the width it had,
// so 性别 is not cut to "…" and the hidden columns stay hidden.
TEST_F(RosterWindowTest, QueryAndShowAllKeepTheColumnWidths) {
    hr::RosterWindow w(ctx);
    rt::Grid& g = w.personnelGrid();
    // Widths in pixels for each column, hidden ones included as 0, so a hidden column that
    // reappeared would show as a difference.
    const auto widths = [&] {
        std::vector<int> out;
        for (int c = 0; c < g.colCount(); ++c) out.push_back(g.columnWidth(c));
        return out;
    };
    const std::vector<int> before = widths();
    const std::vector<std::string> listed = w.columnWidths();
    // Checks the starting point: 性别 has a narrow width of its own and 照片 is hidden, the two kinds
    // of width that a refill with defaults could lose.
    ASSERT_EQ(g.columnWidth(column(w, "性别")), 36);
    ASSERT_EQ(g.columnWidth(column(w, "照片")), 0);
    w.runRosterAction(hr::RosterWindow::kQuery);
    hr::RosterQueryWindow* q = w.queryWindow();
    ASSERT_NE(q, nullptr);
    q->textFieldBox().setText("性别");
    q->valueBox().setText("女");
    // The query runs from the window's own button, so the click handler is covered along with the
    // filtering.
    drive::click(rt::find<QWidget>(q, "按钮1"), Qt::LeftButton);
    // The head count proves that the rows really changed; without it, equal widths could just mean
    // that the click did nothing.
    ASSERT_EQ(w.headCount(), "共2人");
    EXPECT_EQ(widths(), before);
    EXPECT_EQ(w.columnWidths(), listed);
    drive::click(rt::find<QWidget>(q, "按钮4"), Qt::LeftButton);
    ASSERT_EQ(w.headCount(), "共3人");
    EXPECT_EQ(widths(), before);
    EXPECT_EQ(w.columnWidths(), listed);
}

}  // namespace
}  // namespace hrtest
