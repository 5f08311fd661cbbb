#pragma once
// Data repair: after a copy of the goods and customer tables into a folder of its own, the
// customer table's three indexes are rebuilt (partners::rebuildCustomerIndexes) and every goods
// record is repaired (goods::repairGoodsTable, inside this run's batch), then the errors found
// are logged.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "goods/goods.h"
#include "runtime/data/table_database.h"

namespace maintenance {

inline constexpr const char* kRepairLogFile = "数据修复错误记录.txt";
inline constexpr const char* kNoRepairErrors = "没有错误";
inline constexpr const char* kBackupFailed = "备份失败，请重新操作";
// Where the goods and customer tables are copied before a repair rewrites them.
inline constexpr const char* kRepairBackupFolder = "zdbf\\sjxf";

struct RepairPlaces {
    std::string goodsFolder;     // "<run>\\spk"
    std::string customerFolder;  // "<run>\\khk"
    std::string backupFolder;    // kRepairBackupFolder under the data root
    std::string logPath;         // kRepairLogFile under the data root
};
RepairPlaces repairPlacesUnder(const std::string& dataRoot);

// Called after each goods record with the number done and the number in the table.
using RepairProgress = goods::GoodsRepairProgress;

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
