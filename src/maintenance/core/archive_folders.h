#pragma once
// What the backup, the restore and the transfer share inside the area: counting and placing the
// folders an archive is made of, and putting an unpacked archive over the data.

#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/core/progress_meter.h"
#include "maintenance/maintenance.h"

namespace maintenance {

// Whether folder is one of the named folders of root, or lies inside one; both are resolved on
// the disk as far as they exist, so another spelling of the same place counts too.
bool insideFolders(const std::string& root, const std::vector<std::string>& names, const std::string& folder);

// Unpacks the archive into zdbf\restore and keeps it only when its top holds nothing but the
// allowed items (ok in result; the message is the caller's). The first 30 percent of the bar.
StagedArchive stageArchive(const BackupPlace& place, const std::string& archive,
                           const std::vector<StagedArchive::Item>& allowed, ProgressMeter& meter);

// Copies what it replaces into zdbf\restore_safety (the last restore's copy stays until the new
// one is whole), marks the job begun, then puts the staged items over the data; files the
// archive lacks stay. False when a copy failed: what was replaced is put back. Killed between
// the mark and its end, the program's next start puts the safety copy back and says so, naming
// the job by its caption ("恢复", "导入"). The staging goes either way. The bar from 30 to 100
// percent.
bool putInPlace(const BackupPlace& place, StagedArchive& staged, const std::vector<StagedArchive::Item>& items,
                ProgressMeter& meter, const std::string& caption);

}  // namespace maintenance
