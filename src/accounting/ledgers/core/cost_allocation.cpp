/*
 * Spreads the amount of one voucher line over the columns of a multi-column account and keeps the
 * result as one row of a work table. Loading and saving both find that row by its line number and
 * lay the request's values over the fixed fields, keeping the stored balance. Between them, shares
 * come from scheme ratios or from typed figures, and both paths use the same correction in whole 分
 * to meet the amount. The calculations touch no table.
 */
#include "accounting/ledgers/core/cost_allocation.h"

#include <algorithm>
#include <cmath>

#include "accounting/core/tables.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

constexpr double kTolerance = 1e-7;
// Counted from 1 like the session's fields, so in a vector of values it is index 7.
constexpr int kBalancePosition = 8;  // 余额, the one fixed field the request does not set

bool hasAmount(double x) { return std::fabs(x) > kTolerance; }

// The ten fixed values of the line's row, in field order.
std::vector<rt::Value> fixedValues(const AllocationRequest& q, double balance) {
    // The order matters: values are matched to the table's fields by position, not by name.
    return {rt::Value(q.year),    rt::Value(q.month),  rt::Value(q.day),        rt::Value(q.number),
            rt::Value(q.summary), rt::Value(q.debit),  rt::Value(q.credit),     rt::Value(balance),
            rt::Value(q.lineNumber), rt::Value(q.direction)};
}

// The line number alone identifies the row, so a changed date, number or summary still finds it
// and is then written over the old one.
bool isLineOf(const rt::Row& r, const AllocationRequest& q) { return rt::numEq(r.number(kLedgerLine), q.lineNumber); }

}  // namespace

std::optional<double> allocationAmount(const AllocationRequest& q) {
    const bool debitSide = q.direction == kDebitSide;
    // When both amounts are 0 this branch answers with zero; only two nonzero amounts reach the
    // nullopt.
    if (!hasAmount(q.credit)) return debitSide ? q.debit : -q.debit;
    if (!hasAmount(q.debit)) return debitSide ? -q.credit : q.credit;
    return std::nullopt;
}

std::vector<std::string> AllocationLine::columns() const {
    // Without this check the start iterator would lie beyond the end for a table with fewer than
    // the fixed fields.
    if (fields.size() <= static_cast<size_t>(kMultiColumnFixedFieldCount)) return {};
    return {fields.begin() + kMultiColumnFixedFieldCount, fields.end()};
}

std::vector<double> AllocationLine::shares() const {
    std::vector<double> out;
    for (size_t i = kMultiColumnFixedFieldCount; i < values.size(); ++i) out.push_back(values[i].number());
    return out;
}

common::RuleResult loadAllocationLine(rt::TableSession& s, const std::string& password, const AllocationRequest& q,
                                      AllocationLine* out) {
    *out = {};
    std::string error;
    const std::string path = allocationWorkTablePath(q.account);
    common::TableUse use(s, path, password, error);
    if (!use) return common::RuleResult::failure(error, common::NoticeIcon::Error);
    const int count = s.fieldCount();
    for (int f = 1; f <= count; ++f) out->fields.push_back(s.fieldName(f));
    if (s.findFirst([&q](const rt::Row& r) { return isLineOf(r, q); })) {
        for (int f = 1; f <= count; ++f) out->values.push_back(s.read(f));
        const std::vector<rt::Value> fixed = fixedValues(q, out->values.size() >= kBalancePosition
                                                                ? out->values[kBalancePosition - 1].number()
                                                                : 0.0);
        // Everything fixed except the balance is taken from the request, and a table with fewer
        // fields takes only the values it has room for.
        for (size_t i = 0; i < fixed.size() && i < out->values.size(); ++i)
            if (static_cast<int>(i) != kBalancePosition - 1) out->values[i] = fixed[i];
    } else {
        out->values = fixedValues(q, 0);
        // The first resize only ever lengthens, filling the columns with 0; the second cuts back
        // for a narrower table. With 13 fields, three zeros follow the ten fixed values.
        out->values.resize(static_cast<size_t>(std::max(count, kMultiColumnFixedFieldCount)), rt::Value(0.0));
        out->values.resize(static_cast<size_t>(count));
    }
    return common::RuleResult::success();
}

