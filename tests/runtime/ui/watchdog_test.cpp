// The test watchdog every test main installs: its limit, timing each test from its own start, and
// the window rescue that fails only the test it was meant for.
#include <gtest/gtest.h>

#include <QDialog>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/ui/app_runtime.h"
#include "support/captured_failures.h"
#include "support/ui_test.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::TestWatchdog;

// Waits on the test's thread without running its events, like a test busy computing.
template <class Condition>
bool waitWithoutEvents(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!condition() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    return condition();
}

TEST(TestWatchdog, LimitComesFromTheEnvironmentAndIsMinutesOtherwise) {
    struct Case {
        const char* seconds;
        int expected;
    } cases[] = {
        {nullptr, 300}, {"", 300},   {"12", 12},  {"abc", 300},       {"0", 300},
        {"-3", 300},    {"7s", 300}, {"9", 9},    {"86400", 86400}, {"86401", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds ? c.seconds : "(unset)");
        EXPECT_EQ(testsupport::watchdogLimitFrom(c.seconds), std::chrono::seconds(c.expected));
    }
}

TEST(TestWatchdog, EachTestIsTimedFromItsOwnStart) {
    std::mutex m;
    std::vector<std::pair<unsigned long, std::string>> rescued;
    std::vector<std::string> stuck;
    TestWatchdog w(
        100ms,
        [&](unsigned long generation, const std::string& name) {
            std::lock_guard<std::mutex> g(m);
            rescued.emplace_back(generation, name);
        },
        [&](const std::string& name) {
            std::lock_guard<std::mutex> g(m);
            stuck.push_back(name);
        });
    auto seen = [&] {
        std::lock_guard<std::mutex> g(m);
        return std::make_pair(rescued, stuck);
    };

    const unsigned long quick = w.begin("快");
    w.end();
    EXPECT_FALSE(w.isRunning(quick));
    const unsigned long slow = w.begin("慢");
    EXPECT_TRUE(w.isRunning(slow));
    ASSERT_TRUE(waitWithoutEvents([&] { return !seen().second.empty(); }));
    w.end();
    const auto [r, s] = seen();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], std::make_pair(slow, std::string("慢")));
    EXPECT_EQ(s, std::vector<std::string>{"慢"});
}

struct UiRescue {
    TestWatchdog::Rescue post;
    std::atomic<int> posted{0};
    TestWatchdog watchdog{50ms,
                          [this](unsigned long generation, const std::string& name) {
                              post(generation, name);
                              ++posted;
                          },
                          [](const std::string&) {}};
    UiRescue() { post = testsupport::failTestAndCloseModalWindows(watchdog); }
};

// A slow test's rescue arrives while the next test runs its events: it is dropped, and the next
// test does not fail for it.
TEST(TestWatchdog, ARescueForAnEndedTestIsDropped) {
    UiRescue ui;
    const auto failures = testsupport::capturedFailures([&] {
        ui.watchdog.begin("慢");
        ASSERT_TRUE(waitWithoutEvents([&] { return ui.posted > 0; }));
        ui.watchdog.end();
        ui.watchdog.begin("快");
        rt::processPendingEvents();
        ui.watchdog.end();
    });
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST(TestWatchdog, AStuckWindowTestFailsAndItsModalWindowsClose) {
    UiRescue ui;
    QDialog stuck;
    stuck.setWindowTitle("无人应答");
    rt::onModalShown("无人应答", [](QWidget*) {});   // a hook that leaves the window open
    const auto failures = testsupport::capturedFailures([&] {
        ui.watchdog.begin("卡住");
        stuck.setModal(true);
        stuck.show();
        ASSERT_TRUE(waitWithoutEvents([&] { return ui.posted > 0; }));
        rt::processPendingEvents();
        ui.watchdog.end();
    });
    EXPECT_FALSE(stuck.isVisible());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("卡住"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("closing its modal windows"), std::string::npos) << failures[0];
}

}  // namespace
