// The bill window's commands, grid events and layout, and the module entry that runs it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QWindow>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "bills/bills_windows.h"
#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/printing/staff_pick_window.h"
#include "common/core/table_store.h"
#include "hr/hr.h"
#include "printing/printing_windows.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/window.h"
#include "support/ui_drive.h"

namespace billstest {
namespace {

using bills::BillWindow;

// Drives a bill window directly, without its modal loop: each test opens one over the module data,
// calls its handlers or clicks its widgets, then reads the grids, boxes, module state or stored
// tables back. Windows and commands behind the bill window are reached through the module's slots,
// which tests replace with lambdas to count calls or keep other windows shut. Dialogs are caught
// by a DialogScript that must exist before the call that shows them. Calling open() again stands
// for the next opening, so what must survive has to be in files or tables by then.
class BillWindowCommands : public BillsFixture {
protected:
    // The window goes first because it was built on module_, which the base fixture tears down.
    // The slots are reset because some tests leave lambdas in them that capture their own locals
    // by reference.
    void TearDown() override {
        window_.reset();
        bills::resetBillModuleSlots();
        BillsFixture::TearDown();
    }
    // The old window is destroyed and the session's tables closed before the module is filled
    // again, so two windows never share module_. References and pointers taken from the earlier
    // window dangle after this call and must be looked up again.
    BillWindow& open(bills::BillGroup group = bills::BillGroup::Sales) {
        window_.reset();
        module_.session.closeAll();
        fillModule(group);
        window_ = std::make_unique<BillWindow>(module_);
        return *window_;
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    rt::ToolBar& toolbar() { return *rt::find<rt::ToolBar>(window_.get(), "单据工具条"); }
    // Reads the fold state from the ini file itself, not from the window: "0" is folded, "1" is
    // open, and an empty string means nothing was written yet.
    std::string panelState() { return rt::IniFile::read(rt::dataRoot() + "\\cspz.ini", "收拉", "营业", ""); }
    std::string text(const char* name) { return rt::textOf(rt::find<QWidget>(window_.get(), name)); }
    // A line of 数量 2 at 基本单价 10, converted 1 to 1.
    void addLine() {
        // The amount is left unset, since setText only fills cells and a handler has to compute
        // it. Row 0 holds the column titles, so the first line added is row 1.
        rt::Grid& lines = grid("物流高级表");
        const int r = lines.appendRow();
        lines.setText(r, bills::kColQuantity, "2");
        lines.setText(r, bills::kColConversion, "1");
        lines.setText(r, bills::kColBasePrice, "10");
        lines.setText(r, bills::kColDiscount, "1");
    }

    // Empty until open() is called; the lookup helpers need it set.
    std::unique_ptr<BillWindow> window_;
};

TEST_F(BillWindowCommands, TheEntryRunsTheWindowModallyAndMakesTheWorkFolder) {
    // Removed beforehand, so that finding the folder at the end proves the entry made it.
    rt::deleteFolderTree("lsk");
    common::ModuleContext ctx;
    ctx.goodsFolder = "spk";
    ctx.salesDocFolder = "xsk";
    ctx.purchaseDocFolder = "cgk";
    std::string caption;
    // Registered before the entry is called, because that call returns only once the modal window
    // has closed. The callback reads the caption while the window still exists, then closes it to
    // let the entry return.
    rt::onModalShown("BillWindow", [&](QWidget* w) {
        caption = static_cast<rt::Window*>(w)->caption();
        w->close();
    });
    rt::DialogScript script;
    bills::openBillModule(ctx, bills::BillGroup::Purchases, true, "5/6/7");
    EXPECT_EQ(caption, "商品采购单");
    EXPECT_TRUE(rt::isFolder("lsk"));
}

TEST_F(BillWindowCommands, AnEmptyTypeListStopsTheEntryWithAMessage) {
    common::ModuleContext ctx;
    rt::DialogScript script;
    // No modal callback is registered here: the empty list has to end the entry before a window
    // runs, or the call would wait for someone to close it.
    bills::openBillModule(ctx, bills::BillGroup::Sales, true, "");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"出现问题，系统将不能进行"});
    EXPECT_EQ(script.shown().at(0).title, "提醒");
}

TEST_F(BillWindowCommands, ADraggedSplitterSnapsBackWhenTooHigh) {
    open();
    window_->resize(1000, 700);
    // The splitter's resting place is measured from the bottom of this picture box: B + 126. A
    // drop at B + 130 is close enough to snap back to it, while one at B + 140 stays where it was
    // dropped.
    const int B = rt::find<QWidget>(window_.get(), "欢迎图片框")->height();
    QWidget* splitter = rt::find<QWidget>(window_.get(), "分隔条1");
    window_->onBillSplitterDragged(B + 130);
    EXPECT_EQ(splitter->y(), B + 126);
    window_->onBillSplitterDragged(B + 140);
    EXPECT_EQ(splitter->y(), B + 140);
    // The line grid starts exactly where the splitter ends, so a drag must move both.
    EXPECT_EQ(grid("物流高级表").y(), splitter->y() + splitter->height());
    // The next resize of the window puts the splitter back.
    window_->onBillWindowResized();
    EXPECT_EQ(splitter->y(), B + 126);
}

TEST_F(BillWindowCommands, LineColumnsFollowTheNumberDisplayModeAndTheGroup) {
    open();
    rt::Grid& lines = grid("物流高级表");
    // Widths are whole-number percentages of the grid's own width, rounded down, so the expected
    // values repeat the same integer arithmetic. A width of 0 is how a column is hidden.
    const int G = lines.width();
    EXPECT_EQ(lines.columnWidth(bills::kColGoodsCode), G * 14 / 100);
    EXPECT_EQ(lines.columnWidth(bills::kColItemNumber), 0);
    EXPECT_EQ(lines.columnWidth(bills::kColDiscount), G * 10 / 100);
    EXPECT_EQ(lines.columnWidth(bills::kColProfit), 0);
    EXPECT_EQ(lines.text(0, bills::kColColour), "一级参数");

    // The key is set before the second open() because the new window has to find it when it lays
    // out its columns. With "0" the item number takes the 14 percent that the goods code had; the
    // discount column disappears because of the group.
    setPrintKey("cgk", "编号显示方式", "编号显示", "0");
    open(bills::BillGroup::Purchases);
    rt::Grid& purchase = grid("物流高级表");
    EXPECT_EQ(purchase.columnWidth(bills::kColItemNumber), purchase.width() * 14 / 100);
    EXPECT_EQ(purchase.columnWidth(bills::kColGoodsCode), 0);
    EXPECT_EQ(purchase.columnWidth(bills::kColDiscount), 0);
}

TEST_F(BillWindowCommands, TheSidePanelStateOutlivesTheWindow) {
    open();
    // The button's text shows the state: 》 while the panel is open, 《 once it is folded to width
    // 0.
    auto* toggle = rt::find<QPushButton>(window_.get(), "收啦按钮");
    EXPECT_EQ(toggle->text().toStdString(), "》");
    toggle->click();
    EXPECT_EQ(toggle->text().toStdString(), "《");
    EXPECT_EQ(rt::find<QWidget>(window_.get(), "处理面板")->width(), 0);
    EXPECT_EQ(panelState(), "0");
    // A resize lays the window out again and must not unfold a panel the user has folded.
    window_->onBillWindowResized();
    EXPECT_EQ(toggle->text().toStdString(), "《");
    open();
    // Looked up again, since open() destroyed the button that the earlier pointer named.
    toggle = rt::find<QPushButton>(window_.get(), "收啦按钮");
    EXPECT_EQ(toggle->text().toStdString(), "《");
    toggle->click();
    EXPECT_EQ(panelState(), "1");
    EXPECT_EQ(rt::find<QWidget>(window_.get(), "处理面板")->width(), 180);
}

TEST_F(BillWindowCommands, ModifyReportsTheTableResult) {
    // An empty slot keeps the detail window from opening, so the toolbar command does no more than
    // hold the header.
    bills::billModuleSlots().openGoodsDetail = [](bills::BillWindow&) {};
    open();
    // 商品明细 saves the header as a held bill, which 修改 then rewrites.
    window_->onBillToolbar(BillWindow::kGoodsDetail);
    addLine();
    {
        // This script ends with its block, so the second one below records only the messages of
        // the failing update.
        rt::DialogScript script;
        window_->onBillToolbar(BillWindow::kModify);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"修改成功"}));
        ASSERT_FALSE(script.shown().empty());
        EXPECT_EQ(script.shown().at(0).icon, rt::kIconInformation);
    }
    // The held record went away behind the window's back: the update fails and says so.
    module_.session.closeAll();
    // The session's tables are closed first, then the fixture opens the same file itself, deletes
    // every record and packs it. The window still believes its bill is held, but the update finds
    // no record to rewrite.
    const std::string held = bills::heldBillTableIn("xsk").programPath();
    ASSERT_TRUE(fx_.open(held, password_));
    ASSERT_GT(fx_.deleteWhere([](const rt::Row&) { return true; }), 0);
    ASSERT_TRUE(fx_.pack());
    fx_.close(held);
    rt::DialogScript script;
    window_->onBillToolbar(BillWindow::kModify);
    // Checked for being non-empty before back() is used. Only the last message is compared, so
    // others may come before it.
    ASSERT_FALSE(script.shownTexts().empty());
    EXPECT_EQ(script.shownTexts().back(), "数据库操作失败");
}

