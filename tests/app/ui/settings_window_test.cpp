// The general settings window: what each save group writes into the shop settings file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/settings_window.h"
#include "common/core/ini_keys.h"
#include "common/core/table_store.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/window.h"
#include "support/temp_dir.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"
#include "support/unsaved_close.h"

namespace {

// Drives the general settings window over a settings file in a temporary data root and compares
// the stored keys and the shown messages with what is expected. SetUp fills the context, open()
// builds and shows the window from it, click() presses one group's save button and hands back the
// dialog texts, and ini() reads a key back from the file. Stored values a test starts from must be
// written before open(), because the window loads them as it opens. The password "spw" has to be
// the same in the context and in each direct read or write of the file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        sc.commDbPassword = "tpw";
        sc.settingsMainDbPassword = "spw";
        sc.settingsLevel1TitleLayout = "颜色";
        sc.settingsLevel2TitleLayout = "尺码";
    }
    void TearDown() override {
        // Deleting through the QPointer is harmless when a test never called open() or the window
        // is already gone, since the pointer is then null. It goes before the data root is reset,
        // so the window never outlives the root it was opened on.
        delete window.data();
        rt::setDataRoot("");
    }
    void open() {
        window = new app::GeneralSettingsWindow(sc);
        window->show();
    }
    std::vector<std::string> click(const char* button) {
        rt::DialogScript script;
        // This group's save asks a yes or no question containing 完成, so an answer is scripted for
        // it; the other groups only show a message.
        if (std::string(button) == "其他设置按钮1") script.answerMessage(rt::kYes, "完成");
        drive::click(rt::find<QPushButton>(window, button), Qt::LeftButton);
        return script.shownTexts();
    }
    std::string ini(const std::string& section, const std::string& key) {
        return common::readIniKey(sc.iniPath(), "spw", section, key, "<none>");
    }
    template <class T>
    T* get(const char* name) {
        return rt::find<T>(window, name);
    }

    testsupport::TempDir root;
    app::SettingsContext sc;
    QPointer<app::GeneralSettingsWindow> window;
};

using Keys = std::vector<std::tuple<std::string, std::string, std::string>>;

TEST_F(SettingsTest, EachSaveWritesItsOwnGroupWithTheDefaultsOfAMissingFile) {
    open();
    const std::pair<const char*, Keys> groups[] = {
        {"零售设置按钮",
         {{"零售用户", "是否固定仓库", "是"}, {"零售用户", "仓库名称", "主仓库"}, {"零售用户", "仓库编号", "401"},
          {"采购用户", "是否固定仓库", "是"}, {"采购用户", "仓库名称", "主仓库"}, {"采购用户", "仓库编号", "401"}}},
        {"其他设置按钮",
         {{"采购控制", "直接入库", "是"}, {"仓库控制", "直接开单", "是"}, {"标题控制", "横向", "尺码"},
          {"标题控制", "纵向", "颜色"}, {"金额控制", "抹尾限额", "10000000"}, {"单据编号", "商品单据", "真"},
          {"默认形式", "销售", "1"}, {"默认形式", "采购", "0"}, {"默认形式", "仓储", "0"}}},
        {"其他设置按钮1", {{"金额控制", "货币名称", "元"}, {"金额控制", "货币比例", "1"}}},
        {"其他设置按钮2", {{"价格控制", "价格策略", "1"}}},
    };
    // Collects the keys of the groups saved so far, so each save is also checked for leaving the
    // earlier groups intact: 6 keys after the first button, then 15, 17 and 18.
    Keys written;
    for (const auto& [button, keys] : groups) {
        // Comparing the whole list also proves that the save showed exactly one dialog.
        EXPECT_EQ(click(button), std::vector<std::string>{"完成"}) << button;
        written.insert(written.end(), keys.begin(), keys.end());
        for (const auto& [section, key, value] : written) EXPECT_EQ(ini(section, key), value) << button << " " << key;
        // Nothing of a later group was written by an earlier one.
        if (std::string(button) == "零售设置按钮") {
            // The price strategy belongs to the last button, so it must still be absent after the
            // first.
            EXPECT_EQ(ini("价格控制", "价格策略"), "<none>");
        }
    }
    EXPECT_EQ(get<QCheckBox>("直接入库选择框")->text().toStdString(), "可");
}

