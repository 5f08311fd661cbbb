#pragma once
// Kit expansion: a kit is sold as one bill line while its stock, value and kept lines are its
// components'. The expansion reads the kit's composition (components joined "^", fields of a
// component joined "*": code, matrix row, matrix column, quantity per kit and, for a kit without
// colour and size, the column titles of that row) and gives the kit line its price, cost and
// commission ratio and the two component texts posting reads:
// - BundleStockRows (line column 17): per component 12 "*"-joined fields, components joined "^":
//   1 商品编号, 2 its 扩展方式 without blanks, 3 quantity per kit, 4 cost amount, 5 row title,
//   6 column title, 7 matrix row, 8 matrix column, 9 price amount, 10 to 12 empty;
// - BundleLineRows (line column 21): per component 16 fields: 1 商品编号, 2 actual code, 3 商品名称,
//   4 row title, 5 column title, 6 quantity per kit, 7 base unit, 8 price amount, 9 cost amount,
//   10 to 12 empty, 13 commission ratio, 14 and 15 empty, 16 item number.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bills/core/detail/detail_goods.h"
#include "bills/core/entry/header_pickers.h"
#include "goods/goods.h"

namespace bills {

inline constexpr const char* kKitNotBuiltMessage = "套餐尚未构成，不能销售";
inline constexpr int kBundleStockFieldCount = 12;
inline constexpr int kBundleLineFieldCount = 16;

// What a kit line is computed from besides its composition.
struct KitContext {
    std::function<std::optional<DetailGoods>(const std::string& code)> findGoods;
    std::function<std::optional<goods::CommissionRecord>(const std::string& code)> findCommission;
    bool commissionByGoods = false;  // scheme "2" and the bill names a handler
    CommissionContext commission;
};

struct KitExpansion {
    std::string price, cost, ratio;  // the kit line's 基本单价, 基本成本, 提成比例
    std::string stockRows, lineRows; // BundleStockRows, BundleLineRows
};

struct KitResult {
    enum class Status { Expanded, Nothing, MissingComponent };
    Status status = Status::Nothing;
    KitExpansion expansion;
};

// Look-ups over the goods table and the goods commission table of the session: the closures keep
// the session and the paths, and open each table only for the call.
void setKitLookups(KitContext& context, rt::TableSession& session, const DetailTables& tables,
                   const std::string& commissionTablePath);

// Nothing for an empty composition or a component of fewer than four fields; MissingComponent
// when a component's goods is not in the goods table (posting could not move its stock).
KitResult expandBundle(const std::string& composition, const KitContext& context);

// The per-cell commission ratio of a "/"-list of per-region matrices, or the plain region ratio.
std::string commissionRatioOf(const goods::CommissionRecord& record, const CommissionContext& context, int matrixRow,
                              int matrixColumn);

}  // namespace bills
