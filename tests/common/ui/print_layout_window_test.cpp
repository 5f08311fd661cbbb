// The report print layout window over a small grid: which columns it lists and saves, the paper it
// shows and writes back, the boxes it refuses, and a save that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "common/core/grid_report_layout.h"
#include "common/core/print_layout.h"
#include "common/ui/print_layout_window.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/temp_dir.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace {

// The request and the read and store helpers share this ini section, so what a test stores is what
// the window loads.
constexpr const char* kSection = "科目表";

// A test alters request or the ini first and then calls open(), because the window takes its
// starting values from both. With nothing stored, the request's values show.
class PrintLayoutWindowTest : public testing::Test {
protected:
    PrintLayoutWindowTest() {
        grid.setColCount(4);
        grid.setRowCount(3);
        const char* titles[] = {"编号", "名称", "方向", "余额"};
        for (int c = 0; c < 4; ++c) {
            grid.setText(0, c, titles[c]);
            // Row 1 differs from row 0 only by its prefix, so a list item's text tells which row
            // it was named after.
            grid.setText(1, c, std::string("副") + titles[c]);
            // An equal, non-zero width lets a column hidden by the window stand out as 0 in
            // widths().
            grid.setColumnWidth(c, 80);
        }
        request.window = &owner;
        request.grid = &grid;
        request.settingsFile = ini;
        request.caption = "一级科目打印设置";
        request.section = kSection;
        request.title = "一级科目设置表";
        request.paper = "2";
        request.orientation = "0";
        request.font = "黑体,12";
        request.fontSize = "宋体,11";
        request.printedFields = "1,1,1,1";
    }

    // The "(none)" default tells a key that was never written from one saved as empty text.
    std::string read(const char* key) const { return rt::IniFile::read(ini, kSection, key, "(none)"); }
    // A failed ASSERT in here ends only this helper; the test that called it runs on.
    void store(const char* key, const std::string& value) { ASSERT_TRUE(rt::IniFile::write(ini, kSection, key, value)); }
    // The QPointer clears itself when the window is deleted, so a test may delete the window and
    // TearDown will not delete it twice. Opening again makes it track the new window only.
    QWidget* open() {
        QWidget* w = common::openPrintOnlySettings(request);
        opened = w;
        return w;
    }
    static rt::CheckedListBox* list(QWidget* w) { return rt::find<rt::CheckedListBox>(w, "选择列表框"); }
    static void type(QWidget* w, const char* box, const char* text) {
        rt::find<QLineEdit>(w, box)->setText(QString::fromUtf8(text));
    }
    // Looked up as QAbstractButton, so the one helper serves push buttons, tick boxes and radio
    // buttons.
    static void click(QWidget* w, const char* name) { drive::click(rt::find<QAbstractButton>(w, name), Qt::LeftButton); }
    std::vector<int> widths() const {
        std::vector<int> out;
        for (int c = 0; c < grid.colCount(); ++c) out.push_back(grid.columnWidth(c));
        return out;
    }
    // Runs before the members are destroyed, so the window goes while the grid and owner it was
    // given still exist.
    void TearDown() override {
        if (opened) delete opened.data();
    }

    testsupport::TempDir dir;
    // Its initialiser calls dir, so dir has to be declared above it.
    std::string ini = dir.file("dycc.ini");
    QWidget owner;
    // Takes the address of owner and so is declared after it; members are destroyed in reverse,
    // which also ends the grid before its owner.
    rt::Grid grid{&owner};
    common::PrintOnlySettingsRequest request;
    QPointer<QWidget> opened;
};

// Unticking items 0 and 3 of four saves "0,1,1,0", one digit per column in grid order, and with
// hideUnprintedOnClose set the same two columns end at width 0.
TEST_F(PrintLayoutWindowTest, ClearedColumnsAreSavedAndHiddenWhenTheWindowCloses) {
    request.hideUnprintedOnClose = true;
    QWidget* w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "一级科目打印设置");
    auto* fields = list(w);
    ASSERT_EQ(fields->items(), (std::vector<std::string>{"编号", "名称", "方向", "余额"}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fields->checked(i));
    fields->setChecked(0, false);
    fields->setChecked(3, false);
    click(w, "保存按钮");
    EXPECT_FALSE(w->isVisible()) << "a save closes the window";
    EXPECT_EQ(read(common::kReportFieldsKey), "0,1,1,0");
    EXPECT_EQ(read(common::kReportSavedKey), "真");
    EXPECT_EQ(read(common::kReportPaperKey), "2");
    EXPECT_EQ(read(common::kReportOrientationKey), "0");
    // Neither the request nor the ini gave a line style or margins, so these are the window's own
    // defaults being saved.
    EXPECT_EQ(read(common::kReportLineStyleKey), "1");
    EXPECT_EQ(read(common::kReportTopKey), "100");
    EXPECT_EQ(read(common::kReportRightKey), "30");
    EXPECT_EQ(widths(), (std::vector<int>{0, 80, 80, 0}));
}

