#include "bills/core/entry/checkout_entry.h"

#include <cmath>

#include "bills/core/detail/detail_editing.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

std::string checkoutCellOf(const std::vector<std::string>& line, int column) {
    return column < static_cast<int>(line.size()) ? line[column] : std::string();
}

bool present(const std::string& number) { return std::fabs(rt::textToNumber(number)) > 1e-7; }

// A quantity a line may move: a number above 0 (an empty text or one that is no number reads 0).
bool positive(const std::string& number) { return rt::textToNumber(number) > 1e-7; }

}  // namespace

std::optional<int> firstIncompleteLine(const std::vector<std::vector<std::string>>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (!present(checkoutCellOf(l, kColMatrixRow)) || !present(checkoutCellOf(l, kColMatrixCol)) || checkoutCellOf(l, kColColour).empty() ||
            checkoutCellOf(l, kColGoodsName).empty() || checkoutCellOf(l, kColSize).empty())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<FaultyLine> firstFaultyLine(const std::vector<std::vector<std::string>>& lines) {
    const std::optional<int> incomplete = firstIncompleteLine(lines);
    const std::size_t end = incomplete ? static_cast<std::size_t>(*incomplete) : lines.size();
    for (std::size_t i = 0; i < end; ++i)
        // The stock moves by the base quantity (数量 × 换算): a line with none of either (0, empty
        // or no number) would post its amount with no goods, or a zero sale; a negative one would
        // move the goods and the money the other way.
        if (!positive(checkoutCellOf(lines[i], kColQuantity)) || !positive(checkoutCellOf(lines[i], kColBaseQuantity)))
            return FaultyLine{static_cast<int>(i), kColQuantity};
    if (incomplete) return FaultyLine{*incomplete, kColGoodsName};
    return std::nullopt;
}

std::optional<common::RuleResult> depositOverTotalRefusal(common::Fen deposit, common::Fen total) {
    if (deposit <= total) return std::nullopt;
    return common::RuleResult::failure(kDepositOverTotalMessage, common::NoticeIcon::Warning);
}

int executedBillType(int billType) {
    if (billType == kCustomerOrder) return kWholesale;
    if (billType == kPurchaseOrder) return kPurchase;
    return billType;
}

CheckoutRoute checkoutRouteFor(int billType) {
    switch (billType) {
    case kRetail:
    case kWholesale:
    case kCustomerReturn:
    case kPurchase:
    case kStockIn:
    case kStockInReturn: return CheckoutRoute::Window;
    case kRestock:
    case kTransfer:
    case kLoss:
    case kOverflow: return CheckoutRoute::PostAtOnce;
    default: return CheckoutRoute::None;
    }
}

CheckoutStart startCheckout(BillModule& module, BillNumberCells& cells, const CheckoutRequest& request) {
    CheckoutStart out;
    out.typeBefore = module.state.currentBillType;
    out.result.ok = false;
    if (request.lines.empty()) return out;
    if (auto r = ensureBillNumber(module, cells, request.typeCode, request.dateTexts, request.billDate); !r) {
        out.result = r;
        return out;
    }
    if (request.typeName.empty()) {
        out.result = common::RuleResult::failure(kChooseTypeMessage, common::NoticeIcon::Question);
        return out;
    }
    if (request.checkoutDisabled) return out;
    if (auto bad = firstFaultyLine(request.lines)) {
        out.incompleteLine = bad->index;
        out.incompleteColumn = bad->column;
        // A colour-by-size line whose cell was never chosen (a goods taken by its shortcut) has no
        // price and no stock cell: the message names it and the cursor waits on the empty cell.
        const WaitingCell waiting = firstLineWithoutCell(request.lines);
        if (bad->column == kColGoodsName && waiting.index == bad->index) {
            out.incompleteColumn = waiting.column;
            out.result = waiting.result;
        } else {
            out.result = common::RuleResult::failure(kIncompleteLineMessage, common::NoticeIcon::Question);
        }
        return out;
    }
    if (auto refusal = depositOverTotalRefusal(request.deposit, request.total)) {
        out.result = *refusal;
        return out;
    }
    module.state.currentBillType = executedBillType(module.state.currentBillType);
    // Every amount starts from nothing, so a bill posted at once never carries the amounts of the
    // bill settled before it.
    module.document.checkout = CheckoutAmounts{};
    out.route = checkoutRouteFor(module.state.currentBillType);
    if (out.route == CheckoutRoute::PostAtOnce) module.document.checkout.reconcileNote = request.reconcileNote;
    out.result = common::RuleResult::success();
    return out;
}

}  // namespace bills
