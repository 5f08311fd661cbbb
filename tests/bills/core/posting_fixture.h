#pragma once
// A data root with every table a posting touches, built from the table definitions: goods with
// the warehouses 401 and 402, a customer and a supplier, the voucher store, the reconciliation
// tables and the held bills of both bill folders. Header only, so the crash test's child and the
// posting tests share it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "bills/core/posting/post_bill.h"
#include "common/core/reconciliation.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "posting_bill_builder.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/table_dump.h"
#include "support/temp_dir.h"

namespace postingtest {

using Values = std::map<std::string, std::string>;

inline constexpr const char* kPassword = "pw";

// The data folders of a posting under the data root.
inline bills::posting::PostingPlaces places(const std::string& billFolder) {
    bills::posting::PostingPlaces p;
    p.goodsFolder = goods::kGoodsFolder;
    p.customerFolder = partners::kCustomerFolder;
    p.supplierFolder = partners::kSupplierFolder;
    p.accountingFolder = accounting::kAccountingFolder;
    p.billFolder = billFolder;
    p.reconciliationFolder = common::kReconcileFolder;
    p.backupFolder = "bak";
    p.password = kPassword;
    p.operatorName = "张三";
    return p;
}

// Builds the tables into the current data root through its own session.
class PostingTables {
public:
    void build() {
        for (const char* f : {goods::kGoodsFolder, partners::kCustomerFolder, partners::kSupplierFolder,
                              accounting::kAccountingFolder, bills::kSalesDocFolder, bills::kPurchaseDocFolder,
                              common::kReconcileFolder})
            rt::createFolder(f);
        std::vector<rt::FieldDef> goodsFields = goods::goodsTable().fields;
        goodsFields.push_back({goods::stockQuantityField("402"), rt::FieldKind::Memo, 0});
        goodsFields.push_back({goods::stockAmountField("402"), rt::FieldKind::Memo, 0});
        make(goodsPath(), goodsFields);
        make(partners::customerTable().programPath(), partners::customerTable().fields);
        make(partners::supplierTable().programPath(), partners::supplierTable().fields);
        make(accounting::voucherLineTable().programPath(), accounting::voucherLineTable().fields);
        make(common::moneyInReconcileTable().programPath(), common::moneyInReconcileTable().fields);
        make(common::moneyOutReconcileTable().programPath(), common::moneyOutReconcileTable().fields);
        make(bills::heldBillTable().programPath(), bills::heldBillTable().fields);
        make(bills::heldBillTableIn(bills::kPurchaseDocFolder).programPath(), bills::heldBillTable().fields);
        s.closeAll();
    }

    void make(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        ASSERT_TRUE(s.createTable(path, fields)) << s.lastError();
        ASSERT_TRUE(s.open(path, ""));
        ASSERT_TRUE(s.setPassword(kPassword));
        s.close(path);
    }
    void add(const std::string& path, const Values& values) {
        ASSERT_TRUE(s.open(path, kPassword)) << s.lastError();
        ASSERT_TRUE(s.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(s.replace(v)) << s.lastError();
        s.close(path);
    }
    void addGoods(const Values& values) { add(goodsPath(), values); }
    void addPlainGoods(const std::string& code, const std::string& quantity, const std::string& amount) {
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", quantity},
                  {"K401金额", amount}, {goods::kGoodsTotalQuantity, quantity}, {goods::kGoodsTotalAmount, amount}});
    }
    void addCustomer(const std::string& code, const std::string& name, double credit = 0, double card = 0,
                     double points = 0) {
        partners::CustomerRecord c;
        c.code = code;
        c.name = name;
        c.credit = credit;
        c.cardBalance = card;
        c.points = points;
        ASSERT_TRUE(s.open(partners::customerTable().programPath(), kPassword));
        ASSERT_TRUE(s.append(common::RecordCodec<partners::CustomerRecord>::values(c)));
        s.close(partners::customerTable().programPath());
    }
    void addSupplier(const std::string& code, const std::string& name, const std::string& credit) {
        add(partners::supplierTable().programPath(),
            {{partners::kCustomerCode, code}, {partners::kCustomerName, name}, {partners::kCustomerCredit, credit}});
    }
    void addVoucher(int year, int month, int number) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = month;
        l.number = number;
        l.summary = "手工";
        ASSERT_TRUE(accounting::appendVoucherLine(s, accounting::voucherLineTable().programPath(), kPassword, l));
        s.closeAll();
    }
    // The held copy a bill leaves while it is entered.
    void addHeld(const std::string& billFolder, const std::string& number, int state = 0) {
        add(bills::heldBillTableIn(billFolder).programPath(),
            {{bills::kHeldNumber, number}, {bills::kHeldState, std::to_string(state)}});
    }

    std::string goodsPath() const { return goods::goodsTable().programPath(); }

    // The field of the record whose first match is found, read through a fresh session.
    std::string field(const std::string& path, const std::string& keyField, const std::string& key,
                      const std::string& name) {
        rt::TableSession r;
        if (!r.open(path, kPassword)) return "<" + r.lastError() + ">";
        if (!r.findFirst([&](const rt::Row& row) { return row.text(keyField) == key; })) return "<none>";
        return r.read(name).text();
    }
    std::string dump(const std::string& path) {
        rt::TableSession r;
        if (!rt::exists(path)) return "<missing>";
        if (!r.open(path, kPassword)) return "<" + r.lastError() + ">";
        return testsupport::dump(r);
    }
    // Every table file under the data root with its records.
    std::map<std::string, std::string> dumpAll() {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(rt::dataRoot())) {
            if (e.path().extension() != ".edb") continue;
            std::string rel = std::filesystem::relative(e.path(), rt::dataRoot()).string();
            if (rel.rfind("bak", 0) == 0) continue;
            out[rel] = dump(rel);
        }
        return out;
    }
    // The bytes of every table file outside bak\.
    std::map<std::string, std::string> bytesAll() {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(rt::dataRoot())) {
            if (e.path().extension() != ".edb") continue;
            std::string rel = std::filesystem::relative(e.path(), rt::dataRoot()).string();
            if (rel.rfind("bak", 0) == 0) continue;
            out[rel] = rt::readAll(rel).value_or("<unreadable>");
        }
        return out;
    }

    rt::TableSession s;
};

}  // namespace postingtest
