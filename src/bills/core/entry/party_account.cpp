#include "bills/core/entry/party_account.h"

#include <cmath>

#include "bills/core/entry/bill_lines.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

constexpr double kTolerance = 1e-7;

// Runs f over the records of a table in order until it returns true; false when the table
// cannot be opened.
template <class F>
bool visitRecords(rt::TableSession& session, const std::string& path, const std::string& password, F f) {
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) return false;
    bool done = false;
    session.countWhere([&](const rt::Row& row) {
        if (!done) done = f(row);
        return false;
    });
    return true;
}

std::string supplierPath(const std::string& supplierFolder) {
    return supplierFolder.empty() ? kSupplierTableFile : supplierFolder + "\\" + kSupplierTableFile;
}

}  // namespace

std::vector<PartyEntry> partiesByShortcut(rt::TableSession& session, const std::string& tablePath,
                                          const std::string& password, const std::string& typed) {
    std::vector<PartyEntry> out;
    if (typed.empty()) return out;
    visitRecords(session, tablePath, password, [&](const rt::Row& row) {
        if (row.text(kPartyShortcutField).starts_with(typed))
            out.push_back({row.text(kPartyNameField), row.text(kPartyCodeField)});
        return false;
    });
    return out;
}

std::string pointsCashValue(double points, double paidPoints, double paidMoney) {
    if (std::fabs(points) <= kTolerance || std::fabs(paidPoints) <= kTolerance) return "0";
    return rt::numberText(rt::roundTo(points / paidPoints * paidMoney, 2));
}

std::string boundedAddOnRatioText(const std::string& ratio) {
    const double r = rt::textToNumber(ratio);
    if (r - 1 > kTolerance || r <= kTolerance) return "1";
    return ratio;
}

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
    // The panel shows the customer fields by position: row 0 fields 1, 4, 5, 6, 8 and row 1
    // fields 9 to 12, in the odd columns.
    visitRecords(session, partners::customerTable().pathIn(customerFolder), password, [&](const rt::Row& row) {
        if (row.text(kPartyCodeField) != code) return false;
        found = true;
        const int row0[] = {1, 4, 5, 6, 8};
        for (int i = 0; i < 5; ++i) account.cells.push_back({0, 1 + 2 * i, row.get(row0[i]).text()});
        const int row1[] = {9, 10, 11, 12};
        for (int i = 0; i < 4; ++i) account.cells.push_back({1, 1 + 2 * i, row.get(row1[i]).text()});
        levelName = row.get(4).text();
        points = row.get(8).number();
        account.lastBillNo = row.text(kPartyLastBillField);
        account.credit = row.text(kPartyCreditField);
        return true;
    });
    if (!found) return std::nullopt;

    // Level fields 2 to 6 go to row 2, fields 9, 10 and 11 to column 11 of rows 0 to 2.
    bool levelFound = false;
    visitRecords(session, partners::customerLevelTable().pathIn(customerFolder), password, [&](const rt::Row& row) {
        if (row.get(1).text() != levelName) return false;
        levelFound = true;
        for (int i = 0; i < 5; ++i) account.cells.push_back({2, 1 + 2 * i, row.get(2 + i).text()});
        for (int i = 0; i < 3; ++i) account.cells.push_back({i, 11, row.get(9 + i).text()});
        account.levelDiscount = row.get(4).text();
        account.addOnRatio = boundedAddOnRatioText(row.text(partners::kLevelAddOnRatio));
        account.pointsAllowed = row.get(9).text() == partners::kAllowed;
        return true;
    });
    if (!levelFound) {
        for (int i = 0; i < 5; ++i) account.cells.push_back({2, 1 + 2 * i, ""});
        for (int i = 0; i < 3; ++i) account.cells.push_back({i, 11, ""});
    }

    if (account.pointsAllowed) {
        double paidPoints = 0, paidMoney = 0;
        visitRecords(session, partners::pointsRuleTable().pathIn(customerFolder), password, [&](const rt::Row& row) {
            for (int i = 1; i <= 4; ++i) account.pointsRule.push_back(row.get(i).text());
            paidPoints = row.number(partners::kPointsPaidPoints);
            paidMoney = row.number(partners::kPointsPaidMoney);
            return true;
        });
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
    visitRecords(session, supplierPath(supplierFolder), password, [&](const rt::Row&) { return any = true; });
    return !any;
}


}  // namespace bills
