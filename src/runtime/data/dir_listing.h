// Folder listing shared by the run time's tree walks.

#pragma once

#include <dirent.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace rt::detail {

// The names in one folder, without "." and "..", in byte order so that a walk visits a tree the
// same way on every run and file system; empty when the folder cannot be read.
inline std::vector<std::string> sortedEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name(e->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rt::detail
