#pragma once
// Window-test support. Including this header in any test file of a binary:
// - routes the run time's test-mode faults (unscripted dialogs, undriven modal windows, leftover
//   expectations) into the running test as failures;
// - guards every test with a 5 s watchdog: past it the test fails and open modal windows are closed;
//   a test that still does not finish 5 s later ends the run, so a hang never stalls CI;
// - gives QDialog::exec() and other foreign modal windows the same hooks as program windows;
// - drops modal hooks and recorded launches at the end of each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/test_mode.h"

namespace testsupport {

class UiWatchdog : public testing::EmptyTestEventListener {
public:
    static constexpr std::chrono::seconds kLimit{5};

    ~UiWatchdog() override {
        {
            std::lock_guard<std::mutex> g(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void OnTestStart(const testing::TestInfo& info) override {
        rt::guardForeignModalWindows();  // needs the QApplication, which exists once tests run
        std::lock_guard<std::mutex> g(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        ++generation_;
        armed_ = true;
        deadline_ = std::chrono::steady_clock::now() + kLimit;
        rescued_ = false;
        wake_.notify_all();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        {
            std::lock_guard<std::mutex> g(mutex_);
            armed_ = false;
        }
        wake_.notify_all();
        rt::clearModalHooks();
        rt::clearLaunchedForTests();
        rt::setLauncher(nullptr);
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            const auto generation = generation_;
            if (wake_.wait_until(lock, deadline_) != std::cv_status::timeout || !armed_ || generation != generation_)
                continue;
            if (!rescued_) {
                rescued_ = true;
                deadline_ = std::chrono::steady_clock::now() + kLimit;
                // The UI thread is probably inside a nested loop: it still runs posted calls.
                QMetaObject::invokeMethod(qApp, [] {
                    ADD_FAILURE() << "watchdog: the test ran longer than 5 s; closing its modal windows";
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->isModal())
                            w->hide();
                }, Qt::QueuedConnection);
                continue;
            }
            std::fprintf(stderr, "watchdog: %s is stuck; ending the test run\n", name_.c_str());
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::string name_;
    std::chrono::steady_clock::time_point deadline_{};
    unsigned long generation_ = 0;
    bool armed_ = false;
    bool rescued_ = false;
    bool stop_ = false;
};

inline bool installUiTestSupport() {
    static const bool done = [] {
        rt::setTestFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
        testing::UnitTest::GetInstance()->listeners().Append(new UiWatchdog);
        return true;
    }();
    return done;
}

namespace {
// Every file that includes this header runs the installation at start-up; the first one does it.
[[maybe_unused]] const bool kUiTestSupportInstalled = installUiTestSupport();
}  // namespace

}  // namespace testsupport
