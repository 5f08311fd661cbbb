// The commission module's entry and windows, driven by their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "../core/commission_fixture.h"
#include "grid_rows.h"
#include "commission/commission_windows.h"
#include "commission/ui/business_add_on_window.h"
#include "commission/ui/commission_person_window.h"
#include "commission/ui/commission_scheme_window.h"
#include "commission/ui/sales_total_commission_window.h"
#include "commission/core/sales_tiers.h"
#include "common/core/commission_scheme.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

namespace commissiontest {
namespace {

// Drives the commission module's entry functions and windows through their radios, toolbars and
// grids, and checks the message boxes, the grid contents and the stored tables. The fixture
// supplies the context and the table session; a test writes the scheme or fills tables first, then
// builds a module and a window over them, since the windows read their data on opening. Modal
// windows are caught by named hooks that record them, act in them and close them, while a
// DialogScript in scope collects message boxes. Hooks and statistics slots outlive a test body, so
// setup and teardown restore them.
class CommissionWindows : public CommissionFixture {
protected:
    void SetUp() override {
        CommissionFixture::SetUp();
        // The key has to be set before the next line, which encrypts the table password under it.
        // The second key piece is that encrypted password in hex, so a changed key needs the piece
        // made anew.
        ctx.dbPieceKey = "commission-test-key";
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        commission::restoreCommissionStatisticsWindows();
    }
    void TearDown() override {
        // The hook handlers capture this fixture, so they must be gone before it is destroyed; a
        // later window of the same name would otherwise call into a dead object.
        for (int id : hooks) rt::removeModalHook(id);
        // The slots are reached through a free function and are shared by the tests. One test
        // fills them with lambdas that refer to its own locals, which must not stay callable after
        // it ends.
        commission::restoreCommissionStatisticsWindows();
        CommissionFixture::TearDown();
    }
    // Records the modal windows that open, running `act` in each before closing it.
    void hook(const std::string& name, std::function<void(QWidget*)> act = {}) {
        // The name is recorded before the action runs, so a window opened from inside another is
        // listed after it. Closing comes last and lets the call that opened the modal window
        // return to the test. The returned id is kept for TearDown.
        hooks.push_back(rt::onModalShown(name, [this, name, act](QWidget* w) {
            opened.push_back(name);
            if (act) act(w);
            w->close();
        }));
    }
    // Takes the stored code, not the radio's position: "4" selects radio 3. The ASSERT sits in a
    // helper, so a failed write marks the test as failed but leaves only this function, and the
    // test body runs on.
    void scheme(const char* value) { ASSERT_TRUE(common::writeCommissionScheme("tck", value)); }

