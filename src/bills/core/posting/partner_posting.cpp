#include "bills/core/posting/partner_posting.h"

#include <cmath>

#include "common/core/points_period.h"
#include "partners/partners.h"
#include "runtime/data/text_helpers.h"

namespace bills::posting {

namespace {

// The customer and supplier tables share the names of the fields a posting writes.
using partners::kCustomerCardBalance;
using partners::kCustomerCredit;
using partners::kCustomerLastBill;
using partners::kCustomerPoints;

double money(double x) { return rt::roundTo(x, 2); }

common::RuleResult silentFailure() {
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
        if (bill.points.paidYuan > 1e-7) spent = money(bill.points.paidPoints * yuan(a.points) / bill.points.paidYuan);
        if (bill.points.perYuan > 1e-7)
            earned = money(bill.points.earned * rt::textToNumber(bill.subtotal) / bill.points.perYuan);
    }
    CustomerBalances after;
    after.credit = money(bill.type == kCustomerReturn ? before.credit - yuan(a.credit) : before.credit + yuan(a.credit));
    after.card = money(before.card - yuan(a.card));
    after.points = money(before.points - spent + earned);
    if (after.points < -1e-7) after.points = 0;
    if (std::fabs(after.points) <= 1e-7) after.points = 0;
    return after;
}

double supplierCreditAfter(double before, const PostingBill& bill) {
    const double credit = yuan(bill.amounts.credit);
    return money(bill.type == kStockInReturn ? before - credit : before + credit);
}

bool needsPartnerAccount(const PostingBill& bill) {
    return bill.amounts.credit != 0 || bill.amounts.card != 0 || bill.amounts.points != 0;
}

common::RuleResult postPartnerAccount(rt::TableSession& session, const std::string& partnerPath,
                                      const std::string& password, const std::string& codeIndexStem,
                                      const PostingBill& bill) {
    // The walk-in party has no record; it may not leave a balance behind.
    if (bill.partyCode.empty()) return needsPartnerAccount(bill) ? silentFailure() : common::RuleResult::success();
    if (!session.open(partnerPath, password) || !session.setIndex(codeIndexStem) ||
        !session.seek(rt::Value(bill.partyCode)))
        return silentFailure();
    bool ok;
    if (bill.group == kSalesGroup) {
        CustomerBalances before{session.read(kCustomerCredit).number(), session.read(kCustomerCardBalance).number(),
                                session.read(kCustomerPoints).number()};
        CustomerBalances after = customerBalancesAfter(before, bill);
        ok = session.replace({{kCustomerCredit, rt::Value(after.credit)},
                              {kCustomerCardBalance, rt::Value(after.card)},
                              {kCustomerPoints, rt::Value(after.points)},
                              {kCustomerLastBill, rt::Value(bill.number)}});
    } else {
        // The supplier keeps its balance as the text it was typed as.
        const double after = supplierCreditAfter(rt::textToNumber(session.read(kCustomerCredit).text()), bill);
        const bool text = session.fieldKind(kCustomerCredit) == rt::FieldKind::Text;
        ok = session.replace({{kCustomerCredit, text ? rt::Value(rt::numberText(after)) : rt::Value(after)},
                              {kCustomerLastBill, rt::Value(bill.number)}});
    }
    return ok ? common::RuleResult::success() : silentFailure();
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
