/*
 * Lays out, loads and stores the opening amounts of one period, per first-level account and per
 * detail account or column. The mode picks the store: CarryIn works on separate balance tables,
 * while YearToDate works on lines of the voucher store, where ordinary voucher lines also live and
 * every condition must test for an opening line. The open functions run before amounts are added,
 * because they fill the grid and lists and, in CarryIn, create the balance table. Writers look a
 * record up by its key and overwrite it, or append when there is none. Amounts pass to and from
 * the caller as text and become doubles only for sums and comparisons.
 */
#include "accounting/core/opening_balances.h"

#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "accounting/core/chart_rules.h"
#include "accounting/core/tables.h"
#include "common/core/money.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"
#include "runtime/data/text_set.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// The direction is stored as one of these two texts. With the first a balance is debit minus
// credit, with the second credit minus debit.
constexpr const char* kAssetDirection = "真";
constexpr const char* kLiabilityDirection = "假";

// Positions of the voucher-line fields an opening line gives.
enum VoucherPos : int {
    // Positions count from 1, so openingLine subtracts 1 to index its vector. kPzBalance is the
    // highest and therefore also gives that vector its length.
    kPzYear = 1, kPzMonth = 2, kPzNumber = 4, kPzColumnKind = 6, kPzSummary = 7, kPzFirstLevel = 8,
    kPzOwner = 9, kPzDetail = 10, kPzDebit = 11, kPzCredit = 12, kPzDirection = 13, kPzBalance = 21,
};

double num(const std::string& text) { return rt::textToNumber(text); }

// Hands every row of a table of the books that may be missing to take. The failure the user is
// told when the table is there but cannot be read: its accounts or lines are not none.
std::optional<RuleResult> walkBooksTable(AccountingModule& module, const std::string& path,
                                         const std::vector<std::string>& fields,
                                         const std::function<void(const rt::Row&)>& take) {
    rt::TableSession s;
    std::string error;
    // nullopt means the walk succeeded, so callers can write "if (auto failed = ...)" and pass the
    // failure on.
    if (common::walkTableIfAny(s, path, module.password(), fields, take, &error)) return std::nullopt;
    return RuleResult::failure(error, NoticeIcon::Error);
}

// The refusal for an amount box that holds no amount; nullopt when all three do (empty is 0).
std::optional<common::RuleResult> amountRefusal(const std::string& debit, const std::string& credit,
                                                const std::string& balance) {
    // The pairs hold pointers to the parameters, so no text is copied. The boxes are read in this
    // order and the first unreadable one names itself in the refusal.
    for (const auto& [text, box] : {std::pair{&debit, "借方金额"}, std::pair{&credit, "贷方金额"}, std::pair{&balance, "余额"}})
        if (const auto read = common::readMoneyBox(*text, box); !read) return common::RuleResult::failure(read.refusal);
    return std::nullopt;
}
std::string text(double x) { return rt::numberText(x); }

// The period's two texts as numbers, converted once so that each row test is a plain comparison.
struct PeriodNumbers {
    double year, month;
    // Year and month must both agree within the tolerance, as the fields are read as doubles.
    bool matches(const rt::Row& row) const {
        return std::fabs(row.number(kYear) - year) <= kAmountTolerance && std::fabs(row.number(kMonth) - month) <= kAmountTolerance;
    }
};
PeriodNumbers numbers(const OpeningPeriod& p) { return {num(p.year), num(p.month)}; }

// Both marks are needed: number 0 with another summary, or the summary on a numbered voucher, is
// not an opening line.
bool isOpeningLine(const rt::Row& row) {
    return std::fabs(row.number(kVoucherNumber)) <= kAmountTolerance && row.text(kVoucherSummary) == kOpeningSummary;
}

// The detail flag matters only in CarryIn, which keeps two tables; in YearToDate both kinds of
// line share one store. Callers turn mode None away first, so the empty path is not reached from
// them.
std::string sourcePath(AccountingModule& module, OpeningMode mode, bool detail) {
    if (mode == OpeningMode::CarryIn) return module.path(detail ? detailBalanceTable() : accountBalanceTable());
    if (mode == OpeningMode::YearToDate) return module.ctx.voucherStorePath;
    return {};
}

