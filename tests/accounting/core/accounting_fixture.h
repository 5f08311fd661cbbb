/*
 * Gives a test a temporary data root with one unit's tables in it and a module to run the
 * accounting rules on. SetUp points the runtime at the root, makes the folders, creates the tables
 * and fills the context; the module is built from that context at the first call of module().
 * Records are put in and read back through a session of the fixture's own, outside the rules, so a
 * test sees what they left in the tables.
 */
#pragma once
// A data root with the default accounting unit's tables, built from the accounting table
// definitions and protected with a table password, and an accounting module on it. Header only,
// so the rule tests and the window tests share it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "accounting/core/chart_presets.h"
#include "accounting/core/tables.h"
#include "common/core/module_context.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace accountingtest {

inline constexpr const char* kPassword = "账套密码";
inline constexpr const char* kKey = "key";

class AccountingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to be set before anything else here: folder() and path() are built from
        // rt::dataRoot().
        rt::setDataRoot(dir_.str());
        for (const char* f : {accounting::kAccountingFolder, "lsk", accounting::kUnitListFolder}) rt::createFolder(f);
        for (const common::TableDef* t : chartTables()) makeTable(*t);
        // The context holds the password encrypted under kKey and written in hex, with the key
        // beside it. makeTable protects the tables with the same kPassword, so the two must stay
        // in step or the module could not open them.
        ctx_.acctDbKeyBytes = common::bytesToHex(rt::DataCipher::encrypt(kPassword, kKey));
        ctx_.acctDbKey = kKey;
        ctx_.acctFolder = folder();
        ctx_.acctUnitName = "本店";
        ctx_.acctUnitListFolder = accounting::kUnitListFolder;
        ctx_.voucherStorePath = path(accounting::voucherLineTable());
    }
    void TearDown() override {
        module_.reset();
        fx_.closeAll();
    }

    static std::vector<const common::TableDef*> chartTables() {
        using namespace accounting;
        return {&firstLevelAccountTable(), &detailAccountTable(), &columnAccountTable(), &partnerUnitTable(),
                &voucherLineTable(),       &accountBalanceTable(), &detailBalanceTable(), &allocationSchemeTable()};
    }

    std::string folder() const { return rt::dataRoot() + "\\" + accounting::kAccountingFolder; }
    std::string path(const common::TableDef& t) const { return t.pathIn(folder()); }

    void makeTable(const std::string& file, const std::vector<rt::FieldDef>& fields) {
        // setPassword works on the open table, so the new table is opened with an empty password
        // first. An ASSERT returns from this function only; the caller runs on after a failure.
        ASSERT_TRUE(fx_.createTable(file, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(file, ""));
        ASSERT_TRUE(fx_.setPassword(kPassword));
        fx_.close(file);
    }
    void makeTable(const common::TableDef& t) { makeTable(path(t), t.fields); }

    // The module the rules run on; mode 0 protects the preset accounts of cspz.ini.
    accounting::AccountingModule& module(int rightsMode = accounting::kRightsProtected) {
        // The first call fixes the rights mode; a later call returns the same module whatever mode
        // it passes, so a change of mode needs module_.reset() first. The presets are read here
        // too, so writePresets() must come before the first call.
        if (!module_) {
            ctx_.acctRightsMode = rightsMode;
            module_ = std::make_unique<accounting::AccountingModule>(ctx_);
            if (rightsMode == accounting::kRightsProtected)
                module_->state.builtIn = accounting::loadBuiltInAccounts(accounting::presetFilePath());
        }
        return *module_;
    }

    void writePresets() { ASSERT_TRUE(rt::writeAll(accounting::presetFilePath(), accounting::presetFileText())); }

    template <class Record>
    void add(const Record& r) {
        const std::string file = path(common::RecordCodec<Record>::table());
        ASSERT_TRUE(fx_.open(file, kPassword)) << fx_.lastError();
        ASSERT_TRUE(fx_.append(common::RecordCodec<Record>::values(r))) << fx_.lastError();
        fx_.close(file);
    }
    template <class Record>
    std::vector<Record> all() {
        common::TableStore<Record> store(fx_, path(common::RecordCodec<Record>::table()), kPassword);
        return store.list();
    }

    void addAccount(const std::string& name, const std::string& direction = accounting::kDebitSide,
                    const std::string& shortcut = "k") {
        add(accounting::FirstLevelAccount{name, direction, shortcut});
    }
    void addDetail(const std::string& first, const std::string& name, const std::string& direction = "真") {
        accounting::DetailAccount d;
        d.firstLevel = first;
        d.name = name;
        d.direction = direction;
        add(d);
    }
    void addColumn(const std::string& first, const std::string& name) {
        add(accounting::ColumnAccount{"", "", first, name, "真"});
    }
    void addVoucher(const std::string& first, const std::string& posted, const std::string& detail, double debit,
                    double credit) {
        // Year, month and number are fixed, so lines differ by account, detail and amounts. An
        // empty firstLevel with a posted account makes a continuation line.
        accounting::VoucherLine l;
        l.year = 2025;
        l.month = 8;
        l.number = 1;
        l.firstLevel = first;
        l.posted = posted;
        l.detail = detail;
        l.debit = debit;
        l.credit = credit;
        add(l);
    }
    std::vector<std::string> accountNames() {
        std::vector<std::string> out;
        for (const auto& a : all<accounting::FirstLevelAccount>()) out.push_back(a.name);
        return out;
    }

    // Members are destroyed in reverse order, so the folder outlives the session and the module
    // that work in it.
    testsupport::TempDir dir_;
    rt::TableSession fx_;
    accounting::AccountingContext ctx_;
    std::unique_ptr<accounting::AccountingModule> module_;
};

}  // namespace accountingtest
