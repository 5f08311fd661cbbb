// The card editor over a real roster window, and the card designer: what a user enters on the
// card reaches hmc.edb and the roster's grids, the file number stays unique, and designer edits
// keep the two sheets of the card alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "common/core/tree_table.h"
#include "hr/core/employee_store.h"
#include "hr/core/tables.h"
#include "hr/hr_windows.h"
#include "hr/ui/card_design_window.h"
#include "hr/ui/roster_card_edit_window.h"
#include "hr/ui/roster_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet_view.h"
#include "runtime/ui/tree.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kPw = "pw";

class CardWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The root comes first because the folders and tables below are named relative to it. The
        // context is filled in before its rosterPath, departmentsPath and settingsPath are asked
        // for.
        rt::setDataRoot(dir.str());
        rt::createFolder(hr::kHrFolder);
        rt::createFolder("spk");   // the tree loaders' scratch file lives there
        ctx.hrDataFolder = hr::kHrFolder;
        ctx.hrDbPassword = kPw;
        ctx.hrUnitName = "东风商店";
        ctx.designSettingsPath = hr::kDesignSettingsPath;
        testsupport::makeLockedTable(db, ctx.rosterPath(), hr::recordFields(hr::defaultFieldDesign()), kPw);
        testsupport::makeLockedTable(db, ctx.departmentsPath(), common::treeRowFields(), kPw);
        ASSERT_TRUE(db.open(ctx.departmentsPath(), kPw));
        // Row order and level together make the tree: 东店 at level 2 belongs to the level 1 row
        // before it, which gives the path 门店\东店. 门店仓库 begins with the same characters as 门店 but is
        // a department of its own.
        for (const auto& [title, level] : {std::pair{"门店", 1}, {"东店", 2}, {"门店仓库", 1}, {"总部", 1}}) {
            common::TreeRowRecord r;
            r.title = title;
            r.level = level;
            ASSERT_TRUE(db.append(common::treeRowValues(r)));
        }
        db.closeAll();
        // The & separates the choices, so the card offers 本科 and 大专 for this field.
        ASSERT_TRUE(rt::IniFile::write(ctx.settingsPath(), hr::kOptionSection, "文化程度", "本科&大专"));
        ASSERT_TRUE(hr::writeDefaultCardTemplate(ctx.hrDataFolder));
    }
    // The data root is set for the whole process, so it is cleared to keep later tests from using
    // this test's folder.
    void TearDown() override { rt::setDataRoot(""); }

    // Goes straight to the store, past the card's check for repeated numbers, which lets a test
    // set up two employees with the same number. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    void addEmployee(const std::string& number, const std::string& name) {
        hr::EmployeeStore store(db, ctx.rosterPath(), kPw);
        hr::Employee e;
        e.set("档案编号", rt::Value(number));
        e.set("姓名", rt::Value(name));
        ASSERT_TRUE(store.append(e));
    }
    // Reads the stored table itself and not a window, so the tests see what was really saved.
    std::vector<testsupport::FieldTexts> records() {
        return testsupport::tableRecords(rt::nativePath(ctx.rosterPath()), kPw);
    }

    // Opens the cell's input, as a double-click on the cell does, and returns it.
    template <class W>
    static W* openInput(hr::RosterCardEditWindow& w, int row, int col, const char* name) {
        rt::ReportSheetView& v = w.cardView();
        v.setCursor(row, col);
        // The sheet view counts rows and columns from 1, its Qt model from 0: cell (2, 4) is index
        // (1, 3).
        v.edit(v.model()->index(row - 1, col - 1));
        // Inputs opened earlier may still be children of the viewport under the same name, so only
        // a visible one is taken. The result is null when the cell opened no input of this type,
        // and callers check it before use.
        for (W* e : v.viewport()->findChildren<W*>(QString::fromUtf8(name)))
            if (e->isVisible()) return e;
        return nullptr;
    }
    static void typeCell(hr::RosterCardEditWindow& w, int row, int col, const std::string& text) {
        auto* combo = openInput<rt::ComboBox>(w, row, col, "组合框1");
        ASSERT_NE(combo, nullptr) << row << "," << col;
        combo->setText(text);
        // finishEdit hands the typed text over to the sheet; the commands that follow work on what
        // the sheet holds.
        w.cardView().finishEdit(combo);
    }
    static std::vector<std::string> run(hr::RosterCardEditWindow& w, int button) {
        // The script has to exist before the command runs, since it collects the messages shown
        // while it is in scope. An empty result means that the command showed none.
        rt::DialogScript script;
        w.runCommand(button);
        return script.shownTexts();
    }
    // Makes real strings, so that texts and not pointers are compared. The call's parentheses also
    // keep the commas of the list from splitting the arguments of EXPECT_EQ.
    static std::vector<std::string> texts(std::initializer_list<const char*> t) { return {t.begin(), t.end()}; }

    // Members are destroyed in reverse order, so the table session goes before the folder that
    // holds its files.
    testsupport::TempDir dir;
    rt::TableSession db;
    hr::HrContext ctx;
};