// A parameter name or currency name holding what its key refuses is named with the character and
// nothing is written; a limit or ratio typed in full-width digits is stored as the number it reads.
TEST_F(SettingsTest, RefusedNamesSayWhyAndNumbersAreStoredPlain) {
    open();
    get<QLineEdit>("横向编辑框")->setText(QString::fromUtf8("尺\t码"));
    EXPECT_EQ(click("其他设置按钮"), std::vector<std::string>{"填写有误：仓库表格横向参数命名不能含制表符"});
    // The refusal comes before any write: the key is still missing, not stored empty.
    EXPECT_EQ(ini("标题控制", "横向"), "<none>");
    get<QLineEdit>("横向编辑框")->setText(QString::fromUtf8("尺码"));
    get<QLineEdit>("抹尾框")->setText(QString::fromUtf8("１００"));
    EXPECT_EQ(click("其他设置按钮"), std::vector<std::string>{"完成"});
    EXPECT_EQ(ini("金额控制", "抹尾限额"), "100");

    auto* grid = get<rt::Grid>("货币表格");
    // Row 0 is the header, so three rows leave room for two currencies.
    grid->setRowCount(3);
    grid->setText(1, 0, "元");
    grid->setText(1, 1, "1");
    grid->setText(2, 0, "美\t元");
    grid->setText(2, 1, "７．２");
    {
        // The refusal comes ahead of the yes or no question, so no answer is scripted here, as
        // click() would do for this button.
        rt::DialogScript script;
        drive::click(get<QPushButton>("其他设置按钮1"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：货币名称不能含制表符"});
    }
    // Row 1 is valid, yet it is not stored either: one bad row holds back the whole list.
    EXPECT_EQ(ini("金额控制", "货币名称"), "<none>");
    grid->setText(2, 0, "美元");
    EXPECT_EQ(click("其他设置按钮1"), std::vector<std::string>{"完成"});
    // Names and ratios are two lists joined with "|" and matched by position, so 美元 in second
    // place goes with 7.2, typed in full-width digits.
    EXPECT_EQ(ini("金额控制", "货币名称"), "元|美元");
    EXPECT_EQ(ini("金额控制", "货币比例"), "1|7.2");
}

TEST_F(SettingsTest, AnEmptyCurrencyGridSavesTheYuan) {
    ASSERT_TRUE(common::writeIniKey(sc.iniPath(), "spw", "金额控制", "货币名称", "元|美元"));
    ASSERT_TRUE(common::writeIniKey(sc.iniPath(), "spw", "金额控制", "货币比例", "1|7.1"));
    open();
    auto* grid = get<rt::Grid>("货币表格");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->text(2, 1), "7.1");
    // The cursor goes to row 1 both times: once the first currency is deleted, the second moves up
    // from row 2 to row 1.
    for (int i = 0; i < 2; ++i) {
        grid->setCursor(1, 0);
        drive::click(get<QPushButton>("按钮11"), Qt::LeftButton);
    }
    grid->setCursor(0, 0);  // the header is not a currency
    drive::click(get<QPushButton>("按钮11"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 1);
    click("其他设置按钮1");
    // With only the header left, the save falls back to 元 at ratio 1 and overwrites the stored
    // pair of lists.
    EXPECT_EQ(ini("金额控制", "货币名称"), "元");
    EXPECT_EQ(ini("金额控制", "货币比例"), "1");
}

TEST_F(SettingsTest, UncheckingTheFixedWarehouseKeepsTheStoredNameAndCode) {
    ASSERT_TRUE(common::writeIniKey(sc.iniPath(), "spw", "零售用户", "仓库名称", "二号库"));
    open();
    // With no stored flag the box opens checked, so this click unchecks it.
    get<QCheckBox>("确定仓库选择框")->click();
    EXPECT_EQ(get<rt::ComboBox>("仓库名称组合框")->text(), "");
    click("零售设置按钮");
    EXPECT_EQ(ini("零售用户", "是否固定仓库"), "否");
    // The emptied name box is not written over the stored name; only the flag changes.
    EXPECT_EQ(ini("零售用户", "仓库名称"), "二号库");

    // Checked again without a name: refused.
    get<QCheckBox>("确定仓库选择框")->click();
    // Checking the box again does not bring the name back, so the save is refused and the flag
    // stays 否 from the save before.
    EXPECT_EQ(click("零售设置按钮"), std::vector<std::string>{"必须选择零售时出货仓库名称"});
    EXPECT_EQ(ini("零售用户", "是否固定仓库"), "否");
}

// A fixed warehouse shows the name of the warehouse its code names, as the bills take it: a shop
// whose one warehouse is 总仓 sees 总仓, not the default name; a code no warehouse carries keeps the
// stored name.
TEST_F(SettingsTest, AFixedWarehouseShowsTheNameItsCodeGoesBy) {
    ASSERT_TRUE(rt::createFolder(root.file("spk")));
    rt::TableSession s;
    // The table must lie where the window looks for it under the data root, hence the table's own
    // program path.
    const std::string table = root.str() + "\\" + goods::warehouseTable().programPath();
    ASSERT_TRUE(s.createTable(table, goods::warehouseTable().fields));
    common::TableStore<goods::WarehouseRecord> store(s, table);
    ASSERT_TRUE(store.appendAll({{401, "总仓", ""}}));
    ASSERT_TRUE(s.open(table, ""));
    // The table is created and filled without a password and gets one last; it must equal
    // commDbPassword from SetUp.
    ASSERT_TRUE(s.setPassword("tpw"));
    s.closeAll();
    ASSERT_TRUE(common::writeIniKey(sc.iniPath(), "spw", "采购用户", "仓库名称", "二号库"));
    // No warehouse carries 402, while the retail side has nothing stored and falls to the default
    // code 401, which the table names 总仓.
    ASSERT_TRUE(common::writeIniKey(sc.iniPath(), "spw", "采购用户", "仓库编号", "402"));
    open();
    EXPECT_EQ(get<rt::ComboBox>("仓库名称组合框")->text(), "总仓");
    EXPECT_EQ(get<rt::ComboBox>("仓库编号组合框")->text(), "401");
    EXPECT_EQ(get<rt::ComboBox>("仓库名称组合框1")->text(), "二号库");
    EXPECT_EQ(get<rt::ComboBox>("仓库编号组合框1")->text(), "402");
    click("零售设置按钮");
    // One button saves both sides, so the looked-up name replaces the default for retail while
    // purchasing keeps its stored one.
    EXPECT_EQ(ini("零售用户", "仓库名称"), "总仓");
    EXPECT_EQ(ini("采购用户", "仓库名称"), "二号库");
}

TEST_F(SettingsTest, DefaultTypeIsTheFirstCheckedItem) {
    open();
    auto* sales = get<rt::CheckedListBox>("选择列表框1");
    EXPECT_TRUE(sales->checked(1));
    sales->setChecked(3, true);
    // Items 1 and 3 are both checked here, and the lower index wins.
    EXPECT_EQ(app::checkedItemIndex(*sales), "1");
    sales->setChecked(1, false);
    EXPECT_EQ(app::checkedItemIndex(*sales), "3");
    sales->setChecked(3, false);
    // With nothing checked the result is "0", not an empty text.
    EXPECT_EQ(app::checkedItemIndex(*sales), "0");
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndNeverAsDone) {
    open();
    // The folder is made after the window has loaded, so only the saves run into it.
    ASSERT_TRUE(rt::createFolder(sc.iniPath()));  // a folder where the file should be
    for (const char* button : {"零售设置按钮", "其他设置按钮", "其他设置按钮1", "其他设置按钮2"}) {
        rt::DialogScript script;
        drive::click(get<QPushButton>(button), Qt::LeftButton);
        // Stops the test here unless there is exactly one dialog, because the next lines index the
        // first.
        ASSERT_EQ(script.shown().size(), 1u) << button;
        EXPECT_NE(script.shown()[0].text, "完成") << button;
        EXPECT_EQ(script.shown()[0].icon, rt::kIconError) << button;
    }
}

TEST_F(SettingsTest, AnEmptyCaptionKeepsTheStoredOneAndStillSavesTheRest) {
    ASSERT_TRUE(common::writeIniKey(sc.iniPath(), "spw", "标题控制", "横向", "尺码"));
    open();
    get<QLineEdit>("横向编辑框")->clear();
    // The box opens checked, stored as 真, so one click turns it to 假 and changes its caption.
    get<QCheckBox>("单据编号方式")->click();
    EXPECT_EQ(get<QCheckBox>("单据编号方式")->text().toStdString(), "单据手工编号");
    EXPECT_EQ(click("其他设置按钮"), std::vector<std::string>{"完成"});
    EXPECT_EQ(ini("标题控制", "横向"), "尺码");
    EXPECT_EQ(ini("单据编号", "商品单据"), "假");
}

// Closing over a setting changed and not saved by its group's button asks first; as loaded, or
// saved, it closes without a question. The round-off limit is saved by either of its two groups.
TEST_F(SettingsTest, ClosingOverAnUnsavedSettingAsksFirst) {
    using W = app::GeneralSettingsWindow;
    // A file that does not exist yet reads as empty text, so the contents can be compared before
    // the first save too.
    const auto stored = [&] { return rt::readAll(sc.iniPath()).value_or(""); };
    const auto press = [](const char* button) {
        return [button](rt::Window& w) {
            rt::DialogScript script;
            if (std::string(button) == "其他设置按钮1") script.answerMessage(rt::kYes, "完成");  // it asks yes or no
            drive::click(rt::find<QPushButton>(&w, button), Qt::LeftButton);
        };
    };
    const auto roundOff = [](rt::Window& w) { return rt::find<QLineEdit>(&w, "抹尾框"); };
    const auto typeRoundOff = [&](const char* limit) {
        // The limit is captured by value because the parameter is gone once the outer lambda
        // returns; the rest is captured by reference and lives to the end of the test.
        return [&, limit](rt::Window& w) {
            // Typed keys would otherwise join the limit already in the box.
            roundOff(w)->clear();
            drive::type(roundOff(w), limit);
        };
    };
    const auto showsRoundOff = [&](const char* limit) {
        return [&, limit](rt::Window& w) { return roundOff(w)->text() == limit; };
    };
    // Each subject builds its own window, so the fixture's pointer stays null. They share one
    // settings file, which is why the two round-off subjects type different limits, 500 and 600: a
    // value already stored would count as no change.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"the fixed warehouse", [&] { return std::make_unique<W>(sc); },
         [](rt::Window& w) { rt::find<QCheckBox>(&w, "确定仓库选择框")->click(); }, press("零售设置按钮"), stored,
         [](rt::Window& w) { return !rt::find<QCheckBox>(&w, "确定仓库选择框")->isChecked(); }},
        {"a default document type", [&] { return std::make_unique<W>(sc); },
         [](rt::Window& w) { rt::find<rt::CheckedListBox>(&w, "选择列表框1")->setChecked(1, false); },
         press("其他设置按钮"), stored, {}},
        {"the round-off limit, saved with the document settings", [&] { return std::make_unique<W>(sc); },
         typeRoundOff("500"), press("其他设置按钮"), stored, showsRoundOff("500")},
        {"the round-off limit, saved with the currencies", [&] { return std::make_unique<W>(sc); },
         typeRoundOff("600"), press("其他设置按钮1"), stored, showsRoundOff("600")},
        {"a currency ratio", [&] { return std::make_unique<W>(sc); },
         [](rt::Window& w) { rt::find<rt::Grid>(&w, "货币表格")->setText(1, 1, "2"); }, press("其他设置按钮1"), stored,
         [](rt::Window& w) { return rt::find<rt::Grid>(&w, "货币表格")->text(1, 1) == "2"; }},
        {"the price strategy", [&] { return std::make_unique<W>(sc); },
         [](rt::Window& w) { rt::find<QRadioButton>(&w, "单选框2")->click(); }, press("其他设置按钮2"), stored,
         [](rt::Window& w) { return rt::find<QRadioButton>(&w, "单选框2")->isChecked(); }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

}  // namespace
