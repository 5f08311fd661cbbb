/*
 * Builds the payroll statistics from saved salary sheets: sums per account set, or month by month
 * for one set or one employee. Each build resets its output, picks the sheets whose month lies in
 * the period, turns their texts into amounts, and ends with a totals line and a print title. The
 * two monthly statistics share one builder, which reads the set's present columns first because
 * their number fixes the width of every row. A failed read returns its error at once, leaving the
 * output incomplete.
 */
#include "payroll/core/payroll_statistics.h"

#include <cmath>
#include <map>
#include <utility>

#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "hr/hr.h"
#include "payroll/core/employee_filter.h"
#include "payroll/core/salary_sheet.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace payroll {

namespace {

// Numbers the months without gaps, so a period can be compared across a year's end: December 2024
// gives 24300 and January 2025 gives 24301.
int periodKey(int year, int month) { return year * 12 + month; }

// A stored 年 or 月 as a whole number; a text that is no number counts as 0.
int storedNumber(const std::string& text) {
    return static_cast<int>(std::lround(rt::textToNumber(common::trimSpaces(text))));
}

std::string periodTitle(const rt::DateTime& start, const rt::DateTime& end, const std::string& what) {
    return rt::dateText(start) + "-" + rt::dateText(end) + what;
}

// Every saved sheet of the period, optionally of one set only, in table order.
common::RuleResult periodSheets(rt::TableSession& session, const PayrollContext& ctx, const StatsPeriod& period,
                                const std::string* setName, std::vector<SalarySheetRecord>& out) {
    out.clear();
    SalarySheetStore store(session, ctx.sheetsPath(), ctx.tablePassword);
    // A null setName means the sheets of every set. The store answers nullopt for a failed read,
    // which is kept apart from a list with no sheets.
    std::optional<std::vector<SalarySheetRecord>> all = setName ? store.listOfSet(*setName) : store.listAll();
    if (!all) return common::RuleResult::failure(store.lastError(), common::NoticeIcon::Error);
    for (SalarySheetRecord& r : *all) {
        // Sheets are moved out of the list, which is not used again. A year or month that is no
        // number counts as 0 in the key.
        if (period.contains(storedNumber(r.year), storedNumber(r.month))) out.push_back(std::move(r));
    }
    return common::RuleResult::success();
}

// One month's values before the months are merged.
struct MonthValues {
    // The numbers form the merge key, while monthText keeps the month as stored for use as a
    // label. The values must hold exactly as many entries as the statistic has, because the merge
    // indexes them without a bounds check.
    int year = 0, month = 0;
    std::string monthText;
    std::vector<common::Fen> values;
};

// Cell k of a value line goes to value k, whatever the sheet's own captions were; cells past the
// values the set has now are dropped.
std::vector<common::Fen> lineValues(const std::vector<std::string>& cells, std::size_t count) {
    std::vector<common::Fen> values(count, 0);
    // With 5 values wanted, a line of 3 cells leaves the last two at 0; with 3 wanted, a line of 5
    // cells loses its last two.
    for (std::size_t k = 0; k < cells.size() && k < count; ++k) values[k] = amountOfText(cells[k]);
    return values;
}

// One row per (year, month) in date order, each the sum of that month's sheets.
std::vector<StatsLine> mergeMonths(const std::vector<MonthValues>& months, std::size_t count, bool oneYear) {
    // The map orders its keys, so rows come out by date even when the sheets were saved in another
    // order.
    std::map<int, std::pair<std::string, std::vector<common::Fen>>> byMonth;
    for (const MonthValues& m : months) {
        auto [it, added] = byMonth.try_emplace(periodKey(m.year, m.month));
        if (added) {
            // The first sheet met for a month gives the row its label. Within one year the stored
            // month text is enough; across years the label needs the year, or two Marches would
            // look alike.
            it->second.first = oneYear ? m.monthText
                                       : std::to_string(m.year) + "年" + std::to_string(m.month) + "月";
            it->second.second.assign(count, 0);
        }
        for (std::size_t k = 0; k < count; ++k) it->second.second[k] += m.values[k];
    }
    std::vector<StatsLine> lines;
    for (auto& [key, row] : byMonth) lines.push_back({std::move(row.first), std::move(row.second)});
    return lines;
}

// Needs the kind, the titles and the lines in place, because the kind and titles decide how many
// totals there are. Without lines the totals are all zero.
void addTotals(PayrollStatistic& out) {
    out.totals.label = kStatsTotalsLabel;
    out.totals.values.assign(static_cast<std::size_t>(out.valueCount()), 0);
    for (const StatsLine& line : out.lines)
        for (std::size_t k = 0; k < line.values.size() && k < out.totals.values.size(); ++k)
            out.totals.values[k] += line.values[k];
}

// The set's present columns; a set missing from gzzt.edb has none.
common::RuleResult loadSetColumns(rt::TableSession& session, const PayrollContext& ctx, const std::string& setName,
                                  PayrollStatistic& out) {
    PayrollSetStore sets(session, ctx.setsPath(), ctx.tablePassword);
    const std::optional<PayrollSetRecord> set = sets.find(setName);
    // A set that is not found and a table that cannot be read both give no record; only the error
    // text tells them apart.
    if (!set && !sets.lastError().empty())
        return common::RuleResult::failure(sets.lastError(), common::NoticeIcon::Error);
    out.earningTitles = set ? set->earnings : std::vector<std::string>{};
    out.deductionTitles = set ? set->deductions : std::vector<std::string>{};
    return common::RuleResult::success();
}

// Serves both monthly statistics. With zeroWhenMissing set, it follows one employee's line and
// keeps months without one as zeros; otherwise it takes each sheet's last line and skips sheets
// that have none.
common::RuleResult buildMonthStatistics(rt::TableSession& session, const PayrollContext& ctx,
                                        const rt::DateTime& start, const rt::DateTime& end,
                                        const std::string& setName, const std::string& employee,
                                        bool zeroWhenMissing, PayrollStatistic& out) {
    out = {};
    out.kind = zeroWhenMissing ? StatsKind::Employee : StatsKind::Set;
    // Must come before the value count below, which is taken from these titles. For a set no
    // longer found, the count is 1.
    if (auto r = loadSetColumns(session, ctx, setName, out); !r) return r;
    const StatsPeriod period = StatsPeriod::of(start, end);
    std::vector<SalarySheetRecord> sheets;
    if (auto r = periodSheets(session, ctx, period, &setName, sheets); !r) return r;
    const auto count = static_cast<std::size_t>(out.valueCount());
    std::vector<MonthValues> months;
    for (const SalarySheetRecord& sheet : sheets) {
        MonthValues m{storedNumber(sheet.year), storedNumber(sheet.month), sheet.month, {}};
        const common::TextGrid lines = common::textToGrid2D(sheet.body, common::kMatrixRowSeparator,
                                                            common::kMatrixCellSeparator);
        const std::vector<std::string>* line = nullptr;
        // A sheet saved without any line (no body at all) has no cells.
        if (!common::trimSpaces(sheet.body).empty() && !lines.empty() && !lines.front().empty()) {
            if (!zeroWhenMissing) {
                line = &lines.back();
            } else {
                // The position of a name in the header is also the position of its line in the
                // body. The first match wins, and a body shorter than the header leaves the
                // employee without a line for that sheet.
                const std::vector<std::string> names = headerNames(sheet.header);
                for (std::size_t p = 0; p < names.size(); ++p)
                    if (names[p] == employee) {
                        if (p < lines.size()) line = &lines[p];
                        break;
                    }
            }
        }
        // An employee absent in March still gets a March row of zeros if the set has a sheet for
        // March; a month without any sheet gets no row in either statistic.
        if (!line && !zeroWhenMissing) continue;
        m.values = line ? lineValues(*line, count) : std::vector<common::Fen>(count, 0);
        months.push_back(std::move(m));
    }
    // Several sheets of the same month, such as two saved for March, end up as one row holding
    // their sum.
    out.lines = mergeMonths(months, count, period.oneYear());
    addTotals(out);
    out.printTitle = periodTitle(start, end, (zeroWhenMissing ? employee : setName) +
                                                 (zeroWhenMissing ? kEmployeeStatsTitle : kSetStatsTitle));
    return common::RuleResult::success();
}

}  // namespace

