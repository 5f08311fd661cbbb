// The bill print settings window driven through its controls, over a small settings file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "printing/printing_windows.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/temp_dir.h"
#include "support/ui_drive.h"

namespace {

namespace fs = std::filesystem;

// Counts what the window asks of the bill window.
struct Calls {
    int captions = 0, discounts = 0, registered = 0, printed = 0, staff = 0;
    // Keeps each argument in call order, so one comparison checks both how often the call came and
    // with what value.
    std::vector<bool> firstColumn;
};

// The window takes ownership of this object, so a test can't rely on reaching it after the window
// is gone. It therefore counts into a Calls that belongs to the fixture and must outlive it.
class FakeBillWindow : public printing::BillWindowLink {
public:
    explicit FakeBillWindow(Calls& calls) : calls_(calls) {}
    void reloadHotkeyCaption() override { ++calls_.captions; }
    void reloadDiscountList() override { ++calls_.discounts; }
    void showFirstColumn(bool goodsCode) override { calls_.firstColumn.push_back(goodsCode); }
    void registerHotkeys() override { ++calls_.registered; }
    void printOpenBill() override { ++calls_.printed; }
    void openStaffPicker(QWidget*) override { ++calls_.staff; }

private:
    Calls& calls_;
};

class BillPrintSettingsWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Closing comes before deleting because the window does work on close, such as registering
        // the hotkeys, and that still needs the fixture's folder and counters. The pointer is null
        // when a test opened no window or the window has already been destroyed.
        if (window_) window_->close();
        delete window_.data();
    }
    // Group 1 opens the window for a sales bill and 2 for a purchase bill. Values the window
    // should load must be put into the file before this call. Call it once per test: a second call
    // would replace the only pointer TearDown has for deleting the window.
    printing::BillPrintSettingsWindow& open(int group = 1) {
        printing::BillPrintSettingsContext ctx;
        ctx.billDocFolder = dir.str();
        ctx.billGroup = group;
        ctx.billLevel1TitleLayout = "颜色";
        ctx.billLevel2TitleLayout = "尺码";
        window_ = new printing::BillPrintSettingsWindow(ctx, std::make_unique<FakeBillWindow>(calls));
        return *window_;
    }
    template <class T = QWidget>
    T* control(const char* name) {
        // A missing control is recorded under its name, but the expectation doesn't stop the test
        // and the caller still receives the null.
        T* w = rt::find<T>(window_.data(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::string read(const char* section, const char* key) const {
        // The fallback text sets an absent key apart from one stored empty.
        return rt::IniFile::read(dir.file("dycc.ini"), section, key, "<missing>");
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failed write
    // ends only this helper, not the test that called it.
    void put(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(rt::IniFile::write(dir.file("dycc.ini"), section, key, value));
    }
    // Compares as an empty string when the file doesn't exist, so tests that expect no file check
    // fs::exists instead.
    std::string bytes() const {
        std::ifstream in(dir.file("dycc.ini"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A click on item p of 选择列表框1 that leaves it ticked or not.
    void clickColumn(int p, bool ticked) {
        auto* list = control<rt::CheckedListBox>("选择列表框1");
        // The tick changes before the signal goes out, so a slot that reads the list on clickedAt
        // finds the new state.
        list->setChecked(p, ticked);
        emit list->clickedAt(p);
    }
    // The texts of the messages shown while `run` runs.
    template <class F>
    std::vector<rt::DialogRecord> shownBy(F run) {
        // The script has to exist before `run` starts, so that messages opened during it are
        // recorded. Each call makes a new one, and the records hold nothing from earlier clicks.
        rt::DialogScript script;
        run();
        return script.shown();
    }
    void press(const char* box, Qt::Key key) { drive::key(control<QLineEdit>(box), key); }

    testsupport::TempDir dir;
    Calls calls;
    QPointer<printing::BillPrintSettingsWindow> window_;
};

TEST_F(BillPrintSettingsWindowTest, PurchaseBillOpensOnItsStoredLayout) {
    // Both values differ from what the sales test sees in an empty folder (0、纵向 and 分页单选框), so the
    // checks below can pass only if the window loaded them.
    put("商品单据设置", "方向", "1");
    put("商品单据设置", "分页方式", "3");
    open(2);
    EXPECT_EQ(control<rt::ComboBox>("方向组合框")->text(), "1、横向");
    EXPECT_TRUE(control<QRadioButton>("整单单选框")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("分页单选框")->isChecked());
    EXPECT_EQ(control<rt::ComboBox>("纸张组合框")->text(), "2     #A4纸(210x297毫米)");
    EXPECT_EQ(control<rt::ComboBox>("纸张组合框")->count(), 131);
    // Positions 1 and 8 are the two entries with width 0 in this group's default widths, and a
    // width of 0 opens as an unticked column.
    auto* list = control<rt::CheckedListBox>("选择列表框1");
    for (int i = 0; i < printing::kPrintColumnCount; ++i)
        EXPECT_EQ(list->checked(i), i != 1 && i != 8) << printing::kPrintColumnItems[size_t(i)];
    EXPECT_FALSE(control<rt::TabControl>("高级页面框1")->isTabEnabled(5));
}

TEST_F(BillPrintSettingsWindowTest, SalesColumnsSaveAndAmountStaysPrinted) {
    open(1);
    EXPECT_EQ(control<rt::ComboBox>("方向组合框")->text(), "0、纵向");
    EXPECT_TRUE(control<QRadioButton>("分页单选框")->isChecked());
    // Positions 0, 1, 5, 7 and 9 stay ticked after this line and the next; the saved lists below
    // follow from these five.
    for (int p : {2, 3, 4, 6, 8, 10}) clickColumn(p, false);
    clickColumn(1, true);  // opened at 0: comes back with its re-check width
    EXPECT_EQ(control<rt::Grid>("高级表格2")->text(2, 0), "0.19");

    // The refusal has two parts: the message appears, and the tick that the click removed is put
    // back.
    auto shown = shownBy([&] { clickColumn(printing::kAmountColumn, false); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "金额必须打印");
    EXPECT_TRUE(control<rt::CheckedListBox>("选择列表框1")->checked(printing::kAmountColumn));

    shown = shownBy([&] { drive::click(control<QPushButton>("按钮7")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "完成保存");
    // The ticked positions 1, 5, 7 and 9 are stored one lower, as 0, 4, 6 and 8, and the leading 序
    // column as -1. 金额 is the fifth title, which gives the amount column 5. The widths keep all
    // eleven places, with 0 for each column left out, so an unticked column can be recognised when
    // the file is loaded.
    EXPECT_EQ(read("商品单据设置", "表格列号"), "-1&0&4&6&8");
    EXPECT_EQ(read("商品单据设置", "表格列标题"), "序&商品编号&数量&单价&金额");
    EXPECT_EQ(read("商品单据设置", "表格金额列号"), "5");
    EXPECT_EQ(read("商品单据设置", "表格宽度"), "0.05&0.19&0&0&0&0.08&0&0.1&0&0.11&0");

    auto* paper = control<rt::ComboBox>("纸张组合框");
    paper->setCurrent(99);
    ASSERT_EQ(paper->text(), "1086  205x90");
    shown = shownBy([&] { drive::click(control<QPushButton>("打印设置按钮")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "完成");
    // The stored pair is the paper code, taken from the start of the entry's text, and then the
    // entry's position in the list.
    EXPECT_EQ(read("商品单据设置", "纸张"), "1086&99");

    drive::click(control<QPushButton>("按钮3"));
    EXPECT_EQ(calls.printed, 1);
}

// With the file read-only every page's save says "保存失败" with the error icon and the file
// keeps its bytes.
TEST_F(BillPrintSettingsWindowTest, ReadOnlyFileFailsEverySave) {
    // The file has to exist before its permissions can be changed.
    put("商品单据设置", "行数", "6");
    fs::permissions(dir.file("dycc.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = bytes();
    open(1);
    // Row 0 holds no discount, so two rows make one entry. A valid entry makes sure that the
    // discount page fails on the file and not on its contents.
    control<rt::Grid>("高级表格3")->setRowCount(2);
    control<rt::Grid>("高级表格3")->setRowTexts(1, {"九折", "0.9"});
    // 按钮6 belongs here although it shows no message when it succeeds: its failure has to be
    // reported like the others.
    for (const char* button : {"按钮7", "打印设置按钮", "对账信息按钮", "对账信息按钮1", "小票设置按钮", "快捷设置按钮",
                               "按钮6", "快捷设置按钮1", "对账信息按钮3", "对账信息按钮2"}) {
        const auto shown = shownBy([&] { drive::click(control<QPushButton>(button)); });
        ASSERT_EQ(shown.size(), 1u) << button;
        EXPECT_EQ(shown[0].text, "保存失败") << button;
        EXPECT_EQ(shown[0].icon, rt::kIconError) << button;
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(calls.captions, 0) << "a failed save refreshed the bill window's caption line";
}

TEST_F(BillPrintSettingsWindowTest, RefusedBoxesAreNamed) {
    open(1);
    // The second character is the letter O, not a zero, so the text isn't a number.
    control<QLineEdit>("左框")->setText("1O");
    auto shown = shownBy([&] { drive::click(control<QPushButton>("打印设置按钮")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "填写有误：左边距");
    control<QLineEdit>("左框")->setText("120");
    // The shop texts are stored as one list joined with "|", so this address would come back as
    // two items and shift those after it.
    control<QLineEdit>("用户地址文框")->setText("东路|8号");
    shown = shownBy([&] { drive::click(control<QPushButton>("对账信息按钮1")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "填写有误：单位地址不能含“|”");
    EXPECT_FALSE(fs::exists(dir.file("dycc.ini")));
}

// Every page's save that meets a character its key refuses says which box and which character,
// and writes nothing.
TEST_F(BillPrintSettingsWindowTest, EveryPageNamesTheBoxAndCharacterItRefuses) {
    open(1);
    struct Case {
        const char* box;
        const char* text;
        const char* button;
        const char* message;
    };
    const Case cases[] = {
        {"用户名文框", "示例\n商店", "对账信息按钮1", "填写有误：单位名称不能含换行"},
        {"用户名文框", "示例\t商店", "对账信息按钮1", "填写有误：单位名称不能含制表符"},
        {"标题字体框", "黑体\t,18", "打印设置按钮", "填写有误：标题字体不能含制表符"},
        {"对账标题框", "对账\t信息", "对账信息按钮", "填写有误：信息标题不能含制表符"},
        {"小票标题", "购物\t小票", "小票设置按钮", "填写有误：标题不能含制表符"},
        {"编辑框1", "复\t核", "对账信息按钮2", "填写有误：名称不能含制表符"},
    };
    for (const Case& c : cases) {
        auto* box = control<QLineEdit>(c.box);
        const QString before = box->text();
        box->setText(QString::fromStdString(c.text));
        const auto shown = shownBy([&] { drive::click(control<QPushButton>(c.button)); });
        ASSERT_EQ(shown.size(), 1u) << c.box;
        EXPECT_EQ(shown[0].text, c.message) << c.box;
        // Puts the accepted text back, so that a later case using the same button isn't refused
        // because of this box.
        box->setText(before);
    }
    // A grid cell has no box of its own to name, so the message uses the column's name.
    auto* discounts = control<rt::Grid>("高级表格3");
    discounts->setRowCount(2);
    discounts->setRowTexts(1, {"特\t价", "0.8"});
    const auto shown = shownBy([&] { drive::click(control<QPushButton>("快捷设置按钮1")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "填写有误：名称不能含制表符");
    EXPECT_FALSE(fs::exists(dir.file("dycc.ini")));
}

TEST_F(BillPrintSettingsWindowTest, HotkeysAreCapturedAndSavedForTheBillWindow) {
    open(1);
    // Boxes 1 to 8 hold the first set of keys and the next eight the second, so 名框2 and 名框10 are
    // both the second key of their set.
    press("名框2", Qt::Key_F9);
    EXPECT_EQ(control<QLineEdit>("名框2")->text(), "F9");
    press("名框10", Qt::Key_Q);
    EXPECT_EQ(control<QLineEdit>("名框10")->text(), "Q") << "the key reached the box as typed text too";
    // A key without a code (a media key) leaves the box as it was.
    QKeyEvent media(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier);
    QCoreApplication::sendEvent(control<QLineEdit>("名框10"), &media);
    EXPECT_EQ(control<QLineEdit>("名框10")->text(), "Q");

    auto shown = shownBy([&] { drive::click(control<QPushButton>("快捷设置按钮")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "完成");
    EXPECT_EQ(read("商品单据快捷", "物流名"), "F1/F9/F3/F4/F5/F6/F7/F8");
    // Names and codes must change together at the same place. F1 to F8 are 112 to 119, so F9 is
    // 120; in the other set, Q is 81.
    EXPECT_EQ(read("商品单据快捷", "物流数"), "112/120/114/115/116/117/118/119");
    EXPECT_EQ(read("商品单据快捷", "明细数"), "112/81/114/115/116/117/118/119");
    EXPECT_EQ(calls.captions, 1);
    EXPECT_EQ(calls.registered, 0) << "the keys come back only when the window closes";

    // 名框3 already holds F3 in the same set. The two sets may share keys, as their defaults F1 to
    // F8 do, so only a repeat within one set is refused.
    press("名框1", Qt::Key_F3);
    const std::string saved = bytes();
    shown = shownBy([&] { drive::click(control<QPushButton>("快捷设置按钮")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "同一个窗口快捷键不能相同");
    EXPECT_EQ(bytes(), saved);

    // Restoring the defaults also saves them, for both sets and without a message. It clears the
    // clash left in 名框1 as well.
    shown = shownBy([&] { drive::click(control<QPushButton>("按钮6")); });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(control<QLineEdit>("名框1")->text(), "F1");
    EXPECT_EQ(control<QLineEdit>("名框10")->text(), "F2");
    for (const char* key : {"物流名", "明细名"}) EXPECT_EQ(read("商品单据快捷", key), "F1/F2/F3/F4/F5/F6/F7/F8");
    for (const char* key : {"物流数", "明细数"}) EXPECT_EQ(read("商品单据快捷", key), "112/113/114/115/116/117/118/119");

    window_->close();
    EXPECT_EQ(calls.registered, 1);
}

TEST_F(BillPrintSettingsWindowTest, DiscountsLayoutAndApproval) {
    open(1);
    auto* grid = control<rt::Grid>("高级表格3");
    EXPECT_EQ(grid->rowCount(), 12) << "the default list of eleven discounts";
    // Row 0 is the heading, so three rows leave room for two discounts, and the eleven defaults
    // made twelve rows.
    grid->setRowCount(3);
    grid->setRowTexts(1, {"九折", "0.9"});
    grid->setRowTexts(2, {"特价", "0.77"});
    auto shown = shownBy([&] { drive::click(control<QPushButton>("快捷设置按钮1")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "保存完成！");
    EXPECT_EQ(read("折扣", "名称"), "九折&特价");
    EXPECT_EQ(read("折扣", "折扣"), "0.9&0.77");
    EXPECT_EQ(calls.discounts, 1);
    // The name is refused for holding "&", the character that joins the stored names; "买&送" would
    // read back as two names against a single factor.
    grid->setRowTexts(2, {"买&送", "0.77"});
    shown = shownBy([&] { drive::click(control<QPushButton>("快捷设置按钮1")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "填写有误：名称不能含“&”");

    control<QLineEdit>("编辑框1")->setText("复核");
    control<rt::ComboBox>("组合框1")->setCurrent(4);
    shown = shownBy([&] { drive::click(control<QPushButton>("对账信息按钮2")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "完成");
    EXPECT_EQ(read("审核栏", "名称"), "复核");
    EXPECT_EQ(read("审核栏", "编号"), "4");

    drive::click(control<QPushButton>("设置经手按钮"));
    EXPECT_EQ(calls.staff, 1);

    // 显示货号 chosen and never saved still switches the open bill window when this one closes.
    EXPECT_TRUE(control<QRadioButton>("单选框1")->isChecked());
    control<QRadioButton>("单选框2")->setChecked(true);
    window_->close();
    // Comparing the whole vector also proves that the call came exactly once, on closing, and not
    // when the radio button changed.
    EXPECT_EQ(calls.firstColumn, std::vector<bool>{false});
    // An absent key would read as <missing>, so the 1 expected here is a value present in the
    // file.
    EXPECT_EQ(read("编号显示方式", "编号显示"), "1");
}

}  // namespace