    std::vector<int> hooks;
    std::vector<std::string> opened;
};

TEST_F(CommissionWindows, TheSchemeWindowShowsTheStoredSchemeAndEachRadioStoresItsPosition) {
    {
        // Without tc.ini the closed radio is selected and nothing is written.
        commission::CommissionModule module(ctx);
        commission::CommissionSchemeWindow w(module);
        EXPECT_EQ(w.caption(), "提成方案管理");
        // Position, label and stored code are three different numberings. Radio 2 is labelled 4
        // and stores "3", while radio 3 is labelled 3 and stores "4".
        EXPECT_TRUE(w.radio(2)->isChecked());
        EXPECT_EQ(w.radio(2)->text().toStdString(), "4、关闭系统提成");
        EXPECT_FALSE(rt::exists(common::commissionSchemePath("tck")));
        w.show();
        const char* stored[] = {"1", "2", "3", "4"};
        // Starts at radio 3 because radio 2 is already selected and clicking it would change
        // nothing. The repeated 2 at the end checks that clicking the selected radio leaves "3"
        // stored.
        for (int i : {3, 0, 1, 2, 2}) {
            drive::click(w.radio(i));
            EXPECT_EQ(common::readCommissionScheme("tck").value, stored[i]) << i;
        }
    }
    // The other direction: a code already in the file must select its radio when a new window
    // opens.
    scheme("4");
    commission::CommissionModule module(ctx);
    commission::CommissionSchemeWindow w(module);
    EXPECT_TRUE(w.radio(3)->isChecked());
    EXPECT_EQ(w.radio(3)->text().toStdString(), "3、按1、2结合定比例");
}

TEST_F(CommissionWindows, TheRatioItemOpensTheWindowOfTheSchemeAChooserForBothAndAMessageWhenClosed) {
    // No tc.ini: by goods and region.
    hook("GoodsRegionCommissionWindow");
    commission::openCommissionModule(ctx, commission::CommissionItem::Ratios);
    EXPECT_EQ(opened, std::vector<std::string>{"GoodsRegionCommissionWindow"});
    // Cleared once here and not again, so the list compared at the end of the test still begins
    // with the window opened under scheme "1".
    opened.clear();

    hook("SalesTotalCommissionWindow", [](QWidget* w) { EXPECT_EQ(static_cast<rt::Window*>(w)->caption(), "按销售总额设置提成标准"); });
    scheme("1");
    commission::openCommissionModule(ctx, commission::CommissionItem::Ratios);
    EXPECT_EQ(opened, (std::vector<std::string>{"SalesTotalCommissionWindow"}));

    // "3" is the closed code and "9" is a code no radio stores; both must lead to the message and
    // open no window.
    for (const char* closed : {"3", "9"}) {
        scheme(closed);
        rt::DialogScript script;
        commission::openCommissionModule(ctx, commission::CommissionItem::Ratios);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "提成已经关闭，请在提成方案中打开");
        // This box carries icon 0, whereas the closed message of the statistics carries the
        // question icon. The two entries also differ in wording, so their texts are not
        // interchangeable.
        EXPECT_EQ(script.shown()[0].icon, 0);
    }

