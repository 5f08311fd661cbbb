// Moving a whole data set between installations: the export packs the user data and the
// business folders into out.zb in a folder the user picks, the import puts such an archive over
// this installation's data, checked and staged as a restore is.

#include <string>
#include <vector>

#include "common/core/data_folders.h"
#include "common/core/text_items.h"
#include "maintenance/core/archive_folders.h"
#include "maintenance/core/folder_work.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"

namespace maintenance {

namespace {

std::string transferUnder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// The mark of the export's staging zc (folder_work.h).
constexpr const char* kExportJob = "export";

// No transfer folder lies inside the data, where the export would copy itself and the import
// would write over the archive it reads.
bool insideTheData(const BackupPlace& place, const std::string& folder) {
    std::vector<std::string> names = transferFolders(place);
    names.insert(names.end(), dataFolders().begin(), dataFolders().end());
    names.push_back(kAutoBackupFolder);
    return insideFolders(place.dataRoot, names, folder);
}

}  // namespace

std::vector<std::string> transferFolders(const BackupPlace& place) {
    return {place.userDataName, "rsk", "gzk", "hsk", "tck", "spk", "jgk", "khk", "gyk", "xsk", "cgk", "cwk"};
}

common::RuleResult checkExportFolder(const BackupPlace& place, const std::string& folder) {
    if (folder.empty()) return common::RuleResult::failure(kNoExportFolder);
    // The staging folder is deleted after the export, and one a killed export left goes now: one
    // still there is the user's.
    if (insideTheData(place, folder) || !removeKilledStaging(kExportJob) ||
        rt::exists(transferUnder(folder, kTransferStaging)))
        return common::RuleResult::failure(kWrongFolder);
    return common::RuleResult::success();
}

common::RuleResult exportData(const BackupPlace& place, const std::string& folder, const Progress& progress) {
    common::RuleResult check = checkExportFolder(place, folder);
    if (!check) return check;
    const std::string staging = transferUnder(folder, kTransferStaging);
    const std::vector<std::string> folders = transferFolders(place);
    ProgressMeter meter(progress);
    meter.stretch(0, 50, filesBelow(dataFolderPaths(place.dataRoot, folders)));
    // Marked before the staging is made, so no kill leaves a staging without its mark.
    bool ok = markStaging(kExportJob, staging);
    if (ok) {
        rt::FileCopyProgress copies([&](const std::string&) { meter.step(); });
        // A folder this installation lacks is staged empty, so the archive always holds all twelve.
        ok = common::copyDataFolders(common::joinItems(folders, ","), place.dataRoot, staging);
    }
    const std::string archive = transferUnder(folder, kTransferArchive);
    if (ok) {
        // Partial archives a killed export left beside this one go first.
        rt::removeStrayTempFilesOf(archive);
        meter.stretch(50, 100, 0);
        ok = rt::ZipArchive::compressFolder(staging, archive, meter.entries()) == 1;
    }
    // Also after a failed copy: the folder was checked to hold no zc, so what is there is ours,
    // and left behind it would refuse every later export into this folder.
    removeMarkedStaging(kExportJob, staging, meter);
    const std::string message = "数据导出到" + folder + (ok ? "成功" : "失败");
    if (!ok) return common::RuleResult::failure(message);
    meter.finish();
    return common::RuleResult::success().notify(message);
}

common::RuleResult checkImportFolder(const BackupPlace& place, const std::string& folder) {
    if (folder.empty()) return common::RuleResult::failure(kNoImportFolder);
    const std::string archive = transferUnder(folder, kTransferArchive);
    if (insideTheData(place, folder) || !rt::exists(archive) || rt::isFolder(archive))
        return common::RuleResult::failure(kWrongFolder);
    return common::RuleResult::success();
}

StagedArchive stageImport(const BackupPlace& place, const std::string& folder, const Progress& progress) {
    StagedArchive staged;
    staged.result = checkImportFolder(place, folder);
    if (!staged.result) return staged;
    std::vector<StagedArchive::Item> allowed;
    for (const auto& f : transferFolders(place)) allowed.push_back({f, true});
    ProgressMeter meter(progress);
    staged = stageArchive(place, transferUnder(folder, kTransferArchive), allowed, meter);
    // An archive that brings none of the data folders would "import" by changing nothing.
    if (staged.result && staged.items.empty()) {
        staged.discard();
        staged.result.ok = false;
    }
    if (!staged.result) staged.result = common::RuleResult::failure(kImportFailed, common::NoticeIcon::Error);
    return staged;
}

common::RuleResult applyImport(const BackupPlace& place, StagedArchive& staged, bool withUserData,
                               const Progress& progress) {
    if (!staged.result || staged.folder.empty() || staged.items.empty())
        return common::RuleResult::failure(kImportFailed, common::NoticeIcon::Error);
    std::vector<StagedArchive::Item> items;
    for (const auto& item : staged.items)
        if (withUserData || rt::asciiLower(item.name) != rt::asciiLower(place.userDataName)) items.push_back(item);
    ProgressMeter meter(progress);
    if (!putInPlace(place, staged, items, meter, "导入"))
        return common::RuleResult::failure(kImportFailed, common::NoticeIcon::Error);
    return common::RuleResult::success().notify(kImportDone);
}

}  // namespace maintenance
