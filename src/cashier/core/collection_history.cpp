/*
 * Answers a collection history query in stages. The rows of each archive that pass the filter are
 * copied into a work table of their own, the two are combined into a third with the money-out
 * amounts negated, and that one is read back and summed into report rows. The work tables stay
 * behind on purpose of use: the cash document list reads the same three paths, so it shows the
 * documents of the latest query.
 */
#include "cashier/core/collection_history.h"

#include <map>
#include <utility>

#include "cashier/core/cashier_work.h"
#include "cashier/core/payee_summary.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"

namespace cashier {

namespace {

// Only the date parts are passed on, so two moments of one day compare equal.
rt::DateTime dayOf(const rt::DateTime& d) { return {d.year, d.month, d.day}; }

void addOnce(std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names)
        if (n == name) return;
    names.push_back(name);
}

std::array<double, 6> amountsOf(const CashierRecord& r) {
    return {r.receivable, r.cash, r.credit, r.card, r.points, r.gift};
}

}  // namespace

// The two end days are matched by equality, which also settles a reversed period: from the 10th to
// the 5th takes the 10th and the 5th but none of the days between.
bool inPeriod(const rt::DateTime& date, const rt::DateTime& start, const rt::DateTime& end) {
    const rt::DateTime day = dayOf(date), s = dayOf(start), e = dayOf(end);
    return day == s || day == e || (day > s && day < e);
}

bool takesRow(const HistoryFilter& filter, const CashierRecord& row) {
    if (!inPeriod(row.date, filter.start, filter.end)) return false;
    if (filter.cashier && row.payee != *filter.cashier) return false;
    // A hand-over query takes just the rows marked received, any other query just the unmarked
    // ones; the two kinds never mix in a work table.
    return row.received == filter.handOver;
}

bool copyPeriodRows(rt::TableSession& session, const std::string& sourcePath, const std::string& workPath,
                    const std::string& password, const HistoryFilter& filter, std::string* error) {
    // The archives keep every row since the shop began: the cashier's rows of the period are
    // found through the payee key when one is chosen, and takesRow says the rest.
    std::vector<rt::StoredTest> tests;
    if (filter.cashier) tests.push_back(rt::StoredTest::textIs(common::kReconcilePayee, *filter.cashier));
    // A reversed period gets no date test, since a range that ends before it starts would lose the
    // two end days inPeriod accepts; takesRow then checks the dates alone.
    if (!(dayOf(filter.end) < dayOf(filter.start)))
        tests.push_back(rt::StoredTest::dayBetween(common::kReconcileDate, dayOf(filter.start), dayOf(filter.end)));
    std::vector<CashierRecord> taken;
    std::string unread;
    for (CashierRecord& row : readCashierRows(session, sourcePath, password, &unread, tests))
        if (takesRow(filter, row)) taken.push_back(std::move(row));
    // A failed read returns before the work table is touched, so its earlier rows are not replaced
    // by a partial set.
    if (!unread.empty()) {
        if (error) *error = unread;
        return false;
    }
    if (session.isOpen(workPath)) session.close(workPath);
    if (!ensureCashierTables(session, {workPath}, password)) return false;
    return common::TableStore<CashierRecord>(session, workPath, password).replaceAll(taken);
}

std::vector<std::string> cashierChoices(rt::TableSession& session, const HistoryPaths& paths,
                                        const std::string& password, std::string* error) {
    std::vector<std::string> names{kAllCashiers};
    // Money out first, as the choices always began; then the cashiers who only took money in.
    for (const std::string* path : {&paths.cashOutArchive, &paths.cashInArchive}) {
        for (const CashierRecord& row : readCashierRows(session, *path, password, error)) addOnce(names, row.payee);
        // If either archive cannot be read, names already gathered are dropped and the
        // all-cashiers choice stands alone.
        if (error && !error->empty()) return {kAllCashiers};
    }
    return names;
}

std::vector<HistoryRow> historyRows(const std::vector<CashierRecord>& combined, bool handOver) {
    std::vector<HistoryRow> rows;
    if (!handOver) {
        for (const PayeeSums& p : sumByPayee(combined)) {
            // Cash alone decides: a payee with 300 taken in and 300 paid out nets to zero and gets
            // no row, even with credit or card sums left.
            if (isZeroAmount(p.cash)) continue;
            rows.push_back({p.payee, "", {p.receivable, p.cash, p.credit, p.card, p.points, p.gift}});
        }
        return rows;
    }
    // One row per successor and handing cashier, summed in one pass in first-row order.
    std::vector<HistoryRow> pairs;
    std::map<std::pair<std::string, std::string>, size_t> at;
    for (const CashierRecord& r : combined) {
        if (!r.received || r.docNo != kHandoverDocNo) continue;
        // The map holds positions rather than pointers, because pairs may move its elements as it
        // grows. The first pair gets 0, the next new one 1, and a later row of the first pair
        // finds 0 again and adds to it.
        const auto [it, isNew] = at.try_emplace({r.payee, r.partner}, pairs.size());
        if (isNew) pairs.push_back({r.payee, r.partner, {}});
        HistoryRow& pair = pairs[it->second];
        const auto amounts = amountsOf(r);
        for (size_t i = 0; i < amounts.size(); ++i) pair.sums[i] += amounts[i];
    }
    for (HistoryRow& p : pairs)
        if (!isZeroAmount(p.sums[1])) rows.push_back(std::move(p));
    return rows;
}

std::vector<std::string> historyRowTexts(const HistoryRow& row) {
    std::vector<std::string> cells{row.payee, row.handedBy};
    for (double sum : row.sums) cells.push_back(rt::numberText(sum));
    return cells;
}

HistoryResult queryCollectionHistory(rt::TableSession& session, const HistoryPaths& paths,
                                     const std::string& password, const HistoryFilter& filter) {
    HistoryResult result;
    result.reportTitle = filter.handOver ? kHandoverReportTitle : kCollectionReportTitle;
    result.firstHeader = filter.handOver ? kHistorySuccessorHeader : kHistoryPayeeHeader;
    // Order matters: both period tables must be written before they are combined, and the first
    // failure skips the rest. Only a failed archive read fills the error text, so ok can be false
    // with an empty error.
    result.ok = copyPeriodRows(session, paths.cashInArchive, paths.historyIncomeTable, password, filter, &result.error) &&
                copyPeriodRows(session, paths.cashOutArchive, paths.historyPaymentTable, password, filter, &result.error) &&
                buildCashierWorkTable(session, paths.historyIncomeTable, paths.historyPaymentTable,
                                      paths.historyAllTable, password);
    if (result.ok) {
        result.rows = historyRows(readCashierRows(session, paths.historyAllTable, password, &result.error), filter.handOver);
        // An unreadable work table also yields no rows, so the error text is what tells it from a
        // period without collections.
        result.ok = result.error.empty();
    }
    return result;
}

std::string historyPrintTitle(const std::string& reportTitle, const rt::DateTime& start, const rt::DateTime& end) {
    return reportTitle + "(" + rt::dateText(dayOf(start)) + "-" + rt::dateText(dayOf(end)) + ")";
}

}  // namespace cashier
