#include "bills/core/entry/held_bills.h"

#include <gtest/gtest.h>

#include <functional>

#include "bills/core/bill_document.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/posting/workflow_rules.h"
#include "bills_fixture.h"
#include "support/query_plans.h"

namespace billstest {
namespace {

using bills::BillNumberCells;

class HeldBillsTest : public BillsFixture {
protected:
    bills::BillModule& open(bills::BillGroup group, bool autoNumber, int type) {
        auto& m = fillModule(group);
        bills::loadBillSettings(m);
        bills::setBillYear(m, "2026");
        m.state.autoBillNumber = autoNumber;
        m.state.currentBillType = type;
        return m;
    }
    bills::HeldBillHeader header(const std::string& party = "默认") {
        bills::HeldBillHeader h;
        h.date = day_;
        h.party = party;
        h.headerText = "0$" + party + "$$主仓库$$张三$$1$401$2026年3月15日$$ ";
        h.maker = "张三";
        return h;
    }
    void addKept(const std::string& number) {
        auto& m = module_;
        ASSERT_TRUE(bills::ensureKeptBillTables(m.session, m.state.billDocFolder, m.state.billYearLetters, password_));
        m.session.closeAll();
        std::vector<rt::Value> v(bills::keptHeaderTable().fields.size());
        v[0] = rt::Value(day_);
        v[2] = rt::Value(number);
        append(m.state.keptHeaderTable, v);
    }
    void addHeld(const std::string& folder, const std::string& number, int state = 0) {
        bills::HeldBillRecord r;
        r.date = day_;
        r.number = number;
        r.state = state;
        addHeldBill(folder, r);
    }
    std::vector<bills::HeldBillRecord> held() {
        common::TableStore<bills::HeldBillRecord> store(module_.session, module_.state.heldBillTablePath, password_);
        return store.list();
    }
    const bills::BillDateTexts date_{"2026", "03", "15"};
    const rt::DateTime day_{2026, 3, 15};
};

TEST_F(HeldBillsTest, FirstSaveWritesOneRecordInEntryWithTheExactHeader) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kRetail);
    addHeld("xsk", "LS260315t1");
    addHeld("xsk", "LS260315t2");
    BillNumberCells cells;
    auto r = bills::saveHeaderAsHeldBill(m, cells, header(), "LS", date_);
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(cells.held, "LS260315t3");
    EXPECT_EQ(cells.shown, "LS260315t3");
    const auto all = held();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].number, "LS260315t3");
    EXPECT_EQ(all[2].state, 0);
    EXPECT_EQ(all[2].content, "");
    EXPECT_EQ(all[2].header, header().headerText);
    EXPECT_TRUE(all[2].expiry.isNull());
    EXPECT_EQ(all[2].deposit, 0);

    // A second save of the same bill writes nothing; an edited number is put back and refused.
    EXPECT_TRUE(bills::saveHeaderAsHeldBill(m, cells, header(), "LS", date_).ok);
    cells.shown = "LS260315t9";
    r = bills::saveHeaderAsHeldBill(m, cells, header(), "LS", date_);
    EXPECT_EQ(r.message(), "单据编号重复或保存错误");
    EXPECT_EQ(cells.shown, "LS260315t3");
    EXPECT_EQ(held().size(), 3u);
}

TEST_F(HeldBillsTest, NewNumbersGoPastKeptBillsOfTheDay) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kWholesale);
    addKept("PF260315t3");
    addKept("LS260315t9");
    BillNumberCells cells;
    ASSERT_TRUE(bills::saveHeaderAsHeldBill(m, cells, header(), "PF", date_).ok);
    EXPECT_EQ(cells.held, "PF260315t10");
}

TEST_F(HeldBillsTest, HandNumbersTakeTheTypeCodeAndAreNeverGivenTwice) {
    auto& m = open(bills::BillGroup::Purchases, false, bills::kPurchase);
    BillNumberCells first{"", "0007"};
    ASSERT_TRUE(bills::saveHeaderAsHeldBill(m, first, header(), "CG", date_).ok);
    EXPECT_EQ(first.held, "CG0007");
    BillNumberCells second{"", "0007"};
    EXPECT_EQ(bills::saveHeaderAsHeldBill(m, second, header(), "CG", date_).message(), "单据编号重复或保存错误");
    EXPECT_EQ(held().size(), 1u);

    // Renaming keeps the lines and starts the approval over.
    common::TableStore<bills::HeldBillRecord> store(m.session, m.state.heldBillTablePath, password_);
    auto rec = held()[0];
    rec.content = "lines";
    rec.state = 2;
    ASSERT_EQ(store.replaceWhere([](const rt::Row&) { return true; }, rec), 1);
    first.shown = "0009";
    ASSERT_TRUE(bills::saveHeaderAsHeldBill(m, first, header(), "CG", date_).ok);
    EXPECT_EQ(first.held, "CG0009");
    ASSERT_EQ(held().size(), 1u);
    EXPECT_EQ(held()[0].number, "CG0009");
    EXPECT_EQ(held()[0].content, "lines");
    EXPECT_EQ(held()[0].state, 0);

    // A kept bill's number is taken too.
    addKept("CG0011");
    BillNumberCells third{"", "0011"};
    EXPECT_FALSE(bills::saveHeaderAsHeldBill(m, third, header(), "CG", date_).ok);
}

