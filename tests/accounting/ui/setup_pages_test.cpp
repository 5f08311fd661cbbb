// The multi-column group, the two opening-balance pages, the partner page and the import window,
// driven as a user would: controls by their names, every message box scripted.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../core/setup_books_fixture.h"
#include "accounting/ui/accounting_import_window.h"
#include "accounting/core/accounting_import.h"
#include "accounting/core/column_accounts.h"
#include "accounting/ui/accounting_settings_window.h"
#include "runtime/data/date_time.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace accountingtest {
namespace {

// Builds a small set of books and drives the settings window's pages and the import window against
// it, comparing grids, boxes, messages and stored tables. The usual path is to show a page, press
// the button that loads its rows, choose a row, type and press the storing button; typing comes
// after the choice, because a choice refills the boxes. SetupPagesTest keeps its window in
// window_. SetupPagesCloseTest passes windows by reference instead, so that tables of lambdas can
// run the same steps on a fresh window for each case.
class SetupPagesTest : public SetupBooksFixture {
protected:
    void SetUp() override {
        SetupBooksFixture::SetUp();
        // The opening-balance pages take their periods from the clock. With August 2025 they offer
        // 2024/12 and 2025/7.
        rt::setClockForTests([] { return rt::DateTime{2025, 8, 20}; });
        // The order fixes the rows used below: the four "真" accounts are rows 1 to 4 of the asset
        // half, and the two "假" ones are rows 1 and 2 of the liability half.
        for (const char* a : {"现金", "银行存款", "应收账款", "管理费用"}) addAccount(a, "真");
        for (const char* a : {"应付账款", "营业收入"}) addAccount(a, "假");
        addDetail("应收账款", "甲公司");
        addDetail("应收账款", "乙公司");
    }
    void TearDown() override {
        // The window goes while the fixed clock and the fixture's module are still in place.
        window_.reset();
        rt::setClockForTests(nullptr);
        SetupBooksFixture::TearDown();
    }
    void openWindow() { window_ = std::make_unique<accounting::AccountingSettingsWindow>(module().ctx); }
    template <class W>
    W* find(const char* name) {
        W* w = rt::find<W>(window_.get(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // QAbstractButton covers the radio buttons as well as the push buttons.
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    void type(const char* box, const std::string& text) { find<QLineEdit>(box)->setText(QString::fromStdString(text)); }
    std::string boxText(const char* box) { return find<QLineEdit>(box)->text().toStdString(); }
    // A user's choice of an item: it becomes current and the list says so.
    void choose(const char* list, int index) {
        auto* l = find<rt::ListBox>(list);
        l->setCurrent(index);
        emit l->chosen(index);
    }
    // A name that is not in the chart leaves the cursor where it was, without a failure.
    void selectAccount(const std::string& name) {
        rt::Grid* grid = find<rt::Grid>("科目表");
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->text(r, 0) == name) grid->setCursor(r, 0);
    }
    void showPage(int page) { find<rt::TabControl>("会计设置选择夹")->setCurrentPage(page); }

    std::unique_ptr<accounting::AccountingSettingsWindow> window_;
};

TEST_F(SetupPagesTest, MultiColumnAccountIsBuiltFromTheListedColumns) {
    openWindow();
    // 应收账款 has two details from SetUp, and an account holds either details or columns, so the
    // column is refused.
    selectAccount("应收账款");
    type("编辑框2", "运费");
    {
        rt::DialogScript script;
        click("按钮2");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"存在三栏时不能添加多栏"});
    }
    selectAccount("管理费用");
    click("单选框1");
    // Each column is added by its own click under a fresh script, so a message names the column
    // that caused it.
    for (const char* column : {"工资", "商品消耗", "房租", "水电"}) {
        type("编辑框2", column);
        rt::DialogScript script;
        click("按钮2");
        EXPECT_TRUE(script.shown().empty()) << column;
    }
    EXPECT_EQ(boxText("编辑框2"), "");
    auto* list = find<rt::ListBox>("多栏列表框");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"工资", "商品消耗", "房租", "水电"}));
    list->setCurrent(3);
    click("超级按钮1");  // 水电 moves above 房租
    {
        rt::DialogScript script;
        click("按钮3");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"管理费用账户创建成功"});
    }
    const auto names = fieldNames(accounting::ledgerRowsPath(module().ctx.acctFolder, "管理费用"));
    // The tables have ten fields and one more for each column: 10 + 4 = 14. 水电, moved up to third
    // place, is therefore at index 10 + 2 = 12.
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[12], "水电");
    // The stored column records follow the new order too, so 水电 is the third of them.
    EXPECT_EQ(records(accounting::columnAccountTable()).at(2).at(accounting::kDetail), "水电");

    // Index 1 is 商品消耗, which counts as built in and stays. Index 3 is 房租 since the move, and after
    // its removal the choice returns to the first item.
    list->setCurrent(1);
    rt::DialogScript script;
    click("超级按钮3");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"软件内置项目，不能删除"});
    list->setCurrent(3);
    click("超级按钮3");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"工资", "商品消耗", "水电"}));
    EXPECT_EQ(list->current(), 0);
}

