#pragma once
// The data folders as a whole, for every maintenance job that copies them (backup, restore,
// cleanup, transfer): their paths under a root, the files a copy will take (the measure of the
// progress bar) and the copy itself, one bar step per file.

#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/core/progress_meter.h"

namespace maintenance {

// dataFolders() (or the given folder names) under root, in the same order.
std::vector<std::string> dataFolderPaths(const std::string& root);
std::vector<std::string> dataFolderPaths(const std::string& root, const std::vector<std::string>& names);
// dataFolders() as one ","-separated list, for the common folder routines.
std::string dataFolderList();

// The files a copy of the path takes: every file below a folder, 1 for a file, 0 when missing.
uint64_t filesBelow(const std::string& path);
uint64_t filesBelow(const std::vector<std::string>& paths);

// Copies each data folder from fromRoot into toRoot, in list order (a missing one gives an empty
// copy). With a meter, every file copied is a step of its current stretch. False at the first
// folder that fails, whose name goes into *failedFolder.
bool copyDataFolders(const std::string& fromRoot, const std::string& toRoot, ProgressMeter* meter = nullptr,
                     std::string* failedFolder = nullptr);

// The manual backup and the export stage their copy in a folder the user chose, where a staging
// folder of the user's own refuses the folder. So each marks its staging (named `job`) as a
// guarded job marks its work folder: a run killed halfway leaves the mark, and the next run of the
// job (or the program's start) removes the staging it names, while a folder no mark names is
// never the job's. The start-up and exit backups mark theirs in zdbf the same way: a whole copy of
// the data, it goes at the next start, whether or not another automatic backup ever runs.
// Removes the staging a killed run of the job left; false when it is still there.
bool removeKilledStaging(const std::string& job);
// Marks the staging before it is made; false when the mark could not be written.
bool markStaging(const std::string& job, const std::string& staging);
// Removes the staging and then its mark; the mark stays while the staging does, so that the next
// run or start tries again.
void removeMarkedStaging(const std::string& job, const std::string& staging, ProgressMeter& meter);

}  // namespace maintenance
