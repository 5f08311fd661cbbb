/*
 * Reads the partner tables of customers and suppliers and turns what it finds into the texts a
 * bill window fills in. Every read goes through one record visitor, to which a caller passes a
 * function that returns true once it has what it needs. A customer choice is a chain: the
 * customer's record names the level, the level decides the add-on ratio and whether points count,
 * and just then is the points rule read. The bounding and rounding helpers work on plain values,
 * so a list choice and a typed choice reach the same discount.
 */
#include "bills/core/entry/party_account.h"

#include <cmath>

#include "bills/core/entry/bill_lines.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

// Doubles this close to a limit count as being on it: a balance of 0.00000001 points is no points,
// and a ratio a hair above 1 still passes as 1.
constexpr double kPartyAmountTolerance = 1e-7;

// Runs f over the records of a table in order until it returns true; false when the table
// cannot be opened.
template <class F>
bool visitRecords(rt::TableSession& session, const std::string& path, const std::string& password, F f) {
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) return false;
    // The scan is used just for its visits: the predicate returns false, so no row is counted. It
    // cannot end the scan either, so done keeps f from being called again after the record it
    // stopped on.
    bool done = false;
    session.countWhere([&](const rt::Row& row) {
        if (!done) done = f(row);
        return false;
    });
    return true;
}

std::string supplierPath(const std::string& supplierFolder) {
    return partners::supplierTable().pathIn(supplierFolder);
}

}  // namespace

std::vector<PartyEntry> partiesByShortcut(rt::TableSession& session, const std::string& tablePath,
                                          const std::string& password, const std::string& typed) {
    std::vector<PartyEntry> out;
    // Every text begins with the empty text, so without this the whole table would be offered.
    if (typed.empty()) return out;
    visitRecords(session, tablePath, password, [&](const rt::Row& row) {
        if (row.text(kPartyShortcutField).starts_with(typed))
            out.push_back({row.text(kPartyNameField), row.text(kPartyCodeField)});
        // Returning false keeps the visit going, so that every match is gathered and not just the
        // first.
        return false;
    });
    return out;
}

// With 250 points and a rule paying 5 for 100 points, 250 / 100 * 5 gives 12.5. The test of
// paidPoints also guards the division.
std::string pointsCashValue(double points, double paidPoints, double paidMoney) {
    if (std::fabs(points) <= kPartyAmountTolerance || std::fabs(paidPoints) <= kPartyAmountTolerance) return "0";
    return rt::numberText(rt::roundTo(points / paidPoints * paidMoney, 2));
}

// A ratio within the bounds comes back as the text it was, not reformatted: "0.80" stays "0.80",
// while "1.2" and "0" both become "1".
std::string boundedAddOnRatioText(const std::string& ratio) {
    const double r = rt::textToNumber(ratio);
    if (r - 1 > kPartyAmountTolerance || r <= kPartyAmountTolerance) return "1";
    return ratio;
}

// For an associate, level discount 0.8 and add-on ratio 0.9 give 0.8 * (2 - 0.9) = 0.88. Bounding
// the ratio first keeps the factor from 1 to below 2, and a ratio of 1 leaves the level discount
// as it is.
std::string billDiscountText(const std::string& levelDiscount, const std::string& addOnRatio,
                             bool customerIsAssociate) {
    if (!customerIsAssociate) return boundedBillDiscount(levelDiscount);
    const double level = rt::textToNumber(levelDiscount);
    return boundedBillDiscount(
        rt::numberText(rt::roundTo(level * (2 - rt::textToNumber(boundedAddOnRatioText(addOnRatio))), 2)));
}

