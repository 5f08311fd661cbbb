#pragma once
// The manual download window: fetches the manual package on a worker thread while a 100 ms timer
// shows the worker's progress, then writes, checks and unpacks the package on the UI thread.
// "打开" opens the manual's topic page, downloading it first on a fresh installation.

#include <memory>
#include <string>

#include "common/core/module_context.h"
#include "maintenance/core/manual_download.h"
#include "runtime/ui/window.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace common {
class KitSurface;
}
namespace rt {
class Timer;
}

namespace maintenance {

class DownloadWindow : public rt::Window {
    Q_OBJECT
public:
    DownloadWindow(const common::ModuleContext& ctx, std::string topic, QWidget* parent = nullptr);
    ~DownloadWindow() override;

    // True while a worker has not finished or its package has not been installed yet.
    bool downloadRunning() const;
    // The manual is there when the topic's page exists.
    bool manualPresent() const;

protected:
    bool queryClose() override;

private:
    void startDownload();  // 按钮1
    void openManual();     // 按钮3
    void exitWindow();     // 按钮2
    void onTick();         // 时钟1
    void finishDownload();
    void setStatus(const std::string& text);
    // Asks the worker to stop and waits for it; false when it would not end in time.
    bool stopWorker();

    std::string topic_;
    std::string address_;
    std::shared_ptr<ManualDownloadState> state_;
    bool running_ = false;
    bool installing_ = false;  // the package is being written and unpacked on this thread
    common::KitSurface* kit_ = nullptr;
    QLineEdit* addressBox_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    rt::Timer* timer_ = nullptr;
};

}  // namespace maintenance
