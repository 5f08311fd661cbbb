#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "common/core/grid_print_page.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "support/temp_dir.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace {

using Widths = std::vector<std::string>;
constexpr const char* kSection = "商品库存编辑导航";
constexpr const char* kTitle = "商品分类库存表";

class GridPrintSettings : public testing::Test {
protected:
    GridPrintSettings() {
        grid.setColCount(4);
        grid.setRowCount(2);
        const int widths[] = {100, 0, 50, 80};
        for (int c = 0; c < 4; ++c) grid.setColumnWidth(c, widths[c]);
    }

    std::string read(const char* key) const { return rt::IniFile::read(ini, kSection, key, "(none)"); }
    static std::string text(QWidget* w, const char* box) { return rt::find<QLineEdit>(w, box)->text().toStdString(); }
    static void type(QWidget* w, const char* box, const QString& text) {
        rt::find<QLineEdit>(w, box)->setText(text);
    }
    static void click(QWidget* w, const char* button) {
        drive::click(rt::find<QPushButton>(w, button), Qt::LeftButton);
    }
    std::vector<int> gridWidths() const {
        std::vector<int> out;
        for (int c = 0; c < grid.colCount(); ++c) out.push_back(grid.columnWidth(c));
        return out;
    }
    // Opens the window over the grid, runs drive in it, and returns when it has closed.
    void open(const std::function<void(QWidget*)>& drive) {
        int runs = 0;
        const int hook = rt::onModalShown(common::kGridPrintSettingsCaption, [&](QWidget* w) {
            ++runs;
            drive(w);
            if (!w->isVisible()) return;
            // A change left unsaved is let go: what these cases look at is the file and the grid.
            rt::DialogScript script;
            if (dynamic_cast<common::GridPrintSettingsWindow&>(*w).holdsUnsavedInput())
                script.answerMessage(rt::kYes, "以下窗口中有尚未保存的内容：");
            click(w, "退出");
        });
        common::openGridPrintSettings(ini, kSection, kTitle, defaults, current, grid, &owner);
        rt::removeModalHook(hook);
        EXPECT_EQ(runs, 1);
    }

    testsupport::TempDir dir;
    std::string ini = dir.file("dycc.ini");
    QWidget owner;
    rt::Grid grid{&owner};
    Widths defaults{"87", "0", "60", "70"}, current{"100", "0", "50", "80"};
};

TEST_F(GridPrintSettings, PrintsWithTheSectionOrTheDefaults) {
    rt::printSinkForTests().clear();
    EXPECT_TRUE(common::setupGridPrintPage(grid, kTitle, ini, kSection));
    EXPECT_EQ(grid.printSettings().margins, (std::array<int, 7>{80, 30, 80, 20, 60, 60, 30}));
    EXPECT_EQ(grid.printSettings().title, kTitle);
    EXPECT_EQ(grid.printSettings().titleFont, "黑体");
    EXPECT_EQ(grid.printSettings().titleSize, 24);
    EXPECT_EQ(grid.printSettings().options, (std::map<int, int>{{26, 2}, {27, 1}, {32, 1}}));
    ASSERT_NE(rt::printSinkForTests().lastJob(), nullptr);
    EXPECT_EQ(rt::printSinkForTests().lastJob()->name, kSection);

    ASSERT_TRUE(rt::IniFile::write(ini, kSection, common::kPrintMarginsKey, "80,30"));
    common::applyGridPrintPage(grid, kTitle, ini, kSection);
    EXPECT_EQ(grid.printSettings().margins, (std::array<int, 7>{80, 30, 0, 0, 0, 0, 0}));
}

