/*
 * Times each test on a thread of its own and acts in two stages when one overruns. The test thread
 * arms and disarms the timer through begin() and end(), and run() sleeps until the deadline or a
 * change of state. The first deadline calls the rescue; the second, kStuckFactor times the limit
 * from the same start, calls the stuck handler or ends the process. The mutex guards all the
 * shared state, and the generation number tells one test from the next.
 */
#include "support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

std::chrono::seconds watchdogLimitFrom(const char* seconds) {
    if (seconds && *seconds) {
        char* end = nullptr;
        const long n = std::strtol(seconds, &end, 10);
        // The whole text must be a number from 1 to 86400: "90" gives 90 s, while "90s", "0" and
        // "86401" fall back to the default.
        if (*end == '\0' && n >= 1 && n <= 24 * 3600)
            return std::chrono::seconds(n);
    }
    return kDefaultWatchdogLimit;
}

std::chrono::seconds watchdogLimit() {
    return watchdogLimitFrom(std::getenv("SHOPDESK_TEST_WATCHDOG_SECONDS"));
}

// Members are initialised in declaration order, so thread_ must be declared after everything run()
// reads.
TestWatchdog::TestWatchdog(std::chrono::milliseconds limit, Rescue rescue, Stuck stuck)
    : limit_(limit), rescue_(std::move(rescue)), stuck_(std::move(stuck)), thread_([this] { run(); }) {}

TestWatchdog::~TestWatchdog() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TestWatchdog::OnTestStart(const testing::TestInfo& info) {
    begin(std::string(info.test_suite_name()) + "." + info.name());
}

void TestWatchdog::OnTestEnd(const testing::TestInfo&) { end(); }

unsigned long TestWatchdog::begin(const std::string& testName) {
    unsigned long generation;
    {
        std::lock_guard<std::mutex> g(mutex_);
        name_ = testName;
        // A new number for each test lets a late rescue see through isRunning() that its test is
        // over.
        generation = ++generation_;
        start_ = std::chrono::steady_clock::now();
        armed_ = true;
        rescued_ = false;
    }
    wake_.notify_all();
    return generation;
}

void TestWatchdog::end() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        armed_ = false;
    }
    wake_.notify_all();
}

bool TestWatchdog::isRunning(unsigned long generation) const {
    std::lock_guard<std::mutex> g(mutex_);
    return armed_ && generation_ == generation;
}

void TestWatchdog::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (!armed_) {
            wake_.wait(lock);
            continue;
        }
        const unsigned long generation = generation_;
        const auto due = start_ + (rescued_ ? kStuckFactor * limit_ : limit_);
        // True when the state changed before the deadline, false on a timeout; the predicate also
        // absorbs spurious wakeups.
        const bool moved = wake_.wait_until(lock, due, [&] { return stop_ || !armed_ || generation_ != generation; });
        if (moved)
            continue;   // that test ended (or another began) in time
        const std::string name = name_;
        if (!rescued_) {
            // Set before unlocking, because a begin() during the rescue clears it for the next
            // test and must not be overwritten.
            rescued_ = true;
            if (rescue_) {
                // The rescue may call isRunning(), which takes this same mutex and would deadlock
                // if it were still held.
                lock.unlock();
                rescue_(generation, name);
                lock.lock();
            }
            continue;
        }
        armed_ = false;   // one verdict per test
        lock.unlock();
        if (stuck_) {
            stuck_(name);
        } else {
            std::fflush(stdout);
            std::fprintf(stderr, "watchdog: %s is still running after %lld s; ending the test run\n", name.c_str(),
                         static_cast<long long>(kStuckFactor * limit_.count() / 1000));
            std::fflush(stderr);
            // Ends the process without running destructors or flushing streams, hence the explicit
            // flushes before it.
            std::_Exit(3);
        }
        lock.lock();
    }
}

}  // namespace testsupport