StatsPeriod StatsPeriod::of(const rt::DateTime& start, const rt::DateTime& end) {
    // Days are ignored: a period from 31 March to 1 April covers both months in full.
    return {periodKey(start.year, start.month), periodKey(end.year, end.month)};
}

bool StatsPeriod::contains(int year, int month) const {
    const int key = periodKey(year, month);
    // Both ends are included; a start month later than the end month matches nothing.
    return key >= fromKey && key <= toKey;
}

// The 1 is taken off because December's key is a multiple of 12: 24300 / 12 would give 2025 for
// December 2024, while 24299 / 12 gives 2024.
bool StatsPeriod::oneYear() const { return (fromKey - 1) / 12 == (toKey - 1) / 12; }

int PayrollStatistic::valueCount() const {
    // An accumulation row holds earnings, deductions and their difference. The monthly kinds have
    // one value per title and one more after them.
    if (kind == StatsKind::Accumulation) return 3;
    return static_cast<int>(earningTitles.size() + deductionTitles.size()) + 1;
}

common::RuleResult buildAccumulationTable(rt::TableSession& session, const PayrollContext& ctx,
                                          const rt::DateTime& start, const rt::DateTime& end,
                                          PayrollStatistic& out) {
    out = {};
    out.kind = StatsKind::Accumulation;
    std::vector<SalarySheetRecord> sheets;
    if (auto r = periodSheets(session, ctx, StatsPeriod::of(start, end), nullptr, sheets); !r) return r;
    std::map<std::string, std::pair<common::Fen, common::Fen>> bySet;
    for (const SalarySheetRecord& s : sheets) {
        // A set met for the first time starts with both sums at zero, and the map lists the sets
        // in the byte order of their names. The amounts come from the sheet's stored totals, not
        // from its body.
        auto& sums = bySet[s.setName];
        sums.first += amountOfText(s.earnings);
        sums.second += amountOfText(s.deductions);
    }
    for (const auto& [name, sums] : bySet)
        out.lines.push_back({name, {sums.first, sums.second, sums.first - sums.second}});
    addTotals(out);
    out.printTitle = periodTitle(start, end, kAccumulationTitle);
    return common::RuleResult::success();
}

