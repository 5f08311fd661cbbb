#pragma once
// The stock step of a posting: every line of the bill moves its quantity and value into or out of
// the goods' warehouse fields and totals; a kit line moves its components instead.

#include <string>

#include "bills/core/posting/posting_bill.h"
#include "common/core/rule_result.h"
#include "goods/goods.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

// The index of spkc.edb on 商品编号 the goods' movements seek through, made before the posting's
// transaction opens.
inline constexpr const char* kGoodsCodeIndex = goods::kGoodsCodeIndex;

// The refusal of a line whose colour and size the goods no longer has (the goods editor removed or
// renamed them after the line was entered).
std::string stockCellGoneMessage(const std::string& goodsCode, const std::string& colour, const std::string& size);

// Posts every line of the bill to the goods table at goodsPath, a member of the running transaction
// tx, through goods' own rule: only the cell a line (or a kit's component) names by its colour and
// size moves, in the shape the goods record has now. Failure messages: "编号不存在", "套餐计算失败",
// the cell message when the goods no longer has the colour and size a line names, or none when a
// field could not be written; the caller adds "处理仓库数据失败".
common::RuleResult postStock(const rt::TableTransaction& tx, rt::TableSession& session, const std::string& goodsPath,
                             const std::string& password, const PostingBill& bill);

}  // namespace bills::posting
