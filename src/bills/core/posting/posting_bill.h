#pragma once
// The bill a posting works on: a read-only view of the bill document (bills/core/bill_document.h)
// in the shapes the posted tables take, its lines as the 38 line columns and the payment split.
// The posting reads nothing else, so it runs without a window and a retry posts exactly what the
// operator sees.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bills/core/bill_document.h"
#include "bills/core/entry/bill_lines.h"
#include "goods/goods.h"
#include "runtime/data/date_time.h"

namespace bills::posting {

// Document types, as the bill window numbers them.
enum BillType : int {
    kRetail = 1,          // 零售
    kWholesale = 2,       // 批发
    kCustomerOrder = 3,   // 客户订货
    kCustomerReturn = 4,  // 客户退货
    kPurchase = 5,        // 采购
    kPurchaseOrder = 6,   // 采购订货
    kReplenish = 7,       // 智能补货
    kStockIn = 8,         // 入库
    kStockInReturn = 9,   // 入库退货
    kTransfer = 10,       // 调拨
    kLoss = 11,           // 报损
    kOverflow = 12,       // 报溢
};

// Bill groups: the folder of the kept and held bills and the side of the partner.
enum BillGroup : int { kSalesGroup = 1, kPurchaseGroup = 2, kWarehouseGroup = 3 };

// A bill line as the posting reads it: the 38 line columns, numbered by BillLineColumn
// (bills/core/entry/bill_lines.h), the one set of column names of bill lines.

using BillLine = std::array<std::string, kBillLineColumnCount>;

// The payment split in whole 分 (hundredths), so that sums and comparisons are exact.
struct PostingAmounts {
    std::int64_t due = 0;     // 应收金额: amount due plus deposit
    std::int64_t cash = 0;    // 现收金额
    std::int64_t credit = 0;  // 挂账金额
    std::int64_t card = 0;    // 储卡金额
    std::int64_t points = 0;  // 积分金额: money paid with points
    std::int64_t gift = 0;    // 赠送金额
    std::int64_t deposit = 0; // the order's deposit: taken off the account its execution booked it on
};

// Money in 分 as the two-decimal amount the tables store.
inline double yuan(std::int64_t fen) { return static_cast<double>(fen) / 100.0; }

// The customer level's points terms and the points rule, as the party panel shows them.
struct PointsTerms {
    bool allowed = false;              // the level allows points (查询表 (0, 11) "可")
    rt::DateTime periodStart, periodEnd;  // first and last day of the level's points period
    double perYuan = 0, earned = 0;       // every perYuan spent earns `earned` points (元, 分)
    double paidYuan = 0, paidPoints = 0;  // paidPoints points pay paidYuan (到元, 到分)
};

struct PostingBill {
    int type = 0;   // BillType, after an order was mapped to its executed type
    int group = 0;  // BillGroup
    std::string number;      // 基本表 (0, 3)
    rt::DateTime date;       // 基本表 (0, 5)
    rt::DateTime expiry;     // 基本表 (1, 5): an order's expiry date
    std::string party;       // 基本表 (1, 1): customer, supplier, or the second warehouse
    std::string partyCode;   // 查询表 (0, 1): the party's code; empty for the walk-in customer
    std::string warehouse;   // 基本表 (2, 1)
    std::string warehouseCode;        // 编号 of the bill's warehouse
    std::string targetWarehouseCode;  // 编号 of the receiving (调拨) or overflow (报溢) warehouse
    std::string handler;     // 基本表 (1, 3): commission person or handler
    std::string associate;   // 基本表 (2, 3): the business add-on person
    std::string region;      // 查询表 (1, 5)
    std::string partyField10;  // 查询表 (1, 3)
    std::string maker;       // 窗底表 (1, 5): 制单人
    std::string remark;      // 窗底表 (3, 1)
    std::string hint;        // 窗底表 (2, 1): the partner hint
    std::string subtotal;    // 窗底表 (0, 3): 小计
    std::string freight;     // 窗底表 (0, 5): 运费
    std::string discount;    // 窗底表 (1, 3): the bill discount factor
    std::string profit;      // 毛利润框
    std::string commissionTotal;  // 提成总数
    std::string deposit;     // 定金金额框
    std::string stockCost;   // 库存成本框
    std::string reconcileNote;    // the note the checkout hands over
    std::string contentText;      // the line text of `lines`, as the held bill stores it
    std::string heldNumber;       // the number of the held copy (正在编辑单据框)
    PointsTerms points;
    PostingAmounts amounts;
    std::vector<BillLine> lines;  // the data rows, without the title row
};

// The posting's read-only view of a bill document: its values as the tables take them.
PostingBill postingBillOf(const BillDocument& bill);

// The partner hint the voucher lines keep: the footer hint's pieces with the balance the settled
// credit leaves. The hint on screen forecasts the whole bill going on account, which a bill paid
// in cash does not.
std::string settledPartnerHint(const BillDocument& bill, const FooterHintSettings& settings);

// The sales group's types with a customer, and the supplier-side types.
inline bool movesPartnerMoney(int type) {
    return type == kRetail || type == kWholesale || type == kCustomerReturn || type == kPurchase ||
           type == kStockIn || type == kStockInReturn;
}

}  // namespace bills::posting

namespace bills::posting {

// The flag text of a line or component without its blanks.
inline std::string flagsWithoutBlanks(std::string s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}
// A line is a kit only when its goods' flags say so; anything else (a short flag text too) is plain.
inline bool isKitLine(const BillLine& line) { return goods::ExtensionFlags::of(line[kColFlags]).kit; }

}  // namespace bills::posting
