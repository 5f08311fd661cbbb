#pragma once
// Kill trials: a job runs in a forked child that is killed with SIGKILL at a chosen point, either
// at its n-th probe (a place the job calls back, such as a progress step) or after a delay that
// may fall anywhere in its work (counted from the end of the child's setup, when it has one). The
// parent then looks at what the job left on the disk.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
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

// Runs the trials of a batch from a process of their own, forked once when the batch starts.
// Forking copies the page tables of the whole process and makes every page it writes afterwards
// fault once: the test process grows over a batch (the sanitizer's quarantine keeps what it
// freed), so forking each child from it costs more with every trial, while the server stays as
// small as the test was when it started. run(root, point) is what a trial did in the test
// process (runInChild and its kill); the server does the same and sends back the wait status.
// run must not report test failures itself: the server's would be lost.
class TrialServer {
public:
    using Run = std::function<int(const std::string& root, KillPoint point)>;

    explicit TrialServer(const Run& run) {
        int ask[2], answer[2];
        if (pipe2(ask, O_CLOEXEC) != 0) return;
        if (pipe2(answer, O_CLOEXEC) != 0) {
            close(ask[0]);
            close(ask[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Gone with the test, whatever ends it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ask[1]);
            close(answer[0]);
            serve(run, ask[0], answer[1]);
        }
        close(ask[0]);
        close(answer[1]);
        if (pid_ < 0) {
            close(ask[1]);
            close(answer[0]);
            return;
        }
        ask_ = ask[1];
        answer_ = answer[0];
    }
    ~TrialServer() {
        if (ask_ >= 0) close(ask_);
        if (answer_ >= 0) close(answer_);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    TrialServer(const TrialServer&) = delete;
    TrialServer& operator=(const TrialServer&) = delete;

    // The wait status of the trial's child; -1 when the server could not run it.
    int operator()(const std::string& root, KillPoint point) const {
        const Request r{static_cast<std::uint32_t>(root.size()), point.killAt, point.delayUs};
        int status = -1;
        if (ask_ < 0 || !put(ask_, &r, sizeof r) || !put(ask_, root.data(), root.size()) ||
            !get(answer_, &status, sizeof status))
            return -1;
        return status;
    }

private:
    struct Request {
        std::uint32_t rootSize;
        int killAt;
        long delayUs;
    };

    // All `size` bytes through io(done) (a read or a write from byte `done` on), which may move
    // fewer at a time.
    template <class Io>
    static bool whole(const Io& io, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = io(done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    static bool put(int fd, const void* data, std::size_t size) {
        return whole([&](std::size_t done) { return write(fd, static_cast<const char*>(data) + done, size - done); },
                     size);
    }
    static bool get(int fd, void* data, std::size_t size) {
        return whole([&](std::size_t done) { return read(fd, static_cast<char*>(data) + done, size - done); }, size);
    }

    // Until the test closes its end: one trial per request.
    [[noreturn]] static void serve(const Run& run, int ask, int answer) {
        Request r{};
        while (get(ask, &r, sizeof r)) {
            std::string root(r.rootSize, '\0');
            if (!get(ask, root.data(), root.size())) break;
            const int status = run(root, {r.killAt, r.delayUs});
            if (!put(answer, &status, sizeof status)) break;
        }
        _exit(0);
    }

    pid_t pid_ = -1;
    int ask_ = -1, answer_ = -1;
};

}  // namespace killtrial
