/*
 * Gives the maintenance jobs one view of the data folders: the fixed name list, the paths built
 * from it, the file count and the copy. The count from filesBelow sizes a progress bar that
 * copyDataFolders then advances through the meter. The staging functions go in pairs around a job,
 * markStaging before the folder is made and removeMarkedStaging after use, and both find the same
 * marker through the job name.
 */
#include "maintenance/core/folder_work.h"

#include <optional>

#include "common/core/data_folders.h"
#include "common/core/guarded_replace.h"
#include "common/core/text_items.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"

namespace maintenance {

const std::vector<std::string>& dataFolders() {
    static const std::vector<std::string> folders = {"dzk", "gzk", "rsk", "hsk", "tck", "spk",
                                                     "khk", "gyk", "xsk", "cgk", "cwk"};
    return folders;
}

std::vector<std::string> dataFolderPaths(const std::string& root, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& f : names) out.push_back(root + "\\" + f);
    return out;
}

std::vector<std::string> dataFolderPaths(const std::string& root) { return dataFolderPaths(root, dataFolders()); }

std::string dataFolderList() { return common::joinItems(dataFolders(), ","); }

uint64_t filesBelow(const std::string& path) {
    if (rt::isFolder(path)) return rt::listFiles(path, "*", true).size();
    return rt::exists(path) ? 1 : 0;
}

uint64_t filesBelow(const std::vector<std::string>& paths) {
    // Paths are counted one by one, so a folder listed together with its parent counts twice.
    uint64_t n = 0;
    for (const auto& p : paths) n += filesBelow(p);
    return n;
}

bool copyDataFolders(const std::string& fromRoot, const std::string& toRoot, ProgressMeter* meter,
                     std::string* failedFolder) {
    // Declared outside the if because it must outlive the copy: it is not passed on, and inside
    // the branch it would be destroyed before the first file.
    std::optional<rt::FileCopyProgress> copies;
    if (meter) copies.emplace([meter](const std::string&) { meter->step(); });
    return common::copyDataFolders(dataFolderList(), fromRoot, toRoot, failedFolder);
}

bool removeKilledStaging(const std::string& job) { return common::putBackUnfinished(common::replacementMarker(job)); }

bool markStaging(const std::string& job, const std::string& staging) {
    // No caption: the job changes no data, so the start has nothing to tell when it removes one.
    return common::markReplacementBegun(common::replacementMarker(job), "", {{staging, "", true, false}});
}

void removeMarkedStaging(const std::string& job, const std::string& staging, ProgressMeter& meter) {
    // The mark goes only after the folder is gone; cleared earlier, a leftover folder would have
    // nothing naming it.
    if (removeWorkFolder(staging, meter)) common::clearReplacementMark(common::replacementMarker(job));
}

}  // namespace maintenance
