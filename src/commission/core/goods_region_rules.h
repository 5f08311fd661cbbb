#pragma once
// Commission by goods and region: the goods' commission records of tcb.edb shown one row per
// goods with one ratio cell per sales region, edited in a work table of all goods (lszk.edb) or of
// one category (lssjk.edb), and written back into tcb.edb in one transaction.

#include <optional>
#include <string>
#include <vector>

#include "commission/core/commission_module.h"
#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "runtime/data/table_database.h"

namespace commission {

inline constexpr const char* kGoodsRegionPrintTitle = "销售提成表";
inline constexpr const char* kGoodsRegionPrintSection = "销售提成表";
inline constexpr const char* kGoodsRegionReadFailed = "读取提成数据失败";

// The tables a goods-and-region edit works on, as program paths, and the table password.
struct GoodsRegionTables {
    std::string commissionTable;    // tck\tcb.edb
    std::string allGoodsWork;       // lsk\lszk.edb: every goods, the unfiltered view
    std::string categoryWork;       // lsk\lssjk.edb: the goods of the selected category
    std::string password;
};

// The work table of the unfiltered view, under the work folder.
const std::string& allGoodsWorkTablePath();

// The tables of the module's commission folder and the two work tables.
GoodsRegionTables goodsRegionTablesOf(const CommissionContext& context);

// The names of the sales regions of the module's customer folder, in table order: the order of the
// items of every region ratio list. None when the region table is there but cannot be read, with
// *error (when given) saying so; else it is cleared. Ratio lists saved against no regions would
// lose every ratio, so a caller given an error must offer no list to edit.
std::vector<std::string> salesRegionNames(rt::TableSession& session, const CommissionContext& context,
                                          std::string* error = nullptr);

// The print settings file the grid's page settings are kept in.
std::string goodsRegionPrintSettingsPath(const CommissionContext& context);

// One goods row of the grid.
struct GoodsCommissionRow {
    std::string category, code, name, flags, header, content;
    std::vector<std::string> regionCells;  // one per region, in region-table order
    bool perParameter = false;             // "方式": a matrix of ratios per region cell
    std::string storedList;                // a per-parameter row's whole stored list
};

// True when the goods keeps colour or size parameters, so it may hold per-parameter ratios: a goods
// whose "扩展方式" begins with "0" cannot.
bool perParameterAllowed(const std::string& flags);

// Empties the unfiltered work table and copies every record of tcb.edb into it. The work table is
// made from the commission table's definition when it does not exist yet.
common::RuleResult copyAllGoodsCommission(rt::TableSession& session, const GoodsRegionTables& tables);

// Empties the category work table and copies into it the records of tcb.edb whose category is the
// given one or lies below it, in table order. The number copied, -1 when a step failed.
int copyCategoryGoodsCommission(rt::TableSession& session, const GoodsRegionTables& tables,
                                const std::string& categoryPath);

// The rows of a work table, its records in order. A plain list whose number of items is not the
// number of regions shows no ratios; a per-parameter list places its items by position and drops
// those past the last region. nullopt when the table cannot be read.
std::optional<std::vector<GoodsCommissionRow>> goodsCommissionRows(rt::TableSession& session,
                                                                   const std::string& workTable,
                                                                   const std::string& password, int regionCount);

// The "提成比例" text of a row: the plain list with its " / " ending, or the per-parameter items
// joined by "/".
std::string ratioListOf(const std::vector<std::string>& regionCells, bool perParameter);

// The region cells of a plain row after a batch fill: every non-empty batch cell replaces the
// row's cell of the same region. A per-parameter row keeps its cells.
std::vector<std::string> batchFilledCells(const std::vector<std::string>& rowCells, bool perParameter,
                                          const std::vector<std::string>& batchCells);

// Which view a save writes back.
enum class GoodsRegionView {
    AllGoods,  // the unfiltered view: tcb.edb is emptied and refilled from lszk.edb
    Category,  // one category: its records are replaced by those of lssjk.edb
};

// One row as the user left it; `code` is the goods code the row was loaded with.
struct GoodsCommissionEdit {
    std::string code;
    std::vector<std::string> regionCells;
    bool perParameter = false;
};

struct GoodsCommissionSaveResult {
    common::RuleResult result;
    std::vector<std::string> lists;  // the list written for each row, in row order
};

// The first region cell of a row with one ratio per region (not per parameter) that the commission
// would misread: each is a ratio of 0 or more ("填写有误：提成比例"); an empty cell passes. Row is
// the index into `rows`, column the index into its region cells.
std::optional<common::CellRefusal> goodsRatioRefusal(const std::vector<GoodsCommissionEdit>& rows);
// The same for the ratios of the per-parameter panel, in panel order (column 0).
std::optional<common::CellRefusal> parameterRatiosRefusal(const std::vector<std::string>& ratios);

// Writes the rows into the view's work table (record r for row r) and the work table into tcb.edb,
// all in one transaction: on any failure every table stays as it was. A category save also copies
// tcb.edb into the unfiltered work table again. No rows: nothing is written and nothing shown. A row
// goodsRatioRefusal refuses writes nothing and gives its message.
GoodsCommissionSaveResult saveGoodsCommissionRows(rt::TableSession& session, const GoodsRegionTables& tables,
                                                  GoodsRegionView view, const std::string& categoryPath,
                                                  const std::vector<GoodsCommissionEdit>& rows);

}  // namespace commission