TEST_F(HeldBillsTest, UpdateWritesHeaderAndLinesAndRefusesATakenNumber) {
    auto& m = open(bills::BillGroup::Sales, false, bills::kCustomerOrder);
    addHeld("xsk", "XD1");
    addHeld("xsk", "XD2");
    BillNumberCells cells{"XD1", "XD1"};
    auto h = header("甲店");
    h.deposit = 50;
    h.expiry = {2026, 3, 20};
    ASSERT_TRUE(bills::updateHeldBill(m, cells, h, "a￥b").ok);
    EXPECT_EQ(held()[0].content, "a￥b");
    EXPECT_EQ(held()[0].deposit, 50);
    EXPECT_EQ(held()[0].expiry, (rt::DateTime{2026, 3, 20}));

    cells.shown = "XD2";
    EXPECT_EQ(bills::updateHeldBill(m, cells, h, "x").message(), "单据编号重复或保存错误");
    EXPECT_EQ(held()[0].number, "XD1");
    EXPECT_EQ(held()[0].content, "a￥b");
    cells.shown = "XD3";
    ASSERT_TRUE(bills::updateHeldBill(m, cells, h, "x").ok);
    EXPECT_EQ(cells.held, "XD3");
    EXPECT_EQ(held()[0].number, "XD3");
}

// The held bill's header and lines are joined at "$" and "￥": whatever road a value took into the
// bill (typed, picked, loaded), its writers refuse it under the label the window shows, and the
// held bill stays as it was.
TEST_F(HeldBillsTest, AValueTheBillTextsCannotKeepIsRefusedByEveryWriter) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kWholesale);
    BillNumberCells cells;
    bills::BillDocument plain;
    plain.type = bills::kWholesale;
    plain.date = day_;
    plain.party.name = "甲店";
    ASSERT_TRUE(bills::saveHeaderAsHeldBill(m, cells, bills::heldBillHeaderOf(plain), "PF", date_).ok);
    const auto before = held();
    ASSERT_EQ(before.size(), 1u);

    struct Case {
        const char* what;
        std::function<void(bills::BillDocument&)> set;
        std::string message;
    } cases[] = {
        {"person", [](bills::BillDocument& b) { b.handler = "张$三"; }, "填写有误：提成人不能含“$”"},
        {"party", [](bills::BillDocument& b) { b.party.name = "乙$店"; }, "填写有误：客户名称不能含“$”"},
        {"party code", [](bills::BillDocument& b) { b.party.code = "K$1"; }, "填写有误：单位编号不能含“$”"},
        {"warehouse", [](bills::BillDocument& b) { b.warehouse = "总\t仓"; }, "填写有误：出货仓库不能含制表符"},
        {"remark", [](bills::BillDocument& b) { b.remark = "第一\n第二"; }, "填写有误：备注不能含换行"},
        {"associate", [](bills::BillDocument& b) { b.associate = "王￥五"; }, "填写有误：业务附加不能含“￥”"},
        {"line",
         [](bills::BillDocument& b) {
             b.lines.assign(1, bills::BillLine(bills::kBillLineColumnCount));
             b.lines[0][bills::kColGoodsName] = "茶$杯";
         },
         "填写有误：商品名称不能含“$”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bills::BillDocument bill = plain;
        c.set(bill);
        const bills::HeldBillHeader h = bills::heldBillHeaderOf(bill);
        BillNumberCells current = cells;
        EXPECT_EQ(bills::updateHeldBill(m, current, h, bill.contentText()).message(), c.message);
        BillNumberCells fresh;
        EXPECT_EQ(bills::saveHeaderAsHeldBill(m, fresh, h, "PF", date_).message(), c.message);
        EXPECT_EQ(m.state.billOperationOk, 0);
        const auto after = held();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].header, before[0].header);
        EXPECT_EQ(after[0].content, before[0].content);
    }
    // A line's details may hold lines of their own.
    bills::BillDocument detailed = plain;
    detailed.lines.assign(1, bills::BillLine(bills::kBillLineColumnCount));
    detailed.lines[0][bills::kColAllDetails] = "第一行\n第二行";
    BillNumberCells current = cells;
    EXPECT_TRUE(bills::updateHeldBill(m, current, bills::heldBillHeaderOf(detailed), detailed.contentText()).ok);
}

