/*
 * Passes a cashier's takings to a successor, or opens a shift with a starting amount, in three
 * stages where a failed one ends the run. handOverShift runs the entry checks, then the password
 * checks, and only then touches tables, so a refused entry leaves no trace. writeHandover takes
 * the date, names and opening amount from the entry, but sums the amounts handed over afresh from
 * the rows it archives. Its table changes share one transaction, which takes effect at the commit
 * at the end.
 */
#include "cashier/core/shift_handover.h"

#include "cashier/core/cashier_work.h"
#include "cashier/core/payee_summary.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"

namespace cashier {

namespace {

using common::NoticeIcon;
using common::RuleResult;

// A failure without text or icon: the run ends but there is nothing to show the user.
common::RuleResult stopQuietly() {
    RuleResult r;
    r.ok = false;
    return r;
}

// Keeps only year, month and day in both branches; a text that does not parse falls back to today
// rather than failing.
rt::DateTime handoverDate(const HandoverEntry& entry, const rt::DateTime& today) {
    if (auto d = rt::parseDate(entry.date)) return {d->year, d->month, d->day};
    return {today.year, today.month, today.day};
}

// The successor's transfer row; amounts as the caller sums them.
CashierRecord handoverTransferRow(const HandoverEntry& entry, const rt::DateTime& date) {
    CashierRecord r;
    r.date = date;
    r.docNo = kHandoverDocNo;
    r.partner = entry.handing;
    r.payee = entry.successor;
    r.received = true;
    return r;
}

}  // namespace

// The order matters: equal names are refused first, which also covers both being empty, so an
// empty handing name further on means an opening with a named successor.
RuleResult checkHandoverEntry(const HandoverEntry& entry) {
    if (entry.handing == entry.successor) return RuleResult::failure(kSameCashiers, NoticeIcon::Error);
    if (entry.handing.empty() && entry.openingCash.empty())
        return RuleResult::failure(kNoOpeningData, NoticeIcon::Error);
    // Both figures must be zero to refuse: cash 0 with receivable 120, say all on credit, still
    // goes through.
    if (isZeroAmount(rt::textToNumber(entry.cash)) && isZeroAmount(rt::textToNumber(entry.receivable)) &&
        entry.openingCash.empty())
        return RuleResult::failure(kNothingToHandOver, NoticeIcon::Error);
    return RuleResult::success();
}

RuleResult confirmHandoverPeople(const HandoverEntry& entry, const std::string& loggedInOperator,
                                 const common::OperatorService& operators, const PasswordAsk& ask) {
    const std::pair<const std::string*, const char*> people[] = {{&entry.successor, kSuccessorPasswordPrompt},
                                                                 {&entry.handing, kHandingPasswordPrompt}};
    // The people are told apart by the address of the entry's field, not by the text, so only an
    // empty handing name is skipped.
    for (const auto& [name, prompt] : people) {
        // Opening a shift has nobody who hands over.
        if (name == &entry.handing && name->empty()) continue;
        if (*name == loggedInOperator) continue;
        if (!operators.hasOperator(*name)) return stopQuietly();
        // With no ask callback there is no typed password, which counts as a cancelled prompt.
        const std::optional<std::string> typed = ask ? ask(prompt) : std::nullopt;
        if (!typed) return stopQuietly();
        if (!operators.checkPassword(*name, *typed)) return RuleResult::failure(kWrongPassword, NoticeIcon::Error);
    }
    return RuleResult::success();
}

RuleResult writeHandover(rt::TableSession& session, const CashierPaths& paths, const std::string& password,
                         const HandoverEntry& entry, const rt::DateTime& today) {
    const RuleResult failed = RuleResult::failure(kHandoverFailed, NoticeIcon::Error);
    // The archives are made before the transaction, which cannot create its members.
    if (!ensureCashierTables(session, {paths.cashInArchive, paths.cashOutArchive}, password)) return failed;
    // Every return before tx.commit() leaves the transaction uncommitted, so the archiving and the
    // new row take effect together or not at all.
    rt::TableTransaction tx = session.transaction(
        {paths.cashInTable, paths.cashOutTable, paths.cashInArchive, paths.cashOutArchive}, password);
    if (!tx.active()) return failed;

    CashierRecord row = handoverTransferRow(entry, handoverDate(entry, today));
    if (entry.handing.empty()) {
        row.cash = rt::textToNumber(entry.openingCash);
    } else {
        const std::optional<ArchivedRows> moved = archiveCashierRows(session, paths, password, entry.handing);
        if (!moved) return failed;
        // Own cash of 250 and 100 taken over earlier give row.cash 350. The new row is itself a
        // transfer row, so later payee sums count its cash as taken over and leave its other five
        // amounts out.
        for (const PayeeSums& s : sumByPayee(combinedRows(moved->moneyIn, moved->moneyOut))) {
            if (s.payee != entry.handing) continue;
            row.receivable = s.receivable;
            row.cash = s.cashBalance();
            row.credit = s.credit;
            row.card = s.card;
            row.points = s.points;
            row.gift = s.gift;
        }
    }
    if (!common::TableStore<CashierRecord>(session, paths.cashInTable, password).append(row)) return failed;
    if (!tx.commit()) return failed;
    return RuleResult::success();
}

RuleResult handOverShift(rt::TableSession& session, const CashierPaths& paths, const std::string& password,
                         const HandoverRun& run) {
    RuleResult checked = checkHandoverEntry(run.entry);
    if (!checked) return checked;
    // Used when the run names no operator service: it knows nobody, so anyone but the logged-in
    // operator stops the hand-over quietly.
    static const struct NoOperators : common::OperatorService {
        std::vector<std::string> operatorNames() const override { return {}; }
        bool hasOperator(const std::string&) const override { return false; }
        bool checkPassword(const std::string&, const std::string&) const override { return false; }
    } none;
    RuleResult confirmed = confirmHandoverPeople(run.entry, run.loggedInOperator,
                                                 run.operators ? *run.operators : none, run.ask);
    if (!confirmed) return confirmed;
    return writeHandover(session, paths, password, run.entry, run.today);
}

}  // namespace cashier
