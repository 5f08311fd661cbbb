#pragma once
// What the backup, the restore and the transfer share inside the area: counting and placing the
// folders an archive is made of, and putting an unpacked archive over the data.

#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/core/progress_meter.h"
#include "maintenance/maintenance.h"

namespace maintenance {

// Files below the folders, for the share of the work done; a missing folder has none.
uint64_t fileCount(const std::vector<std::string>& folders);

// Whether folder is one of the named folders of root, or lies inside one; both are resolved on
// the disk as far as they exist, so another spelling of the same place counts too.
bool insideFolders(const std::string& root, const std::vector<std::string>& names, const std::string& folder);

// Unpacks the archive into zdbf\restore and keeps it only when its top holds nothing but the
// allowed items (ok in result; the message is the caller's). The first 30 percent of the bar.
StagedArchive stageArchive(const BackupPlace& place, const std::string& archive,
                           const std::vector<StagedArchive::Item>& allowed, ProgressMeter& meter);

// Copies what it replaces into zdbf\restore_safety, then the staged items over the data; files
// the archive lacks stay. False when a copy failed: what was replaced is put back. The staging
// goes either way. The bar from 30 to 100 percent.
bool putInPlace(const BackupPlace& place, StagedArchive& staged, const std::vector<StagedArchive::Item>& items,
                ProgressMeter& meter);

}  // namespace maintenance
