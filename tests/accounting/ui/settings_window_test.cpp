// The accounting settings window: the chart page on a fresh data folder, the first-level and
// detail buttons, the page switch, the column moves and the chart's printing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../core/accounting_fixture.h"
#include "accounting/accounting_windows.h"
#include "accounting/statements/core/statement_template.h"
#include "accounting/ui/accounting_settings_window.h"
#include "common/core/data_folders.h"
#include "common/ui/grid_report.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/window.h"
#include "support/ui_drive.h"

namespace accountingtest {
namespace {

using accounting::AccountingSettingsWindow;
using accounting::DetailAccount;

// Drives the accounting settings window through its named controls, then checks the grid, the
// boxes, the module state and the stored tables. A test lays the accounts and ini keys it needs
// into the fixture's data folder and then calls open(), which must come before the other helpers
// because find() searches window_. select() or type() prepares the input and click() runs the
// button's work. Where message texts matter, an rt::DialogScript has to be alive before the click
// or cursor move that raises them.
class SettingsWindowTest : public AccountingFixture {
protected:
    // The window was built on the fixture's ctx_, so it goes first. Left to its own destructor,
    // window_ would outlive the base TearDown.
    void TearDown() override {
        window_.reset();
        AccountingFixture::TearDown();
    }
    // The rights mode goes into ctx_ before the constructor runs, so the window is built with it.
    // On a second call make_unique would build the new window while the old one still stood, so a
    // test that reopens resets window_ first.
    AccountingSettingsWindow& open(int rightsMode = accounting::kRightsProtected) {
        ctx_.acctRightsMode = rightsMode;
        window_ = std::make_unique<AccountingSettingsWindow>(ctx_);
        return *window_;
    }
    // EXPECT_NE reports a missing control by its name but does not end the test, so the caller
    // still receives the null pointer.
    template <class T = QWidget>
    T* find(const char* name) {
        T* w = rt::find<T>(window_.get(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    // setText replaces the whole content of the box; in Qt it raises textChanged but not
    // textEdited.
    void type(const char* name, const std::string& text) { find<QLineEdit>(name)->setText(QString::fromStdString(text)); }
    std::string text(const char* name) { return find<QLineEdit>(name)->text().toStdString(); }
    rt::Grid* grid() { return find<rt::Grid>("科目表"); }
    // Row 0 is the header, so entry i of the result is grid row i + 1.
    std::vector<std::string> column(int col) {
        std::vector<std::string> out;
        for (int r = 1; r < grid()->rowCount(); ++r) out.push_back(grid()->text(r, col));
        return out;
    }
    // Gives the first exact match in the name column, or -1. select() hands the result straight to
    // setCursor, so the account must already be in the chart.
    int rowOf(const std::string& name) {
        for (int r = 1; r < grid()->rowCount(); ++r)
            if (grid()->text(r, 0) == name) return r;
        return -1;
    }
    // Moving the cursor is what loads an account into the boxes and lists beside the grid; the
    // tests read them right after this call.
    void select(const std::string& name) { grid()->setCursor(rowOf(name), 0); }

    std::unique_ptr<AccountingSettingsWindow> window_;
};

TEST_F(SettingsWindowTest, AFreshDataFolderShowsThePresetChartAndProtectsIt) {
    writePresets();
    ASSERT_TRUE(accounting::initChartOfAccounts(kPassword));
    open();
    EXPECT_EQ(window_->caption(), "会计设置");
    auto* tabs = find<rt::TabControl>("会计设置选择夹");
    ASSERT_EQ(tabs->pageCount(), 4);
    EXPECT_EQ(tabs->pageTitle(3), "往来单位信息设置");
    // The header and twelve accounts. Through column(), front() is grid row 1, back() is row 12
    // and index 5 is row 6.
    EXPECT_EQ(grid()->rowCount(), 13);
    EXPECT_EQ(column(0).front(), "现金");
    EXPECT_EQ(column(0).back(), "营业外收入");
    EXPECT_EQ(column(2)[5], "资产类");
    EXPECT_EQ(column(2)[7], "负债权益类");
    // The default mode of open() is the protected one, which keeps this button off; the
    // full-rights test finds it on.
    EXPECT_FALSE(find<QPushButton>("按钮22")->isEnabled());

    select("营业成本");
    EXPECT_EQ(text("编辑框1"), "营业成本");
    EXPECT_EQ(text("编辑框14"), "yycb");
    EXPECT_TRUE(find<QRadioButton>("单选框1")->isChecked());
    EXPECT_EQ(find<rt::ListBox>("列表框7")->items(), (std::vector<std::string>{"原材料", "运费", "积分", "免单"}));

    select("现金");
    {
        // Each block has a script of its own, so the expected texts are those of this one click.
        rt::DialogScript script;
        click("按钮4");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"系统内置科目不能删除"});
    }
    type("编辑框1", "现款");
    {
        rt::DialogScript script;
        click("按钮14");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"系统内置项目不能修改"});
    }
    // The stored table and the grid are checked apart, since a refusal has to leave both as they
    // were.
    EXPECT_EQ(accountNames().front(), "现金");
    EXPECT_EQ(column(0).front(), "现金");
}

TEST_F(SettingsWindowTest, FullRightsOpenTheImportAndProtectNothing) {
    writePresets();
    addAccount("现金");
    open(accounting::kRightsFull);
    EXPECT_TRUE(find<QPushButton>("按钮22")->isEnabled());
    // The presets are on disk here too, yet under full rights no name counts as built in. The
    // delete of 现金 below therefore goes through without a message.
    EXPECT_TRUE(window_->module().state.builtIn.firstLevel.empty());
    select("现金");
    rt::DialogScript script;
    click("按钮4");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_TRUE(accountNames().empty());
}

TEST_F(SettingsWindowTest, AddingShowsTheNewRowAndRefusesItsNameAgain) {
    addAccount("现金");
    open();
    type("编辑框1", "预付账款");
    type("编辑框14", "yfzk");
    // click() raises the clicked signal as a user's press does, which setChecked would not. The
    // direction becomes "真", and the added row shows it as 资产类.
    find<QRadioButton>("单选框1")->click();
    EXPECT_EQ(window_->module().state.currentDirection, "真");
    {
        rt::DialogScript script;
        click("按钮1");
        EXPECT_TRUE(script.shown().empty());
    }
    // The header, 现金 and the new account, which goes to the end. The cursor lands on it, but the
    // boxes are emptied for the next entry instead of showing it.
    EXPECT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->text(2, 0), "预付账款");
    EXPECT_EQ(grid()->text(2, 1), "yfzk");
    EXPECT_EQ(grid()->text(2, 2), "资产类");
    EXPECT_EQ(grid()->cursorRow(), 2);
    EXPECT_EQ(text("编辑框1"), "");
    EXPECT_EQ(text("编辑框14"), "");
    type("编辑框1", "预付账款");
    type("编辑框14", "yfzk");
    rt::DialogScript script;
    click("按钮1");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"名称重复"});
    EXPECT_EQ(grid()->rowCount(), 3);
}

