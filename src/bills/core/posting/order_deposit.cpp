/*
 * Moves a change of an order's deposit into the cashiers' rows and the books in two passes that
 * share one plan. The first pass reads the live rows, the archives and the books, then settles
 * whether to refuse, which files are touched and which kinds of writing follow. The second reads
 * the live rows again but takes the archived rows and the flags from the plan, so a plan must be
 * carried out before those tables change. Both passes derive the voucher's target from the plan in
 * the same way. Sums are kept in whole 分, so comparing them with zero is exact.
 */
#include "bills/core/posting/order_deposit.h"

#include <algorithm>
#include <map>
#include <utility>

#include "bills/core/entry/document_types.h"
#include "bills/core/posting/deposit_voucher.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace bills {

namespace {

using common::NoticeIcon;
using common::RuleResult;
using DepositRows = std::vector<common::ReconciliationRecord>;

// The tests that pass the deposit rows under a number, which the tables' number key finds.
std::vector<rt::StoredTest> depositRowsOf(const std::string& number) {
    return {rt::StoredTest::textIs(common::kReconcileDocNo, number)};
}

// The rows of a table under a number; a table not made yet has none. nullopt, with *error, when
// it cannot be read.
std::optional<DepositRows> rowsUnder(rt::TableSession& session, const std::string& path, const std::string& password,
                                     const std::string& number, std::string* error) {
    if (path.empty() || !rt::exists(path)) return DepositRows{};
    common::TableStore<common::ReconciliationRecord> store(session, path, password);
    DepositRows rows = store.select({rt::StoredTest::textIs(common::kReconcileDocNo, number)});
    // An empty result alone does not tell a number without rows from a failed read, so the store's
    // error decides.
    if (!store.lastError().empty()) {
        *error = store.lastError();
        return std::nullopt;
    }
    return rows;
}

std::optional<DepositRows> depositRowsUnder(rt::TableSession& session, const DepositPlaces& places,
                                            const std::string& number, std::string* error) {
    return rowsUnder(session, places.reconcilePath, places.password, number, error);
}

// A row of an order's deposit money: the deposit taken (or given back) and nothing else, not a
// settlement's row of its bill under the same number, not a hand-over's.
bool isDepositMoney(const common::ReconciliationRecord& r) {
    return !r.received && r.receivable == 0 && r.credit == 0 && r.card == 0 && r.points == 0 && r.gift == 0;
}

// What the rows count of the order's deposit on each number and party, in 分: deposit rows up,
// rows of deposit given back down.
using CountedMoney = std::map<std::pair<std::string, std::string>, common::Fen>;
void countInto(CountedMoney& counted, const DepositRows& rows, int sign) {
    // With sign -1, a given-back row of 40.00 lowers the count of its number and party by 4000.
    for (const auto& r : rows)
        if (isDepositMoney(r)) counted[{r.docNo, r.partner}] += sign * common::toFen(r.cash);
}

// A deletion has no number afterwards and so is not a renaming; callers may read c.after whenever
// this is true.
bool renames(const OrderDepositChange& c) { return c.after && c.after->number != c.numberBefore; }

// What the books are to hold: the order's deposit under its number now and its party's detail.
posting::DepositTarget targetOf(const OrderDepositPlan& plan) {
    const OrderDepositChange& c = plan.change;
    posting::DepositTarget t;
    t.orderType = c.orderType;
    // A deleted order keeps its old number and party with an amount of 0, so the difference to the
    // books is the whole deposit they still hold.
    t.number = c.after ? c.after->number : c.numberBefore;
    t.party = c.after ? c.after->party : c.partyBefore;
    t.amount = c.after ? c.after->amount : 0;
    t.date = c.bookedOn;
    t.maker = plan.places.operatorName;
    t.years = plan.years;
    // Without the former number, what the books hold under it would not be taken along to the new
    // one.
    if (renames(c)) t.formerNumbers = {c.numberBefore};
    return t;
}

// A purchase order holding a deposit goes through the booking call even when the books already
// agree, so its voucher files must be in the plan as well.
bool listsSupplier(const OrderDepositChange& c) {
    return c.orderType == kPurchaseOrder && c.after && c.after->amount != 0;
}

rt::DateTime dayOf(const rt::DateTime& d) { return {d.year, d.month, d.day, 0, 0, 0}; }

RuleResult tableFailure(const std::string& error) { return RuleResult::failure(error, NoticeIcon::Error); }

}  // namespace

