#pragma once

#include <mutex>

namespace rt {

// A lock shared by a window and its worker thread. Re-entrant on the owning thread, so a routine that
// holds it may call another that takes it again. Prefer Guard: it leaves on every path out of a scope,
// so a stopped worker can never leave the section held.
class CriticalSection {
public:
    void enter() { mutex_.lock(); }
    bool tryEnter() { return mutex_.try_lock(); }
    void leave() { mutex_.unlock(); }

    class Guard {
    public:
        explicit Guard(CriticalSection& section) : section_(section) { section_.enter(); }
        ~Guard() { section_.leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CriticalSection& section_;
    };

private:
    std::recursive_mutex mutex_;
};

}  // namespace rt
