// A held bill is loaded as the type it was entered as, whatever road brings it back (a held-bill
// table, the history list, the start-up) and whichever group's window loads it; what its window
// then posts moves stock, partner and vouchers the way that type does.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills_windows.h"
#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/retail_bill.h"

namespace billstest {
namespace {

using bills::BillGroup;
using bills::BillWindow;
using bills::HeldTable;

// How the bill comes back into the window.
enum class Road { InPeriod, Expired, Awaiting, Returned, History, StartUp };

class HeldBillType : public BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        rt::setClockForTests([] { return rt::DateTime{2026, 5, 10, 9, 0, 0}; });
        rt::createFolder("hsk");
        makeTable(goods::goodsTable());
        makeTable(partners::supplierTable());
        makeTable(accounting::voucherLineTable());
        // 15 水杯 in stock at 10 each.
        ASSERT_TRUE(fx_.open(goods::goodsTable().programPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{goods::kGoodsCode, rt::Value("G1")}, {goods::kGoodsFlags, rt::Value("0|0|0|0|0|0|0|0")},
                                 {"K401数量", rt::Value("15")}, {"K401金额", rt::Value("150")},
                                 {goods::kGoodsTotalQuantity, rt::Value("15")},
                                 {goods::kGoodsTotalAmount, rt::Value("150")}}));
        fx_.close(goods::goodsTable().programPath());
        ASSERT_TRUE(fx_.open(partners::supplierTable().programPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{partners::kCustomerCode, rt::Value("S001")},
                                 {partners::kCustomerName, rt::Value("乙工厂")},
                                 {partners::kCustomerCredit, rt::Value("100")}}));
        fx_.close(partners::supplierTable().programPath());
        addCustomer("C001", "甲商店");
        // The checkout puts the whole bill on the partner's account.
        bills::billModuleSlots().openCheckout = [](BillWindow& bill) {
            bills::CheckoutAmounts& a = bill.module().document.checkout;
            a.receivable = a.credit = 3000;
            bills::billModuleSlots().postBill(bill);
        };
    }
    void TearDown() override {
        window_.reset();
        bills::resetBillModuleSlots();
        rt::setClockForTests(nullptr);
        BillsFixture::TearDown();
    }

    // A held bill of 3 水杯 at 10 as the window of its group keeps it: field 1 of its header is
    // the type's position in that window's list.
    void hold(const std::string& number, int position, int state, rt::DateTime expiry = {}, double deposit = 0) {
        const bool sales = number.rfind("LS", 0) == 0 || number.rfind("PF", 0) == 0 || number.rfind("XD", 0) == 0 ||
                           number.rfind("XT", 0) == 0;
        const std::string party = sales ? "甲商店" : "乙工厂", code = sales ? "C001" : "S001";
        bills::HeldBillRecord r;
        r.date = {2026, 5, 10};
        r.number = number;
        r.header = std::to_string(position) + "$" + party + "$" + code + "$主仓库$$张三$$1$401$2026年5月10日$$ ";
        r.content = bills::linesToRowText({testsupport::retailBillLineCells({"G1", "水杯", "3", "10", "30", "10"})});
        r.party = party;
        r.expiry = expiry;
        r.deposit = deposit;
        r.state = state;
        addHeldBill(sales ? "xsk" : "cgk", r);
    }
    BillWindow& open(BillGroup group, const std::string& allowedTypes = "") {
        window_.reset();
        module_.session.closeAll();
        fillModule(group);
        if (!allowedTypes.empty()) module_.context.allowedBillTypes = allowedTypes;
        window_ = std::make_unique<BillWindow>(module_);
        return *window_;
    }
    // Brings the held bill back by the road, as the operator's pick does.
    void bringBack(Road road, const std::string& number) {
        const auto pick = [&](HeldTable table) {
            rt::Grid& g = window_->heldTableGrid(table);
            for (int r = 1; r < g.rowCount(); ++r)
                if (g.text(r, 1) == number) g.setCursor(r, 1);
            ASSERT_EQ(g.text(g.cursorRow(), 1), number);
            window_->onHeldTablePick(table);
        };
        switch (road) {
        case Road::InPeriod: return pick(HeldTable::InPeriod);
        case Road::Expired: return pick(HeldTable::Expired);
        case Road::Awaiting: return pick(HeldTable::Awaiting);
        case Road::Returned: return pick(HeldTable::Returned);
        case Road::History: {
            auto& types = *rt::find<rt::CheckedListBox>(window_.get(), "查询条件框");
            const int type = bills::billTypeOfNumber(module_.state.documentTypeTable, number);
            const int entry = type - module_.state.firstAllowedBillType;
            types.setChecked(entry, true);
            window_->queryHistoryBills(false, entry);
            auto& results = *rt::find<rt::CheckedListBox>(window_.get(), "历史单据组合框");
            ASSERT_EQ(results.items(), std::vector<std::string>{number});
            window_->onHeldResultPick(0);
            return;
        }
        case Road::StartUp:
            return;  // the window reopened it
        }
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    rt::ToolBar& toolbar() { return *rt::find<rt::ToolBar>(window_.get(), "单据工具条"); }
    std::string boxText(const char* name) { return rt::find<QLineEdit>(window_.get(), name)->text().toStdString(); }

    std::string field(const std::string& path, const std::string& name) {
        rt::TableSession s;
        EXPECT_TRUE(s.open(path, password_));
        return s.read(name).text();
    }
    // Every voucher line as "科目 debit/credit;".
    std::string vouchers() {
        rt::TableSession r;
        EXPECT_TRUE(r.open(accounting::voucherLineTable().programPath(), password_));
        std::string out;
        for (bool ok = r.first(); ok; ok = r.next())
            out += r.read(accounting::kFirstLevel).text() + " " + r.read(accounting::kDebit).text() + "/" +
                   r.read(accounting::kCredit).text() + ";";
        return out;
    }

    std::unique_ptr<BillWindow> window_;
};

