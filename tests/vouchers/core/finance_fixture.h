/*
 * Each test runs in its own data root: SetUp creates the folders, fills in the module's folders,
 * password and operator, and then builds empty tables under that same password. The add helpers
 * seed rows through fx_, a session separate from the module's m_.session, and the dump and list
 * helpers read back through fx_ as well. The roster and the yearly document tables are not built
 * by SetUp but by the first helper call that needs them, so a test can also start without them. A
 * failed ASSERT inside a helper ends that helper only, and the calling test carries on.
 */
#pragma once
// A data root holding what the financial documents read and write: the books (voucher store and
// chart), the customers, suppliers and other receivables, the roster, the reconciliation tables and
// the document folder, with a document module opened on it. Header only, so the rule tests and the
// window tests share it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"
#include "vouchers/core/finance_docs.h"
#include "vouchers/core/tables.h"

namespace financetest {

inline constexpr const char* kPassword = "pw";
inline constexpr const char* kOperator = "张三";

using K = rt::FieldKind;

// The roster's layout is the HR area's; the documents read 档案编号 and 姓名 by name.
inline std::vector<rt::FieldDef> employeeFields() {
    return {{"档案编号", K::Double, 0}, {"姓名", K::Text, 20}, {"部门", K::Text, 20}};
}

class FinanceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is set first because the folder names below are bare and dataRoot() is read
        // back from it.
        rt::setDataRoot(dir_.str());
        for (const char* f : {accounting::kAccountingFolder, "lsk", "khk", "gyk", "dzk", "rsk", "cwk"})
            rt::createFolder(f);
        const std::string root = rt::dataRoot();
        // Must equal the password makeTable sets, since the module and the helpers open the same
        // tables.
        m_.password = kPassword;
        m_.acctFolder = root + "\\hsk";
        m_.docFolder = root + "\\cwk";
        m_.supplierFolder = root + "\\gyk";
        m_.customerFolder = root + "\\khk";
        m_.hrFolder = root + "\\rsk";
        m_.operatorName = kOperator;
        m_.unitName = "立店商行";
        // Runs after the folder fields are filled, since pathIn takes m_.acctFolder. A table that
        // fails here does not stop the loop, but the fatal failure keeps the test body from
        // running.
        for (const common::TableDef* t : {&accounting::voucherLineTable(), &accounting::firstLevelAccountTable(),
                                          &accounting::detailAccountTable(), &accounting::columnAccountTable()})
            makeTable(t->pathIn(m_.acctFolder), t->fields);
        makeTable(m_.customerTablePath(), partners::customerTable().fields);
        makeTable(m_.supplierTablePath(), partners::supplierTable().fields);
        makeTable(m_.otherReceivableTablePath(), partners::otherReceivableTable().fields);
        makeTable(vouchers::moneyInTablePath(), common::moneyInReconcileTable().fields);
        makeTable(vouchers::moneyOutTablePath(), common::moneyOutReconcileTable().fields);
    }
    // Both sessions are closed here, while the temporary directory still exists; members are
    // destroyed only after TearDown.
    void TearDown() override {
        m_.session.closeAll();
        fx_.closeAll();
    }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        // The table is created without a password, so the first open passes an empty one;
        // setPassword then acts on the open table, and later opens need kPassword.
        ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(path, ""));
        ASSERT_TRUE(fx_.setPassword(kPassword));
        fx_.close(path);
    }
    void append(const std::string& path, const std::vector<rt::Value>& values) {
        ASSERT_TRUE(fx_.open(path, kPassword)) << fx_.lastError();
        ASSERT_TRUE(fx_.append(values)) << fx_.lastError();
        fx_.close(path);
    }
    void addCustomer(const std::string& code, const std::string& name, const std::string& shortcut, double credit,
                     const std::string& lastBill = "") {
        partners::CustomerRecord c;
        c.code = code;
        c.name = name;
        c.shortcut = shortcut;
        c.credit = credit;
        c.lastBillNo = lastBill;
        common::TableStore<partners::CustomerRecord> store(fx_, m_.customerTablePath(), kPassword);
        ASSERT_TRUE(store.append(c)) << store.lastError();
    }
    // The balance goes into the record's credit field as text, whereas addCustomer takes its
    // credit as a number.
    void addSupplier(const std::string& code, const std::string& name, const std::string& shortcut,
                     const std::string& balance, const std::string& lastBill = "") {
        partners::SupplierRecord r;
        r.code = code;
        r.name = name;
        r.shortcut = shortcut;
        r.credit = balance;
        r.lastBillNo = lastBill;
        common::TableStore<partners::SupplierRecord> store(fx_, m_.supplierTablePath(), kPassword);
        ASSERT_TRUE(store.append(r)) << store.lastError();
    }
    void addOtherReceivable(const std::string& code, const std::string& name, const std::string& balance) {
        partners::OtherReceivableRecord r;
        r.code = code;
        r.name = name;
        r.credit = balance;
        common::TableStore<partners::OtherReceivableRecord> store(fx_, m_.otherReceivableTablePath(), kPassword);
        ASSERT_TRUE(store.append(r)) << store.lastError();
    }
    // The first call builds the roster. Only the first two of its three fields get a value; 部门 is
    // not supplied.
    void addEmployee(double fileNo, const std::string& name) {
        if (!rt::exists(m_.employeeTablePath())) makeTable(m_.employeeTablePath(), employeeFields());
        append(m_.employeeTablePath(), {rt::Value(fileNo), rt::Value(name)});
    }
    // The year picks the table and the date goes into the record. Nothing compares them, so the
    // caller keeps them in step.
    void addDocument(const std::string& year, const rt::DateTime& date, const std::string& number) {
        const std::string path = m_.docTablePath(year);
        if (!rt::exists(path)) makeTable(path, vouchers::financeDocTable().fields);
        common::TableStore<vouchers::FinanceDocRecord> store(fx_, path, kPassword);
        ASSERT_TRUE(store.append({date, number, "某", 1, "", ""})) << store.lastError();
    }
    // Seeds a single line numbered 1 on day 1, with no debit or credit set. It is enough to occupy
    // a voucher number, but it is not a balanced voucher.
    void addLine(int year, int month, int number) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = month;
        l.day = 1;
        l.number = number;
        l.lineNo = 1;
        l.firstLevel = l.posted = "现金";
        common::TableStore<accounting::VoucherLine> store(fx_, m_.storePath(), kPassword);
        ASSERT_TRUE(store.append(l)) << store.lastError();
    }

    // Every record of a table, "f1|f2|…;" per record.
    std::string dumpTable(const std::string& path) {
        // A missing table and one that will not open come back as bracketed text instead of a
        // failed assertion, so before and after dumps can be compared even when the table does not
        // exist.
        if (!rt::exists(path)) return "<none>";
        if (!fx_.open(path, kPassword)) return "<" + fx_.lastError() + ">";
        std::string out = testsupport::dump(fx_);
        fx_.close(path);
        return out;
    }
    std::vector<accounting::VoucherLine> lines() {
        common::TableStore<accounting::VoucherLine> store(fx_, m_.storePath(), kPassword);
        return store.list();
    }
    std::vector<vouchers::FinanceDocRecord> documents(const std::string& year) {
        common::TableStore<vouchers::FinanceDocRecord> store(fx_, m_.docTablePath(year), kPassword);
        return store.list();
    }

    // Declared first so that it is destroyed last, after the module and fx_ that work inside it.
    testsupport::TempDir dir_;
    rt::TableSession fx_;
    vouchers::FinanceDocModule m_;
};

}  // namespace financetest
