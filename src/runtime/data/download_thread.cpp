#include "runtime/data/download_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace rt {

class DownloadThread::Job : public DownloadContext {
public:
    ~Job() override {
        if (!thread_.joinable())
            return;
        // The worker holds the last reference when it ends after the window let go of its handle;
        // it cannot join itself, and nothing is left to wait for it.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }

    const std::atomic<bool>& stopFlag() const override { return stop_; }

    void report(int64_t received, int64_t total, const std::string& status) override {
        std::lock_guard lock(mutex_);
        state_.received = received;
        state_.total = total;
        if (!status.empty())
            state_.status = status;
    }

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    DownloadProgress state_;
    std::thread thread_;
};

DownloadThread::Handle DownloadThread::start(Routine routine, std::string arg) {
    auto job = std::make_shared<Job>();
    std::lock_guard lock(job->mutex_);  // the thread must be stored before the worker can finish
    job->thread_ = std::thread([job, routine = std::move(routine), arg = std::move(arg)]() mutable {
        {
            std::lock_guard wait(job->mutex_);
        }
        if (routine) {
            try {
                routine(*job, arg);
            } catch (...) {
                // A worker's failure ends the job; it must not end the program.
            }
        }
        {
            std::lock_guard done(job->mutex_);
            job->state_.finished = true;
        }
        job->done_.notify_all();
    });
    return job;
}

void DownloadThread::requestStop(const Handle& handle) {
    if (handle)
        handle->stop_.store(true);
}

bool DownloadThread::join(const Handle& handle, std::chrono::milliseconds timeout) {
    if (!handle)
        return true;
    {
        std::unique_lock lock(handle->mutex_);
        if (!handle->done_.wait_for(lock, timeout, [&] { return handle->state_.finished; }))
            return false;
    }
    if (handle->thread_.joinable() && handle->thread_.get_id() != std::this_thread::get_id())
        handle->thread_.join();
    return true;
}

bool DownloadThread::isFinished(const Handle& handle) {
    if (!handle)
        return true;
    std::lock_guard lock(handle->mutex_);
    return handle->state_.finished;
}

DownloadProgress DownloadThread::progress(const Handle& handle) {
    if (!handle)
        return {};
    std::lock_guard lock(handle->mutex_);
    return handle->state_;
}

}  // namespace rt