DepositPlaces depositPlacesIn(const std::string& reconcileFolder, int orderType, const std::string& acctFolder,
                              const std::string& password, const std::string& operatorName) {
    // Sales orders take their deposits through the money-in table and give them back through the
    // money-out table; for the other type the two swap roles. Passing the wrong type would
    // therefore turn every sign around.
    const bool in = orderType == kCustomerOrder;
    auto at = [&](const common::TableDef& t) { return rt::pathIn(reconcileFolder, t.file); };
    DepositPlaces p;
    p.reconcilePath = at(in ? common::moneyInReconcileTable() : common::moneyOutReconcileTable());
    p.acctFolder = acctFolder;
    p.password = password;
    p.operatorName = operatorName;
    p.archivePath = at(in ? common::moneyInArchiveTable() : common::moneyOutArchiveTable());
    p.counterPath = at(in ? common::moneyOutReconcileTable() : common::moneyInReconcileTable());
    p.counterArchivePath = at(in ? common::moneyOutArchiveTable() : common::moneyInArchiveTable());
    return p;
}

DepositPlaces depositPlacesOf(const BillModule& module, int orderType) {
    const BillModuleContext& c = module.context;
    DepositPlaces p = depositPlacesIn(rt::folderOf(c.salesReconcilePath), orderType, c.billAcctFolder,
                                      c.billDbPassword, c.billOperator);
    // The module names its live table itself, so that path replaces the one built from the folder;
    // the archives and the counter table keep the built paths.
    p.reconcilePath = orderType == kCustomerOrder ? c.salesReconcilePath : c.purchaseReconcilePath;
    return p;
}