// A held bill, the window that brings it back and what it shows and posts then.
struct LoadCase {
    const char* number;
    int position, state;  // field 1 as the holding window kept it; 审核
    rt::DateTime expiry;
    BillGroup window;
    const char* allowed;  // the window's types, "" for the group's own
    Road road;
    int type;
    const char* caption;
    bool listed;             // the type is picked in the window's list
    const char* mainAction;  // button 1 after the load
    const char* stock;       // K401数量 after pressing it
    const char* partner;     // the partner's 挂账 after it
    const char* booked;      // the vouchers written
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.number << " road " << static_cast<int>(c.road) << " group " << static_cast<int>(c.window) << " "
        << c.allowed;
}

constexpr rt::DateTime kLater{2026, 5, 20}, kEarlier{2026, 5, 8};
constexpr const char* kBoughtOnAccount = "存货 30/0;应付账款 0/30;";
constexpr const char* kSoldOnAccount = "应收账款 30/0;营业收入 0/30;营业成本 30/0;存货 0/30;";

const LoadCase kLoadCases[] = {
    // A purchase order and a purchase accepted in the warehouse window, whose list holds neither.
    {"CD260510t1", 1, 2, kLater, BillGroup::Warehouse, "", Road::Awaiting, bills::kPurchaseOrder, "采购订货单",
     false, "开始入库", "18", "130", kBoughtOnAccount},
    {"CG260510t1", 0, 2, {}, BillGroup::Warehouse, "", Road::Awaiting, bills::kPurchase, "商品采购单", false,
     "开始入库", "18", "130", kBoughtOnAccount},
    // The purchase window's own roads.
    {"CG260510t1", 0, 2, {}, BillGroup::Purchases, "", Road::Awaiting, bills::kPurchase, "商品采购单", true,
     "直接入库", "18", "130", kBoughtOnAccount},
    {"CD260510t1", 1, 2, kLater, BillGroup::Purchases, "", Road::Awaiting, bills::kPurchaseOrder, "采购订货单", true,
     "不可用", "15", "100", ""},
    {"CD260510t1", 1, 1, kLater, BillGroup::Purchases, "", Road::InPeriod, bills::kPurchaseOrder, "采购订货单", true,
     "直接入库", "18", "130", kBoughtOnAccount},
    {"CD260510t1", 1, 1, kEarlier, BillGroup::Purchases, "", Road::Expired, bills::kPurchaseOrder, "采购订货单",
     true, "直接入库", "18", "130", kBoughtOnAccount},
    {"CG260510t1", 0, 4, {}, BillGroup::Purchases, "", Road::Returned, bills::kPurchase, "商品采购单", true,
     "直接入库", "18", "130", kBoughtOnAccount},
    {"CD260510t1", 1, 3, kLater, BillGroup::Purchases, "", Road::Returned, bills::kPurchaseOrder, "采购订货单", true,
     "不可用", "15", "100", ""},
    {"CG260510t1", 0, 0, {}, BillGroup::Purchases, "", Road::History, bills::kPurchase, "商品采购单", true,
     "直接入库", "18", "130", kBoughtOnAccount},
    {"CD260510t1", 1, 0, kLater, BillGroup::Purchases, "", Road::StartUp, bills::kPurchaseOrder, "采购订货单", true,
     "不可用", "15", "100", ""},
    // A purchase window that lists fewer types has 采购订货 at another position.
    {"CD260510t1", 1, 1, kLater, BillGroup::Purchases, "6/7", Road::InPeriod, bills::kPurchaseOrder, "采购订货单",
     true, "直接入库", "18", "130", kBoughtOnAccount},
    // The warehouse window's own types.
    {"RT260510t1", 1, 0, {}, BillGroup::Warehouse, "", Road::History, bills::kStockInReturn, "入库退货单", true,
     "执行退货", "12", "70", "存货 0/30;应付账款 30/0;"},
    {"RK260510t1", 0, 0, {}, BillGroup::Warehouse, "", Road::StartUp, bills::kStockIn, "商品入库单", true,
     "开始入库", "18", "130", kBoughtOnAccount},
    // A customer order goes out as a wholesale bill on the customer's account.
    {"XD260510t1", 2, 1, kLater, BillGroup::Sales, "", Road::InPeriod, bills::kCustomerOrder, "客户订货单", true,
     "结账", "12", "30", kSoldOnAccount},
    {"XD260510t1", 2, 1, kEarlier, BillGroup::Sales, "", Road::Expired, bills::kCustomerOrder, "客户订货单", true,
     "结账", "12", "30", kSoldOnAccount},
};

