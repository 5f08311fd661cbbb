#pragma once
// Zip archives built entry by entry, so a test can hold names the program's own packer never
// writes ("../x", absolute names, symbolic links), as a package server might send them.

#include <sys/stat.h>
#include <zip.h>

#include <string>
#include <vector>

#include "runtime/data/file_ops.h"
#include "support/temp_dir.h"

namespace testsupport {

struct ArchiveEntry {
    std::string name;  // ending in "/" for a folder entry
    std::string data;
    bool symlink = false;
};

// The archive's bytes; "" when libzip refuses it.
inline std::string archiveBytes(const std::vector<ArchiveEntry>& entries) {
    TempDir folder;
    const std::string file = folder.file("archive.zip");
    int err = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return {};
    for (const auto& e : entries) {
        zip_int64_t idx = -1;
        if (!e.name.empty() && e.name.back() == '/') {
            idx = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            idx = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
            if (idx < 0) zip_source_free(src);
        }
        if (idx < 0) {
            zip_discard(za);
            return {};
        }
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(za) != 0) return {};
    return rt::readAll(file).value_or("");
}

}  // namespace testsupport