OrderDepositPlan planOrderDeposit(rt::TableSession& session, const DepositPlaces& places,
                                  const OrderDepositChange& change) {
    OrderDepositPlan plan;
    plan.places = places;
    plan.change = change;
    // Ends planning early. Files gathered so far are dropped, so a stopped plan names nothing to
    // write, and the flag tells a refusal for the user from a table failure.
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
    // Falls back on the party of the first live row, so that a deletion can still name whose
    // deposit is given back.
    if (plan.change.partyBefore.empty() && !rows->empty()) plan.change.partyBefore = rows->front().partner;

    const bool renamed = renames(change);
    if (renamed) {
        const std::optional<DepositRows> taken = depositRowsUnder(session, places, change.after->number, &error);
        if (!taken) return stop(tableFailure(error), false);
        // Any live row under the new number blocks the renaming, whatever its amount, because a
        // later search by number could not tell the two orders' rows apart.
        if (!taken->empty()) return stop(RuleResult::failure(kDepositNumberTakenMessage, NoticeIcon::Warning), true);
    }
    // What a hand-over took of the order's rows, and what was given back since, under its numbers.
    std::vector<std::string> rowNumbers{change.numberBefore};
    if (renamed) rowNumbers.push_back(change.after->number);
    for (const std::string& number : rowNumbers) {
        // Rows in the counter table's archive are money given back, so they enter with a negative
        // sign: 100.00 archived as taken and 30.00 archived as given back leave 70.00 counted.
        for (const auto& [path, sign] : {std::pair{places.archivePath, 1}, std::pair{places.counterArchivePath, -1}}) {
            const std::optional<DepositRows> archived = rowsUnder(session, path, places.password, number, &error);
            if (!archived) return stop(tableFailure(error), false);
            for (common::ReconciliationRecord r : *archived) {
                if (!isDepositMoney(r)) continue;
                r.cash *= sign;
                plan.handedOver.push_back(std::move(r));
            }
        }
        const std::optional<DepositRows> givenBack = rowsUnder(session, places.counterPath, places.password, number, &error);
        if (!givenBack) return stop(tableFailure(error), false);
        // Rows given back that are still live only set the flag here; their amounts are read again
        // when the plan is carried out.
        if (std::any_of(givenBack->begin(), givenBack->end(), isDepositMoney)) plan.countsSinceHandOver = true;
    }
    if (!plan.handedOver.empty()) plan.countsSinceHandOver = true;
    // A number whose rows still count money of another order would merge the two.
    if (renamed && plan.countsSinceHandOver) {
        // Only the sum under the new number matters. If 100.00 was archived there and 100.00 given
        // back since, the count is 10000 - 10000 = 0 and the number is free; with 60.00 given
        // back, 4000 remains and the renaming is refused.
        CountedMoney counted;
        for (const auto& r : plan.handedOver) counted[{r.docNo, r.partner}] += common::toFen(r.cash);
        const std::optional<DepositRows> givenBack =
            rowsUnder(session, places.counterPath, places.password, change.after->number, &error);
        if (!givenBack) return stop(tableFailure(error), false);
        countInto(counted, *givenBack, -1);
        common::Fen underNew = 0;
        for (const auto& [key, fen] : counted)
            if (key.first == change.after->number) underNew += fen;
        if (underNew != 0) return stop(RuleResult::failure(kDepositNumberTakenMessage, NoticeIcon::Warning), true);
    }
    // Gathers each year in which the deposit may have been booked: the held bill's old and new
    // dates, today, the booking date and the dates of the live rows.
    std::vector<int> years{change.heldDate.year, rt::today().year, change.bookedOn.year};
    if (change.after && change.after->date) years.push_back(change.after->date->year);
    for (const auto& r : *rows) years.push_back(r.date.year);
    // Must be set before targetOf is called below, which copies the years into the target.
    plan.years = posting::depositYears(years);

    std::vector<std::string> numbers{change.numberBefore};
    if (renamed) numbers.push_back(change.after->number);
    // Reads the holdings under the old and the new number together, so the checks below and the
    // voucher difference work from the same reading.
    const auto held =
        posting::depositHoldings(places.acctFolder, places.password, change.orderType, numbers, plan.years, &error);
    if (!held) return stop(tableFailure(error), false);
    // For a first execution the check on its own number applies only without a live row; with one,
    // the holdings under that number are taken as this order's.
    auto holdsUnder = [&](const std::string& number) {
        return std::any_of(held->begin(), held->end(), [&](const posting::DepositHolding& h) { return h.number == number; });
    };
    // Another order's deposit under the number would be taken as this order's and merged with it.
    if ((renamed && holdsUnder(change.after->number)) ||
        (change.firstExecution && rows->empty() && holdsUnder(change.numberBefore)))
        return stop(RuleResult::failure(kDepositNumberTakenMessage, NoticeIcon::Warning), true);

    // Only whether there are lines counts here; the lines themselves are discarded, and the
    // booking call gets the target anew.
    plan.booksDeposit = !posting::depositVoucherLines(targetOf(plan), *held, 1).empty();
    // An order without rows, without a hand-over and with an amount of 0 leaves the reconciliation
    // table alone.
    plan.writesRows = !rows->empty() || plan.countsSinceHandOver || (change.after && change.after->amount != 0);
    if (plan.booksDeposit) {
        if (auto refusal = change.chartChecked ? posting::depositChartRefusal(session, places.acctFolder,
                                                                             places.password, change.orderType)
                                               : std::nullopt)
            return stop(RuleResult::failure(*refusal, NoticeIcon::Warning), true);
        // Preparation has to happen while planning, ahead of the transaction; a caller already
        // inside one must have done it and set the flag.
        if (!change.bookingPrepared) {
            const RuleResult ready =
                posting::prepareDepositBooking(session, places.acctFolder, places.password, change.orderType);
            if (!ready) return stop(ready, false);
        }
    }
    if (plan.booksDeposit || listsSupplier(change))
        plan.files = posting::depositBookingFiles(places.acctFolder, change.orderType);
    if (plan.writesRows) plan.files.push_back(places.reconcilePath);
    // The counter table joins the files because a shrinking deposit may add a row there.
    if (plan.countsSinceHandOver) plan.files.push_back(places.counterPath);
    return plan;
}

