#include "bills/core/posting/order_deposit.h"

#include <algorithm>

#include "bills/core/entry/document_types.h"
#include "bills/core/posting/deposit_voucher.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace bills {

namespace {

using common::NoticeIcon;
using common::RuleResult;
using DepositRows = std::vector<common::ReconciliationRecord>;

auto isDepositRowOf(const std::string& number) {
    return [number](const rt::Row& row) { return row.text(common::kReconcileDocNo) == number; };
}

// The rows under a number; a table not made yet has none. nullopt, with *error, when it cannot
// be read.
std::optional<DepositRows> depositRowsUnder(rt::TableSession& session, const DepositPlaces& places,
                                            const std::string& number, std::string* error) {
    if (!rt::exists(places.reconcilePath)) return DepositRows{};
    common::TableStore<common::ReconciliationRecord> store(session, places.reconcilePath, places.password);
    DepositRows rows = store.list(isDepositRowOf(number));
    if (!store.lastError().empty()) {
        *error = store.lastError();
        return std::nullopt;
    }
    return rows;
}

bool renames(const OrderDepositChange& c) { return c.after && c.after->number != c.numberBefore; }

// What the books are to hold: the order's deposit under its number now and its party's detail.
posting::DepositTarget targetOf(const OrderDepositPlan& plan) {
    const OrderDepositChange& c = plan.change;
    posting::DepositTarget t;
    t.orderType = c.orderType;
    t.number = c.after ? c.after->number : c.numberBefore;
    t.party = c.after ? c.after->party : c.partyBefore;
    t.amount = c.after ? c.after->amount : 0;
    t.date = c.bookedOn;
    t.maker = plan.places.operatorName;
    t.years = plan.years;
    if (renames(c)) t.formerNumbers = {c.numberBefore};
    return t;
}

bool listsSupplier(const OrderDepositChange& c) {
    return c.orderType == kPurchaseOrder && c.after && c.after->amount != 0;
}

rt::DateTime dayOf(const rt::DateTime& d) { return {d.year, d.month, d.day, 0, 0, 0}; }

RuleResult tableFailure(const std::string& error) { return RuleResult::failure(error, NoticeIcon::Error); }

}  // namespace

DepositPlaces depositPlacesOf(const BillModule& module, int orderType) {
    const BillModuleContext& c = module.context;
    return {orderType == kCustomerOrder ? c.salesReconcilePath : c.purchaseReconcilePath, c.billAcctFolder,
            c.billDbPassword, c.billOperator};
}

