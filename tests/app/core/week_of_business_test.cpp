// A week of a small shop's business through the rules every window calls, on a data folder made by
// first-run setup: opening stock and books, a purchase, a wholesale on credit, a card top-up, a retail
// sale paid through the checkout split, a customer return, a transfer between the two warehouses, a
// loss, a receipt and a payment document, a manual voucher, a payroll sheet with its voucher and a
// cashier hand-over. Afterwards the stock, the partners, the reconciliation rows, the ledgers, the
// statements, the goods statistics, the trial balance and the year-end carry forward must all agree
// with the figures worked out by hand below.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "cashier/cashier.h"
#include "checkout/checkout.h"
#include "common/core/matrix_text.h"
#include "common/core/money.h"
#include "common/core/reconciliation.h"
#include "common/core/table_store.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "payroll/payroll.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "shop_books_fixture.h"
#include "statistics/statistics.h"
#include "vouchers/vouchers.h"

namespace apptest {
namespace {

using namespace shop;

// The operators the hand-over asks: the successor signs with his login password.
struct ShopOperators : common::OperatorService {
    std::vector<std::string> operatorNames() const override { return {kOperator, kSuccessor}; }
    bool hasOperator(const std::string& name) const override { return name == kOperator || name == kSuccessor; }
    bool checkPassword(const std::string& name, const std::string& password) const override {
        return name == kSuccessor && password == kSuccessorPassword;
    }
};

// The week runs on the shop of ShopBooksFixture.
class WeekOfBusiness : public ShopBooksFixture {
protected:
    // A voucher typed into the voucher window: each account by its shortcut, then its amount.
    void manualVoucher(int day, const std::vector<std::tuple<std::string, std::string, std::string>>& lines) {
        vouchers::VoucherModule m;
        m.acctFolder = acctFolder();
        m.acctOperator = kOperator;
        m.password = pw();
        vouchers::readFirstLevelAccounts(m);
        vouchers::rebuildYearTable(m, std::to_string(kYear));
        vouchers::selectMonth(m, std::to_string(kMonth));
        vouchers::VoucherRows rows(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& [shortcut, debit, credit] = lines[i];
            const int row = static_cast<int>(i);
            vouchers::startAccountEdit(rows, row);
            const auto list = vouchers::accountsByShortcut(m, rows, row, shortcut);
            ASSERT_TRUE(list && !list->items.empty()) << shortcut;
            ASSERT_TRUE(vouchers::pickAccount(m, rows, row, vouchers::kColAccount, *list, 0)) << shortcut;
            rows[i].cell(vouchers::kColSummary) = "办公用品";
            rows[i].cell(vouchers::kColDebit) = debit;
            rows[i].cell(vouchers::kColCredit) = credit;
        }
        vouchers::VoucherHeader header;
        header.year = std::to_string(kYear);
        header.month = std::to_string(kMonth);
        header.day = std::to_string(day);
        header.number = vouchers::newVoucherNumberText(m, header.year, header.month);
        header.maker = kOperator;
        const vouchers::SaveOutcome out = vouchers::saveVoucher(m, rows, {vouchers::SaveMode::New, header, header.month, false});
        m.session.closeAll();
        ASSERT_TRUE(out.written) << out.result.message();
    }

