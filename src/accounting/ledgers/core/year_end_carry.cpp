/*
 * Works out and writes the balance rows of one period in two steps, run in order. planCarryForward
 * checks the typed period, loads the books, sums voucher lines and opening rows into new rows and
 * notes whether the period already has some. carryBalancesForward takes that plan, copies both
 * balance tables aside and swaps the period's rows inside one transaction. The steps share the
 * plan and the module's session, and a refused plan comes back from the second step with its own
 * result.
 */
#include "accounting/ledgers/core/year_end_carry.h"

#include <cmath>
#include <optional>

#include "accounting/core/opening_balances.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/period_sums.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

using common::RuleResult;

namespace {

// A box text as a whole number, nullopt for anything else.
std::optional<int> wholeNumber(const std::string& text) {
    const std::string t = rt::plainNumberText(text);
    if (t.empty()) return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // At most nine characters, sign included, keep std::stoi within an int: the largest,
    // 999999999, is below 2147483647. A lone sign is refused here, and "12.5" fails below on its
    // point.
    if (i == t.size() || t.size() > 9) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    return std::stoi(t);
}

// The first account whose first row has a direction the sums drop, "" when none.
template <class Row>
std::string badDirection(const std::vector<Row>& rows) {
    std::vector<std::string> seen;
    for (const Row& r : rows) {
        // The key must split rows just as the sums do, by first-level name alone or by name, zero
        // character and detail. Only a key's first row is tested, because the sums take the
        // group's direction from it and ignore later ones.
        std::string key = r.firstLevel;
        if constexpr (requires { r.detail; }) key += '\0' + r.detail;
        bool known = false;
        for (const auto& s : seen) known = known || s == key;
        if (known) continue;
        seen.push_back(key);
        double unused = 0;
        if (!balanceByDirection(r.direction, 0, 0, unused)) {
            if constexpr (requires { r.detail; }) return r.detail.empty() ? r.firstLevel : r.firstLevel + "-" + r.detail;
            return r.firstLevel;
        }
    }
    return {};
}

// Both the plan's count and the run's delete use this test, so the rows that set periodHasRows are
// picked the same way as the rows removed.
bool inPeriod(const rt::Row& row, int year, int month) {
    return sameNumber(row.number(kYear), year) && sameNumber(row.number(kMonth), month);
}

}  // namespace

CarryPlan planCarryForward(AccountingModule& module, const std::string& yearText, const std::string& monthText) {
    CarryPlan plan;
    const auto year = wholeNumber(yearText);
    const auto month = wholeNumber(monthText);
    // A month of 13 gets the same message as an empty box; a whole year out of range has its own
    // message below.
    if (!year || !month || *month < 1 || *month > 12) {
        plan.result = RuleResult::failure(kCarryPeriodMissing);
        return plan;
    }
    if (*year < 1 || *year > 9999) {
        plan.result = RuleResult::failure(kCarryYearWrong);
        return plan;
    }
    plan.year = *year;
    plan.month = *month;
    std::string error;
    const LedgerBooks books = loadLedgerBooks(module.session, module.ctx, plan.year, &error);
    if (!books.loaded) {
        plan.result = RuleResult::failure(error.empty() ? std::string(kCarryFailed) : error);
        return plan;
    }
    std::vector<AccountBalanceRow> general;
    std::vector<DetailBalanceRow> detail;
    // For month 6 the lines of months 1 to 6 count. A line without a detail name still feeds the
    // general sum, but gives no detail row.
    for (const VoucherLine& l : books.lines) {
        if (l.month > plan.month) continue;
        if (!l.firstLevel.empty()) general.push_back(generalRowOf(l));
        if (!l.detail.empty()) detail.push_back(detailRowOf(l));
    }
    // Asked after the loop, so that lines cut short by a read error are not summed as if they were
    // the whole year.
    if (!books.lines.error().empty()) {
        plan.result = RuleResult::failure(books.lines.error());
        return plan;
    }
    // Opening rows go behind the voucher lines, so an account with lines in the period takes its
    // direction from the first of them, and from its opening row only when it has none. With
    // direction "真", an opening debit of 100 and lines of debit 30 and credit 50 give debit 130,
    // credit 50, balance 80.
    general.insert(general.end(), books.openingGeneral.begin(), books.openingGeneral.end());
    detail.insert(detail.end(), books.openingDetail.begin(), books.openingDetail.end());
    // Without this check the sums would silently leave out an account with a bad direction, and
    // the period would be written short.
    std::string bad = badDirection(general);
    if (bad.empty()) bad = badDirection(detail);
    if (!bad.empty()) {
        plan.result = RuleResult::failure(kCarryBadDirection + bad);
        return plan;
    }
    plan.general = sumGeneralBalances(general, plan.year, plan.month);
    plan.detail = sumAccountBalances(detail, plan.year, plan.month);

    const int y = plan.year, m = plan.month;
    auto match = [y, m](const rt::Row& row) { return inPeriod(row, y, m); };
    for (const common::TableDef* def : {&accountBalanceTable(), &detailBalanceTable()}) {
        const std::string path = module.path(*def);
        if (!rt::exists(path)) continue;
        rt::TableSession& s = module.session;
        // The tables were read whole just above; one that cannot be read now is refused, not
        // taken for one without rows of the period.
        const int rows = s.open(path, module.password()) ? s.countWhere(match) : -1;
        if (rows < 0) {
            const std::string why = s.lastError();
            s.close(path);
            plan.result = RuleResult::failure(common::saysDamaged(why) ? common::damagedTableMessage(path) : why);
            return plan;
        }
        if (rows > 0) plan.periodHasRows = true;
        s.close(path);
    }
    // An empty result is refused only when it would wipe existing rows; with no rows on either
    // side the plan succeeds and has nothing to append.
    if (plan.periodHasRows && plan.general.empty() && plan.detail.empty()) {
        plan.result = RuleResult::failure(kCarryNothing);
        return plan;
    }
    plan.result = RuleResult::success();
    return plan;
}

