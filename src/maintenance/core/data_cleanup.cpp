#include "maintenance/core/data_cleanup.h"

#include <algorithm>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "common/core/data_folders.h"
#include "common/core/guarded_replace.h"
#include "common/core/table_store.h"
#include "common/core/year_letters.h"
#include "maintenance/core/data_repair.h"
#include "maintenance/core/folder_work.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "vouchers/vouchers.h"

namespace maintenance {

namespace {

using common::NoticeIcon;
using common::RuleResult;

std::string under(const CleanupPlaces& places, const std::string& relative) {
    return places.root.empty() ? relative : places.root + "\\" + relative;
}

// Each data folder copied from one root to another, the meter's stretch from `from` to `to`
// following the files.
bool copyFolders(const std::string& fromRoot, const std::string& toRoot, ProgressMeter& meter, int from, int to) {
    meter.stretch(from, to, filesBelow(dataFolderPaths(fromRoot)));
    return copyDataFolders(fromRoot, toRoot, &meter);
}

RuleResult backupFailed() { return RuleResult::failure(kBackupFailed, NoticeIcon::Warning); }

// The three jobs that replace the whole data share lsbf and qlk, so they share one mark.
constexpr const char* kCleanupJob = "cleanup";
// While the cleanup backup is put back, the one it replaces waits inside the safety copy.
constexpr const char* kKeptCleanupBackup = "qlk";

std::string keptCleanupBackup(const CleanupPlaces& places) {
    return under(places, kRestoreSafetyFolder) + "\\" + kKeptCleanupBackup;
}

// Before a job begins: one killed halfway goes back first, and what it left beside the data goes.
bool putBackAndTidy(const CleanupPlaces& places) {
    return common::putBackUnfinished(common::replacementMarker(kCleanupJob)) &&
           removeCleanupLeftovers(places.root);
}

// The data folders copied whole into a fresh lsbf: the copy a killed or failed job puts back.
bool takeSafetyCopy(const CleanupPlaces& places, ProgressMeter& meter, int from, int to) {
    const std::string safety = under(places, kRestoreSafetyFolder);
    rt::DeferredFlush deferred;  // marking the job begun flushes the whole copy once
    return rt::createFolder(safety) && copyFolders(places.root, safety, meter, from, to);
}

// A job that replaces the whole data and qlk, begun: the data folders are copied into lsbf, qlk
// is taken aside into it, and the job is marked, so that from here a kill puts both back whole at
// the next start (and one before the mark leaves them as they were, qlk coming back at the next
// start). The bar up to `copied` follows the copy. Empty items when it could not begin.
std::vector<common::GuardedItem> beginDataJob(const CleanupPlaces& places, const char* caption, ProgressMeter& meter,
                                              int copied) {
    const std::string backup = under(places, kCleanupBackupFolder);
    const std::string safety = under(places, kRestoreSafetyFolder);
    const std::string kept = keptCleanupBackup(places);
    if (!takeSafetyCopy(places, meter, 0, copied) || !rt::renameFile(backup, kept)) {
        if (!rt::exists(backup) && rt::exists(kept)) rt::renameFile(kept, backup);
        removeWorkFolder(safety, meter);
        return {};
    }
    meter.keepAlive();
    std::vector<common::GuardedItem> items;
    for (const std::string& name : dataFolders())
        items.push_back({under(places, name), safety + "\\" + name, true, rt::isFolder(under(places, name))});
    items.push_back({backup, kept, true, true});
    if (!common::markReplacementBegun(common::replacementMarker(kCleanupJob), caption, items)) {
        rt::renameFile(kept, backup);
        removeWorkFolder(safety, meter);
        return {};
    }
    return items;
}

// qlk anew: a copy of the data as it was before the job, from lsbf. Clearing the mark flushes it
// once; a power cut before that puts everything back.
bool backUpIntoQlk(const CleanupPlaces& places, ProgressMeter& meter, int from, int to) {
    rt::DeferredFlush deferred;
    const std::string backup = under(places, kCleanupBackupFolder);
    return rt::createFolder(backup) && copyFolders(under(places, kRestoreSafetyFolder), backup, meter, from, to);
}

// A job begun by beginDataJob ends: on success the mark goes and so does lsbf; on failure
// everything goes back first. Left marked when even that fails, for the next start to try again.
RuleResult endDataJob(const CleanupPlaces& places, const std::vector<common::GuardedItem>& items, RuleResult result,
                      const char* failure, ProgressMeter& meter) {
    const std::string marker = common::replacementMarker(kCleanupJob);
    if (result.ok && !common::clearReplacementMark(marker)) result = RuleResult::failure(failure, NoticeIcon::Error);
    if (!result.ok && common::putBackItems(items)) common::clearReplacementMark(marker);
    if (!rt::exists(marker)) removeWorkFolder(under(places, kRestoreSafetyFolder), meter);
    return result;
}

// The blank and the template database: begun as one job, qlk becomes a copy of the data before
// it, and then the job's own steps run over the data. A kill puts the data and qlk back as they
// were, so qlk is never a copy of a half-blank state.
RuleResult replaceWholeData(const CleanupPlaces& places, const char* caption, ProgressMeter& meter, int copiedAt,
                            const std::function<RuleResult()>& steps) {
    if (!putBackAndTidy(places) || !rt::createFolder(under(places, kCleanupBackupFolder))) return backupFailed();
    const int half = copiedAt / 2;
    const std::vector<common::GuardedItem> items = beginDataJob(places, caption, meter, half);
    if (items.empty()) return backupFailed();
    RuleResult result = backUpIntoQlk(places, meter, half, copiedAt) ? steps() : backupFailed();
    return endDataJob(places, items, result, kClearFailed, meter);
}

}  // namespace

bool removeCleanupLeftovers(const std::string& dataRoot) {
    CleanupPlaces places;
    places.root = dataRoot;
    // A job still marked keeps its copies: they are all that is left of the data before it.
    if (rt::exists(common::replacementMarker(kCleanupJob))) return false;
    const std::string safety = under(places, kRestoreSafetyFolder);
    if (!rt::exists(safety)) return true;
    // Killed just after the cleanup backup was taken aside and before the job was marked.
    const std::string backup = under(places, kCleanupBackupFolder);
    const std::string kept = keptCleanupBackup(places);
    if (rt::isFolder(kept) && !rt::exists(backup) && !rt::renameFile(kept, backup)) return false;
    return rt::deleteFolderTree(safety);
}

CleanupPlaces cleanupPlacesOf(const common::ModuleContext& ctx, const std::string& dataRoot) {
    CleanupPlaces p;
    p.root = dataRoot.empty() ? rt::dataRoot() : dataRoot;
    const auto orUnder = [&](const std::string& folder, const char* name) {
        return folder.empty() ? under(p, name) : folder;
    };
    p.salesDocFolder = orUnder(ctx.salesDocFolder, bills::kSalesDocFolder);
    p.purchaseDocFolder = orUnder(ctx.purchaseDocFolder, bills::kPurchaseDocFolder);
    p.financeDocFolder = orUnder(ctx.financeDocFolder, vouchers::kFinanceDocFolder);
    p.accountingFolder = orUnder(ctx.accountingFolder, accounting::kAccountingFolder);
    p.templateFolder = ctx.templateFolder.empty() ? under(p, "ys") : ctx.templateFolder;
    return p;
}

std::optional<rt::DateTime> billPeriodEndInStartYear(const rt::DateTime& start, const rt::DateTime& end) {
    if (start.year == end.year) return std::nullopt;
    rt::DateTime moved = end;
    moved.year = start.year;
    if (!rt::isValidDate(moved.year, moved.month, moved.day)) moved.day = 28;
    return moved;
}

RuleResult cleanBills(rt::TableSession& session, const CleanupPlaces& places, const std::string& password,
                      const rt::DateTime& from, const rt::DateTime& to) {
    // The start date may have been changed after the end was checked; a period over two years
    // would take every later bill of the start's year.
    if (billPeriodEndInStartYear(from, to)) return RuleResult::failure(kWrongBillPeriod);
    const std::string letters = common::yearToLetters(from.year);
    const std::string salesHeader = bills::keptHeaderPath(places.salesDocFolder, letters);
    if (!rt::exists(salesHeader)) return RuleResult::success();
    const std::string financeDocs = vouchers::financeDocTablePath(places.financeDocFolder, std::to_string(from.year));
    const std::string candidates[] = {
        salesHeader,
        bills::keptLinePath(places.salesDocFolder, letters),
        bills::keptHeaderPath(places.purchaseDocFolder, letters),
        bills::keptLinePath(places.purchaseDocFolder, letters),
        financeDocs,
    };
    const char* copyFolders[] = {bills::kSalesDocFolder, bills::kSalesDocFolder, bills::kPurchaseDocFolder,
                                 bills::kPurchaseDocFolder, vouchers::kFinanceDocFolder};

    session.closeAll();
    // A table that is missing or does not open with the password is passed over.
    std::vector<std::string> tables;
    for (const std::string& path : candidates) {
        if (!rt::exists(path) || !session.open(path, password)) continue;
        session.close(path);
        tables.push_back(path);
    }

    // The copy comes first: a bill once deleted exists nowhere else.
    const std::string backup = under(places, kBillCleanupBackupFolder);
    if (rt::isFolder(backup) && !rt::deleteFolderTree(backup)) return backupFailed();
    for (size_t i = 0; i < std::size(candidates); ++i) {
        if (std::find(tables.begin(), tables.end(), candidates[i]) == tables.end()) continue;
        const std::string folder = backup + "\\" + copyFolders[i];
        const std::string name = rt::fileNameOf(candidates[i]);
        if (!rt::createFolder(folder) || !rt::copyTableFiles(candidates[i], folder + "\\" + name)) return backupFailed();
    }

    {
        rt::TableTransaction tx = session.transaction(tables, password);
        if (!tx.active()) return RuleResult::failure(tx.lastError(), NoticeIcon::Error);
        for (const std::string& path : tables) {
            // The finance documents belong to the vouchers area, the bills to the bills area.
            const RuleResult deleted =
                path == financeDocs ? vouchers::deleteFinanceDocsBetween(tx, session, path, password, from, to)
                                    : bills::deleteKeptBillsBetween(tx, session, path, password, from, to);
            if (!deleted) return deleted;
        }
        if (!tx.commit()) return RuleResult::failure(tx.lastError(), NoticeIcon::Error);
    }
    session.closeAll();
    return RuleResult::success().notify(kBillsCleaned);
}

std::vector<std::string> firstLevelAccountNames(rt::TableSession& session, const CleanupPlaces& places,
                                                const std::string& password, std::string* error) {
    std::vector<std::string> names;
    for (const auto& a : common::recordsIfAny<accounting::FirstLevelAccount>(
             session, accounting::firstLevelAccountTable().pathIn(places.accountingFolder), password, error))
        names.push_back(a.name);
    return names;
}

std::vector<std::string> detailAccountNames(rt::TableSession& session, const CleanupPlaces& places,
                                            const std::string& password, const std::string& firstLevel,
                                            std::string* error) {
    std::vector<std::string> names;
    for (const auto& a : common::recordsIfAny<accounting::DetailAccount>(
             session, accounting::detailAccountTable().pathIn(places.accountingFolder), password, error))
        if (a.firstLevel == firstLevel) names.push_back(a.name);
    return names;
}

RuleResult cleanVouchers(rt::TableSession& session, const CleanupPlaces& places, const std::string& password,
                         const VoucherCleanupRequest& request) {
    if (request.kind == VoucherCleanup::None) return RuleResult::failure(kChooseCleanupItem);
    if (request.kind == VoucherCleanup::ByAccount && request.firstLevel.empty())
        return RuleResult::failure(kChooseAccount);
    const bool all = request.kind == VoucherCleanup::All;
    const char* success = all ? kCleared : kDeleted;
    const char* failure = all ? kClearFailed : kDeleteFailed;
    const auto failed = [&] {
        RuleResult r = RuleResult::failure(failure, NoticeIcon::Error);
        if (!session.lastError().empty()) r.notify(session.lastError(), NoticeIcon::Error);
        session.closeAll();
        return r;
    };

    const std::string store = accounting::voucherLineTable().pathIn(places.accountingFolder);
    const std::string copy = under(places, kVoucherCleanupCopy);
    session.closeAll();
    if (!session.open(store, password) || !accounting::copyVoucherStore(session, copy)) return failed();

    accounting::VoucherLineCleanup which;
    which.kind = all ? accounting::VoucherLineCleanup::Kind::All
                 : request.kind == VoucherCleanup::ByAccount ? accounting::VoucherLineCleanup::Kind::ByAccount
                                                             : accounting::VoucherLineCleanup::Kind::ByPeriod;
    which.from = request.from;
    which.to = request.to;
    which.firstLevel = request.firstLevel;
    which.detail = request.detail;
    {
        rt::TableBatch batch = session.batch();
        if (!batch.active() || !accounting::removeVoucherLines(batch, session, which) || !batch.commit()) return failed();
    }
    session.closeAll();
    return RuleResult::success().notify(success, NoticeIcon::Information);
}

RuleResult loadTemplateDatabase(const CleanupPlaces& places, const std::string& password,
                                const CleanupProgress& progress) {
    ProgressMeter meter(progress);
    return replaceWholeData(places, kTemplateJobCaption, meter, 60, [&] {
        meter.stretch(60, 100, dataFolders().size() + 1);
        const auto step = [&] { meter.step(); };
        // Nothing of the real data may show in the template database: not a bill, nor a month
        // file, nor a unit's folder that the templates do not have.
        for (const std::string& name : dataFolders()) {
            const std::string folder = under(places, name);
            if ((rt::isFolder(folder) && !rt::deleteFolderTree(folder)) || !rt::createFolder(folder))
                return RuleResult::failure("无法清空文件夹 " + folder, NoticeIcon::Error);
            step();
        }
        if (!rt::isFolder(places.templateFolder))
            return RuleResult::failure("找不到模板文件夹 " + places.templateFolder, NoticeIcon::Error);
        const RuleResult installed = accounting::installTemplateData(places.templateFolder, places.root, password);
        if (!installed) return installed;
        step();
        return RuleResult::success();
    });
}

RuleResult makeBlankDatabase(const CleanupPlaces& places, const std::string& password,
                             const CleanupProgress& progress) {
    ProgressMeter meter(progress);
    return replaceWholeData(places, kBlankJobCaption, meter, 70, [&] {
        meter.stretch(70, 100, 4);
        const auto step = [&] { meter.step(); };
        const auto fail = [] { return RuleResult::failure(kClearFailed, NoticeIcon::Error); };
        if (!common::emptyFolderTables(dataFolderList(), password)) return fail();
        step();
        if (!accounting::restoreTemplateChart(places.templateFolder, under(places, accounting::kAccountingFolder)))
            return fail();
        step();
        {
            rt::TableSession session;
            const RuleResult emptied =
                partners::emptyCustomerTable(session, under(places, partners::kCustomerFolder), password);
            if (!emptied) return fail().notify(emptied.message(), NoticeIcon::Error);
        }
        if (!accounting::initChartOfAccounts(password)) return fail();
        step();
        if (!common::deletePayrollFiles()) return fail();
        step();
        return RuleResult::success().notify(kBlankDone);
    });
}

RuleResult restoreCleanupBackup(const CleanupPlaces& places, const CleanupProgress& progress) {
    const std::string backup = under(places, kCleanupBackupFolder);
    if (!putBackAndTidy(places)) return backupFailed();
    for (const std::string& name : dataFolders())
        if (!rt::isFolder(backup + "\\" + name)) return RuleResult::failure(kCleanupRestoreFailed, NoticeIcon::Error);
    ProgressMeter meter(progress);
    const std::vector<common::GuardedItem> items = beginDataJob(places, kRestoreJobCaption, meter, 33);
    if (items.empty()) return backupFailed();
    // The cleanup backup, waiting in lsbf, over the data; files it lacks stay. Clearing the mark
    // flushes it once; a power cut before that puts everything back.
    bool restored = false;
    {
        rt::DeferredFlush deferred;
        restored = copyFolders(keptCleanupBackup(places), places.root, meter, 33, 66);
    }
    if (!restored)
        return endDataJob(places, items, RuleResult::failure(kCleanupRestoreFailed, NoticeIcon::Error),
                          kCleanupRestoreFailed, meter);
    // The data just replaced becomes the next cleanup backup, so a second run switches back. When
    // that copy fails the data stays restored and qlk goes back as it was: it cannot switch back.
    if (!backUpIntoQlk(places, meter, 66, 100)) {
        if (!common::putBackItems({items.back()}) || !common::clearReplacementMark(common::replacementMarker(kCleanupJob)))
            return endDataJob(places, items, RuleResult::failure(kCleanupRestoreFailed, NoticeIcon::Error),
                              kCleanupRestoreFailed, meter);
        removeWorkFolder(under(places, kRestoreSafetyFolder), meter);
        return RuleResult::failure(kRestoredNoSwitchBack, NoticeIcon::Error);
    }
    const RuleResult result = endDataJob(places, items, RuleResult::success(), kCleanupRestoreFailed, meter);
    if (!result.ok) return result;
    meter.finish();
    return RuleResult::success().notify(kCleanupRestored, NoticeIcon::Information);
}

}  // namespace maintenance