// An added name is refused the formulas' separators as a rename is, and nothing is added.
TEST_F(SettingsWindowTest, AnAddedNameHoldingAFormulaSeparatorIsRefused) {
    addAccount("现金");
    open();
    // The separator is the full-width comma. Two rows afterwards are the header and 现金, so nothing
    // was added.
    type("编辑框1", "测，试");
    type("编辑框14", "cs");
    find<QRadioButton>("单选框1")->click();
    rt::DialogScript script;
    click("按钮1");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：总账科目不能含“，”"});
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(accountNames(), std::vector<std::string>{"现金"});
}

TEST_F(SettingsWindowTest, RenameAndDeleteUpdateTheRowWhereItStands) {
    addAccount("甲", "真", "j");
    // 乙 stands between two others and starts as "假", so the checks can tell both a moved row and a
    // changed direction.
    addAccount("乙", "假", "y");
    addAccount("丙", "真", "b");
    addDetail("乙", "明细");
    open();
    select("乙");
    EXPECT_EQ(window_->module().state.currentDirection, "假");
    type("编辑框1", "丁");
    find<QRadioButton>("单选框1")->click();
    click("按钮14");
    EXPECT_EQ(column(0), (std::vector<std::string>{"甲", "丁", "丙"}));
    EXPECT_EQ(grid()->text(2, 2), "资产类");
    EXPECT_EQ(text("编辑框1"), "");
    // A detail record names its first-level account, so the rename has to be written there as well
    // or the detail would lose its parent.
    EXPECT_EQ(all<DetailAccount>()[0].firstLevel, "丁");

    select("丁");
    click("按钮4");
    EXPECT_EQ(column(0), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(find<rt::ListBox>("列表框7")->count(), 0);
    EXPECT_EQ(text("编辑框1"), "");
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"甲", "丙"}));
}

