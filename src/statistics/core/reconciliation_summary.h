#pragma once
// The reconciliation-note summary: the partner reconciliation notes kept with the sales bills
// (item 4 of a kept header's 综合), listed bill by bill for a period, one customer, or both, with
// the total amount. A run copies the chosen headers into lsk\zztj.edb and lists that table; it
// writes nothing else.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/table_def.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace statistics {

inline constexpr const char* kReconciliationLabel = "对账提示汇总";
inline constexpr const char* kReconciliationPrintTitle = "对账提示内容汇总表";
inline constexpr const char* kNoBillData = "尚未建立数据";
inline constexpr const char* kChooseReconciliationMode = "请选择是否指定时间或是否指定客户名称。";
inline constexpr const char* kReconciliationTotal = "合计";
// The customer box's text before a name is chosen.
inline constexpr const char* kDefaultCustomerText = "默认";
inline constexpr int kReconciliationColumns = 5;
// The section of the goods folder's dycc.ini that holds the list's page settings: the one with the
// empty name, where stored settings files keep them.
inline constexpr const char* kReconciliationPrintSection = "";
inline constexpr int kReconciliationAmountColumn = 3;

// lsk\zztj.edb: 日期, 单据号, 单位名, 金额 and 综合 of the kept headers a run chose.
const common::TableDef& reconciliationWorkTable();

struct ReconciliationFilter {
    bool byPeriod = false;    // 是否指定时间
    bool byCustomer = false;  // 是否指定客户
    rt::DateTime start, end;  // only their date parts count
    std::string customer;     // compared exactly
};

// The day of the bill lies from the start day up to, not including, the end day, or is the end
// day: so a start after the end keeps the end day's bills alone.
bool inReconciliationPeriod(const rt::DateTime& billDate, const rt::DateTime& start, const rt::DateTime& end);

// The report title of the mode; nullopt when neither box is ticked.
std::optional<std::string> reconciliationTitle(const ReconciliationFilter& filter);

// The header tables a run reads, in this order: with a period, the sales folder's header table of
// every year from the earlier of the two days' years to the later's; without one, the table the
// window opened on.
std::vector<std::string> reconciliationSources(const std::string& salesFolder, const std::string& openedHeaderPath,
                                               const ReconciliationFilter& filter);

// The five header texts of the list (row 1 of the grid).
std::vector<std::string> reconciliationHeader();
// What 对账提示内容 shows of a 综合: item 4 when it splits at "$" into 5 items or more, else the
// whole text; its lines on one line, blank ones left out, joined by a space. The checkout's note
// starts with a line break when it has no title, and a one-line cell would show only "…" of it.
std::string reconciliationNote(const std::string& summary);

struct ReconciliationSummary {
    common::RuleResult result;  // not ok: neither box ticked, nothing run
    std::string title;          // row 0 of the grid
    std::vector<std::vector<std::string>> rows;  // five cells per bill, in the sources' order
    // The 合计 amount, only when a bill matched.
    std::optional<double> total;
};

// The run behind "统计". A missing year table adds no bill.
ReconciliationSummary summariseReconciliationNotes(rt::TableSession& session, const std::vector<std::string>& sources,
                                                   const std::string& password, const ReconciliationFilter& filter);

// Column widths for a grid width: 12 %, 9 %, 15 %, 6 %, 57 %, truncated.
std::vector<int> reconciliationColumnWidths(int gridWidth);

}  // namespace statistics
