#pragma once
// Kill trials: a job runs in a forked child that is killed with SIGKILL at a chosen point, either
// at its n-th probe (a place the job calls back, such as a progress step) or after a delay that
// may fall anywhere in its work (counted from the end of the child's setup, when it has one). The
// parent then looks at what the job left on the disk.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <ctime>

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
// wait status. A timed kill not yet due when the job ends is not sent: the parent stops waiting
// then instead of sleeping out a delay that finds nothing left to break. *jobUs, when given, takes
// how long the job ran after the setup, up to its end (or the child's, when it died first).
inline int runInChild(const Job& job, KillPoint point, const Setup& setup = {}, long* jobUs = nullptr) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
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
        const int code = job(probe);
        char done = 2;
        if (write(fds[1], &done, 1) != 1) _exit(3);
        _exit(code);
    }
    close(fds[1]);
    char byte = 0;
    const bool started = read(fds[0], &byte, 1) == 1;
    const auto t0 = std::chrono::steady_clock::now();
    if (started) {
        bool ended = true;
        if (point.delayUs >= 0) {
            // Readable once the job ended or the child died.
            timespec left{point.delayUs / 1000000, (point.delayUs % 1000000) * 1000};
            pollfd end{fds[0], POLLIN, 0};
            int r;
            while ((r = ppoll(&end, 1, &left, nullptr)) < 0 && errno == EINTR) {
            }
            if (r == 0) {
                kill(pid, SIGKILL);
                ended = false;
            }
        }
        if (ended && read(fds[0], &byte, 1) < 0) byte = 0;
    }
    const auto t1 = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (jobUs) *jobUs = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count());
    return status;
}

inline bool finished(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
inline bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Runs the job once undisturbed in a child (after the setup, when it has one): how long the job
// took in microseconds (-1 when it failed), so the timed kills can spread over the whole of it.
inline long undisturbedMicroseconds(const Job& job, const Setup& setup = {}) {
    long us = -1;
    const int status = runInChild(job, {}, setup, &us);
    return finished(status) ? us : -1;
}

}  // namespace killtrial