namespace {

// The live rows after a hand-over: on each number and party the order's rows count, those the
// hand-over left (plan.handedOver) and the rows of deposit given back since stay, and the rest of
// what the order now holds there (on its number and party now; nothing on any other) is one row of
// the deposit table, or, below nothing, one row of deposit given back.
RuleResult carrySinceHandOver(rt::TableSession& session, const OrderDepositPlan& plan) {
    const OrderDepositChange& c = plan.change;
    const DepositPlaces& p = plan.places;
    common::TableStore<common::ReconciliationRecord> rows(session, p.reconcilePath, p.password);
    common::TableStore<common::ReconciliationRecord> givenBack(session, p.counterPath, p.password);

    CountedMoney counted;
    // The archived rows already carry their sign from planning, so they are added as they are,
    // while the live given-back rows below are subtracted.
    for (const auto& r : plan.handedOver) counted[{r.docNo, r.partner}] += common::toFen(r.cash);
    std::vector<std::string> numbers{c.numberBefore};
    if (renames(c)) numbers.push_back(c.after->number);
    for (const std::string& number : numbers) {
        const DepositRows back = givenBack.select({rt::StoredTest::textIs(common::kReconcileDocNo, number)});
        if (!givenBack.lastError().empty()) return tableFailure(givenBack.lastError());
        countInto(counted, back, -1);
    }
    const std::pair<std::string, std::string> now =
        c.after ? std::pair{c.after->number, c.after->party} : std::pair{c.numberBefore, std::string()};
    std::map<std::pair<std::string, std::string>, common::Fen> rest;
    // Starts from undoing what is counted, then adds what the order holds now. With 100.00 handed
    // over, a change to 150.00 leaves 15000 - 10000 = 5000, a deposit row of 50.00; a change to
    // 60.00 leaves -4000, a given-back row of 40.00. Renumbering at 100.00 leaves -10000 under the
    // old number and 10000 under the new.
    for (const auto& [key, fen] : counted) rest[key] = -fen;
    if (c.after) rest[now] += c.after->amount;

    // The live deposit rows under the number are the order's since the hand-over: the first takes
    // what is still to count on its number and party now, the others go.
    const std::vector<rt::StoredTest> underBefore = depositRowsOf(c.numberBefore);
    // The live rows were not added to the counts above, since they are about to be replaced or
    // removed; counting them as well would book their money twice.
    const std::optional<common::ReconciliationRecord> first = rows.findPassing(underBefore);
    if (!rows.lastError().empty()) return tableFailure(rows.lastError());
    const rt::DateTime day = dayOf(c.bookedOn);
    const std::string payee = c.after && c.after->maker ? *c.after->maker : p.operatorName;
    auto rowOf = [&](const std::pair<std::string, std::string>& key, common::Fen fen) {
        common::ReconciliationRecord row;
        row.date = day;
        row.docNo = key.first;
        row.partner = key.second;
        row.payee = payee;
        row.cash = common::fenToYuan(fen);
        return row;
    };
    int removed = 0;
    bool firstKept = false;
    // Testing c.after first keeps a deletion from creating an entry for the empty party in the
    // map. The rewritten row keeps its own date and its other fields.
    if (first && c.after && rest[now] > 0) {
        common::ReconciliationRecord row = *first;
        row.docNo = now.first;
        row.partner = now.second;
        row.cash = common::fenToYuan(rest[now]);
        if (c.after->maker) row.payee = *c.after->maker;
        if (rows.replaceFirstPassing(underBefore, row, &removed) != 1) return tableFailure(rows.lastError());
        // Settled by the rewritten row, so the loop at the end must not append it a second time.
        rest[now] = 0;
        firstKept = true;
    } else if (first) {
        // Nothing is left to take in on the current number and party, so all live rows under the
        // old number go; a negative remainder becomes a given-back row below.
        removed = rows.removePassing(underBefore);
    }
    if (removed < 0) return tableFailure(rows.lastError());
    // Packing works on the table in use, so the table is opened for it first. If opening reports
    // no error of its own, the session's error explains the failure.
    if (removed > 0 || (first && !firstKept)) {
        std::string error;
        common::TableUse use(session, p.reconcilePath, p.password, error);
        if (!use || !session.pack()) return tableFailure(error.empty() ? session.lastError() : error);
    }
    for (const auto& [key, fen] : rest) {
        if (fen == 0) continue;
        // The sign picks the table and is then dropped, as both tables store positive cash.
        auto& table = fen > 0 ? rows : givenBack;
        if (!table.append(rowOf(key, fen > 0 ? fen : -fen))) return tableFailure(table.lastError());
    }
    return RuleResult::success();
}

}  // namespace

