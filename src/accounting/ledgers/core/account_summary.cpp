/*
 * Turns one month of the voucher store into a summary per account. The month's highest voucher
 * number serves checkSummaryRange as the upper limit of a typed range, summaryLines reads the
 * lines inside such a range, and gatherAccountTotals folds those rows into totals without touching
 * the store. The store is reached either by an index probe or by a filtered walk, and a failed
 * read is reported through the error text instead of passing for an empty month.
 */
#include "accounting/ledgers/core/account_summary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "accounting/ledgers/core/ledger_books.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

// The fields the summary reads of a line.
const std::vector<std::string> kSummaryFields = {kYear, kMonth, kVoucherNumber, kFirstLevel, kDebit, kCredit};

// Hands the lines of one month of the voucher store to take, found through the store's key on
// (年, 月, 号) rather than by reading every year the store keeps. False (and *error set) when the
// store is there but cannot be read: read as empty, it would give a month without vouchers.
bool walkVoucherMonth(rt::TableSession& session, const AccountingContext& ctx, double year, double month,
                      const std::function<void(const rt::Row&)>& take, std::string* error,
                      std::optional<double> upTo = std::nullopt) {
    std::vector<rt::StoredTest> tests{rt::StoredTest::numberIs(kYear, year), rt::StoredTest::numberIs(kMonth, month)};
    // With a limit given, lines numbered above it are filtered by the walk itself and never reach
    // take.
    if (upTo) tests.push_back(rt::StoredTest::numberAtMost(kVoucherNumber, *upTo));
    return common::walkPassingIfAny(session, ctx.voucherStorePath, ctx.tablePassword(), tests, kSummaryFields, take,
                                    error);
}

}  // namespace

std::optional<int> monthVoucherCount(rt::TableSession& session, const AccountingContext& ctx, double year,
                                     double month, std::string* error) {
    if (error) error->clear();
    if (!rt::exists(ctx.voucherStorePath)) return std::nullopt;
    // A whole year and month: the highest number is one probe of the store's key on (年, 月, 号).
    const double wholeYear = std::round(year), wholeMonth = std::round(month);
    // The probe takes whole keys, so a fractional year or month falls through to the walk further
    // down.
    if (rt::numEq(year, wholeYear) && rt::numEq(month, wholeMonth)) {
        std::string why;
        {
            common::TableUse use(session, ctx.voucherStorePath, ctx.tablePassword(), why);
            if (use && common::hasFieldsNamed(session, kSummaryFields)) {
                const rt::Extreme top = session.highestWhereEqual(
                    {{kYear, static_cast<long long>(wholeYear)}, {kMonth, static_cast<long long>(wholeMonth)}},
                    kVoucherNumber);
                if (session.lastError().empty()) return top.found ? static_cast<int>(std::trunc(top.value)) : 0;
                why = session.lastError();
            } else if (use) {
                // The store opened but lacks a needed field. The empty text left here is what
                // selects the damaged-table message below.
                why.clear();
            }
        }
        if (error) *error = why.empty() || common::saysDamaged(why) ? common::damagedTableMessage(ctx.voucherStorePath) : why;
        return std::nullopt;
    }
    double top = 0;
    bool any = false;
    const bool read = walkVoucherMonth(session, ctx, year, month, [&](const rt::Row& row) {
        const double n = row.number(kVoucherNumber);
        // The flag lets the first line set the maximum whatever its number, so the starting 0
        // never competes with real numbers.
        if (!any || n > top) top = n;
        any = true;
    }, error);
    if (!read) return std::nullopt;
    return any ? static_cast<int>(std::trunc(top)) : 0;
}

std::string voucherCountLine(const std::string& year, const std::string& month, int count) {
    return year + "年" + month + "月共有凭证" + std::to_string(count) + "张";
}

common::RuleResult checkSummaryRange(const std::string& first, const std::string& last, int monthVoucherCount) {
    if (first.empty() || last.empty()) return common::RuleResult::failure(kSummaryRangeMissing);
    const double a = rt::textToNumber(first), b = rt::textToNumber(last);
    if (a > b + 1e-7) return common::RuleResult::failure(kSummaryRangeOrder, common::NoticeIcon::Warning);
    // Only the last number needs this test, since the first is already known not to exceed it.
    // With 7 vouchers, 3 to 7 passes and 3 to 8 is refused.
    if (b > monthVoucherCount + 1e-7) return common::RuleResult::failure(kSummaryRangeTooHigh);
    return common::RuleResult::success();
}

std::vector<AccountSummaryRow> summaryLines(rt::TableSession& session, const AccountingContext& ctx, double year,
                                            double month, double first, double last, std::string* error) {
    if (error) error->clear();
    std::vector<AccountSummaryRow> out;
    if (!rt::exists(ctx.voucherStorePath)) return out;
    const bool read = walkVoucherMonth(session, ctx, year, month, [&](const rt::Row& row) {
        const double n = row.number(kVoucherNumber);
        // The walk has already applied the upper end, so only the lower end is tested here, with
        // the same 1e-7 slack.
        if (n >= first - 1e-7) {
            std::string account = row.text(kFirstLevel);
            if (!account.empty()) out.push_back({std::move(account), row.number(kDebit), row.number(kCredit)});
        }
    }, error, last + 1e-7);
    // A walk that fails partway may already have delivered rows; they are dropped so that a
    // partial month is not totalled.
    if (!read) out.clear();
    return out;
}

std::vector<AccountSummaryRow> gatherAccountTotals(const std::vector<AccountSummaryRow>& lines) {
    std::vector<AccountSummaryRow> groups;
    std::unordered_map<std::string, size_t> index;
    for (const AccountSummaryRow& l : lines) {
        // A new account is mapped to the position its group is about to take, which keeps the
        // groups in the order of their first lines.
        auto [it, fresh] = index.try_emplace(l.firstLevel, groups.size());
        if (fresh) groups.push_back({l.firstLevel, 0, 0});
        groups[it->second].debit += l.debit;
        groups[it->second].credit += l.credit;
    }
    const size_t distinct = groups.size();
    std::vector<AccountSummaryRow> kept;
    // The test runs on the sums: debits of 100 and -100 cancel and drop the account, while a debit
    // of 100 against a credit of 100 keeps it.
    for (AccountSummaryRow& g : groups)
        if (std::fabs(g.debit) > 1e-7 || std::fabs(g.credit) > 1e-7) kept.push_back(std::move(g));
    if (!kept.empty()) {
        // There are at least as many lines as accounts, so the unsigned subtraction cannot wrap,
        // and the check above keeps the divisor from being 0. Five lines of accounts A, B and C,
        // all kept, turn by 2 and give C, A, B.
        const size_t turn = (lines.size() - distinct) % kept.size();
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(turn), kept.end());
    }
    AccountSummaryRow total{kSummaryTotal, 0, 0};
    for (const AccountSummaryRow& r : kept) {
        total.debit += r.debit;
        total.credit += r.credit;
    }
    // Added after the rotation so that it stays last. Without any lines it is the only row, with
    // both amounts 0.
    kept.push_back(total);
    return kept;
}

}  // namespace accounting
