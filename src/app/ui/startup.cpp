#include "app/ui/startup.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/core/first_run.h"
#include "app/core/main_context.h"
#include "app/core/password_source.h"
#include "app/core/process_memory.h"
#include "app/ui/launchers.h"
#include "app/ui/main_window_entry.h"
#include "app/ui/module_wiring.h"
#include "common/core/table_def.h"
#include "common/core/work_pump.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"

namespace app {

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

// Watches the windows close: once the event loop is back after one or several closed, what the
// heap holds free goes back, once for all of them. A closed window's memory is freed when it is
// deleted, which comes after its hiding, so its deletion asks again.
class GiveBackOnClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Hide || type == QEvent::DeferredDelete) && !due_) {
            const auto* w = qobject_cast<const QWidget*>(watched);
            const Qt::WindowType kind = w ? w->windowType() : Qt::Widget;
            if (w && w->isWindow() && kind != Qt::Popup && kind != Qt::ToolTip) {
                due_ = true;
                QTimer::singleShot(0, this, [this] {
                    due_ = false;
                    giveBackFreeMemory();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool due_ = false;
};

}  // namespace

void giveBackMemoryAsWindowsClose() {
    static GiveBackOnClose* watch = nullptr;
    if (watch || !qApp) return;
    watch = new GiveBackOnClose(qApp);
    qApp->installEventFilter(watch);
}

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

    setUpProcessMemory();
    if (!options.dataRoot.empty()) {
        // Set first: a relative folder is taken from the working folder, and made where it is used.
        rt::setDataRoot(options.dataRoot);
        if (!rt::createFolder(rt::dataRoot())) {
            std::fprintf(stderr, "shopdesk: cannot use data folder %s\n", options.dataRoot.c_str());
            return 2;
        }
    }
    // A data folder made by an earlier version, or copied in by hand, may let others in.
    rt::makeFoldersOwnerOnly(rt::nativePath(rt::dataRoot()));
    // A first run waits mostly for the administrator's password hash: it starts before Qt does,
    // and runs while the windows are built, the templates copied and the sample data seeded.
    if (needsFirstRunSetup()) beginAdminPasswordHash();
    QApplication qtApp(argc, argv);
    // A window whose caption is empty is titled with the application name: the edition, not the
    // binary's file name. (A display name would instead be appended to every other title.)
    QApplication::setApplicationName(QString::fromUtf8(kEditionTitle));
    rt::installChineseTranslation();
    giveBackMemoryAsWindowsClose();
    // A multi-file commit killed early leaves a super-journal that no later open removes.
    rt::removeOrphanSuperJournals(rt::dataRoot());
    // The templates ship beside the program; a data folder given on the command line has none.
    setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    installWorkPump();
    // Work tables under lsk\ are rebuilt by whichever handler needs them: they skip the disk flush.
    rt::setScratchFolders({common::kWorkTableFolder});

    connectModules();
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
    // The key counts of the tables the session opened or wrote, after the last window is gone.
    rt::runKeyUpkeep();
    return code;
}

}  // namespace app