RuleResult carryBalancesForward(AccountingModule& module, const CarryPlan& plan, const CarryFault& beforeAppend) {
    if (!plan.result.ok) return plan.result;
    const std::string bb = module.path(accountBalanceTable());
    const std::string mxbb = module.path(detailBalanceTable());
    for (const common::TableDef* def : {&accountBalanceTable(), &detailBalanceTable()})
        if (!ensureBalanceTable(module, *def)) return RuleResult::failure(kCarryFailed);
    // Everything up to the end of the copying can fail without harm to the period's rows, as the
    // first delete comes later, inside the transaction.
    const std::string backup = module.ctx.acctFolder + "\\" + kCarryBackupFolder;
    if (!rt::createFolder(backup)) return RuleResult::failure(kCarryFailed);
    for (const common::TableDef* def : {&accountBalanceTable(), &detailBalanceTable()})
        if (!rt::copyTableFiles(module.path(*def), def->pathIn(backup))) return RuleResult::failure(kCarryFailed);

    rt::TableSession& s = module.session;
    const std::string pw = module.password();
    const int y = plan.year, m = plan.month;
    auto match = [y, m](const rt::Row& row) { return inPeriod(row, y, m); };
    bool ok = false;
    {
        // The inner block ends the transaction object's life before the tables are closed below.
        rt::TableTransaction tx = s.transaction({bb, mxbb}, pw);
        if (tx.active()) {
            // deleteWhere, pack and append name no table and work on the one opened last, so each
            // open selects the target. Zero deleted rows is fine for a new period; only a negative
            // count is a failure.
            ok = s.open(bb, pw) && s.deleteWhere(match) >= 0 && s.pack() && s.open(mxbb, pw) &&
                 s.deleteWhere(match) >= 0 && s.pack();
            if (ok && beforeAppend) ok = beforeAppend();
            if (ok) {
                // The detail table was opened last, so the general one is selected again before
                // its rows are appended.
                ok = s.open(bb, pw);
                for (size_t i = 0; ok && i < plan.general.size(); ++i)
                    ok = s.append(common::RecordCodec<AccountBalanceRow>::values(plan.general[i]));
            }
            if (ok) {
                ok = s.open(mxbb, pw);
                for (size_t i = 0; ok && i < plan.detail.size(); ++i)
                    ok = s.append(common::RecordCodec<DetailBalanceRow>::values(plan.detail[i]));
            }
            if (ok) ok = tx.commit();
            // Also reached when the commit itself fails, not only after a failed delete or append.
            if (!ok) tx.rollback();
        }
    }
    s.close(bb);
    s.close(mxbb);
    return ok ? RuleResult::success().notify(kCarryDone) : RuleResult::failure(kCarryFailed);
}

}  // namespace accounting