// 保存 of unchanged columns keeps the account's allocation schemes without a question; changed
// columns ask first: 否 saves nothing, 是 saves and removes the schemes.
TEST_F(SetupPagesTest, MultiColumnSaveAsksBeforeChangedColumnsDropTheSchemes) {
    addColumn("管理费用", "工资");
    addColumn("管理费用", "房租");
    // The tables are built from the same columns in the same order as the stored records, so the
    // first save below finds nothing changed.
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"工资", "房租"}, "真").ok);
    // The rows carry just the account's name, because the test only counts them.
    for (int i = 0; i < 9; ++i) add(accounting::allocationSchemeTable(), {{accounting::kFirstLevel, "管理费用"}});
    const std::string rows = accounting::ledgerRowsPath(module().ctx.acctFolder, "管理费用");
    openWindow();
    selectAccount("管理费用");
    click("单选框1");
    auto* list = find<rt::ListBox>("多栏列表框");
    ASSERT_EQ(list->items(), (std::vector<std::string>{"工资", "房租"}));
    {
        rt::DialogScript script;
        click("按钮3");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"管理费用账户创建成功"});
    }
    EXPECT_EQ(records(accounting::allocationSchemeTable()).size(), 9u);

    // 按钮2 adds 水电 to the listed columns; the ledger tables keep the old ones until 按钮3 rebuilds
    // them.
    type("编辑框2", "水电");
    click("按钮2");
    const std::string question = accounting::columnSchemesQuestion("管理费用");
    {
        rt::DialogScript script;
        // The answer is set before the click because the question opens and is answered inside it.
        script.answerMessage(rt::kNo, "分配方案");
        click("按钮3");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{question});
    }
    EXPECT_EQ(records(accounting::allocationSchemeTable()).size(), 9u);
    EXPECT_EQ(fieldNames(rows).size(), 12u);  // the tables not rebuilt
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "分配方案");
        click("按钮3");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{question, "管理费用账户创建成功"}));
    }
    EXPECT_TRUE(records(accounting::allocationSchemeTable()).empty());
    // Ten fields and three columns; the refused save above still showed 10 + 2 = 12.
    EXPECT_EQ(fieldNames(rows).size(), 13u);
}

