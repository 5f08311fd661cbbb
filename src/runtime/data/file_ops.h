#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every operation takes program paths (see paths.h) and converts them with nativePath.
namespace rt {

bool exists(const std::string& path);
bool isFolder(const std::string& path);
// Creates the folder and its missing parents, each readable, writable and searchable by its owner
// only (0700) whatever the umask: a data folder others could write lets them delete or replace
// any file in it, however its own mode guards it. Folders already there keep their mode.
bool createFolder(const std::string& path);
// The same for a native path, on any thread.
bool createNativeFolders(const std::string& nativeFolder);
// Brings the folder (a native path) and every folder below it that its owner may change to 0700,
// for a data folder made before folders were made so or by hand; links inside it are not
// followed. Returns how many folders it changed.
int makeFoldersOwnerOnly(const std::string& nativeFolder);
// Overwrites; missing src -> false, dst untouched. A table's journal or WAL is never copied as such:
// its table is settled (settleTableFile), and a companion that is gone then counts as copied.
bool copyFile(const std::string& src, const std::string& dst);
bool renameFile(const std::string& from, const std::string& to);  // fails when target exists
bool deleteFile(const std::string& path);
bool deleteFolderTree(const std::string& path);
std::optional<std::string> readAll(const std::string& path);      // bytes
bool writeAll(const std::string& path, std::string_view bytes);   // create or replace, atomically
bool appendText(const std::string& path, std::string_view line);  // adds line + "\r\n"
// Every byte of the open file `in`, from its offset on, written to the open file `out`; false
// when a read or a write fails.
bool copyOpenFile(int in, int out);

// Files (never folders) whose names match any of the '|'-separated DOS wildcards, sorted by name.
// Results are native paths; with subfolders the walk descends into every folder.
std::vector<std::string> listFiles(const std::string& folder, const std::string& patterns, bool subfolders);
bool wildcardMatch(std::string_view pattern, std::string_view name);  // DOS rules, ASCII case-insensitive
bool copyDirectory(const std::string& src, const std::string& dst);   // recursive merge; false on any failure
// The memo file beside a table file: "x.edb" -> "x.edt", "Y.EDB" -> "Y.EDT".
std::string memoCompanion(const std::string& edb);
bool copyTableFiles(const std::string& srcEdb, const std::string& dstEdb);  // .edb plus .edt when present
// True when dstEdb already holds srcEdb's bytes, and its .edt the source's when the source has
// one, so that copyTableFiles would change nothing. A file with a journal or WAL beside it (a
// commit not yet settled into it) never matches.
bool tableFilesMatch(const std::string& srcEdb, const std::string& dstEdb);

// A table file whose writer died in the middle of a commit has a hot "-journal" beside it, and its
// own bytes are half old, half new until SQLite plays that journal back; one that a tool left in
// WAL mode may keep commits in its "-wal" only. settleTableFile opens the file (native path)
// through SQLite and reads it, which plays a journal back, and closes it, which folds a WAL into
// the file. True when there is no such companion or the file read; false when one is there and
// the file could not be read (busy in another program's commit, or read-only), so a copy taken now
// would not be consistent. Every copy, move and archive of a file settles it first, and every
// replacement settles the file it replaces, whose old journal would otherwise be played into the
// new content.
bool settleTableFile(const std::string& nativePath);
// "x.edb-journal", "x.edb-wal", "x.edb-shm": never copied on their own (see copyFile).
bool isTableCompanion(std::string_view path);

// Long folder copies call this once per folder so a window layer can keep its event loop running.
void setFolderProgressHook(std::function<void()> hook);

// While one is alive on a thread, every file that thread copies (copyFile, and each file of
// copyDirectory or of a folder copy built on copyFile) is reported to it once the copy succeeded,
// with the program path or native path of its target. Scopes nest; the inner one is told.
class FileCopyProgress {
public:
    explicit FileCopyProgress(std::function<void(const std::string& target)> perFile);
    ~FileCopyProgress();
    FileCopyProgress(const FileCopyProgress&) = delete;
    FileCopyProgress& operator=(const FileCopyProgress&) = delete;

private:
    std::function<void(const std::string&)> perFile_;
    const std::function<void(const std::string&)>* outer_;
};

// Table files can be open while a file operation replaces or deletes them. The table layer installs a
// watcher; file operations call it with native paths, on the UI thread only (an archive unpacked by a
// worker thread replaces files without it).
class FileWatcher {
public:
    virtual ~FileWatcher() = default;
    virtual bool beforeReplace(const std::string& nativePath) = 0;  // false: refused (file in a running transaction)
    virtual void afterReplace(const std::string& nativePath) = 0;   // reopen handles on the new file
    virtual void beforeDelete(const std::string& nativePath) = 0;   // close tables on that file
    // Asked before a delete or a rename away from the path; false refuses it (file in a running transaction).
    virtual bool mayDelete(const std::string& nativePath) { (void)nativePath; return true; }
};
void setFileWatcher(FileWatcher* watcher);

// Moves a finished temporary file (native path, same file system) over the program path `dst`, with the
// watcher told before and after. The temp file is removed on failure. Used by writers that build a file
// in place before publishing it (archives, settings files).
// With flushFirst false the caller syncs later (see syncFileSystemOf), which keeps bulk writers such as
// archive extraction from paying one disk flush per file.
bool replaceFileWith(const std::string& tempNativePath, const std::string& dst, bool flushFirst = true);

// Flushes everything written to the file system holding the native path `nativePath`; false when
// the path cannot be opened or the flush failed.
bool syncFileSystemOf(const std::string& nativePath);

// While one is alive, file writes, file copies and table commits of this process skip their own
// flush to disk; finish() then flushes the file system of a folder once. For a long set-up whose
// result only counts once a marker file is written after finish(): a crash before it loses
// nothing that the set-up, run again, would not write anew. Every table opened inside the scope
// must be closed before it ends, as its commits would otherwise stay unflushed.
class DeferredFlush {
public:
    DeferredFlush();
    ~DeferredFlush();
    DeferredFlush(const DeferredFlush&) = delete;
    DeferredFlush& operator=(const DeferredFlush&) = delete;
    // Ends the scope and flushes the file system holding `folder` (a program path); false when
    // the flush failed.
    bool finish(const std::string& folder);

private:
    bool active_ = true;
};
bool flushDeferred();

// A new, empty temporary file next to the native path `nativeTarget`; "" when the folder is missing.
std::string makeTempFileNear(const std::string& nativeTarget);

// Whether a file name is one of the temporary files this layer writes beside a target before
// publishing it: ".name.tmpXXXXXX" (a file), ".name.tmpXXXXXX.YYYYYY" (the one libzip writes an
// archive into beside ours) or ".name.tmp<pid>_<n>" (a table).
bool isStrayTempName(std::string_view name);
// Removes the temporary files below `folder` (a native path), down to the depth the data
// folders reach, that a writer killed before it published them left behind. Only for the
// program's start, while no writer of its own runs.
// Returns how many it removed.
int removeStrayTempFiles(const std::string& folder);
// Removes the temporary files of one file (a program path) that a writer killed before it
// published them left beside it (".name.tmpXXXXXX" and ".name.tmpXXXXXX.YYYYYY"), for a file
// outside the data folders that only one job writes, before that job writes it again. Returns
// how many it removed.
int removeStrayTempFilesOf(const std::string& target);

// Replaces the file (a native path) whole, through a temporary file beside it, readable by its
// owner only, with no flush and no watcher: for the small marker files beside a table.
bool writeOwnerOnly(const std::string& nativePath, std::string_view bytes);
// Makes a new empty file (a native path), readable and writable by its owner only whatever the
// umask, in place of any file of that name: for a file another library then fills, which would
// create it with the umask's mode.
bool createOwnerOnlyFile(const std::string& nativePath);

}  // namespace rt
