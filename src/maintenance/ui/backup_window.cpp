/*
 * Builds the backup window and runs the manual backup and the restore inside the click that asked
 * for them. Both jobs take one path: test the input, startWork, a maintenance call that reports
 * through the progress callback, endWork, then the result message. busy_ is set for the length of
 * a job, and while it is set a second job, the close button and queryClose are refused. The grid
 * is also input, since a restore takes the ticked row and its time from there.
 */
#include "maintenance/ui/backup_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "common/ui/show_result.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/work_progress.h"

namespace maintenance {

namespace {

constexpr int kGridRows = 4;  // the header and the three backups
constexpr int kTickColumn = 2;

}  // namespace

// The box is overwritten whatever the browser returns, so cancelling also clears a folder that
// stood there before. With a null box the browser is still shown and its answer dropped.
void pickFolder(const std::string& prompt, QLineEdit* editBox) {
    const std::string folder = rt::folderBrowser(prompt);
    if (editBox) editBox->setText(QString::fromStdString(folder));
}

BackupWindow::BackupWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), place_(backupPlace(ctx)) {
    setObjectName(QStringLiteral("BackupWindow"));
    // The skin draws no caption text; the title bar and the task list still name the window.
    setCaption(kBackupWindowTitle);
    // Room below the progress row for the state line, clear of the window's rounded lower edge.
    resize(655, 296);

    // A picture that can't be read becomes an empty string, so the window is still built.
    const std::string background = rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or("");
    kit_ = new common::KitSurface(this);
    kit_->attach(background, common::kCaptionClose);
    kit_->createPicture("backupHeaderPicture", {15, 56, 624, 164}, background);
    common::KitText label;
    label.fontSize = 11;
    kit_->createTextButton("backupLabels1", "数据备份路径：", {20, 70, 92, 24}, label);
    kit_->createTextButton("backupLabels2", "数据恢复选项：：", {20, 110, 92, 24}, label);

    title_ = rt::makeControl<QLabel>(this, "透明标签1", {0, 16, 626, 32}, kBackupWindowTitle);
    title_->setAlignment(Qt::AlignCenter);
    folder_ = rt::makeControl<QLineEdit>(this, "编辑框1", {115, 72, 456, 22});
    pick_ = rt::makeControl<QPushButton>(this, "按钮2", {576, 72, 48, 22}, "打开");
    grid_ = new rt::Grid(this, "高级表格1");
    grid_->setGeometry(115, 104, 456, 104);
    // Wide enough that "关闭" shows whole beside the drop-down arrow.
    startup_ = rt::makeControl<QComboBox>(this, "组合框1", {576, 151, 60, 20});
    exit_ = rt::makeControl<QComboBox>(this, "组合框2", {576, 175, 60, 20});
    // The order matters: the index itself is the stored choice, 0 for 打开 and 1 for 关闭, both when
    // the settings are read below and when chooseAutoBackup writes them.
    for (QComboBox* box : {startup_, exit_}) box->addItems({QStringLiteral("打开"), QStringLiteral("关闭")});
    bar_ = rt::makeControl<QProgressBar>(this, "进度条1", {16, 232, 350, 22});
    bar_->setRange(0, 100);
    bar_->setValue(0);
    clock_ = new rt::Timer(this);
    clock_->setObjectName(QStringLiteral("备份时钟"));
    state_ = rt::makeControl<QLabel>(this, "标签3", {24, 258, 120, 18}, kBackupRunning);
    state_->hide();
    backupButton_ = rt::makeControl<QPushButton>(this, "备份按钮", {374, 232, 76, 22}, "备份");
    restoreButton_ = rt::makeControl<QPushButton>(this, "恢复按钮", {454, 232, 76, 22}, "恢复");
    closeButton_ = rt::makeControl<QPushButton>(this, "恢复按钮1", {534, 232, 76, 22}, "退出");

    // The controls are filled before any signal is connected, so loading the settings runs none of
    // the handlers below.
    const BackupSettings settings = readBackupSettings(place_);
    fillGrid(settings);
    folder_->setText(QString::fromStdString(settings.manualFolder));
    startup_->setCurrentIndex(settings.startupChoice);
    exit_->setCurrentIndex(settings.exitChoice);

    connect(pick_, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(backupButton_, &QPushButton::clicked, this, [this] { backUp(); });
    connect(restoreButton_, &QPushButton::clicked, this, [this] { restore(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        if (!busy_) destroyWindow();
    });
    // activated comes only from a choice by the user, not from setCurrentIndex, so a choice set by
    // code is not written back.
    connect(startup_, &QComboBox::activated, this, [this](int i) { chooseAutoBackup(BackupKind::Startup, i); });
    connect(exit_, &QComboBox::activated, this, [this](int i) { chooseAutoBackup(BackupKind::Exit, i); });
    connect(grid_, &rt::Grid::valueChanged, this, [this](int row, int col) { keepOneTick(row, col); });
}

// The row order is a contract with restore, which passes the row number on: 1 manual, 2 start-up,
// 3 exit.
void BackupWindow::fillGrid(const BackupSettings& s) {
    grid_->setColCount(3);
    grid_->setRowCount(kGridRows);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setRowTexts(0, {"备份名称", "备份时间", "是否恢复"});
    grid_->setRowTexts(1, {"上次手动备份", s.manualTime});
    grid_->setRowTexts(2, {"今天首次登陆自动备份", s.startupTime});
    grid_->setRowTexts(3, {"上次退出自动备份", s.exitTime});
    grid_->setBold({0, 0, 1, 3}, true);
    grid_->setAlignment({0, 0, 1, 3}, 5);
    // The ranges read first row, first column, rows, columns: {1, 2, 3, 1} is the tick cell of the
    // three backups, and {1, 0, 3, 2} below locks their names and times.
    grid_->setCellKind({1, kTickColumn, kGridRows - 1, 1}, rt::CellKind::Check);
    grid_->setReadOnly({1, 0, kGridRows - 1, 2}, true);
    grid_->setEditable(true);
    // Integer shares of the width: 456 gives 136, 241 and 68, together 445, which leaves 11 pixels
    // spare.
    const int width = grid_->width();
    grid_->setColumnWidth(0, width * 30 / 100);
    grid_->setColumnWidth(1, width * 53 / 100);
    grid_->setColumnWidth(2, width * 15 / 100);
}

// Ticking a row unticks the other two, while unticking leaves the rest alone, so no tick at all is
// possible. Should setChecked raise valueChanged again, the nested call returns at once because
// its cell is no longer ticked.
void BackupWindow::keepOneTick(int row, int col) {
    if (col != kTickColumn || row < 1 || !grid_->checked(row, col)) return;
    for (int r = 1; r < kGridRows; ++r)
        if (r != row && grid_->checked(r, kTickColumn)) grid_->setChecked(r, kTickColumn, false);
}

void BackupWindow::chooseFolder() { pickFolder(kChooseFolderPrompt, folder_); }

void BackupWindow::chooseAutoBackup(BackupKind kind, int index) { writeAutoBackupChoice(place_, kind, index); }

// The caller keeps the returned object alive while the job runs and hands it back to endWork.
// folder_ is not among the controls passed; backUp has copied its text by then.
std::unique_ptr<WorkProgress> BackupWindow::startWork() {
    busy_ = true;
    clock_->setPeriod(10);
    return std::make_unique<WorkProgress>(bar_,
                                          std::vector<QWidget*>{pick_, backupButton_, restoreButton_, closeButton_,
                                                                startup_, exit_, grid_},
                                          watcher_);
}

// The progress object goes first, while busy_ still blocks closing, because it was given pointers
// to this window's controls. Callers set the final bar value after this.
void BackupWindow::endWork(std::unique_ptr<WorkProgress> work) {
    work.reset();
    clock_->setPeriod(0);
    busy_ = false;
}

bool BackupWindow::backUp() {
    if (busy_) return false;
    const std::string folder = folder_->text().toStdString();
    const common::RuleResult check = checkBackupFolder(place_, folder);
    if (!check) {
        common::showResult(check);
        return false;
    }
    state_->setText(QString::fromUtf8(kBackupRunning));
    state_->show();
    auto work = startWork();
    const ManualBackup done = runManualBackup(place_, folder, work->callback());
    endWork(std::move(work));
    if (done.result) {
        // Row 1 must show the new time at once, since a restore reads the time from the grid and
        // not from the settings.
        grid_->setText(1, 1, done.time);
        bar_->setValue(100);
        state_->setText(QString::fromUtf8(kBackupDone));
    } else {
        state_->hide();
        bar_->setValue(0);
    }
    common::showResult(done.result);
    return done.result.ok;
}

bool BackupWindow::restore() {
    if (busy_) return false;
    int ticked = 0;
    // Stops at the first ticked row. With none ticked, ticked stays 0 and chooseRestore gets an
    // empty time; with only the third backup ticked it gets 3 and the text of that row.
    for (int r = 1; r < grid_->rowCount() && !ticked; ++r)
        if (grid_->checked(r, kTickColumn)) ticked = r;
    const RestoreChoice choice = chooseRestore(place_, ticked, ticked ? grid_->text(ticked, 1) : std::string());
    if (!choice.result) {
        common::showResult(choice.result);
        return false;
    }
    // Asked before startWork, so a refusal leaves the data, the bar and the controls as they were.
    if (rt::messageBox(restoreQuestion(choice.time), "", rt::kButtonsOkCancel) != rt::kOk) return false;
    auto work = startWork();
    const common::RuleResult done = restoreArchive(place_, choice.archive, choice.manualArchive, work->callback());
    endWork(std::move(work));
    bar_->setValue(done ? 100 : 0);
    common::showResult(done);
    return done.ok;
}

bool BackupWindow::queryClose() { return !busy_; }

}  // namespace maintenance