TEST_F(SetupPagesTest, FirstLevelOpeningAmountsAreEnteredRowByRow) {
    openWindow();
    showPage(1);
    // 上总单选框 stands for the end of the previous year, December 2024, and 本总单选框 for the month before
    // the clock's, 8 - 1 = 7.
    click("上总单选框");
    EXPECT_EQ(boxText("编辑框4") + "/" + boxText("编辑框5"), "2024/12");
    click("本总单选框");
    EXPECT_EQ(boxText("编辑框4") + "/" + boxText("编辑框5"), "2025/7");
    EXPECT_FALSE(find<QRadioButton>("上总单选框")->isChecked());
    // The period is set back to 2024/12 before 按钮9, so the rows are loaded for the year before.
    click("上总单选框");
    click("按钮9");
    rt::Grid* grid = find<rt::Grid>("上年借方表");
    ASSERT_EQ(grid->rowCount(), 6);  // 4 asset rows, the header and the totals
    EXPECT_EQ(grid->text(5, 0), "资产合计");
    // One grid row carries two accounts, the asset at column 0 and the liability at column 5. 营业收入
    // is the second "假" account, hence row 2.
    EXPECT_EQ(grid->text(2, 5), "营业收入");

    // Row 1 is 现金. The debit of 800 less the credit of 350 leaves 450 in column 3, and the totals
    // row adds up the debit column to 800.
    grid->setCursor(1, 0);
    type("编辑框31", "800");
    type("编辑框32", "350");
    rt::DialogScript script;
    click("按钮6");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(grid->text(1, 3), "450");
    EXPECT_EQ(grid->text(5, 1), "800");
    EXPECT_EQ(boxText("编辑框31"), "");
    const auto rows = records(accounting::accountBalanceTable());
    ASSERT_EQ(rows.size(), 1u);
    // Name, balance and direction are joined so that one comparison covers all three fields.
    EXPECT_EQ(rows[0].at("总账科目") + rows[0].at("余额") + rows[0].at("方向"), "现金450真");

    // The liability half of row 3 is empty.
    grid->setCursor(3, 0);
    type("编辑框34", "1");
    click("按钮7");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择科目名称"});

    // The refused amount is still typed: ↓ asks before it shows the next row in both halves.
    script.answerMessage(rt::kYes, "打开其他科目");
    // From row 3 the cursor goes to 4, where the label shows 管理费用, the fourth asset account.
    click("按钮24");
    EXPECT_EQ(grid->cursorRow(), 4);
    // Each page names its own labels; the chart page has a 标签6 too.
    QWidget* page = find<rt::TabControl>("会计设置选择夹")->page(1);
    EXPECT_EQ(rt::find<QLabel>(page, "标签6")->text().toStdString(), "管理费用");

    // One confirmed press removes the stored balances. The account's cell turns blank, while the
    // total is shown as "0".
    script.answerMessage(rt::kOk, "真的要删除当前余额并重新设置吗？");
    click("按钮12");
    EXPECT_TRUE(records(accounting::accountBalanceTable()).empty());
    EXPECT_EQ(grid->text(1, 3), "");
    EXPECT_EQ(grid->text(5, 1), "0");
}

TEST_F(SetupPagesTest, DetailOpeningAmountsMoveOnToTheNextRow) {
    openWindow();
    showPage(2);
    click("上明单选框");
    click("按钮15");
    // Just the accounts with details are listed, and SetUp gave details to 应收账款 alone.
    EXPECT_EQ(find<rt::ListBox>("总账列表框")->items(), std::vector<std::string>{"应收账款"});
    choose("总账列表框", 0);
    EXPECT_EQ(find<rt::ListBox>("明细列表框")->items(), (std::vector<std::string>{"甲公司", "乙公司"}));
    EXPECT_TRUE(find<QRadioButton>("单选框3")->isChecked());
    choose("明细列表框", 0);
    EXPECT_EQ(find<QLabel>("标签35")->text().toStdString(), "甲公司");
    // 90 - 40 = 50 appears in the balance list beside 甲公司. Storing then moves the choice on to 乙公司
    // and empties the boxes, so a user can type down the list.
    type("编辑框51", "90");
    type("编辑框52", "40");
    rt::DialogScript script;
    click("按钮19");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(find<rt::ListBox>("余额列表框")->itemText(0), "50");
    EXPECT_EQ(find<rt::ListBox>("明细列表框")->current(), 1);
    EXPECT_EQ(boxText("编辑框51"), "");
    // The total is worked out on request; with one amount entered it equals that amount, 50.
    click("按钮13");
    EXPECT_EQ(boxText("合计编辑框"), "50");
    EXPECT_EQ(records(accounting::detailBalanceTable()).at(0).at("余额"), "50");
}

TEST_F(SetupPagesTest, PartnerInformationIsSavedOnceAndChangedAfterAsking) {
    openWindow();
    showPage(3);
    auto* combo = find<rt::ComboBox>("组合框3");
    EXPECT_EQ(combo->items(), std::vector<std::string>{"应收账款"});
    click("按钮28");
    choose("往来列表", 0);
    EXPECT_EQ(find<rt::ListBox>("往来明细表框")->items(), (std::vector<std::string>{"甲公司", "乙公司"}));
    rt::DialogScript script;
    // An account is chosen but no unit yet, so the save stops with a prompt and writes nothing.
    click("按钮16");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择单位名称名称"});
    choose("往来明细表框", 1);
    type("编辑框18", "5551234");
    // The first save for 乙公司 finds no record and asks nothing. The second finds one and asks
    // before changing it.
    click("按钮16");
    script.answerMessage(rt::kOk, "单位名称存在，要修改吗？");
    type("编辑框18", "5559999");
    click("按钮16");
    // One script lives through the whole test, so the texts pile up in the order they were shown.
    EXPECT_EQ(script.shownTexts(),
              (std::vector<std::string>{"请选择单位名称名称", "保存完成", "单位名称存在，要修改吗？", "修改完成"}));
    const auto rows = records(accounting::partnerUnitTable());
    // The change went into the existing record instead of adding a second one for the same unit.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(accounting::kUnitNameField) + rows[0].at(accounting::kUnitPhone), "乙公司5559999");

    find<rt::ComboBox>("组合框1")->setText("单位电话");
    type("编辑框26", "000");
    find<rt::ComboBox>("组合框2")->setText("");
    click("按钮17");
    EXPECT_EQ(script.shownTexts().back(), "信息不存在");
    type("编辑框26", "5559999");
    // The box is emptied before the search, so the number in it afterwards must come from the
    // record found.
    type("编辑框18", "");
    click("按钮17");
    EXPECT_EQ(boxText("编辑框18"), "5559999");
}

