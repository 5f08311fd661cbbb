// The main of logic-only test binaries: no QApplication and no Qt Widgets, only the watchdog, so a
// stuck test ends the run instead of stalling it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/watchdog.h"

int main(int argc, char** argv) {
    setenv("SHOPDESK_TEST_MODE", "1", 1);
    // Passwords hash at libsodium's minimum cost in tests (see rt::passwordHashCost).
    setenv("SHOPDESK_PASSWORD_HASH_COST", "minimum", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Nothing can be unstuck from outside a plain test, so there is no rescue: only the end of the run.
    testsupport::TestWatchdog watchdog(testsupport::watchdogLimit());
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(&watchdog);
    const int code = RUN_ALL_TESTS();
    listeners.Release(&watchdog);
    return code;
}
