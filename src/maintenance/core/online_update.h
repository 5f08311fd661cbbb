#pragma once
// The hand-over to the separate updater program and the settings both facilities read. The
// program itself never fetches or runs an update: it writes updata.ini for the updater and starts
// it, and that program does the rest.

#include <string>

#include "common/core/rule_result.h"

namespace maintenance {

// lykt.ini [在线升级]; every key is empty until the shop sets it.
struct OnlineUpdateSettings {
    std::string updaterProgram;  // 升级程序: the updater's program path
    std::string updateServer;    // 更新服务器: scheme and host of the update package
    std::string manualServer;    // 说明书服务器: scheme and host of the manual package
};
OnlineUpdateSettings readOnlineUpdateSettings(const std::string& settingsPath, const std::string& settingsPassword);

// The fixed paths of the two packages on their servers.
inline constexpr const char* kUpdatePackagePath = "/other/updata/pavd.zip";
inline constexpr const char* kManualPackagePath = "/other/updatg/gg.zip";

// server + path, one "/" between them; "" when no server is set.
std::string packageAddress(const std::string& server, const std::string& path);

// updata.ini [更新]: the edition name is the caption's first 20 GBK bytes (cut before a character
// that does not fit whole), the version the rest of the caption.
struct UpdaterHandOver {
    std::string name;     // 名称
    std::string address;  // 更新地址
    std::string version;  // 当前版本
};
UpdaterHandOver updaterHandOver(const std::string& caption, const std::string& updateServer);

// True when the program path names a regular file this user may execute.
bool isExecutableFile(const std::string& programPath);

// Writes updata.ini and clears updata\updata.edb under runFolder, ready for the updater. On success
// *program is the updater to start (the caller starts it, without waiting). "没有找到升级程序" when
// 升级程序 names no executable file; then nothing is written or deleted.
common::RuleResult prepareUpdater(const std::string& runFolder, const std::string& caption,
                                  const OnlineUpdateSettings& settings, std::string* program);

}  // namespace maintenance
