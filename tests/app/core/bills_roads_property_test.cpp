// Every road a bill's facts take, held to the books: from fixed seeds, a random run over two
// suppliers, two customers and three goods, one of them a T恤 whose colours have sizes of their
// own (红 S and M, 蓝 S only), to which the goods editor adds a colour while a line of it is held.
// Besides the sales, purchases and warehouse bills (settled through the checkout with amounts
// typed key by key), the run executes orders with deposits and then changes them on every road an
// executed order can take: its party, its number (on 修改 or from the goods detail), its date, its
// deposit typed or changed on 修改 (listed in 期内 or 过期), its deletion and its settlement with
// the deposit kept, lowered or cleared; a deleted order's number is given to the next order. A
// checkout is settled after its bill was posted by a second checkout, changed or deleted beside
// it; a line of no or a negative quantity is put to the checkout; the cashier hands the shift over.
// The first time an order road comes, it takes an order on which the road moves money or a row: a
// supplier's deposit moved to the other supplier, a deposit typed from none on an executed order
// listed in 过期, an order with a deposit executed, renumbered on 修改, or renumbered in the detail
// under another date, and beside the first settlement one whose deposit is cleared before 结账.
//
// After every step: every voucher balances, and the trial balance and the balance sheet; each
// stock cell holds its opening plus the lines that moved it, with its sums; each detail of
// 其他应收款 / 其他应付款 holds the deposits of the executed, unsettled orders of its party; 现金
// moved by the cash that changed hands, and the cashier tables count the same cash; each order's
// deposit rows come to what it holds, and a number no order holds any more to nothing.
//
// A second run (ReturnsAndReceiptsKeepThePartiesInStep, at the end) holds the customers' balances
// to sales and their returns with points and card, and to receipts changed after 开单.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cashier/cashier.h"
#include "common/core/text_items.h"
#include "shop_books_fixture.h"
#include "support/cheap_flushes.h"
#include "support/test_seed.h"

// Its own namespace: the test is built in one unit with the other tests of the folder.
namespace apptest::roads {
namespace {

using namespace shop;

constexpr const char* kOtherSupplier = "乙厂";  // G002
constexpr const char* kTee = "G3";
constexpr const char* kTeeFlags = "2|0|0|0|0|0|0|0";
constexpr int kSteps = 40;

// The roads a step can take. Every run takes each of them at least once.
enum class Road {
    Sale,                 // 零售 or 批发, sometimes held first
    Purchase,             // 采购 from either supplier
    WarehouseBill,        // 客户退货, 入库, 入库退货, 调拨, 报损 or 报溢
    NewOrder,             // an order held and executed, some held in entry only
    ExecuteHeld,          // an order in entry executed under another date than it was held on
    PartyChanged,         // the other customer or supplier chosen, 修改
    Renumbered,           // a number typed over the order's, 修改
    RenumberedInDetail,   // a number typed over the order's, 商品明细, then executed again
    DateChanged,          // 开单日期 changed, 修改
    DepositChanged,       // a deposit typed (from none) or changed, 修改
    Deleted,              // 删除
    Settled,              // picked from 期内 or 过期 and settled, the deposit kept, lowered or cleared
    SecondCheckout,       // two checkouts on one bill: the second settles, then the first
    ChangedUnderCheckout, // the bill changed beside its checkout, then the checkout settles
    DeletedUnderCheckout, // the held bill deleted beside its checkout, then the checkout settles
    FaultyLine,           // a line of no or a negative quantity put to the checkout
    HandOver,             // the cashier hands the shift over
    FinanceDocument,      // a receipt from the customer on credit or a payment to a supplier
};
constexpr int kRoadCount = static_cast<int>(Road::FinanceDocument) + 1;

// A colour of the T恤 and its sizes, in the goods record's order.
struct TeeColour {
    std::string name;
    std::vector<std::string> sizes;
};

// An order as the shop left it: the document as the bill window would load it from its held
// bill, and whether it is executed (its deposit booked).
struct WaitingOrder {
    BillDocument d;
    bool executed = false;
    bool handedOver = false;  // a shift hand-over took its deposit rows since it was executed
};

// What a road that needs a particular order asks of a new one; left unset, the run draws it.
struct OrderWish {
    std::optional<int> type;
    bool withDeposit = false;  // a deposit of about half, on a bill amount of two digits at least
    bool noDeposit = false;
    bool expired = false;  // due on the 1st, so listed in 过期
};

class BillRoadsKeepOneTruth : public ShopBooksFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    cheapflush::SkippedFlushes flushes_{true};