// 商品明细 holds the header before the detail opens. Left without a line and with no party chosen
// (the walk-in 默认), that held
// bill is nothing to come back to: closing the window takes it away, so the next opening starts a
// new bill. One that holds a party, or a line, stays and is opened again.
TEST_F(BillWindowCommands, ClosingLeavesNoEmptyHeldBillBehind) {
    bills::billModuleSlots().openGoodsDetail = [](bills::BillWindow&) {};
    addCustomer("KH001", "甲商店");
    const std::string held = bills::heldBillTableIn("xsk").programPath();
    // Reads the stored table rather than the window's idea of it. Tables are closed on both sides
    // of the read, so that neither the module nor the fixture keeps the file open for the next
    // step.
    auto heldNumbers = [&] {
        std::vector<std::string> out;
        module_.session.closeAll();
        for (const auto& r : common::TableStore<bills::HeldBillRecord>(fx_, held, password_).list())
            out.push_back(r.number);
        fx_.closeAll();
        return out;
    };
    // Both rounds take the same steps and differ only in the party picked, so the party alone
    // decides whether the held bill survives the close.
    for (const bool withParty : {false, true}) {
        SCOPED_TRACE(withParty ? "with a party" : "empty");
        open();
        window_->show();
        if (withParty) {
            rt::find<QPushButton>(window_.get(), "单位按钮")->click();
            auto* parties = rt::find<rt::ListBox>(window_.get(), "单位列表框");
            ASSERT_GT(parties->count(), 0);
            parties->setCurrent(0);
            window_->onPartyListPick();
            ASSERT_EQ(grid("基本表").text(1, 1), "甲商店");
        }
        window_->onBillToolbar(BillWindow::kGoodsDetail);
        const std::string number = text("正在编辑单据框");
        ASSERT_FALSE(number.empty());
        // Confirms the bill really was held before the close; otherwise the empty list expected
        // later would prove nothing.
        ASSERT_EQ(heldNumbers(), (std::vector<std::string>{number}));
        {
            rt::DialogScript script;
            // The close must go through without a question, whether the held bill is kept or
            // dropped.
            EXPECT_TRUE(window_->close());
            EXPECT_TRUE(script.shown().empty());
        }
        // Opening again shows both sides of the result: the table's records and the number the new
        // window starts with.
        open();
        if (withParty) {
            EXPECT_EQ(heldNumbers(), (std::vector<std::string>{number}));
            EXPECT_EQ(text("正在编辑单据框"), number);
        } else {
            EXPECT_TRUE(heldNumbers().empty());
            EXPECT_EQ(text("正在编辑单据框"), "");
        }
    }
}