// The 21 leading values of an opening line of the voucher store; nullopt where none is given.
std::vector<std::optional<rt::Value>> openingLine(const PeriodNumbers& p, const std::string& account,
                                                  const std::string& detail, double debit, double credit,
                                                  const std::string& direction, std::optional<double> balance) {
    // Position n sits at index n - 1: the debit, position 11, goes to v[10]. Positions not set
    // below stay nullopt.
    std::vector<std::optional<rt::Value>> v(kPzBalance);
    v[kPzYear - 1] = rt::Value(static_cast<int>(p.year));
    v[kPzMonth - 1] = rt::Value(static_cast<int>(p.month));
    v[kPzNumber - 1] = rt::Value(0);
    v[kPzColumnKind - 1] = rt::Value(kLiabilityDirection);
    v[kPzSummary - 1] = rt::Value(kOpeningSummary);
    v[kPzFirstLevel - 1] = rt::Value(account);
    v[kPzOwner - 1] = rt::Value(account);
    // A first-level line leaves this position unset. The lookups of first-level lines rely on the
    // empty detail field, so nothing else may be put here.
    if (!detail.empty()) v[kPzDetail - 1] = rt::Value(detail);
    v[kPzDebit - 1] = rt::Value(debit);
    v[kPzCredit - 1] = rt::Value(credit);
    v[kPzDirection - 1] = rt::Value(direction);
    // Seeding a zero row passes no balance, while a save passes the checked one.
    if (balance) v[kPzBalance - 1] = rt::Value(*balance);
    return v;
}

// An append needs a value at every position, so a gap becomes a default value instead of being
// dropped, which would shift the later values to wrong fields.
std::vector<rt::Value> asAppend(const std::vector<std::optional<rt::Value>>& v) {
    std::vector<rt::Value> out;
    for (const auto& x : v) out.push_back(x.value_or(rt::Value()));
    return out;
}

// Overwrites the first record the condition finds, or appends the values: at most one record per key.
bool writeOnce(rt::TableSession& s, const rt::ConditionRoutine& same, const std::vector<std::optional<rt::Value>>& v) {
    // The overwrite acts on the record findFirst has just found, so no other call on the session
    // may come between the two.
    if (s.findFirst(same)) return s.overwrite(v);
    return s.append(asAppend(v));
}

}  // namespace

bool ensureBalanceTable(AccountingModule& module, const common::TableDef& def) {
    const std::string path = module.path(def);
    // Only the existence of the file is tested; the table is not opened here.
    if (rt::exists(path)) return true;
    rt::TableSession s;
    // The order is fixed: the table is created, then opened, and the password is set on the open
    // session. A failed step returns false and skips the later ones.
    if (!s.createTable(path, def.fields) || !s.open(path, "")) return false;
    return s.setPassword(module.password());
}

OpeningPeriod presetOpeningPeriod(OpeningMode mode, const rt::DateTime& today) {
    if (mode == OpeningMode::CarryIn) return {std::to_string(today.year - 1), "12"};
    if (mode == OpeningMode::YearToDate) {
        // January has no earlier month in its own year: a day in January 2025 gives 2024 and 12,
        // one in May 2025 gives 2025 and 4.
        if (today.month <= 1) return {std::to_string(today.year - 1), "12"};
        return {std::to_string(today.year), std::to_string(today.month - 1)};
    }
    return {};
}

// ---- First-level accounts ----------------------------------------------------------------------

