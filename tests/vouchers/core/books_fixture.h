#pragma once
// A data root holding one accounting unit's books (the voucher store, the chart tables and the
// work folders), built from the table definitions, and a voucher module opened on it. Header
// only, so the rule tests and the window tests share it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_module.h"

namespace voucherstest {

inline constexpr const char* kPassword = "pw";
inline constexpr const char* kOperator = "张三";

class BooksFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        for (const char* f : {accounting::kAccountingFolder, "lsk", "ftk"}) rt::createFolder(f);
        for (const common::TableDef* t : {&accounting::voucherLineTable(), &accounting::firstLevelAccountTable(),
                                          &accounting::detailAccountTable(), &accounting::columnAccountTable()})
            makeTable(t->pathIn(acctFolder()), t->fields);
        module_.acctFolder = acctFolder();
        module_.acctOperator = kOperator;
        module_.password = kPassword;
    }
    void TearDown() override {
        module_.session.closeAll();
        fx_.closeAll();
    }

    std::string acctFolder() const { return rt::dataRoot() + "\\" + accounting::kAccountingFolder; }
    std::string storePath() const { return module_.storePath(); }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(path, ""));
        ASSERT_TRUE(fx_.setPassword(kPassword));
        fx_.close(path);
    }
    template <class Record>
    void add(const std::string& path, const Record& r) {
        common::TableStore<Record> store(fx_, path, kPassword);
        ASSERT_TRUE(store.append(r)) << store.lastError();
    }
    void addAccount(const std::string& name, const std::string& shortcut, const std::string& direction) {
        add(module_.chartPath(), accounting::FirstLevelAccount{name, direction, shortcut});
    }
    void addDetail(const std::string& firstLevel, const std::string& name, const std::string& direction = "真") {
        add(module_.detailChartPath(), accounting::DetailAccount{"", "", firstLevel, name, 0, direction});
    }
    // Leaves an allocation of line `lineNo` in the multi-column account's work table, made from
    // its ledger template, as a line allocated before would; returns the table's path.
    std::string leaveAllocation(const std::string& account, int lineNo) {
        const std::string work = vouchers::allocationWorkTablePath(account);
        EXPECT_TRUE(fx_.open(accounting::ledgerTemplatePath(acctFolder(), account), kPassword));
        EXPECT_TRUE(fx_.copyStructure(work));
        fx_.closeAll();
        EXPECT_TRUE(fx_.open(work, kPassword));
        EXPECT_TRUE(fx_.append({rt::Value(2026), rt::Value(3), rt::Value(1), rt::Value(1), rt::Value("x"),
                                rt::Value(1.0), rt::Value(0.0), rt::Value(0.0), rt::Value(lineNo)}));
        fx_.closeAll();
        return work;
    }
    // A multi-column account with its ledger rows table and its empty template.
    void addColumns(const std::string& firstLevel, const std::vector<std::string>& columns,
                    const std::string& direction = "真") {
        for (const auto& c : columns)
            add(module_.columnChartPath(), accounting::ColumnAccount{"", "", firstLevel, c, direction});
        makeTable(accounting::ledgerRowsPath(acctFolder(), firstLevel), accounting::multiColumnLedgerFields(columns));
        makeTable(accounting::ledgerTemplatePath(acctFolder(), firstLevel),
                  accounting::multiColumnLedgerFields(columns));
    }
    static accounting::VoucherLine line(int year, int month, int number, int lineNo, const std::string& account,
                                        double debit, double credit) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = month;
        l.day = 5;
        l.number = number;
        l.lineNo = lineNo;
        l.columnKind = "假";
        l.summary = "摘要" + std::to_string(number);
        l.firstLevel = l.posted = account;
        l.debit = debit;
        l.credit = credit;
        l.direction = "真";
        l.maker = kOperator;
        return l;
    }
    void addLine(const accounting::VoucherLine& l) { add(storePath(), l); }
    // What renaming a first-level account in 会计设置 leaves in these books: the chart's record and
    // the store's lines (总账科目 and 核算科目) carry the new name; the work tables keep the old.
    void renameAccountInBooks(const std::string& from, const std::string& to) {
        const auto renamed = [&](std::string& name) {
            if (name == from) name = to;
        };
        std::vector<accounting::FirstLevelAccount> chart =
            common::TableStore<accounting::FirstLevelAccount>(fx_, module_.chartPath(), kPassword).list();
        std::vector<accounting::VoucherLine> lines = linesOf(storePath());
        for (auto& a : chart) renamed(a.name);
        for (auto& l : lines) {
            renamed(l.firstLevel);
            renamed(l.posted);
        }
        makeTable(module_.chartPath(), accounting::firstLevelAccountTable().fields);
        for (const auto& a : chart) add(module_.chartPath(), a);
        makeTable(storePath(), accounting::voucherLineTable().fields);
        for (const auto& l : lines) addLine(l);
    }
    void addLedgerRow(const std::string& account, int year, int month, int number, int lineNo, double amount) {
        const std::string path = accounting::ledgerRowsPath(acctFolder(), account);
        ASSERT_TRUE(fx_.open(path, kPassword));
        ASSERT_TRUE(fx_.append({rt::Value(year), rt::Value(month), rt::Value(1), rt::Value(number), rt::Value("x"),
                                rt::Value(amount), rt::Value(0.0), rt::Value(0.0), rt::Value(lineNo), rt::Value("真"),
                                rt::Value(amount)}));
        fx_.close(path);
    }
    // Every record of a table, "f1|f2|…;" per record.
    std::string dumpTable(const std::string& path) {
        if (!fx_.open(path, kPassword)) return "<" + fx_.lastError() + ">";
        std::string out = testsupport::dump(fx_);
        fx_.close(path);
        return out;
    }
    std::vector<accounting::VoucherLine> linesOf(const std::string& path) {
        common::TableStore<accounting::VoucherLine> store(fx_, path, kPassword);
        return store.list();
    }

    testsupport::TempDir dir_;
    rt::TableSession fx_;
    vouchers::VoucherModule module_;
};

}  // namespace voucherstest
