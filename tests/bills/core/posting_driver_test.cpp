// Whole postings: every table a bill reaches, the failure of each step rolled back, and a second
// attempt posting once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bills/core/posting/kept_bill.h"
#include "bills/core/posting/partner_posting.h"
#include "posting_fixture.h"
#include "runtime/data/text_helpers.h"

namespace {

using namespace bills::posting;
// The posting bill types, not the bill module's types of the same names.
using bills::posting::kPurchase;
using bills::posting::kRetail;
using postingtest::kPassword;
using postingtest::plainLine;

class PostingDriver : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        t.build();
        t.addPlainGoods("G1", "5", "250");
        t.addPlainGoods("G2", "8", "80");
        t.addCustomer("K001", "甲商行", 10, 100, 0);
        t.addSupplier("S001", "乙工厂", "100");
        t.addVoucher(2026, 3, 4);
        t.addVoucher(2026, 4, 9);
    }

    // 采购 of 10 at 50 into 401, settled 200 cash and 300 on account.
    PostingBill purchase() {
        PostingBill b = postingtest::bill(kPurchase, {plainLine("G1", "10", "", "500")});
        b.number = "CG260310t1";
        b.heldNumber = b.number;
        b.party = "乙工厂";
        b.partyCode = "S001";
        b.subtotal = "500";
        b.amounts = {.due = 50000, .cash = 20000, .credit = 30000};
        b.contentText = "G1";
        t.addHeld(bills::kPurchaseDocFolder, b.number, 0);
        return b;
    }
    // 零售 of 2 G2 at cost 10, paid 30 cash and 20 on account.
    PostingBill retail() {
        PostingBill b = postingtest::bill(kRetail, {plainLine("G2", "2", "10", "50")});
        b.number = "LS260310t1";
        b.heldNumber = b.number;
        b.subtotal = "50";
        b.stockCost = "20";
        b.amounts = {.due = 5000, .cash = 3000, .credit = 2000};
        t.addHeld(bills::kSalesDocFolder, b.number, 0);
        return b;
    }

    PostingOutcome post(const PostingBill& b, const std::string& folder) {
        PostingOutcome o = postBill(session, postingtest::places(folder), b);
        session.closeAll();
        return o;
    }

    std::string supplier(const std::string& name) {
        return t.field(partners::supplierTable().programPath(), partners::kCustomerCode, "S001", name);
    }
    std::string goodsField(const std::string& code, const std::string& name) {
        return t.field(t.goodsPath(), goods::kGoodsCode, code, name);
    }

    testsupport::TempDir dir;
    postingtest::PostingTables t;
    rt::TableSession session;
};

