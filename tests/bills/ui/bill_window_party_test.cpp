// The bill window's party and header pickers, held-bill saves and the checkout entry, driven as
// an operator would: by the controls' names, with every dialog scripted.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "bills/bills_windows.h"
#include "runtime/ui/window.h"
#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/tables.h"
#include "common/core/table_def.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace billstest {
namespace {

// Opens a real bill window over small customer and level tables and checks what its handlers leave
// behind in the grids, the scripted dialogs and the held-bill table. A test opens the window for a
// document group, sets a list selection or a cell, and then calls the matching handler. The goods
// detail, checkout, posting and printing are replaced through the module's slots, mostly by
// lambdas that count their calls. What was saved is read back through a separate session, so the
// checks see the stored records and not the window's own state. Slots are therefore set before the
// command that uses them.
class BillWindowPickers : public BillsFixture {
protected:
    // K1 and K3 deliberately share the name 甲店, and their shortcuts jd and jd2 share the prefix
    // jd. Tests on duplicate names and on prefix search depend on that pair, while K2 is the
    // customer with a unique name. Changing these rows shifts expected discounts, list counts and
    // list positions below.
    void SetUp() override {
        BillsFixture::SetUp();
        addLevel("金卡", 0.8, 0.9);
        addLevel("普通", 1, 0.9);
        addFullCustomer("K1", "甲店", "金卡", "jd", "PF260301t2", 88.5);
        addFullCustomer("K2", "乙店", "普通", "yd", "", 0);
        addFullCustomer("K3", "甲店", "普通", "jd2", "", 0);
    }
    // The window goes first because it was built on module_, which belongs to the base fixture.
    // The slots are reached through a free function and so outlast the window; their lambdas
    // capture counters of the test body by reference, and a later test must not find them still
    // installed.
    void TearDown() override {
        window_.reset();
        bills::resetBillModuleSlots();
        BillsFixture::TearDown();
    }
    void addLevel(const std::string& name, double discount, double addOn) {
        partners::CustomerLevelRecord l;
        l.name = name;
        l.discount = rt::numberText(discount);
        l.addOnRatio = rt::numberText(addOn);
        l.points = "否";
        append(partners::customerLevelTable().programPath(),
               common::RecordCodec<partners::CustomerLevelRecord>::values(l));
    }
    void addFullCustomer(const std::string& code, const std::string& name, const std::string& level,
                         const std::string& shortcut, const std::string& lastBill, double credit) {
        partners::CustomerRecord c;
        c.code = code;
        c.name = name;
        c.level = level;
        c.shortcut = shortcut;
        c.lastBillNo = lastBill;
        c.credit = credit;
        append(partners::customerTable().programPath(), common::RecordCodec<partners::CustomerRecord>::values(c));
    }
    // Fills the module for the group before the window is constructed, since the constructor
    // already shows the group's first bill from it. A test that opens twice has to reset window_
    // itself: make_unique builds the new window before the assignment destroys the old one.
    bills::BillWindow& open(bills::BillGroup group) {
        fillModule(group);
        window_ = std::make_unique<bills::BillWindow>(module_);
        return *window_;
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    rt::ListBox& list(const char* name) { return *rt::find<rt::ListBox>(window_.get(), name); }
    std::string labelText(const char* name) { return rt::find<QLabel>(window_.get(), name)->text().toStdString(); }
    std::string boxText(const char* name) { return rt::find<QLineEdit>(window_.get(), name)->text().toStdString(); }
    void click(const char* name) { rt::find<QPushButton>(window_.get(), name)->click(); }
    // Returns the position of the nth match, counted from 0, or -1 when there are fewer. The &&
    // keeps nth from counting down on other texts: in A, B, A with nth = 1 the first A lowers nth
    // to 0, B leaves it, and the second A returns 2.
    int indexOf(rt::ListBox& l, const std::string& text, int nth = 0) {
        for (int i = 0; i < l.count(); ++i)
            if (l.itemText(i) == text && nth-- == 0) return i;
        return -1;
    }
    // The handler takes no argument, so the selection has to be set before it is called. A name
    // that is not listed gives position -1.
    void pickFromList(const std::string& name, int nth = 0) {
        rt::ListBox& parties = list("单位列表框");
        parties.setCurrent(indexOf(parties, name, nth));
        window_->onPartyListPick();
    }
    // Setting the text is enough to fill 变动列表框; the first match is then picked. With "jd" both K1
    // and K3 are listed and row 0 is K1, so a test that wants K3 cannot use this helper with that
    // prefix.
    void typeParty(const std::string& shortcut) {
        rt::find<QLineEdit>(window_.get(), "单位快捷框")->setText(QString::fromStdString(shortcut));
        list("变动列表框").setCurrent(0);
        window_->onChangeListPick();
    }
    // One complete line in 物流高级表.
    void addLine() {
        // The matrix row and column belong to a complete line: the checkout test empties the
        // column to make a line count as incomplete. The amount is written by hand as 1 × 10, so a
        // test that changes the quantity here must change the amount as well.
        rt::Grid& lines = grid("物流高级表");
        bills::BillLine l(bills::kBillLineColumnCount);
        l[bills::kColGoodsCode] = "G1";
        l[bills::kColGoodsName] = "茶杯";
        l[bills::kColColour] = "红";
        l[bills::kColSize] = "大";
        l[bills::kColMatrixRow] = "1";
        l[bills::kColMatrixCol] = "1";
        l[bills::kColQuantity] = l[bills::kColBaseQuantity] = "1";
        l[bills::kColUnitPrice] = "10";
        l[bills::kColAmount] = "10";
        // appendRow returns the index of the new row. Row 0 holds the headings, so the first line
        // added to an empty bill is row 1.
        lines.setRowTexts(lines.appendRow(), l);
    }
    // Reads the table through a session of its own and returns copies, so a result keeps its
    // values when the window saves again afterwards.
    std::vector<bills::HeldBillRecord> held(const std::string& folder = "xsk") {
        rt::TableSession s;
        common::TableStore<bills::HeldBillRecord> store(s, bills::heldBillTableIn(folder).programPath(), password_);
        return store.list();
    }

    std::unique_ptr<bills::BillWindow> window_;
};

TEST_F(BillWindowPickers, CustomerChosenEitherWayGivesTheSameAccountAndBoundedDiscount) {
    open(bills::BillGroup::Sales);
    grid("基本表").setText(2, 3, "甲店");  // the customer is the bill's associated person
    pickFromList("甲店");
    // The level's 0.8 times 1.1 gives 0.88, because the associated person set above is the chosen
    // customer.
    EXPECT_EQ(grid("窗底表").text(1, 3), "0.88");
    EXPECT_EQ(grid("查询表").text(0, 1), "K1");
    EXPECT_EQ(labelText("上次单据框"), "PF260301t2");
    EXPECT_EQ(labelText("已挂金额标签"), "88.5");

    // Two customers share the name: the second list entry is the second customer, by code.
    pickFromList("甲店", 1);
    EXPECT_EQ(grid("查询表").text(0, 1), "K3");
    EXPECT_EQ(grid("查询表").text(0, 3), "普通");
    // Without the factor of 1.1 the level's own 1 would give the same text. The associated person
    // is set again so that 1 × 1.1 = 1.1 really has to be cut back to 1.
    grid("基本表").setText(2, 3, "甲店");
    pickFromList("甲店", 1);
    EXPECT_EQ(grid("窗底表").text(1, 3), "1");  // level 1 × 1.1 stays at 1

    // K1 is reached by its shortcut now and must end with the same code and the same 0.88 as the
    // pick from the list, although K3 was the party just before.
    typeParty("jd");
    EXPECT_EQ(grid("基本表").text(1, 1), "甲店");
    EXPECT_EQ(grid("查询表").text(0, 1), "K1");
    EXPECT_EQ(grid("窗底表").text(1, 3), "0.88");
    EXPECT_TRUE(list("变动列表框").isHidden());
}

TEST_F(BillWindowPickers, TypeAheadListsShortcutPrefixesWithTheirCodes) {
    open(bills::BillGroup::Sales);
    // No pick follows: the change of text alone fills the list. "jd" matches jd and jd2 but not
    // yd, which leaves two entries.
    rt::find<QLineEdit>(window_.get(), "单位快捷框")->setText("jd");
    rt::ListBox& found = list("变动列表框");
    ASSERT_EQ(found.count(), 2);
    // Both entries belong to customers named 甲店, so the code kept as item data is what tells them
    // apart.
    EXPECT_EQ(found.itemData(0), "K1");
    EXPECT_EQ(found.itemData(1), "K3");
    // 变动列表框 also serves the handler button, so the window keeps a mode saying what the list
    // currently holds. A pick is made through the same onChangeListPick in both cases.
    EXPECT_EQ(window_->changeListMode(), 1);
}

TEST_F(BillWindowPickers, PartyButtonTogglesTheListExceptOnRetail) {
    open(bills::BillGroup::Sales);
    click("单位按钮");
    // isHidden is asked instead of isVisible because the bill window is never shown here. Qt
    // reports a child of an unshown window as not visible even when it was not hidden itself.
    EXPECT_FALSE(list("单位列表框").isHidden());
    click("单位按钮");
    EXPECT_TRUE(list("单位列表框").isHidden());
    rt::ListBox& types = list("单据类型框");
    // The type is looked up by its text, and the pick handler is then called to put it into
    // effect. Setting the selection is just the first half of choosing a type.
    types.setCurrent(indexOf(types, "商品零售"));
    window_->onBillTypePick();
    click("单位按钮");
    EXPECT_TRUE(list("单位列表框").isHidden());
    // A retail customer can still be typed.
    typeParty("yd");
    EXPECT_EQ(grid("查询表").text(0, 1), "K2");
}

TEST_F(BillWindowPickers, HandlerListRefusedWhileCommissionIsClosed) {
    open(bills::BillGroup::Sales);
    // Written after the window was opened, so the button has to read the scheme when it is clicked
    // and not rely on a value taken at start-up.
    ASSERT_TRUE(rt::IniFile::write("tck\\tc.ini", "tcfa", "xzfa", "3"));
    rt::DialogScript script;
    click("经手按钮");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"提成已关闭，请到提成设置中打开！"});
    EXPECT_TRUE(list("变动列表框").isHidden());
}

