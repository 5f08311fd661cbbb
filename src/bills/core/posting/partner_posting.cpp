#include "bills/core/posting/partner_posting.h"

#include <cmath>

#include "common/core/points_period.h"
#include "partners/partners.h"
#include "runtime/data/text_helpers.h"

namespace bills::posting {

namespace {

double partnerMoney(double x) { return rt::roundTo(x, 2); }

common::RuleResult silentPartnerFailure() {
    common::RuleResult r;
    r.ok = false;
    return r;
}

}  // namespace

bool pointsCount(const PostingBill& bill) {
    return bill.points.allowed && common::withinPointsPeriod(bill.points.periodStart, bill.points.periodEnd, bill.date);
}

CustomerBalances customerBalancesAfter(const CustomerBalances& before, const PostingBill& bill) {
    const PostingAmounts& a = bill.amounts;
    double spent = 0, earned = 0;
    if (pointsCount(bill)) {
        if (bill.points.paidYuan > 1e-7) spent = partnerMoney(bill.points.paidPoints * yuan(a.points) / bill.points.paidYuan);
        if (bill.points.perYuan > 1e-7)
            earned = partnerMoney(bill.points.earned * rt::textToNumber(bill.subtotal) / bill.points.perYuan);
    }
    // A return undoes a sale of the same lines, field by field: what the sale put on account comes
    // off it, the card and the points it was paid with go back, and the points its amount earned
    // are taken away. Earning on a return would let a customer buy and return the same goods for
    // points without spending anything.
    const double side = bill.type == kCustomerReturn ? -1 : 1;
    CustomerBalances after;
    after.credit = partnerMoney(before.credit + side * yuan(a.credit));
    after.card = partnerMoney(before.card - side * yuan(a.card));
    after.points = partnerMoney(before.points + side * (earned - spent));
    if (after.points < -1e-7) after.points = 0;
    if (std::fabs(after.points) <= 1e-7) after.points = 0;
    return after;
}

double supplierCreditAfter(double before, const PostingBill& bill) {
    const double credit = yuan(bill.amounts.credit);
    return partnerMoney(bill.type == kStockInReturn ? before - credit : before + credit);
}

bool needsPartnerAccount(const PostingBill& bill) {
    return bill.amounts.credit != 0 || bill.amounts.card != 0 || bill.amounts.points != 0;
}

common::RuleResult postPartnerAccount(const rt::TableTransaction& tx, rt::TableSession& session,
                                      const std::string& partnerPath,
                                      const std::string& password, const std::string& codeIndexStem,
                                      const PostingBill& bill) {
    // The walk-in party has no record; it may not leave a balance behind.
    if (bill.partyCode.empty()) return needsPartnerAccount(bill) ? silentPartnerFailure() : common::RuleResult::success();
    partners::PartnerMovement move;
    move.code = bill.partyCode;
    move.codeIndex = codeIndexStem;
    move.writesLastBill = true;
    move.lastBill = bill.number;
    if (bill.group == kSalesGroup) {
        move.moves = partners::kMovesCredit | partners::kMovesCardBalance | partners::kMovesPoints;
        move.change = [&bill](const partners::PartnerBalances& stored) {
            const CustomerBalances after =
                customerBalancesAfter({stored.credit, stored.cardBalance, stored.points}, bill);
            return partners::PartnerBalances{after.credit, after.card, after.points};
        };
    } else {
        // The supplier keeps its balance as the text it was typed as.
        move.moves = partners::kMovesCredit;
        move.change = [&bill](partners::PartnerBalances stored) {
            stored.credit = supplierCreditAfter(stored.credit, bill);
            return stored;
        };
    }
    return partners::applyPartnerMovement(tx, session, partnerPath, password, move);
}

std::vector<rt::Value> reconciliationValues(const PostingBill& bill) {
    const PostingAmounts& a = bill.amounts;
    rt::DateTime day{bill.date.year, bill.date.month, bill.date.day, 0, 0, 0};
    return {rt::Value(day),           rt::Value(bill.number),    rt::Value(bill.party),
            rt::Value(bill.maker),    rt::Value(yuan(a.due)),    rt::Value(yuan(a.cash)),
            rt::Value(yuan(a.credit)), rt::Value(yuan(a.card)),  rt::Value(yuan(a.points)),
            rt::Value(yuan(a.gift))};
}

bool reconcilesAsMoneyIn(int type) { return type == kRetail || type == kWholesale || type == kStockInReturn; }

common::RuleResult addReconciliationRecord(rt::TableSession& session, const std::string& tablePath,
                                           const std::string& password, const PostingBill& bill) {
    if (!session.open(tablePath, password) || !session.append(reconciliationValues(bill)))
        return common::RuleResult::failure(session.lastError());
    return common::RuleResult::success();
}

}  // namespace bills::posting
