// The kit's timers on the manual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "skin/core/timer_service.h"

namespace {

using Ticks = std::vector<std::pair<std::string, std::int64_t>>;

// Runs timers on a clock that moves only when a test advances it, so tick times are exact and
// nothing waits. Each recorded callback adds its name and the current time to one shared list,
// which shows both when and in what order timers fired. The ints serve only as distinct addresses
// for forms and owners, and every test gets a fresh fixture.
struct ClockFixture : ::testing::Test {
    skin::ManualClock clock;
    Ticks ticks;
    int form = 0, formB = 0, ownerA = 0, ownerB = 0;

    skin::TimerService::Tick record(const std::string& name) {
        return [this, name] { ticks.emplace_back(name, clock.now()); };
    }
    std::vector<std::int64_t> timesOf(const std::string& name) const {
        std::vector<std::int64_t> out;
        for (const auto& [n, t] : ticks)
            if (n == name) out.push_back(t);
        return out;
    }
};

// The restart at 170 drops the tick due at 240, and the next comes at 170 + 80 = 250.
TEST_F(ClockFixture, DefaultIntervalRestartAndKill) {
    const skin::TimerKey key{&form, &ownerA, 1};
    clock.start(key, record("a"));  // 80 ms when none is given
    clock.advance(165);
    EXPECT_EQ(timesOf("a"), (std::vector<std::int64_t>{80, 160}));
    clock.advance(5);
    clock.start(key, record("a"));  // restarted at 170: next tick one interval later
    clock.advance(90);
    EXPECT_EQ(timesOf("a"), (std::vector<std::int64_t>{80, 160, 250}));
    clock.kill(key);
    EXPECT_FALSE(clock.running(key));
    clock.advance(1000);
    EXPECT_EQ(timesOf("a").size(), 3u);
    clock.kill(key);  // killing a stopped timer does nothing
}

// All three timers use id 1, so form and owner must be part of the key. Timers due at the same
// moment fire in the order they were started.
TEST_F(ClockFixture, OwnersAndFormsKeepTheirOwnTimers) {
    clock.start({&form, &ownerA, 1}, record("a"));
    clock.start({&form, &ownerB, 1}, record("b"));
    clock.start({&formB, &ownerA, 1}, record("other form"));
    clock.advance(80);
    EXPECT_EQ(ticks, (Ticks{{"a", 80}, {"b", 80}, {"other form", 80}}));
    clock.killAll(&form, &ownerA);
    EXPECT_TRUE(clock.running({&form, &ownerB, 1}));
    EXPECT_TRUE(clock.running({&formB, &ownerA, 1}));
    clock.killAll(&form);
    EXPECT_FALSE(clock.running({&form, &ownerB, 1}));
    EXPECT_TRUE(clock.running({&formB, &ownerA, 1}));
}

// A tick due exactly at the end of an advance still fires: 240 / 30 = 8 and 240 / 80 = 3. Both
// fall due at 240, so the order check allows equal times.
TEST_F(ClockFixture, TwoIntervalsTickInTimeOrder) {
    clock.start({&form, &ownerA, 1}, record("30"), 30);
    clock.start({&form, &ownerA, 2}, record("80"), 80);
    clock.advance(240);
    EXPECT_EQ(timesOf("30").size(), 8u);
    EXPECT_EQ(timesOf("80"), (std::vector<std::int64_t>{80, 160, 240}));
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_LE(ticks[i - 1].second, ticks[i].second);
    EXPECT_EQ(clock.now(), 240);
}

TEST_F(ClockFixture, ATickMayKillOrRestartItsOwnTimer) {
    const skin::TimerKey key{&form, &ownerA, 1};
    int count = 0;
    clock.start(key, [&] {
        if (++count == 3) clock.kill(key);
    });
    clock.advance(1000);
    EXPECT_EQ(count, 3);

    const skin::TimerKey other{&form, &ownerB, 1};
    // The clock stands at 1000, so the first tick is at 1080. The restart swaps both callback and
    // interval while the old callback is still running, and the same advance goes on to fire the
    // new one at 1090 and 1100.
    clock.start(other, [&] {
        ticks.emplace_back("slow", clock.now());
        clock.start(other, record("fast"), 10);  // replaces the running tick's own timer
    });
    clock.advance(100);
    EXPECT_EQ(ticks, (Ticks{{"slow", 1080}, {"fast", 1090}, {"fast", 1100}}));
}

}  // namespace
