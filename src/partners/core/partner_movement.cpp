/*
 * Moves one partner's stored balances as a single step of a transaction the caller is already
 * running. applyPartnerMovement opens the table, places the session on the partner's record, reads
 * the balances, passes them through the movement's change function and writes the chosen fields
 * back in one replace. The helpers act on the session's current record, so the lookup has to
 * succeed before a balance is read or written.
 */
#include "partners/core/partner_movement.h"

#include <utility>
#include <vector>

#include "partners/core/tables.h"
#include "runtime/data/text_helpers.h"

namespace partners {

namespace {

common::RuleResult silentFailure() {
    common::RuleResult r;
    r.ok = false;
    return r;
}

// Leaves the session on the record found, which the later reads and the replace depend on. A named
// index that cannot be selected fails the lookup; it does not fall back to the walk.
bool findPartner(rt::TableSession& s, const PartnerMovement& m) {
    if (!m.codeIndex.empty()) return s.setIndex(m.codeIndex) && s.seek(rt::Value(m.code));
    const std::string code = m.code;
    return s.findFirst([&code](const rt::Row& r) { return r.text(kCustomerCode) == code; });
}

// A balance kept as text is read as the number it was typed as.
double readBalance(rt::TableSession& s, const char* field) {
    return s.fieldKind(field) == rt::FieldKind::Text ? rt::textToNumber(s.read(field).text()) : s.read(field).number();
}

// Keeps the field's own kind, mirroring readBalance: 150 goes into a text field as text and
// otherwise as a number.
rt::Value balanceValue(rt::TableSession& s, const char* field, double value) {
    return s.fieldKind(field) == rt::FieldKind::Text ? rt::Value(rt::numberText(value)) : rt::Value(value);
}

}  // namespace

common::RuleResult applyPartnerMovement(const rt::TableTransaction& tx, rt::TableSession& session,
                                        const std::string& partnerPath, const std::string& password,
                                        const PartnerMovement& movement, PartnerBalances* after) {
    if (!tx.active() || movement.code.empty()) return silentFailure();
    if (!session.open(partnerPath, password) || !findPartner(session, movement)) return silentFailure();
    PartnerBalances before;
    before.credit = readBalance(session, kCustomerCredit);
    // Without its bit a balance stays 0 here, so change must not derive anything from it; 挂账金额 is
    // read regardless.
    if (movement.moves & kMovesCardBalance) before.cardBalance = session.read(kCustomerCardBalance).number();
    if (movement.moves & kMovesPoints) before.points = session.read(kCustomerPoints).number();
    const PartnerBalances next = movement.change ? movement.change(before) : before;

    std::vector<std::pair<std::string, rt::Value>> values;
    if (movement.moves & kMovesCredit) values.push_back({kCustomerCredit, balanceValue(session, kCustomerCredit, next.credit)});
    if (movement.moves & kMovesCardBalance) values.push_back({kCustomerCardBalance, rt::Value(next.cardBalance)});
    if (movement.moves & kMovesPoints) values.push_back({kCustomerPoints, rt::Value(next.points)});
    if (movement.writesLastBill) values.push_back({kCustomerLastBill, rt::Value(movement.lastBill)});
    if (!values.empty() && !session.replace(values)) return silentFailure();
    if (after) *after = next;
    return common::RuleResult::success();
}

}  // namespace partners
