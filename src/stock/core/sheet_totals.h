#pragma once
// The totals and averages the stock sheets show, worked on the texts of their cells: 合计 is this
// warehouse's figure plus the other warehouses', 其他 is 合计 less this warehouse's
// (differenceText in stock_listing.h), and the average price is 合计金额 / 合计数量.

#include <optional>
#include <string>

namespace stock {

// This warehouse's figure plus the other warehouses': the 合计 a typed figure gives.
std::string totalText(const std::string& here, const std::string& others);

// 合计金额 / 合计数量 to two places; none while the quantity is 0 (the cell keeps what it shows).
std::optional<std::string> averagePriceText(const std::string& totalAmount, const std::string& totalQuantity);

}  // namespace stock