    scheme("4");
    std::vector<std::string> offered;
    // The captions are read inside the hook because the chooser is closed as soon as the action
    // returns. Clicking the first button must lead on to the sales total window.
    hook("WindowChooser", [&offered](QWidget* w) {
        for (const char* b : {"选择按钮1", "选择按钮2"}) offered.push_back(rt::find<QPushButton>(w, b)->text().toStdString());
        drive::click(rt::find<QPushButton>(w, "选择按钮1"));
    });
    commission::openCommissionModule(ctx, commission::CommissionItem::Ratios);
    EXPECT_EQ(offered, (std::vector<std::string>{"按销售总额设置提成标准", "按商品与区域制定提成比例"}));
    // The first entry is left from scheme "1"; the chooser and the window picked in it are the two
    // that scheme "4" adds.
    EXPECT_EQ(opened, (std::vector<std::string>{"SalesTotalCommissionWindow", "WindowChooser", "SalesTotalCommissionWindow"}));
}

TEST_F(CommissionWindows, StatisticsCheckTheSchemeAndOfferBothUnderBoth) {
    std::vector<std::string> launched;
    auto& windows = commission::commissionStatisticsWindows();
    windows.salesTotal = [&](const common::ModuleContext&) { launched.push_back("总额"); };
    windows.regionGoods = [&](const common::ModuleContext&) { launched.push_back("商品与区域"); };
    windows.addOn = [&](const common::ModuleContext&) { launched.push_back("附加"); };
    using K = commission::CommissionStatistics;

    // Without tc.ini the commission statistics are closed and the add-on statistics open.
    for (const char* value : {"", "3"}) {
        // The first pass skips the write, because it tests a missing file and not a file with an
        // empty value.
        if (*value) scheme(value);
        rt::DialogScript script;
        commission::openCommissionStatistics(ctx, K::Commission);
        commission::openCommissionStatistics(ctx, K::AddOn);
        // Without a file just the commission statistics are refused, giving one box, and the
        // add-on slot runs. Under "3" both calls are refused, giving two boxes. Over both passes
        // the add-on is therefore launched once.
        const size_t boxes = *value ? 2u : 1u;
        ASSERT_EQ(script.shown().size(), boxes) << value;
        for (const auto& box : script.shown()) {
            EXPECT_EQ(box.text, "提成已经关闭，如果需要，请从提成设置中打开。");
            EXPECT_EQ(box.title, "提示");
            EXPECT_EQ(box.icon, rt::kIconQuestion);
        }
    }
    EXPECT_EQ(launched, (std::vector<std::string>{"附加"}));
    launched.clear();

    scheme("1");
    commission::openCommissionStatistics(ctx, K::Commission);
    scheme("2");
    commission::openCommissionStatistics(ctx, K::Commission);
    scheme("4");
    std::vector<std::string> offered;
    hook("WindowChooser", [&offered](QWidget* w) {
        for (const char* b : {"选择按钮1", "选择按钮2"}) offered.push_back(rt::find<QPushButton>(w, b)->text().toStdString());
        drive::click(rt::find<QPushButton>(w, "选择按钮2"));
    });
    commission::openCommissionStatistics(ctx, K::Commission);
    // The add-on statistics go straight to their slot even under scheme "4"; the two captions
    // recorded above come from the commission call alone.
    commission::openCommissionStatistics(ctx, K::AddOn);
    EXPECT_EQ(offered, (std::vector<std::string>{"按销售总额统计", "按商品与区域统计"}));
    // In order: scheme "1", scheme "2", the second chooser button under "4", then the add-on. The
    // region and goods slot thus appears twice in a row.
    EXPECT_EQ(launched, (std::vector<std::string>{"总额", "商品与区域", "商品与区域", "附加"}));

    // The add-on slot holds its window.
    commission::restoreCommissionStatisticsWindows();
    hook("AddOnStatsWindow");
    commission::openCommissionStatistics(ctx, K::AddOn);
    EXPECT_EQ(opened.back(), "AddOnStatsWindow");
}

TEST_F(CommissionWindows, TheTierWindowSavesTheGridAndShowsTheStoredNumbers) {
    make(commission::salesTierTable());
    ASSERT_TRUE(commission::saveSalesTiers(session, "tck", kPassword, {{0, 2000, 0.02}}).ok);
    commission::CommissionModule module(ctx);
    commission::SalesTotalCommissionWindow w(module);
    // Grid row 0 is the heading, so stored tiers start at row 1. The later comparisons pass 1 to
    // gridRows to leave the heading out.
    EXPECT_EQ(gridRows(w.grid()), (Rows{{"最低销售金额>（元）", "最高销售金额≤（元）", "提成比例"}, {"0", "2000", "0.02"}}));
    {
        rt::DialogScript script;
        // No data row has been chosen yet, so the window asks for one and removes nothing. The row
        // added next therefore lands at row 2, below the stored tier.
        w.deleteRow();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择删除行"}));
    }
    drive::click(&w, "添加行");
    w.grid().setRowTexts(2, {"2000", "8000", "0.030"});
    // This row is left blank on purpose: the save turns its empty cells into zeros.
    drive::click(&w, "添加行");
    {
        rt::DialogScript script;
        drive::click(&w, "保存");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"完成"}));
    }
    // After a save the grid shows the numbers as stored, not as typed: "0.030" becomes "0.03" and
    // the blank row becomes three zeros.
    EXPECT_EQ(gridRows(w.grid(), 1), (Rows{{"0", "2000", "0.02"}, {"2000", "8000", "0.03"}, {"0", "0", "0"}}));
    // Rows move up after a deletion, so the order counts. Removing row 1 leaves the 2000 tier at 1
    // and the zero row at 2; removing 2 and then 1 empties the grid.
    w.grid().setCursor(1, 0);
    w.deleteRow();
    w.grid().setCursor(2, 0);
    w.deleteRow();
    w.grid().setCursor(1, 0);
    w.deleteRow();
    rt::DialogScript script;
    drive::click(&w, "保存");
    // Saving an empty grid is a valid save that clears the stored tiers, not one that is skipped.
    EXPECT_TRUE(commission::loadCommissionTiers(session, "tck", kPassword).empty());
}

