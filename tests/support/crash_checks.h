#pragma once
// What a kill trial looks at once its job was killed: the program's start-up steps over the
// folder, and the files that only a job that never finished leaves behind.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/core/guarded_replace.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace crashcheck {

// What the program does first when it opens the folder, in the order it does it: every job
// marked unfinished is put back, and the temporary files of killed writers go. The notices it
// would show. The data root stays set to the folder.
inline std::vector<std::string> startUp(const std::string& root) {
    rt::setDataRoot(root);
    std::vector<std::string> notices = common::putBackUnfinishedJobs();
    rt::removeStrayTempFiles(rt::nativePath(root));
    return notices;
}

// A journal SQLite would still play back into its table: not empty and starting with the
// journal's magic (a cold one is gone or has its header zeroed).
inline bool hotJournal(const std::filesystem::path& file) {
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    if (!in.read(head, sizeof head)) return false;
    for (size_t i = 0; i < sizeof head; ++i)
        if (static_cast<unsigned char>(head[i]) != magic[i]) return false;
    return true;
}

// Files a job leaves behind only when it never finished, by relative name: its mark in the data
// root, temporary files, copies staged as ".new" or kept as ".old", and journals still hot.
inline std::vector<std::string> leftovers(const std::filesystem::path& root) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        const bool marker = e.path().parent_path() == root && ext == ".unfinished";
        const bool temp = rt::isStrayTempName(name);
        const bool staged = ext == ".new" || ext == ".old";
        const bool journal = name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0 && hotJournal(e.path());
        if (marker || temp || staged || journal) out.push_back(e.path().lexically_relative(root).generic_string());
    }
    return out;
}

}  // namespace crashcheck