TEST_F(SettingsWindowTest, ARenameReachesTheStatementFormulasAndASeparatorIsRefused) {
    addAccount("预付账款", "真", "yfzk");
    // The template is made while the account still has its old name, so its formulas start out
    // with 预付账款.
    ASSERT_TRUE(accounting::createDefaultStatementTemplate(folder()));
    const std::string ini = accounting::statementTemplatePath(folder());
    open();
    select("预付账款");
    {
        rt::DialogScript script;
        type("编辑框1", "预付，款项");
        click("按钮14");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：总账科目不能含“，”"});
    }
    EXPECT_EQ(column(0), (std::vector<std::string>{"预付账款"}));
    // There is no new select(): the refused rename left the account chosen, and the second try
    // applies to it.
    type("编辑框1", "预付款项");
    {
        rt::DialogScript script;
        click("按钮14");
        EXPECT_TRUE(script.shown().empty());
    }
    EXPECT_EQ(column(0), (std::vector<std::string>{"预付款项"}));
    const auto balance = accounting::readStatementTemplate(ini, accounting::StatementKind::BalanceSheet);
    // Index 10 is the eleventh formula on the left side. The new name replaces the old one between
    // "$+" and the trailing y.
    EXPECT_EQ(balance.left.formulas[10], "$+预付款项y");
}

TEST_F(SettingsWindowTest, DetailButtonsFollowTheSelectedAccount) {
    addAccount("费用");
    addAccount("多栏");
    addColumn("多栏", "栏一");
    open();
    select("多栏");
    EXPECT_EQ(find<rt::ListBox>("多栏列表框")->items(), std::vector<std::string>{"栏一"});
    {
        // 编辑框8 is still empty at this click, and the answer is about the existing column all the
        // same.
        rt::DialogScript script;
        click("按钮10");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"存在多栏时不能添加三栏"});
    }
    select("费用");
    type("编辑框8", "办公费");
    click("按钮10");
    auto* details = find<rt::ListBox>("列表框7");
    EXPECT_EQ(details->items(), std::vector<std::string>{"办公费"});
    EXPECT_EQ(text("编辑框8"), "");

    // setCurrent picks the item and chosen is emitted by hand, as for a user's pick; its handler
    // copies the name into 编辑框8.
    details->setCurrent(0);
    emit details->chosen(0);
    EXPECT_EQ(text("编辑框8"), "办公费");
    type("编辑框8", "差旅费");
    click("按钮27");
    EXPECT_EQ(details->items(), std::vector<std::string>{"差旅费"});
    EXPECT_EQ(all<DetailAccount>()[0].name, "差旅费");
    // chosen is not emitted this time: the current item is enough for the delete.
    details->setCurrent(0);
    click("按钮11");
    EXPECT_EQ(details->count(), 0);
    EXPECT_TRUE(all<DetailAccount>().empty());
}