OrderDepositPlan planOrderDeposit(rt::TableSession& session, const DepositPlaces& places,
                                  const OrderDepositChange& change) {
    OrderDepositPlan plan;
    plan.places = places;
    plan.change = change;
    auto stop = [&](RuleResult r, bool refused) {
        plan.result = std::move(r);
        plan.refused = refused;
        plan.files.clear();
        return plan;
    };
    if (!posting::takesDeposit(change.orderType))
        return stop(RuleResult::failure(posting::kDepositOrderTypeMessage, NoticeIcon::Warning), true);
    std::string error;
    const std::optional<DepositRows> rows = depositRowsUnder(session, places, change.numberBefore, &error);
    if (!rows) return stop(tableFailure(error), false);
    // An order in entry keeps its deposit on the held bill alone until it is executed.
    if (!change.executed && rows->empty()) return plan;
    if (plan.change.partyBefore.empty() && !rows->empty()) plan.change.partyBefore = rows->front().partner;

    const bool renamed = renames(change);
    if (renamed) {
        const std::optional<DepositRows> taken = depositRowsUnder(session, places, change.after->number, &error);
        if (!taken) return stop(tableFailure(error), false);
        if (!taken->empty()) return stop(RuleResult::failure(kDepositNumberTakenMessage, NoticeIcon::Warning), true);
    }
    std::vector<int> years{change.heldDate.year, rt::today().year, change.bookedOn.year};
    if (change.after && change.after->date) years.push_back(change.after->date->year);
    for (const auto& r : *rows) years.push_back(r.date.year);
    plan.years = posting::depositYears(years);

    std::vector<std::string> numbers{change.numberBefore};
    if (renamed) numbers.push_back(change.after->number);
    const auto held =
        posting::depositHoldings(places.acctFolder, places.password, change.orderType, numbers, plan.years, &error);
    if (!held) return stop(tableFailure(error), false);
    auto holdsUnder = [&](const std::string& number) {
        return std::any_of(held->begin(), held->end(), [&](const posting::DepositHolding& h) { return h.number == number; });
    };
    // Another order's deposit under the number would be taken as this order's and merged with it.
    if ((renamed && holdsUnder(change.after->number)) ||
        (change.firstExecution && rows->empty() && holdsUnder(change.numberBefore)))
        return stop(RuleResult::failure(kDepositNumberTakenMessage, NoticeIcon::Warning), true);

    plan.booksDeposit = !posting::depositVoucherLines(targetOf(plan), *held, 1).empty();
    plan.writesRows = !rows->empty() || (change.after && change.after->amount != 0 && change.rowMayBeAdded);
    if (plan.booksDeposit) {
        if (auto refusal = change.chartChecked ? posting::depositChartRefusal(session, places.acctFolder,
                                                                             places.password, change.orderType)
                                               : std::nullopt)
            return stop(RuleResult::failure(*refusal, NoticeIcon::Warning), true);
        const RuleResult ready =
            posting::prepareDepositBooking(session, places.acctFolder, places.password, change.orderType);
        if (!ready) return stop(ready, false);
    }
    if (plan.booksDeposit || listsSupplier(change))
        plan.files = posting::depositBookingFiles(places.acctFolder, change.orderType);
    if (plan.writesRows) plan.files.push_back(places.reconcilePath);
    return plan;
}

RuleResult carryOrderDeposit(rt::TableSession& session, const OrderDepositPlan& plan) {
    if (!plan.result || plan.files.empty()) return plan.result;
    const OrderDepositChange& c = plan.change;
    const DepositPlaces& p = plan.places;
    if (plan.writesRows) {
        common::TableStore<common::ReconciliationRecord> store(session, p.reconcilePath, p.password);
        const auto first = store.findWithNumber(isDepositRowOf(c.numberBefore));
        if (!store.lastError().empty()) return tableFailure(store.lastError());
        int removed = 0;
        if (!c.after) {
            removed = store.removeWhere(isDepositRowOf(c.numberBefore));
        } else if (first) {
            const int at = first->first;
            common::ReconciliationRecord row = first->second;
            row.docNo = c.after->number;
            row.partner = c.after->party;
            row.cash = common::fenToYuan(c.after->amount);
            if (c.after->date) row.date = dayOf(*c.after->date);
            if (c.after->maker) row.payee = *c.after->maker;
            if (store.replaceWhere([at](const rt::Row& r) { return r.recordNumber() == at; }, row) != 1)
                return tableFailure(store.lastError());
            // The rows after the first are copies of the one deposit.
            removed = store.removeWhere([&, at](const rt::Row& r) {
                return r.recordNumber() > at && r.text(common::kReconcileDocNo) == c.numberBefore;
            });
        } else if (c.after->amount != 0 && c.rowMayBeAdded) {
            common::ReconciliationRecord row;
            row.date = dayOf(c.after->date.value_or(c.bookedOn));
            row.docNo = c.after->number;
            row.partner = c.after->party;
            row.payee = c.after->maker.value_or(p.operatorName);
            row.cash = common::fenToYuan(c.after->amount);
            if (!store.append(row)) return tableFailure(store.lastError());
        }
        if (removed < 0) return tableFailure(store.lastError());
        if (removed > 0) {
            std::string error;
            common::TableUse use(session, p.reconcilePath, p.password, error);
            if (!use || !session.pack()) return tableFailure(error.empty() ? session.lastError() : error);
        }
    }
    if (plan.booksDeposit || listsSupplier(c)) return posting::bookDepositTo(session, p.acctFolder, p.password, targetOf(plan));
    return RuleResult::success();
}

}  // namespace bills