// Both schemes together look the region ratios up, so the customer comes first as under "2".
TEST_F(BillWindowPickers, HandlerListWaitsForTheCustomerUnderEitherSchemeWithRegionRatios) {
    open(bills::BillGroup::Sales);
    // No customer is picked before either pass, which is the condition for the refusal. The script
    // is created inside the loop, so its list of shown texts holds the message of one scheme only.
    for (const char* scheme : {"2", "4"}) {
        ASSERT_TRUE(rt::IniFile::write("tck\\tc.ini", "tcfa", "xzfa", scheme));
        rt::DialogScript script;
        click("经手按钮");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"要确保提成准确，必须首先选择销售单位"}) << scheme;
        EXPECT_TRUE(list("变动列表框").isHidden());
    }
}

TEST_F(BillWindowPickers, HandlerChoiceAndClearing) {
    makeTable(bills::commissionPersonTable());
    // The person is stored before the window opens. The list then has two entries, the person at 0
    // and the clearing entry 清空本栏 after it at 1.
    append(bills::commissionPersonTable().programPath(), {rt::Value("王五")});
    open(bills::BillGroup::Sales);
    click("经手按钮");
    rt::ListBox& change = list("变动列表框");
    ASSERT_EQ(change.count(), 2);
    EXPECT_EQ(change.itemText(1), "清空本栏");
    change.setCurrent(0);
    window_->onChangeListPick();
    EXPECT_EQ(grid("基本表").text(1, 3), "王五");
    // The list has to be opened again, since the first pick finished with it. Choosing the
    // clearing entry empties the cell instead of writing its own text there.
    click("经手按钮");
    change.setCurrent(1);
    window_->onChangeListPick();
    EXPECT_EQ(grid("基本表").text(1, 3), "");
    EXPECT_EQ(grid("窗底表").text(1, 3), "1");
}

