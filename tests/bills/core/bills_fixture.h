#pragma once
// A data root holding the folders and tables a bill window reads, built from their definitions,
// and a bill module of one document group filled on it. Header only, so the rule tests and the
// window tests share it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bills/bills.h"
#include "common/core/ini_keys.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/bill_shop_tables.h"
#include "support/temp_dir.h"

namespace billstest {

class BillsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        testsupport::makeBillShopFolders();
        ASSERT_TRUE(testsupport::makeTables(fx_, testsupport::billShopTables(), password_));
        addWarehouse(401, "主仓库");
    }
    void TearDown() override {
        module_.session.closeAll();
        fx_.closeAll();
        rt::setDataRoot("");
    }

    // The module of a group as the main window's documents entry opens it.
    bills::BillModule& fillModule(bills::BillGroup group, bool canChangeDiscount = false) {
        static const char* const kTypes[] = {"", "1/2/3/4", "5/6/7", "8/9/10/11/12"};
        common::ModuleContext ctx = testsupport::billShopContext();
        bills::fillBillModuleContext(module_.context, ctx, group, canChangeDiscount, kTypes[static_cast<int>(group)]);
        module_.context.billDbPassword = password_;
        module_.context.billMainDbPassword = settingsPassword_;
        return module_;
    }

    // A key of the shop settings file <run>\lykt.ini.
    void setShopKey(const std::string& section, const std::string& key, const std::string& value) {
        ASSERT_TRUE(common::writeIniKey(rt::dataRoot() + "\\lykt.ini", settingsPassword_, section, key, value));
    }
    // A key of a bill folder's print settings file ("xsk" or "cgk").
    void setPrintKey(const std::string& folder, const std::string& section, const std::string& key,
                     const std::string& value) {
        ASSERT_TRUE(rt::IniFile::write(folder + "\\dycc.ini", section, key, value));
    }
    std::string printKey(const std::string& folder, const std::string& section, const std::string& key) {
        return rt::IniFile::read(folder + "\\dycc.ini", section, key, "<none>");
    }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(path, ""));
        ASSERT_TRUE(fx_.setPassword(password_));
        fx_.close(path);
    }
    void makeTable(const common::TableDef& table) { makeTable(table.programPath(), table.fields); }

    void append(const std::string& path, const std::vector<rt::Value>& values) {
        ASSERT_TRUE(fx_.open(path, password_));
        ASSERT_TRUE(fx_.append(values)) << fx_.lastError();
        fx_.close(path);
    }
    void addWarehouse(double code, const std::string& name) {
        append(goods::warehouseTable().programPath(), {rt::Value(code), rt::Value(name), rt::Value("")});
    }
    void addCustomer(const std::string& code, const std::string& name) {
        partners::CustomerRecord c;
        c.code = code;
        c.name = name;
        append(partners::customerTable().programPath(), common::RecordCodec<partners::CustomerRecord>::values(c));
    }
    void addHeldBill(const std::string& folder, const bills::HeldBillRecord& r) {
        append(bills::heldBillTableIn(folder).programPath(), common::RecordCodec<bills::HeldBillRecord>::values(r));
    }

    // The books an order's deposit is booked in (testsupport::makeDepositBooks) and their lines.
    void makeBooks(const std::vector<std::string>& accounts = {"现金", "其他应收款", "其他应付款"}) {
        ASSERT_TRUE(testsupport::makeDepositBooks(fx_, accounts, password_));
    }
    std::vector<testsupport::BookedLine> bookedLines() { return testsupport::bookedLines(fx_, password_); }

    testsupport::TempDir dir_;
    bills::BillModule module_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
    std::string settingsPassword_ = "spw";
};

}  // namespace billstest