std::optional<CustomerAccount> loadCustomerAccount(rt::TableSession& session, const std::string& customerFolder,
                                                   const std::string& password, const std::string& code) {
    if (code.empty()) return std::nullopt;
    CustomerAccount account;
    bool found = false;
    std::string levelName;
    double points = 0;
    // The panel shows, in the odd columns, row 0: code, level, last bill, card number, points;
    // row 1: card balance, phone, region, credit.
    visitRecords(session, partners::customerTable().pathIn(customerFolder), password, [&](const rt::Row& row) {
        if (row.text(kPartyCodeField) != code) return false;
        found = true;
        const auto c = common::RecordCodec<partners::CustomerRecord>::read(row);
        const std::string row0[] = {c.code, c.level, c.lastBillNo, c.cardNumber, rt::Value(c.points).text()};
        for (int i = 0; i < 5; ++i) account.cells.push_back({0, 1 + 2 * i, row0[i]});
        const std::string row1[] = {rt::Value(c.cardBalance).text(), c.phone, c.region, rt::Value(c.credit).text()};
        for (int i = 0; i < 4; ++i) account.cells.push_back({1, 1 + 2 * i, row1[i]});
        levelName = c.level;
        points = c.points;
        account.lastBillNo = c.lastBillNo;
        account.credit = row.text(kPartyCreditField);
        // The first record with the code wins; levelName and points carry over to the two lookups
        // below.
        return true;
    });
    if (!found) return std::nullopt;

    // Row 2 shows the level's free bill, discount allowed, discount, credit and amount; column 11
    // of rows 0 to 2 its points permission and period.
    bool levelFound = false;
    visitRecords(session, partners::customerLevelTable().pathIn(customerFolder), password, [&](const rt::Row& row) {
        if (row.text(partners::kLevelName) != levelName) return false;
        levelFound = true;
        const auto l = common::RecordCodec<partners::CustomerLevelRecord>::read(row);
        const std::string row2[] = {l.freeBill, l.discountAllowed, l.discount, l.credit, l.amount};
        for (int i = 0; i < 5; ++i) account.cells.push_back({2, 1 + 2 * i, row2[i]});
        const std::string column11[] = {l.points, rt::Value(l.start).text(), rt::Value(l.end).text()};
        for (int i = 0; i < 3; ++i) account.cells.push_back({i, 11, column11[i]});
        account.levelDiscount = l.discount;
        account.addOnRatio = boundedAddOnRatioText(l.addOnRatio);
        account.pointsAllowed = l.points == partners::kAllowed;
        return true;
    });
    // The same eight positions are written empty, so a choice covers them whether or not its level
    // exists. The ratio keeps its default "1" and pointsAllowed stays false, which skips the
    // points rule.
    if (!levelFound) {
        for (int i = 0; i < 5; ++i) account.cells.push_back({2, 1 + 2 * i, ""});
        for (int i = 0; i < 3; ++i) account.cells.push_back({i, 11, ""});
    }

    if (account.pointsAllowed) {
        double paidPoints = 0, paidMoney = 0;
        visitRecords(session, partners::pointsRuleTable().pathIn(customerFolder), password, [&](const rt::Row& row) {
            const auto rule = common::RecordCodec<partners::PointsRuleRecord>::read(row);
            for (double x : {rule.sales, rule.earned, rule.paidMoney, rule.paidPoints})
                account.pointsRule.push_back(rt::Value(x).text());
            paidPoints = rule.paidPoints;
            paidMoney = rule.paidMoney;
            return true;
        });
        // With no rule record the four labels are blank, and paidPoints is still 0, so the cash
        // value below comes out as "0".
        if (account.pointsRule.empty()) account.pointsRule.assign(4, "");
        account.cells.push_back({1, 9, pointsCashValue(points, paidPoints, paidMoney)});
    }
    return account;
}

std::optional<SupplierAccount> loadSupplierAccount(rt::TableSession& session, const std::string& supplierFolder,
                                                   const std::string& password, const std::string& code) {
    if (code.empty()) return std::nullopt;
    std::optional<SupplierAccount> out;
    visitRecords(session, supplierPath(supplierFolder), password, [&](const rt::Row& row) {
        if (row.text(kPartyCodeField) != code) return false;
        out = SupplierAccount{code, row.text(kSupplierPhoneField), row.text(kPartyLastBillField),
                              row.text(kPartyCreditField)};
        return true;
    });
    return out;
}

bool supplierTableEmpty(rt::TableSession& session, const std::string& supplierFolder, const std::string& password) {
    bool any = false;
    // The assignment is also the return value: the first record sets any and stops the visit.
    visitRecords(session, supplierPath(supplierFolder), password, [&](const rt::Row&) { return any = true; });
    return !any;
}


}  // namespace bills