TEST_F(CommissionWindows, AFailedTierSaveSaysSoAndKeepsWhatWasTyped) {
    makeNarrow(commission::salesTierTable(), {rt::Value(5.0)});
    // Taken before the window exists, so the comparison after the failed save covers the table's
    // whole contents.
    const auto before = records(commission::salesTierTable());
    commission::CommissionModule module(ctx);
    commission::SalesTotalCommissionWindow w(module);
    w.addRow();
    // A new row is appended at the end, so the last index finds it however many rows were loaded.
    w.grid().setRowTexts(w.grid().rowCount() - 1, {"1", "2", "0.5"});
    rt::DialogScript script;
    EXPECT_FALSE(w.save());
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存失败！"}));
    EXPECT_EQ(records(commission::salesTierTable()), before);
    EXPECT_EQ(w.grid().text(w.grid().rowCount() - 1, 2), "0.5");
}

// Closing a commission window over a changed grid asks first; as loaded, or saved, it closes
// without a question. A ratio still in its cell's editor counts as typed.
TEST_F(CommissionWindows, ClosingOverAnUnsavedGridAsksFirst) {
    roster({"张三", "李四"});
    make(commission::commissionPersonTable());
    // One person is stored beforehand, so adding 张三 later gives three grid rows: the heading, 李四
    // and 张三.
    add(commission::commissionPersonTable(), std::vector<commission::CommissionPersonRecord>{{"李四", "执行总额提成标准"}});
    make(commission::salesTierTable());
    ASSERT_TRUE(commission::saveSalesTiers(session, "tck", kPassword, {{0, 2000, 0.02}}).ok);
    make(commission::addOnRatioTable());
    make(commission::addOnLinkTable());
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnLinkTable().programPath(), kPassword,
                                          {{"甲店", "李四", "固定比例"}}).ok);
    commission::CommissionModule module(ctx);

    using Persons = commission::CommissionPersonWindow;
    using Tiers = commission::SalesTotalCommissionWindow;
    using AddOns = commission::BusinessAddOnWindow;
    // Reads the tiers back from the table rather than from the grid, so an edit that was typed but
    // not saved does not show up here.
    const auto tiersStored = [&] {
        Rows rows;
        for (const auto& t : commission::loadCommissionTiers(session, "tck", kPassword)) rows.push_back(commission::tierTexts(t));
        return testsupport::joinedRows(rows);
    };
    const auto saveTiers = [](rt::Window& w) { drive::click(&w, "保存"); };
    // Builds a check for one ratio. The returned lambda keeps the pointer, not the text, so it
    // must be given a string that lives on, such as a literal.
    const auto tierShows = [](const char* ratio) {
        return [ratio](rt::Window& w) { return static_cast<Tiers&>(w).grid().text(1, 2) == ratio; };
    };
    // Each subject gives a name, how to open the window, how to change it, how to save, how to
    // read what is stored, and how to tell that the change is still on screen. The shared helper
    // runs the same closing checks over them all.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"提成人管理", [&] { return std::make_unique<Persons>(module); },
         [](rt::Window& w) {
             auto& p = static_cast<Persons&>(w);
             p.roster().setCurrent(0);
             p.toolbar().click(0);
         },
         [](rt::Window& w) { static_cast<Persons&>(w).toolbar().click(2); },
         [&] {
             Rows rows;
             for (const auto& p : commission::commissionPersons(session, "rsk", kPassword)) rows.push_back({p.name, p.standard});
             return testsupport::joinedRows(rows);
         },
         [](rt::Window& w) { return static_cast<Persons&>(w).grid().rowCount() == 3; }},
        {"tiers typed", [&] { return std::make_unique<Tiers>(module); },
         [](rt::Window& w) {
             ASSERT_TRUE(drive::waitForActive(&w));
             drive::typeIntoCell(&static_cast<Tiers&>(w).grid(), 1, 2, "0.05");
         },
         saveTiers, tiersStored, tierShows("0.05")},
        {"tiers still in the editor", [&] { return std::make_unique<Tiers>(module); },
         [](rt::Window& w) {
             // Simulated keys go to the focused widget, so the window must be active before the
             // grid takes the focus.
             ASSERT_TRUE(drive::waitForActive(&w));
             rt::Grid& g = static_cast<Tiers&>(w).grid();
             g.setFocus();
             g.setCursor(1, 2);
             // The first key reaches the grid and opens the cell's editor, which then has the
             // focus; the rest must go to that editor. No key ends the editing, so "0.07" is not
             // yet in the cell when the save or close comes.
             QTest::keyClicks(&g, "0");
             QTest::keyClicks(QApplication::focusWidget(), ".07");
         },
         saveTiers, tiersStored, tierShows("0.07")},
        {"业务附加管理", [&] { return std::make_unique<AddOns>(module); },
         [](rt::Window& w) { static_cast<AddOns&>(w).linkGrid().setText(1, 2, "分段比例"); },
         [](rt::Window& w) { static_cast<AddOns&>(w).linkToolbar().click(2); },
         [&] {
             return testsupport::joinedRows(
                 commission::loadTableRows(session, commission::addOnLinkTable().programPath(), kPassword));
         },
         [](rt::Window& w) { return static_cast<AddOns&>(w).linkGrid().text(1, 2) == "分段比例"; }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

// A persons table that is there but cannot be read is said once when the window opens, and its
// 保存 is refused: the empty grid is no list without persons.
TEST_F(CommissionWindows, ThePersonWindowNamesADamagedPersonsTableAndSavesNothingOverIt) {
    roster({"张三"});
    make(commission::commissionPersonTable());
    add(commission::commissionPersonTable(), std::vector<commission::CommissionPersonRecord>{{"张三", ""}});
    const std::string file = commission::commissionPersonTable().programPath();
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // Tables opened earlier are released before their file is damaged, so the window has to
        // read the damaged file itself.
        session.closeAll();
        const testsupport::DamagedTableFile damaged(file, damage, kPassword);
        commission::CommissionModule module(ctx);
        rt::DialogScript script;
        {
            commission::CommissionPersonWindow w(module);
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(file)});
            // One row means the heading alone: no person could be read.
            EXPECT_EQ(w.grid().rowCount(), 1);
            w.toolbar().click(2);
            EXPECT_EQ(script.shownTexts().size(), 2u);
        }
        // The module's tables are closed before the comparison, so that it sees the file in its
        // final state.
        module.session.closeAll();
        EXPECT_TRUE(damaged.untouched());
    }
}

