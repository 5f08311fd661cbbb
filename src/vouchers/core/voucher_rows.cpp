/*
 * Converts between stored voucher lines and the text rows that the grid edits. rowFromLine turns
 * each field into text and derives the colour, marker and lock from the line's kind; lineFromRow
 * parses the cells back when a voucher is saved. The two are not mirror images: the attachment
 * count and the signatures are shown in cells but come back from the header. A new field has to be
 * added to both.
 */
#include "vouchers/core/voucher_rows.h"

#include <cmath>

#include "runtime/data/text_helpers.h"

namespace vouchers {

namespace {

std::string intText(int n) { return std::to_string(n); }

}  // namespace

int wholeNumber(const std::string& text) {
    const double x = rt::textToNumber(text);
    // The bounds lie inside the range of a 32-bit int, because casting a double outside it is
    // undefined. The cast then cuts toward zero: 12.7 gives 12 and -3.9 gives -3.
    if (!std::isfinite(x) || x > 2e9 || x < -2e9) return 0;
    return static_cast<int>(x);
}

AmountColour colourOfKind(const std::string& kind) {
    if (kind == kDetailKind) return AmountColour::Blue;
    if (kind == kMultiColumnKind) return AmountColour::Violet;
    if (kind == kPlainKind) return AmountColour::Black;
    return AmountColour::Default;
}

VoucherRow rowFromLine(const accounting::VoucherLine& l) {
    VoucherRow r;
    auto& c = r.cells;
    c[kColYear] = intText(l.year);
    c[kColMonth] = intText(l.month);
    c[kColDay] = intText(l.day);
    c[kColNumber] = intText(l.number);
    c[kColLineNo] = intText(l.lineNo);
    c[kColKind] = l.columnKind;
    c[kColSummary] = l.summary;
    c[kColAccount] = l.firstLevel;
    c[kColPosted] = l.posted;
    c[kColDetail] = l.detail;
    c[kColDebit] = rt::numberText(l.debit);
    c[kColCredit] = rt::numberText(l.credit);
    c[kColDirection] = l.direction;
    // Columns 13, 14 and 20 to 23 have no name in Column, so these indexes must match those in
    // lineFromRow.
    c[13] = rt::numberText(l.extraAmount1);
    c[14] = rt::numberText(l.extraAmount2);
    c[kColAttachments] = intText(l.attachments);
    c[kColSupervisor] = l.chiefAccountant;
    c[kColCashier] = l.cashier;
    c[kColReviewer] = l.reviewer;
    c[kColMaker] = l.maker;
    c[20] = rt::numberText(l.balance);
    c[21] = l.reconcileNote;
    c[22] = l.sourceDocNo;
    c[23] = l.sourceTag;
    // Held as a flag, not as text; cell 24 stays empty.
    r.systemMade = l.systemMade;
    r.colour = colourOfKind(l.columnKind);
    const bool multi = l.columnKind == kMultiColumnKind;
    r.mark = multi ? AllocationMark::Loaded : AllocationMark::None;
    // Only a multi-column line has its allocation cell unlocked.
    r.allocationLocked = !multi;
    return r;
}

accounting::VoucherLine lineFromRow(const VoucherRow& row, const VoucherHeader& header) {
    const auto& c = row.cells;
    auto num = [&](int col) { return rt::textToNumber(c[static_cast<size_t>(col)]); };
    auto whole = [&](int col) { return wholeNumber(c[static_cast<size_t>(col)]); };
    accounting::VoucherLine l;
    l.year = whole(kColYear);
    l.month = whole(kColMonth);
    l.day = whole(kColDay);
    l.number = whole(kColNumber);
    l.lineNo = whole(kColLineNo);
    l.columnKind = c[kColKind];
    l.summary = c[kColSummary];
    l.firstLevel = c[kColAccount];
    l.posted = c[kColPosted];
    l.detail = c[kColDetail];
    l.debit = num(kColDebit);
    l.credit = num(kColCredit);
    l.direction = c[kColDirection];
    l.extraAmount1 = num(13);
    l.extraAmount2 = num(14);
    // Read from the header, so whatever the row's own attachment and signature cells hold is
    // ignored, and every line of a voucher saves the same values.
    l.attachments = wholeNumber(header.attachments);
    l.chiefAccountant = header.supervisor;
    l.cashier = header.cashier;
    l.reviewer = header.reviewer;
    l.maker = header.maker;
    l.balance = num(20);
    l.reconcileNote = c[21];
    l.sourceDocNo = c[22];
    l.sourceTag = c[23];
    l.systemMade = row.systemMade;
    return l;
}

}  // namespace vouchers
