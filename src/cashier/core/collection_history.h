#pragma once
// The collection history: what each cashier took in over a period, from the archives of shifts
// already handed over (dzk\cjdzd.edb money in, dzk\cxdzd.edb money out). A query copies the rows
// of the period into the history work tables (lsk\lsskd.edb, lsk\lsfkd.edb), combines them into
// lsk\lshbk.edb and lists the payees of the combined table with six sums each:
//   - 收银查询 takes the collection rows (收款 false) and lists one row per payee (收款人) over
//     the payee's own rows, the money-out rows negated;
//   - 交班查询 takes the hand-over rows (收款 true) and lists one row per successor (收款人) and
//     cashier who handed over (the third field) with the sums of that pair's rows.
// A row whose 现收金额 sum is zero (within 1e-7) is left out. Rows keep the order of their first
// record in the combined table, where the money-out rows come first.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cashier/core/cashier_tables.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace cashier {

inline constexpr const char* kHistoryCaption = "历史收款查询";
inline constexpr const char* kAllCashiers = "所有";
inline constexpr const char* kCollectionReportTitle = "收银查询统计表";
inline constexpr const char* kHandoverReportTitle = "交班查询统计表";
inline constexpr const char* kHistoryHeader = "收款人，交班人，应收金额，现金余额，挂帐金额，卡抵金额，分抵金额，赠送金额";
inline constexpr const char* kHistoryPayeeHeader = "收款人";
inline constexpr const char* kHistorySuccessorHeader = "接班人";
inline constexpr int kHistoryColumns = 8;

// Which rows of the archives a query takes.
struct HistoryFilter {
    rt::DateTime start, end;              // only their date parts count
    std::optional<std::string> cashier;   // exact 收款人; none for every cashier
    bool handOver = false;                // 交班查询: the hand-over rows, else the collection rows
};

// The day of the row is the start day, the end day or lies between them; so with the start after
// the end only rows of those two days count.
bool inPeriod(const rt::DateTime& date, const rt::DateTime& start, const rt::DateTime& end);
bool takesRow(const HistoryFilter& filter, const CashierRecord& row);

// Replaces the work table's rows by the source table's rows the filter takes (a missing source
// counts as empty); the work table is made when missing. False when it could not be written, or
// when the source is there but cannot be read (with *error set to what the user is told).
bool copyPeriodRows(rt::TableSession& session, const std::string& sourcePath, const std::string& workPath,
                    const std::string& password, const HistoryFilter& filter, std::string* error);

// The choices of 收银员: "所有", then every 收款人 of the money-out archive and then of the
// money-in archive, each once, in record order. An archive that cannot be read gives "所有" alone,
// with *error set to what the user is told.
std::vector<std::string> cashierChoices(rt::TableSession& session, const HistoryPaths& paths,
                                        const std::string& password, std::string* error);

struct HistoryRow {
    std::string payee;      // column 0: the payee, or the successor of a hand-over
    std::string handedBy;   // column 1: the cashier who handed over (交班查询 only)
    std::array<double, 6> sums{};  // 应收金额, 现收金额, 挂账金额, 卡抵金额, 分抵金额, 赠送金额
};

// The list of a query over the rows of the combined table.
std::vector<HistoryRow> historyRows(const std::vector<CashierRecord>& combined, bool handOver);
// The eight cells of a list row, each sum in the plain number form.
std::vector<std::string> historyRowTexts(const HistoryRow& row);

struct HistoryResult {
    bool ok = false;        // false: a work table could not be written, or an archive read
    std::string error;      // what the user is told of an archive that cannot be read, else empty
    std::string reportTitle, firstHeader;
    std::vector<HistoryRow> rows;
};

// One query: both archives into their work tables, the combined table, and its list.
HistoryResult queryCollectionHistory(rt::TableSession& session, const HistoryPaths& paths,
                                     const std::string& password, const HistoryFilter& filter);

// The printed list's title: the report title (empty before the first query), then the period
// "(start-end)" in date texts.
std::string historyPrintTitle(const std::string& reportTitle, const rt::DateTime& start, const rt::DateTime& end);

}  // namespace cashier