TEST_F(HeldBillsTest, DeleteRemovesTheBillAndItsDepositRowsTogether) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kCustomerOrder);
    makeBooks();
    addHeld("xsk", "XD260315t1");
    addHeld("xsk", "XD260315t2");
    auto h = header("甲店");
    h.deposit = 30;
    common::TableStore<common::ReconciliationRecord> deposits(m.session, m.context.salesReconcilePath, password_);
    ASSERT_TRUE(deposits.append(bills::depositRow("XD260315t1", h)));
    ASSERT_TRUE(deposits.append(bills::depositRow("XD260315t2", h)));

    // The first order's 30 was booked at its execution; the second was executed before deposits
    // were booked, so its row stands with nothing in the books.
    ASSERT_TRUE(bills::posting::bookDepositTo(m.session, m.context.billAcctFolder, password_,
                                              {bills::kCustomerOrder, "XD260315t1", "甲店", 3000, day_, "张三", {2026}})
                    .ok);
    m.session.closeAll();

    auto r = bills::deleteBill(m, "XD260315t1");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message(), "处理成功");
    ASSERT_EQ(held().size(), 1u);
    EXPECT_EQ(held()[0].number, "XD260315t2");
    const auto rows = deposits.list();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].docNo, "XD260315t2");
    EXPECT_EQ(rows[0].cash, 30);
    EXPECT_EQ(rows[0].payee, "张三");
    // The deleted order's 30 goes back out of the books with its row; the other order's stays.
    using Line = testsupport::BookedLine;
    const std::vector<Line> booked{{"现金", "", 30, 0}, {"其他应付款", "定金", 0, 30},
                                   {"现金", "", 0, 30}, {"其他应付款", "定金", 30, 0}};
    EXPECT_EQ(bookedLines(), booked);
    // Deleting the order whose deposit was never booked gives nothing back.
    ASSERT_TRUE(bills::deleteBill(m, "XD260315t2").ok);
    EXPECT_TRUE(deposits.list().empty());
    EXPECT_EQ(bookedLines(), booked);
}

// A purchase order's deposit went out of the cash: deleting the order brings it back.
TEST_F(HeldBillsTest, DeletingAPurchaseOrderBringsItsDepositBack) {
    auto& m = open(bills::BillGroup::Purchases, true, bills::kPurchaseOrder);
    makeBooks();
    addHeld("cgk", "CD260315t1");
    auto h = header("甲厂");
    h.deposit = 5;
    // Executed in the year before: the books of that year are read for what it booked.
    h.date = {2025, 12, 20};
    common::TableStore<common::ReconciliationRecord> deposits(m.session, m.context.purchaseReconcilePath, password_);
    ASSERT_TRUE(deposits.append(bills::depositRow("CD260315t1", h)));
    ASSERT_TRUE(bills::posting::bookDepositTo(m.session, m.context.billAcctFolder, password_,
                                              {bills::kPurchaseOrder, "CD260315t1", "甲厂", 500, h.date, "张三", {2025}})
                    .ok);
    m.session.closeAll();
    ASSERT_TRUE(bills::deleteBill(m, "CD260315t1").ok);
    using Line = testsupport::BookedLine;
    EXPECT_EQ(bookedLines(), (std::vector<Line>{{"现金", "", 0, 5}, {"其他应收款", "甲厂", 5, 0},
                                                {"现金", "", 5, 0}, {"其他应收款", "甲厂", 0, 5}}));
    EXPECT_TRUE(deposits.list().empty());
}

