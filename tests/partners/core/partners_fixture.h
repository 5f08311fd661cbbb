/*
 * Gives each test its own temporary data root with locked, empty tables and a module ready to work
 * on them. Tests put rows in through one table session, run the rules through the module's own
 * session, and read the stored result back with records or rows. The same password locks the
 * tables and is handed to the module. A derived fixture that overrides SetUp has to call this one
 * first, because its helpers need the tables to exist.
 */
#pragma once
// A data root holding the customer folder's tables and the detail accounts, built from their
// definitions, and a partners module prepared on it. Header only, so the rule tests and the window
// tests share it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace partnerstest {

using Fields = testsupport::FieldTexts;

class PartnersFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The root comes first, since the folders created next are named relative to it.
        rt::setDataRoot(dir_.str());
        for (const char* f : {partners::kCustomerFolder, accounting::kAccountingFolder, "lsk", "tck", "spk"})
            rt::createFolder(f);
        makeTable(partners::customerTable());
        for (const auto& ix : partners::customerIndexes()) {
            // The indexes are built while the customer table is still empty, and the table is
            // opened and closed anew for each one.
            ASSERT_TRUE(fx_.open(customerPath(), password_));
            ASSERT_TRUE(fx_.createIndex(std::string(partners::kCustomerFolder) + "\\" + ix.file, ix.field));
            fx_.close(customerPath());
        }
        for (const common::TableDef* t :
             {&partners::customerLevelTable(), &partners::salesRegionTable(), &partners::pointsRuleTable(),
              &accounting::detailAccountTable(), &goods::commissionTable()})
            makeTable(*t);
        common::ModuleContext ctx;
        ctx.customerFolder = partners::kCustomerFolder;
        ctx.accountingFolder = accounting::kAccountingFolder;
        ctx.goodsFolder = "spk";
        ctx.operatorName = "操作员";
        partners::preparePartnersModule(module_, ctx, partners::PartnerWindow::Customers, {true, true, true}, 2010);
        // The module opens the tables itself, so it needs the password they were locked with
        // before a test calls a rule.
        module_.state.partnersDbPassword = password_;
    }
    void TearDown() override {
        // Both sessions are closed before the data root is reset, so no table stays open in a
        // folder that is about to go.
        module_.session.closeAll();
        fx_.closeAll();
        rt::setDataRoot("");
    }

    std::string customerPath() const { return partners::customerTable().programPath(); }
    std::string levelPath() const { return partners::customerLevelTable().programPath(); }
    std::string regionPath() const { return partners::salesRegionTable().programPath(); }
    std::string accountPath() const { return accounting::detailAccountTable().programPath(); }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        testsupport::makeLockedTable(fx_, path, fields, password_);
    }
    void makeTable(const common::TableDef& table) { makeTable(table.programPath(), table.fields); }

    // Values are given in field order. A failed assertion ends only this helper, not the calling
    // test, which goes on and fails at its own checks.
    void append(const std::string& path, const std::vector<rt::Value>& values) {
        ASSERT_TRUE(fx_.open(path, password_));
        ASSERT_TRUE(fx_.append(values)) << fx_.lastError();
        fx_.close(path);
    }
    void addCustomer(const partners::CustomerRecord& c) {
        append(customerPath(), common::RecordCodec<partners::CustomerRecord>::values(c));
    }
    // A customer with its code and name, and the few other fields a case names.
    partners::CustomerRecord customer(const std::string& code, const std::string& name, const std::string& level = "",
                                      double credit = 0) {
        // Fields not named here keep the record's defaults; a test that needs card balance, points
        // or a shortcut sets them on the returned copy.
        partners::CustomerRecord c;
        c.code = code;
        c.name = name;
        c.level = level;
        c.credit = credit;
        return c;
    }
    // The credit flag comes before the discount. Both are strings, so swapped arguments would
    // still compile.
    void addLevel(const std::string& name, const std::string& credit, const std::string& discount,
                  const std::string& points = "") {
        partners::CustomerLevelRecord l;
        l.name = name;
        l.credit = credit;
        l.discount = discount;
        l.points = points;
        append(levelPath(), common::RecordCodec<partners::CustomerLevelRecord>::values(l));
    }
    void addRegion(double code, const std::string& name) { append(regionPath(), {rt::Value(code), rt::Value(name)}); }
    void addAccount(const std::string& firstLevel, const std::string& name, double amount, const std::string& side) {
        // The first two fields stay empty, which is why expected account rows start with two empty
        // texts.
        append(accountPath(), {rt::Value(""), rt::Value(""), rt::Value(firstLevel), rt::Value(name), rt::Value(amount),
                               rt::Value(side)});
    }

    // Every record of a table as field → text.
    std::vector<Fields> records(const std::string& path) { return testsupport::tableRecords(path, password_); }
    // Every record as texts in field order.
    std::vector<std::vector<std::string>> rows(const std::string& path) {
        // A session of its own reads what is stored in the table, independent of what the module
        // has open.
        rt::TableSession s;
        std::vector<std::vector<std::string>> out;
        // A table that cannot be opened gives the same empty result as one without records.
        if (!s.open(path, password_)) return out;
        for (bool more = s.first(); more && !s.isPastEnd(); more = s.next()) {
            std::vector<std::string> r;
            // Fields are numbered from 1. Numbers are turned into text, so an amount of 10
            // compares as "10".
            for (int i = 1; i <= s.fieldCount(); ++i) r.push_back(s.read(i).text());
            out.push_back(r);
        }
        return out;
    }

    partners::PartnersModule& module() { return module_; }

    // Declared first and so destroyed last, after the module and the session that work inside the
    // directory.
    testsupport::TempDir dir_;
    partners::PartnersModule module_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
};

}  // namespace partnerstest