TEST_F(GridPrintSettings, ShowsTheDefaultsAndSavesAllThreeKeys) {
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "完成");
    open([&](QWidget* w) {
        const char* boxes[] = {"左", "右", "上", "下", "眉", "脚", "间隔"};
        const char* shown[] = {"80", "30", "80", "20", "60", "60", "30"};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(text(w, boxes[i]), shown[i]) << boxes[i];
        EXPECT_EQ(text(w, "修改标题"), kTitle);
        EXPECT_EQ(text(w, "字体编辑框"), "黑体,24");
        EXPECT_EQ(text(w, "缩放列宽"), "");
        click(w, "保存");
        EXPECT_TRUE(w->isVisible());  // saving keeps the window open
    });
    EXPECT_EQ(script.shown().back().icon, rt::kIconInformation);
    EXPECT_EQ(read(common::kPrintTitleKey), "商品分类库存表,黑体,24");
    EXPECT_EQ(read(common::kPrintMarginsKey), "80,30,80,20,60,60,30");
    EXPECT_EQ(read(common::kColumnWidthKey), "100,0,50,80");
    EXPECT_EQ(current, (Widths{"100", "0", "50", "80"}));
}

TEST_F(GridPrintSettings, SavedTextsLoseTheirSpacesAndTheFontComesFromTheDialog) {
    ASSERT_TRUE(rt::IniFile::write(ini, kSection, common::kPrintMarginsKey, "1,2,3,4,5,6,7"));
    rt::DialogScript script;
    script.answerFont("宋体", 18).answerMessage(rt::kOk, "完成");
    open([&](QWidget* w) {
        EXPECT_EQ(text(w, "左"), "1");
        type(w, "右", " 9 ");
        type(w, "修改标题", "春 季 表");
        type(w, "字体编辑框", "");
        click(w, "选择字体");  // an empty box starts the dialog from 黑体 24
        EXPECT_EQ(text(w, "字体编辑框"), "宋体,18");
        click(w, "保存");
    });
    EXPECT_EQ(script.shown()[0].initial, "黑体");
    EXPECT_EQ(read(common::kPrintTitleKey), "春季表,宋体,18");
    EXPECT_EQ(read(common::kPrintMarginsKey), "1,9,3,4,5,6,7");
}

TEST_F(GridPrintSettings, AFailedWriteOfTheMarginsIsReported) {
    ini = dir.str();  // a folder: nothing can be written there
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存失败");
    open([&](QWidget* w) {
        click(w, "保存");
        EXPECT_TRUE(w->isVisible());
    });
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
}

TEST_F(GridPrintSettings, ColumnsMissingFromTheWidthListKeepTheirWidthWhenScaled) {
    current = {"100"};
    open([&](QWidget* w) { type(w, "缩放列宽", "50"); });
    EXPECT_EQ(gridWidths(), (std::vector<int>{150, 0, 75, 120}));
}

TEST_F(GridPrintSettings, DefaultMarginsAreShownNotWritten) {
    ASSERT_TRUE(rt::IniFile::write(ini, kSection, common::kPrintMarginsKey, "1,2,3,4,5,6,7"));
    ASSERT_TRUE(rt::IniFile::write(ini, kSection, common::kPrintTitleKey, "旧,宋体,9"));
    open([&](QWidget* w) {
        click(w, "恢复边距默认值");
        EXPECT_EQ(text(w, "左"), "80");
        EXPECT_EQ(text(w, "间隔"), "30");
        EXPECT_EQ(text(w, "修改标题"), kTitle);
        EXPECT_EQ(text(w, "字体编辑框"), "黑体,24");
    });
    EXPECT_EQ(read(common::kPrintMarginsKey), "1,2,3,4,5,6,7");
    EXPECT_EQ(read(common::kPrintTitleKey), "旧,宋体,9");
}

// Each percentage applies to the widths the window opened with; hidden columns stay hidden.
TEST_F(GridPrintSettings, ScalingStartsFromTheOpeningWidths) {
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "完成");
    open([&](QWidget* w) {
        type(w, "缩放列宽", "10");
        EXPECT_EQ(gridWidths(), (std::vector<int>{110, 0, 55, 88}));
        type(w, "缩放列宽", "20");
        EXPECT_EQ(gridWidths(), (std::vector<int>{120, 0, 60, 96}));
        type(w, "缩放列宽", "-50");
        EXPECT_EQ(gridWidths(), (std::vector<int>{50, 0, 25, 40}));
        click(w, "保存");
    });
    EXPECT_EQ(read(common::kColumnWidthKey), "50,0,25,40");
    // The caller's list is not handed the scaled widths.
    EXPECT_EQ(current, (Widths{"100", "0", "50", "80"}));
}