TEST_F(SettingsWindowTest, AnAccountWithoutDirectionWarnsAndKeepsTheButtons) {
    addAccount("甲", "真", "j");
    // "?" is neither "真" nor "假", so the window has no radio button to match it.
    addAccount("乙", "?", "y");
    open();
    select("甲");
    // The script starts after 甲 is chosen and before 乙, since the warning comes up during the
    // cursor move itself. 甲 has set "真", and that is the state expected to remain.
    rt::DialogScript script;
    select("乙");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"本科目未设置资金类型，请立即修改，以免出现错误"});
    EXPECT_TRUE(find<QRadioButton>("单选框1")->isChecked());
    EXPECT_EQ(window_->module().state.currentDirection, "真");
}

TEST_F(SettingsWindowTest, FindTakesWholeNamesOrShortcuts) {
    addAccount("现金", "真", "xj");
    addAccount("银行存款", "真", "yhck");
    open();
    {
        rt::DialogScript script;
        click("按钮18");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请填写查找科目的完整名称或快捷方式"});
    }
    type("编辑框38", "yhck");
    click("按钮18");
    EXPECT_EQ(grid()->cursorRow(), 2);
    EXPECT_EQ(text("编辑框1"), "银行存款");
    // The cursor goes back to row 1 first. 银行 is just a part of 银行存款, so a match on parts would
    // show as a jump to row 2.
    grid()->setCursor(1, 0);
    type("编辑框38", "");
    type("编辑框37", "银行");
    click("按钮18");
    EXPECT_EQ(grid()->cursorRow(), 1);
}

TEST_F(SettingsWindowTest, ARefusedPageSwitchReturnsToTheChart) {
    open();
    // The right is taken away after the window is open, so the refusal shows that it is looked up
    // at the switch.
    window_->module().state.detailBalanceRight = false;
    auto* tabs = find<rt::TabControl>("会计设置选择夹");
    rt::DialogScript script;
    tabs->setCurrentPage(2);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"你没有操作权限！"});
    EXPECT_EQ(script.shown().at(0).icon, rt::kIconWarning);
    EXPECT_EQ(tabs->currentPage(), 0);
    // Page 1 does not depend on that right. Reaching it also changes the help topic to 712, which
    // the F1 test relies on.
    tabs->setCurrentPage(1);
    EXPECT_EQ(tabs->currentPage(), 1);
    EXPECT_EQ(window_->helpContext(), 712);
}

TEST_F(SettingsWindowTest, F1OpensTheManualAtThePageTopic) {
    ASSERT_TRUE(rt::createFolder("软件说明\\立店软件说明书"));
    ASSERT_TRUE(rt::writeAll("软件说明\\立店软件说明书\\712.htm", "x"));
    open();
    // Emptied so that exactly one launch can be expected from the key press.
    rt::clearLaunchedForTests();
    find<rt::TabControl>("会计设置选择夹")->setCurrentPage(1);
    drive::key(window_.get(), Qt::Key_F1);
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_NE(rt::launchedForTests()[0].target.find("712.htm"), std::string::npos);
}

TEST_F(SettingsWindowTest, ColumnMovesStopAtTheEnds) {
    open();
    auto* list = find<rt::ListBox>("多栏列表框");
    // The list is filled directly, with no account chosen, because the moves work on the list
    // alone.
    for (const char* c : {"一", "二", "三"}) list->add(c);
    list->setCurrent(0);
    click("超级按钮1");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"一", "二", "三"}));
    list->setCurrent(1);
    // 超级按钮2 moves the item down and 超级按钮1 up. 二 goes from index 1 to 2 and stays current, the next
    // press at the end changes nothing, and the move up brings it back to 1.
    click("超级按钮2");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"一", "三", "二"}));
    EXPECT_EQ(list->current(), 2);
    click("超级按钮2");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"一", "三", "二"}));
    click("超级按钮1");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"一", "二", "三"}));
    EXPECT_EQ(list->current(), 1);
}