TEST_F(CommissionWindows, ThePersonWindowAddsRosterNamesOnceAndSavesThem) {
    roster({"张三", "李四", "王五"});
    make(commission::commissionPersonTable());
    add(commission::commissionPersonTable(), std::vector<commission::CommissionPersonRecord>{{"李四", "执行总额提成标准"}});
    commission::CommissionModule module(ctx);
    commission::CommissionPersonWindow w(module);
    EXPECT_EQ(w.roster().items(), (std::vector<std::string>{"张三", "李四", "王五"}));
    EXPECT_EQ(gridRows(w.grid()), (Rows{{"姓名", "提成方案"}, {"李四", "执行总额提成标准"}}));
    {
        rt::DialogScript script;
        w.toolbar().click(0);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请从花名册中选择人名。"}));
    }
    // 张三 is new and is appended as row 2. 李四 already stands in row 1, so the second click adds
    // nothing and moves the cursor to that row: three rows, cursor at 1.
    w.roster().setCurrent(0);
    w.toolbar().click(0);
    w.roster().setCurrent(1);
    w.toolbar().click(0);
    EXPECT_EQ(w.grid().rowCount(), 3);
    EXPECT_EQ(w.grid().cursorRow(), 1);
    w.grid().setText(2, 1, "执行分区分商品标准");
    rt::DialogScript script;
    w.toolbar().click(2);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功！"}));
    // Persons are stored in grid order, the loaded 李四 before the added 张三, not in roster order.
    EXPECT_EQ(commission::commissionPersons(session, "rsk", kPassword),
              (std::vector<commission::CommissionPersonRecord>{{"李四", "执行总额提成标准"}, {"张三", "执行分区分商品标准"}}));
}

