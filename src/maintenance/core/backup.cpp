#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/core/data_folders.h"
#include "common/core/guarded_replace.h"
#include "common/core/ini_keys.h"
#include "maintenance/core/archive_folders.h"
#include "maintenance/core/folder_work.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"

namespace fs = std::filesystem;

namespace maintenance {

namespace {

constexpr const char* kStartupSection = "是否开机备份";
constexpr const char* kExitSection = "是否关机备份";
constexpr const char* kAutoSection = "自动备份";
constexpr const char* kManualSection = "备份目录";

std::string backupUnder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// Where a program path lies on the disk, resolved as far as it exists, for comparing folders.
fs::path resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(rt::nativePath(path), ec);
    return (ec ? fs::path(rt::nativePath(path)) : p).lexically_normal();
}

bool sameOrInside(const fs::path& folder, const fs::path& candidate) {
    std::string f = folder.string(), c = candidate.string();
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    return c == f || c.rfind(f + "/", 0) == 0;
}

// Copies the data folders from root into staging, in their order; fails at the first that fails.
common::RuleResult stageDataFolders(const std::string& root, const std::string& staging, ProgressMeter& meter) {
    std::string folder;
    if (!copyDataFolders(root, staging, &meter, &folder))
        return common::RuleResult::failure("备份失败：无法复制数据目录 " + folder, common::NoticeIcon::Error);
    return common::RuleResult::success();
}

common::RuleResult compressionFailed(const std::string& archive) {
    return common::RuleResult::failure("备份失败：无法写入备份文件 " + archive, common::NoticeIcon::Error);
}

common::RuleResult stagingNotCleared(const std::string& staging) {
    return common::RuleResult::failure("备份失败：无法清空目录 " + staging, common::NoticeIcon::Error);
}

// The marks of the manual backup's staging bf and of the start-up and exit backups' zdbf\bf
// (folder_work.h).
constexpr const char* kManualBackupJob = "manual_backup";
constexpr const char* kAutoBackupJob = "auto_backup";

// Removes the staging a killed manual backup left. The mark names the folder of that backup,
// which is the one the settings name until the next backup begins.
common::RuleResult removeKilledManualStaging(const BackupPlace& place) {
    if (removeKilledStaging(kManualBackupJob)) return common::RuleResult::success();
    const std::string folder = common::readIniKey(place.settingsPath(), place.settingsPassword, kManualSection, "路径");
    return stagingNotCleared(backupUnder(folder, kStagingFolderName));
}

}  // namespace

bool insideFolders(const std::string& root, const std::vector<std::string>& names, const std::string& folder) {
    const fs::path target = resolved(folder);
    for (const auto& name : names)
        if (sameOrInside(resolved(backupUnder(root, name)), target)) return true;
    return false;
}

bool startupBackupDue(const std::string& backupOnStartSetting, const std::string& lastBackupTime,
                      const rt::DateTime& today) {
    if (backupOnStartSetting != "0") return false;
    const auto last = rt::parseDate(lastBackupTime);
    if (!last) return true;
    // Whole dates: a backup from an earlier month with a higher day number is still older.
    const rt::DateTime lastDay{last->year, last->month, last->day};
    const rt::DateTime todayDay{today.year, today.month, today.day};
    return lastDay < todayDay;
}

bool startupBackupDueIn(const BackupPlace& place, const rt::DateTime& today) {
    const std::string on = common::readIniKey(place.settingsPath(), place.settingsPassword, kStartupSection, "1", "1");
    const std::string last = common::readIniKey(place.settingsPath(), place.settingsPassword, kAutoSection, "备份时间1");
    return startupBackupDue(on, last, today);
}

bool exitBackupWanted(const BackupPlace& place) {
    return common::readIniKey(place.settingsPath(), place.settingsPassword, kExitSection, "1") == "0";
}

common::RuleResult runAutoBackup(const BackupPlace& place, BackupKind kind, const Progress& progress) {
    if (kind != BackupKind::Startup && kind != BackupKind::Exit)
        return common::RuleResult::failure("备份失败：未知的备份类别", common::NoticeIcon::Error);
    const std::string zdbf = place.autoBackupFolder();
    if (!rt::isFolder(zdbf) && !rt::createFolder(zdbf))
        return common::RuleResult::failure("备份失败：无法建立目录 " + zdbf, common::NoticeIcon::Error);
    const std::string staging = backupUnder(zdbf, kStagingFolderName);
    // What an earlier run left behind must not slip into this archive.
    if (!removeKilledStaging(kAutoBackupJob)) return stagingNotCleared(staging);
    if (rt::exists(staging) && !rt::deleteFolderTree(staging)) return stagingNotCleared(staging);
    // The staging is a whole copy of the data: marked before it is made, so that the next start
    // removes what a killed run left of it, even where no later automatic backup comes to.
    if (!markStaging(kAutoBackupJob, staging))
        return common::RuleResult::failure("备份失败：无法写入 " + common::replacementMarker(kAutoBackupJob),
                                           common::NoticeIcon::Error);
    if (!rt::createFolder(staging)) {
        removeKilledStaging(kAutoBackupJob);
        return common::RuleResult::failure("备份失败：无法建立目录 " + staging, common::NoticeIcon::Error);
    }

    ProgressMeter meter(progress);
    meter.stretch(0, 50, filesBelow(dataFolderPaths(place.dataRoot)));
    common::RuleResult r = stageDataFolders(place.dataRoot, staging, meter);
    const bool startup = kind == BackupKind::Startup;
    const std::string archive = backupUnder(zdbf, startup ? kStartupArchive : kExitArchive);
    // A run killed while it packed left its partial archives beside this one.
    rt::removeStrayTempFilesOf(archive);
    if (r) meter.stretch(50, 100, 0);
    if (r && !rt::ZipArchive::compressFolder(staging, archive, meter.entries())) r = compressionFailed(archive);
    // The time says when a complete archive was made, so it is written only now.
    if (r && !common::writeIniKey(place.settingsPath(), place.settingsPassword, kAutoSection,
                                  startup ? "备份时间1" : "备份时间2", rt::dateTimeText(rt::now())))
        r = common::RuleResult::failure("备份时间未能写入设置文件", common::NoticeIcon::Error);
    removeMarkedStaging(kAutoBackupJob, staging, meter);
    if (r) meter.finish();
    return r;
}

