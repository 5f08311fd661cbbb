// A retail bill that exists only as a document, with no window: settled through the checkout
// rule, posted, and printed as a sheet and a receipt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "checkout/core/bill_print.h"
#include "checkout/core/checkout_settlement.h"
#include "checkout/core/receipt_writer.h"
#include "printing/printing.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/bill_shop_tables.h"
#include "support/retail_bill.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"

namespace {

// A receipt printer that keeps every call as text; a text is as wide and as high as its bytes.
class RecordingWriter : public checkout::ReceiptWriter {
public:
    std::vector<std::string> calls;
    void setDocumentName(const std::string& name) override { calls.push_back("name " + name); }
    void setUnit(int) override {}
    void defineCustomPaper(const std::string&, double, double, double, double, double, double) override {}
    // Returning true lets the receipt go on; the markers left by begin, page and end show the
    // course of the job among the texts.
    bool beginJob(bool, bool, int, int, double, double) override {
        calls.push_back("begin");
        return true;
    }
    double paperWidth() override { return 1200; }
    void setPosition(double) override {}
    void setPosition(double, double) override {}
    void write(const std::string& text) override { calls.push_back(text); }
    // The line break is kept in the record, so a text that ends a line can be told from one
    // written within it.
    void writeLine(const std::string& text) override { calls.push_back(text + "\n"); }
    // Bytes, not characters: a Chinese character in UTF-8 counts as 3. Positions are ignored by
    // this writer, so the measure only feeds the layout arithmetic.
    int textWidth(const std::string& text) override { return int(text.size()); }
    int textHeight(const std::string& text) override { return int(text.size()); }
    void setBold(bool) override {}
    void drawLine(double, double, double, double) override {}
    void newPage() override { calls.push_back("page"); }
    bool endJob() override {
        calls.push_back("end");
        return true;
    }
    // Compares whole calls, not parts of them, so a text is found only if it was written in one
    // piece.
    bool printed(const std::string& text) const {
        for (const std::string& c : calls)
            if (c == text) return true;
        return false;
    }
};

constexpr const char* kPassword = "pw";

// Builds a small shop in a temporary folder and a BillModule that points at it. fx prepares the
// tables, while module.session does the posting, as it would for a real bill.
class BillDocumentFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to be set first, since the folders and table paths below are resolved
        // against it.
        rt::setDataRoot(dir.str());
        for (const char* f : {goods::kGoodsFolder, partners::kCustomerFolder, partners::kSupplierFolder,
                              accounting::kAccountingFolder, bills::kSalesDocFolder, bills::kPurchaseDocFolder,
                              common::kReconcileFolder})
            rt::createFolder(f);
        ASSERT_TRUE(testsupport::makeTables(
            fx, {&goods::goodsTable(), &partners::customerTable(), &partners::supplierTable(),
                 &accounting::voucherLineTable(), &common::moneyInReconcileTable(), &common::moneyOutReconcileTable(),
                 &bills::heldBillTable(), &bills::heldBillTableIn(bills::kPurchaseDocFolder)},
            kPassword));
        // Each article starts with 10 pieces worth 100, entered both for the one warehouse and as
        // the total, so the two agree before the sale.
        for (const char* code : {"G1", "G2", "G3"})
            add(goods::goodsTable().programPath(),
                {{goods::kGoodsCode, code}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", "10"},
                 {"K401金额", "100"}, {goods::kGoodsTotalQuantity, "10"}, {goods::kGoodsTotalAmount, "100"}});
        // A held copy under the number of the test bill, there so that posting has something to
        // remove.
        add(bills::heldBillTable().programPath(), {{bills::kHeldNumber, testsupport::kRetailBillNumber},
                                                   {bills::kHeldState, "0"}});
        // Releases the tables before the module's own session works on them.
        fx.closeAll();
        module.context.billGoodsFolder = goods::kGoodsFolder;
        module.context.billCustomerFolder = partners::kCustomerFolder;
        module.context.billSupplierFolder = partners::kSupplierFolder;
        module.context.billAcctFolder = accounting::kAccountingFolder;
        module.context.salesReconcilePath = common::moneyInReconcileTable().programPath();
        module.context.billUnitName = "立店";
        module.context.billDbPassword = kPassword;
        module.context.billOperator = "张三";
        module.state.billDocFolder = bills::kSalesDocFolder;
    }
    // The root is global to the process and must not go on pointing at a folder that is deleted
    // with the fixture.
    void TearDown() override { rt::setDataRoot(""); }

    // Appends one record: replace fills the blank row that appendBlank has just added, so the
    // order of the two matters. The table is closed again so that the next call may open another
    // one.
    void add(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values) {
        ASSERT_TRUE(fx.open(path, kPassword)) << fx.lastError();
        ASSERT_TRUE(fx.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(fx.replace(v)) << fx.lastError();
        fx.close(path);
    }
    // Every record of a table as text.
    std::string dump(const std::string& path) {
        rt::TableSession r;
        // A failed open returns the error in brackets, so it can never pass for the empty table
        // that the held bill check expects.
        if (!r.open(path, kPassword)) return "<" + r.lastError() + ">";
        return testsupport::dump(r);
    }

    // Members are destroyed in reverse order, so the sessions go before the folder that holds
    // their files.
    testsupport::TempDir dir;
    rt::TableSession fx;
    bills::BillModule module;
};

