// A retail bill that exists only as a document, with no window: settled through the checkout
// rule, posted, and printed as a sheet and a receipt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/core/posting/module_posting.h"
#include "bills/core/posting/post_bill.h"
#include "bills/core/posting_fixture.h"
#include "checkout/core/bill_print.h"
#include "checkout/core/checkout_settlement.h"
#include "checkout/core/receipt_writer.h"
#include "printing/printing.h"
#include "support/retail_bill.h"

namespace {

// A receipt printer that keeps every call as text; a text is as wide and as high as its bytes.
class RecordingWriter : public checkout::ReceiptWriter {
public:
    std::vector<std::string> calls;
    void setDocumentName(const std::string& name) override { calls.push_back("name " + name); }
    void setUnit(int) override {}
    void defineCustomPaper(const std::string&, double, double, double, double, double, double) override {}
    bool beginJob(bool, bool, int, int, double, double) override {
        calls.push_back("begin");
        return true;
    }
    double paperWidth() override { return 1200; }
    void setPosition(double) override {}
    void setPosition(double, double) override {}
    void write(const std::string& text) override { calls.push_back(text); }
    void writeLine(const std::string& text) override { calls.push_back(text + "\n"); }
    int textWidth(const std::string& text) override { return int(text.size()); }
    int textHeight(const std::string& text) override { return int(text.size()); }
    void setBold(bool) override {}
    void drawLine(double, double, double, double) override {}
    void newPage() override { calls.push_back("page"); }
    bool endJob() override {
        calls.push_back("end");
        return true;
    }
    bool printed(const std::string& text) const {
        for (const std::string& c : calls)
            if (c == text) return true;
        return false;
    }
};

class BillDocumentFlow : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        t.build();
        for (const char* code : {"G1", "G2", "G3"}) t.addPlainGoods(code, "10", "100");
        t.addHeld(bills::kSalesDocFolder, testsupport::kRetailBillNumber, 0);
        module.context.billUnitName = "立店";
        module.context.billDbPassword = postingtest::kPassword;
        module.context.billOperator = "张三";
        module.state.billDocFolder = bills::kSalesDocFolder;
    }

    testsupport::TempDir dir;
    postingtest::PostingTables t;
    bills::BillModule module;
};

TEST_F(BillDocumentFlow, ARetailBillIsSettledPostedAndPrintedWithoutAWindow) {
    bills::BillDocument bill = testsupport::retailBillDocument();
    ASSERT_EQ(bill.subtotal, 3000);

    // The checkout proposes the whole bill in cash for the walk-in customer; settling takes it.
    checkout::CheckoutSplit split = checkout::openCheckoutSplit(checkout::checkoutInputsOf(bill, 100000));
    EXPECT_EQ(split.total, 3000);
    EXPECT_TRUE(split.addsUp());
    const checkout::SettlementFields fields{split.fieldText(checkout::kPoints), split.fieldText(checkout::kCard),
                                            split.fieldText(checkout::kCredit), split.fieldText(checkout::kGift),
                                            split.fieldText(checkout::kDeposit), split.fieldText(checkout::kCash)};
    ASSERT_TRUE(checkout::settlementAmounts(fields, split.total, "", bill.checkout).ok);
    EXPECT_EQ(bill.checkout.cash, 3000);
    EXPECT_EQ(bill.checkout.receivable, 3000);

    bills::posting::PostingPlaces places = bills::postingPlacesOf(module);
    places.goodsFolder = goods::kGoodsFolder;
    places.customerFolder = partners::kCustomerFolder;
    places.supplierFolder = partners::kSupplierFolder;
    places.accountingFolder = accounting::kAccountingFolder;
    places.reconciliationFolder = common::kReconcileFolder;
    places.backupFolder = "bak";
    const bills::posting::PostingOutcome out = bills::posting::postBill(module.session, places, bill);
    module.session.closeAll();
    ASSERT_TRUE(out.result.ok) << (out.result.notices.empty() ? "" : out.result.notices[0].text);
    // Each line's goods left the warehouse, and the kept bill has the three lines.
    EXPECT_EQ(t.field(t.goodsPath(), goods::kGoodsCode, "G1", "K401数量"), "8");
    EXPECT_EQ(t.field(t.goodsPath(), goods::kGoodsCode, "G3", "K401数量"), "7");
    const std::map<std::string, std::string> tables = t.dumpAll();
    for (const char* name : {"商品G1", "商品G2", "商品G3"}) {
        bool kept = false;
        for (const auto& [path, records] : tables) kept = kept || records.find(name) != std::string::npos;
        EXPECT_TRUE(kept) << name;
    }

    // The sheet: the title, and one printed line per bill line.
    const std::string settings = printing::printSettingsPath(module.state.billDocFolder);
    checkout::BillPrintJob job;
    ASSERT_TRUE(checkout::composeBillPrint(checkout::billPrintInput(bill, module), settings, job).ok);
    EXPECT_EQ(job.title, "立店零售单");
    ASSERT_EQ(job.lines.size(), 4u);
    std::string sheet;
    for (const auto& row : job.lines)
        for (const std::string& cell : row) sheet += cell + "\t";
    for (const char* name : {"商品G1", "商品G2", "商品G3"}) EXPECT_NE(sheet.find(name), std::string::npos) << name;

    // The receipt: every line as name/size, then the total and the amounts the bill shows.
    RecordingWriter receipt;
    checkout::writeReceipt(receipt, checkout::receiptInputOf(bill), checkout::ReceiptKind::bill, settings);
    for (const char* text : {"商品G1/综合", "商品G2/综合", "商品G3/综合", "合计", "30\n"})
        EXPECT_TRUE(receipt.printed(text)) << text;
    EXPECT_EQ(receipt.calls.back(), "end");
}

}  // namespace
