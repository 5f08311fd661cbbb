#pragma once
// Small builders for the bills a posting test posts: a line of the 38 columns from the few that
// matter, and a bill of one type.

#include <initializer_list>
#include <string>
#include <utility>

#include "bills/core/posting/posting_bill.h"

namespace postingtest {

using bills::posting::BillLine;
using bills::posting::PostingBill;

// A line of plain goods: code, quantity, cost (sales) and amount (purchases).
inline BillLine plainLine(const std::string& code, const std::string& quantity, const std::string& cost,
                          const std::string& amount) {
    BillLine l;
    l[bills::kColGoodsCode] = code;
    l[bills::kColGoodsName] = "商品" + code;
    l[bills::kColColour] = "综合";
    l[bills::kColSize] = "综合";
    l[bills::kColFlags] = "0|0|0|0|0|0|0|0";
    l[bills::kColRowTitle] = "综合";
    l[bills::kColColumnTitle] = "综合";
    l[bills::kColMatrixRow] = "1";
    l[bills::kColMatrixCol] = "1";
    l[bills::kColBaseQuantity] = quantity;
    l[bills::kColBaseCost] = cost;
    l[bills::kColAmount] = amount;
    l[bills::kColBasePrice] = quantity.empty() ? "" : amount;
    l[bills::kColDiscount] = "1";
    return l;
}

// A kit line: flag 15 set, the component texts in columns 17 and 21.
inline BillLine kitLine(const std::string& code, const std::string& quantity, const std::string& stockRows,
                        const std::string& lineRows) {
    BillLine l = plainLine(code, quantity, "", "");
    l[bills::kColFlags] = "0|0|0|0|0|0|0|1";
    l[bills::kColStockAmount] = stockRows;
    l[bills::kColTotalAmount] = lineRows;
    return l;
}

inline PostingBill bill(int type, std::initializer_list<BillLine> lines = {}) {
    PostingBill b;
    b.type = type;
    b.group = type <= 4 ? bills::posting::kSalesGroup : type <= 7 ? bills::posting::kPurchaseGroup
                                                                   : bills::posting::kWarehouseGroup;
    b.number = "LS260310t1";
    b.date = {2026, 3, 10, 0, 0, 0};
    b.party = "甲商行";
    b.partyCode = "K001";
    b.warehouse = "主仓库";
    b.warehouseCode = "401";
    b.targetWarehouseCode = "402";
    b.maker = "张三";
    b.lines = lines;
    return b;
}

}  // namespace postingtest