RuleResult carryOrderDeposit(rt::TableSession& session, const OrderDepositPlan& plan) {
    // A refused or failed plan hands its result back unchanged, and a plan without files succeeds
    // with nothing written.
    if (!plan.result || plan.files.empty()) return plan.result;
    const OrderDepositChange& c = plan.change;
    const DepositPlaces& p = plan.places;
    if (plan.writesRows && plan.countsSinceHandOver) {
        if (const RuleResult r = carrySinceHandOver(session, plan); !r) return r;
    } else if (plan.writesRows) {
        common::TableStore<common::ReconciliationRecord> store(session, p.reconcilePath, p.password);
        const std::vector<rt::StoredTest> underBefore = depositRowsOf(c.numberBefore);
        const std::optional<common::ReconciliationRecord> first = store.findPassing(underBefore);
        if (!store.lastError().empty()) return tableFailure(store.lastError());
        int removed = 0;
        if (!c.after) {
            removed = store.removePassing(underBefore);
        } else if (first) {
            // Starts from the stored row so that fields the change does not name survive. An
            // amount of 0 is written into the row as well; only a deletion removes it.
            common::ReconciliationRecord row = *first;
            row.docNo = c.after->number;
            row.partner = c.after->party;
            row.cash = common::fenToYuan(c.after->amount);
            if (c.after->date) row.date = dayOf(*c.after->date);
            if (c.after->maker) row.payee = *c.after->maker;
            // The rows after the first are copies of the one deposit.
            if (store.replaceFirstPassing(underBefore, row, &removed) != 1) return tableFailure(store.lastError());
        } else if (c.after->amount != 0) {
            // An order that has no row yet gets one only for a real amount, dated by the booking
            // date and made out to the operator unless the change names others.
            common::ReconciliationRecord row;
            row.date = dayOf(c.after->date.value_or(c.bookedOn));
            row.docNo = c.after->number;
            row.partner = c.after->party;
            row.payee = c.after->maker.value_or(p.operatorName);
            row.cash = common::fenToYuan(c.after->amount);
            if (!store.append(row)) return tableFailure(store.lastError());
        }
        // A negative count means the removal failed, so it is tested before the count decides on
        // packing.
        if (removed < 0) return tableFailure(store.lastError());
        if (removed > 0) {
            std::string error;
            common::TableUse use(session, p.reconcilePath, p.password, error);
            if (!use || !session.pack()) return tableFailure(error.empty() ? session.lastError() : error);
        }
    }
    // Runs after the rows and in the same transaction, so a booking that fails lets the caller
    // roll both back together.
    if (plan.booksDeposit || listsSupplier(c)) return posting::bookDepositTo(session, p.acctFolder, p.password, targetOf(plan));
    return RuleResult::success();
}

}  // namespace bills