// A person stored before the persons' table refused "$" ("张$三" would make the held bill's
// header thirteen fields: 提成人 "张", 制单人 "三", and every field after them one place on) is
// refused when picked, as a typed one is, and the held bill keeps its header. A value that reaches
// the header by another road is refused by the held bill's writer itself.
TEST_F(BillWindowPickers, APickedPersonHoldingASeparatorIsRefusedAndTheHeldBillKept) {
    makeTable(bills::commissionPersonTable());
    // Written as an earlier version stored it, past the table's check.
    rt::declareTextCheck(bills::commissionPersonTable().file, {});
    append(bills::commissionPersonTable().programPath(), {rt::Value("张$三")});
    // Defines the table anew once the bad row is stored, so the steps that follow run with the
    // table's regular definition in place.
    common::defineTable(bills::commissionPersonTable());
    // An empty slot lets the goods detail command save the header and return at once, which leaves
    // one held bill to compare against later.
    bills::billModuleSlots().openGoodsDetail = [](bills::BillWindow&) {};
    open(bills::BillGroup::Sales);
    pickFromList("乙店");
    window_->onBillToolbar(bills::BillWindow::kGoodsDetail);
    ASSERT_EQ(held().size(), 1u);
    // Taken as a copy on purpose. held() returns a temporary vector, and a reference to its
    // element would dangle after this line.
    const bills::HeldBillRecord before = held()[0];
    // Twelve fields is the intact header; a "$" inside a person's name would split one field in
    // two and make it thirteen.
    ASSERT_EQ(bills::headerTextFields(before.header).size(), 12u);

    click("经手按钮");
    rt::ListBox& change = list("变动列表框");
    ASSERT_EQ(change.itemText(0), "张$三");
    {
        rt::DialogScript script;
        change.setCurrent(0);
        window_->onChangeListPick();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：提成人不能含“$”"});
    }
    EXPECT_EQ(grid("基本表").text(1, 3), "");
    EXPECT_TRUE(change.isHidden());

    // A line is added so that the attempted save has new content to write. Unchanged content
    // afterwards then shows that the refusal stops the whole record and not just its header.
    addLine();
    // Writes the name straight into the cell, past the picker's own check, so the save command has
    // to refuse it.
    grid("基本表").setText(1, 3, "张$三");
    {
        rt::DialogScript script;
        window_->onBillToolbar(bills::BillWindow::kModify);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：提成人不能含“$”"});
    }
    const bills::HeldBillRecord after = held()[0];
    EXPECT_EQ(after.header, before.header);
    EXPECT_EQ(after.content, before.content);
    EXPECT_EQ(after.number, before.number);
}

