#pragma once
// Window-test support. The window-test main (ui_main.cpp) installs all of it for every test of the
// binary; nothing here installs anything when included:
// - test-mode faults of the run time (unscripted dialogs, undriven modal windows, leftover
//   expectations) become failures of the running test;
// - QDialog::exec() and other foreign modal windows get the same hooks as program windows;
// - modal hooks and recorded launches are dropped at the end of each test;
// - the watchdog (watchdog.h) fails a test that runs past its limit and closes its modal windows.

#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/test_mode.h"
#include "support/watchdog.h"

namespace testsupport {

// Drops the modal hooks, recorded launches and a test's launcher when each test ends.
class UiTestGuard : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo&) override;
};

// The window watchdog's rescue: posts to the UI thread, which is most likely inside a nested loop
// and still runs posted calls. There the test fails and its modal windows close, unless the test
// the rescue was meant for has ended meanwhile: a slow test before it is then not the next
// test's fault.
TestWatchdog::Rescue failTestAndCloseModalWindows(const TestWatchdog& watchdog);

}  // namespace testsupport