TEST_F(BillWindowCommands, UnusedButtonsDoNothingAndAnUnconfirmedDeleteKeepsTheForm) {
    open();
    rt::DialogScript script;
    ASSERT_EQ(toolbar().caption(BillWindow::kDelete), "不可用");
    window_->onBillToolbar(BillWindow::kDelete);
    window_->onBillToolbar(BillWindow::kHeldAction);
    EXPECT_TRUE(script.shown().empty());
    // Only the caption changes here, from 不可用 to 删除. The script is given no answer, so the delete
    // is not confirmed and the type and party must still be in the header.
    toolbar().setCaption(BillWindow::kDelete, "删除");
    window_->onBillToolbar(BillWindow::kDelete);
    EXPECT_EQ(grid("基本表").text(0, 1), "商品批发");
    EXPECT_EQ(grid("基本表").text(1, 1), "默认");
}

// Tab never reaches the toolbar past the grids, so each command has its letter: Alt with it does
// what a click on the button does, the letter shows after the caption and stays when a bill type
// recaptions the button, and a toolbar handed to a window above the bill takes no keys.
TEST_F(BillWindowCommands, EveryToolbarCommandIsReachedByItsLetter) {
    open();
    window_->show();
    // The keys depend on the window being active and on focus in the line grid, so the test waits
    // before pressing any.
    ASSERT_TRUE(drive::waitForActive(window_.get()));
    rt::ToolBar& bar = toolbar();
    int receipts = 0;
    bills::billModuleSlots().printReceipt = [&](BillWindow&) { ++receipts; };
    QWidget* lines = &grid("物流高级表");
    lines->setFocus();
    // Qt's letter keys run on from Key_A, so the distance from 'A' gives the key: 'P' is 15
    // further and becomes Key_P.
    const auto press = [&](char letter) { drive::key(lines, Qt::Key(Qt::Key_A + (letter - 'A')), Qt::AltModifier); };
    press('P');
    EXPECT_EQ(receipts, 1) << "Alt+P prints the receipt";

    // The rest are checked where a click lands, without running the commands.
    QObject::disconnect(&bar, &rt::ToolBar::buttonClicked, window_.get(), nullptr);
    std::vector<int> reached;
    QObject::connect(&bar, &rt::ToolBar::buttonClicked, window_.get(), [&](int b) { reached.push_back(b); });
    const struct {
        char letter;
        int button;
    } cases[] = {{'Y', BillWindow::kHeldAction}, {'J', BillWindow::kMainAction}, {'M', BillWindow::kGoodsDetail},
                 {'B', BillWindow::kPrintBill},  {'P', BillWindow::kPrintReceipt}, {'X', BillWindow::kModify},
                 {'D', BillWindow::kDelete},     {'S', BillWindow::kSettings},     {'H', BillWindow::kHelp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        reached.clear();
        press(c.letter);
        EXPECT_EQ(reached, std::vector<int>{c.button});
        const auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(bar.actionAt(c.button)));
        ASSERT_NE(button, nullptr);
        // caption() returns the bare caption, and the letter is added only to the button's text.
        // Code that compares captions therefore never sees the "(J)" part.
        EXPECT_EQ(button->text().toStdString(), bar.caption(c.button) + "(" + c.letter + ")");
        EXPECT_TRUE(button->isVisible()) << "the bar holds every button with its letter";
    }
    bar.setCaption(BillWindow::kMainAction, "结账");
    EXPECT_EQ(bar.caption(BillWindow::kMainAction), "结账");
    EXPECT_EQ(qobject_cast<QToolButton*>(bar.widgetForAction(bar.actionAt(BillWindow::kMainAction)))->text(),
              QStringLiteral("结账(J)"));
    reached.clear();
    press('J');
    EXPECT_EQ(reached, std::vector<int>{BillWindow::kMainAction});

    window_->setToolbarEnabled(false);
    reached.clear();
    press('J');
    press('P');
    EXPECT_TRUE(reached.empty());
}

