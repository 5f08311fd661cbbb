#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// Limits that keep a hostile or broken archive from filling the disk.
struct ZipLimits {
    uint64_t maxEntries = 200000;
    uint64_t maxTotalBytes = 8ull << 30;  // uncompressed, over all entries
    // Uncompressed size over compressed size, for each entry and for the whole archive, beyond which
    // it is taken for a bomb. Sizes up to ratioFloorBytes are not checked: small files pack well.
    double maxRatio = 200;
    uint64_t ratioFloorBytes = 1 << 20;
};

// Folder archives for backups and updates. Paths are program paths. Both calls also work on a worker
// thread (a downloaded package is unpacked there).
class ZipArchive {
public:
    // Told on the calling thread how many entries are done out of how many: at least once after
    // each entry is packed or unpacked, the last call with done == total, while a long entry is
    // packed, as its data goes, and (done == total) while unpacked files are put in place. A
    // window serves its events from here.
    using Progress = std::function<void(uint64_t done, uint64_t total)>;

    // Packs every file below `folder` (relative names, '/' separators, UTF-8 names, deflate) and every
    // empty folder as a folder entry. The archive appears only when complete. 1 on success, else 0.
    static int compressFolder(const std::string& folder, const std::string& archive, const Progress& progress = {});

    // Unpacks into `folder`, creating folders and overwriting files; nothing is deleted. Entry names
    // with '\' are split there too, and names not marked UTF-8 are read as CP936. The whole archive is
    // refused, with nothing written, when an entry is absolute, has a drive letter or a ".." part, is
    // a symbolic link, would land outside `folder`, names a file where another entry or the disk has
    // a folder (or the other way round, "a" beside "a/b"), when the limits are exceeded, or when an
    // entry's data is damaged: every file is unpacked aside first and put in place only once all of
    // them are. 1 on success, else 0.
    static int extract(const std::string& archive, const std::string& folder, const ZipLimits& limits = {},
                       const Progress& progress = {});
};

}  // namespace rt