TEST_F(CardWindows, ANewEmployeeEnteredOnTheCardIsSavedOnceAndReadBack) {
    hr::RosterWindow roster(ctx);
    {
        hr::RosterCardEditWindow w(roster, true);
        w.show();
        // Grid row 0 is not an employee; the first one is in row 1. With an empty table, a count
        // of 2 means row 0 and the new blank row.
        ASSERT_EQ(roster.navigationGrid().rowCount(), 2) << "an empty row for the new employee";
        EXPECT_EQ(run(w, hr::RosterCardEditWindow::kSave), texts({"档案编号不能空，请修改"}));
        EXPECT_TRUE(records().empty());

        typeCell(w, 2, 2, "20001");
        typeCell(w, 2, 4, "王芳");
        // 文化程度 offers its options.
        auto* options = openInput<rt::ComboBox>(w, 6, 2, "组合框1");
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->items(), texts({"本科", "大专"}));
        options->setCurrent(0);
        // The test sends the signal of a user's pick itself. The choice reaches the sheet at once,
        // without a call to finishEdit.
        emit options->chosen(0);
        EXPECT_EQ(w.cardView().sheet().text(6, 2), "本科");
        // 出生年月 takes a picked day.
        auto* date = openInput<rt::DateBox>(w, 3, 4, "日期框1");
        ASSERT_NE(date, nullptr);
        date->setValue({1990, 5, 6});
        w.cardView().finishEdit(date);
        EXPECT_EQ(w.cardView().sheet().text(3, 4), "1990年5月6日");
        // 个人简历 is written in the multi-line box.
        auto* memo = openInput<rt::RichEdit>(w, 12, 2, "超级编辑框1");
        ASSERT_NE(memo, nullptr);
        memo->setText("2010 入职\n2015 店长");
        w.cardView().finishEdit(memo);
        // 部门 is picked from the department tree.
        auto* tree = openInput<rt::Tree>(w, 4, 4, "颜色分类树型框");
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->itemCount(), 4);
        EXPECT_GT(tree->height(), w.cardView().cellRect(4, 4).height()) << "the tree gets room to pick from";
        // Tree items count from 0 in table order, so item 1 is 东店. The cell takes only the title,
        // and the window holds the full path for the save.
        emit tree->activatedAt(1);
        EXPECT_EQ(w.cardView().sheet().text(4, 4), "东店");
        EXPECT_EQ(w.departmentPath(), "门店\\东店");

        EXPECT_EQ(run(w, hr::RosterCardEditWindow::kSave), texts({"保存完成！"}));
        // The first save stored 20001, so a second save of the same card meets its own number and
        // is refused. Changes to a stored employee go through kModify.
        EXPECT_EQ(run(w, hr::RosterCardEditWindow::kSave), texts({"编号重复，请修改"}));
        ASSERT_EQ(roster.navigationGrid().rowCount(), 2) << "the refused save adds no row";
        EXPECT_EQ(roster.navigationGrid().text(1, 0), "20001");
        EXPECT_EQ(roster.navigationGrid().text(1, 1), "王芳");
        EXPECT_EQ(roster.recordNumberOfRow(1), 1);
    }
    const auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("出生年月"), "1990年5月6日");
    // The box was given a bare \n, but the table stores line breaks as \r\n.
    EXPECT_EQ(rows[0].at("个人简历"), "2010 入职\r\n2015 店长");
    EXPECT_EQ(rows[0].at("文化程度"), "本科");
    EXPECT_EQ(rows[0].at("部门"), "门店\\东店");

    // Opened again on the employee, the card shows every value, the department by its last title;
    // a save without touching the department keeps its path.
    roster.navigationGrid().setCursor(1, 0);
    // With false the card opens on the employee in the roster's cursor row, so the cursor is set
    // before the window is made.
    hr::RosterCardEditWindow again(roster, false);
    again.show();
    const rt::ReportSheet& card = again.cardView().sheet();
    EXPECT_EQ(card.text(2, 2), "20001");
    EXPECT_EQ(card.text(3, 4), "1990年5月6日");
    EXPECT_EQ(card.text(6, 2), "本科");
    EXPECT_EQ(card.text(12, 2), "2010 入职\r\n2015 店长");
    EXPECT_EQ(card.text(4, 4), "东店");
    EXPECT_EQ(again.departmentPath(), "门店\\东店");
    EXPECT_EQ(run(again, hr::RosterCardEditWindow::kModify), texts({"修改完成！"}));
    EXPECT_EQ(records()[0].at("部门"), "门店\\东店");
}

