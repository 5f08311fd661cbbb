/*
 * Resets per-test window state and turns a watchdog timeout into a failure of the running test.
 * The rescue is called on the watchdog's thread, so it only posts a queued call to the
 * application's thread, where widgets may be touched.
 */
#include "support/ui_test.h"

#include <QMetaObject>
#include <QWidget>

namespace testsupport {

void UiTestGuard::OnTestEnd(const testing::TestInfo&) {
    rt::clearModalHooks();
    rt::clearLaunchedForTests();
    rt::setLauncher(nullptr);
}

TestWatchdog::Rescue failTestAndCloseModalWindows(const TestWatchdog& watchdog) {
    // The watchdog is held by reference and used again when the queued call runs, so it must
    // outlive both.
    return [&watchdog](unsigned long generation, const std::string& testName) {
        const double seconds = double(watchdog.limit().count()) / 1000.0;
        QMetaObject::invokeMethod(qApp, [&watchdog, generation, testName, seconds] {
            if (!watchdog.isRunning(generation))
                return;
            ADD_FAILURE() << "watchdog: " << testName << " ran longer than " << seconds
                          << " s; closing its modal windows";
            // Hiding a QDialog ends its exec() loop, which lets the blocked test code continue.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal())
                    w->hide();
        }, Qt::QueuedConnection);
    };
}

}  // namespace testsupport