TEST_F(GridPrintSettings, RestoredWidthsReachTheCallerWithoutASave) {
    open([&](QWidget* w) {
        click(w, "恢复列宽默认值");
        EXPECT_EQ(gridWidths(), (std::vector<int>{87, 0, 60, 70}));
    });
    EXPECT_EQ(current, defaults);
    EXPECT_FALSE(std::filesystem::exists(ini));

    // A later opening without restoring hands nothing back.
    current = {"1", "2", "3", "4"};
    open([&](QWidget*) {});
    EXPECT_EQ(current, (Widths{"1", "2", "3", "4"}));
}

// The customer-level list: its widths scale from the opening widths, a restore reaches the list
// only in the opening that made it, and a later drag survives a plain second opening.
TEST_F(GridPrintSettings, TheLevelListScalesRestoresAndKeepsADraggedWidth) {
    grid.setColCount(3);
    const int opening[] = {250, 0, 75};
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, opening[c]);
    current = {"250", "0", "75"};
    defaults = {"200", "0", "100"};
    open([&](QWidget* w) {
        type(w, "缩放列宽", "2");
        type(w, "缩放列宽", "25");
        EXPECT_EQ(gridWidths(), (std::vector<int>{312, 0, 93}));
    });
    EXPECT_EQ(current, (Widths{"250", "0", "75"})) << "scaling hands the list nothing";

    open([&](QWidget* w) { click(w, "恢复列宽默认值"); });
    EXPECT_EQ(current, defaults);
    EXPECT_EQ(gridWidths(), (std::vector<int>{200, 0, 100}));

    grid.setColumnWidth(0, 140);
    bool changed = false;
    common::recordColumnWidth(grid, 0, current, changed);
    open([&](QWidget*) {});
    EXPECT_EQ(current[0], "140") << "the restore of the earlier opening came back";
}

TEST_F(GridPrintSettings, TheTitleLosesItsBlanksAndTheFontNameKeepsItsInnerOnes) {
    struct Case {
        const char* title;
        const char* font;
        const char* stored;
    } cases[] = {
        {"月 报", "WenQuanYi Micro Hei,20", "月报,WenQuanYi Micro Hei,20"},
        {" 周报 ", "  Noto Sans CJK SC , 1 2 ", "周报,Noto Sans CJK SC,12"},
        {"日报", "黑体", "日报,黑体"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "完成");
        open([&](QWidget* w) {
            type(w, "修改标题", QString::fromUtf8(c.title));
            type(w, "字体编辑框", QString::fromUtf8(c.font));
            type(w, "左", " 8 0 ");
            click(w, "保存");
        });
        EXPECT_EQ(read(common::kPrintTitleKey), c.stored);
        EXPECT_EQ(read(common::kPrintMarginsKey), "80,30,80,20,60,60,30");
    }
}

// A margin that is no whole number of 0 or more is refused by its label and nothing is written.
TEST_F(GridPrintSettings, AMarginThatIsNoWholeNumberOrARefusedTitleIsRefusedBeforeAnyWrite) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"左", "1O", "填写有误：左"}, {"眉", "-5", "填写有误：页眉"}, {"间隔", "2.5", "填写有误：表头与表格间隔"},
        {"下", "", "填写有误：下"},
        // The title is the first item of a ","-joined list and prints as stored: a tab would
        // print as a gap and a "," would shift the font into the title.
        {"修改标题", "供应商\t信息表", "填写有误：标题不能含制表符"},
        {"修改标题", "供应商,信息表", "填写有误：标题不能含“,”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, c.shown);
        open([&](QWidget* w) {
            type(w, c.box, QString::fromUtf8(c.typed));
            click(w, "保存");
            EXPECT_TRUE(w->isVisible());
        });
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].icon, rt::kIconWarning);
        EXPECT_FALSE(std::filesystem::exists(ini));
    }
}

