#pragma once
// The repair of the goods records: each record's extension flags, parameter header, managed
// matrices and per-warehouse stock matrices are checked and rewritten. repairGoodsRecord works on
// the texts alone, so it is tried without a table; repairGoodsTable walks the goods table inside
// the batch of the caller (data maintenance), which copies the table first.

#include <functional>
#include <string>
#include <vector>

#include "common/core/matrix_text.h"
#include "common/core/rule_result.h"
#include "goods/core/tables.h"
#include "runtime/data/table_database.h"

namespace goods {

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
        std::string warehouse;                      // its 编号, naming the fields in the report
    };
    std::vector<Stock> stock;
};

// "扩展方式错误    商品编号：<code>    商品名称：<name>    修复结果：成功", the 表头错误 form and the
// form naming a stock field whose figures the repair changed ("合计金额错误    商品编号：…").
std::string flagErrorLine(const std::string& code, const std::string& name);
std::string headerErrorLine(const std::string& code, const std::string& name);
std::string fieldChangedLine(const std::string& field, const std::string& code, const std::string& name);

// Repairs one goods record in place and returns its report lines, one per bad flag item, one for
// a non-empty header that had to be cleared and one per stock field whose figures changed. The
// matrices are reshaped to the header's E row titles and C column titles: every warehouse quantity
// matrix to its E × C data cells with every sum recomputed (the row totals, the closing row of
// column sums and its grand total), the price, barcode and picture matrices to at least that size
// (a stored cell is never cut), and 合计数量 to the cell sums of the warehouses' matrices. The
// amounts keep the form their readers read: per cell (item 2 "1") each warehouse matrix gets its
// sums and 合计金额 the cell sums; otherwise each warehouse amount stays as it is and 合计金额 is
// their plain total.
std::vector<std::string> repairGoodsRecord(GoodsRepairFields& goods);

// Called after each goods record with the number done and the number in the table.
using GoodsRepairProgress = std::function<void(int done, int total)>;

struct GoodsTableRepair {
    common::RuleResult result;  // a failure carries the table layer's error text
    std::vector<std::string> errorLines;  // every record's report lines, in table order
};

// repairGoodsRecord over every record of the goods table, writing back only the fields that
// changed. The goods table is open and current in the session and the caller's batch runs on it;
// the caller commits it. `warehouses` is the warehouse list whose K<编号> fields are repaired.
GoodsTableRepair repairGoodsTable(const rt::TableBatch& batch, rt::TableSession& session,
                                  const std::vector<WarehouseRecord>& warehouses,
                                  const GoodsRepairProgress& progress = {});

}  // namespace goods