// What an order holds of its deposit is what the program's lines on the deposit's account hold
// under its number, in every year asked for: its bookings, and once it is settled the line that
// takes the deposit off, so a settled order holds nothing. Neither a line made by hand, nor the
// freight its settlement collects on another detail, nor another order's lines count.
TEST_F(HeldBillsTest, WhatAnOrderHoldsIsReadFromTheProgramsDepositLinesUnderItsNumber) {
    namespace posting = bills::posting;
    auto& m = open(bills::BillGroup::Sales, true, bills::kCustomerOrder);
    makeBooks();
    const std::string acct = m.context.billAcctFolder;
    auto bookTo = [&](const std::string& number, common::Fen amount, rt::DateTime date, std::vector<int> years) {
        return posting::bookDepositTo(m.session, acct, password_,
                                      {bills::kCustomerOrder, number, "甲店", amount, date, "张三", years})
            .ok;
    };
    // 30 received in the year before and 10 of it given back this year; another order's 50.
    ASSERT_TRUE(bookTo("XD1", 3000, {2025, 12, 20}, {2025}));
    ASSERT_TRUE(bookTo("XD1", 2000, day_, {2025, 2026}));
    ASSERT_TRUE(bookTo("XD2", 5000, day_, {2026}));
    m.session.closeAll();
    EXPECT_EQ(posting::depositOnBooks(acct, password_, bills::kCustomerOrder, "XD1", {2025, 2026}), 2000);
    EXPECT_EQ(posting::depositOnBooks(acct, password_, bills::kCustomerOrder, "XD1", {2026}), -1000);
    EXPECT_EQ(posting::depositOnBooks(acct, password_, bills::kCustomerOrder, "XD2", {2025, 2026}), 5000);
    EXPECT_EQ(posting::depositOnBooks(acct, password_, bills::kCustomerOrder, "XD3", {2025, 2026}), 0);
    // A target the books already hold writes nothing.
    const size_t before = bookedLines().size();
    ASSERT_TRUE(bookTo("XD1", 2000, day_, {2025, 2026}));
    EXPECT_EQ(bookedLines().size(), before);

    // XD1 settled: its settlement takes the 20 off (the line carries the bill's remark) and
    // collects freight on another detail; besides, a line made by hand under its number.
    accounting::VoucherLine settled;
    settled.year = 2026;
    settled.month = 3;
    settled.day = 16;
    settled.number = 9;
    settled.summary = "余款现结";
    settled.firstLevel = settled.posted = "其他应付款";
    settled.detail = "定金";
    settled.debit = 20;
    settled.sourceDocNo = "XD1";
    settled.systemMade = true;
    accounting::VoucherLine freight = settled;
    freight.detail = "代收运费";
    freight.debit = 0;
    freight.credit = 7;
    accounting::VoucherLine byHand = settled;
    byHand.summary = "收到订金，甲店，XD1";
    byHand.debit = 0;
    byHand.credit = 5;
    byHand.systemMade = false;
    const std::string store = posting::depositVoucherStore(acct);
    for (const auto& l : {settled, freight, byHand})
        ASSERT_TRUE(accounting::appendVoucherLine(m.session, store, password_, l));
    m.session.closeAll();
    EXPECT_EQ(posting::depositOnBooks(acct, password_, bills::kCustomerOrder, "XD1", {2025, 2026}), 0);
    EXPECT_EQ(posting::depositOnBooks(acct, password_, bills::kCustomerOrder, "XD2", {2025, 2026}), 5000);

    EXPECT_EQ(posting::depositYears({2026, 0, 2024}), (std::vector<int>{2024, 2025, 2026}));
    EXPECT_TRUE(posting::depositYears({0, -1}).empty());
}

TEST_F(HeldBillsTest, FailedDeleteKeepsTheDepositRows) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kCustomerOrder);
    addHeld("xsk", "XD260315t1");
    common::TableStore<common::ReconciliationRecord> deposits(m.session, m.context.salesReconcilePath, password_);
    ASSERT_TRUE(deposits.append(bills::depositRow("XD260315t1", header())));
    m.context.billDbPassword = "wrong";
    EXPECT_EQ(bills::deleteBill(m, "XD260315t1").message(), "单据处理失败");
    m.context.billDbPassword = password_;
    EXPECT_EQ(deposits.list().size(), 1u);
    EXPECT_EQ(held().size(), 1u);
}

// 修改 of an order writes its deposit row and books its deposit only once the order is executed;
// from then on the row and the books follow every deposit the held bill takes.
TEST_F(HeldBillsTest, DepositRowIsWrittenOnlyForAnExecutedOrderWithADeposit) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kCustomerOrder);
    makeBooks();
    addHeld("xsk", "XD1");
    common::TableStore<common::ReconciliationRecord> deposits(m.session, m.context.salesReconcilePath, password_);
    auto h = header("甲店");
    auto modify = [&](double deposit) {
        h.deposit = deposit;
        BillNumberCells cells{"XD1", "XD1"};
        return bills::updateHeldBill(m, cells, h, "lines");
    };
    // In entry the deposit waits on the held bill.
    EXPECT_TRUE(modify(0).ok);
    EXPECT_TRUE(modify(20).ok);
    EXPECT_TRUE(deposits.list().empty());
    EXPECT_TRUE(bookedLines().empty());

    bills::HeldStateChange execute;
    execute.number = "XD1";
    execute.state = bills::HeldBillState::OrderRunning;
    execute.deposit = 20;
    execute.orderType = bills::kCustomerOrder;
    execute.shown = h;
    ASSERT_TRUE(bills::storeHeldBillState(m, execute));
    EXPECT_TRUE(modify(25).ok);
    const auto rows = deposits.list();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cash, 25);
    EXPECT_EQ(rows[0].partner, "甲店");
    EXPECT_EQ(rows[0].date, (rt::DateTime{2026, 3, 15}));
    // The books follow the row: 20 when it is written, 5 more when the deposit becomes 25, and all
    // of it back when the deposit is cleared.
    EXPECT_TRUE(modify(0).ok);
    EXPECT_EQ(held()[0].deposit, 0);
    using Line = testsupport::BookedLine;
    EXPECT_EQ(bookedLines(), (std::vector<Line>{{"现金", "", 20, 0}, {"其他应付款", "定金", 0, 20},
                                                {"现金", "", 5, 0}, {"其他应付款", "定金", 0, 5},
                                                {"现金", "", 0, 25}, {"其他应付款", "定金", 25, 0}}));
    // A chart that cannot book the change refuses it: neither the held bill, the row nor the
    // books change.
    makeBooks({"现金"});
    const auto refused = modify(40);
    EXPECT_EQ(refused.message(), "会计科目中缺少其他应付款，订金无法记账");
    EXPECT_EQ(m.state.billOperationOk, 0);
    EXPECT_EQ(deposits.list().at(0).cash, 0);
    EXPECT_EQ(held()[0].deposit, 0);
    EXPECT_TRUE(bookedLines().empty());
    EXPECT_EQ(bills::heldBillModifyRefusal(m, "XD1", 4000, 4000)->message(), "会计科目中缺少其他应付款，订金无法记账");
    EXPECT_EQ(bills::heldBillModifyRefusal(m, "XD1", 4001, 4000)->message(), bills::kDepositOverTotalMessage);
    EXPECT_FALSE(bills::heldBillModifyRefusal(m, "XD1", 0, 4000));
}

