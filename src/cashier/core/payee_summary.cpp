#include "cashier/core/payee_summary.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace cashier {

namespace {
bool ownRow(bool received, std::string_view docNo) { return !received && docNo != kHandoverDocNo; }
bool transferRow(bool received, std::string_view docNo) { return received && docNo == kHandoverDocNo; }

// Texts looked up by a view of their stored bytes, with no copy of a text met before.
template <class T>
using TextMap = std::unordered_map<std::string, T, rt::TextHash, std::equal_to<>>;
using TextSet = std::unordered_set<std::string, rt::TextHash, std::equal_to<>>;
}  // namespace

bool isOwnRow(const CashierRecord& r) { return ownRow(r.received, r.docNo); }
bool isTransferRow(const CashierRecord& r) { return transferRow(r.received, r.docNo); }

namespace {

// The sums of every payee met, in first-row order, built one row at a time.
class PayeeTally {
public:
    // The payee and the number are only compared: a walk hands them over as the stored bytes.
    void add(std::string_view payee, std::string_view docNo, bool received, const std::array<double, 6>& amounts) {
        auto it = at_.find(payee);
        if (it == at_.end()) {
            it = at_.emplace(std::string(payee), sums_.size()).first;
            sums_.push_back({it->first});
        }
        PayeeSums& s = sums_[it->second];
        if (ownRow(received, docNo)) {
            s.receivable += amounts[0];
            s.cash += amounts[1];
            s.credit += amounts[2];
            s.card += amounts[3];
            s.points += amounts[4];
            s.gift += amounts[5];
        } else if (transferRow(received, docNo)) {
            s.takenOver += amounts[1];
        }
    }
    std::vector<PayeeSums> take() { return std::move(sums_); }

private:
    std::vector<PayeeSums> sums_;
    TextMap<std::size_t> at_;
};

// The fields the sums read, in the order a walk reading only them hands them out.
const std::vector<std::string>& sumFields() {
    static const std::vector<std::string> names = {
        common::kReconcilePayee,      common::kReconcileDocNo, common::kReconcileReceived,
        common::kReconcileReceivable, common::kReconcileCash,  common::kReconcileCredit,
        common::kReconcileCard,       common::kReconcilePoints, common::kReconcileGift};
    return names;
}

// A row of a walk over sumFields(), read by position; the texts are good while the row is.
std::string_view payeeOf(const rt::Row& row) { return row.textAt(1); }
std::string_view docNoOf(const rt::Row& row) { return row.textAt(2); }
bool receivedOf(const rt::Row& row) { return row.logicalAt(3); }
// 应收, 现金, 挂账, 储卡, 积分 and 赠送, each negated when negate is set.
std::array<double, 6> amountsOf(const rt::Row& row, bool negate = false) {
    std::array<double, 6> out;
    for (int k = 0; k < 6; ++k) {
        const double x = row.numberAt(4 + k);
        out[k] = negate ? -x : x;
    }
    return out;
}

std::vector<PayeeSums> withCash(std::vector<PayeeSums> all) {
    std::vector<PayeeSums> out;
    for (PayeeSums& s : all)
        if (!isZeroAmount(s.cashBalance())) out.push_back(std::move(s));
    return out;
}

}  // namespace

std::vector<PayeeSums> sumByPayee(const std::vector<CashierRecord>& rows) {
    PayeeTally tally;
    for (const CashierRecord& r : rows)
        tally.add(r.payee, r.docNo, r.received, {r.receivable, r.cash, r.credit, r.card, r.points, r.gift});
    return tally.take();
}

std::vector<PayeeSums> payeeSummary(const std::vector<CashierRecord>& rows) { return withCash(sumByPayee(rows)); }

std::vector<PayeeSums> payeeSummary(rt::TableSession& session, const std::string& workPath,
                                    const std::string& password, std::string* error) {
    // One walk that decodes only the nine fields the sums need, however wide the table.
    PayeeTally tally;
    if (!common::walkFieldsIfAny(session, workPath, password, sumFields(), [&](const rt::Row& row) {
            tally.add(payeeOf(row), docNoOf(row), receivedOf(row), amountsOf(row));
        }, error))
        return {};
    return withCash(tally.take());
}

std::vector<std::string> payeesOf(rt::TableSession& session, const std::vector<std::string>& paths,
                                  const std::string& password, std::string* error) {
    std::vector<std::string> names;
    std::unordered_set<std::string> met;
    for (const std::string& path : paths) {
        if (!common::walkFieldsIfAny(session, path, password, {common::kReconcilePayee}, [&](const rt::Row& row) {
                std::string name = row.get(1).text();
                if (!name.empty() && met.insert(name).second) names.push_back(std::move(name));
            }, error))
            return {};
    }
    return names;
}

ShiftOverview shiftOverview(rt::TableSession& session, const std::string& cashInPath, const std::string& cashOutPath,
                            const std::string& password, std::string* error) {
    PayeeTally tally;
    std::vector<std::string> names[2];  // money-in, money-out
    TextSet met[2];
    // The work table holds the money-out rows, amounts negated, before the money-in rows: the sums
    // are added in that order, so they come out to the last bit as over the work table.
    for (int side : {1, 0}) {
        const std::string& path = side ? cashOutPath : cashInPath;
        if (!common::walkFieldsIfAny(session, path, password, sumFields(), [&](const rt::Row& row) {
                const std::string_view payee = payeeOf(row);
                if (!payee.empty() && met[side].find(payee) == met[side].end()) {
                    met[side].emplace(payee);
                    names[side].emplace_back(payee);
                }
                tally.add(payee, docNoOf(row), receivedOf(row), amountsOf(row, side == 1));
            }, error))
            return {};
    }
    ShiftOverview out;
    out.payees = withCash(tally.take());
    out.choices = std::move(names[0]);
    for (std::string& name : names[1])
        if (met[0].find(name) == met[0].end()) out.choices.push_back(std::move(name));
    return out;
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
