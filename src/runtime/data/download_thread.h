#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

// What a worker reports; the window's timer reads a copy, so no widget is ever touched off the UI thread.
struct DownloadProgress {
    int64_t received = 0;
    int64_t total = 0;  // 0 while unknown
    std::string status;
    bool finished = false;
};

// The worker's view of its job: the stop flag to pass to HttpDownload and to check between steps,
// and a thread-safe place to report progress.
class DownloadContext {
public:
    virtual ~DownloadContext() = default;
    virtual const std::atomic<bool>& stopFlag() const = 0;
    bool stopRequested() const { return stopFlag().load(); }
    virtual void report(int64_t received, int64_t total, const std::string& status = {}) = 0;
};

// Background jobs for downloads. A stop is a request the worker honours at its next check; a thread is
// never killed, so it cannot die holding a lock or leave a half-written file behind.
class DownloadThread {
public:
    class Job;
    using Handle = std::shared_ptr<Job>;
    using Routine = std::function<void(DownloadContext& context, const std::string& arg)>;

    static Handle start(Routine routine, std::string arg);
    static void requestStop(const Handle& handle);
    // Waits up to `timeout` for the worker to end; true when it ended (and was joined).
    static bool join(const Handle& handle, std::chrono::milliseconds timeout);
    static bool isFinished(const Handle& handle);
    static DownloadProgress progress(const Handle& handle);
};

}  // namespace rt