TEST_F(CardWindows, ModifyNeedsAStoredRowAndANumberNobodyElseHolds) {
    addEmployee("20001", "王芳");
    addEmployee("20002", "李强");
    hr::RosterWindow roster(ctx);
    roster.navigationGrid().setCursor(2, 0);
    hr::RosterCardEditWindow w(roster, false);
    w.show();
    EXPECT_EQ(w.cardView().sheet().text(2, 4), "李强");
    // The text is set on the sheet directly, without an input box; the check for a repeated number
    // reads the sheet when the command runs.
    w.cardView().sheet().setText(2, 2, "20001");
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kModify), texts({"编号重复，请修改"}));
    // kNew leaves the refused number behind without a message. The grid then has row 0, two
    // employees and the blank row, 4 in all, with the cursor on the blank row 3.
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kNew), texts({}));
    EXPECT_EQ(roster.navigationGrid().rowCount(), 4) << "新建 gives the roster an empty row";
    EXPECT_EQ(roster.navigationGrid().cursorRow(), 3);
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kModify), texts({"尚未保存本条信息，请先保存"}));
    // Called directly because the card stays open here. Only the blank row goes, and the two
    // stored employees keep theirs.
    w.dropUnsavedRow();
    EXPECT_EQ(roster.navigationGrid().rowCount(), 3) << "the unsaved row goes when the card closes";
    const auto rows = records();
    ASSERT_EQ(rows.size(), 2u);
    // The second record still has its own number, so the refused change wrote nothing.
    EXPECT_EQ(rows[1].at("档案编号"), "20002");
}

TEST_F(CardWindows, PagingStopsAtTheEndsAndADeleteTakesOnlyItsOwnRecord) {
    addEmployee("20001", "王芳");
    addEmployee("20001", "李强");   // old data: a number held twice
    addEmployee("20003", "赵敏");
    hr::RosterWindow roster(ctx);
    roster.navigationGrid().setCursor(1, 0);
    hr::RosterCardEditWindow w(roster, false);
    w.show();
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kPrevious), texts({"已经是第一条"}));
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kNext), texts({}));
    EXPECT_EQ(w.cardView().sheet().text(2, 4), "李强");
    {
        rt::DialogScript script;
        // The answer is set up before the command, which asks this question by name and deletes
        // once it is confirmed.
        script.answerMessage(rt::kOk, "确定要删除李强吗?");
        w.runCommand(hr::RosterCardEditWindow::kDelete);
    }
    const auto rows = records();
    // Both 王芳 and 李强 hold 20001, so a delete that looked for the number could remove the wrong
    // record or both. Only the record of the cursor row may go.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("姓名"), "王芳");
    EXPECT_EQ(rows[1].at("姓名"), "赵敏");
    EXPECT_EQ(roster.navigationGrid().rowCount(), 3);
    EXPECT_EQ(roster.navigationGrid().cursorRow(), 2) << "the row that took its place";
    EXPECT_EQ(w.cardView().sheet().text(2, 4), "李强") << "the card keeps the deleted values";
    // The cursor stayed on row 2, now 赵敏 and the last row, so there is no next employee, although
    // the card still shows 李强.
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kNext), texts({"已经是最后一条"}));

    // 打印 previews the card as shown, the employee's values on it.
    auto& sink = rt::printSinkForTests();
    // The sink is shared between tests, so older jobs are cleared before lastJob is read.
    sink.clear();
    // The card is loaded again from the cursor row first; without this it would print the values
    // of the deleted 李强.
    w.loadEmployeeCard();
    w.runCommand(hr::RosterCardEditWindow::kPrint);
    ASSERT_NE(sink.lastJob(), nullptr);
    EXPECT_TRUE(sink.lastJob()->preview);
    ASSERT_FALSE(sink.lastJob()->pages.empty());
    EXPECT_NE(sink.dump().find("赵敏"), std::string::npos);
}