    void SetUp() override {
        ShopBooksFixture::SetUp();
        if (HasFatalFailure()) return;
        addSupplier("G002", kOtherSupplier, "yc");
        if (HasFatalFailure()) return;
        // The T恤 as the goods editor makes it with 数量 ticked: 表头 counts two size positions,
        // 蓝 lists one; no stock yet, its amount one plain figure.
        addGoods({{goods::kGoodsCode, kTee},
                  {goods::kGoodsName, "T恤"},
                  {goods::kGoodsFlags, kTeeFlags},
                  {goods::kGoodsHeader, "红!蓝&1!2"},
                  {goods::kGoodsContent, "S!M! &S!! &!! "},
                  {"K401数量", "0!0!0&0!!0&0!0!0"},
                  {"K401金额", "0"},
                  {"K402数量", "0!0!0&0!!0&0!0!0"},
                  {"K402金额", "0"},
                  {goods::kGoodsTotalQuantity, "0!0!0&0!!0&0!0!0"},
                  {goods::kGoodsTotalAmount, "0"}});
        if (HasFatalFailure()) return;
        tee_ = {{"红", {"S", "M"}}, {"蓝", {"S"}}};

        const std::vector<std::vector<double>> shirts = {{5, 3}, {4, 2}};
        for (const char* warehouse : {"401", "402"}) {
            const bool main = std::string(warehouse) == "401";
            for (int r = 1; r <= 2; ++r)
                for (int c = 1; c <= 2; ++c) stock_[{kShirt, warehouse, r, c}] = main ? shirts[r - 1][c - 1] : 0;
            stock_[{kSocks, warehouse, 1, 1}] = main ? 20 : 0;
            addTeeCells(warehouse);
        }
        openingValue_ = {{"401", 66000}, {"402", 0}};
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    static std::string warehouseName(const std::string& code) { return code == "401" ? kMain : kBranch; }
    static bool sales(int type) { return type <= 4; }
    // The side a deposit's money takes: in for a customer's, out for a supplier's.
    static Fen sideOf(int orderType) { return orderType == bills::kCustomerOrder ? 1 : -1; }

    void addTeeCells(const std::string& warehouse) {
        for (size_t r = 0; r < tee_.size(); ++r)
            for (size_t c = 0; c < tee_[r].sizes.size(); ++c)
                stock_.try_emplace({kTee, warehouse, static_cast<int>(r) + 1, static_cast<int>(c) + 1}, 0);
    }

    // ---- lines as the goods detail leaves them ------------------------------------------------------

    // The T恤's line of colour `row`, size `column`: the colours as its row titles, the colour's own
    // sizes as its column titles (so 蓝's line names one size where 表头 counts two), the names.
    BillLine teeLine(int row, int column, double quantity, double price, double cost) {
        BillLine l = billLine({kSocks, 1, 1, quantity, price, cost});
        const TeeColour& colour = tee_[static_cast<size_t>(row - 1)];
        std::vector<std::string> colours;
        for (const TeeColour& c : tee_) colours.push_back(c.name);
        l[bills::kColGoodsCode] = kTee;
        l[bills::kColGoodsName] = "T恤";
        l[bills::kColColour] = colour.name;
        l[bills::kColSize] = colour.sizes[static_cast<size_t>(column - 1)];
        l[bills::kColRowTitle] = common::joinItems(colours, "!");
        l[bills::kColColumnTitle] = common::joinItems(colour.sizes, "!") + " ";
        l[bills::kColFlags] = kTeeFlags;
        l[bills::kColMatrixRow] = std::to_string(row);
        l[bills::kColMatrixCol] = std::to_string(column);
        return l;
    }

    // A line of 1 to 3 of a random cell: the T恤 sells at 50 and costs 30, the shirt 60 and 40, the
    // socks 8 and 5; purchases and warehouse bills move their cost.
    BillLine randomLine(bool sale) {
        const int goods = below(3);
        const double quantity = 1 + below(3);
        if (goods == 0) {
            const int row = 1 + below(static_cast<int>(tee_.size()));
            const int column = 1 + below(static_cast<int>(tee_[static_cast<size_t>(row - 1)].sizes.size()));
            return teeLine(row, column, quantity, sale ? 50 : 30, 30);
        }
        LineSpec l{goods == 1 ? kShirt : kSocks};
        if (goods == 1) {
            l.row = 1 + below(2);
            l.column = 1 + below(2);
        }
        l.quantity = quantity;
        l.cost = goods == 1 ? 40 : 5;
        l.price = sale ? (goods == 1 ? 60 : 8) : l.cost;
        return billLine(l);
    }

    static void totalUp(BillDocument& d) {
        const bills::BillTotals t = bills::computeBillTotals(d.lines);
        d.subtotal = t.total;
        d.undiscounted = t.undiscounted;
        d.stockCost = t.stockCost;
        d.profit = t.profit;
    }

    std::string nextNumber(const char* code) { return std::string(code) + "2603t" + std::to_string(++numbers_); }

    // A bill of 1 or 2 random lines in a random warehouse, for its type's party.
    BillDocument randomBill(int type, const std::string& number) {
        BillDocument d = bill(type, number, today_.day, {});
        d.date = {kYear, today_.month, today_.day, 0, 0, 0};
        for (int n = 1 + below(2); n > 0; --n) d.lines.push_back(randomLine(type <= 4));
        totalUp(d);
        if (below(2)) {
            d.warehouse = kBranch;
            d.warehouseCode = "402";
        }
        const std::string other = d.warehouseCode == "401" ? "402" : "401";
        if (type == bills::kTransfer) {
            d.party.name = warehouseName(other);
            d.targetWarehouseCode = other;
        } else if (type == bills::kOverflow || type == bills::kLoss) {
            d.party.name = warehouseName(d.warehouseCode);
            d.targetWarehouseCode = d.warehouseCode;
        } else if (sales(type)) {
            partyOf(d, below(2) ? "K001" : "K002");
        } else {
            supplierOf(d, below(2) == 0);
        }
        return d;
    }
    void supplierOf(BillDocument& d, bool first) {
        d.party = {};
        d.party.name = first ? kSupplier : kOtherSupplier;
        d.party.code = first ? "G001" : "G002";
    }
    // The party panel reloaded after the other party was chosen.
    void switchParty(BillDocument& d) {
        if (d.type == bills::kCustomerOrder) partyOf(d, d.party.code == "K001" ? "K002" : "K001");
        else supplierOf(d, d.party.code != "G001");
    }

    // ---- the checkout as the cashier works it -------------------------------------------------------

    // The amount typed into a field digit by digit, each key rebalancing the split as the entry box
    // does. A refused key puts the whole split back where the typing of the field began.
    void typeAmount(checkout::CheckoutSplit& split, int field, Fen amount) {
        checkout::beginTypedEntry(split, field);
        const auto before = split.values;
        const std::string digits = std::to_string(amount / 100);
        for (size_t n = 1; n <= digits.size(); ++n) {
            const Fen typed = std::stoll(digits.substr(0, n)) * 100;
            const checkout::TypedAmount t = checkout::applyTypedAmount(split, field, typed);
            if (t.refused) {
                EXPECT_EQ(split.values, before) << "a refused amount leaves the split as it was before the typing";
                return;
            }
        }
    }
    // A few random amounts typed into random fields. With `wholeIntoCash` the cashier first types
    // the whole bill amount into 现收, which a deposit refuses at its last key.
    checkout::CheckoutSplit randomSplit(const BillDocument& d, bool wholeIntoCash = false) {
        checkout::CheckoutSplit split = checkout::openCheckoutSplit(checkout::checkoutInputsOf(d, below(2) ? 300 : 0));
        if (wholeIntoCash) typeAmount(split, checkout::kCash, split.total);
        static const int kFields[] = {checkout::kPoints, checkout::kCard, checkout::kCredit, checkout::kGift,
                                      checkout::kCash, checkout::kCash};
        for (int n = below(4); n > 0; --n)
            typeAmount(split, kFields[below(static_cast<int>(std::size(kFields)))],
                       below(static_cast<int>(split.total / 100) + 2) * 100);
        return split;
    }
    static bills::CheckoutAmounts settledAmounts(const checkout::CheckoutSplit& split, const std::string& number) {
        EXPECT_TRUE(split.addsUp()) << number;
        const checkout::SettlementFields fields{split.fieldText(checkout::kPoints), split.fieldText(checkout::kCard),
                                                split.fieldText(checkout::kCredit), split.fieldText(checkout::kGift),
                                                split.fieldText(checkout::kDeposit), split.fieldText(checkout::kCash)};
        bills::CheckoutAmounts amounts;
        const auto r = checkout::settlementAmounts(fields, split.total, "", amounts);
        EXPECT_TRUE(r.ok) << number << ": " << r.message();
        return amounts;
    }

    // A checkout open beside the bill window: the bill as it opened on it and its split.
    struct OpenCheckout {
        bills::OpenedBill opened;
        checkout::CheckoutSplit split;
    };
    OpenCheckout openCheckout(const BillDocument& d, bool wholeIntoCash = false) {
        bills::BillModule m;
        fillModule(m, groupOf(d.type));
        OpenCheckout c{bills::openedBillOf(m, d), randomSplit(d, wholeIntoCash)};
        m.session.closeAll();
        return c;
    }
    // 结帐 of an open checkout while the bill window holds `now`: refused when the bill it opened on
    // was posted, deleted or changed since, else `now` is posted with the checkout's split.
    std::optional<BillDocument> settleCheckout(const OpenCheckout& c, BillDocument now, std::string* refusal = nullptr) {
        bills::BillModule m;
        fillModule(m, groupOf(c.opened.document.type));
        if (auto refused = bills::openedBillRefusal(m, c.opened, now)) {
            m.session.closeAll();
            if (refusal) *refusal = refused->message();
            return std::nullopt;
        }
        now.checkout = settledAmounts(c.split, now.number);
        const auto out = bills::posting::postBill(m.session, bills::postingPlacesOf(m), now);
        m.session.closeAll();
        if (!out.result.ok) {
            if (refusal) *refusal = out.result.message();
            return std::nullopt;
        }
        return now;
    }
    // The bill window after a posting or a deletion: the type, date, warehouse and maker stay, the
    // rest is gone.
    static BillDocument resetWindow(const BillDocument& d) {
        BillDocument r;
        r.type = d.type;
        r.group = d.group;
        r.date = d.date;
        r.warehouse = d.warehouse;
        r.warehouseCode = d.warehouseCode;
        r.maker = d.maker;
        r.handler = d.handler;
        return r;
    }

    // Settled through one checkout (or, for the types that take no payment, posted at once), with
    // the money and the stock it moves put into the model.
    void settleAndPost(const BillDocument& d, bool wholeIntoCash = false) {
        if (bills::checkoutRouteFor(d.type) == bills::CheckoutRoute::Window) {
            const OpenCheckout c = openCheckout(d, wholeIntoCash);
            if (HasFailure()) return;
            std::string refusal;
            const auto posted = settleCheckout(c, d, &refusal);
            ASSERT_TRUE(posted) << d.number << ": " << refusal;
            posted_.push_back(d.number);
            moveModel(*posted);
        } else {
            BillDocument at = d;
            at.checkout = {};
            post(at, groupOf(at.type));
            if (HasFatalFailure()) return;
            posted_.push_back(d.number);
            moveModel(at);
        }
    }

    void moveModel(const BillDocument& d) {
        const Fen cash = d.checkout.cash;
        const Fen before = cash_;
        switch (d.type) {
        case bills::kRetail:
        case bills::kWholesale:
        case bills::kStockInReturn: cash_ += cash; break;
        case bills::kCustomerReturn:
        case bills::kPurchase:
        case bills::kStockIn: cash_ -= cash; break;
        default: break;
        }
        bookInMonth(d.date.month, {"现金", ""}, cash_ - before);
        moveStock(stock_, d);
    }

    // ---- orders through the rules the bill window calls ----------------------------------------------

    common::RuleResult remove(const BillDocument& d) {
        bills::BillModule m;
        openModule(m, d);
        const common::RuleResult r = bills::deleteBill(m, d.heldNumber);
        m.session.closeAll();
        return r;
    }

    // What the books take for an order whose deposit goes from `was` to `now`: the money moves
    // with the difference.
    void depositMoves(int orderType, Fen was, Fen now) { cash_ += sideOf(orderType) * (now - was); }
    // The same, booked in `month` on the order's deposit account and 现金.
    void depositMoves(const BillDocument& order, Fen was, Fen now, int month) {
        depositMoves(order.type, was, now);
        bookInMonth(month, {"现金", ""}, sideOf(order.type) * (now - was));
        bookInMonth(month, waitingOn(order), -sideOf(order.type) * (now - was));
    }

    // An order due before today is listed in 过期, the others in 期内.
    bool expired(const BillDocument& d) const {
        return std::tuple(d.expiry.month, d.expiry.day) < std::tuple(today_.month, today_.day);
    }

    WaitingOrder& pickOrder(bool executed) {
        std::vector<size_t> at;
        for (size_t i = 0; i < orders_.size(); ++i)
            if (orders_[i].executed == executed) at.push_back(i);
        if (at.empty()) {
            newOrder(executed);
            at.push_back(orders_.size() - 1);
        }
        return orders_[at[static_cast<size_t>(below(static_cast<int>(at.size())))]];
    }

    // The first waiting order that fits, or a new one made to the wish (executed unless asked
    // to wait in entry).
    template <typename Fits>
    WaitingOrder* orderWhere(Fits fits, const OrderWish& wish, bool executed = true) {
        auto it = std::find_if(orders_.begin(), orders_.end(), fits);
        if (it != orders_.end()) return &*it;
        newOrder(executed, wish);
        if (HasFatalFailure()) return nullptr;
        return &orders_.back();
    }

    // An order of random lines for a random party, due on the 28th (期内) or the 1st (过期), with a
    // deposit of none, all or part of it; executed unless asked to wait in entry. A number a
    // deleted order had is given again.
    void newOrder(bool executed, const OrderWish& wish = {}) {
        const bool withDeposit = wish.withDeposit;
        const int drawn = below(2) ? bills::kCustomerOrder : bills::kPurchaseOrder;
        const int type = wish.type.value_or(drawn);
        std::string number = nextNumber(type == bills::kCustomerOrder ? "XD" : "CD");
        for (auto it = freedNumbers_.begin(); it != freedNumbers_.end(); ++it)
            if (it->rfind(type == bills::kCustomerOrder ? "XD" : "CD", 0) == 0) {
                number = *it;
                freedNumbers_.erase(it);
                retired_.erase(std::find(retired_.begin(), retired_.end(), number));
                break;
            }
        BillDocument d = randomBill(type, number);
        if (withDeposit && d.subtotal < 2000) {
            d.lines.push_back(billLine({kShirt, 1, 1, 2, type == bills::kCustomerOrder ? 60.0 : 40.0, 40}));
            totalUp(d);
        }
        d.expiry = {kYear, kMonth, below(2) || wish.expired ? 1 : 28, 0, 0, 0};
        d.deposit = below(3) == 0 && !withDeposit ? 0
                    : below(2)                    ? d.subtotal
                                                  : below(static_cast<int>(d.subtotal / 100) + 1) * 100;
        if (withDeposit) d.deposit = std::max<Fen>(100, d.subtotal / 200 * 100);
        if (wish.noDeposit) d.deposit = 0;
        d.orderDeposit = d.deposit;
        trace_ += " order " + number + " deposit " + common::fenText(d.deposit);
        ASSERT_NO_FATAL_FAILURE(holdOrder(d));
        WaitingOrder o{d, false};
        if (executed) ASSERT_NO_FATAL_FAILURE(execute(o, d.date));
        orders_.push_back(o);
    }
    // 执行订货 with the header showing `shown`: the held bill and its deposit take that date.
    void execute(WaitingOrder& o, const rt::DateTime& shown) {
        o.d.date = shown;
        ASSERT_EQ(storeState(o.d, bills::HeldBillState::OrderRunning), "") << o.d.number;
        o.executed = true;
        depositMoves(o.d, 0, o.d.deposit, shown.month);
        if (o.d.type == bills::kPurchaseOrder && below(2))
            ASSERT_EQ(storeState(o.d, bills::HeldBillState::AwaitingAcceptance), "") << o.d.number;
    }
    void forget(const WaitingOrder& o) {
        orders_.erase(std::find_if(orders_.begin(), orders_.end(),
                                   [&](const WaitingOrder& w) { return w.d.heldNumber == o.d.heldNumber; }));
    }
    void retire(const std::string& number) {
        if (std::find(retired_.begin(), retired_.end(), number) == retired_.end()) retired_.push_back(number);
    }

    // Picked from 期内 or 过期 and settled: a customer order as the wholesale it becomes, a purchase
    // order as the purchase or, accepted by the warehouse, the stock-in. The deposit counted is the
    // held one, a lower one or none (cleared in 窗底表): the rest goes back.
    enum class Counting { Drawn, Whole, Cleared };
    void settleOrder(const WaitingOrder& o, Counting counting = Counting::Drawn,
                     std::optional<rt::DateTime> on = std::nullopt) {
        BillDocument d = o.d;
        const int orderType = d.type;
        d.date = on ? *on : settlementDate(o);
        if (orderType == bills::kCustomerOrder) {
            d.type = bills::executedBillType(orderType);
            partyOf(d, d.party.code);
        } else {
            d.type = below(2) ? bills::kStockIn : bills::executedBillType(orderType);
            d.group = d.type == bills::kStockIn ? 3 : 2;
        }
        const int counted = counting == Counting::Whole ? 0 : counting == Counting::Cleared ? 1 : below(3);
        if (counted == 1) d.deposit = 0;
        if (counted == 2) d.deposit = d.deposit / 2;
        trace_ += " settles " + o.d.number + " counting " + common::fenText(d.deposit) + " of " +
                  common::fenText(o.d.deposit) + (o.executed ? "" : " (in entry)");
        // What the order holds in the books comes to what is counted, which the settlement takes off.
        depositMoves(o.d, o.executed ? o.d.deposit : 0, d.deposit, d.date.month);
        // and the settlement takes what is counted off the deposit's account.
        bookInMonth(d.date.month, waitingOn(o.d), sideOf(orderType) * d.deposit);
        forget(o);
        ASSERT_NO_FATAL_FAILURE(settleAndPost(d, d.deposit > 0));
    }

    // ---- the goods editor ---------------------------------------------------------------------------

    // The goods editor's state of the T恤, the record under the cursor: its parameters, summary and
    // the managed and stock fields (their names in `names`) it reshapes.
    goods::ParamMatrixState teeInEditor(std::vector<std::string>& names) {
        auto read = [&](const std::string& f) { return s_.read(f).text(); };
        goods::ParamMatrixState st;
        st.parameters = goods::parametersOf(read(goods::kGoodsHeader), read(goods::kGoodsContent));
        for (const auto& p : st.parameters) st.rowTitles.push_back(p.name);
        for (const std::string& t : common::splitItems(common::splitItem(read(goods::kGoodsHeader), 2, "&"), "!"))
            st.columnTitles.push_back(t);
        st.summary = goods::matrixOfShape(read(goods::kGoodsTotalQuantity), static_cast<int>(st.rowTitles.size()),
                                          st.positionCount());
        names = goods::managedFieldNames();
        for (const char* f : {"K401数量", "K401金额", "K402数量", "K402金额"}) names.push_back(f);
        for (const std::string& n : names) st.managedTexts.push_back(read(n));
        st.workingFlags = st.loadedFlags = read(goods::kGoodsFlags);
        return st;
    }

    // 绿 added to the T恤 with the size S, saved as the goods editor saves it: every stock matrix
    // reshaped to the new parameters.
    void addGreenTee() {
        const std::string path = goods::goodsTable().pathIn(ctx.goodsFolder);
        ASSERT_TRUE(s_.open(path, pw())) << s_.lastError();
        ASSERT_TRUE(s_.findFirst([](const rt::Row& r) { return r.text(goods::kGoodsCode) == kTee; }));
        std::vector<std::string> names;
        goods::ParamMatrixState st = teeInEditor(names);
        ASSERT_TRUE(goods::addParameter(st, "绿"));
        ASSERT_TRUE(goods::addParameterValue(st, 2, "S"));
        std::vector<std::pair<std::string, rt::Value>> v{{goods::kGoodsHeader, rt::Value(st.kinds() + "&" + st.positionTitles())},
                                                         {goods::kGoodsContent, rt::Value(st.contentText())}};
        for (size_t i = 0; i < names.size(); ++i) v.emplace_back(names[i], rt::Value(st.managedTexts[i]));
        ASSERT_TRUE(s_.replace(v)) << s_.lastError();
        s_.closeAll();
        tee_.push_back({"绿", {"S"}});
        for (const char* warehouse : {"401", "402"}) addTeeCells(warehouse);
    }

    // ---- what the tables hold -------------------------------------------------------------------

    // The stock fields of the three goods, read in one opening: goods, field → text.
    using GoodsFields = std::map<std::string, std::map<std::string, std::string>>;
    GoodsFields readGoods() {
        GoodsFields out;
        const std::string path = goods::goodsTable().pathIn(ctx.goodsFolder);
        EXPECT_TRUE(s_.open(path, pw())) << s_.lastError();
        for (const char* code : {kShirt, kSocks, kTee}) {
            EXPECT_TRUE(s_.findFirst([&](const rt::Row& r) { return r.text(goods::kGoodsCode) == code; })) << code;
            for (const std::string field : {"K401数量", "K401金额", "K402数量", "K402金额", goods::kGoodsTotalQuantity,
                                            goods::kGoodsTotalAmount})
                out[code][field] = s_.read(field).text();
        }
        s_.closeAll();
        return out;
    }
    static double shownQuantity(GoodsFields& g, const StockCell& c) {
        const auto& [code, warehouse, row, column] = c;
        const std::string& text = g[code]["K" + warehouse + "数量"];
        return code == kSocks ? num(text) : matrixCell(text, row, column);
    }
    static Fen stockValue(GoodsFields& g, const std::string& warehouse) {
        Fen value = 0;
        for (const char* code : {kShirt, kSocks, kTee}) {
            const std::string& text = g[code]["K" + warehouse + "金额"];
            value += common::toFen(std::string(code) == kShirt ? matrixCell(text, 3, 3) : num(text));
        }
        return value;
    }
    // A matrix field's sums are its cells' sums: each row's after its cells, the columns' and the
    // grand total in the last row. A field never written holds nothing.
    static void expectSumsOf(const std::string& field, const std::string& text, size_t columns) {
        if (text.empty()) return;
        const common::TextGrid grid = common::textToGrid2D(text, "&", "!");
        ASSERT_GE(grid.size(), 2u) << field << " " << text;
        std::vector<double> columnSums(columns + 1, 0);
        for (size_t r = 0; r + 1 < grid.size(); ++r) {
            ASSERT_EQ(grid[r].size(), columns + 1) << field << " " << text;
            double sum = 0;
            for (size_t c = 0; c < columns; ++c) sum += num(grid[r][c]);
            EXPECT_NEAR(num(grid[r][columns]), sum, 1e-7) << field << " row " << r + 1 << ": " << text;
            for (size_t c = 0; c <= columns; ++c) columnSums[c] += num(grid[r][c]);
        }
        ASSERT_EQ(grid.back().size(), columns + 1) << field << " " << text;
        for (size_t c = 0; c <= columns; ++c)
            EXPECT_NEAR(num(grid.back()[c]), columnSums[c], 1e-7) << field << " column " << c + 1 << ": " << text;
    }
    void checkStock(GoodsFields& g) {
        for (const auto& [cell, quantity] : stock_)
            EXPECT_NEAR(shownQuantity(g, cell), quantity, 1e-7)
                << std::get<0>(cell) << " in " << std::get<1>(cell) << " at " << std::get<2>(cell) << ","
                << std::get<3>(cell);
        // The T恤 has as many size places as its colour with the most sizes.
        size_t teePlaces = 0;
        for (const TeeColour& c : tee_) teePlaces = std::max(teePlaces, c.sizes.size());
        for (const char* code : {kShirt, kTee}) {
            auto& fields = g[code];
            const size_t columns = std::string(code) == kTee ? teePlaces : 2;
            for (const std::string field : {"K401数量", "K402数量", goods::kGoodsTotalQuantity})
                expectSumsOf(std::string(code) + " " + field, fields[field], columns);
            // 合计数量 is the warehouses' cell by cell.
            const size_t rows = std::string(code) == kTee ? tee_.size() : 2;
            for (int r = 1; r <= static_cast<int>(rows); ++r)
                for (int c = 1; c <= static_cast<int>(columns); ++c)
                    EXPECT_NEAR(matrixCell(fields[goods::kGoodsTotalQuantity], r, c),
                                matrixCell(fields["K401数量"], r, c) + matrixCell(fields["K402数量"], r, c), 1e-7)
                        << code << " 合计数量 at " << r << "," << c;
        }
    }

    std::vector<common::ReconciliationRecord> cashierRows(const std::string& path) {
        const auto rows = cashier::readCashierRows(s_, path, pw(), nullptr);
        s_.closeAll();
        return rows;
    }
    // The held bills by number, with their dates.
    std::map<std::string, rt::DateTime> heldBills() {
        std::map<std::string, rt::DateTime> out;
        for (const std::string& folder : {ctx.salesDocFolder, ctx.purchaseDocFolder}) {
            common::TableStore<bills::HeldBillRecord> held(s_, folder + "\\" + bills::kHeldBillFile, pw());
            for (const auto& r : held.list()) out[r.number] = r.date;
            s_.closeAll();
        }
        return out;
    }

    void checkBooks(const std::string& what) {
        SCOPED_TRACE(what);
        expectBooksBalance(kYear, today_.month, what);
        GoodsFields goodsNow = readGoods();
        checkStock(goodsNow);

        std::map<std::pair<std::string, std::string>, Fen> moved;  // Σ (debit − credit) on (account, detail)
        {
            rt::TableSession session;
            std::string error;
            for (const auto& l : accounting::loadLedgerBooks(session, books(), kYear, &error).lines)
                moved[{l.firstLevel, l.detail}] += common::toFen(l.debit) - common::toFen(l.credit);
        }
        for (const auto& [warehouse, opening] : openingValue_)
            EXPECT_EQ(stockValue(goodsNow, warehouse) - opening, (moved[{"存货", warehouseName(warehouse)}]))
                << "存货 of " << warehouseName(warehouse);

        // The deposits' accounts hold, detail by detail, what the executed, unsettled orders hold.
        std::map<std::pair<std::string, std::string>, Fen> waiting;
        for (const WaitingOrder& o : orders_) {
            if (!o.executed) continue;
            if (o.d.type == bills::kCustomerOrder) waiting[{"其他应付款", "定金"}] -= o.d.deposit;
            else waiting[{"其他应收款", o.d.party.name}] += o.d.deposit;
        }
        for (const auto& [at, fen] : moved)
            if (at.first == "其他应付款" || at.first == "其他应收款")
                EXPECT_EQ(fen, waiting[at]) << at.first << "/" << at.second;
        for (const auto& [at, fen] : waiting) EXPECT_EQ(moved[at], fen) << at.first << "/" << at.second;

        // 现金 moved by the money that changed hands, and the cashier tables count the same: the
        // rows of every cashier, live and handed over, money in less money out (the hand-over rows
        // only pass the cash from one cashier to the next).
        EXPECT_EQ((moved[{"现金", ""}]), cash_) << "现金";
        const cashier::CashierPaths paths = cashier::cashierPaths();
        Fen counted = 0;
        std::map<std::string, Fen> underNumber;  // the deposit rows' money by number, on the order's side
        std::map<std::string, std::vector<rt::DateTime>> liveDates;  // the dates of its live deposit rows
        for (const auto& [path, side] : {std::pair{paths.cashInTable, 1}, std::pair{paths.cashInArchive, 1},
                                         std::pair{paths.cashOutTable, -1}, std::pair{paths.cashOutArchive, -1}})
            for (const auto& r : cashierRows(path)) {
                if (!cashier::isOwnRow(r)) continue;
                counted += side * common::toFen(r.cash);
                const bool purchaseOrder = r.docNo.rfind("CD", 0) == 0;
                if (r.receivable != 0 || !(purchaseOrder || r.docNo.rfind("XD", 0) == 0)) continue;
                const int orderSide = purchaseOrder ? -side : side;
                underNumber[r.docNo] += orderSide * common::toFen(r.cash);
                if (orderSide > 0 && (path == paths.cashInTable || path == paths.cashOutTable))
                    liveDates[r.docNo].push_back(r.date);
            }
        EXPECT_EQ(counted, cash_) << "the cashier tables' cash";
        // Each order's deposit rows come to what it holds (nothing before it is executed), the
        // numbers no order holds any more to nothing.
        // An order's one deposit row, while no hand-over took it, carries the held bill's date:
        // the one shown when it was executed. (After a hand-over the live rows carry the days
        // the money moved since.)
        const std::map<std::string, rt::DateTime> held = heldBills();
        std::set<std::string> holding;
        for (const WaitingOrder& o : orders_) {
            const std::string& number = o.d.heldNumber;
            holding.insert(number);
            EXPECT_EQ(underNumber[number], o.executed ? o.d.deposit : 0) << "deposit rows of " << number;
            if (liveDates[number].size() == 1 && !o.handedOver && held.count(number)) {
                const rt::DateTime& h = held.at(number);
                EXPECT_EQ(liveDates[number].front(), (rt::DateTime{h.year, h.month, h.day, 0, 0, 0}))
                    << "the deposit row of " << number << " and its held bill";
            }
        }
        for (const std::string& number : retired_)
            if (!holding.count(number)) EXPECT_EQ(underNumber[number], 0) << "deposit rows of " << number;

        for (const std::string& number : posted_) EXPECT_FALSE(held.count(number)) << number << " posted and still held";
    }

    // ---- the books month by month ----------------------------------------------------------------

    // An order's bookings are dated by its 开单日期, the date its held bill carries, and a bill's by
    // its own; so a month's books hold what the model booked in it.
    using AccountAt = std::pair<std::string, std::string>;  // (account, detail)
    void bookInMonth(int month, const AccountAt& at, Fen debitLessCredit) { monthly_[month][at] += debitLessCredit; }
    static AccountAt waitingOn(const BillDocument& order) {
        return order.type == bills::kCustomerOrder ? AccountAt{"其他应付款", "定金"}
                                                   : AccountAt{"其他应收款", order.party.name};
    }
    int heldMonth(const std::string& number) {
        const auto held = heldBills();
        const auto at = held.find(number);
        EXPECT_NE(at, held.end()) << number << " is not held";
        return at == held.end() ? 0 : at->second.month;
    }
    // The window shows an order picked for its settlement under the order's 开单日期, which may
    // be kept or typed over with today's.
    rt::DateTime settlementDate(const WaitingOrder& o) {
        const rt::DateTime today{kYear, today_.month, today_.day, 0, 0, 0};
        if (below(2) || !heldBills().count(o.d.heldNumber)) return today;
        const rt::DateTime held = heldBills().at(o.d.heldNumber);
        return {held.year, held.month, held.day, 0, 0, 0};
    }

    // Month by month: every month's books balance; 现金 and each detail of the deposits' accounts
    // moved in the month by what the model booked in it; and no order's deposit stands on the
    // other side of 0 at the end of any month, as it would when a month took it off before the
    // month that booked it.
    void checkMonths(const std::string& what) {
        SCOPED_TRACE(what);
        for (int month = kMonth; month <= today_.month; ++month) expectBooksBalance(kYear, month, what);
        rt::TableSession session;
        std::string error;
        const accounting::LedgerBooks y = accounting::loadLedgerBooks(session, books(), kYear, &error);
        ASSERT_TRUE(y.loaded) << error;
        std::map<int, std::map<AccountAt, Fen>> booked;
        std::map<std::string, std::map<int, Fen>> perOrder;  // number → month → what it holds of a deposit
        for (const accounting::VoucherLine& l : y.lines) {
            const Fen fen = common::toFen(l.debit) - common::toFen(l.credit);
            const bool deposit = l.firstLevel == "其他应付款" || l.firstLevel == "其他应收款";
            if (deposit || l.firstLevel == "现金") booked[l.month][{l.firstLevel, l.detail}] += fen;
            if (deposit && l.systemMade) perOrder[l.sourceDocNo][l.month] += l.firstLevel == "其他应收款" ? fen : -fen;
        }
        for (int month = 1; month <= 12; ++month) {
            auto& books = booked[month];
            auto& model = monthly_[month];
            for (const auto& [at, fen] : books)
                EXPECT_EQ(fen, model[at]) << at.first << "/" << at.second << " in month " << month;
            for (const auto& [at, fen] : model)
                EXPECT_EQ(books[at], fen) << at.first << "/" << at.second << " in month " << month;
        }
        for (const auto& [number, months] : perOrder) {
            Fen held = 0;
            for (const auto& [month, fen] : months) {
                held += fen;
                EXPECT_GE(held, 0) << "the deposit of " << number << " at the end of month " << month;
            }
        }
    }

    // ---- the roads --------------------------------------------------------------------------------

    void takeRoad(Road road) {
        switch (road) {
        case Road::Sale: {
            BillDocument d = randomBill(below(2) ? bills::kRetail : bills::kWholesale, nextNumber("B"));
            trace_ += " sale " + d.number;
            if (below(2)) ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            ASSERT_NO_FATAL_FAILURE(settleAndPost(d));
            break;
        }
        case Road::Purchase: {
            BillDocument d = randomBill(bills::kPurchase, nextNumber("B"));
            trace_ += " purchase " + d.number + " from " + d.party.name;
            if (below(2)) ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            ASSERT_NO_FATAL_FAILURE(settleAndPost(d));
            break;
        }
        case Road::WarehouseBill: {
            static const int kTypes[] = {bills::kCustomerReturn, bills::kStockIn, bills::kStockInReturn,
                                         bills::kTransfer,       bills::kLoss,    bills::kOverflow};
            BillDocument d = randomBill(kTypes[below(static_cast<int>(std::size(kTypes)))], nextNumber("B"));
            trace_ += " type " + std::to_string(d.type) + " " + d.number;
            ASSERT_NO_FATAL_FAILURE(settleAndPost(d));
            break;
        }
        case Road::NewOrder: ASSERT_NO_FATAL_FAILURE(newOrder(below(4) != 0)); break;
        case Road::ExecuteHeld: {
            // The first time, an order with a deposit, whose row then shows the date it takes.
            WaitingOrder* first = nullptr;
            if (!takenBefore(road)) {
                first = orderWhere([](const WaitingOrder& w) { return !w.executed && w.d.deposit > 0; },
                                   {.withDeposit = true}, false);
                if (!first) return;
            }
            WaitingOrder& o = first ? *first : pickOrder(false);
            rt::DateTime shown = o.d.date;
            shown.day = shown.day > 1 ? shown.day - 1 : 2;
            trace_ += " executes " + o.d.number + " shown on the " + std::to_string(shown.day) + "th";
            ASSERT_NO_FATAL_FAILURE(execute(o, shown));
            break;
        }
        case Road::PartyChanged: {
            // The first time, a supplier's deposit moves: the one party change whose booking
            // changes detail (a customer's deposit waits on 定金 whoever the customer).
            WaitingOrder* first = nullptr;
            if (!takenBefore(road)) {
                first = orderWhere(
                    [](const WaitingOrder& w) {
                        return w.executed && w.d.type == bills::kPurchaseOrder && w.d.deposit > 0;
                    },
                    {.type = bills::kPurchaseOrder, .withDeposit = true});
                if (!first) return;
            }
            WaitingOrder& o = first ? *first : pickOrder(below(4) != 0);
            const auto wasOn = waitingOn(o.d);
            switchParty(o.d);
            trace_ += " " + o.d.number + " to " + o.d.party.name;
            const auto r = modify(o.d, o.d.heldNumber);
            ASSERT_TRUE(r.ok) << r.message();
            if (o.executed) {
                const int month = heldMonth(o.d.heldNumber);
                bookInMonth(month, wasOn, sideOf(o.d.type) * o.d.deposit);
                bookInMonth(month, waitingOn(o.d), -sideOf(o.d.type) * o.d.deposit);
            }
            break;
        }
        case Road::Renumbered:
        case Road::RenumberedInDetail: {
            // The first time, an executed order with a deposit, which has a booking and a row to
            // take along (and, in the detail, the date it is saved under).
            WaitingOrder* first = nullptr;
            if (!takenBefore(road)) {
                first = orderWhere([](const WaitingOrder& w) { return w.executed && w.d.deposit > 0; },
                                   {.withDeposit = true});
                if (!first) return;
            }
            WaitingOrder& o = first ? *first : pickOrder(below(4) != 0);
            const std::string before = o.d.heldNumber;
            const std::string number = nextNumber(o.d.type == bills::kCustomerOrder ? "XD" : "CD");
            // The detail's save takes the header as it shows, 开单日期 changed with the number.
            if (road == Road::RenumberedInDetail && (first || below(2))) {
                o.d.date.day = o.d.date.day > 1 ? o.d.date.day - 1 : 2;
                trace_ += " dated the " + std::to_string(o.d.date.day) + "th,";
            }
            trace_ += " " + before + " renumbered " + number + (road == Road::Renumbered ? " on 修改" : " in the detail");
            const auto r = road == Road::Renumbered ? modify(o.d, number) : renumberInDetail(o.d, number);
            ASSERT_TRUE(r.ok) << r.message();
            ASSERT_EQ(o.d.heldNumber, number);
            retire(before);
            // Taken back into entry by the detail's save: executed again.
            if (road == Road::RenumberedInDetail && o.executed)
                ASSERT_EQ(storeState(o.d, bills::HeldBillState::OrderRunning), "") << o.d.number;
            break;
        }
        case Road::DateChanged: {
            WaitingOrder& o = pickOrder(below(4) != 0);
            o.d.date.day = 1 + below(28);
            trace_ += " " + o.d.number + " dated the " + std::to_string(o.d.date.day) + "th";
            const auto r = modify(o.d, o.d.heldNumber);
            ASSERT_TRUE(r.ok) << r.message();
            break;
        }
        case Road::DepositChanged: {
            // The first time, a deposit typed from none on an executed order listed in 过期.
            WaitingOrder* first = nullptr;
            if (!takenBefore(road)) {
                first = orderWhere([&](const WaitingOrder& w) { return w.executed && w.d.deposit == 0 && expired(w.d); },
                                   {.noDeposit = true, .expired = true});
                if (!first) return;
            }
            WaitingOrder& o = first ? *first : pickOrder(below(4) != 0);
            const Fen was = o.d.deposit;
            o.d.deposit = was == 0 ? o.d.subtotal : below(3) == 0 ? 0 : below(static_cast<int>(o.d.subtotal / 100) + 1) * 100;
            o.d.orderDeposit = o.d.deposit;
            trace_ += " " + o.d.number + " deposit " + common::fenText(was) + " to " + common::fenText(o.d.deposit) +
                      (expired(o.d) ? " (过期)" : " (期内)");
            const auto r = modify(o.d, o.d.heldNumber);
            ASSERT_TRUE(r.ok) << r.message();
            if (o.executed) depositMoves(o.d, was, o.d.deposit, heldMonth(o.d.heldNumber));
            break;
        }
        case Road::Deleted: {
            const WaitingOrder o = pickOrder(below(4) != 0);
            trace_ += " deletes " + o.d.number;
            const int month = heldMonth(o.d.heldNumber);
            const auto r = remove(o.d);
            ASSERT_TRUE(r.ok) << r.message();
            if (o.executed) depositMoves(o.d, o.d.deposit, 0, month);
            forget(o);
            retire(o.d.heldNumber);
            freedNumbers_.push_back(o.d.heldNumber);
            break;
        }
        case Road::Settled: {
            // The first settlement takes an executed order with a deposit (a new one when none
            // waits) and counts it whole: the road on which 现收 refuses the whole bill amount.
            if (!depositSettled_) {
                depositSettled_ = true;
                auto held = [](const WaitingOrder& o) {
                    return o.executed && o.d.deposit > 0 && o.d.subtotal - o.d.deposit >= 1000;
                };
                auto it = std::find_if(orders_.begin(), orders_.end(), held);
                if (it == orders_.end()) {
                    ASSERT_NO_FATAL_FAILURE(newOrder(true, {.withDeposit = true}));
                    it = orders_.end() - 1;
                }
                ASSERT_NO_FATAL_FAILURE(settleOrder(*it, Counting::Whole));
                // And one whose deposit is cleared in 窗底表 before 结账: all of it goes back.
                trace_ += ";";
                WaitingOrder* cleared =
                    orderWhere([](const WaitingOrder& w) { return w.executed && w.d.deposit > 0; }, {.withDeposit = true});
                if (!cleared) return;
                ASSERT_NO_FATAL_FAILURE(settleOrder(*cleared, Counting::Cleared));
            } else {
                ASSERT_NO_FATAL_FAILURE(settleOrder(pickOrder(below(5) != 0)));
            }
            break;
        }
        case Road::SecondCheckout: {
            // F7 twice before the fix opened two checkouts on one bill: the second settles it, the
            // first then finds it posted and writes nothing.
            BillDocument d = randomBill(below(2) ? bills::kRetail : bills::kWholesale, nextNumber("B"));
            trace_ += " two checkouts on " + d.number;
            if (below(2)) ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            const OpenCheckout first = openCheckout(d), second = openCheckout(d);
            std::string refusal;
            const auto posted = settleCheckout(second, d, &refusal);
            ASSERT_TRUE(posted) << refusal;
            posted_.push_back(d.number);
            moveModel(*posted);
            EXPECT_FALSE(settleCheckout(first, resetWindow(d), &refusal)) << "the first checkout settled again";
            EXPECT_EQ(refusal, bills::kBillPostedSinceMessage);
            break;
        }
        case Road::ChangedUnderCheckout: {
            BillDocument d = randomBill(below(2) ? bills::kRetail : bills::kPurchase, nextNumber("B"));
            trace_ += " " + d.number + " changed under its checkout";
            const OpenCheckout first = openCheckout(d);
            d.lines.push_back(randomLine(d.type == bills::kRetail));
            totalUp(d);
            std::string refusal;
            EXPECT_FALSE(settleCheckout(first, d, &refusal)) << "settled a split made for another bill";
            EXPECT_EQ(refusal, bills::kBillChangedSinceMessage);
            ASSERT_NO_FATAL_FAILURE(settleAndPost(d));
            break;
        }
        case Road::DeletedUnderCheckout: {
            // A held sale, or an executed order being settled, deleted in the bill window.
            const bool order = below(2) != 0;
            BillDocument d;
            std::optional<WaitingOrder> gone;
            if (order) {
                gone = pickOrder(true);
                d = gone->d;
                d.type = bills::executedBillType(d.type);
                d.date = {kYear, today_.month, today_.day, 0, 0, 0};
                if (gone->d.type == bills::kCustomerOrder) partyOf(d, d.party.code);
            } else {
                d = randomBill(bills::kWholesale, nextNumber("B"));
                ASSERT_NO_FATAL_FAILURE(holdOrder(d));
            }
            trace_ += " " + d.number + " deleted under its checkout";
            const OpenCheckout first = openCheckout(d);
            BillDocument shown = d;
            if (order) shown.type = gone->d.type;
            const int month = order ? heldMonth(gone->d.heldNumber) : 0;
            ASSERT_TRUE(remove(shown).ok);
            if (gone) {
                if (gone->executed) depositMoves(gone->d, gone->d.deposit, 0, month);
                forget(*gone);
                retire(gone->d.heldNumber);
            }
            std::string refusal;
            EXPECT_FALSE(settleCheckout(first, resetWindow(d), &refusal)) << "settled a deleted bill";
            EXPECT_EQ(refusal, bills::kBillDeletedSinceMessage);
            break;
        }
        case Road::FaultyLine: {
            // A line of quantity 0 or −1 goes no further than the checkout's door, whose message
            // and cursor name the line's 数量, whatever deposit the bill carries.
            BillDocument d = randomBill(below(2) ? bills::kWholesale : bills::kPurchase, nextNumber("B"));
            trace_ += " " + d.number + " with a line of 0, then of -1";
            for (const double quantity : {0.0, -1.0}) {
                SCOPED_TRACE(quantity);
                BillDocument faulty = d;
                BillLine bad = d.lines.back();
                bad[bills::kColQuantity] = bad[bills::kColBaseQuantity] = rt::numberText(quantity);
                bad[bills::kColAmount] = rt::numberText(quantity * num(bad[bills::kColUnitPrice]));
                faulty.lines.push_back(bad);
                totalUp(faulty);
                bills::BillModule m;
                openModule(m, faulty);
                m.state.autoBillNumber = false;
                bills::BillNumberCells cells{"", faulty.number};
                bills::CheckoutRequest request;
                request.typeName = "单据";
                request.typeCode = "B";
                request.lines = faulty.lines;
                request.billDate = faulty.date;
                request.dateTexts = {"2026", std::to_string(faulty.date.month), std::to_string(faulty.date.day)};
                request.total = faulty.subtotal;
                const bills::CheckoutStart start = bills::startCheckout(m, cells, request);
                m.session.closeAll();
                EXPECT_EQ(start.route, bills::CheckoutRoute::None);
                EXPECT_EQ(start.result.message(), bills::kIncompleteLineMessage);
                EXPECT_EQ(start.incompleteLine, static_cast<int>(faulty.lines.size()) - 1);
                EXPECT_EQ(start.incompleteColumn, bills::kColQuantity);
            }
            break;
        }
        case Road::HandOver: {
            const cashier::CashierPaths paths = cashier::cashierPaths();
            const cashier::ShiftOverview shown = cashier::shiftOverview(s_, paths.cashInTable, paths.cashOutTable, pw(), nullptr);
            s_.closeAll();
            cashier::HandoverEntry entry;
            entry.handing = kOperator;
            entry.successor = kSuccessor;
            for (const cashier::PayeeSums& p : shown.payees)
                if (p.payee == kOperator) {
                    const auto cells = cashier::payeeSummaryTexts(p);
                    entry.receivable = cells[1];
                    entry.cash = cells[2];
                }
            trace_ += " hand-over of " + (entry.cash.empty() ? std::string("0") : entry.cash);
            const auto r = cashier::writeHandover(s_, paths, pw(), entry, today_);
            s_.closeAll();
            ASSERT_TRUE(r.ok) << r.message();
            for (WaitingOrder& o : orders_) o.handedOver = o.handedOver || o.executed;
            break;
        }
        case Road::FinanceDocument: {
            const bool receipt = below(2) != 0;
            const int amount = 1 + below(30);
            const std::string party = receipt ? kWholesaler : below(2) ? kSupplier : kOtherSupplier;
            trace_ += (receipt ? " receipt " : " payment ") + std::to_string(amount) + " " + party;
            ASSERT_NO_FATAL_FAILURE(financeDocument(
                receipt ? vouchers::FinanceDocType::CustomerReceipt : vouchers::FinanceDocType::SupplierPayment, party,
                std::to_string(amount), today_.day, today_.month));
            cash_ += (receipt ? 1 : -1) * amount * 100;
            bookInMonth(today_.month, {"现金", ""}, (receipt ? 1 : -1) * amount * 100);
            break;
        }
        }
    }

    // A colour added while a line of the goods is held: a wholesale of 蓝/S entered and held, 绿
    // added in the goods editor, 绿/S bought in, the held wholesale settled.
    void colourAddedWhileHeld() {
        BillDocument held = bill(bills::kWholesale, nextNumber("B"), today_.day, {});
        held.date.month = today_.month;
        held.lines.push_back(teeLine(2, 1, 1, 50, 30));
        totalUp(held);
        partyOf(held, "K001");
        trace_ += " " + held.number + " held over 绿 added";
        ASSERT_NO_FATAL_FAILURE(holdOrder(held));
        ASSERT_NO_FATAL_FAILURE(addGreenTee());
        BillDocument in = bill(bills::kPurchase, nextNumber("B"), today_.day, {});
        in.date.month = today_.month;
        in.lines.push_back(teeLine(3, 1, 3, 30, 30));
        totalUp(in);
        supplierOf(in, true);
        ASSERT_NO_FATAL_FAILURE(settleAndPost(in));
        ASSERT_NO_FATAL_FAILURE(settleAndPost(held));
    }

    // ---- kits over a removed colour ----------------------------------------------------------------

    // A kit of one T恤 of colour `row`, size S, as its composition is kept without a range: the
    // place and the colour's sizes beside it.
    void addTeeKit(const std::string& code, int row) {
        ASSERT_NO_FATAL_FAILURE(addGoods({{goods::kGoodsCode, code},
                                          {goods::kGoodsName, code + "套餐"},
                                          {goods::kGoodsFlags, "0|0|0|0|0|0|0|1"},
                                          {goods::kGoodsTotalQuantity, teeComposition(row)}}));
    }
    std::string teeComposition(int row) const {
        return std::string(kTee) + "*" + std::to_string(row) + "*1*1*" +
               common::joinItems(tee_[static_cast<size_t>(row - 1)].sizes, "!") + "! ";
    }
    std::string compositionOf(const std::string& code) {
        const std::string path = goods::goodsTable().pathIn(ctx.goodsFolder);
        EXPECT_TRUE(s_.open(path, pw())) << s_.lastError();
        EXPECT_TRUE(s_.findFirst([&](const rt::Row& r) { return r.text(goods::kGoodsCode) == code; })) << code;
        const std::string text = s_.read(goods::kGoodsTotalQuantity).text();
        s_.closeAll();
        return text;
    }
    void setComposition(const std::string& code, const std::string& composition) {
        const std::string path = goods::goodsTable().pathIn(ctx.goodsFolder);
        ASSERT_TRUE(s_.open(path, pw())) << s_.lastError();
        ASSERT_TRUE(s_.findFirst([&](const rt::Row& r) { return r.text(goods::kGoodsCode) == code; })) << code;
        ASSERT_TRUE(s_.replace({{goods::kGoodsTotalQuantity, rt::Value(composition)}})) << s_.lastError();
        s_.closeAll();
    }
    // A wholesale of one kit, its line as the goods detail expands it: the component's stock row
    // with the colour and size it names beside their places, and its line row.
    BillDocument kitSale(const std::string& kit, int row) {
        BillDocument d = bill(bills::kWholesale, nextNumber("B"), today_.day, {});
        d.date = {kYear, today_.month, today_.day, 0, 0, 0};
        BillLine l = billLine({kSocks, 1, 1, 1, 50, 30});
        const TeeColour& colour = tee_[static_cast<size_t>(row - 1)];
        l[bills::kColGoodsCode] = kit;
        l[bills::kColGoodsName] = kit + "套餐";
        l[bills::kColFlags] = "0|0|0|0|0|0|0|1";
        const std::string r = std::to_string(row);
        l[bills::kColStockAmount] =
            std::string(kTee) + "*" + kTeeFlags + "*1*30*" + colour.name + "*S*" + r + "*1*50";
        l[bills::kColTotalAmount] = std::string(kTee) + "*" + kTee + r + "1*T恤*" + colour.name + "*S*1*件*50*30*******";
        d.lines = {l};
        totalUp(d);
        partyOf(d, "K001");
        return d;
    }
    // 红 taken from the T恤 in the goods editor and saved: its matrices reshaped, and the kits'
    // compositions carried along in the same transaction, or the save refused. "" when saved.
    std::string removeRedTee() {
        const std::string path = goods::goodsTable().pathIn(ctx.goodsFolder);
        EXPECT_TRUE(s_.open(path, pw())) << s_.lastError();
        EXPECT_TRUE(s_.findFirst([](const rt::Row& r) { return r.text(goods::kGoodsCode) == kTee; }));
        goods::GoodsRecord before;
        before.code = kTee;
        before.header = s_.read(goods::kGoodsHeader).text();
        before.content = s_.read(goods::kGoodsContent).text();
        std::vector<std::string> names;
        goods::ParamMatrixState st = teeInEditor(names);
        EXPECT_TRUE(goods::removeParameter(st, 0, [](const std::string&) { return true; }));
        goods::GoodsRecord after = before;
        after.header = st.kinds() + "&" + st.positionTitles();
        after.content = st.contentText();
        std::string refusal;
        {
            rt::TableTransaction tx = s_.transaction({path}, pw());
            EXPECT_TRUE(tx.active()) << tx.lastError();
            const auto kits = goods::followKitCells(s_, path, before, after);
            EXPECT_TRUE(kits.has_value());
            if (kits && kits->refusal) {
                refusal = *kits->refusal;
            } else if (kits) {
                EXPECT_TRUE(s_.findFirst([](const rt::Row& r) { return r.text(goods::kGoodsCode) == kTee; }));
                std::vector<std::pair<std::string, rt::Value>> v{{goods::kGoodsHeader, rt::Value(after.header)},
                                                                 {goods::kGoodsContent, rt::Value(after.content)}};
                for (size_t i = 0; i < names.size(); ++i) v.emplace_back(names[i], rt::Value(st.managedTexts[i]));
                EXPECT_TRUE(s_.replace(v)) << s_.lastError();
                EXPECT_TRUE(goods::writeKitCells(s_, path, *kits));
                EXPECT_TRUE(tx.commit());
            }
        }
        s_.closeAll();
        if (!refusal.empty()) return refusal;
        // The model's cells move up a row with the colours; 红's go with it.
        std::map<StockCell, double> moved;
        for (const auto& [cell, quantity] : stock_) {
            auto [code, warehouse, row, column] = cell;
            if (code != kTee) moved[cell] = quantity;
            else if (row > 1) moved[{code, warehouse, row - 1, column}] = quantity;
        }
        stock_ = std::move(moved);
        tee_.erase(tee_.begin());
        return "";
    }

    // Two kits of the T恤 held in wholesales, one of 蓝/S and one of 红/S. Taking 红 away is refused
    // while a kit's composition names 红/S; once that kit is made of 绿/S, 红 goes and both
    // compositions follow their colours up a row. The held 蓝/S kit then moves 蓝/S, not 绿/S that
    // took its place, and the held 红/S kit is refused by name and moves nothing.
    void kitsOverARemovedColour() {
        ASSERT_EQ(tee_.size(), 3u) << "绿 is added half way";
        ASSERT_NO_FATAL_FAILURE(addTeeKit("KT1", 2));
        ASSERT_NO_FATAL_FAILURE(addTeeKit("KT2", 1));
        const BillDocument blue = kitSale("KT1", 2), red = kitSale("KT2", 1);
        ASSERT_NO_FATAL_FAILURE(holdOrder(blue));
        ASSERT_NO_FATAL_FAILURE(holdOrder(red));
        trace_ = "kits over a removed colour: " + blue.number + " of 蓝/S, " + red.number + " of 红/S";

        EXPECT_EQ(removeRedTee(), goods::kitCellInUseMessage("KT2", "KT2套餐", kTee, "红", "S"));
        EXPECT_EQ(tee_.size(), 3u);
        ASSERT_NO_FATAL_FAILURE(setComposition("KT2", teeComposition(3)));
        ASSERT_EQ(removeRedTee(), "");
        EXPECT_EQ(compositionOf("KT1"), teeComposition(1));
        EXPECT_EQ(compositionOf("KT2"), teeComposition(2));

        const OpenCheckout c = openCheckout(blue);
        std::string refusal;
        const auto posted = settleCheckout(c, blue, &refusal);
        ASSERT_TRUE(posted) << refusal;
        BillDocument money = *posted;
        money.lines.clear();
        moveModel(money);
        stock_[{kTee, blue.warehouseCode, 1, 1}] -= 1;  // 蓝/S, now the first colour
        posted_.push_back(blue.number);
        checkBooks(trace_);

        const OpenCheckout other = openCheckout(red);
        EXPECT_FALSE(settleCheckout(other, red, &refusal));
        EXPECT_NE(refusal.find(bills::posting::stockCellGoneMessage(kTee, "红", "S")), std::string::npos) << refusal;
        checkBooks(trace_);
        checkMonths(trace_);
    }

    // The T恤 bought in before the run: 红 S 10, 红 M 8 and 蓝 S 10, in the main warehouse.
    void teeBoughtIn() {
        BillDocument d = bill(bills::kPurchase, nextNumber("B"), today_.day, {});
        d.date.month = today_.month;
        d.lines = {teeLine(1, 1, 10, 30, 30), teeLine(1, 2, 8, 30, 30), teeLine(2, 1, 10, 30, 30)};
        totalUp(d);
        supplierOf(d, true);
        BillDocument paid = d;
        const checkout::CheckoutSplit split = checkout::openCheckoutSplit(checkout::checkoutInputsOf(d, 0));
        paid.checkout = settledAmounts(split, d.number);
        post(paid, groupOf(paid.type));
        if (HasFatalFailure()) return;
        posted_.push_back(d.number);
        moveModel(paid);
    }

    // The run's start from its seed: 李四's card topped up with 300, the T恤 bought in, the books
    // checked. False when the opening books are already wrong.
    bool startRun(unsigned seed) {
        random_.seed(seed);
        topUpCard("K002", "300", 1);
        cash_ += 30000;
        bookInMonth(kMonth, {"现金", ""}, 30000);
        teeBoughtIn();
        if (HasFatalFailure()) return false;
        checkBooks("opening");
        return !HasFailure();
    }

    std::mt19937 random_;
    std::vector<TeeColour> tee_;
    std::map<StockCell, double> stock_;
    std::map<std::string, Fen> openingValue_;
    Fen cash_ = 0;  // what 现金 moved since the opening
    std::map<int, std::map<AccountAt, Fen>> monthly_;  // month → (account, detail) → debit less credit
    std::vector<WaitingOrder> orders_;
    std::vector<std::string> posted_, retired_, freedNumbers_;
    int numbers_ = 0;
    bool depositSettled_ = false;
    std::set<Road> taken_;  // the roads taken so far
    // Whether the road was taken before, marking it taken.
    bool takenBefore(Road road) { return !taken_.insert(road).second; }
    std::string trace_;
    std::vector<std::string> history_;  // the steps taken, for the message of a failure

    std::string run() const {
        std::string out = "\nthe run:";
        for (const std::string& step : history_) out += "\n  " + step;
        return out;
    }
};

TEST_P(BillRoadsKeepOneTruth, EveryRoadOfARandomRunKeepsTheBooksStockDepositsAndCashInStep) {
    const unsigned seed = testsupport::testSeed(GetParam());
    SCOPED_TRACE(testsupport::seedTrace(seed));
    if (!startRun(seed)) return;

    // Every road once, then random ones, in a random order; the colour is added half way.
    std::vector<Road> roads;
    for (int r = 0; r < kRoadCount; ++r) roads.push_back(static_cast<Road>(r));
    while (roads.size() < kSteps) roads.push_back(static_cast<Road>(below(kRoadCount)));
    std::shuffle(roads.begin(), roads.end(), random_);
    for (size_t step = 0; step < roads.size(); ++step) {
        // Twelve days of March, then the first days of April.
        const int index = static_cast<int>(step * 20 / roads.size());
        today_ = index < 12 ? rt::DateTime{kYear, kMonth, 18 + index, 9, 0, 0}
                            : rt::DateTime{kYear, kMonth + 1, index - 11, 9, 0, 0};
        trace_ = "step " + std::to_string(step) + " " + std::to_string(today_.month) + "/" + std::to_string(today_.day);
        if (step == roads.size() / 2) ASSERT_NO_FATAL_FAILURE(colourAddedWhileHeld());
        ASSERT_NO_FATAL_FAILURE(takeRoad(roads[step])) << trace_ << run();
        history_.push_back(trace_);
        checkBooks(trace_);
        checkMonths(trace_);
        if (HasFailure()) {
            ADD_FAILURE() << run();
            return;
        }
    }
    // What still waits is settled on the last day.
    while (!orders_.empty()) {
        trace_ = "last day";
        ASSERT_NO_FATAL_FAILURE(settleOrder(orders_.front())) << trace_ << run();
        history_.push_back(trace_);
        checkBooks(trace_);
        checkMonths(trace_);
        if (HasFailure()) {
            ADD_FAILURE() << run();
            return;
        }
    }
    ASSERT_NO_FATAL_FAILURE(kitsOverARemovedColour()) << run();
    if (HasFailure()) ADD_FAILURE() << run();
}

// An order executed with no deposit, a deposit typed on 修改 (listed in 过期) a month later, then
// the order settled under its 开单日期: the deposit is booked in the order's month, beside the
// settlement that takes it off, so no month shows it taken off before it was booked.
TEST_F(BillRoadsKeepOneTruth, ADepositTypedInALaterMonthIsBookedInTheMonthOfItsOrder) {
    random_.seed(testsupport::testSeed(1u));
    for (const int type : {bills::kPurchaseOrder, bills::kCustomerOrder}) {
        SCOPED_TRACE(type);
        today_ = {kYear, kMonth, 20, 9, 0, 0};
        ASSERT_NO_FATAL_FAILURE(newOrder(true, {.type = type, .noDeposit = true, .expired = true}));
        WaitingOrder& o = orders_.back();
        const rt::DateTime orderDate = o.d.date;
        today_ = {kYear, kMonth + 1, 18, 9, 0, 0};
        ASSERT_TRUE(expired(o.d));
        o.d.orderDeposit = o.d.deposit = std::max<Fen>(100, o.d.subtotal / 200 * 100);
        const auto r = modify(o.d, o.d.heldNumber);
        ASSERT_TRUE(r.ok) << r.message();
        depositMoves(o.d, 0, o.d.deposit, heldMonth(o.d.heldNumber));
        checkBooks("deposit typed");
        checkMonths("deposit typed");
        ASSERT_NO_FATAL_FAILURE(settleOrder(o, Counting::Whole, orderDate));
        checkBooks("settled");
        checkMonths("settled");
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BillRoadsKeepOneTruth, ::testing::Values(1u, 79u, 2603u, 40127u));

// ---- the customers' balances: sales and returns with points and card, receipts changed after 开单 ----
//
// From the same seeds, a run of sales to both customers (李四 pays with his card and his points,
// 王五商行 on credit), returns of the same lines settled through the checkout, and receipts from
// either customer, some of them changed in the form after 开单. After every step each customer's
// 挂账金额, 储值金额 and 积分 are what the bills and receipts gave them, worked out here from the
// points rule of the party panel: a return undoes what its sale did, so a sale and its return
// leave the points as they were before the sale (less what the sale spent of them); a receipt
// changed after 开单 is refused and books nothing until it is issued again, then books what it
// says. The books, stock and cash are held to the same checks as the roads above.
class ReturnsAndReceiptsKeepThePartiesInStep : public BillRoadsKeepOneTruth {
protected:
    struct Balances {
        double credit = 0, card = 0, points = 0;
    };
    enum class Walk { Sale, Return, Receipt, ChangedReceipt };

    static constexpr int kWalkSteps = 30;

    void noteBalances() {
        for (const char* code : {"K001", "K002"}) {
            const partners::CustomerRecord c = customer(code);
            parties_[code] = {c.credit, c.cardBalance, c.points};
        }
    }
    // What the bill does to its customer, by the panel's points rule: every pointsPerYuan of the
    // bill's 小计 earns pointsEarned, pointsPaid points pay pointsPaidYuan; a return the other way.
    void moveParty(const BillDocument& d) {
        Balances& b = parties_[d.party.code];
        const double side = d.type == bills::kCustomerReturn ? -1 : 1;
        const bills::CheckoutAmounts& a = d.checkout;
        b.credit = rt::roundTo(b.credit + side * common::fenToYuan(a.credit), 2);
        b.card = rt::roundTo(b.card - side * common::fenToYuan(a.card), 2);
        if (!d.party.pointsAllowed) return;
        const double earned = d.party.pointsEarned * common::fenToYuan(d.subtotal) / d.party.pointsPerYuan;
        const double spent = d.party.pointsPaid * common::fenToYuan(a.points) / d.party.pointsPaidYuan;
        b.points = std::max(0.0, rt::roundTo(b.points + side * (earned - spent), 2));
    }
    void checkParties(const std::string& what) {
        for (const auto& [code, b] : parties_) {
            const partners::CustomerRecord c = customer(code);
            EXPECT_NEAR(c.credit, b.credit, 1e-6) << code << " 挂账金额 after " << what;
            EXPECT_NEAR(c.cardBalance, b.card, 1e-6) << code << " 储值金额 after " << what;
            EXPECT_NEAR(c.points, b.points, 1e-6) << code << " 积分 after " << what;
        }
    }

    // Settled through one checkout with a random split; the posted bill, with what it moved.
    std::optional<BillDocument> settleWithParty(const BillDocument& d) {
        const OpenCheckout c = openCheckout(d);
        std::string refusal;
        const auto posted = settleCheckout(c, d, &refusal);
        EXPECT_TRUE(posted) << d.number << ": " << refusal;
        if (!posted) return std::nullopt;
        posted_.push_back(d.number);
        moveModel(*posted);
        moveParty(*posted);
        trace_ += " (points " + common::fenText(posted->checkout.points) + ", card " +
                  common::fenText(posted->checkout.card) + ", credit " + common::fenText(posted->checkout.credit) + ")";
        return posted;
    }

    void sale(std::optional<std::string> code = std::nullopt) {
        BillDocument d = randomBill(below(2) ? bills::kRetail : bills::kWholesale, nextNumber("B"));
        partyOf(d, code.value_or(below(2) ? "K001" : "K002"));
        trace_ += " sale " + d.number + " " + common::fenText(d.subtotal) + " to " + d.party.code;
        if (const auto posted = settleWithParty(d)) sold_.push_back(*posted);
    }
    // The lines of an earlier sale returned by its customer, in its warehouse, with the panel as
    // the customer's record now fills it.
    void returnOfASale() {
        if (sold_.empty()) ASSERT_NO_FATAL_FAILURE(sale());
        if (sold_.empty()) return;
        const size_t at = static_cast<size_t>(below(static_cast<int>(sold_.size())));
        const BillDocument was = sold_[at];
        sold_.erase(sold_.begin() + static_cast<std::ptrdiff_t>(at));
        BillDocument d = was;
        d.type = bills::kCustomerReturn;
        d.number = d.heldNumber = nextNumber("XT");
        d.date = {kYear, today_.month, today_.day, 0, 0, 0};
        d.checkout = {};
        partyOf(d, was.party.code);
        trace_ += " return " + d.number + " of " + was.number + " from " + d.party.code;
        settleWithParty(d);
    }
    // A receipt issued for one customer and amount, then changed in the form as a user may change
    // it: the other customer picked, or the amount typed over. 保存 refuses it and writes nothing;
    // issued again, it books the form as it now reads.
    void changedReceipt() {
        vouchers::FinanceDocModule m;
        openFinanceModule(m);
        const std::string party = below(2) ? kWholesaler : kCardHolder;
        const std::string amount = std::to_string(1 + below(30));
        std::optional<vouchers::FinanceDocForm> f =
            financeForm(m, vouchers::FinanceDocType::CustomerReceipt, party, amount, today_.day, today_.month);
        ASSERT_TRUE(f);
        const auto issued = vouchers::issueFinanceDoc(m, *f, true);
        ASSERT_TRUE(issued.ok) << issued.message();
        std::optional<vouchers::FinanceDocForm> g = f;
        if (below(2)) {
            const std::string other = party == kWholesaler ? kCardHolder : kWholesaler;
            g = financeForm(m, vouchers::FinanceDocType::CustomerReceipt, other, amount, today_.day, today_.month);
            ASSERT_TRUE(g);
            g->number = f->number;
            g->text = f->text;
            g->runningBalance = f->runningBalance;
            trace_ += " receipt " + amount + " issued for " + party + ", " + other + " picked";
        } else {
            g->amount = std::to_string(31 + below(30));
            trace_ += " receipt " + amount + " issued, " + g->amount + " typed over";
        }
        const vouchers::FinanceSaveOutcome refused = vouchers::saveFinanceDocument(m, *g);
        EXPECT_FALSE(refused.saved) << "a receipt saved with the text of another";
        EXPECT_EQ(refused.result.message(), vouchers::kReissueMessage);
        checkBooks(trace_ + " (refused)");
        checkParties(trace_ + " (refused)");
        const auto again = vouchers::issueFinanceDoc(m, *g, true);
        ASSERT_TRUE(again.ok) << again.message();
        const vouchers::FinanceSaveOutcome saved = vouchers::saveFinanceDocument(m, *g);
        ASSERT_TRUE(saved.saved) << saved.result.message();
        const Fen fen = common::toFen(rt::textToNumber(g->amount));
        cash_ += fen;
        parties_[g->partyCode].credit = rt::roundTo(parties_[g->partyCode].credit - common::fenToYuan(fen), 2);
    }
    void receipt() {
        const std::string party = below(2) ? kWholesaler : kCardHolder;
        const int amount = 1 + below(30);
        trace_ += " receipt " + std::to_string(amount) + " " + party;
        ASSERT_NO_FATAL_FAILURE(financeDocument(vouchers::FinanceDocType::CustomerReceipt, party, std::to_string(amount),
                                                today_.day, today_.month));
        cash_ += amount * 100;
        const std::string code = party == kWholesaler ? "K001" : "K002";
        parties_[code].credit = rt::roundTo(parties_[code].credit - amount, 2);
    }

    void take(Walk walk) {
        switch (walk) {
        case Walk::Sale: ASSERT_NO_FATAL_FAILURE(sale()); break;
        case Walk::Return: ASSERT_NO_FATAL_FAILURE(returnOfASale()); break;
        case Walk::Receipt: ASSERT_NO_FATAL_FAILURE(receipt()); break;
        case Walk::ChangedReceipt: ASSERT_NO_FATAL_FAILURE(changedReceipt()); break;
        }
    }

    std::map<std::string, Balances> parties_;  // the customers' balances as the bills left them
    std::vector<BillDocument> sold_;           // the sales not returned yet
};

TEST_P(ReturnsAndReceiptsKeepThePartiesInStep, ASaleAndItsReturnAndEveryReceiptMoveTheCustomerAsTheySay) {
    const unsigned seed = testsupport::testSeed(GetParam());
    SCOPED_TRACE(testsupport::seedTrace(seed));
    if (!startRun(seed)) return;
    noteBalances();

    // 李四 first earns points, then spends them with his card, then returns one of the two: a
    // return of a bill that earned and spent points and card comes on every seed. Then random.
    std::vector<Walk> walks;
    while (walks.size() < kWalkSteps) walks.push_back(static_cast<Walk>(below(4)));
    for (size_t step = 0; step < walks.size(); ++step) {
        today_ = rt::DateTime{kYear, kMonth, 18 + static_cast<int>(step * 12 / walks.size()), 9, 0, 0};
        trace_ = "step " + std::to_string(step) + " " + std::to_string(today_.month) + "/" + std::to_string(today_.day);
        if (step < 2) ASSERT_NO_FATAL_FAILURE(sale("K002")) << trace_ << run();
        else if (step == 2) ASSERT_NO_FATAL_FAILURE(returnOfASale()) << trace_ << run();
        else ASSERT_NO_FATAL_FAILURE(take(walks[step])) << trace_ << run();
        history_.push_back(trace_);
        checkBooks(trace_);
        checkParties(trace_);
        if (HasFailure()) {
            ADD_FAILURE() << run();
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReturnsAndReceiptsKeepThePartiesInStep, ::testing::Values(1u, 79u, 2603u, 40127u));

}  // namespace
}  // namespace apptest::roads
