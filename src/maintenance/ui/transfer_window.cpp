/*
 * Exports the data set to a chosen folder or imports one from it, with one tab for each direction.
 * A run checks the folder, sets busy_, locks the tabs and buttons for the length of a block, and
 * shows the result after the block has released them. busy_ keeps a second run from starting and
 * the window from closing, since the progress callback lets events through during the work.
 */
#include "maintenance/ui/transfer_window.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/ui/kit_facade.h"
#include "common/ui/show_result.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/backup_window.h"
#include "maintenance/ui/work_progress.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"

namespace maintenance {

namespace {

common::KitText label(unsigned rgb, int size, int alignment) {
    common::KitText t;
    t.colour = {rgb, 200};
    t.fontSize = size;
    t.alignment = alignment;
    return t;
}

}  // namespace

TransferWindow::TransferWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), place_(backupPlace(ctx)) {
    setObjectName(QStringLiteral("TransferWindow"));
    // The skin draws no caption text; the title bar and the task list still name the window.
    setCaption(kTransferWindowTitle);
    resize(647, 237);

    // Both tabs put their box and button in the same place; attaching them to the tabs below is
    // what keeps the two sets apart.
    importFolder_ = rt::makeControl<QLineEdit>(this, "编辑框2", {120, 120, 408, 24});
    pickImport_ = rt::makeControl<QPushButton>(this, "按钮2", {533, 121, 76, 22}, "打开");
    exportFolder_ = rt::makeControl<QLineEdit>(this, "编辑框1", {120, 120, 408, 24});
    pickExport_ = rt::makeControl<QPushButton>(this, "按钮3", {533, 121, 76, 22}, "打开");
    bar_ = rt::makeControl<QProgressBar>(this, "进度条1", {16, 192, 346, 22});
    bar_->setRange(0, 100);
    bar_->setValue(0);
    import_ = rt::makeControl<QPushButton>(this, "按钮9", {370, 192, 76, 22}, "开始导入");
    export_ = rt::makeControl<QPushButton>(this, "按钮8", {448, 192, 76, 22}, "开始导出");
    close_ = rt::makeControl<QPushButton>(this, "按钮1", {530, 192, 76, 22}, "退出");

    kit_ = new common::KitSurface(this);
    attachMaintenanceSkin(*kit_);
    tabs_ = kit_->createTabControl("transferTabs", {16, 56, 614, 120});
    kit_->setTabChangedCallback(tabs_, [this](int tab) { transferTabChanged(tab); });
    // Added in the order of kImportTab = 1 and kExportTab = 2, the numbers the attach calls use.
    kit_->addTab(tabs_, "数据导入");
    kit_->addTab(tabs_, "数据导出");
    title_ = kit_->createTextButton("transferTitle", kTransferWindowTitle, {0, 20, 626, 32}, label(0xFFFFFF, 16, 4));
    importLabel_ = kit_->createTextButton("transferImportLabel", "导入数据位置：", {32, 124, 86, 16}, label(0, 11, 3));
    exportLabel_ = kit_->createTextButton("transferExportLabel", "导出数据位置：", {32, 124, 86, 16}, label(0, 11, 3));
    kit_->attachToTab(tabs_, kImportTab, importLabel_);
    kit_->attachWidgetToTab(tabs_, kImportTab, importFolder_);
    kit_->attachWidgetToTab(tabs_, kImportTab, pickImport_);
    kit_->attachToTab(tabs_, kExportTab, exportLabel_);
    kit_->attachWidgetToTab(tabs_, kExportTab, exportFolder_);
    kit_->attachWidgetToTab(tabs_, kExportTab, pickExport_);
    // Whichever tab the control shows first, the window starts ready to export.
    transferTabChanged(kExportTab);

    connect(pickImport_, &QPushButton::clicked, this, [this] { pickFolder(kChooseImportFolderPrompt, importFolder_); });
    connect(pickExport_, &QPushButton::clicked, this, [this] { pickFolder(kChooseExportFolderPrompt, exportFolder_); });
    connect(export_, &QPushButton::clicked, this, [this] { exportData(); });
    connect(import_, &QPushButton::clicked, this, [this] { importData(); });
    connect(close_, &QPushButton::clicked, this, [this] {
        if (!busy_) destroyWindow();
    });
}

void TransferWindow::transferTabChanged(int tab) {
    if (tab != kImportTab && tab != kExportTab) return;
    const bool importing = tab == kImportTab;
    // Only the start button of the current tab is enabled, so the folder box in view is the one a
    // run would read.
    export_->setEnabled(!importing);
    import_->setEnabled(importing);
    kit_->setVisible(importLabel_, importing);
    kit_->setVisible(exportLabel_, !importing);
}

namespace {

// The tabs stay put while a transfer runs.
struct TabsLocked {
    // A tab change during a run would reach transferTabChanged and enable a start button that
    // WorkProgress had disabled, so the tabs are locked for as long as this object lives.
    TabsLocked(common::KitSurface& kit, int tabs) : kit(kit), tabs(tabs) { kit.setDisabled(tabs, true); }
    ~TabsLocked() { kit.setDisabled(tabs, false); }
    TabsLocked(const TabsLocked&) = delete;
    TabsLocked& operator=(const TabsLocked&) = delete;
    common::KitSurface& kit;
    int tabs;
};

}  // namespace

bool TransferWindow::exportData() {
    if (busy_) return false;
    const std::string folder = exportFolder_->text().toStdString();
    const common::RuleResult check = checkExportFolder(place_, folder);
    if (!check) return common::showResult(check);
    common::RuleResult done;
    busy_ = true;
    {
        const TabsLocked locked(*kit_, tabs_);
        // Only the widgets enabled at this moment come back afterwards, so the other tab's start
        // button stays disabled. Being declared last, progress ends first: the buttons return,
        // then the tabs unlock.
        WorkProgress progress(bar_, {import_, export_, close_, pickImport_, pickExport_});
        // The qualifier is needed: without it the name would find this member function instead of
        // the core's.
        done = maintenance::exportData(place_, folder, progress.callback());
    }
    busy_ = false;
    // Ending the progress leaves the bar at 100 even after a failure, so a failed run has to be
    // put back to 0 here.
    bar_->setValue(done ? 100 : 0);
    return common::showResult(done);
}

bool TransferWindow::importData() {
    if (busy_) return false;
    const std::string folder = importFolder_->text().toStdString();
    const common::RuleResult check = checkImportFolder(place_, folder);
    if (!check) return common::showResult(check);
    if (rt::messageBox(kImportQuestion, "", rt::kButtonsOkCancel) != rt::kOk) return false;
    common::RuleResult done;
    busy_ = true;
    {
        const TabsLocked locked(*kit_, tabs_);
        WorkProgress progress(bar_, {import_, export_, close_, pickImport_, pickExport_});
        const Progress show = progress.callback();
        // Staging comes first and applying follows only when it succeeded; if it failed, its
        // result is the one shown and applyImport is not called.
        StagedArchive staged = stageImport(place_, folder, show);
        done = staged.result;
        if (done) {
            // The operators, their groups and rights come along only when this installation wants them.
            const bool withUserData = !staged.holds(place_.userDataName) ||
                                      rt::messageBox(kImportUserDataQuestion, "", rt::kButtonsYesNo) == rt::kYes;
            done = applyImport(place_, staged, withUserData, show);
        }
    }
    busy_ = false;
    bar_->setValue(done ? 100 : 0);
    return common::showResult(done);
}

// The exit button makes the same test before it destroys the window.
bool TransferWindow::queryClose() { return !busy_; }

}  // namespace maintenance
