#pragma once
// The state every module is handed after start-up and login: who is logged in, which rights
// the operator's group holds, where the data folders are and how the passwords are obtained.

#include <string>
#include <vector>

namespace app {

// The edition the program runs as; its title names the caption and the single-instance lock.
inline constexpr const char* kEditionTitle = "立店商业批零全面管理";
inline constexpr int kEditionCode = 4;
// The folder of the operator tables and the start-up marker, under the data root.
inline constexpr const char* kUserDataFolderName = "lykt";

struct MainContext {
    // Filled by login.
    std::string operatorName;
    std::string operatorGroup;  // the group's path in the group tree, "\"-joined
    std::string unitName;       // shop name printed on reports and receipts
    std::vector<std::string> rightNames;  // parallel to rightFlags, catalogue order
    std::vector<bool> rightFlags;

    // Data folders as program paths ("<run>\\spk"), no trailing "\".
    std::string goodsFolder, customerFolder, accountingFolder, hrFolder, payrollFolder;
    std::string commissionFolder, salesDocFolder, purchaseDocFolder;
    std::string userDataFolder;  // "<run>\\lykt"

    // Captions of the vertical and horizontal parameter in stock and bill grids.
    std::string level1TitleLayout = "一级参数";
    std::string level2TitleLayout = "二级参数";

    // Table-password source: four enciphered items and the key that opens them
    // (see password_source.h; item 2 is the table password, item 1 the settings password).
    std::vector<std::string> dbKeyPieces;
    std::string dbPieceKey;

    int editionCode = kEditionCode;
    std::string editionTitle = kEditionTitle;
    std::string dataFolderName = kUserDataFolderName;

    // The first entry of rightNames equal to name decides; a missing name is not granted.
    bool hasRight(const std::string& name) const;
};

// Sets the data folders of the context under the current data root.
void fillDataFolders(MainContext& ctx);

// "<run>\\lykt.ini": the shop settings file, opened with the settings password.
std::string shopSettingsPath();

}  // namespace app