TEST_F(SettingsWindowTest, UnprintedColumnsStayHiddenAfterAResize) {
    // One flag for each grid column, in order: "1,0,1" hides column 1.
    ASSERT_TRUE(rt::IniFile::write(ctx_.unitFile("dycc.ini"), "科目表", "打印字段", "1,0,1"));
    open();
    EXPECT_EQ(grid()->columnWidth(1), 0);
    // The width is a share of the grid's, in whole numbers: a grid 500 wide gives 215. A resize
    // must not hand the hidden column a width again.
    EXPECT_EQ(grid()->columnWidth(0), grid()->width() * 43 / 100);
    window_->resize(900, 600);
    EXPECT_EQ(grid()->columnWidth(1), 0);
}

// 打印 goes out as the section's 预览 key says: previewed by default and for "真", printed at once for
// "假", neither for anything else.
TEST_F(SettingsWindowTest, PrintingPreviewsOrPrintsAsThePreviewKeySays) {
    addAccount("现金", "真", "xj");
    open();
    struct Case {
        const char* preview;  // nullptr: no key
        size_t jobs;
        bool previewed;
    };
    // The case without a key must run first, because the later ones write the key and nothing
    // removes it.
    for (const Case& c : {Case{nullptr, 1, true}, Case{"真", 1, true}, Case{"假", 1, false}, Case{"是", 0, false}}) {
        SCOPED_TRACE(c.preview ? c.preview : "(no key)");
        // The window is already open when the key changes, so the print button has to read it at
        // each click.
        if (c.preview) ASSERT_TRUE(rt::IniFile::write(ctx_.unitFile("dycc.ini"), "科目表", "预览", c.preview));
        rt::printSinkForTests().clear();
        click("按钮5");
        const auto& jobs = rt::printSinkForTests().jobs();
        ASSERT_EQ(jobs.size(), c.jobs);
        if (c.jobs == 0) continue;
        EXPECT_EQ(jobs[0].preview, c.previewed);
        EXPECT_EQ(jobs[0].name, "一级科目设置汇总表");
    }
}

TEST_F(SettingsWindowTest, PrintingAnEmptyChartSaysSoAndAFilledOneNamesTheUnit) {
    open();
    {
        rt::DialogScript script;
        click("按钮5");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::kNothingToPrint});
        EXPECT_EQ(script.shown().at(0).title, common::kNothingToPrintTitle);
    }
    // The empty window is closed before the account is added, so the next one loads the filled
    // chart as it opens.
    window_.reset();
    addAccount("现金", "真", "xj");
    open();
    click("按钮5");
    const rt::ReportSheet& sheet = window_->chartReport();
    EXPECT_EQ(sheet.text(3, 1), "一级科目设置表");
    EXPECT_EQ(sheet.text(4, 1), "核算单位：本店");
    EXPECT_EQ(sheet.text(6, 1), "现金");
    EXPECT_EQ(sheet.pageSettings().marginLeft(), 200);
}

TEST_F(SettingsWindowTest, PrintSettingsShowEveryColumnAgainAndOpenTheirWindow) {
    ASSERT_TRUE(rt::IniFile::write(ctx_.unitFile("dycc.ini"), "科目表", "打印字段", "0,1,1"));
    open();
    EXPECT_EQ(grid()->columnWidth(0), 0);
    click("按钮8");
    EXPECT_GT(grid()->columnWidth(0), 0);
    // This is a top-level window that window_ does not hold, so the test closes it and lets the
    // pending events run.
    QWidget* settings = rt::findTopLevelByTitle("一级科目打印设置");
    ASSERT_NE(settings, nullptr);
    settings->close();
    QApplication::processEvents();
}

TEST_F(SettingsWindowTest, TheLauncherOpensOnlyTheSettingsWindow) {
    EXPECT_FALSE(accounting::loadAccountingWindow(ctx_, 1));
    EXPECT_EQ(rt::findTopLevelByTitle("会计设置"), nullptr);
    // The launched window is not in window_, so it is found by its caption and closed here.
    ASSERT_TRUE(accounting::loadAccountingWindow(ctx_, accounting::kSettingsWindowType));
    QWidget* w = rt::findTopLevelByTitle("会计设置");
    ASSERT_NE(w, nullptr);
    w->close();
    QApplication::processEvents();
}

}  // namespace
}  // namespace accountingtest