TEST_F(BillWindowCommands, PrintSettingsTakeTheHotkeysAndGiveThemBack) {
    open();
    // Starts false so that a slot that is never called fails the test. Inside the slot it turns
    // true and is then cleared by the first id that isn't 0, the value of an unregistered hotkey.
    bool hotkeysOffMeanwhile = false;
    bills::billModuleSlots().billPrintSettings = [&](BillWindow& w) {
        hotkeysOffMeanwhile = true;
        for (int id : w.module().state.hotkeyIds) hotkeysOffMeanwhile = hotkeysOffMeanwhile && id == 0;
        w.restoreHotkeysToBillWindow();
    };
    window_->onBillToolbar(BillWindow::kSettings);
    EXPECT_TRUE(hotkeysOffMeanwhile);
    for (int id : module_.state.hotkeyIds) EXPECT_GT(id, 0);
}

// The real settings window: the keys stay off while it is open, a saved key name shows in the
// caption line at once, and closing applies the first-column choice and registers the keys again.
TEST_F(BillWindowCommands, PrintSettingsWindowActsOnTheOpenBillWindow) {
    open();
    window_->show();
    // A fixed width makes the later check a plain number: 14 percent of 900 is 126.
    grid("物流高级表").resize(900, grid("物流高级表").height());
    window_->onBillToolbar(BillWindow::kSettings);
    // A QPointer turns null if the window deletes itself, so the delete at the end does no harm
    // either way. The window has no parent, so it is searched for among the top-level widgets and
    // the test has to free it.
    QPointer<printing::BillPrintSettingsWindow> settings;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<printing::BillPrintSettingsWindow*>(w)) settings = s;
    ASSERT_TRUE(settings);
    // Kept above the bill window, so a bill window running modally leaves it usable.
    EXPECT_EQ(settings->parentWidget(), nullptr);
    ASSERT_NE(settings->windowHandle(), nullptr);
    EXPECT_EQ(settings->windowHandle()->transientParent(), window_->windowHandle());
    for (int id : module_.state.hotkeyIds) EXPECT_EQ(id, 0);

    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(rt::find<QLineEdit>(settings.data(), "名框2"), &f9);
    {
        rt::DialogScript answers;
        rt::find<QPushButton>(settings.data(), "快捷设置按钮")->click();
        EXPECT_EQ(answers.shownTexts(), std::vector<std::string>{"完成"});
    }
    EXPECT_NE(grid("窗底表").text(3, 2).find("客户名称/F9"), std::string::npos) << grid("窗底表").text(3, 2);
    for (int id : module_.state.hotkeyIds) EXPECT_EQ(id, 0) << "F9 works only once the settings window is closed";

    rt::find<QRadioButton>(settings.data(), "单选框2")->setChecked(true);
    settings->close();
    EXPECT_EQ(grid("物流高级表").columnWidth(bills::kColItemNumber), 126);
    EXPECT_EQ(grid("物流高级表").columnWidth(bills::kColGoodsCode), 0);
    for (int id : module_.state.hotkeyIds) EXPECT_GT(id, 0);
    delete settings.data();
}

