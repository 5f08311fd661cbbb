#pragma once
// A shop's data folder as first-run setup makes it from the template folder of every area, with
// the preset chart, two warehouses (401 主仓库, 402 分仓库), a colour × size shirt and plain socks,
// a wholesale customer on credit, a card holder, a supplier and opening books; and the bills of its
// business made, settled and posted through the rules every window calls. Header only, for the
// tests that hold the shop's business to its books.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "checkout/checkout.h"
#include "common/core/matrix_text.h"
#include "common/core/money.h"
#include "common/core/table_store.h"
#include "common/core/year_letters.h"
#include "first_run_fixture.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "vouchers/vouchers.h"

namespace apptest::shop {

using bills::BillDocument;
using bills::BillLine;
using common::Fen;

constexpr const char* kOperator = "张三";
constexpr const char* kSuccessor = "李出纳";
constexpr const char* kSuccessorPassword = "852";
constexpr const char* kMain = "主仓库";
constexpr const char* kBranch = "分仓库";
constexpr const char* kWholesaler = "王五商行";  // K001, on credit up to 1000
constexpr const char* kCardHolder = "李四";      // K002, holds a stored-value card
constexpr const char* kSupplier = "甲厂";        // G001
constexpr int kYear = 2026, kMonth = 3;

// The shirt comes in two colours by two sizes and keeps its value cell by cell; the socks are plain.
constexpr const char* kShirt = "G1";
constexpr const char* kSocks = "G2";
constexpr const char* kShirtRows = "红!蓝";
constexpr const char* kShirtColumns = "M!L";
constexpr const char* kMatrixFlags = "1|1|0|0|0|0|0|0";
constexpr const char* kPlainFlags = "0|0|0|0|0|0|0|0";

// A figure as the tables and grids show it, thousands separators and all.
// A stock cell: goods, warehouse code, matrix row and column (1, 1 for plain goods).
using StockCell = std::tuple<std::string, std::string, int, int>;

inline double num(std::string text) {
    std::erase(text, ',');
    return rt::textToNumber(text);
}

// A 2 × 2 matrix field as the goods table keeps it: the cells, each row's sum, the column sums.
inline std::string matrixText(const std::vector<std::vector<double>>& cells) {
    common::TextGrid rows;
    std::vector<double> columnSums(cells.front().size(), 0);
    double all = 0;
    for (const auto& r : cells) {
        std::vector<std::string> row;
        double sum = 0;
        for (size_t c = 0; c < r.size(); ++c) {
            row.push_back(rt::numberText(r[c]));
            sum += r[c];
            columnSums[c] += r[c];
        }
        row.push_back(rt::numberText(sum));
        all += sum;
        rows.push_back(row);
    }
    std::vector<std::string> last;
    for (double s : columnSums) last.push_back(rt::numberText(s));
    last.push_back(rt::numberText(all));
    rows.push_back(last);
    return common::rowsToMatrixText(rows, "&", "!");
}

// A cell (from 1) of a stored matrix field; the row and column after the last hold the sums.
inline double matrixCell(const std::string& text, int row, int column) {
    const common::TextGrid grid = common::textToGrid2D(text, "&", "!");
    if (row < 1 || static_cast<size_t>(row) > grid.size()) return 0;
    const auto& r = grid[static_cast<size_t>(row - 1)];
    return column >= 1 && static_cast<size_t>(column) <= r.size() ? num(r[static_cast<size_t>(column - 1)]) : 0;
}

// One bill line of the 38 columns, as the goods detail leaves it. Sales lines carry their price and
// cost; warehouse lines (purchase, transfer, loss) move their amount.
struct LineSpec {
    const char* code;
    int row = 1, column = 1;  // the colour × size cell of the shirt
    double quantity = 0, price = 0, cost = 0;
};

inline BillLine billLine(const LineSpec& s) {
    const bool shirt = std::string(s.code) == kShirt;
    BillLine l(bills::kBillLineColumnCount);
    const double amount = rt::roundTo(s.quantity * s.price, 2);
    l[bills::kColGoodsCode] = s.code;
    l[bills::kColGoodsName] = shirt ? "衬衫" : "袜子";
    l[bills::kColColour] = shirt ? (s.row == 1 ? "红" : "蓝") : "综合";
    l[bills::kColSize] = shirt ? (s.column == 1 ? "M" : "L") : "综合";
    l[bills::kColQuantity] = rt::numberText(s.quantity);
    l[bills::kColUnit] = "件";
    l[bills::kColUnitPrice] = rt::numberText(s.price);
    l[bills::kColDiscount] = "1";
    l[bills::kColAmount] = rt::numberText(amount);
    l[bills::kColProfit] = rt::numberText(rt::roundTo(amount - s.quantity * s.cost, 2));
    l[bills::kColRowTitle] = shirt ? kShirtRows : "综合";
    l[bills::kColColumnTitle] = shirt ? kShirtColumns : "综合";
    l[bills::kColFlags] = shirt ? kMatrixFlags : kPlainFlags;
    l[bills::kColMatrixRow] = std::to_string(s.row);
    l[bills::kColMatrixCol] = std::to_string(s.column);
    l[bills::kColBaseQuantity] = rt::numberText(s.quantity);
    l[bills::kColBaseUnit] = "件";
    l[bills::kColBasePrice] = rt::numberText(s.price);
    l[bills::kColBaseCost] = rt::numberText(s.cost);
    return l;
}

// A data folder as first-run setup makes it from the template folder of every area.
// Moves `stock` by the lines of the posted bill `d`, each by its base quantity, as its type
// moves stock.
inline void moveStock(std::map<StockCell, double>& stock, const BillDocument& d) {
    for (const BillLine& l : d.lines) {
        const StockCell at{l[bills::kColGoodsCode], d.warehouseCode, std::stoi(l[bills::kColMatrixRow]),
                           std::stoi(l[bills::kColMatrixCol])};
        StockCell to = at;
        std::get<1>(to) = d.targetWarehouseCode;
        const double q = num(l[bills::kColBaseQuantity]);
        switch (d.type) {
        case bills::kRetail:
        case bills::kWholesale:
        case bills::kStockInReturn:
        case bills::kLoss: stock[at] -= q; break;
        case bills::kCustomerReturn:
        case bills::kPurchase:
        case bills::kStockIn: stock[at] += q; break;
        case bills::kTransfer:
            stock[at] -= q;
            stock[to] += q;
            break;
        case bills::kOverflow: stock[to] += q; break;
        }
    }
}

class ShopBooksFixture : public FirstRunFixture {
protected:
    void SetUp() override {
        FirstRunFixture::SetUp();
        setUpEveryArea();
        if (HasFatalFailure()) return;
        ctx.operatorName = kOperator;
        ctx.unitName = "本店";
        today_ = {kYear, kMonth, 9, 9, 0, 0};
        rt::setClockForTests([this] { return today_; });
        makeChart();
        makeGoods();
        makePartners();
        makeOpeningBooks();
    }
    void TearDown() override {
        s_.closeAll();
        rt::setClockForTests(nullptr);
        FirstRunFixture::TearDown();
    }