TEST_F(BillWindowPickers, FirstDetailHoldsTheHeaderAndARestartReopensIt) {
    // Counted by reference from the slot; the reference stays valid because the command runs
    // within this test body.
    int detailOpened = 0;
    bills::billModuleSlots().openGoodsDetail = [&](bills::BillWindow&) { ++detailOpened; };
    open(bills::BillGroup::Sales);
    pickFromList("乙店");
    window_->onBillToolbar(bills::BillWindow::kGoodsDetail);
    ASSERT_EQ(detailOpened, 1);
    const auto bills1 = held();
    ASSERT_EQ(bills1.size(), 1u);
    const std::string number = bills1[0].number;
    // For a number such as PF260315t1 the first two characters are PF and the last two t1. The
    // middle is left unchecked, so the test does not depend on the day it runs.
    EXPECT_EQ(number.substr(0, 2), "PF");
    EXPECT_EQ(number.substr(number.size() - 2), "t1");
    EXPECT_EQ(bills1[0].state, 0);
    // The first detail command stores the header alone. Content follows with the save command
    // further down, once a line exists.
    EXPECT_EQ(bills1[0].content, "");
    EXPECT_EQ(bills1[0].header, window_->billHeaderToText());
    EXPECT_EQ(boxText("正在编辑单据框"), number);
    EXPECT_EQ(grid("基本表").text(0, 3), number);
    // The detail window gave nothing back: the header works again.
    EXPECT_TRUE(rt::find<QPushButton>(window_.get(), "单位按钮")->isEnabled());

    addLine();
    {
        rt::DialogScript script;
        window_->onBillToolbar(bills::BillWindow::kModify);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"修改成功"});
    }
    EXPECT_FALSE(held()[0].content.empty());

    // Imitates a restart: the window is destroyed, the session closed and the module's state
    // blanked. Whatever the next window shows has to come from the stored record, and the old
    // window must be gone before the new one is built.
    window_.reset();
    module_.session.closeAll();
    module_.state = {};
    open(bills::BillGroup::Sales);
    EXPECT_EQ(boxText("正在编辑单据框"), number);
    EXPECT_EQ(module_.state.currentBillType, bills::kWholesale);
    EXPECT_EQ(grid("基本表").text(1, 1), "乙店");
    EXPECT_EQ(grid("查询表").text(0, 1), "K2");
    // The heading row and the one saved line.
    EXPECT_EQ(grid("物流高级表").rowCount(), 2);
}

