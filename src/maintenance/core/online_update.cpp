/*
 * Prepares the hand-over to a separate updater program. Settings are read and trimmed first, then
 * passed by the caller to the prepare step, which checks the updater, clears its marker and writes
 * the ini file, stopping at the first failure. The caption supplies both edition name and version,
 * and the server setting supplies the package address.
 */
#include "maintenance/core/online_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/core/ini_keys.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace maintenance {

namespace {
constexpr const char* kSection = "在线升级";
constexpr int kEditionNameBytes = 20;

// Strips spaces and tabs only; a text of nothing else becomes "", so a blank setting counts as
// unset.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
}  // namespace

OnlineUpdateSettings readOnlineUpdateSettings(const std::string& settingsPath, const std::string& settingsPassword) {
    OnlineUpdateSettings s;
    s.updaterProgram = trimmed(common::readIniKey(settingsPath, settingsPassword, kSection, "升级程序"));
    s.updateServer = trimmed(common::readIniKey(settingsPath, settingsPassword, kSection, "更新服务器"));
    s.manualServer = trimmed(common::readIniKey(settingsPath, settingsPassword, kSection, "说明书服务器"));
    return s;
}

std::string packageAddress(const std::string& server, const std::string& path) {
    // The path brings its own leading slash, so "host//" with "/a" gives "host/a"; a server of
    // slashes alone counts as unset.
    std::string base = trimmed(server);
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return {};
    return base + path;
}

UpdaterHandOver updaterHandOver(const std::string& caption, const std::string& updateServer) {
    UpdaterHandOver h;
    h.name = rt::gbkLeft(caption, kEditionNameBytes);
    // Cut at the name's real length, not at 20: after 19 single-byte characters, a two-byte one
    // starts the version.
    h.version = caption.substr(h.name.size());
    h.address = packageAddress(updateServer, kUpdatePackagePath);
    return h;
}

bool isExecutableFile(const std::string& programPath) {
    if (trimmed(programPath).empty()) return false;
    const std::string native = rt::nativePath(programPath);
    struct stat st {};
    // Folders can carry the execute bit too, hence the regular-file test; stat follows links, so a
    // link to a program passes.
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), X_OK) == 0;
}

common::RuleResult prepareUpdater(const std::string& runFolder, const std::string& caption,
                                  const OnlineUpdateSettings& settings, std::string* program) {
    if (!isExecutableFile(settings.updaterProgram)) return common::RuleResult::failure("没有找到升级程序");
    const std::string folder = runFolder + "\\updata";
    const std::string marker = folder + "\\updata.edb";
    // The updater reads a stale marker as an update already under way, so it goes before the start.
    if (!rt::isFolder(folder) && !rt::createFolder(folder)) return common::RuleResult::failure("写入升级信息失败");
    if (rt::exists(marker) && !rt::deleteFile(marker)) return common::RuleResult::failure("写入升级信息失败");
    const UpdaterHandOver h = updaterHandOver(caption, settings.updateServer);
    const std::string ini = runFolder + "\\updata.ini";
    if (!rt::IniFile::writeKeys(ini, {{"更新", "名称", h.name}, {"更新", "更新地址", h.address}, {"更新", "当前版本", h.version}}))
        return common::RuleResult::failure("写入升级信息失败");
    // Set only on success; after a failure *program keeps its old value, though the marker may
    // already be gone.
    if (program) *program = settings.updaterProgram;
    return common::RuleResult::success();
}

}  // namespace maintenance
