#pragma once
// Routines that treat the data folders under the data root as a whole: copying trees and folder
// lists, listing files, emptying tables, and preparing freshly copied template data.

#include <string>
#include <vector>

namespace common {

bool isDirectory(const std::string& path);

// Copies every file of source into target (replacing same-named files) and every subfolder the
// same way; a subfolder whose name begins with "." is created empty and not entered. A source
// that does not exist gives an empty target. False as soon as a folder cannot be created or a
// file cannot be copied.
bool copyDirectory(const std::string& source, const std::string& target);

// copyDirectory for each ","-separated name from sourceRoot\name to targetRoot\name, stopping at
// the first failure, whose name goes into *failedFolder when given. False for a list without names.
bool copyDataFolders(const std::string& folderList, const std::string& sourceRoot, const std::string& targetRoot,
                     std::string* failedFolder = nullptr);

// Appends folder\name for every file matching each "|"-separated DOS pattern in turn (empty means
// "*.*"), each pattern's matches in name order; with subfolders, then every subfolder the same way.
// Returns the size of result afterwards, earlier entries included.
int listFiles(const std::string& folder, const std::string& patterns, std::vector<std::string>& result,
              bool subfolders);

// Removes every record of every table (*.edb) in the named folders of the data root. False when a
// table could not be opened or emptied (the others are still emptied).
bool emptyFolderTables(const std::string& folderList, const std::string& tablePassword);

// Deletes the monthly salary files of gzk (no extension, or a one-character one); its tables stay.
// False when a file could not be deleted.
bool deletePayrollFiles();

}  // namespace common