// A card typed over lives until 保存 or 修改: moving to another employee or closing the card lets
// the typing go without a question, and the stored record stays as it was.
TEST_F(CardWindows, MovingOnOrClosingLetsATypedCardGoWithoutAQuestion) {
    addEmployee("20001", "王芳");
    addEmployee("20002", "李强");
    hr::RosterWindow roster(ctx);
    roster.navigationGrid().setCursor(1, 0);
    hr::RosterCardEditWindow w(roster, false);
    w.show();
    ASSERT_EQ(w.cardView().sheet().text(2, 4), "王芳");
    typeCell(w, 2, 4, "王芳芳");
    ASSERT_EQ(w.cardView().sheet().text(2, 4), "王芳芳");
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kNext), texts({}));
    EXPECT_EQ(w.cardView().sheet().text(2, 4), "李强");
    // Going back loads the employee again from the roster, so the typed 王芳芳 is gone and 王芳
    // returns.
    EXPECT_EQ(run(w, hr::RosterCardEditWindow::kPrevious), texts({}));
    EXPECT_EQ(w.cardView().sheet().text(2, 4), "王芳");
    typeCell(w, 2, 4, "王芳芳");
    rt::DialogScript script;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(script.shownTexts(), texts({}));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].at("姓名"), "王芳");
}

TEST_F(CardWindows, ThePhotoIsPickedFromAFileAndItsPathKept) {
    addEmployee("20001", "王芳");
    const std::string photo = dir.file("wf.jpg");
    // Plain text will do as a photo here because the sheet gives back the file's bytes as they
    // are.
    ASSERT_TRUE(rt::writeAll(photo, "JPEG bytes"));
    hr::RosterWindow roster(ctx);
    roster.navigationGrid().setCursor(1, 0);
    {
        hr::RosterCardEditWindow w(roster, false);
        w.show();
        rt::DialogScript script;
        // The file answer has to be ready before the cursor moves: reaching the photo cell is
        // enough to open the file dialog, without a double-click.
        script.answerFile(photo);
        w.cardView().setCursor(2, 7);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "*.JPG;*.BMP;*.GIF");
        EXPECT_EQ(w.photoPath(), photo);
        EXPECT_EQ(w.cardView().sheet().picture(2, 7), "JPEG bytes");
        EXPECT_TRUE(w.cardView().sheet().isReadOnly(2, 7)) << "no text is typed over the photo";
        script.answerMessage(rt::kOk, "修改完成！");
        w.runCommand(hr::RosterCardEditWindow::kModify);
    }
    // The roster stores the path and not the picture, so the card depends on the file each time it
    // is loaded.
    EXPECT_EQ(records()[0].at("照片"), photo);
    hr::RosterCardEditWindow again(roster, false);
    EXPECT_EQ(again.cardView().sheet().picture(2, 7), "JPEG bytes");
    ASSERT_TRUE(rt::deleteFile(photo));
    again.loadEmployeeCard();
    EXPECT_EQ(again.cardView().sheet().picture(2, 7), "") << "a missing photo file shows no picture";
    // The path survives the loss of the file; only the picture is empty.
    EXPECT_EQ(again.photoPath(), photo);
}