RuleResult openFirstLevelBalances(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                                  OpeningGrid& grid) {
    // The grid is emptied before any check, so a refusal or mode None leaves no rows of an earlier
    // period on show.
    grid = {};
    if (period.year.empty() || period.month.empty()) return RuleResult::failure("请填写会计年度");
    if (mode == OpeningMode::None) return RuleResult::success();
    if (mode == OpeningMode::CarryIn) ensureBalanceTable(module, accountBalanceTable());

    // Accounts opened per detail account or column get their year-to-date lines on the detail tab.
    rt::TextSet perDetail;
    // In CarryIn the set stays empty, so no first-level account is held back for having details.
    if (mode == OpeningMode::YearToDate) {
        for (const common::TableDef* table : {&detailAccountTable(), &columnAccountTable()})
            if (auto failed = walkBooksTable(module, module.path(*table), {kFirstLevel},
                                             [&](const rt::Row& row) { perDetail.add(row.text(kFirstLevel)); }))
                return *failed;
    }
    // The table mixes both directions, so accounts are first sorted into two lists, each in table
    // order. Index 0 is the asset half and 1 the other, matching the values of OpeningSide.
    std::array<std::vector<std::string>, 2> halves;
    if (auto failed = walkBooksTable(module, module.path(firstLevelAccountTable()), {kFirstLevel, kDirection},
                                     [&](const rt::Row& row) {
                                         const std::string name = row.text(kFirstLevel);
                                         if (name.empty() || perDetail.contains(name)) return;
                                         // Every direction text other than the asset one puts the
                                         // account into the second half.
                                         halves[row.text(kDirection) == kAssetDirection ? 0 : 1].push_back(name);
                                     }))
        return *failed;
    // The longer half sets the row count. With 5 asset accounts and 3 others there are 5 rows, and
    // the second half of the last two keeps an empty account name, which later code takes as "no
    // account here".
    grid.rows.resize(std::max(halves[0].size(), halves[1].size()));
    for (size_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < halves[side].size(); ++i) grid.rows[i][side].account = halves[side][i];
    grid.totals[0].account = "资产合计";
    grid.totals[1].account = "负债权益合计";

    // Indexed by side, then debit, credit, balance.
    std::array<std::array<double, 3>, 2> sums{};
    const PeriodNumbers p = numbers(period);
    const std::string source = sourcePath(module, mode, false);
    {
        // The first record of each account in table order gives its amounts.
        std::unordered_map<std::string, std::optional<std::array<double, 3>>> firstOf;
        // One walk over the source collects the amounts of all accounts, instead of one search per
        // account.
        if (auto failed = walkBooksTable(module, source, {kFirstLevel, kDebit, kCredit, kBalance}, [&](const rt::Row& row) {
                if (!p.matches(row)) return;
                // The voucher store also holds ordinary vouchers and the opening lines of detail
                // accounts; neither may count as a first-level amount.
                if (mode == OpeningMode::YearToDate && (!isOpeningLine(row) || !row.text(kDetail).empty())) return;
                // The lookup creates an empty slot for a new account and only an empty slot is
                // filled, so a second record of the same account and period is passed over.
                auto& slot = firstOf[row.text(kFirstLevel)];
                if (!slot) slot = std::array<double, 3>{row.number(kDebit), row.number(kCredit), row.number(kBalance)};
            })) {
            // The account names are already laid out at this point. They are taken back, since
            // accounts without amounts would look like a period with nothing entered.
            grid = {};
            return *failed;
        }
        for (auto& r : grid.rows)
            for (size_t side = 0; side < 2; ++side) {
                OpeningCells& c = r[side];
                if (c.account.empty()) continue;
                auto it = firstOf.find(c.account);
                // An account without a record keeps empty amount texts and adds nothing to the
                // totals.
                if (it == firstOf.end() || !it->second) continue;
                const auto& a = *it->second;
                c.debit = text(a[0]);
                c.credit = text(a[1]);
                c.balance = text(a[2]);
                // The sums use the stored numbers, not the formatted texts.
                for (int k = 0; k < 3; ++k) sums[side][k] += a[k];
            }
    }
    for (size_t side = 0; side < 2; ++side) {
        grid.totals[side].debit = text(sums[side][0]);
        grid.totals[side].credit = text(sums[side][1]);
        grid.totals[side].balance = text(sums[side][2]);
    }
    return RuleResult::success();
}

std::string openingBalanceText(OpeningSide side, const std::string& debit, const std::string& credit) {
    // Debit 100 and credit 30 give 70 on the asset side and -70 on the liability side.
    const double b = side == OpeningSide::Asset ? num(debit) - num(credit) : num(credit) - num(debit);
    return text(b);
}