TEST_F(BillWindowPickers, CancelledDeleteKeepsTheHeldBill) {
    bills::billModuleSlots().openGoodsDetail = [](bills::BillWindow&) {};
    open(bills::BillGroup::Sales);
    window_->onBillToolbar(bills::BillWindow::kGoodsDetail);
    ASSERT_EQ(held().size(), 1u);
    const std::string party = grid("基本表").text(1, 1);
    {
        rt::DialogScript script;
        // The script matches on part of a message: the dialog's full text is 即将删除单据，请确认, as the
        // confirmed delete below shows.
        script.answerMessage(rt::kCancel, "即将删除单据");
        EXPECT_FALSE(window_->deleteBill(boxText("正在编辑单据框")));
    }
    EXPECT_EQ(held().size(), 1u);
    EXPECT_EQ(grid("基本表").text(1, 1), party);
    // The held bill is listed in the history panel too; a confirmed delete takes it from there.
    auto* history = rt::find<rt::CheckedListBox>(window_.get(), "历史单据组合框");
    // A second, unrelated number shows that the delete takes out its own entry and does not clear
    // the panel.
    history->add("XX000000t9");
    history->add(boxText("正在编辑单据框"));
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "即将删除单据");
    EXPECT_TRUE(window_->deleteBill(boxText("正在编辑单据框")));
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"即将删除单据，请确认", "处理成功"}));
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(history->items(), std::vector<std::string>{"XX000000t9"});
}

