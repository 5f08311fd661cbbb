#pragma once
// The payroll statistics over the saved salary sheets of a period: every account set's earnings,
// deductions and net pay ("总体累计"), one set month by month ("单帐套累计") and one employee of a
// set month by month ("单人累计"). Amounts are summed in whole 分, so a year of months adds up to
// the cent. A sheet belongs to the period when its year × 12 + month lies between the start's and
// the end's; the month rows come one per (year, month), in date order.

#include <optional>
#include <string>
#include <vector>

#include "common/core/money.h"
#include "common/core/rule_result.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/tables.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kStatsCaption = "工资统计";
inline constexpr const char* kAccumulationButton = "总体累计";
inline constexpr const char* kSetStatsButton = "单帐套累计";
inline constexpr const char* kEmployeeStatsButton = "单人累计";
inline constexpr const char* kStatsPrintButton = "打印";
inline constexpr const char* kChooseStatsSet = "请选择统计帐套";
inline constexpr const char* kChooseStatsEmployee = "请选择一个职工姓名";
inline constexpr const char* kStatsTotalsLabel = "累计";
inline constexpr const char* kStatsMonthHeading = "月份";
inline constexpr const char* kStatsNetHeading = "合计";
inline constexpr const char* kStatsEarningsHeading = "应发项目";
inline constexpr const char* kStatsDeductionsHeading = "应扣项目";
// The four headings of "总体累计".
inline constexpr const char* kAccumulationHeadings[] = {"帐套名称", "应发工资", "应扣工资", "合计"};
inline constexpr const char* kAccumulationTitle = "工资累计表";
inline constexpr const char* kSetStatsTitle = "统计表";
inline constexpr const char* kEmployeeStatsTitle = "工资表";

// The months a statistic covers, from the year and month of its two dates.
struct StatsPeriod {
    int fromKey = 0, toKey = 0;  // year × 12 + month
    static StatsPeriod of(const rt::DateTime& start, const rt::DateTime& end);
    bool contains(int year, int month) const;
    // Whether start and end lie in the same year: the month rows are then labelled by month alone.
    bool oneYear() const;
};

enum class StatsKind { Accumulation, Set, Employee };

// One result row: its label (a set name or a month) and its amounts.
struct StatsLine {
    std::string label;
    std::vector<common::Fen> values;
};

// What the statistics grid shows.
struct PayrollStatistic {
    StatsKind kind = StatsKind::Accumulation;
    // The set's columns for the two month statistics (earnings first); empty for "总体累计".
    std::vector<std::string> earningTitles, deductionTitles;
    std::vector<StatsLine> lines;
    StatsLine totals;  // "累计": the column sums of the lines
    std::string printTitle;

    // Values per line: 3 for "总体累计"; the set's items and the line total for the others.
    int valueCount() const;
};

// "总体累计": one line per set name found on the period's sheets, in text order of the name (sets
// deleted since included): the sum of 应发, of 应扣, and their difference.
common::RuleResult buildAccumulationTable(rt::TableSession& session, const PayrollContext& ctx,
                                          const rt::DateTime& start, const rt::DateTime& end,
                                          PayrollStatistic& out);
// "单帐套累计": one line per month of the period holding a sheet of the set with cells: that
// sheet's 累计 line, by position under the set's present columns.
common::RuleResult buildSetStatistics(rt::TableSession& session, const PayrollContext& ctx,
                                      const rt::DateTime& start, const rt::DateTime& end,
                                      const std::optional<std::string>& setName, PayrollStatistic& out);
// "单人累计": one line per month of the period holding a sheet of the set: the first line of the
// employee on it, or zeros where the employee is missing. The employee is checked before the set.
common::RuleResult buildEmployeeStatistics(rt::TableSession& session, const PayrollContext& ctx,
                                           const rt::DateTime& start, const rt::DateTime& end,
                                           const std::optional<std::string>& setName,
                                           const std::optional<std::string>& employee, PayrollStatistic& out);

// The 姓名 of every employee of the roster, in record order; empty when the roster is missing, and
// empty with the table layer's error text in *error when it cannot be read.
std::vector<std::string> rosterNames(rt::TableSession& session, const PayrollContext& ctx, std::string* error = nullptr);

}  // namespace payroll
