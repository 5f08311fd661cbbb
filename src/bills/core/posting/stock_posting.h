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

// The refusal of a line (or of a kit line's component, kitName then naming the kit) whose goods
// was deleted since the bill was entered: it names the goods and the bill, so that the user can
// find the line to take out.
std::string goodsGoneMessage(const std::string& billNumber, const std::string& goodsCode,
                             const std::string& goodsName, const std::string& kitName = {});

// Posts every line of the bill to the goods table at goodsPath, a member of the running transaction
// tx, through goods' own rule: only the cell a line (or a kit's component) names by its colour and
// size moves, in the shape the goods record has now. Failure messages: goodsGoneMessage, "套餐计算失败",
// the cell message when the goods no longer has the colour and size a line names, or none when a
// field could not be written; the caller adds "处理仓库数据失败".
common::RuleResult postStock(const rt::TableTransaction& tx, rt::TableSession& session, const std::string& goodsPath,
                             const std::string& password, const PostingBill& bill);

}  // namespace bills::posting