TEST_F(BillWindowPickers, CheckoutChecksTypeAndLinesThenRoutesTheBill) {
    int checkouts = 0, postings = 0;
    bills::billModuleSlots().openCheckout = [&](bills::BillWindow&) { ++checkouts; };
    bills::billModuleSlots().postBill = [&](bills::BillWindow&) { ++postings; };
    open(bills::BillGroup::Sales);
    addLine();
    // One complete line is present, so the empty type cell is what stops the checkout.
    grid("基本表").setText(0, 1, "");
    {
        rt::DialogScript script;
        window_->startCheckout();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择单据类型"});
    }
    grid("基本表").setText(0, 1, "商品批发");
    addLine();
    // Emptying the matrix column makes row 2 incomplete while row 1 stays complete. The cursor
    // must therefore land on row 2, not simply on the first line.
    grid("物流高级表").setText(2, bills::kColMatrixCol, "");
    {
        rt::DialogScript script;
        window_->startCheckout();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"单据表中光标行填列不完整，请修改或删除"});
    }
    EXPECT_EQ(grid("物流高级表").cursorRow(), 2);
    EXPECT_EQ(grid("物流高级表").cursorCol(), bills::kColGoodsName);
    // A colour-by-size goods whose cell was never chosen: named, and the cursor on its colour.
    grid("物流高级表").setText(2, bills::kColMatrixCol, "1");
    grid("物流高级表").setText(2, bills::kColFlags, "2|1|0|0|0|0|0|0");
    grid("物流高级表").setText(2, bills::kColRowTitle, "白!黑");
    grid("物流高级表").setText(2, bills::kColColumnTitle, "S!M");
    grid("物流高级表").setText(2, bills::kColColour, "");
    // The cursor is moved away first; otherwise it would still stand on row 2 from the previous
    // refusal and the check below would prove nothing.
    grid("物流高级表").setCursor(1, 0);
    {
        rt::DialogScript script;
        window_->startCheckout();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"第2行 茶杯 还没有选择颜色和尺码"});
    }
    EXPECT_EQ(grid("物流高级表").cursorRow(), 2);
    EXPECT_EQ(grid("物流高级表").cursorCol(), bills::kColColour);
    EXPECT_EQ(checkouts, 0);
    // Drops row 2 and keeps the headings and the complete first line, so this checkout passes. A
    // wholesale bill goes to the checkout slot and not to posting.
    grid("物流高级表").setRowCount(2);
    window_->startCheckout();
    EXPECT_EQ(checkouts, 1);
    EXPECT_EQ(postings, 0);
}

TEST_F(BillWindowPickers, TransferIsPostedAtOnce) {
    int checkouts = 0, postings = 0;
    bills::billModuleSlots().openCheckout = [&](bills::BillWindow&) { ++checkouts; };
    bills::billModuleSlots().postBill = [&](bills::BillWindow&) { ++postings; };
    open(bills::BillGroup::Warehouse);
    rt::ListBox& types = list("单据类型框");
    types.setCurrent(indexOf(types, "商品调拨"));
    window_->onBillTypePick();
    ASSERT_EQ(module_.state.currentBillType, bills::kTransfer);
    // The same complete line as for a sales bill; only the type differs. A transfer goes to the
    // posting slot and the checkout slot stays untouched.
    addLine();
    window_->startCheckout();
    EXPECT_EQ(postings, 1);
    EXPECT_EQ(checkouts, 0);
}

// A bill has one checkout: 结账 or F7 while it is open brings it to the front without numbering the
// bill again or asking for another; once it is closed the next 结账 opens a new one.
TEST_F(BillWindowPickers, CheckoutAskedForAgainWhileOpenIsTheSameCheckout) {
    int opened = 0;
    bills::billModuleSlots().openCheckout = [&](bills::BillWindow& bill) {
        ++opened;
        auto* w = new rt::Window(&bills::billWindowWidget(bill));
        // The window has the bill as its parent, and Qt would embed it there without this flag. As
        // a window of its own it can be found by its title.
        w->setWindowFlag(Qt::Window, true);
        w->setCaption("结账");
        w->loadWindow(&bills::billWindowWidget(bill), false);
    };
    open(bills::BillGroup::Sales);
    addLine();
    window_->startCheckout();
    ASSERT_EQ(opened, 1);
    // A number typed over meanwhile stays: the open checkout's bill is not numbered again.
    grid("基本表").setText(0, 3, "PF0001");
    window_->startCheckout();
    // The ids are stored in key order from index 0, so F7 is index 6.
    window_->onBillHotkey(module_.state.hotkeyIds[6]);  // F7
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(grid("基本表").text(0, 3), "PF0001");
    auto* checkout = dynamic_cast<rt::Window*>(rt::findTopLevelByTitle("结账"));
    ASSERT_NE(checkout, nullptr);
    // Hiding counts as closing the checkout, though the object still exists; the pointer stays
    // usable until the delete at the end.
    checkout->hideWindow();
    window_->startCheckout();
    EXPECT_EQ(opened, 2);
    // A new checkout numbers the bill again, so the typed PF0001 is replaced.
    EXPECT_NE(grid("基本表").text(0, 3), "PF0001");
    delete checkout;
}