TEST_F(CardWindows, TheDesignerEditsBothSheetsAndSavesThem) {
    hr::EmployeeStore store(db, ctx.rosterPath(), kPw);
    hr::CardDesignWindow w(ctx.hrDataFolder, store.fields());
    w.show();
    rt::ReportSheetView& card = w.cardView();
    EXPECT_FALSE(card.sheet().isReadOnly(2, 1)) << "the design state";
    // From (8, 6) the new row becomes row 9 and the new column becomes column 7, which moves the
    // photo to column 8. The sheet is now 43 rows by 8 columns.
    card.setCursor(8, 6);
    w.runCommand(hr::CardDesignWindow::kInsertRowBelow);
    w.runCommand(hr::CardDesignWindow::kInsertColumnAfter);
    card.setCursor(9, 1);
    // A field picked over a cell: the picker lists every field and one empty item.
    card.edit(card.model()->index(8, 0));
    rt::ComboBox* picker = nullptr;
    for (auto* c : card.viewport()->findChildren<rt::ComboBox*>("组合框1"))
        if (c->isVisible()) picker = c;
    ASSERT_NE(picker, nullptr);
    const auto items = picker->items();
    ASSERT_EQ(items.size(), store.fields().size() + 1);
    EXPECT_EQ(items.back(), "");
    // The position in the list is looked up because it depends on the order of the fields; it
    // serves both as the current item and as the signal's argument.
    const int receivable = static_cast<int>(std::find(items.begin(), items.end(), "应收款") - items.begin());
    picker->setCurrent(receivable);
    emit picker->chosen(receivable);
    EXPECT_EQ(card.sheet().text(9, 1), "应收款");
    EXPECT_EQ(w.referenceView().sheet().text(9, 2), "6");

    card.setCursor(9, 3);
    // Model columns 2 to 4 of row 8 are sheet cells (9, 3) to (9, 5), which is why the merged
    // block is {9, 3, 1, 3}. The selection is set after the cursor and replaces whatever was
    // selected.
    card.selectionModel()->select(QItemSelection(card.model()->index(8, 2), card.model()->index(8, 4)),
                                  QItemSelectionModel::ClearAndSelect);
    w.runCommand(hr::CardDesignWindow::kMerge);
    EXPECT_EQ(card.sheet().mergeAt(9, 4), (rt::CellRange{9, 3, 1, 3}));
    // The split works from any cell of the block, here the middle one and not its first.
    card.setCursor(9, 4);
    w.runCommand(hr::CardDesignWindow::kSplit);
    // Cell (2, 7) lies in the inserted column, so deleting the column undoes that insert. The row
    // command then removes row 2, which belongs to the default card.
    card.setCursor(2, 7);
    w.runCommand(hr::CardDesignWindow::kDeleteColumn);
    w.runCommand(hr::CardDesignWindow::kDeleteRow);
    const rt::ReportSheet& ref = w.referenceView().sheet();
    EXPECT_EQ(card.sheet().rowCount(), ref.rowCount());
    EXPECT_EQ(card.sheet().colCount(), ref.colCount());
    EXPECT_EQ(card.sheet().merges(), ref.merges());

    {
        rt::DialogScript script;
        EXPECT_TRUE(w.save());
        EXPECT_EQ(script.shownTexts(), texts({"保存完成！"}));
    }
    hr::CardTemplate saved;
    ASSERT_TRUE(hr::loadCardTemplate(ctx.hrDataFolder, saved));
    // One row and one column were added and one of each removed, so the size is back to 42 by 7.
    // The picked field moved up from row 9 to row 8, and its code on the reference with it.
    EXPECT_EQ(saved.card.rowCount(), 42);
    EXPECT_EQ(saved.card.colCount(), 7);
    EXPECT_EQ(saved.reference.text(8, 2), "6") << "the row above went with 删除行";
    EXPECT_TRUE(saved.card.isReadOnly(8, 1)) << "the saved state";
}

}  // namespace
