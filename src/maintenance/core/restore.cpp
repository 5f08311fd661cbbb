#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/core/data_folders.h"
#include "common/core/guarded_replace.h"
#include "common/core/ini_keys.h"
#include "maintenance/core/archive_folders.h"
#include "maintenance/core/data_cleanup.h"
#include "maintenance/core/folder_work.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"

namespace fs = std::filesystem;

namespace maintenance {

namespace {

// Inside zdbf: the unpacked archive, and what the restore replaces, kept until the next restore.
constexpr const char* kRestoreStaging = "restore";
constexpr const char* kSafetyCopy = "restore_safety";
// The next safety copy while it is being made, and the last one while the next takes its place.
constexpr const char* kFreshSafetyCopy = "restore_safety.new";
constexpr const char* kPreviousSafetyCopy = "restore_safety.old";
// A restore and an import share the safety folder, so they share the mark of one begun.
constexpr const char* kReplacementJob = "restore";

using Item = StagedArchive::Item;

std::string restoreUnder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

common::RuleResult failed() { return common::RuleResult::failure(kRestoreFailed, common::NoticeIcon::Error); }

// What the unpacked archive holds at its top level, in the order of the allowed items and
// spelled as on the disk; nullopt when it holds anything else.
std::optional<std::vector<Item>> topItems(const std::string& staging, const std::vector<Item>& allowed) {
    std::vector<std::string> spelled(allowed.size());
    std::error_code ec;
    for (fs::directory_iterator it(rt::nativePath(staging), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        const bool isLink = it->is_symlink(typeError);
        const bool isFolder = !isLink && it->is_directory(typeError);
        const bool isFile = !isLink && it->is_regular_file(typeError);
        size_t k = 0;
        while (k < allowed.size() && !(rt::asciiLower(allowed[k].name) == rt::asciiLower(name) &&
                                       (allowed[k].folder ? isFolder : isFile)))
            ++k;
        if (k == allowed.size()) return std::nullopt;
        spelled[k] = name;
    }
    if (ec) return std::nullopt;
    std::vector<Item> ordered;
    for (size_t k = 0; k < allowed.size(); ++k)
        if (!spelled[k].empty()) ordered.push_back({spelled[k], allowed[k].folder});
    return ordered;
}

bool copyItem(const std::string& from, const std::string& to, bool folder) {
    return folder ? common::copyDirectory(from, to) : rt::copyFile(from, to);
}

// What an archive of the backup window may hold: the data folders, and for the manual backup
// the settings file and the user data.
std::vector<Item> backupItems(const BackupPlace& place, bool manualArchive) {
    std::vector<Item> allowed;
    for (const auto& f : dataFolders()) allowed.push_back({f, true});
    if (manualArchive) {
        allowed.push_back({place.userDataName + ".ini", false});
        allowed.push_back({place.userDataName, true});
    }
    return allowed;
}

// The safety copy as a killed restore or import left it, made whole again: taken aside as .old
// and killed before the next one took its place, it comes back (the data is as it was then); a
// .old beside a whole safety copy and a .new still being made go. False when one could not.
bool tidySafetyCopies(const std::string& zdbf, ProgressMeter& meter) {
    const std::string safety = restoreUnder(zdbf, kSafetyCopy);
    const std::string previous = restoreUnder(zdbf, kPreviousSafetyCopy);
    if (rt::exists(previous) && !rt::exists(safety) && !rt::renameFile(previous, safety)) return false;
    return removeWorkFolder(restoreUnder(zdbf, kFreshSafetyCopy), meter) && removeWorkFolder(previous, meter);
}

}  // namespace

bool removeUnfinishedJobLeftovers() {
    const std::string dataRoot = rt::dataRoot();
    bool ok = removeCleanupLeftovers(dataRoot);
    // A restore or import still marked needs its safety copy, and its staging is of no harm.
    if (rt::exists(common::replacementMarker(kReplacementJob))) return false;
    BackupPlace place;
    place.dataRoot = dataRoot;
    const std::string zdbf = place.autoBackupFolder();
    if (!rt::isFolder(zdbf)) return ok;
    ProgressMeter meter({});
    ok = tidySafetyCopies(zdbf, meter) && ok;
    return removeWorkFolder(restoreUnder(zdbf, kRestoreStaging), meter) && ok;
}

StagedArchive::StagedArchive(StagedArchive&& other) noexcept
    : result(std::move(other.result)), folder(std::move(other.folder)), items(std::move(other.items)) {
    other.folder.clear();
}

StagedArchive& StagedArchive::operator=(StagedArchive&& other) noexcept {
    if (this != &other) {
        discard();
        result = std::move(other.result);
        folder = std::move(other.folder);
        items = std::move(other.items);
        other.folder.clear();
    }
    return *this;
}

StagedArchive::~StagedArchive() { discard(); }

bool StagedArchive::holds(const std::string& name) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const Item& i) { return rt::asciiLower(i.name) == rt::asciiLower(name); });
}

void StagedArchive::discard() {
    if (!folder.empty() && rt::exists(folder)) rt::deleteFolderTree(folder);
    folder.clear();
}

StagedArchive stageArchive(const BackupPlace& place, const std::string& archive, const std::vector<Item>& allowed,
                           ProgressMeter& meter) {
    StagedArchive staged;
    staged.result.ok = false;
    if (!rt::exists(archive) || rt::isFolder(archive)) return staged;
    const std::string zdbf = place.autoBackupFolder();
    if (!rt::isFolder(zdbf) && !rt::createFolder(zdbf)) return staged;
    const std::string staging = restoreUnder(zdbf, kRestoreStaging);
    if (rt::exists(staging) && !rt::deleteFolderTree(staging)) return staged;
    staged.folder = staging;
    // The runtime refuses an archive with an entry that could land elsewhere, writing nothing.
    meter.stretch(0, 30, 0);
    if (!rt::ZipArchive::extract(archive, staging, {}, meter.entries())) {
        staged.discard();
        return staged;
    }
    auto items = topItems(staging, allowed);
    if (!items) {
        staged.discard();
        return staged;
    }
    staged.items = std::move(*items);
    staged.result.ok = true;
    return staged;
}