std::vector<common::Fen> correctAllocationDifference(std::vector<common::Fen> shares, common::Fen amount) {
    common::Fen total = 0;
    for (common::Fen s : shares) total += s;
    common::Fen d = total - amount;
    if (d == 0) return shares;
    for (common::Fen& s : shares)
        if (amount >= 0 ? s > d : s < d) {
            s -= d;
            return shares;
        }
    // No single share can take the difference: take it from the shares in turn, none of them
    // crossing 0 (an excess from the positive ones, a shortfall from the negative ones).
    for (common::Fen& s : shares) {
        if (d == 0) break;
        if (d > 0 && s > 0) {
            const common::Fen take = s < d ? s : d;
            s -= take;
            d -= take;
        } else if (d < 0 && s < 0) {
            const common::Fen take = s > d ? s : d;
            s -= take;
            d -= take;
        }
    }
    return shares;
}

namespace {

std::vector<double> toYuan(const std::vector<common::Fen>& fen) {
    std::vector<double> out;
    out.reserve(fen.size());
    for (common::Fen f : fen) out.push_back(common::fenToYuan(f));
    return out;
}

}  // namespace

std::vector<double> schemeAllocation(double amount, const std::vector<double>& ratios) {
    std::vector<common::Fen> shares;
    shares.reserve(ratios.size());
    // Rounding each share separately can miss the amount. 0.05 at 50 and 50 gives 0.03 twice, one
    // 分 too much, and the correction makes it 0.02 and 0.03.
    for (double r : ratios) shares.push_back(common::toFen(rt::roundTo(amount * r / 100.0, 2)));
    return toYuan(correctAllocationDifference(std::move(shares), common::toFen(amount)));
}

AllocationCheck checkAllocationTotal(double amount, const std::vector<double>& shares) {
    AllocationCheck out;
    double total = 0;
    for (double s : shares) total += s;
    if (!hasAmount(total - amount)) {
        out.shares = shares;
        return out;
    }
    out.mismatch = true;
    std::vector<common::Fen> fen;
    fen.reserve(shares.size());
    for (double s : shares) fen.push_back(common::toFen(s));
    // Typed shares 30 and 60 against 100 fall short by 10, which goes to the first share: 40 and
    // 60.
    out.shares = toYuan(correctAllocationDifference(std::move(fen), common::toFen(amount)));
    return out;
}

common::RuleResult saveAllocationRow(rt::TableSession& s, const std::string& password, const AllocationRequest& q,
                                     const std::vector<double>& shares) {
    std::string error;
    const std::string path = allocationWorkTablePath(q.account);
    common::TableUse use(s, path, password, error);
    if (!use) return common::RuleResult::failure(error, common::NoticeIcon::Error);
    const int count = s.fieldCount();
    const bool found = s.findFirst([&q](const rt::Row& r) { return isLineOf(r, q); });
    // The balance is read while the found row is still current, because the overwrite below
    // replaces the whole row.
    std::vector<rt::Value> values = fixedValues(q, found ? s.read(kBalancePosition).number() : 0.0);
    for (int f = kMultiColumnFixedFieldCount + 1; f <= count; ++f) {
        const size_t j = static_cast<size_t>(f - kMultiColumnFixedFieldCount - 1);
        // Columns without a share get 0, and shares beyond the last column are ignored.
        values.emplace_back(j < shares.size() ? shares[j] : 0.0);
    }
    values.resize(static_cast<size_t>(count));
    bool ok = false;
    if (found) {
        // Every position is filled, so no field of the old row is left out of the overwrite.
        std::vector<std::optional<rt::Value>> byPosition(values.begin(), values.end());
        ok = s.overwrite(byPosition);
    } else {
        ok = s.append(values);
    }
    if (!ok) return common::RuleResult::failure(s.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

}  // namespace accounting
