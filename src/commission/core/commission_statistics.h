#pragma once
// The commission statistics: by goods and region (the commission stored on each kept line and bill,
// as entered) and by sales total (a person's sales total paid at the ratio of its tier). Each run
// selects the period's lines once and groups them in memory; the rows come back for the window's
// grid "提成统计表", which lays out its header by the view's layout kind.

#include <string>
#include <vector>

#include "commission/core/period_lines.h"
#include "commission/core/sales_tiers.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace commission {

inline constexpr const char* kAllPersons = "所有提成人";
inline constexpr const char* kStatsWrongPeriod = "时间填列错误，请修改";
inline constexpr const char* kChooseStatsMode = "请选择一个统计方式！";
inline constexpr const char* kChooseStatsMethod = "请选择一种统计方法！";
inline constexpr const char* kChoosePerson = "请选择提成人！";
inline constexpr const char* kStatsPromptTitle = "提示";
inline constexpr const char* kStatsTotalText = "累计";
inline constexpr const char* kStatsLabel = "提成综合统计";
inline constexpr const char* kDetailTitle = "提成统计表";
inline constexpr const char* kSummaryTitle = "提成汇总表";
inline constexpr const char* kStatsPrintSection = "提成统计表";
inline constexpr const char* kStatsPeriodCaption = "统计时间：";

inline constexpr const char* kDetailMode = "明细统计";
inline constexpr const char* kSummaryMode = "汇总统计";
// The method boxes' entries.
const std::vector<std::string>& regionGoodsDetailMethods();   // 按单据统计, 按商品统计
const std::vector<std::string>& regionGoodsSummaryMethods();  // 按商品汇总, 按单位汇总, 按提成人汇总
const std::vector<std::string>& salesTotalMethods();          // 按商品汇总, 按客户汇总, 按提成人汇总
// The method (1-based) that lists every person and takes no person from the box.
inline constexpr int kByPersonMethod = 3;

// ---- Grid layouts ---------------------------------------------------------------------------
// 1 by bill (two header rows, seven columns), 2 by line (six columns), 3 every summary (three).
enum class StatsLayout : int { None = 0, ByBill = 1, ByLine = 2, Summary = 3 };
int headerRowsOf(StatsLayout layout);
int columnsOf(StatsLayout layout);
// The header rows' texts, row by row; an empty text is a cell under a merge.
std::vector<std::vector<std::string>> headerTextsOf(StatsLayout layout, const std::string& caption);
// Column widths: fractions of the grid's width, each cut to whole pixels.
std::vector<int> columnWidthsOf(StatsLayout layout, int gridWidth);

enum class StatsRowStyle { Plain, Person, Totals };
struct StatsRow {
    StatsRowStyle style = StatsRowStyle::Plain;
    std::vector<std::string> cells;  // as many as the layout's columns
    friend bool operator==(const StatsRow&, const StatsRow&) = default;
};

// What a run asks for; the boxes as the window shows them.
struct StatsRequest {
    std::string salesFolder, password;
    rt::DateTime start, end;  // compared with their times; only their days select lines
    bool detail = false, summary = false;  // the mode radios (the sales total window has none)
    int method = 0;            // the chosen method's position from 1; 0 when the box text is empty
    bool allPersons = false;   // the person box's chosen entry is "所有提成人"
    std::string person;        // the person box's text, compared exactly
};

struct StatsView {
    // A refusal shows its message and the run stops; the period text is set once the dates pass.
    common::RuleResult result;
    std::string periodText;  // "2026年3月1日--2026年3月31日"
    bool built = false;      // false: the grid and the title stay as they were
    StatsLayout layout = StatsLayout::None;
    std::string caption;     // column 1's header in the summary layout
    std::vector<StatsRow> rows;  // the rows below the header rows
    std::string title;       // the report title
};

// The commission statistics by goods and region.
StatsView regionGoodsCommissionStats(rt::TableSession& session, const StatsRequest& request);
// The commission statistics by sales total, on the tiers the window loaded when it opened.
StatsView salesTotalCommissionStats(rt::TableSession& session, const StatsRequest& request,
                                    const std::vector<SalesTier>& tiers);

// The commission on a sales total as its cell shows it: rounded to 2 decimals, never "-0".
std::string salesTierCommissionText(const std::vector<SalesTier>& tiers, double total);

// The person box's entries: "所有提成人", then the commission persons of tcyg.edb in the HR
// folder, or the whole roster when that table holds none; "所有提成人" alone, with *error set, when
// either table is there but cannot be read.
std::vector<std::string> commissionPersonBoxEntries(rt::TableSession& session, const std::string& hrFolder,
                                                    const std::string& password, std::string* error = nullptr);

}  // namespace commission