common::RuleResult buildSetStatistics(rt::TableSession& session, const PayrollContext& ctx,
                                      const rt::DateTime& start, const rt::DateTime& end,
                                      const std::optional<std::string>& setName, PayrollStatistic& out) {
    if (!setName) return common::RuleResult::failure(kChooseStatsSet);
    return buildMonthStatistics(session, ctx, start, end, *setName, {}, false, out);
}

common::RuleResult buildEmployeeStatistics(rt::TableSession& session, const PayrollContext& ctx,
                                           const rt::DateTime& start, const rt::DateTime& end,
                                           const std::optional<std::string>& setName,
                                           const std::optional<std::string>& employee, PayrollStatistic& out) {
    // The employee is asked for before the set, so that is the message shown when neither was
    // chosen. Only a missing choice is refused; an empty text passes as a name.
    if (!employee) return common::RuleResult::failure(kChooseStatsEmployee);
    if (!setName) return common::RuleResult::failure(kChooseStatsSet);
    return buildMonthStatistics(session, ctx, start, end, *setName, *employee, true, out);
}

std::vector<std::string> rosterNames(rt::TableSession& session, const PayrollContext& ctx, std::string* error) {
    std::vector<std::string> names;
    // Names keep roster order and repeat when two employees share one. After a failed read the
    // list is empty, and the error text, if requested, tells that from an empty roster.
    for (const EmployeePick& p : listEmployees(session, hr::rosterTable().pathIn(ctx.hrFolder), ctx.tablePassword, {}, error))
        names.push_back(p.name);
    return names;
}

}  // namespace payroll