// Margins typed in full-width digits are kept as the numbers they read as.
TEST_F(GridPrintSettings, FullWidthMarginsAreStoredAsPlainNumbers) {
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "完成");
    open([&](QWidget* w) {
        type(w, "左", QString::fromUtf8("１０"));
        type(w, "间隔", QString::fromUtf8(" ３ "));
        type(w, "修改标题", "春 季 表");
        click(w, "保存");
        // After the save the boxes show what was stored, and nothing is left unsaved.
        EXPECT_EQ(text(w, "左"), "10");
        EXPECT_EQ(text(w, "间隔"), "3");
        EXPECT_EQ(text(w, "修改标题"), "春季表");
        EXPECT_FALSE(dynamic_cast<common::GridPrintSettingsWindow&>(*w).holdsUnsavedInput());
    });
    EXPECT_EQ(read(common::kPrintMarginsKey), "10,30,80,20,60,60,3");
}

// A scale that is no percentage above -100 would make the columns 0 wide and blank the grid: the
// grid keeps the widths the window opened with, and the save is refused with nothing written.
TEST_F(GridPrintSettings, AScaleThatWouldBlankTheGridIsRefusedBeforeAnyWrite) {
    for (const char* typed : {"-150", "-100", "abc", "－２００"}) {
        SCOPED_TRACE(typed);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "填写有误：缩放列宽");
        open([&](QWidget* w) {
            type(w, "缩放列宽", "10");
            type(w, "缩放列宽", QString::fromUtf8(typed));
            EXPECT_EQ(gridWidths(), (std::vector<int>{100, 0, 50, 80}));
            click(w, "保存");
            EXPECT_TRUE(w->isVisible());
        });
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].icon, rt::kIconWarning);
        EXPECT_FALSE(std::filesystem::exists(ini));
    }
}

// A scale the save takes never makes a shown column hidden, and a full-width one is its number.
TEST_F(GridPrintSettings, AnAcceptedScaleKeepsEveryShownColumnShown) {
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "完成");
    open([&](QWidget* w) {
        type(w, "缩放列宽", QStringLiteral("５０"));
        EXPECT_EQ(gridWidths(), (std::vector<int>{150, 0, 75, 120}));
        type(w, "缩放列宽", "-99.5");
        EXPECT_EQ(gridWidths(), (std::vector<int>{1, 0, 1, 1}));
        click(w, "保存");
    });
    EXPECT_EQ(read(common::kColumnWidthKey), "1,0,1,1");
}

// A read-only file: "保存失败", never "完成", and not one of the three keys changes.
TEST_F(GridPrintSettings, AFailedSaveChangesNoKey) {
    ASSERT_TRUE(rt::IniFile::write(ini, kSection, common::kPrintTitleKey, "旧,宋体,9"));
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存失败");
    open([&](QWidget* w) {
        type(w, "缩放列宽", "10");
        click(w, "保存");
        EXPECT_TRUE(w->isVisible());
    });
    std::filesystem::permissions(ini, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_EQ(read(common::kPrintTitleKey), "旧,宋体,9");
    EXPECT_EQ(read(common::kColumnWidthKey), "(none)");
    EXPECT_EQ(read(common::kPrintMarginsKey), "(none)");
}

// 退出 or the close over a margin, title, font or scale changed and not saved asks first.
TEST_F(GridPrintSettings, ClosingOverAnUnsavedSettingAsksFirst) {
    const auto stored = [&] { return std::filesystem::exists(ini) ? read(common::kPrintMarginsKey) + read(common::kPrintTitleKey) + read(common::kColumnWidthKey) : std::string(); };
    const auto openWindow = [&] {
        return std::unique_ptr<rt::Window>(
            new common::GridPrintSettingsWindow(ini, kSection, kTitle, defaults, current, grid));
    };
    const auto save = [](rt::Window& w) { click(&w, "保存"); };
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a margin", openWindow, [](rt::Window& w) { type(&w, "上", "45"); }, save, stored,
         [](rt::Window& w) { return text(&w, "上") == "45"; }},
        {"the title", openWindow, [](rt::Window& w) { type(&w, "修改标题", "月末库存表"); }, save, stored,
         [](rt::Window& w) { return text(&w, "修改标题") == "月末库存表"; }},
        {"a scale", openWindow, [](rt::Window& w) { type(&w, "缩放列宽", "10"); }, save, stored,
         [this](rt::Window&) { return grid.columnWidth(0) == 110; }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

}  // namespace