// All refusals come before the write, and the grid changes only after the write has succeeded.
RuleResult addOpeningAmounts(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period, OpeningSide side,
                             OpeningGrid& grid, int row, const std::string& debit, const std::string& credit,
                             const std::string& balance) {
    if (mode == OpeningMode::None) return RuleResult::failure("请选择会计时间");
    if (period.year.empty() || period.month.empty()) return RuleResult::failure("请填写上年12月余额时间");
    // The enum value doubles as the index of the half: Asset 0, Liability 1.
    const size_t half = static_cast<size_t>(side);
    // The header, the totals row and a row below the shorter half hold no account of the side.
    if (row < 0 || row >= static_cast<int>(grid.rows.size()) || grid.rows[row][half].account.empty())
        return RuleResult::failure("请选择科目名称");
    if (auto refusal = amountRefusal(debit, credit, balance)) return *refusal;
    const double d = num(debit), c = num(credit), b = num(balance);
    // The balance box must agree with the other two: an asset with debit 100 and credit 30 needs
    // 70. The tolerance absorbs rounding of the doubles.
    const double expected = side == OpeningSide::Asset ? d - c : c - d;
    if (std::fabs(expected - b) > kAmountTolerance) return RuleResult::failure("借贷余不相等，请修改");
    const std::string source = sourcePath(module, mode, false);
    if (!rt::exists(source)) return RuleResult::failure("请点击打开按钮以创建数据库");

    // A reference into the grid: the row conditions below read the account name through it, and
    // the final assignments change the grid itself.
    OpeningCells& cells = grid.rows[row][half];
    const std::string direction = side == OpeningSide::Asset ? kAssetDirection : kLiabilityDirection;
    const PeriodNumbers p = numbers(period);
    rt::TableSession s;
    bool ok = s.open(source, module.password());
    if (ok && mode == OpeningMode::CarryIn) {
        // The values follow the field order of the table: year, month, account, debit, credit,
        // balance, direction. Year, month and account are the key, so saving again replaces the
        // record.
        ok = writeOnce(s,
                       [&](const rt::Row& r) { return p.matches(r) && r.text(kFirstLevel) == cells.account; },
                       {rt::Value(static_cast<int>(p.year)), rt::Value(static_cast<int>(p.month)),
                        rt::Value(cells.account), rt::Value(d), rt::Value(c), rt::Value(b), rt::Value(direction)});
    } else if (ok) {
        // A detail opening line of the same account shares 号 and 摘要; only the empty 明细科目 tells them apart.
        ok = writeOnce(s,
                       [&](const rt::Row& r) {
                           return p.matches(r) && r.text(kFirstLevel) == cells.account && isOpeningLine(r) &&
                                  r.text(kDetail).empty();
                       },
                       openingLine(p, cells.account, "", d, c, direction, b));
    }
    if (!ok) return RuleResult::failure("添加失败", NoticeIcon::Error);

    // The totals follow the changed row without a new sum.
    OpeningCells& total = grid.totals[half];
    // The old cell amount is taken out and the new one put in: a total of 500 with a cell going
    // from 100 to 150 becomes 550. This must run before the cells are assigned, as they still hold
    // the old amounts.
    total.debit = text(num(total.debit) - num(cells.debit) + d);
    total.credit = text(num(total.credit) - num(cells.credit) + c);
    total.balance = text(num(total.balance) - num(cells.balance) + b);
    // The cells keep the texts as typed, not reformatted.
    cells.debit = debit;
    cells.credit = credit;
    cells.balance = balance;
    return RuleResult::success();
}

RuleResult resetOpeningAmounts(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period) {
    if (mode == OpeningMode::None) return RuleResult::failure("请选择打开余额的会计时间");
    const PeriodNumbers p = numbers(period);
    rt::TableSession s;
    if (!s.open(sourcePath(module, mode, false), module.password())) return RuleResult::failure("删除失败", NoticeIcon::Error);
    rt::TableBatch batch = s.batch();
    // Each step runs only if the one before succeeded, and commit comes last. deleteWhere reports
    // failure as a negative number, so a period with no stored amounts, count 0, still succeeds.
    const bool ok = batch.active() &&
                    s.deleteWhere([&](const rt::Row& r) {
                        if (!p.matches(r)) return false;
                        // In the voucher store the detail opening lines of the same period stay;
                        // only those with an empty detail field go.
                        return mode == OpeningMode::CarryIn || (isOpeningLine(r) && r.text(kDetail).empty());
                    }) >= 0 &&
                    s.pack() && batch.commit();
    return ok ? RuleResult::success() : RuleResult::failure("删除失败", NoticeIcon::Error);
}

