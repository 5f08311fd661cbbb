/*
 * Writes sales records straight into the kept tables, without going through the saving of a bill.
 * A case lists lines or headers; for each one the fixture makes sure the tables of its year exist,
 * starts from a blank record, sets the given fields by name and appends the result. Lines and
 * headers are independent: neither helper writes the other's table or checks totals against it, so
 * a case that needs both gives both, with matching numbers.
 */
#pragma once
// Kept sales bills in the sales folder xsk, each year in its own tables, for the commission
// statistics: a line or a header is given by the fields a case cares about.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bills/bills.h"
#include "commission_fixture.h"
#include "common/core/year_letters.h"

namespace commissiontest {

inline constexpr const char* kSalesFolder = "xsk";

struct KeptLine {
    // Link and ratio may be left out, so a line without them takes seven arguments, ending with
    // the amount and the commission.
    KeptLine(rt::DateTime d, std::string no, std::string pa, std::string g, std::string pe, double a, double c,
             std::string l = {}, double r = 0)
        : date(d), number(std::move(no)), party(std::move(pa)), goods(std::move(g)), person(std::move(pe)), amount(a),
          commission(c), link(std::move(l)), ratio(r) {}
    rt::DateTime date;
    std::string number, party, goods, person;
    double amount = 0, commission = 0;
    std::string link;
    double ratio = 0;
};

struct KeptBill {
    rt::DateTime date;
    std::string number, party, person;
    double amount = 0, commission = 0;
    std::string settlement;
};

class KeptSalesFixture : public CommissionFixture {
protected:
    void SetUp() override {
        CommissionFixture::SetUp();
        ASSERT_TRUE(rt::createFolder(kSalesFolder));
        ctx.salesDocFolder = kSalesFolder;
    }
    // Gives one value per field in the order of the definition, so that set can use a field's
    // index as the value's index and append gets a full record.
    static std::vector<rt::Value> blankRecord(const common::TableDef& def) {
        std::vector<rt::Value> values;
        for (const rt::FieldDef& f : def.fields) {
            switch (f.kind) {
            case rt::FieldKind::Text:
            case rt::FieldKind::Memo: values.emplace_back(std::string()); break;
            case rt::FieldKind::DateTime: values.emplace_back(rt::DateTime{}); break;
            default: values.emplace_back(0.0); break;
            }
        }
        return values;
    }
    // A field name that the definition does not have leaves the record as it was.
    static void set(const common::TableDef& def, std::vector<rt::Value>& values, const char* field, rt::Value v) {
        for (std::size_t i = 0; i < def.fields.size(); ++i)
            if (def.fields[i].name == field) values[i] = std::move(v);
    }
    void appendTo(const std::string& path, const std::vector<std::vector<rt::Value>>& records) {
        ASSERT_TRUE(session.open(path, kPassword)) << session.lastError();
        for (const auto& r : records) ASSERT_TRUE(session.append(r)) << session.lastError();
        session.close(path);
    }
    // Runs before every append, so it also meets years whose tables were made for an earlier
    // record. A failed assertion here returns from this helper only, and the caller goes on.
    void ensureYear(int year) {
        ASSERT_TRUE(bills::ensureKeptBillTables(session, kSalesFolder, common::yearToLetters(year), kPassword));
    }
    void lines(const std::vector<KeptLine>& kept) {
        const common::TableDef& def = bills::keptLineTable();
        for (const KeptLine& k : kept) {
            ensureYear(k.date.year);
            std::vector<rt::Value> v = blankRecord(def);
            set(def, v, bills::kKeptDate, k.date);
            set(def, v, bills::kKeptNumber, k.number);
            set(def, v, bills::kKeptParty, k.party);
            set(def, v, bills::kKeptGoodsName, k.goods);
            set(def, v, bills::kKeptCommissionPerson, k.person);
            set(def, v, bills::kKeptAmount, k.amount);
            set(def, v, bills::kKeptCommissionAmount, k.commission);
            set(def, v, bills::kKeptCommissionLink, k.link);
            set(def, v, bills::kKeptCommissionRatio, k.ratio);
            // The path follows the year of the line's own date, so lines of 2023 and 2024 in one
            // call land in two tables, each opened and closed per line.
            appendTo(bills::keptLinePath(kSalesFolder, common::yearToLetters(k.date.year)), {v});
        }
    }
    // The commission goes to the header's sum field exactly as the case gives it; it is not added
    // up from lines.
    void headers(const std::vector<KeptBill>& kept) {
        const common::TableDef& def = bills::keptHeaderTable();
        for (const KeptBill& k : kept) {
            ensureYear(k.date.year);
            std::vector<rt::Value> v = blankRecord(def);
            set(def, v, bills::kKeptDate, k.date);
            set(def, v, bills::kKeptNumber, k.number);
            set(def, v, bills::kKeptParty, k.party);
            set(def, v, bills::kKeptCommissionPerson, k.person);
            set(def, v, bills::kKeptAmount, k.amount);
            set(def, v, bills::kKeptCommissionSum, k.commission);
            set(def, v, bills::kKeptSettlement, k.settlement);
            appendTo(bills::keptHeaderPath(kSalesFolder, common::yearToLetters(k.date.year)), {v});
        }
    }
};

// Seconds are always 0: day(2024, 3, 5) is midnight and day(2024, 3, 5, 14, 30) is 14:30:00, which
// lets a case place bills on either side of a time limit.
inline rt::DateTime day(int y, int m, int d, int hour = 0, int minute = 0) { return {y, m, d, hour, minute, 0}; }

}  // namespace commissiontest