// ---- checkout entry ---------------------------------------------------------------------------

bills::BillLine completeLine() {
    bills::BillLine l(bills::kBillLineColumnCount);
    l[bills::kColGoodsName] = "茶杯";
    l[bills::kColColour] = "红";
    l[bills::kColSize] = "大";
    l[bills::kColMatrixRow] = "1";
    l[bills::kColMatrixCol] = "1";
    l[bills::kColQuantity] = "1";
    l[bills::kColBaseQuantity] = "1";
    return l;
}

TEST(FirstIncompleteLine, NeedsMatrixCellColourNameAndSize) {
    EXPECT_EQ(bills::firstIncompleteLine({completeLine(), completeLine()}), std::nullopt);
    for (int col : {bills::kColGoodsName, bills::kColColour, bills::kColSize, bills::kColMatrixRow, bills::kColMatrixCol}) {
        auto bad = completeLine();
        bad[col] = "";
        EXPECT_EQ(bills::firstIncompleteLine({completeLine(), bad}), 1) << col;
    }
    auto zero = completeLine();
    zero[bills::kColMatrixRow] = "0";
    EXPECT_EQ(bills::firstIncompleteLine({zero}), 0);
}

class CheckoutEntryTest : public HeldBillsTest {
protected:
    bills::CheckoutRequest request(const std::string& code) {
        bills::CheckoutRequest r;
        r.typeName = "x";
        r.lines = {completeLine()};
        r.typeCode = code;
        r.dateTexts = date_;
        r.billDate = day_;
        r.reconcileNote = "提示";
        return r;
    }
};

TEST_F(CheckoutEntryTest, ChecksInOrderAndRoutesByType) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kRetail);
    addHeld("xsk", "LS260315t3");
    BillNumberCells cells{"LS260315t3", "LS260315t3"};
    m.document.checkout.cash = 500;
    m.document.checkout.credit = 300;
    m.document.checkout.gift = 7;

    auto req = request("LS");
    req.typeName = "";
    EXPECT_EQ(bills::startCheckout(m, cells, req).result.message(), "请选择单据类型");
    req = request("LS");
    req.lines[0][bills::kColMatrixRow] = "";
    auto bad = bills::startCheckout(m, cells, req);
    EXPECT_EQ(bad.result.message(), "单据表中光标行填列不完整，请修改或删除");
    EXPECT_EQ(bad.incompleteLine, 0);

    auto ok = bills::startCheckout(m, cells, request("LS"));
    ASSERT_TRUE(ok.result.ok);
    EXPECT_EQ(ok.route, bills::CheckoutRoute::Window);
    // The held number stands, and every amount of an earlier bill is gone.
    EXPECT_EQ(cells.shown, "LS260315t3");
    EXPECT_EQ(m.document.checkout.cash, 0);
    EXPECT_EQ(m.document.checkout.credit, 0);
    EXPECT_EQ(m.document.checkout.gift, 0);

    m.state.currentBillType = bills::kTransfer;
    auto post = bills::startCheckout(m, cells, request("DB"));
    EXPECT_EQ(post.route, bills::CheckoutRoute::PostAtOnce);
    EXPECT_EQ(m.document.checkout.reconcileNote, "提示");
}

