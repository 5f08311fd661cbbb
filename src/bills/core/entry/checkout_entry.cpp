#include "bills/core/entry/checkout_entry.h"

#include <cmath>

#include "bills/core/detail/detail_editing.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/bill_numbering.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/module_posting.h"
#include "bills/core/posting/posting_bill.h"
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

namespace {

// The tables the posting of the bill would write: its year's kept bills and the held bills.
posting::PostingFiles postingFilesOf(const BillModule& module, const BillDocument& bill) {
    return posting::postingFiles(postingPlacesOf(module), posting::postingBillOf(bill));
}

std::optional<bool> heldCopyThere(BillModule& module, const BillDocument& bill) {
    if (bill.heldNumber.empty()) return false;
    return billNumberTaken(module.session, {postingFilesOf(module, bill).held}, module.context.billDbPassword,
                           bill.heldNumber);
}

}  // namespace

OpenedBill openedBillOf(BillModule& module, const BillDocument& bill) {
    // A held table that cannot be read now only spares the bill the check for its deletion.
    return {bill, heldCopyThere(module, bill).value_or(false)};
}

std::optional<common::RuleResult> openedBillRefusal(BillModule& module, const OpenedBill& opened,
                                                    const BillDocument& now) {
    const BillDocument& bill = opened.document;
    auto unreadable = [&module] {
        const std::string why = module.session.lastError();
        return common::RuleResult::failure(why.empty() ? std::string(kHeldSaveFailedMessage) : why);
    };
    if (!bill.number.empty()) {
        const auto kept = billNumberTaken(module.session, {postingFilesOf(module, bill).keptHeader},
                                          module.context.billDbPassword, bill.number);
        if (!kept) return unreadable();
        if (*kept) return common::RuleResult::failure(kBillPostedSinceMessage, common::NoticeIcon::Warning);
    }
    // An order's deposit rows and bookings go with its held copy: settled without it, the deposit
    // would be taken off an account that no longer holds it.
    if (opened.held) {
        const auto held = heldCopyThere(module, bill);
        if (!held) return unreadable();
        if (!*held) return common::RuleResult::failure(kBillDeletedSinceMessage, common::NoticeIcon::Warning);
    }
    // What the checkout itself wrote into the document (its amounts and note) is no change.
    BillDocument was = bill, is = now;
    was.checkout = is.checkout = CheckoutAmounts{};
    if (was == is) return std::nullopt;
    return common::RuleResult::failure(kBillChangedSinceMessage, common::NoticeIcon::Warning);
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
