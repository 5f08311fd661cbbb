#include "app/ui/startup.h"

#include <QApplication>
#include <array>
#include <cstdio>
#include <memory>

#include "app/core/app_version.h"
#include "app/ui/launchers.h"
#include "app/core/main_context.h"
#include "app/ui/main_window_entry.h"
#include "app/core/password_source.h"
#include "common/core/work_pump.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"

namespace app {

namespace {

struct Globals {
    std::array<KitContext, 7> kits;
    bool objects = false;
    bool lists = false;
    std::vector<int> startOrder;
};

std::unique_ptr<Globals>& globals() {
    static std::unique_ptr<Globals> g;
    return g;
}

Globals& ensureGlobals() {
    if (!globals()) globals() = std::make_unique<Globals>();
    return *globals();
}

bool parseDate(const std::string& text, rt::DateTime& out) {
    auto d = rt::parseDate(text);
    if (!d) return false;
    out = *d;
    return true;
}

bool isQtOption(const std::string& a) {
    static const char* const known[] = {"--platform", "--style", "--reverse", "--qwindowgeometry", "--qwindowtitle",
                                        "--qwindowicon", "--session", "--display", "--geometry", "--plugin"};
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
            o.dataRoot = args[++i];
        } else if (a.rfind("--data=", 0) == 0 && a.size() > 7) {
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

int kitContextOf(const std::string& w) {
    static const std::vector<std::pair<const char*, int>> table = {
        {"VoucherWindow", 1}, {"FirstLevelLedgerWindow", 1}, {"SecondLevelLedgerWindow", 1},
        {"MultiColumnLedgerWindow", 1}, {"GoodsNavigatorWindow", 2}, {"StockNavigatorWindow", 2},
        {"CategoryEditorWindow", 2}, {"BundleWindow", 2}, {"WarehouseWindow", 2}, {"RecategoriseWindow", 2},
        {"MainWindow", 3}, {"OperatorLoginWindow", 4}, {"BackupWindow", 4}, {"TransferWindow", 4},
        {"CleanupWindow", 4}, {"RepairWindow", 4}, {"DownloadWindow", 4}, {"RosterWindow", 5},
        {"FinanceDocWindow", 6}, {"PayrollWindow", 7},
    };
    for (const auto& [name, id] : table)
        if (w == name) return id;
    return 0;
}

void createGlobalObjects() {
    Globals& g = ensureGlobals();
    for (int i = 0; i < 7; ++i) {
        g.kits[static_cast<size_t>(i)] = KitContext{};
        g.kits[static_cast<size_t>(i)].id = i + 1;
    }
    g.objects = true;
}

void createKitGlobalLists() {
    Globals& g = ensureGlobals();
    for (auto& k : g.kits) {
        k.windowTable.clear();
        k.menuWindowList.clear();
        k.tabControlList.clear();
        k.hasTabControlList = k.id == 4;  // only the login and maintenance context has tab controls
    }
    g.lists = true;
}

void initGlobals() {
    createGlobalObjects();
    createKitGlobalLists();
}

bool globalsExist() { return globals() && globals()->objects; }

KitContext* kitContext(int id) {
    if (!globalsExist() || id < 1 || id > 7) return nullptr;
    return &globals()->kits[static_cast<size_t>(id - 1)];
}

int kitListCount() {
    if (!globals() || !globals()->lists) return 0;
    int n = 0;
    for (const auto& k : globals()->kits) n += 2 + (k.hasTabControlList ? 1 : 0);
    return n;
}

const std::vector<int>& kitStartUpOrder() {
    static const std::vector<int> none;
    return globals() ? globals()->startOrder : none;
}

int kitModuleInit(int contextId) {
    KitContext* k = kitContext(contextId);
    // A context that cannot start carries on; windows rely only on its objects existing.
    if (!k) return 0;
    k->defaultFont = "微软雅黑";
    k->hoverTimerInterval = 80;
    k->started = true;
    globals()->startOrder.push_back(contextId);
    return 0;
}

void runModuleInitialisers() {
    for (int id : kKitStartOrder) kitModuleInit(id);
}

void freeGlobalObjects() {
    if (!globals()) return;
    for (auto& k : globals()->kits) {
        k.started = false;
        k.defaultFont.clear();
    }
    globals()->objects = false;
}

void freeKitGlobalLists() {
    if (!globals()) return;
    for (auto& k : globals()->kits) {
        k.windowTable.clear();
        k.menuWindowList.clear();
        k.tabControlList.clear();
        k.hasTabControlList = false;
    }
    globals()->lists = false;
}

void onProgramExit() {
    if (!globals()) return;
    freeGlobalObjects();
    freeKitGlobalLists();
    globals().reset();
}

bool startupBackupDue(const std::string& backupOnStartSetting, const std::string& lastBackupTime,
                      const rt::DateTime& today) {
    if (backupOnStartSetting != "0") return false;
    rt::DateTime last;
    if (!parseDate(lastBackupTime, last)) return true;
    // Whole dates: a backup from an earlier month with a higher day number is still older.
    const rt::DateTime lastDay{last.year, last.month, last.day};
    const rt::DateTime todayDay{today.year, today.month, today.day};
    return lastDay < todayDay;
}

namespace {

// Long copies in the cores keep this program's windows painting and show its busy cursor.
void installWorkPump() {
    common::setWorkPump({[] { rt::processPendingEvents(); },
                         [](bool busy) {
                             static std::vector<std::unique_ptr<rt::WaitCursor>> cursors;
                             if (busy) cursors.push_back(std::make_unique<rt::WaitCursor>());
                             else if (!cursors.empty()) cursors.pop_back();
                         }});
}

}  // namespace

int startProgram(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const StartOptions options = parseStartOptions(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "shopdesk: %s\n%s", options.error.c_str(), startHelpText().c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(startHelpText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }

    QApplication qtApp(argc, argv);
    rt::installChineseTranslation();
    if (!options.dataRoot.empty()) {
        if (!rt::createFolder(options.dataRoot)) {
            std::fprintf(stderr, "shopdesk: cannot use data folder %s\n", options.dataRoot.c_str());
            return 2;
        }
        rt::setDataRoot(options.dataRoot);
    }

    initGlobals();
    installWorkPump();
    rt::onExit(onProgramExit);
    runModuleInitialisers();

    MainContext ctx;
    fillDataFolders(ctx);
    prepareTablePasswordSource(ctx);

    showMainWindow(ctx);
    int code = 0;
    // The main window may have refused to run (a second copy, a login left by exit).
    bool anyWindow = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) anyWindow = true;
    if (anyWindow) code = qtApp.exec();
    onProgramExit();
    return code;
}

}  // namespace app