// 设置 beside 常用经手员工 opens the staff picker over the settings window, on the module's HR
// folder, and the picker stays usable once the bill window has gone.
TEST_F(BillWindowCommands, TheSettingsWindowOpensTheStaffPickerOfTheBillModule) {
    // The picker reads the roster and its choice goes into the handler table, so both must exist
    // before it opens. A table already there is left alone.
    for (const common::TableDef* t : {&hr::rosterTable(), &hr::handlerTable()})
        if (!rt::exists(t->programPath())) makeTable(*t);
    append(hr::rosterTable().programPath(), {rt::Value("1"), rt::Value("甲")});
    open(bills::BillGroup::Purchases);
    window_->onBillToolbar(BillWindow::kSettings);
    QPointer<printing::BillPrintSettingsWindow> settings;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<printing::BillPrintSettingsWindow*>(w)) settings = s;
    ASSERT_TRUE(settings);
    rt::find<QPushButton>(settings.data(), "设置经手按钮")->click();
    // The picker is a child of the settings window, so it outlives the bill window and goes when
    // the settings window is deleted.
    QPointer<bills::StaffPickWindow> picker = settings->findChild<bills::StaffPickWindow*>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->windowTitle().toStdString(), "经手人过滤");
    auto* roster = rt::find<rt::ListBox>(picker.data(), "列表框1");
    EXPECT_EQ(roster->items(), std::vector<std::string>{"甲"});

    window_.reset();
    roster->setCurrent(0);
    rt::find<QPushButton>(picker.data(), "按钮1")->click();
    rt::find<QPushButton>(picker.data(), "按钮3")->click();
    // Read from the handler table, not from the picker's lists, so the choice must have been
    // stored after the bill window was gone.
    EXPECT_EQ(hr::staffNames(fx_, hr::handlerTable().programPath(), password_), std::vector<std::string>{"甲"});
    delete settings.data();
}

TEST_F(BillWindowCommands, PrintingTakesTheFooterHintAsTheReconcileNote) {
    open();
    grid("窗底表").setText(2, 1, "上次单据编号为：PF1");
    int printed = 0;
    bills::billModuleSlots().printBill = [&](BillWindow&) { ++printed; };
    window_->onBillToolbar(BillWindow::kPrintBill);
    // Index 7 is the hotkey for printing the bill. Its id is taken from the module state because
    // ids are assigned on registration; together with the toolbar click it brings the count to 2.
    window_->onBillHotkey(module_.state.hotkeyIds[7]);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(module_.document.checkout.reconcileNote, "上次单据编号为：PF1");
}