TEST_F(CheckoutEntryTest, AColourBySizeLineWithoutItsCellIsNamedAndWaitsOnItsEmptyCell) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kRetail);
    addHeld("xsk", "LS260315t3");
    BillNumberCells cells{"LS260315t3", "LS260315t3"};
    // A matrix goods taken by its shortcut: no colour, no size, no matrix cell.
    auto picked = [] {
        bills::BillLine l(bills::kBillLineColumnCount);
        l[bills::kColGoodsName] = "纯棉T恤";
        l[bills::kColFlags] = "2|1|0|0|0|0|0|0";
        l[bills::kColRowTitle] = "白!黑";
        l[bills::kColColumnTitle] = "S!M";
        return l;
    };
    struct Case {
        const char* colour;
        const char* size;
        std::string message;
        int column;
    } cases[] = {
        {"", "", "第2行 纯棉T恤 还没有选择颜色和尺码", bills::kColColour},
        {"白", "", "第2行 纯棉T恤 还没有选择颜色和尺码", bills::kColSize},
    };
    for (const Case& c : cases) {
        auto req = request("LS");
        auto line = picked();
        line[bills::kColColour] = c.colour;
        line[bills::kColSize] = c.size;
        req.lines.push_back(line);
        const auto out = bills::startCheckout(m, cells, req);
        EXPECT_FALSE(out.result.ok) << c.colour;
        EXPECT_EQ(out.result.message(), c.message);
        EXPECT_EQ(out.incompleteLine, 1);
        EXPECT_EQ(out.incompleteColumn, c.column) << c.colour;
        EXPECT_EQ(out.route, bills::CheckoutRoute::None);
    }
    // A line of a one-figure goods that lacks a cell keeps the general message, on its name.
    auto req = request("LS");
    req.lines[0][bills::kColMatrixCol] = "";
    const auto plain = bills::startCheckout(m, cells, req);
    EXPECT_EQ(plain.result.message(), "单据表中光标行填列不完整，请修改或删除");
    EXPECT_EQ(plain.incompleteColumn, bills::kColGoodsName);
}

TEST_F(CheckoutEntryTest, ALineWithoutAQuantityIsRefusedWithTheCursorOnItsQuantity) {
    auto& m = open(bills::BillGroup::Purchases, true, bills::kPurchase);
    addHeld("cgk", "CG260315t3");
    BillNumberCells cells{"CG260315t3", "CG260315t3"};
    // The base quantity (数量 × 换算) is what the stock moves by; by default the unit is the base one.
    auto line = [](const char* quantity, const char* amount, const char* base = nullptr) {
        bills::BillLine l = completeLine();
        l[bills::kColQuantity] = quantity;
        l[bills::kColBaseQuantity] = base ? base : quantity;
        l[bills::kColAmount] = amount;
        return l;
    };
    const struct {
        const char* quantity;
        const char* amount;
        const char* base;
        bool refused;
    } cases[] = {
        {"", "15", nullptr, true}, {"0", "15", nullptr, true}, {"0", "-15", nullptr, true}, {"2", "15", nullptr, false},
        // No goods and no amount is a zero sale, and a quantity that is no number reads as none.
        {"", "", nullptr, true}, {"0", "0", nullptr, true}, {"1.2.", "0", "0", true}, {"1.2.", "", "", true},
        // A unit whose factor was lost: 2 shown, none of the goods to move.
        {"2", "60", "", true}, {"2", "60", "0", true}, {"2", "60", "24", false},
        // A negative line would take the goods back and pay the money out, as a return does.
        {"-1", "-5", nullptr, true}, {"2", "60", "-24", true}, {"-2", "60", "24", true},
    };
    for (const auto& c : cases) {
        auto req = request("CG");
        req.lines = {line("1", "5"), line(c.quantity, c.amount, c.base)};
        const auto out = bills::startCheckout(m, cells, req);
        EXPECT_EQ(out.result.ok, !c.refused) << c.quantity << "/" << c.amount << "/" << (c.base ? c.base : "=");
        if (!c.refused) continue;
        EXPECT_EQ(out.result.message(), "单据表中光标行填列不完整，请修改或删除");
        EXPECT_EQ(out.incompleteLine, 1);
        EXPECT_EQ(out.incompleteColumn, bills::kColQuantity);
        EXPECT_EQ(out.route, bills::CheckoutRoute::None);
    }
    // The first faulty line is the one the cursor goes to, whatever is wrong with it.
    auto incomplete = line("1", "5");
    incomplete[bills::kColSize] = "";
    EXPECT_EQ(bills::firstFaultyLine({line("", "15"), incomplete})->column, bills::kColQuantity);
    const auto first = bills::firstFaultyLine({incomplete, line("", "15")});
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->column, bills::kColGoodsName);
}

