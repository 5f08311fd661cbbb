#pragma once
// BackupWindow ("数据备份与恢复"): the folder of the manual backup, the three backups with their
// times and a tick to choose the one to restore, the start-up and exit backups switched on and
// off, and the manual backup and the restore with a bar showing the share of files done.

#include <functional>
#include <memory>
#include <string>

#include "common/core/module_context.h"
#include "maintenance/maintenance.h"
#include "runtime/ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace common { class KitSurface; }
namespace rt {
class Grid;
class Timer;
}

namespace maintenance {

class WorkProgress;

inline constexpr const char* kBackupWindowTitle = "数据备份与恢复";
inline constexpr const char* kChooseFolderPrompt = "请选择一个空白目录";
inline constexpr const char* kBackupRunning = "备份正在运行";

// Shows the folder browser with the prompt and puts the chosen folder, "" when cancelled, into
// the edit box.
void pickFolder(const std::string& prompt, QLineEdit* editBox);

class BackupWindow : public rt::Window {
    Q_OBJECT
public:
    explicit BackupWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);

    rt::Grid& backupGrid() { return *grid_; }
    common::KitSurface* surface() const { return kit_; }

    void chooseFolder();  // 按钮2
    bool backUp();        // 备份按钮: true when the archive was made
    bool restore();       // 恢复按钮: true when the data was restored
    bool busy() const { return busy_; }

    // Told every time the bar moves during a backup or a restore, after it was repainted.
    void setProgressWatcher(std::function<void(int percent)> watcher) { watcher_ = std::move(watcher); }

protected:
    bool queryClose() override;

private:
    void fillGrid(const BackupSettings& settings);
    void keepOneTick(int row, int col);
    void chooseAutoBackup(BackupKind kind, int index);
    // The bar and the disabled controls of one backup or restore; busy until endWork.
    std::unique_ptr<WorkProgress> startWork();
    void endWork(std::unique_ptr<WorkProgress> work);

    common::ModuleContext ctx_;
    BackupPlace place_;
    bool busy_ = false;
    std::function<void(int)> watcher_;

    common::KitSurface* kit_ = nullptr;
    QLabel* title_ = nullptr;          // 透明标签1
    QLineEdit* folder_ = nullptr;      // 编辑框1
    QPushButton* pick_ = nullptr;      // 按钮2
    rt::Grid* grid_ = nullptr;         // 高级表格1
    QComboBox* startup_ = nullptr;     // 组合框1
    QComboBox* exit_ = nullptr;        // 组合框2
    QProgressBar* bar_ = nullptr;      // 进度条1
    rt::Timer* clock_ = nullptr;       // 备份时钟: runs while a backup does
    QLabel* state_ = nullptr;          // 标签3
    QPushButton* backupButton_ = nullptr;   // 备份按钮
    QPushButton* restoreButton_ = nullptr;  // 恢复按钮
    QPushButton* closeButton_ = nullptr;    // 恢复按钮1
};

}  // namespace maintenance