TEST_F(SetupPagesTest, ImportCopiesTheChartAndReloadsItOnClose) {
    const common::TableDef& units = accounting::unitListTable();
    makeTable(units.pathIn(accounting::kUnitListFolder), units.fields);
    add(units.pathIn(accounting::kUnitListFolder), {{accounting::kUnitListName, "分店"}, {accounting::kUnitListCode, "7"}});
    // The unit's code, 7, is also the name of its data folder under hsk, which is where the import
    // looks for the tables.
    const std::string source = rt::dataRoot() + "\\hsk\\7";
    rt::createFolder(source);
    for (const common::TableDef* t : {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable()})
        makeTable(t->pathIn(source), t->fields);
    add(accounting::firstLevelAccountTable().pathIn(source),
        {{accounting::kFirstLevel, "分店现金"}, {accounting::kDirection, "真"}});
    // The rights have to be full before the window is built, or the import button stays off.
    module().ctx.acctRightsMode = accounting::kRightsFull;
    openWindow();
    EXPECT_TRUE(find<QPushButton>("按钮22")->isEnabled());

    // The mode tells the import window what to copy, so it is set in the shared state before that
    // window is created.
    window_->module().state.importMode = accounting::kImportChart;
    bool reloaded = false;
    // The import window gets a callback for its close. It refills the chart grid, which would
    // otherwise go on showing the accounts from before the import.
    auto* import = new accounting::AccountingImportWindow(window_->module(), [&] {
        reloaded = true;
        window_->loadChartGrid();
    });
    rt::DialogScript script;
    // The first click comes with no unit chosen and brings the prompt; the same button imports
    // once a unit is picked.
    drive::click(rt::find<QPushButton>(import, "按钮1"), Qt::LeftButton);
    auto* names = rt::find<rt::ListBox>(import, "核算单位列表");
    names->setCurrent(0);
    emit names->chosen(0);
    drive::click(rt::find<QPushButton>(import, "按钮1"), Qt::LeftButton);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择一个被导入单位", "导入成功"}));
    import->destroyWindow();
    // Qt holds back a deleteLater until the event loop regains control, and no loop runs here. The
    // deletes are sent by hand, so the window is gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(reloaded);
    rt::Grid* grid = find<rt::Grid>("科目表");
    // The header and one account: the import replaces the chart, and the six accounts from SetUp
    // are gone.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(1, 0), "分店现金");

    // Opened from the statement templates: only bbbj.ini comes over.
    ASSERT_TRUE(rt::writeAll(source + "\\bbbj.ini", "[利润表]\r\n"));
    // The chart's bytes are kept to show that an import of the statements leaves that table alone.
    const std::string chart = fileBytes(unitFile(accounting::firstLevelAccountTable()));
    // The mode changes before the second import window is built. That window gets an empty
    // callback, as there is no chart to reload.
    window_->module().state.importMode = accounting::kImportStatements;
    import = new accounting::AccountingImportWindow(window_->module(), {});
    names = rt::find<rt::ListBox>(import, "核算单位列表");
    names->setCurrent(0);
    emit names->chosen(0);
    drive::click(rt::find<QPushButton>(import, "按钮1"), Qt::LeftButton);
    EXPECT_EQ(script.shownTexts().back(), "导入成功");
    EXPECT_EQ(fileBytes(module().ctx.unitFile("bbbj.ini")), "[利润表]\r\n");
    EXPECT_EQ(fileBytes(unitFile(accounting::firstLevelAccountTable())), chart);
    import->destroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each page's boxes and the multi-column list, typed over or moved and not stored by their own
// button, make the close ask first.
class SetupPagesCloseTest : public SetupPagesTest {
protected:
    // Two columns are the least that can be put in another order. They make 管理费用 the account for
    // the cases that move or add columns.
    void SetUp() override {
        SetupPagesTest::SetUp();
        addColumn("管理费用", "工资");
        addColumn("管理费用", "房租");
    }
    // What every table the window writes holds; one not made yet holds nothing (opening a page's
    // source makes its table).
    std::string stored() {
        std::string out;
        // The tables come in a fixed order and each is closed by "|", so comparing two strings
        // shows a change in one of the six. The file is looked for first, so records() reads just
        // the tables that exist.
        for (const common::TableDef* t :
             {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable(),
              &accounting::columnAccountTable(), &accounting::partnerUnitTable(),
              &accounting::accountBalanceTable(), &accounting::detailBalanceTable()})
            out += (std::filesystem::exists(rt::nativePath(unitFile(*t))) ? testsupport::joinedRows(records(*t))
                                                                           : std::string()) + "|";
        return out;
    }
    // The caller owns the window, and window_ stays empty in this class's tests. The base type is
    // the one that the step lambdas take.
    std::unique_ptr<rt::Window> open() {
        return std::make_unique<accounting::AccountingSettingsWindow>(module().ctx);
    }
    // Does the work of find() on the window it is given. The static helpers below that share a
    // name with an inherited one hide it here.
    template <class W = QWidget>
    static W* in(rt::Window& w, const char* name) {
        W* found = rt::find<W>(&w, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void press(rt::Window& w, const char* name) { in<QAbstractButton>(w, name)->click(); }
    static void fill(rt::Window& w, const char* box, const char* text) {
        in<QLineEdit>(w, box)->setText(QString::fromUtf8(text));
    }
    static bool shows(rt::Window& w, const char* box, const char* text) {
        return in<QLineEdit>(w, box)->text() == QString::fromUtf8(text);
    }
    // The counterpart of choose(): setting the current item and emitting chosen runs the same work
    // as a user's pick, without a mouse event.
    static void pick(rt::Window& w, const char* list, int index) {
        auto* l = in<rt::ListBox>(w, list);
        l->setCurrent(index);
        emit l->chosen(index);
    }
    static void selectAccount(rt::Window& w, const std::string& name) {
        rt::Grid* grid = in<rt::Grid>(w, "科目表");
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->text(r, 0) == name) grid->setCursor(r, 0);
    }
    static void showPage(rt::Window& w, int page) { in<rt::TabControl>(w, "会计设置选择夹")->setCurrentPage(page); }
};

TEST_F(SetupPagesCloseTest, ClosingOverInputNotStoredAsksFirst) {
    {
        // Opening the detail balances of an account writes its rows once; that is no input.
        const std::unique_ptr<rt::Window> w = open();
        // With the rows written ahead, the snapshots taken around the detail amount differ only if
        // the amount itself is stored.
        showPage(*w, 2);
        press(*w, "上明单选框");
        press(*w, "按钮15");
        pick(*w, "总账列表框", 0);
    }
    const auto openWindow = [this] { return open(); };
    const auto storedNow = [this] { return stored(); };
    // Makes the storing step for a subject. The button's name is captured as a pointer, which is
    // fine for string literals because they last as long as the program.
    const auto pressing = [](const char* button) { return [button](rt::Window& w) { press(w, button); }; };
    // A subject gives its label, how to open the window, the steps that enter something, the
    // button that stores it, a snapshot of the tables and a check that the input still shows.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a first-level account typed", openWindow,
         [](rt::Window& w) {
             // Name, shortcut and direction are all given, so that 按钮1 has a whole account to
             // store.
             fill(w, "编辑框1", "预付账款");
             fill(w, "编辑框14", "yfzk");
             press(w, "单选框1");
         },
         pressing("按钮1"), storedNow, [](rt::Window& w) { return shows(w, "编辑框1", "预付账款"); }},
        {"a detail account typed", openWindow,
         [](rt::Window& w) {
             // 现金 has no columns, so a detail may be added to it; 管理费用 would be refused.
             selectAccount(w, "现金");
             fill(w, "编辑框8", "零用金");
         },
         pressing("按钮10"), storedNow, [](rt::Window& w) { return shows(w, "编辑框8", "零用金"); }},
        {"a column typed", openWindow,
         [](rt::Window& w) {
             selectAccount(w, "管理费用");
             fill(w, "编辑框2", "差旅费");
         },
         pressing("按钮2"), storedNow, [](rt::Window& w) { return shows(w, "编辑框2", "差旅费"); }},
        {"the columns moved", openWindow,
         [](rt::Window& w) {
             selectAccount(w, "管理费用");
             // Index 1 is 房租. Nothing is typed in this case: the new order alone has to count as
             // input.
             pick(w, "多栏列表框", 1);
             press(w, "超级按钮1");
         },
         pressing("按钮3"), storedNow,
         [](rt::Window& w) {
             // 房租, added second, moved above 工资.
             const std::vector<std::string> columns = in<rt::ListBox>(w, "多栏列表框")->items();
             // The size is tested first, because the list can be empty and indexing it then would
             // be undefined.
             return columns.size() >= 2 && columns[0] == "房租" && columns[1] == "工资";
         }},
        {"a first-level opening amount typed", openWindow,
         [](rt::Window& w) {
             showPage(w, 1);
             press(w, "上总单选框");
             press(w, "按钮9");
             in<rt::Grid>(w, "上年借方表")->setCursor(1, 0);
             fill(w, "编辑框31", "800");
         },
         pressing("按钮6"), storedNow, [](rt::Window& w) { return shows(w, "编辑框31", "800"); }},
        {"a detail opening amount typed", openWindow,
         [](rt::Window& w) {
             showPage(w, 2);
             press(w, "上明单选框");
             press(w, "按钮15");
             pick(w, "总账列表框", 0);
             pick(w, "明细列表框", 0);
             // One of the two amounts is enough to count as input; the other box stays as the
             // choice left it.
             fill(w, "编辑框52", "40");
         },
         pressing("按钮19"), storedNow, [](rt::Window& w) { return shows(w, "编辑框52", "40"); }},
        {"a unit's information typed", openWindow,
         [](rt::Window& w) {
             showPage(w, 3);
             press(w, "按钮28");
             pick(w, "往来列表", 0);
             pick(w, "往来明细表框", 1);
             fill(w, "编辑框18", "5551234");
         },
         pressing("按钮16"), storedNow, [](rt::Window& w) { return shows(w, "编辑框18", "5551234"); }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

// Boxes filled from the books are not input; a refused store leaves what was typed unsaved, and a
// half of the opening balances added leaves the other half's typed amount unsaved.
TEST_F(SetupPagesCloseTest, OnlyInputTheBooksDoNotHoldCounts) {
    // holds is the answer expected from the window after the steps, with no attempt to close it.
    struct Case {
        const char* name;
        std::function<void(rt::Window&)> steps;
        bool holds;
    } const cases[] = {
        {"an account, a detail and a unit shown",
         [](rt::Window& w) {
             // Fills boxes on two pages from the books, with a page switch between, and types
             // nothing.
             selectAccount(w, "应收账款");
             pick(w, "列表框7", 0);
             showPage(w, 3);
             press(w, "按钮28");
             pick(w, "往来列表", 0);
             pick(w, "往来明细表框", 0);
         },
         false},
        {"a typed name shown over by choosing a row",
         [](rt::Window& w) {
             fill(w, "编辑框1", "预付账款");
             // The choice puts 现金 into 编辑框1 over the typed name, so no input is left to lose.
             selectAccount(w, "现金");
         },
         false},
        {"a name refused as a duplicate",
         [](rt::Window& w) {
             // 现金 is already in the chart. The refusal keeps the name in its box, and it still
             // counts as unsaved.
             fill(w, "编辑框1", "现金");
             press(w, "单选框1");
             press(w, "按钮1");
         },
         true},
        {"the asset half added, the liability half typed",
         [](rt::Window& w) {
             showPage(w, 1);
             press(w, "上总单选框");
             press(w, "按钮9");
             in<rt::Grid>(w, "上年借方表")->setCursor(1, 0);
             // Both halves of row 1 are typed, but 按钮6 stores the asset half alone, so the 300 for
             // the liability remains unsaved.
             fill(w, "编辑框31", "800");
             fill(w, "编辑框34", "300");
             press(w, "按钮6");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<rt::Window> w = open();
        w->show();
        rt::DialogScript script;
        c.steps(*w);
        // A cast to a reference throws std::bad_cast if the window does not implement the
        // interface, so the test fails instead of reading through a null pointer.
        EXPECT_EQ(dynamic_cast<common::UnsavedInput&>(*w).holdsUnsavedInput(), c.holds);
    }
}

// Choosing another row of a page's grid or list refills boxes of that page: over input typed there
// and not stored it asks first. 否 keeps the row and the typing, 是 moves and writes nothing; with
// nothing typed it moves without a question.
TEST_F(SetupPagesCloseTest, ChoosingAnotherRowOverTypedInputAsksFirst) {
    // A real mouse click in the middle of the item, unlike pick(), so the list handles it as a
    // user's. ASSERT_GT leaves just this lambda when the item is missing; the test itself goes on.
    const auto clickList = [](const char* name, int index) {
        return [name, index](rt::Window& w) {
            auto* l = in<rt::ListBox>(w, name);
            ASSERT_GT(l->count(), index) << name;
            drive::click(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(index)).center());
        };
    };
    // The same for a grid row, clicked in its first column; row 0 is the header, as elsewhere.
    const auto clickGrid = [](const char* name, int row) {
        return [name, row](rt::Window& w) {
            auto* g = in<rt::Grid>(w, name);
            ASSERT_GT(g->rowCount(), row) << name;
            drive::click(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridModel().index(row, 0)).center());
        };
    };
    // These read where the choice stands, to be compared with a case's from and to.
    const auto listAt = [](const char* name) { return [name](rt::Window& w) { return in<rt::ListBox>(w, name)->current(); }; };
    const auto gridAt = [](const char* name) { return [name](rt::Window& w) { return in<rt::Grid>(w, name)->cursorRow(); }; };
    const auto openOpening = [](rt::Window& w) {
        showPage(w, 1);
        press(w, "上总单选框");
        press(w, "按钮9");
        in<rt::Grid>(w, "上年借方表")->setCursor(1, 0);
    };
    // Leaves the choice on 甲公司, index 0. The case built on it clicks in 借方列表框 and reads 明细列表框, so
    // it also shows that the two lists move together.
    const auto openDetailOpening = [](rt::Window& w) {
        showPage(w, 2);
        press(w, "上明单选框");
        press(w, "按钮15");
        pick(w, "总账列表框", 0);
        pick(w, "明细列表框", 0);
    };
    // The second press gives 往来列表 another entry. A case below clicks its index 1, and 应收账款 is the
    // only account with details.
    const auto openPartners = [](rt::Window& w) {
        showPage(w, 3);
        press(w, "按钮28");
        press(w, "按钮28");
        pick(w, "往来列表", 0);
        pick(w, "往来明细表框", 1);
    };
    // prepare brings the page to position from, type enters something, and typedShows tells
    // whether it is still there. move makes the click and at reads the position, which is to after
    // a free move. step is the part of the question that names the action.
    struct Case {
        const char* name;
        std::function<void(rt::Window&)> prepare, type;
        std::function<bool(rt::Window&)> typedShows;
        std::function<void(rt::Window&)> move;
        std::function<int(rt::Window&)> at;
        int from, to;
        const char* step;
    } const cases[] = {
        {"科目表, a first-level name typed", [](rt::Window& w) { in<rt::Grid>(w, "科目表")->setCursor(1, 0); },
         [](rt::Window& w) { fill(w, "编辑框1", "预付账款"); }, [](rt::Window& w) { return shows(w, "编辑框1", "预付账款"); },
         clickGrid("科目表", 2), gridAt("科目表"), 1, 2, "打开其他科目"},
        {"科目表, the columns moved", [](rt::Window& w) { selectAccount(w, "管理费用"); },
         [](rt::Window& w) {
             pick(w, "多栏列表框", 1);
             press(w, "超级按钮1");
         },
         [](rt::Window& w) { return in<rt::ListBox>(w, "多栏列表框")->items() == std::vector<std::string>{"房租", "工资"}; },
         [](rt::Window& w) {
             // 管理费用 is row 4, so the click goes to row 1, 现金. The position is then read from the
             // columns: two listed means still on 管理费用 and gives 0, otherwise 1.
             rt::Grid* g = in<rt::Grid>(w, "科目表");
             const int row = g->cursorRow() == 1 ? 2 : 1;
             drive::click(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridModel().index(row, 0)).center());
         },
         [](rt::Window& w) { return in<rt::ListBox>(w, "多栏列表框")->count() == 2 ? 0 : 1; }, 0, 1, "打开其他科目"},
        {"列表框7, a detail name typed",
         [](rt::Window& w) {
             // 应收账款 has two details, so index 1 is there to be clicked from index 0.
             selectAccount(w, "应收账款");
             pick(w, "列表框7", 0);
         },
         [](rt::Window& w) { fill(w, "编辑框8", "零用金"); }, [](rt::Window& w) { return shows(w, "编辑框8", "零用金"); },
         clickList("列表框7", 1), listAt("列表框7"), 0, 1, "打开其他明细科目"},
        {"上年借方表, an opening amount typed", openOpening, [](rt::Window& w) { fill(w, "编辑框31", "800"); },
         [](rt::Window& w) { return shows(w, "编辑框31", "800"); }, clickGrid("上年借方表", 2), gridAt("上年借方表"), 1, 2,
         "打开其他科目"},
        {"上年借方表 ↓, an opening amount typed", openOpening, [](rt::Window& w) { fill(w, "编辑框34", "300"); },
         [](rt::Window& w) { return shows(w, "编辑框34", "300"); }, [](rt::Window& w) { press(w, "按钮26"); },
         gridAt("上年借方表"), 1, 2, "打开其他科目"},
        {"借方列表框, a detail amount typed", openDetailOpening, [](rt::Window& w) { fill(w, "编辑框52", "40"); },
         [](rt::Window& w) { return shows(w, "编辑框52", "40"); }, clickList("借方列表框", 1), listAt("明细列表框"), 0, 1,
         "打开其他明细科目"},
        {"往来列表, a unit's information typed", openPartners, [](rt::Window& w) { fill(w, "编辑框18", "5551234"); },
         [](rt::Window& w) { return shows(w, "编辑框18", "5551234"); }, clickList("往来列表", 1), listAt("往来列表"), 0, 1,
         "打开其他科目"},
        {"往来明细表框, a unit's information typed", openPartners, [](rt::Window& w) { fill(w, "编辑框18", "5551234"); },
         [](rt::Window& w) { return shows(w, "编辑框18", "5551234"); }, clickList("往来明细表框", 0),
         listAt("往来明细表框"), 1, 0, "打开其他单位"},
    };
    for (const Case& c : cases)
        for (const bool typed : {false, true})
            for (const int answer : {rt::kNo, rt::kYes}) {
                // This leaves three runs for a case: untouched, 否 and 是. The eight cases thus open
                // 24 windows.
                if (!typed && answer == rt::kYes) continue;  // untouched: no question to answer
                SCOPED_TRACE(std::string(c.name) + (typed ? (answer == rt::kYes ? ", 是" : ", 否") : ", untouched"));
                std::unique_ptr<rt::Window> w = open();
                w->show();
                // The clicks are aimed by the item's rectangle, so the window has to be laid out
                // and on screen first.
                ASSERT_TRUE(drive::waitForExposed(w.get()));
                c.prepare(*w);
                const std::string before = stored();  // opening a page's source may seed its rows
                ASSERT_EQ(c.at(*w), c.from);
                if (typed) c.type(*w);
                // Checked before the move as well: in the untouched run it must be false, or the
                // check after the move would prove nothing.
                ASSERT_EQ(c.typedShows(*w), typed);
                rt::DialogScript script;
                // The answer is tied to the whole wording, with the window's caption and the
                // case's step, so a question about another action does not match it.
                if (typed)
                    script.answerMessage(answer, std::string("以下窗口中有尚未保存的内容：\n会计设置\n") + c.step + "后");
                c.move(*w);
                EXPECT_EQ(script.shown().size(), typed ? 1u : 0u);
                // Only 否 over typed input keeps things. Position, typing and the unsaved mark then
                // all stay, and in the other runs all three give way. The tables are the same in
                // each run, because moving on drops the input without storing it.
                const bool kept = typed && answer == rt::kNo;
                EXPECT_EQ(c.at(*w), kept ? c.from : c.to);
                EXPECT_EQ(c.typedShows(*w), kept);
                EXPECT_EQ(dynamic_cast<common::UnsavedInput&>(*w).holdsUnsavedInput(), kept);
                EXPECT_EQ(stored(), before);
            }
}

}  // namespace
}  // namespace accountingtest