class HeldBillLoad : public HeldBillType, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HeldBillLoad, ShowsTheBillAsItsOwnTypeAndPostsItThatWay) {
    const LoadCase& c = GetParam();
    hold(c.number, c.position, c.state, c.expiry);
    open(c.window, c.allowed);
    bringBack(c.road, c.number);
    EXPECT_EQ(boxText("正在编辑单据框"), c.number);
    EXPECT_EQ(module_.state.currentBillType, c.type);
    EXPECT_EQ(window_->caption(), c.caption);
    const std::string name = module_.state.documentTypeTable[c.type - 1].name;
    EXPECT_EQ(grid("基本表").text(0, 1), name);
    auto& types = *rt::find<rt::ListBox>(window_.get(), "单据类型框");
    EXPECT_EQ(types.current() >= 0 ? types.itemText(types.current()) : "", c.listed ? name : "");
    const bool sales = c.window == BillGroup::Sales;
    EXPECT_EQ(grid("基本表").text(1, 1), sales ? "甲商店" : "乙工厂");
    ASSERT_EQ(toolbar().caption(BillWindow::kMainAction), c.mainAction);

    rt::DialogScript script;
    toolbar().click(BillWindow::kMainAction);
    EXPECT_EQ(field(goods::goodsTable().programPath(), "K401数量"), c.stock);
    const std::string partnerTable =
        sales ? partners::customerTable().programPath() : partners::supplierTable().programPath();
    EXPECT_EQ(field(partnerTable, partners::kCustomerCredit), c.partner);
    EXPECT_EQ(vouchers(), c.booked);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, HeldBillLoad, ::testing::ValuesIn(kLoadCases));

// An order's deposit and expiry are shown on every road, the history list's and another group's
// window's included.
struct OrderCase {
    const char* number;
    int position, state;
    rt::DateTime expiry;
    BillGroup window;
    Road road;
    const char* reopened = "";  // a newer bill in entry the window reopens at start, of another type
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.number << " road " << static_cast<int>(c.road) << " group " << static_cast<int>(c.window);
}

const OrderCase kOrderCases[] = {
    {"CD260510t1", 1, 1, kLater, BillGroup::Purchases, Road::InPeriod},
    {"CD260510t1", 1, 1, kEarlier, BillGroup::Purchases, Road::Expired},
    {"CD260510t1", 1, 0, kLater, BillGroup::Purchases, Road::History, "CG260510t2"},
    {"CD260510t1", 1, 2, kLater, BillGroup::Warehouse, Road::Awaiting},
    {"XD260510t1", 2, 0, kLater, BillGroup::Sales, Road::History, "PF260510t2"},
    {"XD260510t1", 2, 0, kLater, BillGroup::Sales, Road::StartUp},
};

class HeldOrderLoad : public HeldBillType, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HeldOrderLoad, ShowsItsDepositAndExpiry) {
    const OrderCase& c = GetParam();
    hold(c.number, c.position, c.state, c.expiry, 5);
    if (*c.reopened) hold(c.reopened, 0, 0);
    open(c.window);
    ASSERT_EQ(boxText("正在编辑单据框"), c.road == Road::StartUp ? c.number : c.reopened);
    bringBack(c.road, c.number);
    EXPECT_EQ(boxText("定金金额框"), "5");
    EXPECT_EQ(grid("窗底表").text(1, 1), "5");
    EXPECT_EQ(grid("基本表").text(1, 5), rt::dateText(c.expiry));
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, HeldOrderLoad, ::testing::ValuesIn(kOrderCases));

TEST_F(HeldBillType, ANumberWithoutATypeCodeIsReadByItsStoredListPosition) {
    // A number that begins with no type code: field 1 names the type in the window's list.
    hold("260510t1", 1, 0);
    open(BillGroup::Purchases);
    rt::find<QLineEdit>(window_.get(), "正在编辑单据框")->setText("260510t1");
    window_->showHeldBillStamps();
    EXPECT_EQ(module_.state.currentBillType, bills::kPurchaseOrder);
    EXPECT_EQ(window_->caption(), "采购订货单");
    EXPECT_EQ(grid("基本表").text(0, 1), "采购订货");
}

}  // namespace
}  // namespace billstest
