#pragma once
// Kill trials: a job runs in a forked child that is killed with SIGKILL at a chosen point, either
// at its n-th probe (a place the job calls back, such as a progress step) or after a delay that
// may fall anywhere in its work (counted from the end of the child's setup, when it has one). The
// parent then looks at what the job left on the disk.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace killtrial {

// The probe a job calls at each of its points; the child dies at the chosen one.
using Probe = std::function<void()>;
// The job, run in the child: its exit code (0 when it did its work).
using Job = std::function<int(const Probe& probe)>;

// Where a trial kills the child: at probe killAt (0: at none), or delayUs after it started
// (negative: never).
struct KillPoint {
    int killAt = 0;
    long delayUs = -1;
};

// Half the trials stop at a probe among `probes`, half after a delay within `jobUs`.
inline KillPoint drawKillPoint(std::mt19937& rng, int probes, long jobUs) {
    KillPoint k;
    if (rng() % 2 == 0)
        k.killAt = 1 + static_cast<int>(rng() % static_cast<unsigned>(probes > 0 ? probes : 1));
    else
        k.delayUs = static_cast<long>(rng() % static_cast<unsigned long>(jobUs + 1));
    return k;
}

// What the child does before the job starts and the kill's clock runs (opening what the job works
// on), so that the timed kills fall in the job itself.
using Setup = std::function<void()>;

// Forks the child, runs the setup and then the job there and kills it at the point; the child's
// wait status. *jobUs, when given, takes how long the child ran after its setup.
inline int runInChild(const Job& job, KillPoint point, const Setup& setup = {}, long* jobUs = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        int seen = 0;
        const Probe probe = [&] {
            if (++seen == point.killAt) kill(getpid(), SIGKILL);
        };
        if (setup) setup();
        char ready = 1;
        if (write(fds[1], &ready, 1) != 1) _exit(3);
        close(fds[1]);
        _exit(job(probe));
    }
    close(fds[1]);
    char ready = 0;
    const bool started = read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    if (started && point.delayUs >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(point.delayUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (jobUs)
        *jobUs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    return status;
}

inline bool finished(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
inline bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Runs the job once undisturbed in a child: how long it took, in microseconds (-1 when it failed),
// so the timed kills can spread over the whole of it.
inline long undisturbedMicroseconds(const Job& job) {
    const auto t0 = std::chrono::steady_clock::now();
    const int status = runInChild(job, {});
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    return finished(status) ? static_cast<long>(us) : -1;
}

// The same for a job with a setup: how long the job took after it.
inline long undisturbedMicroseconds(const Job& job, const Setup& setup) {
    long us = -1;
    const int status = runInChild(job, {}, setup, &us);
    return finished(status) ? us : -1;
}

}  // namespace killtrial