    // The payroll: a set of two, its sheet for the month filled in and saved with its voucher.
    void payroll(const std::vector<std::tuple<std::string, std::string, std::string>>& pay) {
        const payroll::PayrollContext pc = payroll::payrollContextOf(ctx);
        payroll::AccountSetEdit set;
        set.name = "门店";
        for (const auto& [name, earning, deduction] : pay) {
            set.members.push_back(name);
            set.codes.push_back("");
        }
        set.earnings = {"基本工资"};
        set.deductions = {"扣款"};
        const auto saved = payroll::saveAccountSet(pc, set);
        ASSERT_TRUE(saved.ok) << saved.message();
        payroll::SheetLoad load = payroll::loadSalarySheet(s_, pc, set.name, std::to_string(kYear), std::to_string(kMonth));
        s_.closeAll();
        ASSERT_TRUE(load.result.ok) << load.result.message();
        payroll::SalarySheet& sheet = load.sheet;
        ASSERT_EQ(sheet.employeeCount(), static_cast<int>(pay.size()));
        for (size_t i = 0; i < pay.size(); ++i) {
            const int row = payroll::kHeadingRows + static_cast<int>(i);
            ASSERT_EQ(sheet.cellText(row, 0), std::get<0>(pay[i]));
            ASSERT_TRUE(sheet.setCellText(row, 1, std::get<1>(pay[i])));
            payroll::sheetChanged(sheet, row);
            ASSERT_TRUE(sheet.setCellText(row, 2, std::get<2>(pay[i])));
            payroll::sheetChanged(sheet, row);
        }
        const auto r = payroll::saveSalarySheet(pc, {set.name, std::to_string(kYear), kMonth}, sheet);
        ASSERT_TRUE(r.ok) << r.message();
    }

    void handOver(const std::string& receivable, const std::string& cash) {
        cashier::HandoverRun run;
        run.entry.date = "";  // today
        run.entry.handing = kOperator;
        run.entry.successor = kSuccessor;
        run.entry.receivable = receivable;
        run.entry.cash = cash;
        run.loggedInOperator = kOperator;
        const ShopOperators operators;
        run.operators = &operators;
        run.ask = [](const std::string&) { return std::optional<std::string>(kSuccessorPassword); };
        run.today = today_;
        const auto r = cashier::handOverShift(s_, cashier::cashierPaths(), pw(), run);
        s_.closeAll();
        ASSERT_TRUE(r.ok) << r.message();
    }

    // ---- reading the results -----------------------------------------------------------------------

