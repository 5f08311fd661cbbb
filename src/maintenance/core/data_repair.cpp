/*
 * A repair run goes through one session in a fixed order: file copy, customer indexes, warehouse
 * list, goods batch, log. Each step returns at once on failure, so the goods table is opened only
 * when the copy, the index rebuild and the warehouse list have succeeded. The goods records change
 * inside one batch, which is rolled back when the repair reports an error, while the rebuilt
 * customer indexes lie outside it and stay.
 */
#include "maintenance/core/data_repair.h"

#include "common/core/table_store.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"

namespace maintenance {

RepairPlaces repairPlacesUnder(const std::string& dataRoot) {
    const std::string root = dataRoot.empty() ? std::string() : dataRoot + "\\";
    return {root + goods::kGoodsFolder, root + partners::kCustomerFolder, root + kRepairBackupFolder, root + kRepairLogFile};
}

namespace {

// A table that is not there has nothing to lose; opening it then reports why.
bool copyIfPresent(const std::string& table, const std::string& copyFolder, const std::string& copy) {
    return !rt::exists(table) || (rt::createFolder(copyFolder) && rt::copyTableFiles(table, copy));
}

// The folder of the previous run is deleted first, so it holds the tables of one run only and no
// stale file mixes with new ones. A failed delete, folder or copy returns false.
bool copyBeforeRepair(const RepairPlaces& places) {
    const std::string goodsCopy = places.backupFolder + "\\" + goods::kGoodsFolder;
    const std::string customerCopy = places.backupFolder + "\\" + partners::kCustomerFolder;
    if (rt::isFolder(places.backupFolder) && !rt::deleteFolderTree(places.backupFolder)) return false;
    return rt::createFolder(places.backupFolder) &&
           copyIfPresent(goods::goodsTable().pathIn(places.goodsFolder), goodsCopy, goods::goodsTable().pathIn(goodsCopy)) &&
           copyIfPresent(partners::customerTable().pathIn(places.customerFolder), customerCopy,
                         partners::customerTable().pathIn(customerCopy));
}

RepairOutcome failed(common::RuleResult result) {
    RepairOutcome out;
    out.result = std::move(result);
    return out;
}

// The session's error text is taken before closeAll, because closing could replace it.
RepairOutcome tableFailed(rt::TableSession& session) {
    auto out = failed(common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error));
    session.closeAll();
    return out;
}

}  // namespace

RepairOutcome runDataRepair(rt::TableSession& session, const RepairPlaces& places, const std::string& password,
                            const RepairProgress& progress) {
    session.closeAll();
    if (!copyBeforeRepair(places)) return failed(common::RuleResult::failure(kBackupFailed, common::NoticeIcon::Warning));

    if (auto r = partners::rebuildCustomerIndexes(session, places.customerFolder, password); !r) return failed(r);

    common::TableStore<goods::WarehouseRecord> warehouses(session, goods::warehouseTable().pathIn(places.goodsFolder),
                                                          password);
    // An empty list may simply mean that no warehouse is recorded, so the error text decides
    // whether the read failed.
    const std::vector<goods::WarehouseRecord> list = warehouses.list();
    if (!warehouses.lastError().empty())
        return failed(common::RuleResult::failure(warehouses.lastError(), common::NoticeIcon::Error));

    RepairOutcome out;
    const std::string goodsPath = goods::goodsTable().pathIn(places.goodsFolder);
    if (!session.open(goodsPath, password)) return tableFailed(session);
    {
        rt::TableBatch batch = session.batch();
        if (!batch.active()) return tableFailed(session);
        goods::GoodsTableRepair repaired = goods::repairGoodsTable(batch, session, list, progress);
        if (!repaired.result) {
            batch.rollback();
            session.closeAll();
            return failed(std::move(repaired.result));
        }
        out.errorLines = std::move(repaired.errorLines);
        // The error lines already moved into out are dropped when the commit fails, since
        // tableFailed builds a fresh outcome.
        if (!batch.commit()) return tableFailed(session);
    }
    session.closeAll();

    // The log is created empty on the first run, and grows only by runs that found errors.
    const std::optional<std::string> log = rt::readAll(places.logPath);
    if (out.errorLines.empty()) {
        out.boxText = kNoRepairErrors;
        if (!log && !rt::writeAll(places.logPath, "")) out.result.notify("无法写入" + std::string(kRepairLogFile));
        return out;
    }
    for (const std::string& line : out.errorLines) out.boxText += "\r\n" + line;
    // The whole log is written again with the new entry at its end. As boxText begins with CR LF,
    // a blank line separates the time from the first error.
    if (!rt::writeAll(places.logPath, log.value_or("") + "\r\n" + rt::dateTimeText(rt::now()) + "\r\n" + out.boxText))
        out.result.notify("无法写入" + std::string(kRepairLogFile), common::NoticeIcon::Warning);
    return out;
}

}  // namespace maintenance