    std::string pw() const { return app::tablePassword(ctx); }
    std::string acctFolder() const { return ctx.accountingFolder; }
    std::string storePath() const { return accounting::voucherLineTable().pathIn(acctFolder()); }

    // ---- the shop before the week ---------------------------------------------------------------

    // The chart the program presets, and the owner's capital account for the opening books.
    void makeChart() {
        const auto preset = accounting::loadBuiltInAccounts(accounting::presetFilePath());
        ASSERT_FALSE(preset.firstLevel.empty());
        common::TableStore<accounting::FirstLevelAccount> chart(
            s_, accounting::firstLevelAccountTable().pathIn(acctFolder()), pw());
        for (const auto& row : preset.firstLevel)
            ASSERT_TRUE(chart.append({row[0], row[1] == "真" ? accounting::kDebitSide : accounting::kCreditSide, row[2]}));
        ASSERT_TRUE(chart.append({"实收资本", accounting::kCreditSide, "sszb"}));
        s_.closeAll();
    }

    // Two warehouses; the goods table gets the second one's pair of fields, as adding it does.
    void makeGoods() {
        const std::string goodsPath = goods::goodsTable().pathIn(ctx.goodsFolder);
        std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
        fields.push_back({goods::stockQuantityField("402"), rt::FieldKind::Memo, 0});
        fields.push_back({goods::stockAmountField("402"), rt::FieldKind::Memo, 0});
        rt::deleteFile(goodsPath);
        ASSERT_TRUE(s_.createTable(goodsPath, fields)) << s_.lastError();
        ASSERT_TRUE(s_.open(goodsPath, "") && s_.setPassword(pw()));
        s_.close(goodsPath);
        const std::string warehouses = goods::warehouseTable().pathIn(ctx.goodsFolder);
        ASSERT_TRUE(s_.open(warehouses, pw())) << s_.lastError();
        ASSERT_TRUE(s_.append({rt::Value(401.0), rt::Value(kMain), rt::Value("")}));
        ASSERT_TRUE(s_.append({rt::Value(402.0), rt::Value(kBranch), rt::Value("")}));
        s_.close(warehouses);

        // The shirt: 红 M 5, 红 L 3, 蓝 M 4, 蓝 L 2 at 40 each; the socks: 20 at 5.
        addGoods({{goods::kGoodsCode, kShirt},
                  {goods::kGoodsName, "衬衫"},
                  {goods::kGoodsFlags, kMatrixFlags},
                  {goods::kGoodsHeader, std::string(kShirtRows) + "&" + kShirtColumns},
                  {"K401数量", matrixText({{5, 3}, {4, 2}})},
                  {"K401金额", matrixText({{200, 120}, {160, 80}})},
                  {goods::kGoodsTotalQuantity, matrixText({{5, 3}, {4, 2}})},
                  {goods::kGoodsTotalAmount, matrixText({{200, 120}, {160, 80}})}});
        addGoods({{goods::kGoodsCode, kSocks},
                  {goods::kGoodsName, "袜子"},
                  {goods::kGoodsFlags, kPlainFlags},
                  {"K401数量", "20"},
                  {"K401金额", "100"},
                  {goods::kGoodsTotalQuantity, "20"},
                  {goods::kGoodsTotalAmount, "100"}});
    }
    void addGoods(const std::map<std::string, std::string>& values) {
        const std::string goodsPath = goods::goodsTable().pathIn(ctx.goodsFolder);
        ASSERT_TRUE(s_.open(goodsPath, pw())) << s_.lastError();
        ASSERT_TRUE(s_.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(s_.replace(v)) << s_.lastError();
        s_.close(goodsPath);
    }

    void makePartners() {
        const std::string customers = partners::customerTable().pathIn(ctx.customerFolder);
        partners::CustomerRecord wholesaler;
        wholesaler.code = "K001";
        wholesaler.name = kWholesaler;
        wholesaler.shortcut = "wwsh";
        partners::CustomerRecord holder;
        holder.code = "K002";
        holder.name = kCardHolder;
        holder.shortcut = "ls";
        holder.cardNumber = "C0002";
        common::TableStore<partners::CustomerRecord> store(s_, customers, pw());
        ASSERT_TRUE(store.append(wholesaler)) << store.lastError();
        ASSERT_TRUE(store.append(holder)) << store.lastError();
        addSupplier("G001", kSupplier, "jc");
    }
    // A supplier as the supplier editor adds it, owed nothing.
    void addSupplier(const std::string& code, const std::string& name, const std::string& shortcut) {
        const std::string suppliers = partners::supplierTable().pathIn(ctx.supplierFolder);
        ASSERT_TRUE(s_.open(suppliers, pw())) << s_.lastError();
        ASSERT_TRUE(s_.appendBlank());
        ASSERT_TRUE(s_.replace({{partners::kCustomerCode, rt::Value(code)},
                                {partners::kCustomerName, rt::Value(name)},
                                {partners::kCustomerShortcut, rt::Value(shortcut)},
                                {partners::kCustomerCredit, rt::Value("0")}}))
            << s_.lastError();
        s_.closeAll();
    }

    // The books the week opens on (the rows of December of the year before): cash 2000 and the
    // stock of the main warehouse, 660, against the owner's capital.
    void makeOpeningBooks() {
        common::TableStore<accounting::AccountBalanceRow> general(
            s_, accounting::accountBalanceTable().pathIn(acctFolder()), pw());
        common::TableStore<accounting::DetailBalanceRow> detail(
            s_, accounting::detailBalanceTable().pathIn(acctFolder()), pw());
        auto open = [&](const std::string& account, double debit, double credit, const char* direction) {
            ASSERT_TRUE(general.append({kYear - 1, 12, account, debit, credit, debit > 0 ? debit : credit, direction}))
                << general.lastError();
        };
        open("现金", 2000, 0, accounting::kDebitSide);
        open("存货", 660, 0, accounting::kDebitSide);
        open("实收资本", 0, 2660, accounting::kCreditSide);
        ASSERT_TRUE(detail.append({kYear - 1, 12, "存货", kMain, 660, 0, 660, accounting::kDebitSide}))
            << detail.lastError();
        s_.closeAll();
    }

    // ---- the week's business, each through the rule its window calls ------------------------------

    BillDocument bill(int type, const std::string& number, int day, std::vector<LineSpec> lines) {
        BillDocument d;
        d.type = type;
        d.group = type <= 4 ? 1 : type <= 7 ? 2 : 3;
        d.number = number;
        d.heldNumber = number;
        d.date = {kYear, kMonth, day, 0, 0, 0};
        d.warehouse = kMain;
        d.warehouseCode = "401";
        d.maker = kOperator;
        d.handler = kOperator;
        for (const LineSpec& l : lines) d.lines.push_back(billLine(l));
        const bills::BillTotals t = bills::computeBillTotals(d.lines);
        d.subtotal = t.total;
        d.undiscounted = t.undiscounted;
        d.stockCost = t.stockCost;
        d.profit = t.profit;
        return d;
    }

    // The party panel of a customer as the bill window loads it from the customer table.
    void customerParty(BillDocument& d, const std::string& code, bool credit) {
        const partners::CustomerRecord c = customer(code);
        d.party.name = c.name;
        d.party.code = c.code;
        d.party.cardNumber = c.cardNumber;
        d.party.cardBalance = common::toFen(c.cardBalance);
        d.party.creditBalance = common::toFen(c.credit);
        d.party.hungAmount = common::toFen(c.credit);
        d.party.creditAllowed = credit;
        d.party.creditLimit = credit ? 100000 : 0;
    }
    // The customer panel: 王五商行 on credit, 李四 with a card and points (10 points pay 1 元,
    // every 元 spent earns one). `code` is taken by value: a caller may pass the party's own.
    void partyOf(BillDocument& d, std::string code) {
        d.party = {};
        customerParty(d, code, code == "K001");
        if (code != "K002") return;
        d.party.pointsAllowed = true;
        d.party.pointsFrom = {kYear, 1, 1, 0, 0, 0};
        d.party.pointsTo = {kYear, 12, 31, 0, 0, 0};
        d.party.pointsPaidYuan = 1;
        d.party.pointsPaid = 10;
        d.party.pointsPerYuan = 1;
        d.party.pointsEarned = 1;
        d.party.pointsValue = common::toFen(customer(code).points / 10);
    }

    // The checkout as its window runs it: the opening split, the amounts typed in order (each one
    // rebalancing the others), then the settlement handed to the posting.
    void settle(BillDocument& d, const std::vector<std::pair<int, Fen>>& typed) {
        checkout::CheckoutSplit split = checkout::openCheckoutSplit(checkout::checkoutInputsOf(d, 0));
        for (const auto& [field, amount] : typed) {
            const checkout::TypedAmount t = checkout::applyTypedAmount(split, field, amount);
            ASSERT_TRUE(t.applied && !t.cut) << d.number << " field " << field;
        }
        ASSERT_TRUE(split.addsUp()) << d.number;
        const checkout::SettlementFields fields{split.fieldText(checkout::kPoints), split.fieldText(checkout::kCard),
                                                split.fieldText(checkout::kCredit), split.fieldText(checkout::kGift),
                                                split.fieldText(checkout::kDeposit), split.fieldText(checkout::kCash)};
        bills::CheckoutAmounts amounts;
        const auto r = checkout::settlementAmounts(fields, split.total, "", amounts);
        ASSERT_TRUE(r.ok) << d.number << ": " << r.message();
        d.checkout = amounts;
    }

    // The bill module of a group as the documents entry opens it on the shop.
    void fillModule(bills::BillModule& m, bills::BillGroup group) {
        bills::fillBillModuleContext(m.context, ctx, group, false, "");
        m.state.billDocFolder = group == bills::BillGroup::Sales ? m.context.billSalesFolder : m.context.billPurchaseFolder;
        m.state.heldBillTablePath = m.state.billDocFolder + "\\" + bills::kHeldBillFile;
    }

    void post(const BillDocument& d, bills::BillGroup group) {
        bills::BillModule m;
        fillModule(m, group);
        const auto out = bills::posting::postBill(m.session, bills::postingPlacesOf(m), d);
        m.session.closeAll();
        ASSERT_TRUE(out.result.ok) << d.number << ": " << out.result.message();
    }

    void topUpCard(const std::string& code, const std::string& amount, int day, int month = kMonth) {
        partners::PartnersModule m;
        partners::preparePartnersModule(m, ctx, partners::PartnerWindow::Customers, {false, true, false}, kYear);
        const partners::CardBooking b =
            partners::topUpCard(m, {code, customer(code).name, amount, rt::DateTime{kYear, month, day, 0, 0, 0}});
        m.session.closeAll();
        ASSERT_TRUE(b.result.ok) << b.result.message();
    }

    // The financial document window's module on the shop.
    void openFinanceModule(vouchers::FinanceDocModule& m) {
        m.password = pw();
        m.settingsPassword = ctx.settingsPassword();
        m.acctFolder = ctx.accountingFolder;
        m.docFolder = ctx.financeDocFolder;
        m.supplierFolder = ctx.supplierFolder;
        m.customerFolder = ctx.customerFolder;
        m.hrFolder = ctx.hrFolder;
        m.operatorName = ctx.operatorName;
        m.unitName = ctx.unitName;
    }
    // The form as the window fills it: the party chosen from the list (its code, last document
    // and balance loaded), the amount typed, 现金 picked. Nothing when the party is not listed.
    std::optional<vouchers::FinanceDocForm> financeForm(vouchers::FinanceDocModule& m, vouchers::FinanceDocType type,
                                                        const std::string& party, const std::string& amount, int day,
                                                        int month = kMonth) {
        const vouchers::FinancePartyLists lists = vouchers::loadFinancePartyLists(m);
        const vouchers::PartyChoices choices = vouchers::partyChoicesFor(m, lists, type);
        EXPECT_TRUE(choices.list);
        if (!choices.list) return std::nullopt;
        std::optional<vouchers::PartyRow> row;
        for (const auto& r : *choices.list)
            if (r.name == party) row = r;
        EXPECT_TRUE(row) << party;
        if (!row) return std::nullopt;
        const auto chosen = vouchers::loadChosenParty(m, type, *row);
        EXPECT_TRUE(chosen) << party;
        if (!chosen) return std::nullopt;

        vouchers::FinanceDocForm f;
        f.typeIndex = static_cast<int>(type);
        f.typeText = vouchers::financeDocTypeInfo(type).name;
        f.year = std::to_string(kYear);
        f.month = std::to_string(month);
        f.day = std::to_string(day);
        f.date = {kYear, month, day, 0, 0, 0};
        f.amount = amount;
        f.partyName = party;
        f.partyCode = chosen->code;
        f.lastDoc = chosen->lastDoc;
        f.lastBalance = chosen->balance;
        f.fundIndex = 0;
        f.fundText = vouchers::kFundCash;
        f.handler = f.preparer = kOperator;
        f.remark = "本周往来";
        return f;
    }
    // A financial document as its window makes it: the party chosen from the list, 开单, 保存.
    void financeDocument(vouchers::FinanceDocType type, const std::string& party, const std::string& amount, int day,
                         int month = kMonth) {
        vouchers::FinanceDocModule m;
        openFinanceModule(m);
        std::optional<vouchers::FinanceDocForm> f = financeForm(m, type, party, amount, day, month);
        ASSERT_TRUE(f);
        const auto issued = vouchers::issueFinanceDoc(m, *f, true);
        ASSERT_TRUE(issued.ok) << issued.message();
        const vouchers::FinanceSaveOutcome saved = vouchers::saveFinanceDocument(m, *f);
        ASSERT_TRUE(saved.saved) << saved.result.message();
    }

    // ---- orders: held as the bill window saves them, executed as 执行订货 stores them --------------

    static bills::BillGroup groupOf(int type) {
        return type <= 4 ? bills::BillGroup::Sales : type <= 7 ? bills::BillGroup::Purchases : bills::BillGroup::Warehouse;
    }
    // The bill module of the order's group, as the window holds it over the order.
    void openModule(bills::BillModule& m, const BillDocument& d) {
        fillModule(m, groupOf(d.type));
        m.state.billYearLetters = common::yearToLetters(std::to_string(kYear));
        m.state.keptHeaderTable = bills::keptHeaderPath(m.state.billDocFolder, m.state.billYearLetters);
        m.state.currentBillType = d.type;
    }
    // 修改 with the document as the window shows it, the number cell holding `number`: refused as
    // 修改 refuses it first, else written.
    common::RuleResult modify(BillDocument& d, const std::string& number) {
        bills::BillModule m;
        openModule(m, d);
        if (auto refusal = bills::heldBillModifyRefusal(m, d.heldNumber, d.deposit, d.subtotal)) {
            m.session.closeAll();
            return *refusal;
        }
        bills::BillNumberCells cells{d.heldNumber, number};
        const common::RuleResult r = bills::updateHeldBill(m, cells, bills::heldBillHeaderOf(d), d.contentText());
        m.session.closeAll();
        if (r) d.number = d.heldNumber = cells.held;
        return r;
    }
    // A number typed over in the header, then 商品明细 (hand numbering) on `date`: the held bill is
    // renamed.
    common::RuleResult renumberInDetail(BillDocument& d, const std::string& number,
                                        const bills::BillDateTexts& date = {"2026", "03", "05"}) {
        bills::BillModule m;
        openModule(m, d);
        m.state.autoBillNumber = false;
        bills::BillNumberCells cells{d.heldNumber, number};
        const common::RuleResult r = bills::saveHeaderAsHeldBill(m, cells, bills::heldBillHeaderOf(d),
                                                                 d.type == bills::kCustomerOrder ? "XD" : "CD", date);
        m.session.closeAll();
        if (r) d.number = d.heldNumber = cells.held;
        return r;
    }
    // The held record the bill window keeps of an order while it is entered (or in `state`).
    void holdOrder(const BillDocument& order, bills::HeldBillState state = bills::HeldBillState::InEntry) {
        bills::BillModule m;
        fillModule(m, groupOf(order.type));
        const bills::HeldBillHeader h = bills::heldBillHeaderOf(order);
        bills::HeldBillRecord r;
        r.date = h.date;
        r.number = order.heldNumber;
        r.header = h.headerText;
        r.content = order.contentText();
        r.party = h.party;
        r.expiry = h.expiry;
        r.deposit = h.deposit;
        r.state = static_cast<int>(state);
        common::TableStore<bills::HeldBillRecord> held(m.session, m.state.heldBillTablePath, pw());
        ASSERT_TRUE(held.append(r)) << held.lastError();
        m.session.closeAll();
    }
    // 执行订货 as a version before deposits were booked did it: the held order executed and its
    // deposit row written, with no voucher.
    void executeUnbooked(const BillDocument& d) {
        ASSERT_NO_FATAL_FAILURE(holdOrder(d, bills::HeldBillState::OrderRunning));
        bills::BillModule m;
        fillModule(m, groupOf(d.type));
        common::TableStore<common::ReconciliationRecord> rows(
            m.session, d.type == bills::kCustomerOrder ? m.context.salesReconcilePath : m.context.purchaseReconcilePath,
            pw());
        ASSERT_TRUE(rows.append(bills::depositRow(d.number, bills::heldBillHeaderOf(d)))) << rows.lastError();
        m.session.closeAll();
    }

    // 执行订货 of a held order, or a workflow step of a held bill, through the rule the window
    // calls: the refusals first, then the stored state with an executed order's deposit row and
    // its voucher. "" when stored, else the message shown.
    std::string storeState(const BillDocument& order, bills::HeldBillState state) {
        bills::BillModule m;
        fillModule(m, groupOf(order.type));
        m.state.currentBillType = order.type;
        const bool executes = state == bills::HeldBillState::OrderRunning && bills::isOrderType(order.type);
        if (executes)
            if (auto refusal = bills::orderExecutionRefusal(m, order.type, order.deposit,
                                                            order.subtotal + order.freight.value_or(0)))
                return refusal->message();
        bills::HeldStateChange c;
        c.number = order.heldNumber;
        c.state = state;
        c.deposit = common::fenToYuan(order.deposit);
        c.orderType = order.type;
        if (executes) c.shown = bills::heldBillHeaderOf(order);
        std::string refusal;
        const bool stored = bills::storeHeldBillState(m, c, &refusal).has_value();
        m.session.closeAll();
        return stored ? std::string() : refusal.empty() ? std::string(bills::kProcessFailedMessage) : refusal;
    }

    // ---- reading the results -----------------------------------------------------------------------

    partners::CustomerRecord customer(const std::string& code) {
        common::TableStore<partners::CustomerRecord> store(s_, partners::customerTable().pathIn(ctx.customerFolder), pw());
        for (const auto& c : store.list())
            if (c.code == code) {
                s_.closeAll();
                return c;
            }
        s_.closeAll();
        ADD_FAILURE() << "no customer " << code;
        return {};
    }
    double supplierCredit() {
        const std::string path = partners::supplierTable().pathIn(ctx.supplierFolder);
        EXPECT_TRUE(s_.open(path, pw()));
        EXPECT_TRUE(s_.findFirst([](const rt::Row& r) { return r.text(partners::kCustomerCode) == "G001"; }));
        const double credit = num(s_.read(partners::kCustomerCredit).text());
        s_.closeAll();
        return credit;
    }
    std::string goodsField(const std::string& code, const std::string& field) {
        const std::string path = goods::goodsTable().pathIn(ctx.goodsFolder);
        EXPECT_TRUE(s_.open(path, pw()));
        EXPECT_TRUE(s_.findFirst([&](const rt::Row& r) { return r.text(goods::kGoodsCode) == code; })) << code;
        const std::string text = s_.read(field).text();
        s_.closeAll();
        return text;
    }
    // The books balance: every voucher of the year, the trial balance of the year to `month` and
    // the balance sheet of the month, at its opening and its end.
    void expectBooksBalance(int year, int month, const std::string& when) {
        SCOPED_TRACE(when);
        rt::TableSession session;
        std::string error;
        const accounting::AccountingContext acct = books();
        const accounting::LedgerBooks y = accounting::loadLedgerBooks(session, acct, year, &error);
        ASSERT_TRUE(y.loaded) << error;
        std::map<std::pair<int, int>, Fen> outOfBalance;  // (month, 号): debit less credit
        for (const accounting::VoucherLine& l : y.lines)
            outOfBalance[{l.month, l.number}] += common::toFen(l.debit) - common::toFen(l.credit);
        for (const auto& [voucher, fen] : outOfBalance)
            EXPECT_EQ(fen, 0) << "voucher " << voucher.first << "/" << voucher.second << " out of balance";
        const auto trial = accounting::buildTrialBalance(y, accounting::TrialBalanceKind::YearToDate,
                                                         std::to_string(year), std::to_string(month));
        ASSERT_FALSE(trial.rows.empty());
        EXPECT_NEAR(num(trial.rows.back()[3]), num(trial.rows.back()[8]), 1e-6) << "trial balance";
        const auto sheet = statementOf(accounting::StatementKind::BalanceSheet, year, month);
        EXPECT_NEAR(statementCell(sheet, 2, 58), statementCell(sheet, 7, 58), 1e-6) << "balance sheet 期初数";
        EXPECT_NEAR(statementCell(sheet, 3, 58), statementCell(sheet, 8, 58), 1e-6) << "balance sheet 期末数";
    }
    accounting::StatementValues statementOf(accounting::StatementKind kind, int year, int month) {
        if (!statementTemplateMade_) {
            EXPECT_TRUE(accounting::createDefaultStatementTemplate(acctFolder()));
            statementTemplateMade_ = true;
        }
        const auto t = accounting::readStatementTemplate(accounting::statementTemplatePath(acctFolder()), kind);
        const accounting::StatementInput in{kind, year, month, t.rowCount, t.left.formulas, t.right.formulas};
        accounting::StatementValues values;
        rt::TableSession session;
        const auto r = accounting::computeStatement(session, books(), in, &values);
        EXPECT_TRUE(r.ok) << r.message();
        return values;
    }
    static double statementCell(const accounting::StatementValues& v, int column, int row) {
        for (const auto& c : v.columns)
            if (c.column == column) return num(c.cells[static_cast<size_t>(row)]);
        ADD_FAILURE() << "no column " << column;
        return 0.0;
    }

    accounting::AccountingContext books() const {
        accounting::AccountingContext a;
        a.acctDbKeyBytes = ctx.piece(2);
        a.acctDbKey = ctx.dbPieceKey;
        a.acctFolder = ctx.accountingFolder;
        a.acctOperator = ctx.operatorName;
        a.acctUnitName = ctx.unitName;
        a.acctUnitListFolder = app::kUserDataFolderName;
        a.acctDbPasswordText = ctx.settingsPassword();
        a.voucherStorePath = storePath();
        return a;
    }

    rt::DateTime today_;
    rt::TableSession s_;
    bool statementTemplateMade_ = false;
};

}  // namespace apptest::shop