TEST_F(PostingDriver, APurchaseReachesTheSupplierStockVouchersAndKeptBills) {
    const PostingBill b = purchase();
    const PostingOutcome o = post(b, bills::kPurchaseDocFolder);
    ASSERT_TRUE(o.result.ok) << o.result.message();
    EXPECT_EQ(o.voucherNumber, 5);

    EXPECT_EQ(supplier(partners::kCustomerCredit), "400");
    EXPECT_EQ(supplier(partners::kCustomerLastBill), "CG260310t1");
    EXPECT_EQ(t.dump(common::moneyInReconcileTable().programPath()), "");
    rt::TableSession r;
    ASSERT_TRUE(r.open(common::moneyOutReconcileTable().programPath(), kPassword));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.read(2).text(), "CG260310t1");
    EXPECT_EQ(r.read(3).text(), "乙工厂");
    std::vector<double> amounts;
    for (int i = 5; i <= 10; ++i) amounts.push_back(r.read(i).number());
    EXPECT_EQ(amounts, (std::vector<double>{500, 200, 300, 0, 0, 0}));
    r.closeAll();

    EXPECT_EQ(goodsField("G1", "K401数量"), "15");
    EXPECT_EQ(goodsField("G1", goods::kGoodsTotalQuantity), "15");
    EXPECT_EQ(goodsField("G1", "K401金额"), "750");
    EXPECT_EQ(goodsField("G1", goods::kGoodsTotalAmount), "750");

    ASSERT_TRUE(r.open(accounting::voucherLineTable().programPath(), kPassword));
    std::string vouchers;
    for (bool ok = r.first(); ok; ok = r.next())
        if (r.read(accounting::kVoucherNumber).integer() == 5)
            vouchers += r.read(accounting::kVoucherLineNo).text() + ":" + r.read(accounting::kFirstLevel).text() + " " +
                        r.read(accounting::kDebit).text() + "/" + r.read(accounting::kCredit).text() + " " +
                        r.read(accounting::kDirection).text() + ";";
    EXPECT_EQ(vouchers, "1:存货 500/0 真;2:现金 0/200 真;3:应付账款 0/300 假;");
    r.closeAll();

    const std::string header = bills::keptHeaderPath(bills::kPurchaseDocFolder, "bjbf");
    EXPECT_EQ(t.field(header, bills::kKeptNumber, "CG260310t1", bills::kKeptSettlement), "500$200$300$0$0$0");
    EXPECT_EQ(t.field(bills::keptLinePath(bills::kPurchaseDocFolder, "bjbf"), bills::kKeptNumber, "CG260310t1",
                      bills::kKeptQuantity),
              "10");
    EXPECT_EQ(t.dump(bills::heldBillTableIn(bills::kPurchaseDocFolder).programPath()), "");
    // No copies are taken: the transaction is the undo.
    for (const char* copy : {"bak\\gyk\\gysz.edb", "bak\\dzk\\gjzdz.edb", "bak\\spk\\spck.edb", "bak\\hsk\\pz.edb",
                             "bak\\xsk\\lszdt.edb", "bak\\xsk\\bjbfspltt.edb", "bak\\xsk\\bjbfspltw.edb", "bak\\gyk"})
        EXPECT_FALSE(rt::exists(copy)) << copy;
}

TEST_F(PostingDriver, APostingChangesNoTableButItsMembers) {
    const PostingBill b = purchase();
    // The kept-bill tables and the indexes are made by a first posting; compare from then on.
    PostingBill first = retail();
    ASSERT_TRUE(post(first, bills::kSalesDocFolder).result.ok);
    ASSERT_TRUE(post(b, bills::kPurchaseDocFolder).result.ok);
    PostingBill second = b;
    second.number = second.heldNumber = "CG260310t2";
    t.addHeld(bills::kPurchaseDocFolder, second.number);
    const auto before = t.bytesAll();
    ASSERT_TRUE(post(second, bills::kPurchaseDocFolder).result.ok);
    const auto after = t.bytesAll();
    const std::vector<std::string> members = {"gyk/gysz.edb", "dzk/gjdzd.edb", "spk/spkc.edb", "hsk/pz.edb",
                                              "cgk/lszdt.edb", "cgk/bjbfspltt.edb", "cgk/bjbfspltw.edb"};
    for (const auto& [file, bytes] : before) {
        const bool member = std::find(members.begin(), members.end(), file) != members.end();
        if (!member) {
            EXPECT_EQ(after.at(file), bytes) << file;
        }
    }
}

