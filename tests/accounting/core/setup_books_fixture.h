/*
 * SetUp points the data root at a temporary folder, builds the module from a context and creates
 * six empty tables, all locked with one password. Tests put records in through the add helpers,
 * which work on the fixture's own session, run the rules on the module, and read the tables back
 * through the record helpers. The password in the context and the one used to create and open the
 * tables come from the same member, so they have to change together.
 */
#pragma once
// A data root with the books of the default accounting unit, built from the accounting table
// definitions, and the module the setup rules are handed. Header only, so the rule tests and the
// window tests share it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "accounting/core/tables.h"
#include "common/core/module_context.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace accountingtest {

using Fields = testsupport::FieldTexts;

// Builds the settings a module needs to find and open the books. The table password is held
// encrypted under the context's own key and written as hex, so both key fields must be set as a
// pair. The folder comes from the current data root, which therefore has to be set before this is
// called.
inline accounting::AccountingContext booksContext(const std::string& password) {
    accounting::AccountingContext ctx;
    ctx.acctDbKey = "key";
    ctx.acctDbKeyBytes = common::bytesToHex(rt::DataCipher::encrypt(password, ctx.acctDbKey));
    ctx.acctFolder = rt::dataRoot() + "\\" + accounting::kAccountingFolder;
    ctx.voucherStorePath = ctx.acctFolder + "\\" + accounting::kVoucherStoreFile;
    ctx.acctUnitListFolder = accounting::kUnitListFolder;
    ctx.acctUnitName = "测试单位";
    return ctx;
}

class SetupBooksFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The data root comes first because the context built below takes its paths from it. The
        // module must exist before the tables, as it supplies their paths.
        rt::setDataRoot(dir_.str());
        for (const char* f : {accounting::kAccountingFolder, "lsk", accounting::kUnitListFolder}) rt::createFolder(f);
        module_ = std::make_unique<accounting::AccountingModule>(booksContext(password_));
        for (const common::TableDef* t :
             {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable(),
              &accounting::columnAccountTable(), &accounting::partnerUnitTable(), &accounting::voucherLineTable(),
              &accounting::allocationSchemeTable()})
            makeTable(module_->path(*t), t->fields);
    }
    // Both sessions are closed here, while the temporary folder still exists, so no table file is
    // held open when the folder's owner is destroyed.
    void TearDown() override {
        module_->session.closeAll();
        fx_.closeAll();
    }

    accounting::AccountingModule& module() { return *module_; }
    std::string unitFile(const common::TableDef& t) { return module_->path(t); }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        testsupport::makeLockedTable(fx_, path, fields, password_);
    }
    // Appends one record to a table, fields by name.
    void add(const std::string& path, const Fields& values) {
        // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(fx_.open(path, password_)) << path;
        ASSERT_TRUE(fx_.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) {
            // Callers give all values as text, and the field's own kind decides the conversion:
            // Text and Memo take it as it is, any other kind goes through textToNumber, so "12" is
            // stored as the number 12. Fields that are not named keep what the blank record holds.
            const rt::FieldKind kind = fx_.fieldKind(k);
            if (kind == rt::FieldKind::Text || kind == rt::FieldKind::Memo) v.emplace_back(k, rt::Value(x));
            else v.emplace_back(k, rt::Value(rt::textToNumber(x)));
        }
        ASSERT_TRUE(fx_.replace(v)) << fx_.lastError();
        fx_.close(path);
    }
    void add(const common::TableDef& t, const Fields& values) { add(unitFile(t), values); }
    void addAccount(const std::string& name, const std::string& direction, const std::string& shortcut = "x") {
        add(accounting::firstLevelAccountTable(),
            {{accounting::kFirstLevel, name}, {accounting::kDirection, direction}, {accounting::kShortcut, shortcut}});
    }
    void addDetail(const std::string& account, const std::string& detail, const std::string& direction = "真") {
        add(accounting::detailAccountTable(), {{accounting::kFirstLevel, account},
                                               {accounting::kDetail, detail},
                                               {accounting::kDirection, direction}});
    }
    // The column's name is stored in the same field that holds the detail name in the detail
    // account table.
    void addColumn(const std::string& account, const std::string& column, const std::string& direction = "真") {
        add(accounting::columnAccountTable(), {{accounting::kFirstLevel, account},
                                               {accounting::kDetail, column},
                                               {accounting::kDirection, direction}});
    }

    std::vector<std::string> fieldNames(const std::string& path) { return testsupport::tableFieldNames(path, password_); }
    std::vector<Fields> records(const std::string& path) { return testsupport::tableRecords(path, password_); }
    std::vector<Fields> records(const common::TableDef& t) { return records(unitFile(t)); }
    // The file's bytes, to show that a refused or failed write left a table as it was.
    std::string fileBytes(const std::string& path) const { return testsupport::fileBytes(path); }

    // Declared first and so destroyed last, after the module and the session that use files in it.
    testsupport::TempDir dir_;
    std::string password_ = "tablepw";
    std::unique_ptr<accounting::AccountingModule> module_;
    // Separate from the module's session, so preparing records does not move the module's current
    // table or record.
    rt::TableSession fx_;
};

}  // namespace accountingtest
