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

// The partner and reconciliation layouts as their owners store them; the documents address them by
// field name, so only the names and kinds matter here.
inline std::vector<rt::FieldDef> supplierFields() {
    return {{"单位编号", K::Text, 20}, {"单位名称", K::Text, 40}, {"快捷方式", K::Text, 20},
            {"联系人", K::Text, 20},   {"联系电话", K::Text, 20}, {"上次单据号", K::Text, 30},
            {"挂账金额", K::Text, 20}, {"单位地址", K::Text, 60}, {"分类", K::Text, 100}};
}
inline std::vector<rt::FieldDef> otherReceivableFields() {
    return {{"单位编号", K::Text, 20},   {"单位名称", K::Text, 40}, {"联系电话", K::Text, 20},
            {"快捷方式", K::Text, 20},   {"上次单据号", K::Text, 30}, {"挂账金额", K::Text, 20}};
}
inline std::vector<rt::FieldDef> reconciliationFields() {
    return {{"日期", K::DateTime, 0},  {"单据编号", K::Text, 30}, {"单位名称", K::Text, 40},
            {"收款人", K::Text, 20},   {"应收金额", K::Double, 0}, {"现收金额", K::Double, 0},
            {"挂账金额", K::Double, 0}, {"卡抵金额", K::Double, 0}, {"分抵金额", K::Double, 0},
            {"赠送金额", K::Double, 0}, {"收款", K::Logical, 0},   {"备注1", K::Text, 20},
            {"备注2", K::Text, 20},    {"操作员", K::Text, 20}};
}
inline std::vector<rt::FieldDef> employeeFields() {
    return {{"档案编号", K::Double, 0}, {"姓名", K::Text, 20}, {"部门", K::Text, 20}};
}

class FinanceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        for (const char* f : {accounting::kAccountingFolder, "lsk", "khk", "gyk", "dzk", "rsk", "cwk"})
            rt::createFolder(f);
        const std::string root = rt::dataRoot();
        m_.password = kPassword;
        m_.acctFolder = root + "\\hsk";
        m_.docFolder = root + "\\cwk";
        m_.supplierFolder = root + "\\gyk";
        m_.customerFolder = root + "\\khk";
        m_.hrFolder = root + "\\rsk";
        m_.operatorName = kOperator;
        m_.unitName = "立店商行";
        for (const common::TableDef* t : {&accounting::voucherLineTable(), &accounting::firstLevelAccountTable(),
                                          &accounting::detailAccountTable(), &accounting::columnAccountTable()})
            makeTable(t->pathIn(m_.acctFolder), t->fields);
        makeTable(m_.customerTablePath(), partners::customerTable().fields);
        makeTable(m_.supplierTablePath(), supplierFields());
        makeTable(m_.otherReceivableTablePath(), otherReceivableFields());
        makeTable(vouchers::kMoneyInTable, reconciliationFields());
        makeTable(vouchers::kMoneyOutTable, reconciliationFields());
    }
    void TearDown() override {
        m_.session.closeAll();
        fx_.closeAll();
    }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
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
    void addSupplier(const std::string& code, const std::string& name, const std::string& shortcut,
                     const std::string& balance) {
        append(m_.supplierTablePath(), {rt::Value(code), rt::Value(name), rt::Value(shortcut), rt::Value(""),
                                        rt::Value(""), rt::Value(""), rt::Value(balance)});
    }
    void addOtherReceivable(const std::string& code, const std::string& name, const std::string& balance) {
        append(m_.otherReceivableTablePath(), {rt::Value(code), rt::Value(name), rt::Value(""), rt::Value(""),
                                               rt::Value(""), rt::Value(balance)});
    }
    void addEmployee(double fileNo, const std::string& name) {
        if (!rt::exists(m_.employeeTablePath())) makeTable(m_.employeeTablePath(), employeeFields());
        append(m_.employeeTablePath(), {rt::Value(fileNo), rt::Value(name)});
    }
    void addDocument(const std::string& year, const rt::DateTime& date, const std::string& number) {
        const std::string path = m_.docTablePath(year);
        if (!rt::exists(path)) makeTable(path, vouchers::financeDocTable().fields);
        common::TableStore<vouchers::FinanceDocRecord> store(fx_, path, kPassword);
        ASSERT_TRUE(store.append({date, number, "某", 1, "", ""})) << store.lastError();
    }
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

    testsupport::TempDir dir_;
    rt::TableSession fx_;
    vouchers::FinanceDocModule m_;
};

}  // namespace financetest
