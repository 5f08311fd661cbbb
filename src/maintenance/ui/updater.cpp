#include <QWidget>

#include "common/ui/shared_dialogs.h"
#include "common/ui/show_result.h"
#include "maintenance/core/online_update.h"
#include "maintenance/maintenance_windows.h"
#include "runtime/ui/app_runtime.h"

namespace maintenance {

void runUpdater(const common::ModuleContext& ctx) {
    QWidget* main = common::ownerWindow(ctx);
    // The caption is the edition name followed by the version, as the main window shows it.
    const std::string caption = main ? main->windowTitle().toStdString() : std::string();
    const BackupPlace place = backupPlace(ctx);
    std::string program;
    const common::RuleResult r = prepareUpdater(
        place.dataRoot, caption, readOnlineUpdateSettings(place.settingsPath(), place.settingsPassword), &program);
    if (!r.ok) {
        common::showResult(r);
        return;
    }
    rt::runProgram(program);
}

}  // namespace maintenance
