#pragma once
// The history of the bill window's 查询 tab: which kept or held bills of a document type it lists,
// what a kept bill puts back into the window, and the rows of the printable summary of the
// ticked kept bills.

#include <optional>
#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "bills/core/tables.h"
#include "runtime/data/date_time.h"

namespace bills {

// A kept bill header as the history reads it.
struct KeptBillEntry {
    rt::DateTime date;
    std::string number, party, warehouse, content, summary, settlement;
    rt::DateTime expiry;
    std::string deposit;  // as its decimal text
};

// The dates a kept-bill query takes, both ends included, compared as calendar dates.
struct HistoryDateRange {
    rt::DateTime from, to;
};

// The numbers of the kept bills of the table (this year's header table) whose number begins with
// the type code, in table order; with a range only those dated within it. Empty when the table is
// missing. Each reader of the history gives nothing for a table that is there but cannot be read,
// with *error set to what the user is told (as common::walkTableIfAny says it): such a table
// holds bills that are not none.
std::vector<std::string> keptBillNumbersOfType(BillModule& module, const std::string& tablePath,
                                               const std::string& typeCode,
                                               const std::optional<HistoryDateRange>& range, std::string* error);
// The same for the held bills of a held-bill table, without dates.
std::vector<std::string> heldBillNumbersOfType(BillModule& module, const std::string& tablePath,
                                               const std::string& typeCode, std::string* error);

// The first kept bill with the number; nullopt when none.
std::optional<KeptBillEntry> findKeptBill(BillModule& module, const std::string& tablePath, const std::string& number,
                                          std::string* error);

// What a kept bill puts into the window beyond its party, warehouse and lines.
struct KeptBillView {
    std::string handler;       // 综合 item 1 → 基本表 (1, 3)
    std::string maker;         // item 2 → 窗底表 (1, 5)
    std::string remark;        // item 3 → 窗底表 (3, 1)
    std::string partnerHint;   // item 4 → 窗底表 (2, 1)
    std::string discount;      // item 6 → 窗底表 (1, 3)
    std::string warehouseCode; // item 8
    std::optional<std::string> addOn;  // item 9, only when the text has exactly nine items
    // 结算 items 1 to 6: 应收, 现收, 挂账, 储卡, 积分, 赠送.
    std::vector<std::string> amounts;
};
KeptBillView keptBillView(const KeptBillEntry& entry);

// The summary of the ticked kept bills, in list order: one row of 11 texts per number (serial,
// date, number, party, warehouse, the six settlement amounts); a number no longer kept gets a row
// with its serial only.
inline constexpr const char* kSummaryTitles =
    "日期/单据编号/单位名称（仓库）/对应仓库/应收金额/现收金额/挂账金额/储值抵扣/积分抵扣/赠送抹尾";
std::vector<std::vector<std::string>> billSummaryRows(BillModule& module, const std::string& tablePath,
                                                      const std::vector<std::string>& numbers, std::string* error);

}  // namespace bills

template <>
struct common::RecordCodec<bills::KeptBillEntry> {
    static const TableDef& table() { return bills::keptHeaderTable(); }
    static bills::KeptBillEntry read(const rt::Row& row);
};
