#pragma once
// A program folder with data in some data folders, the settings file and lykt, plus folders no
// backup may take (lsk, skin); snapshots of every file, and archives read back as file trees.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/core/ini_keys.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"
#include "support/data_root_test.h"
#include "support/temp_dir.h"

namespace maintenancetest {

namespace fs = std::filesystem;

inline constexpr const char* kPassword = "pw";

// Every file below root with its bytes, by relative name with "/".
inline std::map<std::string, std::string> files(const fs::path& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().lexically_relative(root).generic_string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// The names at the top of a folder.
inline std::vector<std::string> topNames(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Entry {
    std::string name;
    std::string data;
};

// An archive written entry by entry, with names the backup never writes.
inline void makeArchive(const std::string& file, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& e : entries) {
        zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        ASSERT_GE(zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << e.name;
    }
    ASSERT_EQ(zip_close(za), 0);
}

class BackupTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        place.dataRoot = dir.str();
        place.settingsPassword = kPassword;
        put("rsk/hmc.edb", "roster v1");
        put("spk/spkc.edb", "goods");
        put("spk/sub/deep.txt", "deep");
        put("hsk/001/pz.edb", "vouchers");
        put("lsk/work.edb", "scratch");
        put("skin/bk/3.jpg", "picture");
        put("lykt/pswd.edb", "operators");
        ASSERT_TRUE(setting("测试", "键", "值"));
    }
    bool setting(const std::string& section, const std::string& key, const std::string& value) {
        return common::writeIniKey(place.settingsPath(), kPassword, section, key, value);
    }
    std::string setting(const std::string& section, const std::string& key) {
        return common::readIniKey(place.settingsPath(), kPassword, section, key);
    }
    // The archive unpacked into a fresh folder, as a file tree.
    std::map<std::string, std::string> archiveFiles(const std::string& archive) {
        const fs::path out = unpacked.path() / std::to_string(++unpackCount);
        EXPECT_EQ(rt::ZipArchive::extract(archive, out.string()), 1) << archive;
        return files(out);
    }
    std::vector<std::string> archiveTop(const std::string& archive) {
        const fs::path out = unpacked.path() / std::to_string(++unpackCount);
        EXPECT_EQ(rt::ZipArchive::extract(archive, out.string()), 1) << archive;
        return fs::exists(out) ? topNames(out) : std::vector<std::string>{};
    }

    maintenance::BackupPlace place;
    testsupport::TempDir target;    // the folder chosen for manual backups
    testsupport::TempDir unpacked;  // where archives are read back
    int unpackCount = 0;
};

// The eleven data folders in name order, what every archive holds at its top.
inline std::vector<std::string> sortedDataFolders() {
    std::vector<std::string> names = maintenance::dataFolders();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace maintenancetest
