#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/core/data_folders.h"
#include "common/core/ini_keys.h"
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

std::string under(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

common::RuleResult failed() { return common::RuleResult::failure(kRestoreFailed, common::NoticeIcon::Error); }

// One thing at the top level of an archive: a data folder, the settings file or lykt.
struct TopItem {
    std::string name;
    bool folder = true;
};

// What the unpacked archive holds at its top level, in the order of the backup and spelled as
// on the disk; nullopt when it holds anything else.
std::optional<std::vector<TopItem>> topItems(const std::string& staging, const BackupPlace& place,
                                             bool manualArchive) {
    std::vector<TopItem> allowed;
    for (const auto& f : dataFolders()) allowed.push_back({f, true});
    if (manualArchive) {
        allowed.push_back({place.userDataName + ".ini", false});
        allowed.push_back({place.userDataName, true});
    }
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
    std::vector<TopItem> ordered;
    for (size_t k = 0; k < allowed.size(); ++k)
        if (!spelled[k].empty()) ordered.push_back({spelled[k], allowed[k].folder});
    return ordered;
}

bool copyItem(const std::string& from, const std::string& to, bool folder) {
    return folder ? common::copyDirectory(from, to) : rt::copyFile(from, to);
}

bool removeItem(const std::string& path, bool folder) {
    if (!rt::exists(path)) return true;
    return folder ? rt::deleteFolderTree(path) : rt::deleteFile(path);
}

}  // namespace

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
        c.archive = under(folder, kManualArchive);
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
        c.archive = under(place.autoBackupFolder(), tickedRow == 2 ? kStartupArchive : kExitArchive);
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
    if (!rt::exists(archive) || rt::isFolder(archive)) return failed();
    const std::string zdbf = place.autoBackupFolder();
    if (!rt::isFolder(zdbf) && !rt::createFolder(zdbf)) return failed();
    const std::string staging = under(zdbf, kRestoreStaging);
    if (rt::exists(staging) && !rt::deleteFolderTree(staging)) return failed();
    ProgressMeter meter(progress);

    // 1. Unpack aside; the runtime refuses an archive with an entry that could land elsewhere.
    meter.stretch(0, 30, 0);
    if (!rt::ZipArchive::extract(archive, staging, {}, meter.entries())) {
        rt::deleteFolderTree(staging);
        return failed();
    }
    const auto items = topItems(staging, place, manualArchive);
    if (!items) {
        rt::deleteFolderTree(staging);
        return failed();
    }

    // 2. A safety copy of everything the archive will write over.
    const std::string safety = under(zdbf, kSafetyCopy);
    if (!removeWorkFolder(safety, meter) || !rt::createFolder(safety)) {
        rt::deleteFolderTree(staging);
        return failed();
    }
    uint64_t present = 0, staged = 0;
    for (const auto& item : *items) {
        present += filesBelow(under(place.dataRoot, item.name));
        staged += filesBelow(under(staging, item.name));
    }
    std::vector<bool> existed;
    bool ok = true;
    {
        meter.stretch(30, 60, present);
        rt::FileCopyProgress copies([&](const std::string&) { meter.step(); });
        for (const auto& item : *items) {
            const std::string current = under(place.dataRoot, item.name);
            existed.push_back(rt::exists(current));
            if (existed.back() && !copyItem(current, under(safety, item.name), item.folder)) ok = false;
            if (!ok) break;
        }
    }
    if (!ok) {
        rt::deleteFolderTree(staging);
        return failed();
    }

    // 3. The archive over the data; files it lacks stay. A failure puts back what was there.
    size_t reached = 0;
    {
        meter.stretch(60, 100, staged);
        rt::FileCopyProgress copies([&](const std::string&) { meter.step(); });
        for (; ok && reached < items->size(); ++reached) {
            const TopItem& item = (*items)[reached];
            if (!copyItem(under(staging, item.name), under(place.dataRoot, item.name), item.folder)) ok = false;
        }
    }
    removeWorkFolder(staging, meter);
    if (!ok) {
        for (size_t k = 0; k < reached; ++k) {
            const TopItem& item = (*items)[k];
            const std::string current = under(place.dataRoot, item.name);
            removeItem(current, item.folder);
            if (existed[k]) copyItem(under(safety, item.name), current, item.folder);
        }
        return failed();
    }
    meter.finish();
    return common::RuleResult::success().notify(kRestoreDone);
}

}  // namespace maintenance