    std::vector<common::ReconciliationRecord> rows(const std::string& path) {
        return cashier::readCashierRows(s_, path, pw(), nullptr);
    }
};

// The amounts of one account: its direction and the balance the week must leave, worked out by hand.
struct AccountCase {
    const char* account;
    const char* direction;
    double opening, debit, credit, closing;
};

TEST_F(WeekOfBusiness, EveryBookAgreesWithTheWeeksBusiness) {
    using bills::BillGroup;
    using checkout::kCard;
    using checkout::kCash;
    using checkout::kCredit;

    // Mon 9: 红 M 4 shirts at 40 and 10 socks at 5 bought from 甲厂: 100 paid in cash, 110 owed.
    BillDocument purchase = bill(5, "CG260309t1", 9, {{kShirt, 1, 1, 4, 40, 40}, {kSocks, 1, 1, 10, 5, 5}});
    purchase.party.name = kSupplier;
    purchase.party.code = "G001";
    ASSERT_EQ(purchase.subtotal, 21000);
    ASSERT_NO_FATAL_FAILURE(settle(purchase, {{kCredit, 11000}}));
    ASSERT_EQ(purchase.checkout.cash, 10000);
    ASSERT_NO_FATAL_FAILURE(post(purchase, BillGroup::Purchases));

    // Tue 10: 王五商行 takes 2 蓝 L shirts at 100 and 10 socks at 12 on account (cost 80 + 50).
    today_ = {kYear, kMonth, 10, 9, 0, 0};
    BillDocument wholesale = bill(2, "PF260310t1", 10, {{kShirt, 2, 2, 2, 100, 40}, {kSocks, 1, 1, 10, 12, 5}});
    customerParty(wholesale, "K001", true);
    ASSERT_NO_FATAL_FAILURE(settle(wholesale, {{kCredit, 32000}}));
    ASSERT_EQ(wholesale.checkout.cash, 0);
    ASSERT_NO_FATAL_FAILURE(post(wholesale, BillGroup::Sales));

    // Tue 10: 李四 puts 300 on the card.
    ASSERT_NO_FATAL_FAILURE(topUpCard("K002", "300", 10));

    // Wed 11: 李四 buys a 红 M and a 红 L shirt at 100 and 2 socks at 12: 150 from the card, 74 cash.
    today_ = {kYear, kMonth, 11, 9, 0, 0};
    BillDocument retail = bill(1, "LS260311t1", 11, {{kShirt, 1, 1, 1, 100, 40}, {kShirt, 1, 2, 1, 100, 40},
                                                     {kSocks, 1, 1, 2, 12, 5}});
    customerParty(retail, "K002", false);
    ASSERT_EQ(retail.party.cardBalance, 30000);
    ASSERT_NO_FATAL_FAILURE(settle(retail, {{kCard, 15000}}));
    ASSERT_EQ(retail.checkout.cash, 7400);
    ASSERT_NO_FATAL_FAILURE(post(retail, BillGroup::Sales));

    // Thu 12: 王五商行 returns 3 socks (12 each, cost 5), taken off the account.
    today_ = {kYear, kMonth, 12, 9, 0, 0};
    BillDocument salesReturn = bill(4, "XT260312t1", 12, {{kSocks, 1, 1, 3, 12, 5}});
    customerParty(salesReturn, "K001", true);
    ASSERT_NO_FATAL_FAILURE(settle(salesReturn, {{kCredit, 3600}}));
    ASSERT_EQ(salesReturn.checkout.cash, 0);
    ASSERT_NO_FATAL_FAILURE(post(salesReturn, BillGroup::Sales));

    // Thu 12: 3 红 M shirts (120) and 5 socks (25) go to the branch.
    BillDocument transfer = bill(10, "DB260312t1", 12, {{kShirt, 1, 1, 3, 40, 40}, {kSocks, 1, 1, 5, 5, 5}});
    transfer.party.name = kBranch;
    transfer.targetWarehouseCode = "402";
    ASSERT_NO_FATAL_FAILURE(post(transfer, BillGroup::Warehouse));

    // Fri 13: a pair of socks is lost at the branch.
    today_ = {kYear, kMonth, 13, 9, 0, 0};
    BillDocument loss = bill(11, "BS260313t1", 13, {{kSocks, 1, 1, 1, 5, 5}});
    loss.warehouse = kBranch;
    loss.warehouseCode = "402";
    ASSERT_NO_FATAL_FAILURE(post(loss, BillGroup::Warehouse));

    // Fri 13: 王五商行 pays 100 in cash; 甲厂 is paid 60.
    ASSERT_NO_FATAL_FAILURE(financeDocument(vouchers::FinanceDocType::CustomerReceipt, kWholesaler, "100", 13));
    ASSERT_NO_FATAL_FAILURE(financeDocument(vouchers::FinanceDocType::SupplierPayment, kSupplier, "60", 13));

    // Fri 13: the month's pay, 800 and 600 less 100, out of the till.
    ASSERT_NO_FATAL_FAILURE(payroll({{"赵六", "800", "0"}, {"钱七", "600", "100"}}));

    // Sat 14: office supplies for 50, typed into the voucher window.
    today_ = {kYear, kMonth, 14, 9, 0, 0};
    ASSERT_NO_FATAL_FAILURE(manualVoucher(14, {{"glfy", "50", ""}, {"xj", "", "50"}}));

    // Sun 15: 张三 hands the till to 李出纳. His rows: in 320 + 300 + 224 + 100 receivable with
    // 0 + 300 + 74 + 100 cash; out 210 + 36 + 60 receivable with 100 + 0 + 60 cash.
    today_ = {kYear, kMonth, 15, 18, 0, 0};
    ASSERT_NO_FATAL_FAILURE(handOver("638", "314"));

    // ---- stock: opening + the week's movements, in quantity and cost, cell by cell ----
    struct StockCase {
        const char* code;
        const char* warehouse;
        int row, column;  // 0, 0 for the socks
        double quantity, cost;
    };
    const StockCase stock[] = {
        {kShirt, "401", 1, 1, 5 + 4 - 1 - 3, 200 + 160 - 40 - 120},
        {kShirt, "401", 1, 2, 3 - 1, 120 - 40},
        {kShirt, "401", 2, 1, 4, 160},
        {kShirt, "401", 2, 2, 2 - 2, 80 - 80},
        {kShirt, "402", 1, 1, 3, 120},
        {kShirt, "402", 1, 2, 0, 0},
        {kShirt, "402", 2, 1, 0, 0},
        {kShirt, "402", 2, 2, 0, 0},
        {kSocks, "401", 0, 0, 20 + 10 - 10 - 2 + 3 - 5, 100 + 50 - 50 - 10 + 15 - 25},
        {kSocks, "402", 0, 0, 5 - 1, 25 - 5},
    };
    std::map<std::string, double> costByWarehouse;
    for (const StockCase& c : stock) {
        const std::string q = goodsField(c.code, goods::stockQuantityField(c.warehouse));
        const std::string v = goodsField(c.code, goods::stockAmountField(c.warehouse));
        const bool matrix = c.row > 0;
        EXPECT_DOUBLE_EQ(matrix ? matrixCell(q, c.row, c.column) : num(q), c.quantity)
            << c.code << " " << c.warehouse << " " << c.row << "×" << c.column;
        EXPECT_DOUBLE_EQ(matrix ? matrixCell(v, c.row, c.column) : num(v), c.cost)
            << c.code << " " << c.warehouse << " " << c.row << "×" << c.column;
        costByWarehouse[c.warehouse] += c.cost;
    }
    // Each goods' totals are the sums over both warehouses and, for the shirt, over its cells.
    EXPECT_DOUBLE_EQ(matrixCell(goodsField(kShirt, "K401数量"), 3, 3), 11);
    EXPECT_DOUBLE_EQ(matrixCell(goodsField(kShirt, "K401金额"), 3, 3), 440);
    EXPECT_DOUBLE_EQ(matrixCell(goodsField(kShirt, goods::kGoodsTotalQuantity), 3, 3), 14);
    EXPECT_DOUBLE_EQ(matrixCell(goodsField(kShirt, goods::kGoodsTotalAmount), 3, 3), 560);
    EXPECT_DOUBLE_EQ(matrixCell(goodsField(kShirt, goods::kGoodsTotalQuantity), 1, 1), 5 + 3);
    EXPECT_DOUBLE_EQ(matrixCell(goodsField(kShirt, goods::kGoodsTotalAmount), 1, 1), 200 + 120);
    EXPECT_DOUBLE_EQ(num(goodsField(kSocks, goods::kGoodsTotalQuantity)), 20);
    EXPECT_DOUBLE_EQ(num(goodsField(kSocks, goods::kGoodsTotalAmount)), 100);
    EXPECT_DOUBLE_EQ(costByWarehouse["401"], 520);
    EXPECT_DOUBLE_EQ(costByWarehouse["402"], 140);

    // ---- the books ----
    rt::TableSession session;
    const accounting::AccountingContext acct = books();
    std::string error;
    const accounting::LedgerBooks year = accounting::loadLedgerBooks(session, acct, kYear, &error);
    ASSERT_TRUE(year.loaded) << error;

    // Every voucher balances, and the week made exactly these vouchers.
    std::map<int, std::pair<double, double>> voucherSums;
    double weekDebit = 0, weekCredit = 0;
    for (const auto& l : year.lines) {
        EXPECT_EQ(l.month, kMonth);
        voucherSums[l.number].first += l.debit;
        voucherSums[l.number].second += l.credit;
        weekDebit += l.debit;
        weekCredit += l.credit;
    }
    // purchase 1, wholesale 2 (payment and cost), top-up 1, retail 2, return 2, transfer 1, loss 1,
    // two documents, the payroll and the manual voucher.
    EXPECT_EQ(voucherSums.size(), 14u);
    EXPECT_NEAR(weekDebit, 474 + 370 + 320 + 60 + 150 + 36 + 225 + 1350, 1e-7);
    EXPECT_NEAR(weekCredit, weekDebit, 1e-7);
    for (const auto& [number, sums] : voucherSums)
        EXPECT_NEAR(sums.first, sums.second, 1e-7) << "voucher " << number;

    // Each first-level ledger: its month's totals and its balance, from the hand-worked postings.
    const AccountCase accounts[] = {
        {"现金", "真", 2000, 300 + 74 + 100, 100 + 60 + 1300 + 50, 964},
        {"存货", "真", 660, 210 + 15 + 145, 130 + 90 + 145 + 5, 660},
        {"应收账款", "真", 0, 320, 36 + 100, 184},
        {"应付账款", "假", 0, 60, 110, 50},
        {"储值金", "假", 0, 150, 300, 150},
        {"营业收入", "假", 0, 36, 320 + 224, 508},
        {"营业成本", "真", 0, 130 + 90 + 5, 15, 210},
        {"管理费用", "真", 0, 1300 + 50, 0, 1350},
        {"实收资本", "假", 2660, 0, 0, 2660},
    };
    std::map<std::string, double> closing;
    for (const AccountCase& c : accounts) {
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(year, c.account, c.direction, kMonth);
        EXPECT_NEAR(ledger.yearOpeningBalance, c.opening, 1e-7) << c.account;
        EXPECT_NEAR(ledger.monthDebitTotal, c.debit, 1e-7) << c.account;
        EXPECT_NEAR(ledger.monthCreditTotal, c.credit, 1e-7) << c.account;
        EXPECT_NEAR(ledger.monthClosingBalance, c.closing, 1e-7) << c.account;
        // The 本月合计 row shows the same totals as the lines of the month add up to.
        double debit = 0, credit = 0;
        for (const auto& l : year.lines)
            if (l.firstLevel == c.account) {
                debit += l.debit;
                credit += l.credit;
            }
        EXPECT_NEAR(debit, c.debit, 1e-7) << c.account;
        EXPECT_NEAR(credit, c.credit, 1e-7) << c.account;
        bool shown = false;
        for (const auto& row : ledger.rows)
            if (row.kind == accounting::LedgerRowKind::MonthTotal) {
                shown = true;
                EXPECT_EQ(row.cells[4], accounting::amountCell(c.debit)) << c.account;
                EXPECT_EQ(row.cells[5], accounting::amountCell(c.credit)) << c.account;
            }
        EXPECT_TRUE(shown) << c.account;
        closing[c.account] = c.closing;
    }

    // ---- partners: the balance, the reconciliation rows and the detail account agree ----
    const cashier::CashierPaths paths = cashier::cashierPaths();
    std::vector<common::ReconciliationRecord> moneyIn = rows(paths.cashInTable), moneyOut = rows(paths.cashOutTable);
    for (const auto& r : rows(paths.cashInArchive)) moneyIn.push_back(r);
    for (const auto& r : rows(paths.cashOutArchive)) moneyOut.push_back(r);
    // What the rows leave on a partner's account: the bills what they put on account or took off
    // it, the documents and card bookings (told by their number) the money they moved.
    using Rows = std::vector<common::ReconciliationRecord>;
    auto onAccount = [](const Rows& list, const std::string& partner) {
        double sum = 0;
        for (const auto& r : list)
            if (r.partner == partner) sum += r.credit;
        return sum;
    };
    auto moneyOf = [](const Rows& list, const std::string& partner, const std::string& docCode) {
        double sum = 0;
        for (const auto& r : list)
            if (r.partner == partner && r.docNo.rfind(docCode, 0) == 0) sum += r.cash;
        return sum;
    };
    auto cardPaid = [](const Rows& list, const std::string& partner) {
        double sum = 0;
        for (const auto& r : list)
            if (r.partner == partner) sum += r.card;
        return sum;
    };
    const std::string receiptCode = vouchers::financeDocTypeInfo(vouchers::FinanceDocType::CustomerReceipt).code;
    const std::string paymentCode = vouchers::financeDocTypeInfo(vouchers::FinanceDocType::SupplierPayment).code;
    struct PartnerCase {
        const char* account;
        const char* name;
        double stored;     // 挂账金额 (储值金额 for the card)
        double fromRows;   // what the reconciliation rows leave on the account
        double expected;
    };
    const PartnerCase partnerCases[] = {
        {"应收账款", kWholesaler, customer("K001").credit,
         onAccount(moneyIn, kWholesaler) - onAccount(moneyOut, kWholesaler) - moneyOf(moneyIn, kWholesaler, receiptCode),
         320 - 36 - 100},
        {"应付账款", kSupplier, supplierCredit(),
         onAccount(moneyOut, kSupplier) - onAccount(moneyIn, kSupplier) - moneyOf(moneyOut, kSupplier, paymentCode),
         110 - 60},
        {"储值金", kCardHolder, customer("K002").cardBalance,
         moneyOf(moneyIn, kCardHolder, partners::kCardDocPrefix) - cardPaid(moneyIn, kCardHolder) +
             cardPaid(moneyOut, kCardHolder),
         300 - 150},
    };
    for (const PartnerCase& c : partnerCases) {
        EXPECT_NEAR(c.stored, c.expected, 1e-7) << c.name;
        EXPECT_NEAR(c.fromRows, c.expected, 1e-7) << c.name;
        accounting::DetailLedgerQuery q;
        q.year = kYear;
        q.month = kMonth;
        q.account = c.account;
        q.detail = c.name;
        q.direction = std::string(c.account) == "应收账款" ? "真" : "假";
        const accounting::DetailLedger detail = accounting::buildDetailLedger(year.lines, year.openingDetail, q);
        EXPECT_NEAR(detail.monthClosingBalance, c.expected, 1e-7) << c.account << "/" << c.name;
    }
    // 存货 by warehouse.
    for (const auto& [warehouse, cost] : {std::pair{kMain, 520.0}, std::pair{kBranch, 140.0}}) {
        const accounting::DetailLedger detail =
            accounting::buildDetailLedger(year.lines, year.openingDetail, {kYear, kMonth, "存货", warehouse, "真"});
        EXPECT_NEAR(detail.monthClosingBalance, cost, 1e-7) << warehouse;
    }

    // The hand-over took every row of 张三 and gave 李出纳 one row with their sums.
    int handedOver = 0;
    for (const auto& r : rows(paths.cashInTable)) {
        EXPECT_NE(r.payee, kOperator) << r.docNo;
        if (r.docNo != cashier::kHandoverDocNo) continue;
        ++handedOver;
        EXPECT_NEAR(r.receivable, 320 + 300 + 224 + 100 - 210 - 36 - 60, 1e-7);
        // The cash the till took in, which is the cash ledger's week without the payroll and the
        // manual voucher.
        EXPECT_NEAR(r.cash, 300 + 74 + 100 - 100 - 60, 1e-7);
    }
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(rows(paths.cashOutTable).empty());

    // ---- statements ----
    ASSERT_TRUE(accounting::createDefaultStatementTemplate(acctFolder()));
    auto statementOf = [&](accounting::StatementKind kind, int y, int m) {
        const auto t = accounting::readStatementTemplate(accounting::statementTemplatePath(acctFolder()), kind);
        accounting::StatementInput in;
        in.kind = kind;
        in.year = y;
        in.month = m;
        in.rows = t.rowCount;
        in.left = t.left.formulas;
        in.right = t.right.formulas;
        accounting::StatementValues values;
        const auto r = accounting::computeStatement(session, acct, in, &values);
        EXPECT_TRUE(r.ok) << r.message();
        return values;
    };
    auto statement = [&](accounting::StatementKind kind) { return statementOf(kind, kYear, kMonth); };
    auto cell = [](const accounting::StatementValues& v, int column, int row) {
        for (const auto& c : v.columns)
            if (c.column == column) return num(c.cells[static_cast<size_t>(row)]);
        ADD_FAILURE() << "no column " << column;
        return 0.0;
    };
    const auto balance = statement(accounting::StatementKind::BalanceSheet);
    EXPECT_NEAR(cell(balance, 3, 2), closing["现金"], 1e-7);  // 货币资金
    EXPECT_NEAR(cell(balance, 3, 7), closing["应收账款"], 1e-7);
    EXPECT_NEAR(cell(balance, 3, 15), closing["存货"], 1e-7);
    EXPECT_NEAR(cell(balance, 2, 15), 660, 1e-7);

    // Goods statistics of the week: wholesale 190 and retail 134 profit, the return takes 21 off.
    statistics::CollectionRequest request;
    request.docFolder = ctx.salesDocFolder;
    request.sources = statistics::salesSources();
    request.ticked = {true, true, true};
    request.start = {kYear, kMonth, 9, 0, 0, 0};
    request.end = {kYear, kMonth, 15, 0, 0, 0};
    request.password = pw();
    const statistics::Collection collected = statistics::collectStatisticsSources(session, request);
    ASSERT_TRUE(collected.result.ok) << collected.result.message();
    EXPECT_EQ(collected.lineCount, 3 + 2 + 1);
    statistics::sortCollectedLines(session, pw());
    const statistics::StatisticsTable goodsTable = statistics::buildGoodsStatisticsTable(
        session, statistics::workPaths().sorted, pw(), statistics::StatisticsGroup::Sales, "一级参数", "二级参数");
    session.closeAll();
    ASSERT_GE(goodsTable.rows.size(), 2u);
    const auto& header = goodsTable.rows.front();
    const auto& total = goodsTable.rows.back();
    ASSERT_NE(std::find(total.begin(), total.end(), statistics::kTotalRowText), total.end());
    // One row for each goods sold, then the totals.
    EXPECT_EQ(goodsTable.rows.size(), 4u);
    double amount = 0, profit = 0;
    for (size_t c = 0; c < header.size(); ++c) {
        if (header[c] == "金额") amount = num(total[c]);
        if (header[c] == "利润") profit = num(total[c]);
    }
    EXPECT_NEAR(amount, 320 + 224 - 36, 1e-7);
    EXPECT_NEAR(profit, 190 + 134 - 21, 1e-7);

    // The income statement's sales less their cost is that profit; the loss is booked to cost as
    // well, so it comes off too.
    const auto income = statement(accounting::StatementKind::Income);
    EXPECT_NEAR(cell(income, 2, 1), 508, 1e-7);
    EXPECT_NEAR(cell(income, 2, 2), 210, 1e-7);
    EXPECT_NEAR(cell(income, 2, 1) - cell(income, 2, 2), profit - 5, 1e-7);
    EXPECT_NEAR(cell(income, 2, 16), 508 - 210 - 1350, 1e-7);  // 净利润 after 管理费用

    // The balance sheet balances in both columns in every month of the year, and while nothing
    // closes the income and expense accounts its 未分配利润 is the year's 净利润 so far.
    auto expectBalanced = [&](int y, int m, double openingTotal, double closingTotal, double profit) {
        const auto sheet = statementOf(accounting::StatementKind::BalanceSheet, y, m);
        const std::string period = std::to_string(y) + "/" + std::to_string(m);
        EXPECT_NEAR(cell(sheet, 2, 58), openingTotal, 1e-7) << "资产总计 期初数 " << period;
        EXPECT_NEAR(cell(sheet, 7, 58), openingTotal, 1e-7) << "负债及所有者权益总计 期初数 " << period;
        EXPECT_NEAR(cell(sheet, 3, 58), closingTotal, 1e-7) << "资产总计 期末数 " << period;
        EXPECT_NEAR(cell(sheet, 8, 58), closingTotal, 1e-7) << "负债及所有者权益总计 期末数 " << period;
        EXPECT_NEAR(cell(sheet, 8, 54), profit, 1e-7) << "未分配利润 " << period;
        const auto yearIncome = statementOf(accounting::StatementKind::Income, y, m);
        EXPECT_NEAR(cell(yearIncome, 3, 16), y == kYear ? profit : 0, 1e-7) << "净利润 " << period;
    };
    const double weekProfit = 508 - 210 - 1350;
    for (int m = 1; m <= 12; ++m)
        expectBalanced(kYear, m, 2660, m < kMonth ? 2660 : 964 + 660 + 184, m < kMonth ? 0 : weekProfit);

    // ---- the trial balance ----
    const accounting::TrialBalance trial =
        accounting::buildTrialBalance(year, accounting::TrialBalanceKind::YearToDate, std::to_string(kYear), std::to_string(kMonth));
    ASSERT_FALSE(trial.rows.empty());
    const auto& totals = trial.rows.back();
    ASSERT_EQ(totals.size(), static_cast<size_t>(accounting::kTrialBalanceColumns));
    // The opening rows and the week's lines: debits and credits of both halves, and the balances of
    // the debit-side accounts against those of the credit side.
    EXPECT_NEAR(num(totals[1]) + num(totals[6]), 2660 + weekDebit, 1e-7);
    EXPECT_NEAR(num(totals[2]) + num(totals[7]), 2660 + weekCredit, 1e-7);
    EXPECT_NEAR(num(totals[3]), num(totals[8]), 1e-7);
    EXPECT_NEAR(num(totals[3]), 964 + 660 + 184 + 210 + 1350, 1e-7);

    // ---- the year-end carry forward, then the next year opens on the closing balances ----
    accounting::AccountingModule module(acct);
    const accounting::CarryPlan plan = accounting::planCarryForward(module, std::to_string(kYear), "12");
    ASSERT_TRUE(plan.result.ok) << plan.result.message();
    const auto carried = accounting::carryBalancesForward(module, plan);
    module.session.closeAll();
    ASSERT_TRUE(carried.ok) << carried.message();
    const accounting::LedgerBooks next = accounting::loadLedgerBooks(session, acct, kYear + 1, &error);
    ASSERT_TRUE(next.loaded) << error;
    EXPECT_TRUE(next.lines.empty());
    for (const AccountCase& c : accounts) {
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(next, c.account, c.direction, 1);
        EXPECT_NEAR(ledger.yearOpeningBalance, c.closing, 1e-7) << c.account;
    }
    for (const PartnerCase& c : partnerCases) {
        accounting::DetailLedgerQuery q{kYear + 1, 1, c.account, c.name, std::string(c.account) == "应收账款" ? "真" : "假"};
        EXPECT_NEAR(accounting::buildDetailLedger(next.lines, next.openingDetail, q).yearOpeningBalance, c.expected, 1e-7)
            << c.account << "/" << c.name;
    }
    const auto nextBalance = [&] {
        accounting::StatementValues v;
        const auto t = accounting::readStatementTemplate(accounting::statementTemplatePath(acctFolder()),
                                                         accounting::StatementKind::BalanceSheet);
        accounting::StatementInput in{accounting::StatementKind::BalanceSheet, kYear + 1, 1, t.rowCount, t.left.formulas,
                                      t.right.formulas};
        EXPECT_TRUE(accounting::computeStatement(session, acct, in, &v).ok);
        return v;
    }();
    EXPECT_NEAR(cell(nextBalance, 2, 15), closing["存货"], 1e-7);
    EXPECT_NEAR(cell(nextBalance, 2, 7), closing["应收账款"], 1e-7);
    EXPECT_NEAR(cell(nextBalance, 2, 2), closing["现金"], 1e-7);
    // The next year opens on the week's profit, which the income accounts carried into it.
    EXPECT_NEAR(cell(nextBalance, 7, 54), weekProfit, 1e-7);
    for (int m : {1, 12}) expectBalanced(kYear + 1, m, 964 + 660 + 184, 964 + 660 + 184, weekProfit);
}

}  // namespace
}  // namespace apptest
