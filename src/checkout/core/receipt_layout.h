#pragma once
// The receipt (小票) of a bill: what it reads of the bill window (and, for the checkout's
// receipt, of the checkout window), the paper its [小票] settings choose, and the texts of its
// amount lines. The line-by-line printing itself is checkout/ui/receipt_print.h.

#include <string>
#include <vector>

namespace checkout {

// The two receipts differ in wording and in where the payment amounts come from.
enum class ReceiptKind { bill, checkout };

struct ReceiptLine {
    std::string name, size, quantity, unit, price, amount;  // 物流高级表 columns 2, 4, 5, 6, 7, 9
};

struct ReceiptInput {
    std::string billDate;        // 基本表 (0, 5)
    std::string partyName;       // 基本表 (1, 1)
    std::string partyLevel;      // 查询表 (0, 3)
    std::string dateLabel;       // 基本表 (0, 4), measured as the bill-line step of the bill receipt
    std::vector<ReceiptLine> lines;
    std::string subtotal;        // 窗底表 (0, 3), the sum of the line amounts
    std::string discountRatio;   // 窗底表 (1, 3), a fraction
    std::string remark;          // 窗底表 (3, 1)
    std::string originalAmount;  // 原始金额框, the total before discount
    // The six payment boxes, as their texts stand.
    std::string amountDue, cash, credit, card, points, gift;
};

// Paper kinds as the printer control takes them.
struct ReceiptPaperChoice {
    int kind = 0;            // 2 A4, 3 A5, 0 the 12 cm roll, -1 custom
    int width = 0, height = 0;
    bool custom = false;     // 纸张 "3": the size is defined as the paper "自定义数据" first
};
// 纸张 "0" A4, "1" A5, "2" the roll, "3" custom at 宽度 × 高度 (truncated); anything else kind 0
// at 0 × 0, which the printer control prints on its own roll size.
ReceiptPaperChoice receiptPaperChoice(const std::string& paper, const std::string& width,
                                      const std::string& height);

// Which amount lines print ([小票] switches, each on when exactly "真").
struct ReceiptSwitches {
    bool discountRatio = true, discountAmount = true, amountDue = true, cash = true, credit = true, gift = true,
         card = true, points = true, remark = false;
};

// The amount lines in their fixed order: 折扣比例, 折扣金额, 应收金额, 现收金额, 挂账金额, 赠送金额,
// 卡抵金额, 分抵金额, 备注. The discount amount is exact to the 分.
std::vector<std::string> receiptAmountLines(const ReceiptInput& in, const ReceiptSwitches& on, ReceiptKind kind);

// "时间：" with the date part of the bill date (the text as it stands when it is no date).
std::string receiptDateLine(const std::string& billDate, ReceiptKind kind);

}  // namespace checkout
