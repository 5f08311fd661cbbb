#include "common/core/guarded_tables.h"

#include "common/core/guarded_replace.h"
#include "runtime/data/file_ops.h"

namespace common {

namespace {

// A replacement without a memo file leaves the target's as it is, as a table copy does.
bool putMemoInPlace(const std::string& from, const std::string& target) {
    return !rt::exists(from) || rt::copyFile(from, target);
}

bool emptyFolder(const std::string& folder) {
    return (!rt::exists(folder) || rt::deleteFolderTree(folder)) && rt::createFolder(folder);
}

}  // namespace

ReplacementOutcome replaceTablesGuarded(const GuardedTableJob& job) {
    const std::string marker = replacementMarker(job.job);
    // The kept copies of a killed run are the only whole old files: never written over.
    if (rt::exists(marker)) return ReplacementOutcome::NotBegun;
    std::vector<GuardedItem> items;
    for (const TableReplacement& t : job.tables) {
        items.push_back({t.target, t.kept, false, rt::exists(t.target)});
        const std::string memo = rt::memoCompanion(t.target);
        items.push_back({memo, rt::memoCompanion(t.kept), false, rt::exists(memo)});
    }
    if (!job.workFolder.empty()) items.push_back({job.workFolder, "", true, false});
    {
        // No flush per copy: marking the job begun flushes them all at once, and nothing of
        // them counts before that.
        rt::DeferredFlush deferred;
        for (const GuardedItem& item : items)
            if (!item.folder && item.existed && !rt::copyFile(item.target, item.kept)) return ReplacementOutcome::NotBegun;
    }
    if (!job.workFolder.empty() && !emptyFolder(job.workFolder)) return ReplacementOutcome::PutBack;
    if (!markReplacementBegun(marker, job.caption, items)) return ReplacementOutcome::NotBegun;

    bool ok = true;
    {
        // What is built and put in place is flushed once, when the mark is cleared; a power cut
        // before that puts the kept copies back.
        rt::DeferredFlush deferred;
        if (ok && job.build) ok = job.build();
        for (const TableReplacement& t : job.tables) ok = ok && (t.replacement.empty() || rt::exists(t.replacement));
        for (const TableReplacement& t : job.tables)
            ok = ok && (t.replacement.empty() || (rt::copyFile(t.replacement, t.target) &&
                                                  putMemoInPlace(rt::memoCompanion(t.replacement), rt::memoCompanion(t.target))));
    }
    if (ok && clearReplacementMark(marker)) {
        // Only the kept copies stay; the new files are in place.
        if (!job.workFolder.empty()) rt::deleteFolderTree(job.workFolder);
        return ReplacementOutcome::Done;
    }
    // Left marked when even that fails: the next start puts them back.
    if (putBackItems(items) && clearReplacementMark(marker)) return ReplacementOutcome::PutBack;
    return ReplacementOutcome::LeftMarked;
}

}  // namespace common
