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

}  // namespace maintenance