// The column list needs one stored item per grid column; 默认 and 全选 exclude each other.
TEST_F(PrintLayoutWindowTest, TheColumnListFollowsTheStoredFieldsAndTheTwoBoxes) {
    request.captionRow = 1;
    // Four items match four columns, so the stored list wins over the all-ones printedFields of
    // the request and item 1 starts unticked.
    store(common::kReportFieldsKey, "1,0,1,1");
    QWidget* w = open();
    auto* fields = list(w);
    ASSERT_EQ(fields->count(), 4);
    EXPECT_EQ(fields->itemText(0), "副编号") << "named after the grid's row 1";
    EXPECT_FALSE(fields->checked(1));
    click(w, "全部选择框");
    EXPECT_EQ(fields->checkedIndexes(), (std::vector<int>{0, 1, 2, 3}));
    request.printedFields = "1,1,1,1";
    // The second click on this box clears the list, so the click on the other box starts from no
    // ticks at all.
    click(w, "全部选择框");
    EXPECT_TRUE(fields->checkedIndexes().empty());
    click(w, "全部选择框1");
    EXPECT_EQ(fields->checkedIndexes(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(rt::find<QCheckBox>(w, "全部选择框")->isChecked());
    // Deleted by hand because the next open() makes opened track another window, and TearDown
    // would not reach this one.
    delete w;

    store(common::kReportFieldsKey, "1,1,1");
    w = open();
    EXPECT_EQ(list(w)->count(), 0) << "three items for four columns list nothing";
}

// A stored paper or orientation that no item matches is written back as it stands.
TEST_F(PrintLayoutWindowTest, PaperAndOrientationAreShownAndWrittenBack) {
    struct Case {
        const char* paper;  // stored 纸型, nullptr for none
        const char* orientation;
        // Zero-based item indexes, -1 when no item matches. Paper "5" selects item 4. Both "9" and
        // "1086" select item 8, which saves as "1086", while "12" selects nothing and stays "12".
        // Orientation " 7" matches no item and reads back as "7". With nothing stored, the
        // request's "2" and "0" select items 1 and 0.
        int paperItem, orientationItem;
        const char* savedPaper;
        const char* savedOrientation;
    } cases[] = {
        {"5", "1", 4, 1, "5", "1"},       {"12", "0", -1, 0, "12", "0"},   {"9", " 7", 8, -1, "1086", "7"},
        {"1086", "1", 8, 1, "1086", "1"}, {nullptr, nullptr, 1, 0, "2", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper ? c.paper : "none");
        // Each case saves into the same file, so without this the last case, which stores nothing,
        // would load the values saved before it.
        std::filesystem::remove(ini);
        if (c.paper) store(common::kReportPaperKey, c.paper);
        if (c.orientation) store(common::kReportOrientationKey, c.orientation);
        QWidget* w = open();
        auto* paper = rt::find<rt::ComboBox>(w, "纸型组合框");
        EXPECT_EQ(paper->current(), c.paperItem);
        if (c.paperItem == 4) {
            EXPECT_EQ(paper->text(), "#B5纸");
        }
        EXPECT_EQ(rt::find<rt::ComboBox>(w, "打印方向组合框")->current(), c.orientationItem);
        click(w, "保存按钮");
        EXPECT_EQ(read(common::kReportPaperKey), c.savedPaper);
        EXPECT_EQ(read(common::kReportOrientationKey), c.savedOrientation);
    }
}

// The first typed value ends in the letter O, not a zero. An empty box is refused for the left
// margin but accepted for rows per page, where "0" is refused. Spaces around a number and
// full-width digits are accepted.
TEST_F(PrintLayoutWindowTest, BoxesThatWouldBreakThePrintoutAreRefused) {
    struct Case {
        const char* box;
        const char* typed;
        const char* refusal;  // nullptr: saved
    } cases[] = {
        {"上编辑框", "1O", "填写有误：上"}, {"右编辑框", "-3", "填写有误：右"}, {"行高", "6.5", "填写有误：打印行高"},
        {"行数编辑框", "0", "填写有误：每页行数"}, {"左编辑框", "", "填写有误：左"}, {"行数编辑框", "", nullptr},
        {"行数编辑框", " 20 ", nullptr}, {"行数编辑框", "２０", nullptr},
        // The title and fonts print as stored: a control character is refused, naming the box.
        {"标题编辑框", "一级\t科目", "填写有误：打印标题不能含制表符"},
        {"字体大小", "宋体\t,11", "填写有误：表格字体不能含制表符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        std::filesystem::remove(ini);
        rt::DialogScript script;
        // An answer is scripted only where a refusal is expected; the saved cases check that no
        // dialog appeared.
        if (c.refusal) script.answerMessage(rt::kOk, c.refusal);
        QWidget* w = open();
        type(w, c.box, c.typed);
        click(w, "保存按钮");
        EXPECT_EQ(w->isVisible(), c.refusal != nullptr);
        if (c.refusal) {
            // The file was removed at the start of the case, so its absence proves that a refusal
            // writes none of the settings, not merely that it skips the bad one.
            EXPECT_FALSE(std::filesystem::exists(ini));
            delete w;
        } else {
            EXPECT_TRUE(script.shown().empty());
            // The three saved cases all type into the rows box, so this key alone is checked:
            // empty text is stored as empty, and both " 20 " and "２０" become "20".
            EXPECT_EQ(read(common::kReportRowsPerPageKey), std::string(c.typed) == "" ? "" : "20");
        }
    }
}

TEST_F(PrintLayoutWindowTest, AFailedSaveSaysSoAndKeepsTheWindowOpen) {
    // Creates the file, so that there is something to make read-only and an old title to find
    // again.
    store(common::kReportTitleKey, "旧标题");
    // Replaces the whole permission set with owner read, so the window can load its settings but
    // not save them.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存失败");
    QWidget* w = open();
    type(w, "标题编辑框", "新标题");
    click(w, "保存按钮");
    // Write permission comes back before the ASSERT below, which could end the test and leave the
    // file read-only.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(read(common::kReportTitleKey), "旧标题");
    // This key was not stored beforehand, so "(none)" shows that the failed save left no part of
    // itself behind.
    EXPECT_EQ(read(common::kReportFieldsKey), "(none)");
}

// A locked title box is disabled, yet the save still writes the request's title.
TEST_F(PrintLayoutWindowTest, TheStatisticsOpenerGivesItsOwnWindowWithTheSameBehaviour) {
    request.titleLocked = true;
    // The leading space is deliberate input: " 3" must still select the third line style.
    store(common::kReportLineStyleKey, " 3");
    QWidget* w = common::openStatisticsPrintOnlySettings(request);
    // This opener bypasses open(), so the window is handed to TearDown here.
    opened = w;
    EXPECT_NE(qobject_cast<common::StatisticsPrintLayoutWindow*>(w), nullptr);
    EXPECT_FALSE(rt::find<QLineEdit>(w, "标题编辑框")->isEnabled());
    EXPECT_TRUE(rt::find<QRadioButton>(w, "线型3")->isChecked());
    click(w, "线型2");
    click(w, "保存按钮");
    EXPECT_EQ(read(common::kReportLineStyleKey), "2");
    EXPECT_EQ(read(common::kReportTitleKey), "一级科目设置表");
}

// 退出 or the close over a box, tick or choice changed and not saved asks first, in both windows.
TEST_F(PrintLayoutWindowTest, ClosingOverAnUnsavedSettingAsksFirst) {
    // Joins three keys into one text, so a change to the title, the columns or the line style
    // shows up in a single comparison.
    const auto stored = [this] {
        return read(common::kReportTitleKey) + "|" + read(common::kReportFieldsKey) + "|" +
               read(common::kReportLineStyleKey);
    };
    // Built directly and owned by the unique_ptr; opened stays null, so TearDown has nothing to
    // delete.
    const auto layout = [this] { return std::unique_ptr<rt::Window>(new common::PrintLayoutWindow(request)); };
    const auto statistics = [this] {
        return std::unique_ptr<rt::Window>(new common::StatisticsPrintLayoutWindow(request));
    };
    const auto save = [](rt::Window& w) { click(&w, "保存按钮"); };
    // Each subject gives a name, a way to make the window, an edit, a save, the stored state, and
    // a check that the edit is still in the window. Both window classes take a turn.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"the title", layout, [](rt::Window& w) { type(&w, "标题编辑框", "月末科目表"); }, save, stored,
         [](rt::Window& w) { return rt::find<QLineEdit>(&w, "标题编辑框")->text() == "月末科目表"; }},
        {"a column unticked", statistics, [](rt::Window& w) { list(&w)->setChecked(2, false); }, save, stored,
         [](rt::Window& w) { return !list(&w)->checked(2); }},
        {"a line style", layout, [](rt::Window& w) { click(&w, "线型4"); }, save, stored,
         [](rt::Window& w) { return rt::find<QRadioButton>(&w, "线型4")->isChecked(); }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);

    // 退出 takes the same road as the frame.
    std::unique_ptr<rt::Window> w = layout();
    w->show();
    type(w.get(), "上编辑框", "45");
    rt::DialogScript script;
    // Answering No must leave the window open after exactly one question.
    script.answerMessage(rt::kNo, "以下窗口中有尚未保存的内容：");
    click(w.get(), "推出按钮");
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
