// Posting the bill a bill window shows: the tables it reaches, the window made ready for the next
// bill, and a failed posting that shows its message once the tables are back and keeps the bill.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills_windows.h"
#include "bills/core/bills_fixture.h"
#include "bills/core/posting/posting_bill.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/posting/post_shown_bill.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"

namespace billstest {
namespace {


// Posts a purchase from a real bill window and then reads the tables to see what it changed. SetUp
// stores one goods record and one supplier with known figures, and enterPurchase() spreads a
// matching bill over the window's grids and the module's state, the places the posting works from.
// The tests check the difference in stock and supplier balance, or that there is none after a
// failure. The window is built last, once the tables and the module are filled.
class PostingWindow : public BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        rt::createFolder("hsk");
        makeTable(goods::goodsTable());
        makeTable(partners::supplierTable());
        makeTable(accounting::voucherLineTable());
        ASSERT_TRUE(fx_.open(goods::goodsTable().programPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        // Warehouse 401 holds the whole stock, so its quantity and amount equal the totals: 5
        // pieces for 250.
        ASSERT_TRUE(fx_.replace({{goods::kGoodsCode, rt::Value("G1")}, {goods::kGoodsFlags, rt::Value("0|0|0")},
                                 {"K401数量", rt::Value("5")}, {"K401金额", rt::Value("250")},
                                 {goods::kGoodsTotalQuantity, rt::Value("5")},
                                 {goods::kGoodsTotalAmount, rt::Value("250")}}));
        fx_.close(goods::goodsTable().programPath());
        ASSERT_TRUE(fx_.open(partners::supplierTable().programPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        // The balance starts at 100 rather than zero, so a posting that overwrites it instead of
        // adding to it is noticed.
        ASSERT_TRUE(fx_.replace({{partners::kCustomerCode, rt::Value("S001")},
                                 {partners::kCustomerName, rt::Value("乙工厂")},
                                 {partners::kCustomerCredit, rt::Value("100")}}));
        fx_.close(partners::supplierTable().programPath());
        fillModule(bills::BillGroup::Purchases);
        window_ = std::make_unique<bills::BillWindow>(module_);
    }
    void TearDown() override {
        window_.reset();
        BillsFixture::TearDown();
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }

    // 采购 of 10 G1 for 500 from 乙工厂, settled 200 cash and 300 on account.
    void enterPurchase(const std::string& goodsCode) {
        grid("基本表").setText(0, 3, "CG260310t1");
        grid("基本表").setText(0, 5, "2026-03-10");
        // Takes no date itself, so it has to follow the filling of the date cell.
        window_->setBillDate();
        grid("基本表").setText(1, 1, "乙工厂");
        // The code of the supplier stored in SetUp; the posting changes the balance of that
        // record.
        grid("查询表").setText(0, 1, "S001");
        grid("窗底表").setText(0, 3, "500");
        // Sized by the grid's own columns, so every column constant below must lie within it;
        // cells not named stay empty.
        std::vector<std::string> line(grid("物流高级表").colCount());
        line[bills::kColGoodsCode] = goodsCode;
        line[bills::kColFlags] = "0|0|0";
        // A complete line, as checkout and the posting take it: goods, its one cell, a quantity.
        line[bills::kColGoodsName] = "G1";
        line[bills::kColColour] = line[bills::kColSize] = "综合";
        line[bills::kColMatrixRow] = line[bills::kColMatrixCol] = "1";
        line[bills::kColQuantity] = "10";
        line[bills::kColBaseQuantity] = "10";
        line[bills::kColAmount] = "500";
        const int r = grid("物流高级表").appendRow();
        grid("物流高级表").setRowTexts(r, line);
        module_.state.currentBillType = bills::posting::kPurchase;
        // This code picks the stock fields: 401 leads to K401数量.
        module_.state.billWarehouseCode = "401";
        // Cleared first so that no other payment kind carries an amount. The values are in
        // hundredths: 50000 is the 500 of the bill, made up of 20000 cash and 30000 on account.
        module_.document.checkout = {};
        module_.document.checkout.receivable = 50000;
        module_.document.checkout.cash = 20000;
        module_.document.checkout.credit = 30000;
    }
    // Reads through a session of its own, not the one the window uses. No record is searched for,
    // which works because these tables hold a single record. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::string field(const std::string& path, const std::string& name) {
        rt::TableSession s;
        EXPECT_TRUE(s.open(path, password_));
        return s.read(name).text();
    }

    std::unique_ptr<bills::BillWindow> window_;
};

TEST_F(PostingWindow, APostedPurchaseLeavesTheWindowOnTheGroupsDefaultType) {
    enterPurchase("G1");
    {
        rt::DialogScript script;
        // Goes through the module's slot, while the failing case calls postShownBill() directly.
        bills::billModuleSlots().postBill(*window_);
        EXPECT_TRUE(script.shownTexts().empty());
    }
    EXPECT_EQ(module_.state.billOperationOk, 1);
    EXPECT_FALSE(bills::postingRunning());
    // Only the part on account is added: 100 + 300 = 400. The 200 paid in cash leaves the balance
    // alone.
    EXPECT_EQ(field(partners::supplierTable().programPath(), partners::kCustomerCredit), "400");
    // 5 in stock and 10 bought.
    EXPECT_EQ(field(goods::goodsTable().programPath(), "K401数量"), "15");
    EXPECT_EQ(field(bills::keptHeaderPath("cgk", "bjbf"), bills::kKeptNumber), "CG260310t1");
    // Only the heading row is left.
    EXPECT_EQ(grid("物流高级表").rowCount(), 1);
    EXPECT_EQ(grid("基本表").text(0, 1), "商品采购");
    EXPECT_EQ(grid("基本表").text(1, 1), "默认");  // the new bill's party
}

TEST_F(PostingWindow, AFailedPostingShowsTheStepsMessagesAndKeepsTheBill) {
    // No goods record has this code. The line's name cell still says G1, which is why the message
    // shows both.
    enterPurchase("GONE");
    {
        rt::DialogScript script;
        bills::postShownBill(*window_);
        // The order matters: first the message about the line, then the one for the step that
        // failed.
        EXPECT_EQ(script.shownTexts(),
                  (std::vector<std::string>{"单据CG260310t1的商品GONE（G1）已被删除，请删除这一行后再保存", "处理仓库数据失败"}));
    }
    EXPECT_EQ(module_.state.billOperationOk, 0);
    // The supplier's balance must stay at its starting value although the bill had 300 on account.
    EXPECT_EQ(field(partners::supplierTable().programPath(), partners::kCustomerCredit), "100");
    // The heading row and the entered line, still there to be corrected.
    EXPECT_EQ(grid("物流高级表").rowCount(), 2);
    EXPECT_EQ(grid("基本表").text(0, 3), "CG260310t1");
    EXPECT_EQ(grid("基本表").text(1, 1), "乙工厂");
}

}  // namespace
}  // namespace billstest
