#include "common/core/guarded_replace.h"

#include <sys/stat.h>

#include <optional>
#include <set>

#include "common/core/data_folders.h"
#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace common {

namespace {

constexpr const char* kMarkerExtension = ".unfinished";

// Flushes the file systems holding the data root and every item, which may lie elsewhere (an
// HR folder on another disk).
bool flushAll(const std::vector<GuardedItem>& items) {
    std::vector<std::string> places{rt::nativePath(rt::dataRoot())};
    for (const GuardedItem& item : items)
        for (const std::string* p : {&item.target, &item.kept})
            if (!p->empty()) places.push_back(rt::nativePath(rt::folderOf(*p)));
    // A flush covers a whole file system, and each costs a wait on the disk: once per device.
    std::set<dev_t> flushed;
    bool ok = true;
    for (const std::string& place : places) {
        struct stat st;
        if (::stat(place.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !flushed.insert(st.st_dev).second) continue;
        ok = rt::syncFileSystemOf(place) && ok;
    }
    return ok;
}

// One line per item: kind, whether it existed, target, kept copy, tab-separated.
// A commit record is one more line: "C", its table and work folder.
std::string markerText(const std::string& caption, const std::vector<GuardedItem>& items, const CommitRecord& commit) {
    std::string text = caption + "\n";
    if (!commit.table.empty()) text += "C\t1\t" + commit.table + "\t" + commit.workFolder + "\n";
    for (const GuardedItem& item : items)
        text += std::string(item.folder ? "D" : "F") + "\t" + (item.existed ? "1" : "0") + "\t" + item.target + "\t" +
                item.kept + "\n";
    return text;
}

bool readMarker(const std::string& marker, std::string& caption, std::vector<GuardedItem>& items,
                CommitRecord* commit = nullptr) {
    const auto bytes = rt::readAll(marker);
    if (!bytes) return false;
    std::vector<std::string> lines = splitItems(*bytes, "\n");
    if (lines.empty()) return false;
    caption = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string> parts = splitItems(lines[i], "\t");
        if (parts.size() != 4 || parts[2].empty()) return false;
        if (parts[0] == "C") {
            if (commit) *commit = {parts[2], parts[3]};
            continue;
        }
        items.push_back({parts[2], parts[3], parts[0] == "D", parts[1] == "1"});
    }
    return true;
}

bool putBackItem(const GuardedItem& item) {
    // Without its copy the target is left as it is: emptying it would lose the one half still there.
    if (item.existed && !(item.folder ? rt::isFolder(item.kept) : rt::exists(item.kept))) return false;
    if (item.folder) {
        if (rt::exists(item.target) && !rt::deleteFolderTree(item.target)) return false;
        return !item.existed || copyDirectory(item.kept, item.target);
    }
    if (!item.existed) return !rt::exists(item.target) || rt::deleteFile(item.target);
    return rt::copyFile(item.kept, item.target);
}

constexpr const char* kCommitField = "完成";

// Whether the job's transaction committed: its record is in the commit table. A table that was
// never made, or that a put-back already removed, holds none; one that cannot be read says nothing.
std::optional<bool> committed(const std::string& table) {
    if (!rt::exists(table)) return false;
    rt::TableSession s;
    if (!s.open(table, "")) return std::nullopt;
    const int records = s.recordCount();
    s.closeAll();
    if (records < 0) return std::nullopt;
    return records > 0;
}

}  // namespace

bool makeCommitTable(const std::string& table) {
    if (rt::exists(table) && !rt::deleteFile(table)) return false;
    rt::TableSession s;
    return s.createTable(table, {{kCommitField, rt::FieldKind::Text, 1}});
}

std::string replacementMarker(const std::string& job) { return rt::dataRoot() + "\\" + job + kMarkerExtension; }

bool markReplacementBegun(const std::string& marker, const std::string& caption,
                          const std::vector<GuardedItem>& items, const CommitRecord& commit) {
    // A kept copy still in the cache when the marker reaches the disk could be gone after a
    // power cut, and the marker would then put nothing back.
    for (const GuardedItem& item : items)
        if (item.existed && !rt::exists(item.kept)) return false;
    if (!flushAll(items)) return false;
    return rt::writeAll(marker, markerText(caption, items, commit)) &&
           rt::syncFileSystemOf(rt::nativePath(rt::folderOf(marker)));
}

bool clearReplacementMark(const std::string& marker) {
    std::string caption;
    std::vector<GuardedItem> items;
    readMarker(marker, caption, items);
    if (!flushAll(items)) return false;
    if (rt::exists(marker) && !rt::deleteFile(marker)) return false;
    return rt::syncFileSystemOf(rt::nativePath(rt::folderOf(marker)));
}

bool putBackItems(const std::vector<GuardedItem>& items) {
    bool ok = true;
    for (const GuardedItem& item : items) ok = putBackItem(item) && ok;
    return ok;
}

bool putBackUnfinished(const std::string& marker, std::string* caption) {
    if (!rt::exists(marker)) return true;
    std::string job;
    std::vector<GuardedItem> items;
    CommitRecord commit;
    // An unreadable marker is kept: removing it would give up the only pointer to the old data.
    if (!readMarker(marker, job, items, &commit)) return false;
    if (!commit.table.empty()) {
        const std::optional<bool> done = committed(commit.table);
        if (!done) return false;
        if (*done) {
            // The mark goes first: killed between the two, the folder is only a stray copy, while
            // without its commit table the job would be put back over its own committed tables.
            if (!clearReplacementMark(marker)) return false;
            if (!commit.workFolder.empty() && rt::exists(commit.workFolder)) rt::deleteFolderTree(commit.workFolder);
            return true;
        }
    }
    if (caption) *caption = job;
    // Killed again while putting back, the marker stays and the next start does it all again.
    if (!putBackItems(items)) return false;
    return clearReplacementMark(marker);
}

std::vector<std::string> putBackUnfinishedJobs() {
    std::vector<std::string> notices;
    for (const std::string& marker : rt::listFiles(rt::dataRoot(), std::string("*") + kMarkerExtension, false)) {
        std::string caption;
        const bool ok = putBackUnfinished(marker, &caption);
        // Carried forward, or a job that changed no data: there is nothing to say about the data.
        if (caption.empty()) continue;
        notices.push_back(ok ? putBackNotice(caption) : putBackFailedNotice(caption));
    }
    return notices;
}

std::string putBackNotice(const std::string& caption) {
    return "上次" + caption + "没有完成，数据已还原为" + caption + "之前的状态";
}

std::string putBackFailedNotice(const std::string& caption) {
    return "上次" + caption + "没有完成，数据未能还原为" + caption + "之前的状态，请先从备份恢复数据";
}

}  // namespace common
