#pragma once
// The bill being entered, as one typed value: its header, its party and the party's account,
// its lines, its footer and what the checkout settled. The bill module owns one BillDocument
// for the life of the bill window; the window shows it and writes every edit into it, and the
// posting, the bill sheet, the receipt, the checkout and the held-bill save read it, so none of
// them reads the window. A bill built here without any window posts and prints the same.
//
// Money is in whole 分. Lines are the 38 line columns of bills/core/entry/bill_lines.h as texts,
// exactly as the line text 内容 keeps them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bills/core/entry/bill_lines.h"
#include "common/core/money.h"
#include "runtime/data/date_time.h"

namespace bills {

// An amount that the bill may also show blank (a freight never typed, the points of a walk-in
// customer): printed as it stands, blank included, and counted as 0.
using ShownFen = std::optional<common::Fen>;
// "" for a blank amount, else the amount as a plain decimal text.
std::string shownFenText(const ShownFen& amount);
// A shown text as an amount: blank for the empty text, else its number in 分.
ShownFen shownFenOf(const std::string& text);

// The six checkout amounts in whole 分, as the checkout settled them, and the note handed over
// with them.
struct CheckoutAmounts {
    common::Fen receivable = 0;  // 应收金额: amount due plus deposit
    common::Fen cash = 0;        // 现收金额
    common::Fen credit = 0;      // 挂账金额
    common::Fen card = 0;        // 储卡金额
    common::Fen points = 0;      // 积分金额
    common::Fen gift = 0;        // 赠送金额
    common::Fen deposit = 0;     // 定金抵扣: the part an order's deposit, booked at its execution, pays
    std::string reconcileNote;   // the partner hint printed with the bill

    friend bool operator==(const CheckoutAmounts&, const CheckoutAmounts&) = default;
};

// The party of the bill with what its account panel shows of it: the customer (or supplier, or
// the second warehouse), its 单位编号, level, stored-value card, credit and points terms.
struct BillParty {
    std::string name;        // 基本表 (1, 1)
    std::string code;        // 单位编号, 查询表 (0, 1); empty for the walk-in customer
    std::string level;       // 查询表 (0, 3)
    std::string cardNumber;  // 查询表 (0, 7): the stored-value card
    std::string phone;       // 查询表 (1, 3)
    std::string region;      // 查询表 (1, 5)
    std::string phoneLabel;  // 电话标签: the phone of purchase and warehouse parties
    common::Fen cardBalance = 0;    // 查询表 (1, 1)
    common::Fen creditBalance = 0;  // 查询表 (1, 7): already on account
    ShownFen pointsValue;           // 查询表 (1, 9): the cash value of the points
    bool creditAllowed = false;     // 查询表 (2, 7) "可"
    common::Fen creditLimit = 0;    // 查询表 (2, 9)
    bool pointsAllowed = false;     // 查询表 (0, 11) "可"
    rt::DateTime pointsFrom, pointsTo;  // 查询表 (1, 11), (2, 11): the level's points period
    double pointsPerYuan = 0, pointsEarned = 0;  // 元, 分: every pointsPerYuan spent earns pointsEarned
    double pointsPaidYuan = 0, pointsPaid = 0;   // 到元, 到分: pointsPaid points pay pointsPaidYuan
    std::string lastBillNumber;     // 上次单据框
    common::Fen hungAmount = 0;     // 已挂金额标签: the balance before this bill

    friend bool operator==(const BillParty&, const BillParty&) = default;
};

// The payment amounts as the bill shows them before it is settled (应收金额 … 赠送金额): the
// bill's receipt prints them as they stand, a blank one as blank.
struct ShownPayment {
    std::string due, cash, credit, card, points, gift;

    friend bool operator==(const ShownPayment&, const ShownPayment&) = default;
};

struct BillDocument {
    // ---- header ----
    int type = 0;          // 1 零售 … 12 报溢; an order keeps its own type until it is executed
    int group = 0;         // 1 sales, 2 purchases, 3 warehouse
    int typePosition = 0;  // the type's position in the group's list, from 0
    std::string title;     // the bill's name as its window is captioned ("零售单")
    std::string number;    // 基本表 (0, 3)
    rt::DateTime date;     // 基本表 (0, 5)
    rt::DateTime expiry;   // 基本表 (1, 5): an order's expiry date
    BillParty party;
    std::string warehouse;            // 基本表 (2, 1)
    std::string warehouseCode;        // 编号 of the bill's warehouse
    std::string targetWarehouseCode;  // 编号 of the receiving (调拨) or overflow (报溢) warehouse
    std::string handler;              // 基本表 (1, 3): commission person or handler
    std::string associate;            // 基本表 (2, 3): the business add-on person
    std::string heldNumber;           // 正在编辑单据框: the number of the held copy

    // ---- lines: the data rows, 38 cells each ----
    std::vector<BillLine> lines;

    // ---- footer ----
    common::Fen subtotal = 0;       // 窗底表 (0, 3): 小计
    ShownFen freight;               // 窗底表 (0, 5): 运费
    std::string discount = "1";     // 窗底表 (1, 3): the bill discount factor
    std::string maker;              // 窗底表 (1, 5): 制单人
    std::string hint;               // 窗底表 (2, 1): the partner hint
    std::string remark;             // 窗底表 (3, 1)
    ShownFen orderDeposit;          // 窗底表 (1, 1): an order's deposit in the shop's currency
    ShownFen undiscounted;          // 原始金额框: Σ 数量 × 单价
    common::Fen stockCost = 0;      // 库存成本框
    common::Fen profit = 0;         // 毛利润框
    common::Fen commission = 0;     // 提成总数

    // ---- payment ----
    common::Fen deposit = 0;  // 定金金额框: the deposit counted at checkout
    ShownPayment shownPayment;
    CheckoutAmounts checkout;

    // The line text 内容 of the lines.
    std::string contentText() const;

    friend bool operator==(const BillDocument&, const BillDocument&) = default;
};

// The caption of the bill date, 基本表 (0, 4).
inline constexpr const char* kBillDateLabel = "开单日期：";

// The bill date as the window shows it, "" for a null date.
std::string billDateText(const BillDocument& bill);

// The twelve fields of the header text 基本 a held bill keeps of the document.
BillHeaderText billHeaderTextOf(const BillDocument& bill);

}  // namespace bills
