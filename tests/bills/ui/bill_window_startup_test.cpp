// The bill window's start-up per document group, its hotkeys and the first bill it shows.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/tables.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/core/bills_fixture.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace billstest {
namespace {

// Constructs the bill window for each document group and checks what it shows before the operator
// does anything: a new bill with its defaults, or the newest suitable held bill. Tests that need
// held bills, customers or a damaged data set prepare them first, because the constructor already
// reads the tables and may show messages. Held bills are built by hand with a header of twelve
// fields joined by "$", and the checks follow those fields into the grids. Where a second group is
// opened, the first window is destroyed beforehand so that its hotkeys are free again.
class BillWindowStartUp : public BillsFixture {
protected:
    // The window was built on the fixture's module and has to be destroyed before the base class
    // takes that down.
    void TearDown() override {
        window_.reset();
        BillsFixture::TearDown();
    }
    bills::BillWindow& open(bills::BillGroup group) {
        fillModule(group);
        // The new window is complete before the assignment releases a previous one. Callers that
        // open a second window reset window_ first, so two windows do not compete for the same
        // hotkeys.
        window_ = std::make_unique<bills::BillWindow>(module_);
        return *window_;
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    // Searches for a plain QWidget, which is enough where a test needs just the enabled state or
    // the geometry.
    QWidget* control(const char* name) { return rt::find<QWidget>(window_.get(), name); }
    std::string boxText(const char* name) { return rt::find<QLineEdit>(window_.get(), name)->text().toStdString(); }

    std::unique_ptr<bills::BillWindow> window_;
};

TEST_F(BillWindowStartUp, SalesGroupOpensOnANewWholesaleBillWithTheDefaults) {
    open(bills::BillGroup::Sales);
    EXPECT_EQ(window_->caption(), "商品批发单");
    EXPECT_EQ(grid("基本表").text(0, 1), "商品批发");
    EXPECT_EQ(grid("基本表").text(1, 1), "默认");
    EXPECT_EQ(grid("基本表").text(2, 1), "主仓库");
    EXPECT_EQ(grid("窗底表").text(1, 3), "1");
    EXPECT_EQ(grid("窗底表").text(1, 5), "张三");
    EXPECT_EQ(module_.state.billWarehouseCode, "401");
    EXPECT_EQ(module_.state.currentBillType, bills::kWholesale);
    EXPECT_FALSE(control("仓库按钮")->isEnabled());
    EXPECT_EQ(rt::find<rt::ToolBar>(window_.get(), "单据工具条")->caption(1), "结账");
    // Button 8 is the delete button. A new bill has no held record yet and the caption reads 不可用;
    // the test of a reopened bill below expects 删除.
    EXPECT_EQ(rt::find<rt::ToolBar>(window_.get(), "单据工具条")->caption(8), "不可用");
    EXPECT_EQ(boxText("正在编辑单据框"), "");
    // One row means headings and no lines.
    EXPECT_EQ(grid("物流高级表").rowCount(), 1);
    EXPECT_EQ(grid("物流高级表").colCount(), bills::kBillLineColumnCount);
}

// The header's "…" pickers stand over the right ends of their cells; the text of those cells
// (a partner name of twenty characters) ends before the button, not under it.
TEST_F(BillWindowStartUp, TheHeaderTextStopsShortOfItsPickerButtons) {
    open(bills::BillGroup::Sales);
    // A fixed size and a real show give the buttons and cells a settled geometry before it is
    // measured.
    window_->resize(1280, 760);
    window_->show();
    rt::Grid& header = grid("基本表");
    for (const char* name : {"类别按钮", "单位按钮", "仓库按钮", "经手按钮", "关联按钮"}) {
        QWidget* button = control(name);
        // A button's geometry is given in its parent's coordinates, so it is translated into the
        // grid's before it can be compared with cell rectangles.
        const QPoint centre = header.mapFrom(button->parentWidget(), button->geometry().center());
        // The cell under a button is found by its centre rather than by a fixed row and column. -1
        // remains when the button stands over no cell, and the assertion then names that button.
        int row = -1, col = -1;
        for (int r = 0; r < header.rowCount(); ++r)
            for (int c = 0; c < header.colCount(); ++c)
                if (header.cellRect(r, c).contains(centre)) row = r, col = c;
        ASSERT_GE(col, 0) << name << " stands over no cell";
        // QRect::right() is left + width - 1. A cell at x = 100 with width 200 ends at 299; with
        // an inset of 24 its text ends at 275, and the button's left edge may not lie before that.
        const int textEnd = header.cellRect(row, col).right() - header.columnTextRightInset(col);
        EXPECT_LE(textEnd, header.mapFrom(button->parentWidget(), button->geometry().topLeft()).x()) << name;
    }
}

TEST_F(BillWindowStartUp, EachGroupListsExactlyItsTypesAndStartsOnItsDefault) {
    struct Case {
        bills::BillGroup group;
        std::vector<std::string> types;
        std::string first;
    };
    // The order of the types matters as well, since the lists are compared as a whole. Other tests
    // choose a type by its position, and a held bill's header stores that position.
    const Case cases[] = {
        {bills::BillGroup::Sales, {"商品零售", "商品批发", "客户订货", "客户退货"}, "商品批发"},
        {bills::BillGroup::Purchases, {"商品采购", "采购订货", "智能补货"}, "商品采购"},
        {bills::BillGroup::Warehouse, {"商品入库", "入库退货", "商品调拨", "商品报损", "商品报溢"}, "商品入库"},
    };
    for (const Case& c : cases) {
        open(c.group);
        EXPECT_EQ(rt::find<rt::ListBox>(window_.get(), "单据类型框")->items(), c.types);
        EXPECT_EQ(rt::find<rt::CheckedListBox>(window_.get(), "查询条件框")->items(), c.types);
        EXPECT_EQ(grid("基本表").text(0, 1), c.first);
        auto* tabs = rt::find<rt::TabControl>(window_.get(), "综合选择夹");
        // Page 1 belongs to sales, page 2 to purchases and page 4 to the two groups other than
        // sales; page 5 stays hidden for all three.
        EXPECT_EQ(tabs->isTabVisible(1), c.group == bills::BillGroup::Sales);
        EXPECT_EQ(tabs->isTabVisible(2), c.group == bills::BillGroup::Purchases);
        EXPECT_EQ(tabs->isTabVisible(4), c.group != bills::BillGroup::Sales);
        EXPECT_FALSE(tabs->isTabVisible(5));
        EXPECT_EQ(tabs->currentPage(), 0);
        // Window and session are both closed before the next pass, so the next group starts from
        // the stored data with its hotkeys free.
        window_.reset();
        module_.session.closeAll();
    }
}

TEST_F(BillWindowStartUp, HotkeyCellNamesTheEightKeysAndF2ClicksThePartyButton) {
    open(bills::BillGroup::Sales);
    EXPECT_EQ(grid("窗底表").text(3, 2),
              "快捷键：  单据类别/F1  客户名称/F2  对应仓库/F3  提成员工/F4  业务附加/F5  商品明细/F6  结账/F7  打印/F8");
    for (int id : module_.state.hotkeyIds) EXPECT_GT(id, 0);
    QSignalSpy partyClicks(rt::find<QPushButton>(window_.get(), "单位按钮"), &QPushButton::clicked);
    QSignalSpy typeClicks(rt::find<QPushButton>(window_.get(), "类别按钮"), &QPushButton::clicked);
    // Index 1 is F2, the ids being kept in key order from F1 at index 0.
    window_->onBillHotkey(module_.state.hotkeyIds[1]);
    EXPECT_EQ(partyClicks.count(), 1);
    EXPECT_EQ(typeClicks.count(), 0);
    // An id of 0 belongs to no key. The total stays at the one click made by F2.
    window_->onBillHotkey(0);
    EXPECT_EQ(partyClicks.count() + typeClicks.count(), 1);
}

TEST_F(BillWindowStartUp, HotkeysGoBackWhenTheWindowCloses) {
    open(bills::BillGroup::Sales);
    window_.reset();
    // A second window gets the same keys: the first gave them back.
    open(bills::BillGroup::Purchases);
    for (int id : module_.state.hotkeyIds) EXPECT_GT(id, 0);
}

TEST_F(BillWindowStartUp, WarehouseGroupTakesTheFixedWarehouseOnlyForItsStockInTypes) {
    open(bills::BillGroup::Warehouse);
    auto* types = rt::find<rt::ListBox>(window_.get(), "单据类型框");
    struct Case {
        int position;
        std::string warehouse;
        bool pickerEnabled;
    };
    // The positions run through the group's type list: 0 and 1 bring in or return stock and use
    // the fixed warehouse, 2 and 3 leave the choice to the operator, and 4 has neither. The order
    // is useful too: position 2 comes right after a type that filled the cell, so it shows that
    // the old warehouse is cleared.
    for (const Case& c : {Case{0, "主仓库", false}, Case{1, "主仓库", false}, Case{2, "", true}, Case{3, "", true},
                          Case{4, "", false}}) {
        types->setCurrent(c.position);
        window_->onBillTypePick();
        EXPECT_EQ(grid("基本表").text(2, 1), c.warehouse) << c.position;
        EXPECT_EQ(control("仓库按钮")->isEnabled(), c.pickerEnabled) << c.position;
    }
    // Relies on the loop ending at position 4, 商品报溢. For that type the label in the party's place
    // asks for a warehouse.
    EXPECT_EQ(grid("基本表").text(1, 0), "报溢仓库：");
    EXPECT_EQ(grid("窗底表").text(0, 4), "");
}

TEST_F(BillWindowStartUp, RestockingLeavesTheTypeCellEmpty) {
    open(bills::BillGroup::Purchases);
    // Position 2 of the purchase group is 智能补货. Its type cell stays empty, so the current type has
    // to be taken from the module's state and not from the cell's text.
    rt::find<rt::ListBox>(window_.get(), "单据类型框")->setCurrent(2);
    window_->onBillTypePick();
    EXPECT_EQ(grid("基本表").text(0, 1), "");
    EXPECT_EQ(module_.state.currentBillType, bills::kRestock);
}

TEST_F(BillWindowStartUp, ReopensTheNewestHeldBillOfTheGroupInEntry) {
    bills::HeldBillRecord older, newer, other, running;
    older.number = "LS260315t1";
    older.header = "0$默认$$主仓库$$张三$$1$401$2026年3月15日$$ ";
    newer.number = "PF260315t2";
    // Split at "$", this gives type position 1, party 默认, an empty party code, 主仓库, an empty
    // field, 张三, the note 旧备注, discount 0.9, warehouse code 401, the date, an empty field and 5.
    // The checks below look for these values in their cells.
    newer.header = "1$默认$$主仓库$$张三$旧备注$0.9$401$2026年3月15日$$5";
    bills::BillLine line(bills::kBillLineColumnCount);
    line[bills::kColGoodsName] = "衬衫";
    line[bills::kColAmount] = "18";
    newer.content = bills::linesToRowText({line});
    running.number = "XD260315t3";
    // The highest number of the sales records, but with state 1. It must be passed over, which
    // leaves PF260315t2 as the newest one in entry.
    running.state = 1;
    addHeldBill("xsk", older);
    addHeldBill("xsk", newer);
    addHeldBill("xsk", running);
    // Stored in the folder of another group, so it may not appear when the sales group opens.
    other.number = "CG260315t1";
    addHeldBill("cgk", other);

    open(bills::BillGroup::Sales);
    EXPECT_EQ(boxText("正在编辑单据框"), "PF260315t2");
    EXPECT_EQ(grid("基本表").text(0, 3), "PF260315t2");
    EXPECT_EQ(grid("基本表").text(0, 1), "商品批发");
    EXPECT_EQ(module_.state.currentBillType, bills::kWholesale);
    EXPECT_TRUE(module_.state.heldBillLoaded);
    EXPECT_EQ(grid("窗底表").text(3, 1), "旧备注");
    EXPECT_EQ(grid("窗底表").text(1, 3), "0.9");
    EXPECT_EQ(grid("窗底表").text(0, 5), "5");
    ASSERT_EQ(grid("物流高级表").rowCount(), 2);
    EXPECT_EQ(grid("物流高级表").text(1, bills::kColGoodsName), "衬衫");
    // The total comes from the single line's amount of 18, so it is worked out again from the
    // content on loading.
    EXPECT_EQ(grid("窗底表").text(0, 3), "18");
    // A held bill keeps its delete button.
    EXPECT_EQ(rt::find<rt::ToolBar>(window_.get(), "单据工具条")->caption(8), "删除");
}

TEST_F(BillWindowStartUp, AHeldOrderShowsItsDepositAndExpiry) {
    bills::HeldBillRecord order;
    order.number = "XD260315t1";
    // Position 2 in the sales group is 客户订货. The header closes with a single blank, which the last
    // check expects to be shown as an empty cell.
    order.header = "2$默认$$主仓库$$张三$$1$401$2026年3月15日$$ ";
    // Expiry and deposit are fields of the record itself and have no place in the header text.
    order.expiry = {2026, 3, 25};
    order.deposit = 50;
    addHeldBill("xsk", order);
    open(bills::BillGroup::Sales);
    EXPECT_EQ(module_.state.currentBillType, bills::kCustomerOrder);
    EXPECT_EQ(grid("基本表").text(1, 5), "2026年3月25日");
    EXPECT_EQ(grid("窗底表").text(1, 1), "50");
    EXPECT_EQ(boxText("定金金额框"), "50");
    EXPECT_EQ(grid("窗底表").text(0, 5), "");
}

TEST_F(BillWindowStartUp, AHeldBillFindsItsPartyByCodeNotByName) {
    addCustomer("KH001", "甲商店");
    addCustomer("KH002", "甲商店");
    bills::HeldBillRecord held;
    held.number = "PF260315t1";
    // The third header field carries the code KH002. A search by the name 甲商店 would stop at KH001
    // in position 0 and show the wrong account.
    held.header = "1$甲商店$KH002$主仓库$$张三$$0.95$401$2026年3月15日$$ ";
    addHeldBill("xsk", held);
    open(bills::BillGroup::Sales);
    auto* parties = rt::find<rt::ListBox>(window_.get(), "单位列表框");
    EXPECT_EQ(parties->current(), 1);
    EXPECT_EQ(parties->itemData(1), "KH002");
    EXPECT_EQ(grid("查询表").text(0, 1), "KH002");
    // The header's 0.95 is kept when the party is found; the customer's own terms do not replace
    // it.
    EXPECT_EQ(grid("窗底表").text(1, 3), "0.95");
}

TEST_F(BillWindowStartUp, PurchaseAndWarehouseGroupsReopenOnlyTheirOwnHeldBills) {
    bills::HeldBillRecord purchase, stockIn;
    purchase.number = "CG260315t1";
    purchase.header = "0$默认$$主仓库$$张三$$1$401$2026年3月15日$$ ";
    stockIn.number = "RK260315t1";
    // Both headers are identical and both records lie in the same folder, so the number's prefix,
    // CG or RK, is what assigns each to its group. Position 0 then means 商品采购 in one group and
    // 商品入库 in the other.
    stockIn.header = "0$默认$$主仓库$$张三$$1$401$2026年3月15日$$ ";
    addHeldBill("cgk", purchase);
    addHeldBill("cgk", stockIn);
    open(bills::BillGroup::Purchases);
    EXPECT_EQ(boxText("正在编辑单据框"), "CG260315t1");
    window_.reset();
    module_.session.closeAll();
    open(bills::BillGroup::Warehouse);
    EXPECT_EQ(boxText("正在编辑单据框"), "RK260315t1");
    EXPECT_EQ(module_.state.currentBillType, bills::kStockIn);
}

TEST_F(BillWindowStartUp, WithoutWarehouseTableItWarnsAndGoesOn) {
    rt::deleteFile(goods::warehouseTable().programPath());
    // The script must exist before the window does, because the warning is shown during
    // construction.
    rt::DialogScript script;
    open(bills::BillGroup::Sales);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请创建仓库，否则不能开单"});
    EXPECT_TRUE(window_->startedUp());
}

}  // namespace
}  // namespace billstest
