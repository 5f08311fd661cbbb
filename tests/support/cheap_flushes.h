#pragma once
// A kill trial stops its writer with SIGKILL: what the writer wrote stays in the page cache and
// the next start reads it whether or not it reached the disk, so a flush to disk changes nothing
// such a trial can see. It only makes the trial wait on the disk, and a flush of a whole file
// system waits for whatever the other tests of a busy machine wrote too. A test binary that
// includes this header has the C library's flush calls (the program's own and SQLite's) come
// here; while a SkippedFlushes is alive, in this process and the children it forks meanwhile,
// they return at once as done. The first batch of each job keeps real flushes, so the program runs there as
// it does for users.
//
// Every call is counted as well, skipped or not: flushCalls() is how many flushes to disk the
// process has asked for, which a test of a long write can hold to a fixed number without timing it.

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace cheapflush {

// The calls of fsync, fdatasync and syncfs so far, in this process.
inline std::atomic<long>& flushCalls() {
    static std::atomic<long> calls{0};
    return calls;
}

inline bool& skipping() {
    static bool on = false;
    return on;
}

// While one made with `skip` is alive, flushes return at once.
class SkippedFlushes {
public:
    explicit SkippedFlushes(bool skip) : was_(skipping()) { skipping() = skip || was_; }
    ~SkippedFlushes() { skipping() = was_; }
    SkippedFlushes(const SkippedFlushes&) = delete;
    SkippedFlushes& operator=(const SkippedFlushes&) = delete;

private:
    bool was_;
};

}  // namespace cheapflush

// Weak, so that each source of a binary may include the header.
extern "C" __attribute__((weak)) int fsync(int fd) {
    ++cheapflush::flushCalls();
    return cheapflush::skipping() ? 0 : static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" __attribute__((weak)) int fdatasync(int fd) {
    ++cheapflush::flushCalls();
    return cheapflush::skipping() ? 0 : static_cast<int>(syscall(SYS_fdatasync, fd));
}

extern "C" __attribute__((weak)) int syncfs(int fd) noexcept {
    ++cheapflush::flushCalls();
    return cheapflush::skipping() ? 0 : static_cast<int>(syscall(SYS_syncfs, fd));
}