TEST_F(CommissionWindows, TheAddOnWindowKeepsItsStartingRowsLabelsNewTiersAndAddsImportedCustomersOnce) {
    roster({"张三", "李四"});
    make(commission::commissionPersonTable());
    make(commission::addOnRatioTable());
    make(commission::addOnLinkTable());
    addOnCustomers({"甲店", "乙店"});

    commission::CommissionModule module(ctx);
    commission::BusinessAddOnWindow w(module);
    // With no person stored the person drop-down offers the whole roster.
    EXPECT_EQ(w.persons(), (std::vector<std::string>{"张三", "李四"}));
    // Two starting rows stand at 2 and 3, 固定比例 and 分段比例1. The save below stores exactly these two
    // although their cells are blank, and none of the rows above them.
    EXPECT_EQ(w.ratioGrid().rowCount(), 4);
    EXPECT_EQ(w.ratioGrid().backColor(3, 0), 0x00D8D8);
    EXPECT_EQ(w.ratioGrid().backColor(2, 1), 0xC0C0C0);
    {
        rt::DialogScript script;
        w.ratioToolbar().click(2);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功！"}));
    }
    EXPECT_EQ(commission::loadTableRows(session, commission::addOnRatioTable().programPath(), kPassword),
              (commission::TextRows{{"固定比例", "", "", "", ""}, {"分段比例1", "", "", "", ""}}));

    // The two new tiers go to rows 4 and 5, labelled 分段比例2 and 分段比例3.
    for (int i = 0; i < 2; ++i) w.ratioToolbar().click(0);
    EXPECT_EQ(w.ratioGrid().text(5, 0), "分段比例3");
    // Deleting is tried on both starting rows and must do nothing, so the count stays at six.
    for (int row : {2, 3}) {
        w.ratioGrid().setCursor(row, 1);
        w.ratioToolbar().click(1);
    }
    EXPECT_EQ(w.ratioGrid().rowCount(), 6);
    // An added tier can be deleted. The next one then lands in row 5 again and is labelled 分段比例3
    // by its place, not 分段比例4 as a count of all tiers ever added would give.
    w.ratioGrid().setCursor(4, 1);
    w.ratioToolbar().click(1);
    w.ratioToolbar().click(0);
    EXPECT_EQ(w.ratioGrid().text(5, 0), "分段比例3");
    EXPECT_EQ(w.ratioGrid().backColor(5, 3), 0xC0C0C0);

    w.linkToolbar().click(0);
    w.linkGrid().setText(1, 0, "甲店");
    w.linkToolbar().click(4);
    // The window is never shown in this test, so isVisible would be false; isVisibleTo asks
    // whether the panel would show along with its window.
    EXPECT_TRUE(w.batchPanel().isVisibleTo(&w));
    EXPECT_EQ(w.batchList().items(), (std::vector<std::string>{"甲店", "乙店"}));
    // Ticks 甲店 as well, which is already in the grid. Just 乙店 is added, and the ticks are cleared
    // afterwards.
    w.batchList().checkAll();
    drive::click(&w, "添加");
    EXPECT_EQ(gridRows(w.linkGrid(), 1), (Rows{{"甲店", "", ""}, {"乙店", "", ""}}));
    EXPECT_FALSE(w.batchList().checked(0));
    w.linkGrid().setText(2, 1, "李四");
    w.linkGrid().setText(2, 2, "分段比例");
    rt::DialogScript script;
    w.linkToolbar().click(2);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功！"}));
    // A link without person or standard is stored as well, so 甲店 comes back with two empty fields.
    EXPECT_EQ(commission::loadTableRows(session, commission::addOnLinkTable().programPath(), kPassword),
              (commission::TextRows{{"甲店", "", ""}, {"乙店", "李四", "分段比例"}}));
}