TEST_F(BillWindowCommands, AnEditedDiscountRepricesTheLinesEachTimeItChanges) {
    open();
    addLine();
    addLine();
    rt::Grid& footer = grid("窗底表");
    footer.setText(1, 3, "0.8");
    // Setting the text doesn't count as an edit, so the handler is called by hand. Each line
    // becomes 2 × 10 × 0.8 = 16, and the two make 32.
    window_->onFooterEditEnded(1, 3);
    EXPECT_EQ(grid("物流高级表").text(1, bills::kColDiscount), "0.8");
    EXPECT_EQ(grid("物流高级表").text(2, bills::kColAmount), "16");
    EXPECT_EQ(footer.text(0, 3), "32");
    EXPECT_DOUBLE_EQ(module_.state.lastBillDiscount, 0.8);
    // Going back to 1 must give 20 a line and 40 in all. That holds only if prices are worked out
    // from the base price; applying 1 to the already discounted 16 would leave it at 16.
    footer.setText(1, 3, "1");
    window_->onFooterEditEnded(1, 3);
    EXPECT_EQ(grid("物流高级表").text(1, bills::kColAmount), "20");
    EXPECT_EQ(footer.text(0, 3), "40");
}

TEST_F(BillWindowCommands, FooterHintOnlyForBillsThatSettleWithAPartner) {
    open();
    rt::find<QLabel>(window_.get(), "上次单据框")->setText("PF260301t1");
    rt::find<QLabel>(window_.get(), "已挂金额标签")->setText("100");
    // The bill's total of 20 is added to the 100 already owed, which gives the 120 in the hint.
    grid("窗底表").setText(0, 3, "20");
    window_->showBillFooterInfo();
    EXPECT_EQ(grid("窗底表").text(2, 1), "上次单据编号为：PF260301t1，上次应收账款为：100元，应收账款累计余额为：120元。");
    // Selecting the row isn't enough; the pick handler makes it the bill's type. The hint is then
    // rebuilt and must come out empty, not keep the earlier text.
    rt::find<rt::ListBox>(window_.get(), "单据类型框")->setCurrent(0);
    window_->onBillTypePick();
    window_->showBillFooterInfo();
    EXPECT_EQ(grid("窗底表").text(2, 1), "");
}

TEST_F(BillWindowCommands, HeaderCellsAreEditableByWhatTheyHold) {
    open();
    rt::Grid& header = grid("基本表");
    header.setCursor(0, 3);
    EXPECT_FALSE(header.cellEditable(0, 3));
    header.setCursor(1, 5);
    EXPECT_FALSE(header.cellEditable(1, 5));
    rt::find<rt::ListBox>(window_.get(), "单据类型框")->setCurrent(2);
    window_->onBillTypePick();
    // The cursor leaves the cell first, so that returning to row 1, column 5 is a real move under
    // the new type. The same cell was refused under the type the window opened with.
    header.setCursor(0, 0);
    header.setCursor(1, 5);
    EXPECT_TRUE(header.cellEditable(1, 5));
}

TEST_F(BillWindowCommands, ABillDateThatIsNoDateIsRefused) {
    open();
    rt::Grid& header = grid("基本表");
    // A valid date is split over three boxes, with month and day padded to two digits: 3 becomes
    // "03" and 5 becomes "05".
    header.setText(0, 5, "2024年3月5日");
    window_->onHeaderEditEnded(0, 5);
    EXPECT_EQ(text("年编辑框"), "2024");
    EXPECT_EQ(text("月编辑框"), "03");
    EXPECT_EQ(text("日编辑框"), "05");
    EXPECT_EQ(module_.state.keptHeaderTable, "xsk\\bjbdspltt.edb");
    bool cancel = false;
    // Called while the cell still holds the good date, because that is the text a refused edit
    // puts back. The year box must keep 2024 as well.
    window_->onHeaderEditStarted(0, 5, &cancel);
    header.setText(0, 5, "下周");
    rt::DialogScript script;
    window_->onHeaderEditEnded(0, 5);
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(header.text(0, 5), "2024年3月5日");
    EXPECT_EQ(text("年编辑框"), "2024");
}

TEST_F(BillWindowCommands, HistoryDatesMustLieInOneYear) {
    open();
    // Created before the dates are set, because setting a value triggers the check by itself. The
    // two dates are only weeks apart, so it is the change of year that is refused, not the length
    // of the span.
    rt::DialogScript script;
    rt::find<rt::DateBox>(window_.get(), "日期框1")->setValue({2023, 12, 1});
    rt::find<rt::DateBox>(window_.get(), "日期框2")->setValue({2024, 1, 5});
    EXPECT_FALSE(script.shownTexts().empty());
    EXPECT_EQ(script.shownTexts().back(), "必须选择同一年");
}

}  // namespace
}  // namespace billstest