common::RuleResult checkBackupFolder(const BackupPlace& place, const std::string& folder) {
    if (folder.empty()) return common::RuleResult::failure(kNoBackupFolder);
    std::vector<std::string> forbidden = dataFolders();
    forbidden.push_back(place.userDataName);
    forbidden.push_back(kAutoBackupFolder);
    if (insideFolders(place.dataRoot, forbidden, folder)) return common::RuleResult::failure(kWrongFolder);
    // The staging folder is deleted after the backup, and one a killed backup left goes now:
    // one still there is the user's.
    const common::RuleResult cleared = removeKilledManualStaging(place);
    if (!cleared) return cleared;
    if (rt::exists(backupUnder(folder, kStagingFolderName))) return common::RuleResult::failure(kWrongFolder);
    return common::RuleResult::success();
}

ManualBackup runManualBackup(const BackupPlace& place, const std::string& folder, const Progress& progress) {
    ManualBackup out;
    out.result = checkBackupFolder(place, folder);
    if (!out.result) return out;
    if (!common::writeIniKey(place.settingsPath(), place.settingsPassword, kManualSection, "路径", folder)) {
        out.result = common::RuleResult::failure("备份失败：无法写入设置文件", common::NoticeIcon::Error);
        return out;
    }
    const std::string staging = backupUnder(folder, kStagingFolderName);
    const std::string settingsName = place.userDataName + ".ini";
    std::vector<std::string> sources = dataFolderPaths(place.dataRoot);
    sources.push_back(backupUnder(place.dataRoot, place.userDataName));
    ProgressMeter meter(progress);
    meter.stretch(0, 50, filesBelow(sources) + 1);

    common::RuleResult& r = out.result;
    // Marked before the staging is made, so no kill leaves a staging without its mark.
    if (!markStaging(kManualBackupJob, staging)) {
        r = common::RuleResult::failure("备份失败：无法写入 " + common::replacementMarker(kManualBackupJob),
                                        common::NoticeIcon::Error);
        return out;
    }
    {
        rt::FileCopyProgress copies([&](const std::string&) { meter.step(); });
        r = stageDataFolders(place.dataRoot, staging, meter);
        if (r && !rt::copyFile(place.settingsPath(), backupUnder(staging, settingsName)))
            r = common::RuleResult::failure("备份失败：无法复制设置文件 " + settingsName, common::NoticeIcon::Error);
        if (r && !common::copyDirectory(backupUnder(place.dataRoot, place.userDataName), backupUnder(staging, place.userDataName)))
            r = common::RuleResult::failure("备份失败：无法复制数据目录 " + place.userDataName, common::NoticeIcon::Error);
    }
    const std::string archive = backupUnder(folder, kManualArchive);
    // Nothing but this backup writes beside its archive, and the program's start does not look
    // there: partial archives a killed run left go now.
    rt::removeStrayTempFilesOf(archive);
    if (r) meter.stretch(50, 100, 0);
    if (r && !rt::ZipArchive::compressFolder(staging, archive, meter.entries())) r = compressionFailed(archive);
    // Should the staging stay, the archive is whole all the same.
    removeMarkedStaging(kManualBackupJob, staging, meter);
    if (!r) return out;
    out.time = rt::dateTimeText(rt::now());
    if (!common::writeIniKey(place.settingsPath(), place.settingsPassword, kManualSection, "备份时间", out.time)) {
        r = common::RuleResult::failure("备份时间未能写入设置文件", common::NoticeIcon::Error);
        return out;
    }
    meter.finish();
    r.notify(kBackupDone);
    return out;
}

BackupSettings readBackupSettings(const BackupPlace& place) {
    const std::string path = place.settingsPath();
    const std::string& pw = place.settingsPassword;
    BackupSettings s;
    s.manualFolder = common::readIniKey(path, pw, kManualSection, "路径");
    s.manualTime = common::readIniKey(path, pw, kManualSection, "备份时间");
    s.startupTime = common::readIniKey(path, pw, kAutoSection, "备份时间1");
    s.exitTime = common::readIniKey(path, pw, kAutoSection, "备份时间2");
    // A missing key shows "关闭"; anything but "0" is off.
    s.startupChoice = common::readIniKey(path, pw, kStartupSection, "1", "1") == "0" ? 0 : 1;
    s.exitChoice = common::readIniKey(path, pw, kExitSection, "1", "1") == "0" ? 0 : 1;
    return s;
}

bool writeAutoBackupChoice(const BackupPlace& place, BackupKind kind, int choice) {
    if (choice != 0 && choice != 1) return false;
    return common::writeIniKey(place.settingsPath(), place.settingsPassword,
                               kind == BackupKind::Startup ? kStartupSection : kExitSection, "1",
                               std::to_string(choice));
}

}  // namespace maintenance