// A line of −1 makes the bill's total negative, below any deposit: the line is what is wrong, and
// the cursor waits on its quantity, whether or not a deposit was typed. A deposit over a bill of
// complete lines still gets its own message.
TEST_F(CheckoutEntryTest, ANegativeLineIsNamedBeforeTheDepositIsWeighedAgainstTheTotal) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kWholesale);
    addHeld("xsk", "PF260315t3");
    const struct {
        const char* name;
        const char* quantity;
        common::Fen total, deposit;
        std::string message;
        int column;
    } cases[] = {
        {"−1 and no deposit", "-1", -12000, 0, bills::kIncompleteLineMessage, bills::kColQuantity},
        {"−1 and a deposit", "-1", -12000, 1000, bills::kIncompleteLineMessage, bills::kColQuantity},
        {"a deposit over the bill", "1", 12000, 13000, bills::kDepositOverTotalMessage, 0},
    };
    for (const auto& c : cases) {
        BillNumberCells cells{"PF260315t3", "PF260315t3"};
        auto req = request("PF");
        req.lines[0][bills::kColQuantity] = req.lines[0][bills::kColBaseQuantity] = c.quantity;
        req.total = c.total;
        req.deposit = c.deposit;
        const auto out = bills::startCheckout(m, cells, req);
        EXPECT_FALSE(out.result.ok) << c.name;
        EXPECT_EQ(out.result.message(), c.message) << c.name;
        EXPECT_EQ(out.route, bills::CheckoutRoute::None) << c.name;
        EXPECT_EQ(out.incompleteLine.has_value(), c.column != 0) << c.name;
        if (out.incompleteLine) EXPECT_EQ(out.incompleteColumn, c.column) << c.name;
    }
}

// A checkout settles the bill it was opened for: whatever the window holds at settling must still
// be that bill, neither posted, deleted nor changed since.
TEST_F(CheckoutEntryTest, TheCheckoutSettlesOnlyTheBillItWasOpenedFor) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kWholesale);
    addHeld("xsk", "PF260315t5");
    bills::BillDocument bill;
    bill.type = bills::kWholesale;
    bill.group = 1;
    bill.number = bill.heldNumber = "PF260315t5";
    bill.date = day_;
    bill.party.name = "默认";
    bill.lines = {completeLine()};
    bill.subtotal = 12000;
    const bills::OpenedBill opened = bills::openedBillOf(m, bill);
    ASSERT_TRUE(opened.held);
    // A bill whose held copy was never written is no deleted one.
    bills::BillDocument unheld = bill;
    unheld.heldNumber = unheld.number = "PF260315t9";
    EXPECT_FALSE(bills::openedBillOf(m, unheld).held);
    EXPECT_EQ(bills::openedBillRefusal(m, bills::openedBillOf(m, unheld), unheld), std::nullopt);
    const struct {
        const char* name;
        std::function<void(bills::BillDocument&)> change;
        std::string message;  // "" for a bill that may be settled
    } cases[] = {
        {"as opened", [](bills::BillDocument&) {}, ""},
        {"the checkout's own amounts and note", [](bills::BillDocument& d) {
             d.checkout.receivable = d.checkout.cash = 12000;
             d.checkout.reconcileNote = "上次单据号：";
         }, ""},
        {"a line's quantity", [](bills::BillDocument& d) { d.lines[0][bills::kColQuantity] = "2"; },
         bills::kBillChangedSinceMessage},
        {"a line more", [](bills::BillDocument& d) { d.lines.push_back(completeLine()); }, bills::kBillChangedSinceMessage},
        {"the party", [](bills::BillDocument& d) { d.party.name = "乙商行"; }, bills::kBillChangedSinceMessage},
        {"the deposit", [](bills::BillDocument& d) { d.deposit = 1000; }, bills::kBillChangedSinceMessage},
        {"the number", [](bills::BillDocument& d) { d.number = "PF260315t6"; }, bills::kBillChangedSinceMessage},
        {"the next bill, its held copy still there", [](bills::BillDocument& d) { d = bills::BillDocument{}; },
         bills::kBillChangedSinceMessage},
    };
    for (const auto& c : cases) {
        bills::BillDocument now = bill;
        c.change(now);
        const auto refusal = bills::openedBillRefusal(m, opened, now);
        EXPECT_EQ(refusal ? refusal->message() : "", c.message) << c.name;
        if (refusal) EXPECT_FALSE(refusal->ok) << c.name;
    }
    // Deleted: the held copy is gone, whether the window still shows the bill or the next one.
    ASSERT_TRUE(bills::deleteBill(m, "PF260315t5").ok);
    for (const bills::BillDocument& now : {bill, bills::BillDocument{}}) {
        auto deleted = bills::openedBillRefusal(m, opened, now);
        EXPECT_EQ(deleted ? deleted->message() : "", bills::kBillDeletedSinceMessage);
    }
    // Posted: its number is among the year's kept bills, whatever the window holds.
    addKept("PF260315t5");
    for (const bills::BillDocument& now : {bill, bills::BillDocument{}}) {
        auto posted = bills::openedBillRefusal(m, opened, now);
        EXPECT_EQ(posted ? posted->message() : "", bills::kBillPostedSinceMessage);
    }
    m.session.closeAll();
}

