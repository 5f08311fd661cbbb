#pragma once
// One batch of kill trials (kill_trial.h): in batch 0 first one run killed right after each probe
// of an undisturbed run in turn, then runs killed at seeded random points until the batch has its
// kills. Each run works on a fresh folder, which the check looks at and which is removed after.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "support/kill_trial.h"
#include "support/test_seed.h"

namespace killtrial {

struct Batch {
    int batch = 0;
    int probes = 0;          // how many the undisturbed run passed
    long jobUs = 0;          // how long it took
    unsigned firstSeed = 0;  // of the random runs; SHOPDESK_CRASH_SEED replaces it
    int kills = 50;          // random kills the batch runs until
    int maxRuns = 150;       // random runs at the most (a timed kill may come after the job ended)
};

struct BatchTally {
    int runs = 0, killed = 0, afterEachProbe = 0;
};

// freshRoot(run) makes the folder of a run; run(root, point) runs the job there in a child killed
// at the point (its wait status), from the batch's TrialServer; check(root) looks at what it left.
// Stops at the first failure.
inline BatchTally runBatch(const Batch& b, const std::function<std::string(int)>& freshRoot,
                           const std::function<int(const std::string&, KillPoint)>& run,
                           const std::function<void(const std::string&)>& check) {
    BatchTally t;
    const TrialServer server(run);
    auto once = [&](KillPoint point, bool mustKill) {
        const std::string root = freshRoot(++t.runs);
        const int status = server(root, point);
        if (mustKill ? !killed(status) : !(killed(status) || finished(status))) {
            ADD_FAILURE() << "status " << status;
            return false;
        }
        if (killed(status)) ++t.killed;
        check(root);
        if (::testing::Test::HasFailure()) return false;
        std::filesystem::remove_all(root);
        return true;
    };
    if (b.batch == 0)
        for (int at = 1; at <= b.probes; ++at) {
            SCOPED_TRACE("killed right after probe " + std::to_string(at) + " of " + std::to_string(b.probes));
            if (!once({at, -1}, true)) return t;
        }
    t.afterEachProbe = t.killed;
    const unsigned base = testsupport::testSeed(b.firstSeed, "SHOPDESK_CRASH_SEED");
    for (int trial = 1; t.killed - t.afterEachProbe < b.kills && trial <= b.maxRuns; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " of " + testsupport::seedTrace(base, "SHOPDESK_CRASH_SEED"));
        std::mt19937 rng(base + static_cast<unsigned>(trial));
        if (!once(drawKillPoint(rng, b.probes, b.jobUs), false)) return t;
    }
    EXPECT_EQ(t.killed - t.afterEachProbe, b.kills);
    return t;
}

}  // namespace killtrial