TEST_F(PostingDriver, AFailedStepLeavesEveryTableAsItWasAndASecondAttemptPostsOnce) {
    struct Case {
        const char* what;
        std::function<void(PostingBill&)> fault;
        std::function<void()> table;  // a table fault, undone before the second attempt
        std::function<void()> repair;
        std::vector<std::string> messages;
    };
    const std::string outPath = common::moneyOutReconcileTable().programPath();
    const std::string store = accounting::voucherLineTable().programPath();
    const std::string keptHeader = bills::keptHeaderPath(bills::kPurchaseDocFolder, "bjbf");
    auto swapTable = [&](const std::string& path, std::vector<rt::FieldDef> fields) {
        rt::renameFile(path, path + ".keep");
        t.make(path, fields);
    };
    auto restoreTable = [&](const std::string& path) {
        rt::deleteFile(path);
        rt::renameFile(path + ".keep", path);
    };
    const std::vector<Case> cases = {
        {"unknown supplier", [](PostingBill& b) { b.partyCode = "S999"; }, {}, {}, {kPartnerFailed}},
        {"walk-in party on account", [](PostingBill& b) { b.partyCode.clear(); }, {}, {}, {kPartnerFailed}},
        {"reconciliation table refuses the row", {},
         [&] { swapTable(outPath, {{"日期", rt::FieldKind::DateTime}}); }, [&] { restoreTable(outPath); },
         {"", "处理对账数据失败"}},
        {"goods code deleted", [](PostingBill& b) { b.lines[0][bills::kColGoodsCode] = "GONE"; }, {}, {},
         {"单据CG260310t1的商品GONE（商品G1）已被删除，请删除这一行后再保存", "处理仓库数据失败"}},
        {"voucher store refuses the lines", {},
         [&] {
             swapTable(store, {{accounting::kYear, rt::FieldKind::Int32},
                               {accounting::kMonth, rt::FieldKind::Int32},
                               {accounting::kVoucherNumber, rt::FieldKind::Int32}});
         },
         [&] { restoreTable(store); }, {"", "处理财务凭证失败"}},
        {"number already kept", {},
         [&] {
             t.make(keptHeader, bills::keptHeaderTable().fields);
             t.make(bills::keptLinePath(bills::kPurchaseDocFolder, "bjbf"), bills::keptLineTable().fields);
             t.add(keptHeader, {{bills::kKeptNumber, "CG260310t1"}});
         },
         [&] {
             rt::TableSession s;
             ASSERT_TRUE(s.open(keptHeader, kPassword));
             ASSERT_TRUE(s.empty());
         },
         {"处理保留单据失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PostingBill b = purchase();
        PostingBill faulty = b;
        if (c.fault) c.fault(faulty);
        if (c.table) c.table();
        // A posting makes a missing year's kept-bill tables before anything else; they exist here.
        ASSERT_TRUE(bills::ensureKeptBillTables(session, bills::kPurchaseDocFolder, "bjbf", kPassword));
        const auto before = t.dumpAll();
        const PostingOutcome o = post(faulty, bills::kPurchaseDocFolder);
        EXPECT_FALSE(o.result.ok);
        ASSERT_EQ(o.result.notices.size(), c.messages.size()) << o.result.message();
        for (size_t i = 0; i < c.messages.size(); ++i)
            if (!c.messages[i].empty()) {
                EXPECT_EQ(o.result.notices[i].text, c.messages[i]);
            }
        EXPECT_EQ(t.dumpAll(), before);
        if (c.repair) c.repair();

        const std::string credit = supplier(partners::kCustomerCredit);
        ASSERT_TRUE(post(b, bills::kPurchaseDocFolder).result.ok);
        EXPECT_EQ(rt::textToNumber(supplier(partners::kCustomerCredit)), rt::textToNumber(credit) + 300);
        rt::TableSession r;
        ASSERT_TRUE(r.open(keptHeader, kPassword));
        EXPECT_EQ(r.countWhere([](const rt::Row& row) { return row.text(bills::kKeptNumber) == "CG260310t1"; }), 1);
        // Make room for the next case's bill of the same number.
        ASSERT_TRUE(r.empty());
        r.closeAll();
    }
}

TEST_F(PostingDriver, AWalkInCustomerKeepsItsReconciliationRowWithoutABalance) {
    PostingBill b = retail();
    b.partyCode.clear();
    b.party = "默认";
    b.amounts = {.due = 5000, .cash = 5000};
    const auto customersBefore = t.dump(partners::customerTable().programPath());
    ASSERT_TRUE(post(b, bills::kSalesDocFolder).result.ok);
    EXPECT_EQ(t.dump(partners::customerTable().programPath()), customersBefore);
    rt::TableSession r;
    ASSERT_TRUE(r.open(common::moneyInReconcileTable().programPath(), kPassword));
    EXPECT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.read(3).text(), "默认");
}

TEST_F(PostingDriver, ASaleFindsTheCustomerByCodeAndTakesTwoVoucherNumbers) {
    // A second customer ahead of the first in table order must not be the one charged.
    t.addCustomer("K000", "丙商行", 0, 0, 0);
    PostingBill b = retail();
    ASSERT_TRUE(post(b, bills::kSalesDocFolder).result.ok);
    EXPECT_EQ(t.field(partners::customerTable().programPath(), partners::kCustomerCode, "K001",
                      partners::kCustomerCredit),
              "30");
    EXPECT_EQ(t.field(partners::customerTable().programPath(), partners::kCustomerCode, "K000",
                      partners::kCustomerCredit),
              "0");
    EXPECT_EQ(goodsField("G2", "K401数量"), "6");
    EXPECT_EQ(goodsField("G2", "K401金额"), "60");
    PostingBill next = retail();
    next.number = next.heldNumber = "LS260310t2";
    next.freight = "12.5";
    t.addHeld(bills::kSalesDocFolder, next.number);
    const PostingOutcome o = post(next, bills::kSalesDocFolder);
    ASSERT_TRUE(o.result.ok);
    EXPECT_EQ(o.voucherNumber, 7);  // 5 and 6 went to the first sale
    // The freight is kept with the header, and the held copy is gone (the second retail() held
    // the first number again).
    const std::string header = bills::keptHeaderPath(bills::kSalesDocFolder, "bjbf");
    EXPECT_EQ(t.field(header, bills::kKeptNumber, "LS260310t2", bills::kKeptFreight), "12.5");
    EXPECT_EQ(t.field(header, bills::kKeptNumber, "LS260310t1", bills::kKeptFreight), "0");
    EXPECT_EQ(t.dump(bills::heldBillTable().programPath()).find("LS260310t2"), std::string::npos);
}

// A bill without a number or without lines, one whose number or remark a field would cut, or one
// paid with points that do not count, is refused before anything is written.
TEST_F(PostingDriver, ABillThePostingCannotKeepAsItStandsIsRefusedBeforeAnyWrite) {
    // 20 of the 50 paid with points; the level allows points from March 1st to 31st.
    auto withPoints = [this] {
        PostingBill b = retail();
        b.amounts = {.due = 5000, .cash = 3000, .points = 2000};
        b.points.allowed = true;
        b.points.periodStart = {2026, 3, 1, 0, 0, 0};
        b.points.periodEnd = {2026, 3, 31, 0, 0, 0};
        b.points.paidYuan = 1;
        b.points.paidPoints = 1;
        return b;
    };
    const struct {
        const char* name;
        std::function<void(PostingBill&)> change;
        std::string message;
    } cases[] = {
        {"after the period", [](PostingBill& b) { b.date = {2026, 4, 1, 0, 0, 0}; }, kPointsOutsidePeriod},
        {"before the period", [](PostingBill& b) { b.date = {2026, 2, 28, 0, 0, 0}; }, kPointsOutsidePeriod},
        {"no points for the level", [](PostingBill& b) { b.points.allowed = false; }, kPointsOutsidePeriod},
        {"number wider than its field", [](PostingBill& b) { b.number = b.heldNumber = "LS260310" + std::string(23, 'x'); },
         "单据号最长30个字节（一个汉字占两个字节）"},
        {"remark wider than a voucher summary", [](PostingBill& b) { b.remark = std::string(41, 'r') + "备注备注备注备注备注备注备注备注备注备注"; },
         "摘要最长80个字节（一个汉字占两个字节）"},
        // As a checkout left open over a bill window that has been reset since would hand it over.
        {"no number", [](PostingBill& b) { b.number.clear(); }, bills::kCheckoutNumberMessage},
        {"a number of blanks", [](PostingBill& b) { b.number = "  "; }, bills::kCheckoutNumberMessage},
        {"no lines", [](PostingBill& b) { b.lines.clear(); }, kNoBillLinesMessage},
        {"neither, only the amounts of a split",
         [](PostingBill& b) {
             PostingBill empty;
             empty.type = b.type;
             empty.group = b.group;
             empty.amounts = b.amounts;
             b = empty;
         },
         bills::kCheckoutNumberMessage},
    };
    const std::vector<std::string> tables = {partners::customerTable().programPath(), t.goodsPath(),
                                             accounting::voucherLineTable().programPath(),
                                             common::moneyInReconcileTable().programPath()};
    std::vector<std::string> before;
    for (const auto& p : tables) before.push_back(t.dump(p));
    for (const auto& c : cases) {
        PostingBill b = withPoints();
        c.change(b);
        const PostingOutcome o = post(b, bills::kSalesDocFolder);
        EXPECT_FALSE(o.result.ok) << c.name;
        EXPECT_EQ(o.result.message(), c.message) << c.name;
        for (size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(t.dump(tables[i]), before[i]) << c.name << " " << tables[i];
    }
    // Inside the period, on its last day, the points paid come off the customer's points.
    t.addCustomer("K002", "丁商行", 0, 0, 50);
    PostingBill b = withPoints();
    b.partyCode = "K002";
    b.party = "丁商行";
    b.date = {2026, 3, 31, 0, 0, 0};
    ASSERT_TRUE(post(b, bills::kSalesDocFolder).result.ok);
    EXPECT_EQ(t.field(partners::customerTable().programPath(), partners::kCustomerCode, "K002",
                      partners::kCustomerPoints),
              "30");
}

}  // namespace

namespace {

TEST(PostingGuardFlag, ASecondPostingWhileOneRunsDoesNothingAndTheFlagClearsAfter) {
    bool running = false;
    {
        bills::posting::PostingGuard first(running);
        EXPECT_TRUE(static_cast<bool>(first));
        EXPECT_TRUE(running);
        {
            bills::posting::PostingGuard second(running);
            EXPECT_FALSE(static_cast<bool>(second));
        }
        EXPECT_TRUE(running);  // the refused one leaves the running posting's flag alone
    }
    EXPECT_FALSE(running);
}

// The voucher lines keep the partner hint of the settled split: a bill paid or refunded in cash
// leaves the supplier's balance where it was, whatever the bill window forecast.
TEST_F(PostingDriver, TheVoucherLinesHintNamesTheBalanceTheSettlementLeaves) {
    const struct {
        const char* name;
        int type;
        common::Fen cash, credit;
        const char* balance;  // the supplier's 挂账 after the posting, as the hint names it
    } cases[] = {
        {"return refunded in cash", bills::posting::kStockInReturn, 1500, 0, "100"},
        {"return against the account", bills::posting::kStockInReturn, 0, 1500, "85"},
        {"purchase paid in cash", kPurchase, 1500, 0, "100"},
        {"purchase half on account", kPurchase, 1000, 500, "105"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case starts from the same supplier balance of 100.
        ASSERT_TRUE(session.open(partners::supplierTable().programPath(), kPassword));
        ASSERT_TRUE(session.empty());
        session.closeAll();
        t.addSupplier("S001", "乙工厂", "100");
        bills::BillDocument d;
        d.type = c.type;
        d.group = c.type == kPurchase ? kPurchaseGroup : kWarehouseGroup;
        d.number = d.heldNumber = "RT260310t" + std::to_string(++n);
        d.date = {2026, 3, 10, 0, 0, 0};
        d.party.name = "乙工厂";
        d.party.code = "S001";
        d.party.lastBillNumber = "CG1";
        d.party.hungAmount = 10000;
        d.warehouse = "主仓库";
        d.warehouseCode = "401";
        d.maker = "张三";
        const bills::posting::BillLine line = plainLine("G1", "1", "", "15");
        d.lines = {bills::BillLine(line.begin(), line.end())};
        d.subtotal = 1500;
        // What the bill window showed: the whole bill on account.
        d.hint = c.type == kPurchase ? "上次单据编号为：CG1，上次应付账款为：100元，应付账款累计余额为：115元。"
                                     : "上次单据编号为：CG1，上次应付账款为：100元，应付账款累计余额为：85元。";
        d.checkout = {.receivable = 1500, .cash = c.cash, .credit = c.credit};
        t.addHeld(bills::kPurchaseDocFolder, d.number, 0);
        const PostingOutcome o = postBill(session, postingtest::places(bills::kPurchaseDocFolder), d);
        session.closeAll();
        ASSERT_TRUE(o.result.ok) << c.name << ": " << o.result.message();
        EXPECT_EQ(supplier(partners::kCustomerCredit), c.balance) << c.name;
        const std::string hint = std::string("上次单据编号为：CG1，上次应付账款为：100元，应付账款累计余额为：") +
                                 c.balance + "元。";
        rt::TableSession r;
        ASSERT_TRUE(r.open(accounting::voucherLineTable().programPath(), kPassword));
        int lines = 0;
        for (bool ok = r.first(); ok; ok = r.next()) {
            if (r.read(accounting::kVoucherNumber).integer() != o.voucherNumber) continue;
            ++lines;
            EXPECT_EQ(r.read(accounting::kReconcileNote).text(), hint) << c.name;
        }
        EXPECT_GE(lines, 2) << c.name;
    }
}

}  // namespace
