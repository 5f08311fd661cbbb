#include "cashier/core/payee_summary.h"

#include <unordered_map>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace cashier {

bool isOwnRow(const CashierRecord& r) { return !r.received && r.docNo != kHandoverDocNo; }
bool isTransferRow(const CashierRecord& r) { return r.received && r.docNo == kHandoverDocNo; }

std::vector<PayeeSums> sumByPayee(const std::vector<CashierRecord>& rows) {
    std::vector<PayeeSums> out;
    std::unordered_map<std::string, std::size_t> at;
    for (const CashierRecord& r : rows) {
        auto [it, added] = at.try_emplace(r.payee, out.size());
        if (added) out.push_back({r.payee});
        PayeeSums& s = out[it->second];
        if (isOwnRow(r)) {
            s.receivable += r.receivable;
            s.cash += r.cash;
            s.credit += r.credit;
            s.card += r.card;
            s.points += r.points;
            s.gift += r.gift;
        } else if (isTransferRow(r)) {
            s.takenOver += r.cash;
        }
    }
    return out;
}

std::vector<PayeeSums> payeeSummary(const std::vector<CashierRecord>& rows) {
    std::vector<PayeeSums> out;
    for (PayeeSums& s : sumByPayee(rows))
        if (!isZeroAmount(s.cashBalance())) out.push_back(std::move(s));
    return out;
}

std::vector<PayeeSums> payeeSummary(rt::TableSession& session, const std::string& workPath,
                                    const std::string& password) {
    if (!rt::exists(workPath)) return {};
    // Only the fields the sums need are read of each row.
    std::vector<CashierRecord> rows;
    std::string error;
    common::TableUse use(session, workPath, password, error);
    if (!use) return {};
    session.countWhere([&](const rt::Row& row) {
        CashierRecord r;
        r.payee = row.text(common::kReconcilePayee);
        r.docNo = row.text(common::kReconcileDocNo);
        r.received = row.logical(common::kReconcileReceived);
        r.receivable = row.number(common::kReconcileReceivable);
        r.cash = row.number(common::kReconcileCash);
        r.credit = row.number(common::kReconcileCredit);
        r.card = row.number(common::kReconcileCard);
        r.points = row.number(common::kReconcilePoints);
        r.gift = row.number(common::kReconcileGift);
        rows.push_back(std::move(r));
        return false;
    });
    return payeeSummary(rows);
}

std::vector<std::string> payeeSummaryTexts(const PayeeSums& s) {
    return {s.payee,
            rt::numberText(s.receivable),
            rt::numberText(s.cashBalance()),
            rt::numberText(s.credit),
            rt::numberText(s.card),
            rt::numberText(s.points),
            rt::numberText(s.gift),
            rt::numberText(s.takenOver)};
}

}  // namespace cashier
