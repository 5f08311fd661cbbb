#pragma once
// The share of a long job done, told to a window as a percentage: the job runs in stretches of
// the bar (copying, packing, unpacking), each measured in its own steps (files or entries).

#include <cstdint>

#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/zip_archive.h"

namespace maintenance {

class ProgressMeter {
public:
    explicit ProgressMeter(Progress progress) : progress_(std::move(progress)) {}

    // The next stretch, from `from` to `to` percent, over `steps` steps (0 when not known yet).
    void stretch(int from, int to, uint64_t steps) {
        from_ = from;
        to_ = to;
        steps_ = steps;
        done_ = 0;
        tell();
    }
    // One step of the stretch is done (a step beyond the count keeps the bar at the stretch's end).
    void step() {
        ++done_;
        tell();
    }
    // done out of total steps of the stretch.
    void at(uint64_t done, uint64_t total) {
        done_ = done;
        steps_ = total;
        tell();
    }
    // at() for an archive's entries.
    rt::ZipArchive::Progress entries() {
        if (!progress_) return {};
        return [this](uint64_t done, uint64_t total) { at(done, total); };
    }
    void finish() {
        if (progress_) progress_(100);
    }
    // Tells the bar where it stands again, without moving it: for long steps that are no files
    // of their own.
    void keepAlive() { tell(); }

private:
    void tell() {
        if (!progress_) return;
        const uint64_t done = steps_ == 0 ? 0 : (done_ < steps_ ? done_ : steps_);
        const int percent = steps_ == 0 ? from_ : from_ + static_cast<int>((to_ - from_) * done / steps_);
        progress_(percent);
    }

    Progress progress_;
    int from_ = 0, to_ = 100;
    uint64_t steps_ = 0, done_ = 0;
};

// Deletes a work folder file by file, so a window stays alive while thousands of files go.
inline bool removeWorkFolder(const std::string& folder, ProgressMeter& meter) {
    if (!rt::exists(folder)) return true;
    int n = 0;
    for (const auto& file : rt::listFiles(folder, "*", true)) {
        rt::deleteFile(file);
        if (++n % 32 == 0) meter.keepAlive();
    }
    return rt::deleteFolderTree(folder);
}

}  // namespace maintenance
