/*
 * Builds the starting state in a fixed order: folders, then every table through makeTable, then
 * the customer indexes, the goods and the accounts. One session is handed through all steps, and
 * each table opened directly is closed before the next one is used. The contents are chosen so
 * that a generator run has old rows to replace and one to leave alone.
 */
#pragma once
// Template-fresh tables for the demonstration data, built from their owners' definitions under the
// data root: empty tables everywhere, two goods (the second one by colour and size) and one
// detail account under each of 现金, 应付账款 and 应收账款.

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "common/core/table_def.h"
#include "goods/goods.h"
#include "hr/hr.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"

namespace demotest {

// Colours stand before the ampersand and sizes after it, giving two colours by three sizes.
inline constexpr const char* kGoodsHeader = "红!蓝&S!M!L";

// A new table has no password, so it is opened with an empty one before the real one is set. On
// failure the session still holds the error text for the caller.
inline bool makeTable(rt::TableSession& s, const common::TableDef& def, const std::string& password) {
    const std::string path = def.programPath();
    if (!s.createTable(path, def.fields) || !s.open(path, "") || !s.setPassword(password)) return false;
    s.close(path);
    return true;
}

// False, with *error naming the table, when one could not be made.
inline bool makeTemplateFreshTables(const std::string& password, std::string* error) {
    rt::TableSession s;
    for (const char* f : {"rsk", "gyk", "hsk", "khk", "spk", "tck", "lsk"}) rt::createFolder(f);
    const std::vector<const common::TableDef*> tables = {
        &hr::departmentTable(),           &hr::rosterTable(),
        &partners::supplierCategoryTable(), &partners::supplierTable(),
        &accounting::detailAccountTable(), &partners::salesRegionTable(),
        &partners::customerLevelTable(),  &partners::customerTable(),
        &bills::addOnRatioTable(),        &bills::addOnLinkTable(),
        &goods::commissionTable(),        &bills::commissionPersonTable(),
        &goods::goodsTable(),
    };
    for (const common::TableDef* t : tables)
        if (!makeTable(s, *t, password)) {
            // The session's error must be read here, before another call on it can change it. A
            // null error pointer is accepted.
            if (error) *error = t->programPath() + ": " + s.lastError();
            return false;
        }
    const std::string customers = partners::customerTable().programPath();
    if (!s.open(customers, password)) return false;
    // The indexes are created while the customer table is open, each as a file in the customer
    // folder.
    for (const auto& ix : partners::customerIndexes())
        if (!s.createIndex(partners::kCustomerFolder + std::string("\\") + ix.file, ix.field)) return false;
    s.close(customers);

    const std::string goodsPath = goods::goodsTable().programPath();
    if (!s.open(goodsPath, password)) return false;
    for (const char* header : {"", kGoodsHeader}) {
        // appendBlank makes the new row current and replace fills it, so the order matters. The
        // empty header gives G1 and the other one G2.
        if (!s.appendBlank() || !s.replace({{goods::kGoodsCode, rt::Value(std::string("G") + (*header ? "2" : "1"))},
                                            {goods::kGoodsHeader, rt::Value(header)}}))
            return false;
    }
    s.close(goodsPath);

    const std::string accounts = accounting::detailAccountTable().programPath();
    common::TableStore<accounting::DetailAccount> store(s, accounts, password);
    // 旧供应商 and 旧客户 are the rows a run must replace; 备用金 must survive it.
    return store.appendAll({{"", "", "现金", "备用金", 0, accounting::kDebitSide},
                            {"", "", "应付账款", "旧供应商", 5, accounting::kCreditSide},
                            {"", "", "应收账款", "旧客户", 7, accounting::kDebitSide}});
}

}  // namespace demotest
