#pragma once
// The shop a bill window opens on, for the bill and checkout tests: its folders under the current
// data root and the tables the window reads when it opens, made from their definitions.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "common/core/reconciliation.h"
#include "common/core/table_def.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"

namespace testsupport {

// The folders of a shop the bill window opens on, made under the current data root.
inline void makeBillShopFolders() {
    for (const char* f : {"spk", "khk", "gyk", "xsk", "cgk", "tck", "rsk", "dzk", "lsk"}) rt::createFolder(f);
}

// The context the main window's documents entry opens the bill module with, on those folders.
inline common::ModuleContext billShopContext() {
    common::ModuleContext ctx;
    ctx.goodsFolder = "spk";
    ctx.customerFolder = "khk";
    ctx.salesDocFolder = "xsk";
    ctx.purchaseDocFolder = "cgk";
    ctx.commissionFolder = "tck";
    ctx.hrFolder = "rsk";
    ctx.accountingFolder = "hsk";
    ctx.operatorName = "张三";
    return ctx;
}

// The tables the bill window reads when it opens: warehouses, the customer folder, both held-bill
// tables and the two reconciliation tables.
inline std::vector<const common::TableDef*> billShopTables() {
    return {&goods::warehouseTable(),
            &partners::customerTable(),
            &partners::customerLevelTable(),
            &partners::salesRegionTable(),
            &partners::pointsRuleTable(),
            &bills::heldBillTable(),
            &bills::heldBillTableIn(bills::kPurchaseDocFolder),
            &common::moneyInReconcileTable(),
            &common::moneyOutReconcileTable()};
}

// Creates each table from its definition through the session, with the table password when one
// is given. Fails with the first table that cannot be made.
inline ::testing::AssertionResult makeTables(rt::TableSession& session,
                                             const std::vector<const common::TableDef*>& tables,
                                             const std::string& password = "") {
    for (const common::TableDef* t : tables) {
        const std::string path = t->programPath();
        if (!session.createTable(path, t->fields))
            return ::testing::AssertionFailure() << path << ": " << session.lastError();
        if (password.empty()) continue;
        if (!session.open(path, "") || !session.setPassword(password))
            return ::testing::AssertionFailure() << path << ": " << session.lastError();
        session.close(path);
    }
    return ::testing::AssertionSuccess();
}

// The books of the shop's accounting unit that an order's deposit is booked in: the chart with
// `accounts` (其他应付款 on the credit side, the others on the debit side), an empty detail chart
// and an empty voucher store, in the unit folder of billShopContext.
inline ::testing::AssertionResult makeDepositBooks(rt::TableSession& session,
                                                   const std::vector<std::string>& accounts = {"现金", "其他应收款",
                                                                                               "其他应付款"},
                                                   const std::string& password = "") {
    const std::string folder = billShopContext().accountingFolder;
    rt::createFolder(folder);
    const common::TableDef chartDef = accounting::firstLevelAccountTable();
    const common::TableDef storeDef = accounting::voucherLineTable();
    const common::TableDef detailDef = accounting::detailAccountTable();
    for (const common::TableDef* t : {&chartDef, &storeDef, &detailDef}) {
        const std::string path = t->pathIn(folder);
        if (!session.createTable(path, t->fields) ||
            (!password.empty() && !(session.open(path, "") && session.setPassword(password))))
            return ::testing::AssertionFailure() << path << ": " << session.lastError();
        session.close(path);
    }
    common::TableStore<accounting::FirstLevelAccount> chart(session, chartDef.pathIn(folder), password);
    for (const std::string& a : accounts)
        if (!chart.append({a, a == "其他应付款" ? accounting::kCreditSide : accounting::kDebitSide, "k"}))
            return ::testing::AssertionFailure() << a << ": " << chart.lastError();
    return ::testing::AssertionSuccess();
}

// The voucher lines of those books as (account, detail, debit, credit), in store order.
using BookedLine = std::tuple<std::string, std::string, double, double>;
inline std::vector<BookedLine> bookedLines(rt::TableSession& session, const std::string& password = "") {
    common::TableStore<accounting::VoucherLine> store(
        session, accounting::voucherLineTable().pathIn(billShopContext().accountingFolder), password);
    std::vector<BookedLine> out;
    for (const auto& l : store.list()) out.emplace_back(l.firstLevel, l.detail, l.debit, l.credit);
    return out;
}

// The shop a bill window opens on, made under the current data root: its folders, its tables and
// the warehouse 401 主仓库.
inline ::testing::AssertionResult makeBillShop(rt::TableSession& session) {
    makeBillShopFolders();
    if (auto made = makeTables(session, billShopTables()); !made) return made;
    if (!session.open(goods::warehouseTable().programPath(), "") ||
        !session.append({rt::Value(401.0), rt::Value("主仓库"), rt::Value("")}))
        return ::testing::AssertionFailure() << "warehouse 401: " << session.lastError();
    session.closeAll();
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
