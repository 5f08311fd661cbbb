#pragma once
// The watchdog every test binary's main installs: it times each test from that test's own start,
// so a hang never stalls a run, whatever ran before it. It is there for hangs, not for slowness:
// its limit is minutes, far past what any test takes on a small busy machine, so a test that
// finishes is never failed by it.
//   - after the limit the rescue runs (window tests: the hung test fails and its modal windows
//     close, so the run goes on with the next test);
//   - a test still running at kStuckFactor × the limit ends the whole run, naming the test, so CI
//     never hangs.
// No Qt here: logic-only binaries use it as it is.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// The limit for `seconds` (SHOPDESK_TEST_WATCHDOG_SECONDS) when it is a whole number from 1 on;
// otherwise kDefaultWatchdogLimit, on any machine.
inline constexpr std::chrono::seconds kDefaultWatchdogLimit{5 * 60};
std::chrono::seconds watchdogLimitFrom(const char* seconds);
std::chrono::seconds watchdogLimit();   // from the environment

class TestWatchdog : public testing::EmptyTestEventListener {
public:
    static constexpr int kStuckFactor = 3;

    // Both run on the watchdog's own thread. The test may end while the rescue runs, so what the
    // rescue hands to the test's thread checks isRunning(generation) when it gets there.
    using Rescue = std::function<void(unsigned long generation, const std::string& testName)>;
    using Stuck = std::function<void(const std::string& testName)>;

    // Without `stuck` the watchdog reports the test on stderr and ends the process (exit code 3).
    explicit TestWatchdog(std::chrono::milliseconds limit, Rescue rescue = {}, Stuck stuck = {});
    ~TestWatchdog() override;
    TestWatchdog(const TestWatchdog&) = delete;
    TestWatchdog& operator=(const TestWatchdog&) = delete;

    void OnTestStart(const testing::TestInfo& info) override;
    void OnTestEnd(const testing::TestInfo& info) override;

    // The same steps by hand: begin returns the generation of the test it starts timing.
    unsigned long begin(const std::string& testName);
    void end();
    bool isRunning(unsigned long generation) const;
    std::chrono::milliseconds limit() const { return limit_; }

private:
    void run();

    const std::chrono::milliseconds limit_;
    Rescue rescue_;
    Stuck stuck_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::string name_;
    std::chrono::steady_clock::time_point start_{};
    unsigned long generation_ = 0;
    bool armed_ = false;
    bool rescued_ = false;
    bool stop_ = false;
    std::thread thread_;   // last: it starts once everything above is set
};

}  // namespace testsupport