TEST_F(CheckoutEntryTest, OrdersAreExecutedAndKeepTheirNumber) {
    auto& m = open(bills::BillGroup::Sales, true, bills::kCustomerOrder);
    addHeld("xsk", "XD260315t1");
    BillNumberCells cells{"XD260315t1", "XD260315t1"};
    auto out = bills::startCheckout(m, cells, request("XD"));
    EXPECT_EQ(out.typeBefore, bills::kCustomerOrder);
    EXPECT_EQ(m.state.currentBillType, bills::kWholesale);
    EXPECT_EQ(cells.shown, "XD260315t1");

    // Nothing to settle: nothing happens.
    m.state.currentBillType = bills::kCustomerOrder;
    auto req = request("XD");
    req.lines.clear();
    auto none = bills::startCheckout(m, cells, req);
    EXPECT_EQ(none.route, bills::CheckoutRoute::None);
    EXPECT_TRUE(none.result.notices.empty());
    EXPECT_EQ(m.state.currentBillType, bills::kCustomerOrder);
}

TEST_F(CheckoutEntryTest, HandNumberTakenByAKeptBillIsRefused) {
    auto& m = open(bills::BillGroup::Purchases, false, bills::kPurchase);
    addKept("CG0007");
    BillNumberCells cells{"", "CG0007"};
    EXPECT_EQ(bills::startCheckout(m, cells, request("CG")).result.message(), "没有单据编号或编号重复。");
}

TEST_F(CheckoutEntryTest, AHandNumberWiderThanItsFieldIsRefusedBeforeAnyWrite) {
    auto& m = open(bills::BillGroup::Purchases, false, bills::kPurchase);
    // 28 typed bytes fit; with the type code in front they are 30, one more is too wide.
    const std::string fits(28, '7');
    const std::string message = "单据号最长30个字节（一个汉字占两个字节）";
    BillNumberCells tooWide{"", fits + "8"};
    EXPECT_EQ(bills::saveHeaderAsHeldBill(m, tooWide, header(), "CG", date_).message(), message);
    EXPECT_TRUE(held().empty());
    BillNumberCells checkout{"", "CG" + fits + "8"};
    EXPECT_EQ(bills::startCheckout(m, checkout, request("CG")).result.message(), message);
    EXPECT_TRUE(held().empty());
    BillNumberCells ok{"", fits};
    ASSERT_TRUE(bills::saveHeaderAsHeldBill(m, ok, header(), "CG", date_).ok);
    ASSERT_EQ(held().size(), 1u);
    EXPECT_EQ(held()[0].number, "CG" + fits);
}

// A save or a deletion of a held bill among many reaches it through the held bills' number key;
// a number two held bills share is refused and neither of them changes.
TEST_F(HeldBillsTest, SavesAndDeletionsReachTheHeldBillThroughTheNumberKey) {
    auto& m = open(bills::BillGroup::Sales, false, bills::kRetail);
    for (int i = 0; i < 200; ++i) addHeld("xsk", "LS" + std::to_string(i));
    addHeld("xsk", "LS7");
    const std::string path = m.state.heldBillTablePath;
    BillNumberCells saved{"LS150", "LS150"}, renamed{"LS151", "900"};
    common::RuleResult update, rename, remove;
    const std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf([&] {
        update = bills::updateHeldBill(m, saved, header(), "lines");
        rename = bills::saveHeaderAsHeldBill(m, renamed, header(), "LS", date_);
        remove = bills::deleteBill(m, "LS152");
    }, path);
    ASSERT_TRUE(update.ok) << update.message();
    ASSERT_TRUE(rename.ok) << rename.message();
    ASSERT_TRUE(remove.ok) << remove.message();
    // The save and the renaming each find the bill, rewrite it and look past it for another of
    // its number; the renaming first asks whether the new number is taken; the deletion removes.
    ASSERT_EQ(plans.size(), 8u) << testsupport::shownPlans(plans);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << testsupport::shownPlans(plans);

    const auto all = held();
    ASSERT_EQ(all.size(), 200u);
    EXPECT_EQ(all[150].content, "lines");
    EXPECT_EQ(all[151].number, "LS900");
    EXPECT_EQ(all[152].number, "LS153");

    BillNumberCells twice{"LS7", "LS7"};
    EXPECT_EQ(bills::updateHeldBill(m, twice, header(), "x").message(), "数据保存失败");
    for (const auto& r : held())
        if (r.number == "LS7") EXPECT_EQ(r.content, "");
}

}  // namespace
}  // namespace billstest
