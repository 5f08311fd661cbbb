/*
 * Drives the manual download from the UI thread while a worker, reached through state_, does the
 * transfer. startDownload checks the address, sets running_ and starts the timer and the worker;
 * each tick reads the worker's progress, and the tick that finds it finished calls finishDownload,
 * which joins the worker, takes the body and installs the package. running_ holds from the start
 * until the install is over, installing_ during the install alone. Closing goes through stopWorker
 * first, so the worker is asked to stop and waited for.
 */
#include "maintenance/ui/download_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>

#include "common/core/kit_layout.h"
#include "common/core/manual.h"
#include "common/ui/kit_facade.h"
#include "common/ui/shared_dialogs.h"
#include "maintenance/core/online_update.h"
#include "maintenance/maintenance_windows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace maintenance {

namespace {
constexpr int kTickMs = 100;
// How long a close waits for the worker; a stop ends a transfer within a progress tick of curl.
constexpr auto kJoinWait = std::chrono::seconds(10);

}  // namespace

DownloadWindow::DownloadWindow(const common::ModuleContext& ctx, std::string topic, QWidget* parent)
    : rt::Window(parent), topic_(std::move(topic)), state_(std::make_shared<ManualDownloadState>()) {
    setObjectName(QStringLiteral("DownloadWindow"));
    // The title bar is the window system's, so it carries a name the task bar can show.
    setCaption("下载说明书");
    resize(395, 154);
    const BackupPlace place = backupPlace(ctx);
    const OnlineUpdateSettings settings = readOnlineUpdateSettings(place.settingsPath(), place.settingsPassword);
    // The server comes from the online update settings and the path is fixed; the box only shows
    // the result. The address is tested in startDownload, not here.
    address_ = packageAddress(settings.manualServer, kManualPackagePath);

    kit_ = new common::KitSurface(this);
    kit_->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""), common::kCaptionClose);

    addressBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {24, 40, 352, 16});
    addressBox_->setText(QString::fromStdString(address_));
    addressBox_->setReadOnly(true);
    openButton_ = rt::makeControl<QPushButton>(this, "按钮3", {80, 56, 80, 24}, "打开");
    downloadButton_ = rt::makeControl<QPushButton>(this, "按钮1", {170, 56, 80, 24}, "下载更新");
    exitButton_ = rt::makeControl<QPushButton>(this, "按钮2", {256, 56, 80, 24}, "退出");
    bar_ = rt::makeControl<QProgressBar>(this, "进度条1", {40, 88, 320, 16});
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* caption = rt::makeControl<QLabel>(this, "透明标签1", {40, 112, 64, 16}, "下载提示：");
    caption->setAttribute(Qt::WA_TranslucentBackground);
    statusLabel_ = rt::makeControl<QLabel>(this, "标签1", {112, 112, 240, 16});
    statusLabel_->setAttribute(Qt::WA_TranslucentBackground);
    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");

    connect(downloadButton_, &QPushButton::clicked, this, [this] { startDownload(); });
    connect(openButton_, &QPushButton::clicked, this, [this] { openManual(); });
    connect(exitButton_, &QPushButton::clicked, this, [this] { exitWindow(); });
    connect(timer_, &rt::Timer::tick, this, [this] { onTick(); });
    setStatus(kStatusWaiting);
}

DownloadWindow::~DownloadWindow() {
    // A window torn down with its owner still ends its worker before the state goes.
    if (state_ && state_->threadHandle) {
        rt::DownloadThread::requestStop(state_->threadHandle);
        rt::DownloadThread::join(state_->threadHandle, kJoinWait);
    }
}

bool DownloadWindow::downloadRunning() const { return running_; }

bool DownloadWindow::manualPresent() const {
    const std::string page = rt::helpPagePath(common::kManualFile, topic_);
    return !page.empty() && rt::exists(page);
}

void DownloadWindow::setStatus(const std::string& text) { statusLabel_->setText(QString::fromStdString(text)); }

void DownloadWindow::startDownload() {
    if (running_) return;
    bar_->setValue(0);
    // An address that is not allowed ends here, before running_ is set, so the button stays
    // enabled and no worker or timer is started.
    if (!isAllowedManualAddress(address_)) {
        setStatus(kStatusDownloadFailed);
        return;
    }
    running_ = true;
    downloadButton_->setEnabled(false);
    setStatus(kStatusDownloading);
    timer_->setPeriod(kTickMs);
    startManualDownload(state_, address_);
}

void DownloadWindow::onTick() {
    // A tick that arrives when no run is on just switches the timer off.
    if (!running_) {
        timer_->setPeriod(0);
        return;
    }
    const rt::DownloadProgress p = rt::DownloadThread::progress(state_->threadHandle);
    if (p.finished) {
        finishDownload();
        return;
    }
    if (!p.status.empty()) setStatus(p.status);
    if (p.total > 0) {
        // With 512 of 2048 bytes received the bar stands at 25. The cap keeps it at 100 if more
        // arrives than the announced total.
        bar_->setValue(static_cast<int>(std::min<int64_t>(100, p.received * 100 / p.total)));
    } else {
        // Without a known total the bar only shows that something moves: it climbs by 1 a tick and
        // falls from 99 back to 0, about ten seconds a sweep at 100 ms.
        const int next = bar_->value() + 1;
        bar_->setValue(next >= 100 ? 0 : next);
    }
}

void DownloadWindow::finishDownload() {
    // The timer must stop before the install. The status callback below processes pending events
    // while running_ is still true, and a tick delivered there would see the worker finished and
    // enter finishDownload a second time.
    timer_->setPeriod(0);
    rt::DownloadThread::join(state_->threadHandle, kJoinWait);
    const std::string body = takeDownloadedBody(*state_);
    // Set around the install because its callback lets events through; queryClose and exitWindow
    // both refuse while it is true.
    installing_ = true;
    const std::string status = installManualPackage(rt::dataRoot(), body, [this](const std::string& text) {
        setStatus(text);
        rt::processPendingEvents();
    });
    installing_ = false;
    setStatus(status);
    bar_->setValue(100);
    // Cleared only now, so that downloadRunning stays true and startDownload ignores a second
    // start until the install has returned, whatever status it gave.
    running_ = false;
    downloadButton_->setEnabled(true);
}

void DownloadWindow::openManual() {
    if (manualPresent()) {
        rt::help(common::kManualFile, topic_);
        return;
    }
    // The page is missing, so the user is told and the download begins; the manual does not open
    // by itself afterwards, the button has to be pressed again.
    rt::messageBox("初次使用，需要下载说明书");
    startDownload();
}

bool DownloadWindow::stopWorker() {
    if (!state_->threadHandle) return true;
    rt::DownloadThread::requestStop(state_->threadHandle);
    // When the worker outlasts the wait, the timer and running_ stay as they are, so the ticks go
    // on following the transfer and the window stays open.
    if (!rt::DownloadThread::join(state_->threadHandle, kJoinWait)) return false;
    timer_->setPeriod(0);
    running_ = false;
    return true;
}

// While the package is unpacked the window stays: the unpacking repaints the status between its
// steps, and the folders must not be left half swapped.
bool DownloadWindow::queryClose() { return !installing_ && stopWorker(); }

void DownloadWindow::exitWindow() {
    if (!installing_ && stopWorker()) destroyWindow();
}

void openDownloadWindow(const common::ModuleContext& ctx, const std::string& topic) {
    QWidget* owner = common::ownerWindow(ctx);
    auto* window = new DownloadWindow(ctx, topic, owner);
    // No one keeps the pointer; the window frees itself when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(owner, true);
}

}  // namespace maintenance
