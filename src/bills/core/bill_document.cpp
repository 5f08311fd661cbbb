/*
 * Turns the typed bill into the texts that are shown or kept with it: amounts, date, line text and
 * header fields. A blank amount stays blank on the way to text and back, so it remains distinct
 * from a zero.
 */
#include "bills/core/bill_document.h"

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace bills {

std::string shownFenText(const ShownFen& amount) { return amount ? common::fenText(*amount) : std::string(); }

ShownFen shownFenOf(const std::string& text) {
    // Text of blanks alone counts as blank too, while "0" gives a real amount of zero.
    if (common::trimSpaces(text).empty()) return std::nullopt;
    return common::toFen(rt::textToNumber(text));
}

std::string BillDocument::contentText() const { return linesToRowText(lines); }

std::string billDateText(const BillDocument& bill) { return rt::dateText(bill.date); }

BillHeaderText billHeaderTextOf(const BillDocument& bill) {
    BillHeaderText h;
    h.typePosition = std::to_string(bill.typePosition);
    h.party = bill.party.name;
    h.partyCode = bill.party.code;
    h.warehouse = bill.warehouse;
    h.staff = bill.handler;
    h.maker = bill.maker;
    h.remark = bill.remark;
    h.discount = bill.discount;
    h.warehouseCode = bill.warehouseCode;
    h.billDate = billDateText(bill);
    h.associate = bill.associate;
    h.freight = shownFenText(bill.freight);
    return h;
}

}  // namespace bills