// ---- Detail accounts and columns ---------------------------------------------------------------

RuleResult openDetailBalanceAccounts(AccountingModule& module, OpeningMode mode,
                                     std::vector<DetailOpeningAccount>& accounts) {
    if (mode == OpeningMode::None) return RuleResult::failure("请选择设置数据类型");
    accounts.clear();
    if (mode == OpeningMode::CarryIn) ensureBalanceTable(module, detailBalanceTable());
    // One set spans both tables and add is true only for a new name. An account with both details
    // and columns is therefore listed once, with the direction from the detail table.
    rt::TextSet seen;
    for (const common::TableDef* table : {&detailAccountTable(), &columnAccountTable()})
        if (auto failed = walkBooksTable(module, module.path(*table), {kFirstLevel, kDirection}, [&](const rt::Row& row) {
                const std::string name = row.text(kFirstLevel);
                if (seen.add(name)) accounts.push_back({name, row.text(kDirection)});
            })) {
            // The first table may already have filled the list when the second fails, so a partial
            // list is dropped.
            accounts.clear();
            return *failed;
        }
    return RuleResult::success();
}

RuleResult loadDetailBalances(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                              const DetailOpeningAccount& account, std::vector<DetailOpeningRow>& rows) {
    rows.clear();
    if (period.year.empty() || period.month.empty()) return RuleResult::failure("请填写会计期间");
    if (mode == OpeningMode::None) return RuleResult::success();
    if (mode == OpeningMode::CarryIn) ensureBalanceTable(module, detailBalanceTable());
    const PeriodNumbers p = numbers(period);
    const std::string source = sourcePath(module, mode, true);
    // Mirror image of the first-level test: in the voucher store the detail field must be filled
    // here, so the two tabs never pick up each other's lines.
    auto ofPeriod = [&](const rt::Row& r) {
        if (!p.matches(r) || r.text(kFirstLevel) != account.account) return false;
        return mode == OpeningMode::CarryIn || (isOpeningLine(r) && !r.text(kDetail).empty());
    };
    // A store that cannot be read is no period without rows, which gets zero rows written below.
    if (auto failed = walkBooksTable(module, source, {kFirstLevel, kDetail, kDebit, kCredit, kBalance},
                                     [&](const rt::Row& r) {
                                         if (ofPeriod(r))
                                             rows.push_back({r.text(kDetail), text(r.number(kDebit)),
                                                             text(r.number(kCredit)), text(r.number(kBalance))});
                                     })) {
        // Rows read before the failure are dropped, so the caller does not see half a period.
        rows.clear();
        return *failed;
    }
    // Seeding happens only when nothing is stored, so amounts already entered are never reset to
    // zero.
    if (!rows.empty()) return RuleResult::success();

    // A period without rows gets a zero row per detail account, or else per column.
    for (const common::TableDef* table : {&detailAccountTable(), &columnAccountTable()}) {
        if (auto failed = walkBooksTable(module, module.path(*table), {kFirstLevel, kDetail}, [&](const rt::Row& r) {
                if (r.text(kFirstLevel) == account.account) rows.push_back({r.text(kDetail), "0", "0", "0"});
            })) {
            rows.clear();
            return *failed;
        }
        // The column table is consulted only if the detail table gave no row for this account.
        if (!rows.empty()) break;
    }
    // An account with neither details nor columns is no failure, and nothing is written for it.
    if (rows.empty()) return RuleResult::success();
    rt::TableSession s;
    bool ok = s.open(source, module.password());
    // The batch is declared before the open is known to have worked and stays unset if it failed;
    // the combined ok flag then skips the loop and the commit.
    rt::TableBatch batch;
    if (ok) batch = s.batch();
    ok = ok && batch.active();
    // All rows go into one batch and the first failed append ends the loop, so commit is reached
    // only with every row appended.
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        if (mode == OpeningMode::CarryIn)
            ok = s.append({rt::Value(static_cast<int>(p.year)), rt::Value(static_cast<int>(p.month)),
                           rt::Value(account.account), rt::Value(rows[i].detail), rt::Value(0.0), rt::Value(0.0),
                           rt::Value(0.0), rt::Value(account.direction)});
        else
            ok = s.append(asAppend(openingLine(p, account.account, rows[i].detail, 0, 0, account.direction, {})));
    }
    ok = ok && batch.commit();
    if (!ok) {
        // The rows were built before the write. They are cleared so that the caller does not show
        // rows that were not stored.
        rows.clear();
        return RuleResult::failure("添加失败", NoticeIcon::Error);
    }
    return RuleResult::success();
}