// While a checkout holds the bill's commands, F6 opens no goods detail, whose close would hand the
// toolbar (删除 included) back with the checkout still open; F8 prints and leaves it off too.
TEST_F(BillWindowPickers, HotkeysLeaveTheToolbarToAnOpenCheckout) {
    bills::billModuleSlots().openCheckout = [&](bills::BillWindow& bill) {
        auto* w = new rt::Window(&bills::billWindowWidget(bill));
        w->setWindowFlag(Qt::Window, true);
        w->setCaption("结账");
        w->loadWindow(&bills::billWindowWidget(bill), false);
        // Like a checkout that takes over the bill's commands: the toolbar stays off until
        // somebody turns it on again.
        bills::setBillToolbarEnabled(bill, false);
    };
    int details = 0, prints = 0;
    bills::billModuleSlots().openGoodsDetail = [&](bills::BillWindow& bill) {
        ++details;
        // Taking the lines back is what returns the toolbar to the bill. If F6 got through, both
        // the counter and the toolbar check below would show it.
        bill.takeLinesFromGoodsDetail();
    };
    bills::billModuleSlots().printBill = [&](bills::BillWindow&) { ++prints; };
    open(bills::BillGroup::Sales);
    window_->show();
    addLine();
    window_->startCheckout();
    auto* toolbar = rt::find<QWidget>(window_.get(), "单据工具条");
    ASSERT_FALSE(toolbar->isEnabled());
    window_->onBillHotkey(module_.state.hotkeyIds[5]);  // F6
    window_->onBillHotkey(module_.state.hotkeyIds[7]);  // F8
    EXPECT_EQ(details, 0);
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(toolbar->isEnabled());
    auto* checkout = dynamic_cast<rt::Window*>(rt::findTopLevelByTitle("结账"));
    ASSERT_NE(checkout, nullptr);
    delete checkout;
    // Without a checkout F6 opens the detail as before.
    bills::setBillToolbarEnabled(*window_, true);
    window_->onBillHotkey(module_.state.hotkeyIds[5]);
    EXPECT_EQ(details, 1);
}

TEST_F(BillWindowPickers, OrderClosedUnsettledAtCheckoutIsAnOrderAgain) {
    open(bills::BillGroup::Sales);
    rt::ListBox& types = list("单据类型框");
    types.setCurrent(indexOf(types, "客户订货"));
    window_->onBillTypePick();
    ASSERT_EQ(module_.state.currentBillType, bills::kCustomerOrder);
    // As after the order was picked from the orders in period.
    rt::find<rt::ToolBar>(window_.get(), "单据工具条")->setCaption(bills::BillWindow::kMainAction, "结账");
    // The checkout area's window as the bill window sees it: a window of its own titled 结账.
    bills::billModuleSlots().openCheckout = [](bills::BillWindow& bill) {
        auto* w = new rt::Window(&bills::billWindowWidget(bill));
        w->setWindowFlag(Qt::Window, true);
        w->setCaption("结账");
        w->loadWindow(&bills::billWindowWidget(bill), false);
    };
    addLine();
    window_->startCheckout();
    // The slot has returned with the checkout still open, and during that time the order is
    // treated as a wholesale bill. Hiding the window below, with nothing settled, must turn it
    // back into an order.
    EXPECT_EQ(module_.state.currentBillType, bills::kWholesale);
    auto* checkout = dynamic_cast<rt::Window*>(rt::findTopLevelByTitle("结账"));
    ASSERT_NE(checkout, nullptr);
    // The number was made from the ordered type.
    EXPECT_EQ(grid("基本表").text(0, 3).substr(0, 2), "XD");
    checkout->hideWindow();
    EXPECT_EQ(module_.state.currentBillType, bills::kCustomerOrder);
}

}  // namespace
}  // namespace billstest
