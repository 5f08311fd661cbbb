#pragma once

#include <cstdint>
#include <string>

namespace rt {

// Limits that keep a hostile or broken archive from filling the disk.
struct ZipLimits {
    uint64_t maxEntries = 200000;
    uint64_t maxTotalBytes = 8ull << 30;  // uncompressed, over all entries
};

// Folder archives for backups and updates. Paths are program paths. Both calls also work on a worker
// thread (a downloaded package is unpacked there).
class ZipArchive {
public:
    // Packs every file below `folder` (relative names, '/' separators, UTF-8 names, deflate) and every
    // empty folder as a folder entry. The archive appears only when complete. 1 on success, else 0.
    static int compressFolder(const std::string& folder, const std::string& archive);

    // Unpacks into `folder`, creating folders and overwriting files; nothing is deleted. Entry names
    // with '\' are split there too, and names not marked UTF-8 are read as CP936. The whole archive is
    // refused, with nothing written, when an entry is absolute, has a drive letter or a ".." part, is
    // a symbolic link, would land outside `folder`, or the limits are exceeded. 1 on success, else 0.
    static int extract(const std::string& archive, const std::string& folder, const ZipLimits& limits = {});
};

}  // namespace rt
