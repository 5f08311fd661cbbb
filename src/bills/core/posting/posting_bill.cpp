/*
 * Flattens a bill document into the plain record the posting steps read, with several totals
 * turned into text, and works out the settled partner hint separately.
 */
#include "bills/core/posting/posting_bill.h"

#include <algorithm>

namespace bills::posting {

PostingBill postingBillOf(const BillDocument& d) {
    PostingBill b;
    b.type = d.type;
    b.group = d.group;
    b.number = d.number;
    b.date = d.date;
    b.expiry = d.expiry;
    b.party = d.party.name;
    b.partyCode = d.party.code;
    b.warehouse = d.warehouse;
    b.warehouseCode = d.warehouseCode;
    b.targetWarehouseCode = d.targetWarehouseCode;
    b.handler = d.handler;
    b.associate = d.associate;
    b.region = d.party.region;
    b.partyField10 = d.party.phone;
    b.maker = d.maker;
    b.remark = d.remark;
    // Only the document's own hint: the postBill overload taking a document replaces it with
    // settledPartnerHint before posting.
    b.hint = d.hint;
    // customerBalancesAfter parses this text back into a number to work out the points earned.
    b.subtotal = common::fenText(d.subtotal);
    b.freight = shownFenText(d.freight);
    b.discount = d.discount;
    b.profit = common::fenText(d.profit);
    b.commissionTotal = common::fenText(d.commission);
    b.deposit = common::fenText(d.deposit);
    b.stockCost = common::fenText(d.stockCost);
    b.reconcileNote = d.checkout.reconcileNote;
    b.contentText = d.contentText();
    // When empty, the deposit step looks the held copy up under the bill's own number.
    b.heldNumber = d.heldNumber;
    b.points.allowed = d.party.pointsAllowed;
    b.points.periodStart = d.party.pointsFrom;
    b.points.periodEnd = d.party.pointsTo;
    b.points.perYuan = d.party.pointsPerYuan;
    b.points.earned = d.party.pointsEarned;
    b.points.paidYuan = d.party.pointsPaidYuan;
    b.points.paidPoints = d.party.pointsPaid;
    const CheckoutAmounts& a = d.checkout;
    // Filled by position, so the order must follow the fields of PostingAmounts; swapped amounts
    // would post to the wrong balances.
    b.amounts = {a.receivable, a.cash, a.credit, a.card, a.points, a.gift, a.deposit};
    b.lines.reserve(d.lines.size());
    for (const bills::BillLine& cells : d.lines) {
        BillLine line;
        // Copies only the cells both rows have: 12 cells into a row of 10 would drop the last 2.
        std::copy_n(cells.begin(), std::min(cells.size(), line.size()), line.begin());
        b.lines.push_back(std::move(line));
    }
    return b;
}

std::string settledPartnerHint(const BillDocument& d, const FooterHintSettings& settings) {
    return billFooterHint(d.group, d.type, settings, d.party.lastBillNumber, common::fenText(d.party.hungAmount),
                          d.checkout.credit);
}

}  // namespace bills::posting
