#pragma once
// The stock step of a posting: every line of the bill moves its quantity and value into or out of
// the goods' warehouse fields and totals; a kit line moves its components instead.

#include <string>

#include "bills/core/posting/posting_bill.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

// The index of spkc.edb on 商品编号 the step seeks through; made (if missing) before the posting's
// transaction opens, since nothing may scan the goods table inside it.
inline constexpr const char* kGoodsCodeIndex = "spbh.enx";

// A matrix field of `rows` × `columns` cells with `delta` added to cell (row, column) (1-based),
// written back as its rows, each followed by its row sum, and a last row of column sums that
// includes the change. Only the first `rows` rows and `columns` cells of the old text count.
// A cell outside the matrix leaves the text as it was and sets *inRange to false.
std::string adjustMatrixText(const std::string& text, int rows, int columns, int row, int column, double delta,
                             bool* inRange = nullptr);
// A plain number field with delta added, as its number text.
std::string adjustPlainText(const std::string& text, double delta);

// Posts every line of the bill to the goods table at goodsPath (already a member of the running
// transaction). Failure messages: "编号不存在", "套餐计算失败", or none when a field could not be
// written; the caller adds "处理仓库数据失败".
common::RuleResult postStock(rt::TableSession& session, const std::string& goodsPath, const std::string& password,
                             const PostingBill& bill);

}  // namespace bills::posting
