#pragma once
// Data repair: the customer table's three indexes are rebuilt and every goods record's extension
// flags, parameter header, managed matrices and per-warehouse stock matrices are checked and
// rewritten. The goods rule works on texts only (repairGoodsRecord), so it is tried without a
// table; runDataRepair walks the tables, after a copy of both tables into a folder of its own.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/matrix_text.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace maintenance {

inline constexpr const char* kRepairLogFile = "数据修复错误记录.txt";
inline constexpr const char* kNoRepairErrors = "没有错误";
inline constexpr const char* kBackupFailed = "备份失败，请重新操作";
// Where the goods and customer tables are copied before a repair rewrites them.
inline constexpr const char* kRepairBackupFolder = "zdbf\\sjxf";

// The fields of one goods record that the repair reads and may rewrite.
struct GoodsRepairFields {
    std::string code, name;            // 商品编号, 商品名称: for the report only
    std::string flags, header;         // 扩展方式, 表头
    std::string price, barcode, picture;       // 价格, 总条码, 图片
    std::string totalQuantity, totalAmount;    // 合计数量, 合计金额
    // K<编号>数量 and K<编号>金额 of each warehouse of the warehouse list, in list order.
    struct Stock {
        std::string quantity, amount;
        bool hasQuantity = true, hasAmount = true;  // false when the goods table lacks the field
    };
    std::vector<Stock> stock;
};

// "扩展方式错误    商品编号：<code>    商品名称：<name>    修复结果：成功" and the 表头错误 form.
std::string flagErrorLine(const std::string& code, const std::string& name);
std::string headerErrorLine(const std::string& code, const std::string& name);

// Repairs one goods record in place and returns its report lines, one per bad flag item and one
// for a non-empty header that had to be cleared. The matrices are reshaped to the header's E row
// titles and C column titles: every warehouse matrix to E + 1 rows of C + 1 cells with its row
// totals recomputed, the price, barcode and picture matrices to at least that size (a stored cell
// is never cut), and 合计数量 / 合计金额 to the cell sums of the warehouses' matrices.
std::vector<std::string> repairGoodsRecord(GoodsRepairFields& goods);

// The cell-by-cell sum of the matrices, each taken as `rows` rows of `cells` cells, as number
// texts. No matrices give empty cells.
common::TextGrid sumWarehouseMatrices(const std::vector<std::string>& matrices, int rows, int cells);

// Creates the customer table's three index files (on 单位编号, 所属区域 and 单位名称) and rebuilds
// each. customerFolder is a program path ("<run>\\khk").
common::RuleResult rebuildCustomerIndexes(rt::TableSession& session, const std::string& customerFolder,
                                          const std::string& password);

struct RepairPlaces {
    std::string goodsFolder;     // "<run>\\spk"
    std::string customerFolder;  // "<run>\\khk"
    std::string backupFolder;    // kRepairBackupFolder under the data root
    std::string logPath;         // kRepairLogFile under the data root
};
RepairPlaces repairPlacesUnder(const std::string& dataRoot);

// Called after each goods record with the number done and the number in the table.
using RepairProgress = std::function<void(int done, int total)>;

struct RepairOutcome {
    common::RuleResult result;  // a failure carries the message to show (copy or table error)
    std::vector<std::string> errorLines;
    // What the error box shows: each line after CR LF, or "没有错误" for a clean run.
    std::string boxText;
};

// The whole repair: both tables copied first (nothing is repaired when a copy fails), the
// customer indexes, every goods record in one batch, then the log entry when errors were found.
// A table that cannot be opened fails the run with the table layer's error text.
RepairOutcome runDataRepair(rt::TableSession& session, const RepairPlaces& places, const std::string& password,
                            const RepairProgress& progress = {});

}  // namespace maintenance