TEST_F(BillDocumentFlow, ARetailBillIsSettledPostedAndPrintedWithoutAWindow) {
    bills::BillDocument bill = testsupport::retailBillDocument();
    // Amounts are in hundredths, so this is 30.00, and the receipt shows it as 30.
    ASSERT_EQ(bill.subtotal, 3000);

    // The checkout proposes the whole bill in cash for the walk-in customer; settling takes it.
    checkout::CheckoutSplit split = checkout::openCheckoutSplit(checkout::checkoutInputsOf(bill, 100000));
    EXPECT_EQ(split.total, 3000);
    EXPECT_TRUE(split.addsUp());
    // The split is passed on as the texts its fields would show, so the settlement parses and adds
    // them up as it does with typed input. The order is points, card, credit, gift, deposit, cash.
    const checkout::SettlementFields fields{split.fieldText(checkout::kPoints), split.fieldText(checkout::kCard),
                                            split.fieldText(checkout::kCredit), split.fieldText(checkout::kGift),
                                            split.fieldText(checkout::kDeposit), split.fieldText(checkout::kCash)};
    // Writes the amounts into bill.checkout, which postBill reads from the bill, so settling has
    // to come before posting.
    ASSERT_TRUE(checkout::settlementAmounts(fields, split.total, "", bill.checkout).ok);
    EXPECT_EQ(bill.checkout.cash, 3000);
    EXPECT_EQ(bill.checkout.receivable, 3000);

    const bills::posting::PostingOutcome out =
        bills::posting::postBill(module.session, bills::postingPlacesOf(module), bill);
    // Closed before the checks, because dump opens the tables through a session of its own.
    module.session.closeAll();
    ASSERT_TRUE(out.result.ok) << (out.result.notices.empty() ? "" : out.result.notices[0].text);
    // Each line's goods left the warehouse, the cash sale has its vouchers, the held copy went.
    const std::string goodsAfter = dump(goods::goodsTable().programPath());
    // From 10 pieces each, the sold quantities 2, 1 and 3 leave 8, 9 and 7. The bars make each
    // number match as a whole field.
    for (const char* left : {"|8|", "|9|", "|7|"}) EXPECT_NE(goodsAfter.find(left), std::string::npos) << left;
    EXPECT_NE(dump(accounting::voucherLineTable().programPath()).find("现金"), std::string::npos);
    // The table held just this one bill, so an empty dump means that it was removed.
    EXPECT_EQ(dump(bills::heldBillTable().programPath()), "");

    // The sheet: the title, and one printed line per bill line.
    const std::string settings = printing::printSettingsPath(module.state.billDocFolder);
    checkout::BillPrintJob job;
    ASSERT_TRUE(checkout::composeBillPrint(checkout::billPrintInput(bill, module), settings, job).ok);
    EXPECT_EQ(job.title, "立店商品零售单");
    ASSERT_EQ(job.lines.size(), 4u);
    std::string sheet;
    // The tab keeps neighbouring cells apart, so a name cannot be pieced together from two of
    // them.
    for (const auto& row : job.lines)
        for (const std::string& cell : row) sheet += cell + "\t";
    for (const char* name : {"商品G1", "商品G2", "商品G3"}) EXPECT_NE(sheet.find(name), std::string::npos) << name;

    // The receipt: every line as name/size, then the total and the amounts the bill shows.
    RecordingWriter receipt;
    checkout::writeReceipt(receipt, checkout::receiptInputOf(bill), checkout::ReceiptKind::bill, settings);
    for (const char* text : {"商品G1/综合", "商品G2/综合", "商品G3/综合", "合计", "30\n"})
        EXPECT_TRUE(receipt.printed(text)) << text;
    // The job was closed, and nothing was written after it.
    EXPECT_EQ(receipt.calls.back(), "end");
}

}  // namespace
