// The main of test binaries with windows: an offscreen QApplication for the whole run, Qt's
// Chinese texts as users see them, test-mode faults routed into the running test, and the
// window watchdog. Window tests and logic tests can share a binary per area.
#include <QApplication>
#include <gtest/gtest.h>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/test_mode.h"
#include "support/ui_test.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SHOPDESK_TEST_MODE", "1");
    // Passwords hash at libsodium's minimum cost in tests (see rt::passwordHashCost).
    if (qEnvironmentVariableIsEmpty("SHOPDESK_PASSWORD_HASH_COST"))
        qputenv("SHOPDESK_PASSWORD_HASH_COST", "minimum");
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    rt::installChineseTranslation();
    rt::guardForeignModalWindows();
    rt::setTestFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });

    // Declared after the application, so the watchdog's thread has stopped before it goes.
    testsupport::UiTestGuard guard;
    testsupport::TestWatchdog watchdog(testsupport::watchdogLimit(), testsupport::failTestAndCloseModalWindows(watchdog));
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(&guard);
    listeners.Append(&watchdog);
    const int code = RUN_ALL_TESTS();
    listeners.Release(&watchdog);
    listeners.Release(&guard);
    rt::setTestFailureReporter(nullptr);
    return code;
}