// A link the table refuses (its name goes into the held bills' texts) is told with the field and
// the character, not as a failure of the save, and the stored links stay as they were.
TEST_F(CommissionWindows, TheAddOnWindowSaysWhatARefusedLinkHolds) {
    roster({"张三"});
    make(commission::commissionPersonTable());
    make(commission::addOnRatioTable());
    make(commission::addOnLinkTable());
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnLinkTable().programPath(), kPassword,
                                          {{"甲店", "张三", "固定比例"}}).ok);
    const std::pair<std::string, std::string> cases[] = {
        {"张$三", "填写有误：附加对象名称不能含“$”"},
        {"甲\t店", "填写有误：附加对象名称不能含制表符"},
    };
    commission::CommissionModule module(ctx);
    commission::BusinessAddOnWindow w(module);
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(message);
        // Both cases overwrite the same cell of the stored link, so each refusal is for the name
        // just set and not for one left from before.
        w.linkGrid().setText(1, 0, name);
        rt::DialogScript script;
        w.linkToolbar().click(2);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{message});
    }
    EXPECT_EQ(commission::loadTableRows(session, commission::addOnLinkTable().programPath(), kPassword),
              (commission::TextRows{{"甲店", "张三", "固定比例"}}));
}

// A ratio or link table that is there but cannot be read is said once when the window opens, and
// its 保存 is refused: the starting rows are no stored ratios, and saving them would write over
// the table.
TEST_F(CommissionWindows, TheAddOnWindowNamesADamagedRatioOrLinkTableAndSavesNothingOverIt) {
    roster({"张三"});
    make(commission::addOnRatioTable());
    make(commission::addOnLinkTable());
    // Both tables get a readable row first. Each pass then damages one of them, so the single
    // message on opening must name that table and not the other.
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnLinkTable().programPath(), kPassword,
                                          {{"甲", "张三", "固定比例"}}).ok);
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnRatioTable().programPath(), kPassword,
                                          {{"固定比例", "", "", "0.8", "0.05"}}).ok);
    for (const bool links : {true, false})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            if (damage == testsupport::TableDamage::OtherFields) continue;  // read by position
            const common::TableDef& def = links ? commission::addOnLinkTable() : commission::addOnRatioTable();
            SCOPED_TRACE(def.file + " " + testsupport::tableDamageName(damage));
            session.closeAll();
            const testsupport::DamagedTableFile damaged(def.programPath(), damage, kPassword);
            const std::string message = common::damagedTableMessage(def.programPath());
            commission::CommissionModule module(ctx);
            rt::DialogScript script;
            {
                commission::BusinessAddOnWindow w(module);
                EXPECT_EQ(script.shownTexts(), std::vector<std::string>{message});
                (links ? w.linkToolbar() : w.ratioToolbar()).click(2);
                // The script spans opening and saving: the first entry comes from the opening, the
                // second is the same message given again as the refusal of the save.
                EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{message, message}));
            }
            module.session.closeAll();
            EXPECT_TRUE(damaged.untouched());
        }
}

}  // namespace
}  // namespace commissiontest
