#pragma once
// One 3-line retail bill of the walk-in customer, as the bill document and as the cells a bill
// window shows of it, so a core test and a window test can settle, post and print the same bill.

#include <string>
#include <vector>

#include "bills/bills.h"

namespace testsupport {

struct RetailBillLine {
    const char* code;
    const char* name;
    const char* quantity;
    const char* price;
    const char* amount;
    const char* cost;
};

// Goods G1, G2, G3 at warehouse 401; 2 × 5, 1 × 8, 3 × 4 = 30.
inline const std::vector<RetailBillLine>& retailBillLines() {
    static const std::vector<RetailBillLine> lines = {{"G1", "商品G1", "2", "5", "10", "3"},
                                                      {"G2", "商品G2", "1", "8", "8", "6"},
                                                      {"G3", "商品G3", "3", "4", "12", "2"}};
    return lines;
}

// The 38 cells of one line as the goods detail leaves them in the line grid.
inline bills::BillLine retailBillLineCells(const RetailBillLine& l) {
    bills::BillLine c(bills::kBillLineColumnCount);
    c[bills::kColGoodsCode] = l.code;
    c[bills::kColGoodsName] = l.name;
    c[bills::kColColour] = "综合";
    c[bills::kColSize] = "综合";
    c[bills::kColQuantity] = l.quantity;
    c[bills::kColUnit] = "件";
    c[bills::kColUnitPrice] = l.price;
    c[bills::kColDiscount] = "1";
    c[bills::kColAmount] = l.amount;
    c[bills::kColRowTitle] = "综合";
    c[bills::kColFlags] = "0|0|0|0|0|0|0|0";
    c[bills::kColMatrixRow] = "1";
    c[bills::kColMatrixCol] = "1";
    c[bills::kColBaseQuantity] = l.quantity;
    c[bills::kColBaseUnit] = "件";
    c[bills::kColBasePrice] = l.price;
    c[bills::kColBaseCost] = l.cost;
    c[bills::kColColumnTitle] = "综合";
    c[bills::kColConversion] = "1";
    // The detail window computes every line it leaves: profit and commission are in it too.
    bills::computeBillLine(c, 1, 1, "1", bills::kColQuantity);
    return c;
}

inline constexpr const char* kRetailBillNumber = "LS260310t1";

// The bill as a document, built with no window.
inline bills::BillDocument retailBillDocument() {
    bills::BillDocument d;
    d.type = 1;
    d.group = 1;
    d.title = "商品零售单";
    d.number = kRetailBillNumber;
    d.heldNumber = kRetailBillNumber;
    d.date = {2026, 3, 10, 0, 0, 0};
    d.party.name = "默认";
    d.warehouse = "主仓库";
    d.warehouseCode = "401";
    d.handler = "李四";
    d.maker = "张三";
    d.discount = "1";
    for (const RetailBillLine& l : retailBillLines()) d.lines.push_back(retailBillLineCells(l));
    const bills::BillTotals t = bills::computeBillTotals(d.lines);
    d.subtotal = t.total;
    d.undiscounted = t.undiscounted;
    d.stockCost = t.stockCost;
    d.profit = t.profit;
    d.commission = t.commission;
    d.shownPayment.due = common::fenText(t.total);
    d.shownPayment.cash = common::fenText(t.total);
    return d;
}

}  // namespace testsupport
