/*
 * Turns receipt settings and bill texts into what the printing needs: a paper choice, the amount
 * lines and the date line. The functions keep no state and work on texts, turning them into
 * numbers only where a size or a discount has to be computed.
 */
#include "checkout/core/receipt_layout.h"

#include <algorithm>
#include <cmath>

#include "common/core/money.h"
#include "common/core/text_items.h"
#include "runtime/data/date_time.h"
#include "runtime/data/text_helpers.h"

namespace checkout {

namespace {

// A paper side as the printer control takes it: the truncated number, kept to a sane range so
// that a hand-edited size cannot overflow the page arithmetic.
int paperSide(const std::string& text) {
    const double v = rt::textToNumber(common::trimSpaces(text));
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(v)) return 0;
    // Clamping comes before the conversion, so the value always fits an int; 1200.9 becomes 1200.
    return int(std::trunc(std::clamp(v, -100'000.0, 100'000.0)));
}

}  // namespace

ReceiptPaperChoice receiptPaperChoice(const std::string& paper, const std::string& width,
                                      const std::string& height) {
    const std::string p = common::trimSpaces(paper);
    if (p == "0") return {2, 2100, 2970, false};
    if (p == "1") return {3, 1480, 2100, false};
    if (p == "2") return {0, 1200, 2970, false};
    if (p == "3") return {-1, paperSide(width), paperSide(height), true};
    return {0, 0, 0, false};
}

std::vector<std::string> receiptAmountLines(const ReceiptInput& in, const ReceiptSwitches& on, ReceiptKind kind) {
    std::vector<std::string> out;
    if (on.discountRatio) {
        // The stored fraction is shown in tenths: 0.85 prints as 8.5折. Only the checkout receipt
        // rounds the result.
        double tenths = rt::textToNumber(common::trimSpaces(in.discountRatio)) * 10;
        if (kind == ReceiptKind::checkout) tenths = rt::roundTo(tenths, 1);
        out.push_back("折扣比例：" + rt::numberText(tenths) + "折");
    }
    if (on.discountAmount) {
        // Each text becomes whole 分 before the subtraction, so no floating remainder shows: 100.00
        // less 85.50 is 1450 分.
        const common::Fen off = common::toFen(rt::textToNumber(common::trimSpaces(in.originalAmount))) -
                                common::toFen(rt::textToNumber(common::trimSpaces(in.subtotal)));
        out.push_back("折扣金额：" + common::fenText(off) + "元");
    }
    if (on.amountDue) out.push_back("应收金额：" + in.amountDue + "元");
    if (on.cash) out.push_back("现收金额：" + in.cash + "元");
    if (on.credit) out.push_back("挂账金额：" + in.credit + "元");
    if (on.gift) out.push_back("赠送金额：" + in.gift + "元");
    if (on.card) out.push_back("卡抵金额：" + in.card + "元");
    if (on.points) out.push_back("分抵金额：" + in.points + "元");
    if (on.remark) out.push_back("备注：" + in.remark);
    return out;
}

std::string receiptDateLine(const std::string& billDate, ReceiptKind kind) {
    // The checkout receipt prints the date text unchanged; the bill receipt goes on to reduce it
    // to year, month and day.
    if (kind == ReceiptKind::checkout) return "销售时间：" + billDate;
    const auto d = rt::parseDate(billDate);
    if (!d) return "时间：" + billDate;
    return "时间：" + rt::dateText(rt::DateTime{d->year, d->month, d->day});
}

}  // namespace checkout
