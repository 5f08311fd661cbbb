/*
 * Turns the command line into a StartOptions value, supplies the help and version texts, and reads
 * the setting that decides the exit backup. Parsing only records what was asked and prints
 * nothing, so acting on the flags and on a non-empty error is left to the caller. An error ends
 * the scan, with the options read before it still set.
 */
#include "app/core/start_options.h"

#include "app/core/app_version.h"
#include "common/core/ini_keys.h"

namespace app {

namespace {

bool isQtOption(const std::string& a) {
    static const char* const known[] = {"--platform", "--style", "--reverse", "--qwindowgeometry", "--qwindowtitle",
                                        "--qwindowicon", "--session", "--display", "--geometry", "--plugin"};
    // Cuts off an attached value, so "--platform=offscreen" is looked up as "--platform"; without
    // "=" the whole argument is compared.
    const std::string name = a.substr(0, a.find('='));
    for (const char* k : known)
        if (name == k) return true;
    return false;
}

}  // namespace

StartOptions parseStartOptions(const std::vector<std::string>& args) {
    StartOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--data") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                o.error = "--data needs a folder";
                return o;
            }
            // Stepping i past the folder keeps it from being read as an option itself.
            o.dataRoot = args[++i];
        } else if (a.rfind("--data=", 0) == 0 && a.size() > 7) {
            // 7 is the length of "--data=". With nothing after the "=", the argument falls through
            // to the unknown-option branch.
            o.dataRoot = a.substr(7);
        } else if (a.rfind("--", 0) == 0 && !isQtOption(a)) {
            // Single-dash options and Qt's own are left to Qt.
            o.error = "unknown option " + a;
            return o;
        }
    }
    return o;
}

std::string startHelpText() {
    return "Usage: shopdesk [--data DIR] [--help] [--version]\n"
           "  --data DIR   keep the shop's data folders in DIR (default: the program's folder)\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n";
}

std::string versionText() { return std::string("shopdesk ") + kProgramVersion + "\n"; }

}  // namespace app

namespace app {

bool exitBackupWanted(const std::string& settingsPath, const std::string& settingsPassword) {
    // "1" is the key inside the section, not a default; any reading other than exactly "0" means
    // no backup.
    return common::readIniKey(settingsPath, settingsPassword, "是否关机备份", "1") == "0";
}

}  // namespace app
