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
    return payeeSummary(common::TableStore<CashierRecord>(session, workPath, password).list());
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