bool putInPlace(const BackupPlace& place, StagedArchive& staged, const std::vector<Item>& items,
                ProgressMeter& meter, const std::string& caption) {
    if (staged.folder.empty()) return false;
    const std::string zdbf = place.autoBackupFolder();
    const std::string safety = restoreUnder(zdbf, kSafetyCopy);
    const std::string marker = common::replacementMarker(kReplacementJob);
    // A restore or import that never finished left the only whole copy of the data before it in
    // the safety folder: that goes back before a new one is taken.
    if (!common::putBackUnfinished(marker)) {
        staged.discard();
        return false;
    }

    // 1. A safety copy of everything the archive will write over, made aside: the one kept from
    // the last restore is replaced only by a whole new one.
    const std::string fresh = restoreUnder(zdbf, kFreshSafetyCopy);
    const std::string previous = restoreUnder(zdbf, kPreviousSafetyCopy);
    if (!tidySafetyCopies(zdbf, meter) || !rt::createFolder(fresh)) {
        staged.discard();
        return false;
    }
    uint64_t present = 0, incoming = 0;
    for (const auto& item : items) {
        present += filesBelow(restoreUnder(place.dataRoot, item.name));
        incoming += filesBelow(restoreUnder(staged.folder, item.name));
    }
    std::vector<common::GuardedItem> guarded;
    bool ok = true;
    {
        // No flush per file: marking the job begun flushes the whole copy once, and nothing of it
        // counts before that.
        rt::DeferredFlush deferred;
        meter.stretch(30, 60, present);
        rt::FileCopyProgress copies([&](const std::string&) { meter.step(); });
        for (const auto& item : items) {
            const std::string current = restoreUnder(place.dataRoot, item.name);
            const bool existed = rt::exists(current);
            guarded.push_back({current, restoreUnder(safety, item.name), item.folder, existed});
            if (existed && !copyItem(current, restoreUnder(fresh, item.name), item.folder)) ok = false;
            if (!ok) break;
        }
    }
    if (ok && rt::exists(safety)) ok = rt::renameFile(safety, previous);
    if (ok) ok = rt::renameFile(fresh, safety);
    if (ok && rt::exists(previous)) removeWorkFolder(previous, meter);
    // 2. Marked begun: from here a kill puts the safety copy back at the next start.
    if (ok) ok = common::markReplacementBegun(marker, caption, guarded);
    if (!ok) {
        if (rt::exists(fresh)) removeWorkFolder(fresh, meter);
        staged.discard();
        return false;
    }

    // 3. The archive over the data; files it lacks stay. A failure puts back what was there.
    {
        // Clearing the mark flushes all of it once; a power cut before that puts the data back.
        rt::DeferredFlush deferred;
        meter.stretch(60, 100, incoming);
        rt::FileCopyProgress copies([&](const std::string&) { meter.step(); });
        for (size_t k = 0; ok && k < items.size(); ++k) {
            const Item& item = items[k];
            if (!copyItem(restoreUnder(staged.folder, item.name), restoreUnder(place.dataRoot, item.name), item.folder)) ok = false;
        }
    }
    if (!ok || !common::clearReplacementMark(marker)) {
        ok = false;
        // Left marked when even that fails: the next start tries again.
        if (common::putBackItems(guarded)) common::clearReplacementMark(marker);
    }
    removeWorkFolder(staged.folder, meter);
    staged.discard();
    if (!ok) return false;
    meter.finish();
    return true;
}

RestoreChoice chooseRestore(const BackupPlace& place, int tickedRow, const std::string& shownTime) {
    RestoreChoice c;
    switch (tickedRow) {
    case 1: {
        // The folder of the last manual backup, not one typed into the window since.
        const std::string folder = common::readIniKey(place.settingsPath(), place.settingsPassword, "备份目录", "路径");
        if (folder.empty()) {
            c.result = common::RuleResult::failure(kNoBackupData, common::NoticeIcon::Question);
            return c;
        }
        c.archive = restoreUnder(folder, kManualArchive);
        c.time = common::readIniKey(place.settingsPath(), place.settingsPassword, "备份目录", "备份时间");
        c.manualArchive = true;
        return c;
    }
    case 2:
    case 3:
        if (shownTime.empty()) {
            c.result = common::RuleResult::failure(
                kNoBackupData, tickedRow == 2 ? common::NoticeIcon::None : common::NoticeIcon::Question);
            return c;
        }
        c.archive = restoreUnder(place.autoBackupFolder(), tickedRow == 2 ? kStartupArchive : kExitArchive);
        c.time = shownTime;
        return c;
    default:
        c.result = common::RuleResult::failure(kNoRowTicked, common::NoticeIcon::Question);
        return c;
    }
}

std::string restoreQuestion(const std::string& time) {
    return "数据将要还原到" + time + "，恢复后将不可还原，确定吗";
}

common::RuleResult restoreArchive(const BackupPlace& place, const std::string& archive, bool manualArchive,
                                  const Progress& progress) {
    ProgressMeter meter(progress);
    StagedArchive staged = stageArchive(place, archive, backupItems(place, manualArchive), meter);
    if (!staged.result) return failed();
    const std::vector<Item> items = staged.items;
    if (!putInPlace(place, staged, items, meter, "恢复")) return failed();
    return common::RuleResult::success().notify(kRestoreDone);
}

}  // namespace maintenance
