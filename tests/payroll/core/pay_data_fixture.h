/*
 * Seeds a fresh data root with the records the payroll calculations read. SetUp adds two folders
 * to those of the base fixture, and the helpers then write rows through one shared session, using
 * the folders and the password the base put into ctx. Sets and sheets go into tables the base has
 * already made, while the roster, tier, ratio and sales helpers see to their own tables first. An
 * ASSERT in a helper returns from that helper only, so the calling test goes on after the failure
 * is recorded.
 */
#pragma once
// The payroll fixture with the commission and sales folders beside it, and helpers that store
// account sets, saved sheets, roster names and kept sales lines the way the program leaves them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/bills.h"
#include "commission/commission.h"
#include "common/core/commission_scheme.h"
#include "common/core/table_store.h"
#include "common/core/year_letters.h"
#include "hr/hr.h"
#include "payroll/payroll.h"
#include "payroll_fixture.h"

namespace paytest {

// One kept sales line: who sold, when, how much, with which stored commission and link.
struct SoldLine {
    // The year picks the table the line is stored in.
    rt::DateTime date;
    std::string person;
    double amount = 0;
    double commission = 0;
    std::string link;  // 提成关联: empty for the person's own sale
};

class PayDataFixture : public PayrollFixture {
protected:
    // The base runs first because it sets up the data root under which at() places the folders.
    void SetUp() override {
        PayrollFixture::SetUp();
        for (const char* folder : {"tck", "xsk"}) ASSERT_TRUE(rt::createFolder(at(folder)));
    }
    // The table is made at the definition's own program path, so code that looks it up by the same
    // definition finds it.
    void make(const common::TableDef& def) {
        testsupport::makeLockedTable(session, def.programPath(), def.fields, kPassword);
    }
    // The record is appended directly instead of through saveAccountSet, so no default accounts
    // are filled in: give them in full.
    void addSet(const payroll::PayrollSetRecord& set) {
        ASSERT_TRUE(common::TableStore<payroll::PayrollSetRecord>(session, ctx.setsPath(), kPassword).append(set));
    }
    void addSheet(const payroll::SalarySheetRecord& sheet) {
        ASSERT_TRUE(common::TableStore<payroll::SalarySheetRecord>(session, ctx.sheetsPath(), kPassword).append(sheet));
    }
    // Rows are given by position: the first field stays blank and the name goes into the second.
    void roster(const std::vector<std::string>& names) {
        make(hr::rosterTable());
        ASSERT_TRUE(session.open(hr::rosterTable().programPath(), kPassword));
        for (const auto& n : names) ASSERT_TRUE(session.append({rt::Value(""), rt::Value(n)}));
        session.close(hr::rosterTable().programPath());
    }
    void sold(const std::vector<SoldLine>& lines) {
        const common::TableDef& def = bills::keptLineTable();
        for (const SoldLine& l : lines) {
            // Lines of one call may fall in different years, so the table is worked out and
            // ensured for each line.
            const std::string letters = common::yearToLetters(l.date.year);
            ASSERT_TRUE(bills::ensureKeptBillTables(session, bills::kSalesDocFolder, letters, kPassword));
            // Append takes values by position, so the row is built by walking the table's own
            // fields. A field not named here gets a blank of its kind, which keeps the row as wide
            // as the definition.
            std::vector<rt::Value> v;
            for (const rt::FieldDef& f : def.fields) {
                if (f.name == bills::kKeptDate) v.emplace_back(l.date);
                else if (f.name == bills::kKeptNumber) v.emplace_back(std::string("LS-1"));
                else if (f.name == bills::kKeptCommissionPerson) v.emplace_back(l.person);
                else if (f.name == bills::kKeptAmount) v.emplace_back(l.amount);
                else if (f.name == bills::kKeptCommissionAmount) v.emplace_back(l.commission);
                else if (f.name == bills::kKeptCommissionLink) v.emplace_back(l.link);
                else if (f.kind == rt::FieldKind::Text || f.kind == rt::FieldKind::Memo) v.emplace_back(std::string());
                else if (f.kind == rt::FieldKind::DateTime) v.emplace_back(rt::DateTime{});
                else v.emplace_back(0.0);
            }
            const std::string path = bills::keptLinePath(bills::kSalesDocFolder, letters);
            ASSERT_TRUE(session.open(path, kPassword)) << session.lastError();
            ASSERT_TRUE(session.append(v)) << session.lastError();
            session.close(path);
        }
    }
    // tc.ini [tcfa] xzfa
    void scheme(const std::string& value) { ASSERT_TRUE(common::writeCommissionScheme(ctx.commissionFolder, value)); }
    void tiers(const std::vector<commission::SalesTier>& t) {
        make(commission::salesTierTable());
        ASSERT_TRUE(commission::saveSalesTiers(session, ctx.commissionFolder, kPassword, t));
    }
    // Stores a single ratio row in which only the reduction column is filled. The column is found
    // by name, so its place in the table does not matter.
    void reduction(const std::string& factor) {
        const common::TableDef& def = commission::addOnRatioTable();
        make(def);
        std::vector<std::string> row(def.fields.size());
        for (std::size_t i = 0; i < def.fields.size(); ++i)
            if (def.fields[i].name == bills::kAddOnReduction) row[i] = factor;
        ASSERT_TRUE(commission::saveTableRows(session, def.programPath(), kPassword, {row}));
    }

    // Shared by the helpers and the tests; roster and sold close the table they opened before they
    // return.
    rt::TableSession session;
};

// Midnight of the given day; the parts are taken as they are, without a range check.
inline rt::DateTime day(int y, int m, int d) { return {y, m, d, 0, 0, 0}; }

}  // namespace paytest