// Debit 20 and credit 50 give -30 for the asset direction and 30 for the liability one. Another
// direction text has no sign rule and gives an empty text.
std::string detailBalanceText(const std::string& direction, const std::string& debit, const std::string& credit) {
    if (direction == kAssetDirection) return text(num(debit) - num(credit));
    if (direction == kLiabilityDirection) return text(num(credit) - num(debit));
    return {};
}

// Balances are added with their signs, and an empty list gives the text of 0.
std::string sumDetailBalances(const std::vector<DetailOpeningRow>& rows) {
    double sum = 0;
    for (const auto& r : rows) sum += num(r.balance);
    return text(sum);
}

RuleResult saveDetailBalance(AccountingModule& module, OpeningMode mode, const OpeningPeriod& period,
                             const std::string& account, const std::string& detail, const std::string& direction,
                             const std::string& debit, const std::string& credit, const std::string& balance) {
    // The direction decides the sign of the expected balance below, so it must be one of the two
    // known texts.
    if (direction != kAssetDirection && direction != kLiabilityDirection) return RuleResult::failure("请选择科目方向");
    if (period.year.empty() || period.month.empty()) return RuleResult::failure("请填写上年（月）余额时间");
    if (account.empty()) return RuleResult::failure("请选择总账科目名称");
    if (detail.empty()) return RuleResult::failure("请选择明细科目名称");
    if (auto refusal = amountRefusal(debit, credit, balance)) return *refusal;
    const double d = num(debit), c = num(credit), b = num(balance);
    const double expected = direction == kAssetDirection ? d - c : c - d;
    if (std::fabs(expected - b) > kAmountTolerance) return RuleResult::failure("数据填列错误");
    // Without a mode there is no table to write to; the lists are empty then anyway.
    if (mode == OpeningMode::None) return RuleResult{false, {}};
    if (mode == OpeningMode::CarryIn) ensureBalanceTable(module, detailBalanceTable());
    const PeriodNumbers p = numbers(period);
    rt::TableSession s;
    bool ok = s.open(sourcePath(module, mode, true), module.password());
    // The key is period, account and detail. In the voucher store the opening-line test is vital:
    // without it an ordinary voucher line of that month and detail could be overwritten. As detail
    // is not empty here, a first-level line cannot match.
    auto same = [&](const rt::Row& r) {
        if (!p.matches(r) || r.text(kFirstLevel) != account || r.text(kDetail) != detail) return false;
        return mode == OpeningMode::CarryIn || isOpeningLine(r);
    };
    // Same field order as the first-level table, with the detail name added after the account.
    if (ok && mode == OpeningMode::CarryIn)
        ok = writeOnce(s, same,
                       {rt::Value(static_cast<int>(p.year)), rt::Value(static_cast<int>(p.month)), rt::Value(account),
                        rt::Value(detail), rt::Value(d), rt::Value(c), rt::Value(b), rt::Value(direction)});
    else if (ok)
        ok = writeOnce(s, same, openingLine(p, account, detail, d, c, direction, b));
    return ok ? RuleResult::success() : RuleResult::failure("添加失败", NoticeIcon::Error);
}

}  // namespace accounting
