/*
 * Puts empty tables on disk and fills them row by row, so that a case starts from known records
 * and can read back what the code under test wrote. SetUp runs the base fixture first and then
 * adds its own folders and tables. The roster is not among them: a case that needs one calls
 * makeRoster. The add helpers encode a record with its codec and append it to the file directly,
 * without the checks of the partners rules.
 */
#pragma once
// The partners fixture with the supplier folder's tables, the voucher store and the roster, for
// the supplier, other-receivable and card cases. Header only, shared with the window tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/reconciliation.h"
#include "partners/core/card_rules.h"
#include "partners/core/partner_accounts.h"
#include "partners_fixture.h"

namespace partnerstest {

class SupplierFolderFixture : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        // The folders come before the tables, since a file cannot be created in a folder that does
        // not exist. The folder rsk is there for makeRoster.
        for (const char* f : {partners::kSupplierFolder, common::kReconcileFolder, "rsk"}) rt::createFolder(f);
        for (const common::TableDef* t :
             {&partners::supplierTable(), &partners::supplierCategoryTable(), &partners::otherReceivableTable(),
              &common::moneyInReconcileTable(), &accounting::voucherLineTable()})
            makeTable(*t);
    }

    std::string supplierPath() const { return partners::supplierTable().programPath(); }
    std::string categoryPath() const { return partners::supplierCategoryTable().programPath(); }
    std::string otherPath() const { return partners::otherReceivableTable().programPath(); }
    std::string reconcilePath() const { return common::moneyInReconcileTable().programPath(); }
    std::string voucherPath() const { return accounting::voucherLineTable().programPath(); }
    // The goods folder is fixed to spk, so a booking must run with that folder for its rows to be
    // found here.
    std::string cardDocPath(int year) const { return partners::cardDocumentTablePath("spk", year); }

    // The optional values are plain texts, so a case can also plant an empty or odd credit. Fields
    // not named here keep the record's defaults.
    void addSupplier(const std::string& code, const std::string& name, const std::string& credit = "",
                     const std::string& category = "", const std::string& lastBill = "") {
        partners::SupplierRecord r;
        r.code = code;
        r.name = name;
        r.credit = credit;
        r.category = category;
        r.lastBillNo = lastBill;
        append(supplierPath(), common::RecordCodec<partners::SupplierRecord>::values(r));
    }
    void addOther(const std::string& code, const std::string& name, const std::string& credit = "") {
        partners::OtherReceivableRecord r;
        r.code = code;
        r.name = name;
        r.credit = credit;
        append(otherPath(), common::RecordCodec<partners::OtherReceivableRecord>::values(r));
    }
    // Day and line number are fixed at 1, so a call adds the first line of one voucher, and a case
    // varies only year, month and number.
    void addVoucherLine(int year, int month, int number) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = month;
        l.day = 1;
        l.number = number;
        l.lineNo = 1;
        l.summary = "旧凭证";
        append(voucherPath(), common::RecordCodec<accounting::VoucherLine>::values(l));
    }
    // The roster with 姓名 and 档案编号, in the order given.
    void makeRoster(const std::vector<std::pair<std::string, std::string>>& people) {
        // The pairs hold name then number, but the table has the number first, so the values are
        // swapped to match the field order. Nothing removes repeated names.
        makeTable("rsk\\hmc.edb", {{"档案编号", rt::FieldKind::Text, 20}, {"姓名", rt::FieldKind::Text, 20}});
        for (const auto& [name, number] : people) append("rsk\\hmc.edb", {rt::Value(number), rt::Value(name)});
    }
    // Every table a card booking writes, as texts, to compare before and after.
    std::vector<std::vector<std::vector<std::string>>> bookingTables(int year) {
        // Comparing two results covers the row count, order and text of the four tables, but only
        // the card documents of the year given.
        return {rows(customerPath()), rows(cardDocPath(year)), rows(reconcilePath()), rows(voucherPath())};
    }
};

}  // namespace partnerstest
