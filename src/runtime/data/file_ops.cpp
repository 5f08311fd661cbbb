#include "runtime/data/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "runtime/data/dir_listing.h"
#include "runtime/data/paths.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

// Every file this layer writes is readable and writable by its owner only, and every folder it
// makes is its owner's alone: that is what protects the shop's data, whatever the umask.
constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kOwnerOnlyFolderMode = 0700;

std::atomic<FileWatcher*> watcher{nullptr};
std::mutex hookMutex;
std::function<void()> folderHook;

bool lstatOf(const std::string& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0; }

bool isRegular(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parentOf(const std::string& nativeP) {
    auto slash = nativeP.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return nativeP.substr(0, slash);
}

std::string leafOf(const std::string& p) {
    auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool writeFully(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the bytes of `src` into the open descriptor; finishTemp then flushes them to disk so the
// rename that publishes the file can never expose an empty or partial one after a power cut.
bool copyInto(const std::string& src, int outFd) {
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const bool ok = copyOpenFile(in, outFd);
    ::close(in);
    return ok;
}

bool finishTemp(int fd, const std::string& temp, const std::string& modeFrom) {
    // The file is its owner's alone, as mkostemp made it; a file it replaces keeps only whether
    // its owner may write it.
    struct stat st;
    if (!modeFrom.empty() && ::stat(modeFrom.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & kOwnerOnlyMode);
    bool ok = flushDeferred() || ::fdatasync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// The files SQLite keeps beside a database: a rollback journal, or a WAL and its index.
constexpr std::string_view kCompanions[] = {"-journal", "-wal", "-shm"};

// The length of the companion suffix `p` ends with, 0 for none.
size_t companionSuffix(std::string_view p) {
    for (std::string_view c : kCompanions)
        if (p.size() > c.size() && p.substr(p.size() - c.size()) == c)
            return c.size();
    return 0;
}

bool hasCompanion(const std::string& native) {
    struct stat st;
    for (std::string_view c : kCompanions)
        if (::lstat((native + std::string(c)).c_str(), &st) == 0)
            return true;
    return false;
}

// Before a file is put in place of `dst`: a journal or WAL left beside it belongs to the old
// content and would be played into the new one. The old file is settled first; companions
// without their file are left over from a crash and go.
bool clearCompanionsOf(const std::string& dst) {
    if (!hasCompanion(dst))
        return true;
    struct stat st;
    if (lstatOf(dst, st))
        return settleTableFile(dst);
    bool ok = true;
    for (std::string_view c : kCompanions)
        ok = (::unlink((dst + std::string(c)).c_str()) == 0 || errno == ENOENT) && ok;
    return ok;
}

// Publishes a finished temp file at `dst` (native). The watcher lets the table layer close handles
// on the old file first and reopen them on the new one; a refusal leaves everything as it was.
bool publish(const std::string& temp, const std::string& dst) {
    // Open tables live on the UI thread; a worker (unpacking a downloaded package) must not reach into
    // them, so it writes without telling the watcher.
    FileWatcher* w = isUiThread() ? watcher.load() : nullptr;
    if (w && !w->beforeReplace(dst)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!clearCompanionsOf(dst)) {
        ::unlink(temp.c_str());
        if (w)
            w->afterReplace(dst);
        return false;
    }
    bool ok = ::rename(temp.c_str(), dst.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    if (w)
        w->afterReplace(dst);
    return ok;
}

int openTempNear(const std::string& nativeTarget, std::string& tempOut) {
    std::string pattern = parentOf(nativeTarget) + "/." + leafOf(nativeTarget) + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    tempOut.assign(name.data());
    return fd;
}

// Replaces `target` (native) with what fill(fd) writes, through a temporary file beside it, so
// a failed write never leaves half a file in the target's place. The new file takes the
// permission bits of `modeFrom` when that names a file.
template <class Fill>
bool replaceThroughTemp(const std::string& target, const std::string& modeFrom, Fill fill) {
    std::string temp;
    int fd = openTempNear(target, temp);
    if (fd < 0)
        return false;
    if (!fill(fd)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (!finishTemp(fd, temp, modeFrom))
        return false;
    return publish(temp, target);
}

thread_local const std::function<void(const std::string&)>* currentCopyProgress = nullptr;

void reportFileCopied(const std::string& target) {
    if (currentCopyProgress && *currentCopyProgress)
        (*currentCopyProgress)(target);
}

void runFolderHook() {
    std::function<void()> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = folderHook;
    }
    if (hook)
        hook();
}

std::string asciiLowerCopy(std::string_view s) { return asciiLower(s); }

std::vector<std::string> splitPatterns(const std::string& patterns) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t bar = patterns.find('|', start);
        if (bar == std::string::npos)
            bar = patterns.size();
        std::string p = patterns.substr(start, bar - start);
        size_t b = p.find_first_not_of(" \t");
        size_t e = p.find_last_not_of(" \t");
        if (b != std::string::npos)
            out.push_back(p.substr(b, e - b + 1));
        start = bar + 1;
    }
    return out;
}

// Code points of a UTF-8 text with ASCII letters folded; '?' must match one character, not one byte.
// Bytes that do not form valid UTF-8 count as one character each.
std::vector<uint32_t> foldedCodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) == 0x80;
        if (!valid) {
            out.push_back(0x110000u + c);  // outside Unicode, so it only matches itself or a wildcard
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        if (cp >= 'A' && cp <= 'Z')
            cp += 'a' - 'A';
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool matchCodePoints(const std::vector<uint32_t>& p, const std::vector<uint32_t>& n) {
    // memo[i][j]: 0 unknown, 1 match, 2 no match, for pattern from i and name from j.
    const size_t pw = p.size() + 1, nw = n.size() + 1;
    std::vector<uint8_t> memo(pw * nw, 0);
    // A '?' may match nothing when only more '?'s stand between it and the next '.' or the end.
    std::vector<bool> optionalQ(p.size(), false);
    for (size_t i = p.size(); i-- > 0;) {
        if (p[i] != '?')
            continue;
        size_t k = i + 1;
        while (k < p.size() && p[k] == '?')
            ++k;
        optionalQ[i] = (k == p.size() || p[k] == '.');
    }
    std::function<bool(size_t, size_t)> go = [&](size_t i, size_t j) -> bool {
        uint8_t& m = memo[i * nw + j];
        if (m)
            return m == 1;
        bool r;
        if (i == p.size()) {
            r = (j == n.size());
        } else if (p[i] == '*') {
            r = go(i + 1, j) || (j < n.size() && go(i, j + 1));
        } else if (p[i] == '?') {
            r = (j < n.size() && go(i + 1, j + 1)) || (optionalQ[i] && go(i + 1, j));
        } else {
            r = j < n.size() && n[j] == p[i] && go(i + 1, j + 1);
        }
        m = r ? 1 : 2;
        return r;
    };
    return go(0, 0);
}

void collectFiles(const std::string& folder, const std::vector<std::vector<uint32_t>>& patterns,
                  bool subfolders, std::vector<std::string>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> folders;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name(e->d_name);
        if (name == "." || name == "..")
            continue;
        std::string full = folder + "/" + std::string(name);
        bool dirEntry, fileEntry;
        if (e->d_type == DT_DIR) {
            dirEntry = true;
            fileEntry = false;
        } else if (e->d_type == DT_REG) {
            dirEntry = false;
            fileEntry = true;
        } else {
            struct stat st;
            bool ok = ::stat(full.c_str(), &st) == 0;
            dirEntry = ok && S_ISDIR(st.st_mode) && e->d_type != DT_LNK;
            fileEntry = ok && S_ISREG(st.st_mode);
        }
        if (dirEntry) {
            if (subfolders)
                folders.push_back(full);
            continue;
        }
        if (!fileEntry)
            continue;
        auto folded = foldedCodePoints(name);
        bool noDot = std::find(folded.begin(), folded.end(), uint32_t('.')) == folded.end();
        auto dotted = folded;
        dotted.push_back('.');
        for (const auto& p : patterns) {
            if (matchCodePoints(p, folded) || (noDot && matchCodePoints(p, dotted))) {
                out.push_back(full);
                break;
            }
        }
    }
    ::closedir(dir);
    for (const auto& f : folders)
        collectFiles(f, patterns, true, out);
}

// Every regular file and folder below `root`, folders before their contents; symlinked folders are
// not entered so a link loop cannot make a copy run forever.
void walkTree(const std::string& root, const std::string& rel, std::vector<std::pair<std::string, bool>>& out) {
    for (const auto& name : detail::sortedEntryNames(rel.empty() ? root : root + "/" + rel)) {
        std::string r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (!lstatOf(root + "/" + r, st))
            continue;
        if (S_ISDIR(st.st_mode)) {
            out.emplace_back(r, true);
            walkTree(root, r, out);
        } else if (S_ISREG(st.st_mode) || (S_ISLNK(st.st_mode) && isRegular(root + "/" + r))) {
            out.emplace_back(r, false);
        }
    }
}

bool copyNative(const std::string& src, const std::string& dst) {
    if (size_t n = companionSuffix(src)) {
        // A journal copied on its own would be played into whatever table lies beside the copy.
        // Its table is settled instead, which leaves nothing to copy unless a writer is live.
        std::string table = src.substr(0, src.size() - n);
        if (isRegular(table) && !settleTableFile(table))
            return false;
        struct stat st;
        if (!lstatOf(src, st))
            return true;
    }
    if (!isRegular(src) || isDir(dst))
        return false;
    if (src == dst)
        return true;
    if (!settleTableFile(src))
        return false;
    // A new copy is the owner's alone, whatever the source's mode (a template folder installed
    // readable by all, or read-only).
    return replaceThroughTemp(dst, isRegular(dst) ? dst : std::string(), [&](int fd) { return copyInto(src, fd); });
}

}  // namespace

bool copyOpenFile(int in, int out) {
    // In the kernel where the file systems allow it, else through a buffer.
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!writeFully(out, std::string_view(buf, static_cast<size_t>(n))))
            return false;
    }
}

// "x.edb" -> "x.edt", keeping the case of the extension so "Y.EDB" pairs with "Y.EDT".
std::string memoCompanion(const std::string& edb) {
    if (edb.size() >= 4 && asciiLowerCopy(edb.substr(edb.size() - 4)) == ".edb") {
        std::string out = edb;
        out.back() = (out.back() == 'B') ? 'T' : 't';
        return out;
    }
    return edb + ".edt";
}

bool isTableCompanion(std::string_view path) { return companionSuffix(path) > 0; }

bool settleTableFile(const std::string& nativePath) {
    if (!hasCompanion(nativePath))
        return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        // The first read takes SQLite's shared lock, which is where it plays a hot journal back
        // (or reads a WAL); the last connection to close folds a WAL into the file.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    // A file that is no database at all has no journal of SQLite's to play back.
    return rc == SQLITE_OK || rc == SQLITE_NOTADB;
}

void setFileWatcher(FileWatcher* w) { watcher.store(w); }

FileCopyProgress::FileCopyProgress(std::function<void(const std::string& target)> perFile)
    : perFile_(std::move(perFile)), outer_(currentCopyProgress) {
    currentCopyProgress = &perFile_;
}

FileCopyProgress::~FileCopyProgress() { currentCopyProgress = outer_; }

void setFolderProgressHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex);
    folderHook = std::move(hook);
}

bool exists(const std::string& path) {
    assertUiThread();
    struct stat st;
    return ::stat(nativePath(path).c_str(), &st) == 0;
}

bool isFolder(const std::string& path) {
    assertUiThread();
    return isDir(nativePath(path));
}

bool createNativeFolders(const std::string& nativeFolder) {
    std::string target = nativeFolder;
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (target.empty())
        return false;
    // The missing folders, the deepest first; whatever stands at a name already (a folder or not)
    // is left as it is.
    std::vector<std::string> missing;
    struct stat st;
    for (std::string at = target; at != "/" && !lstatOf(at, st); at = parentOf(at))
        missing.push_back(at);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), kOwnerOnlyFolderMode) == 0) {
            // mkdir's mode passes through the umask, which may take the owner's own bits away.
            if (::chmod(it->c_str(), kOwnerOnlyFolderMode) != 0)
                return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return isDir(target);
}

bool createFolder(const std::string& path) {
    assertUiThread();
    return createNativeFolders(nativePath(path));
}

int makeFoldersOwnerOnly(const std::string& nativeFolder) {
    int changed = 0;
    std::vector<std::string> pending{nativeFolder};
    while (!pending.empty()) {
        const std::string at = std::move(pending.back());
        pending.pop_back();
        // The folder itself may be reached through a link; a link inside it leads out of the
        // data and is not followed.
        struct stat st;
        const bool isRoot = at == nativeFolder;
        if ((isRoot ? ::stat(at.c_str(), &st) : ::lstat(at.c_str(), &st)) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if ((st.st_mode & 07777) != kOwnerOnlyFolderMode && st.st_uid == ::geteuid() &&
            ::chmod(at.c_str(), kOwnerOnlyFolderMode) == 0)
            ++changed;
        DIR* dir = ::opendir(at.c_str());
        if (!dir)
            continue;
        while (dirent* e = ::readdir(dir)) {
            const std::string_view name(e->d_name);
            if (name != "." && name != ".." && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN))
                pending.push_back(at + "/" + std::string(name));
        }
        ::closedir(dir);
    }
    return changed;
}

bool copyFile(const std::string& src, const std::string& dst) {
    assertUiThread();
    const bool ok = copyNative(nativePath(src), nativePath(dst));
    if (ok)
        reportFileCopied(dst);
    return ok;
}

bool renameFile(const std::string& from, const std::string& to) {
    assertUiThread();
    std::string a = nativePath(from);
    std::string b = nativePath(to);
    struct stat st;
    if (!lstatOf(a, st))
        return false;
    const bool caseOnly = (a == b);
    if (caseOnly) {
        // A rename that only changes letter case resolves onto the file itself; give it the new spelling.
        std::string spelled = to;
        std::replace(spelled.begin(), spelled.end(), '\\', '/');
        b = parentOf(a) + "/" + leafOf(spelled);
        if (b == a)
            return true;
    } else if (struct stat existing; lstatOf(b, existing)) {
        return false;
    }
    FileWatcher* w = watcher.load();
    if (w && !w->mayDelete(a))
        return false;
    // A table moves settled, or its journal would stay behind under the old name.
    if (S_ISREG(st.st_mode) && !settleTableFile(a))
        return false;
    if (!caseOnly && !clearCompanionsOf(b))
        return false;
    if (w && !w->beforeReplace(b))
        return false;
    if (w)
        w->beforeDelete(a);
    // RENAME_NOREPLACE keeps the "target exists" refusal race-free; a case-only rename replaces nothing.
    int rc = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), caseOnly ? 0 : RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL)
        rc = ::rename(a.c_str(), b.c_str());
    if (w)
        w->afterReplace(b);
    return rc == 0;
}

bool deleteFile(const std::string& path) {
    assertUiThread();
    std::string target = nativePath(path);
    struct stat st;
    if (!lstatOf(target, st) || S_ISDIR(st.st_mode))
        return false;
    FileWatcher* w = watcher.load();
    if (w && !w->mayDelete(target))
        return false;
    if (w)
        w->beforeDelete(target);
    return ::unlink(target.c_str()) == 0;
}

bool deleteFolderTree(const std::string& path) {
    assertUiThread();
    if (path.empty())
        return false;  // an unset folder variable must never mean "the data root"
    std::string target = nativePath(path);
    std::string root = nativePath(dataRoot());
    if (target == "/" || root == target || root.rfind(target + "/", 0) == 0)
        return false;
    struct stat st;
    if (!lstatOf(target, st) || !S_ISDIR(st.st_mode))
        return false;
    FileWatcher* w = watcher.load();
    std::vector<std::pair<std::string, bool>> entries;
    walkTree(target, "", entries);
    if (w) {
        for (const auto& [rel, folder] : entries)
            if (!folder && !w->mayDelete(target + "/" + rel))
                return false;
        for (const auto& [rel, folder] : entries)
            if (!folder)
                w->beforeDelete(target + "/" + rel);
    }
    std::error_code ec;
    fs::remove_all(target, ec);
    return !ec && !lstatOf(target, st);
}

std::optional<std::string> readAll(const std::string& path) {
    assertUiThread();
    std::string target = nativePath(path);
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool writeAll(const std::string& path, std::string_view bytes) {
    assertUiThread();
    std::string target = nativePath(path);
    if (isDir(target))
        return false;
    return replaceThroughTemp(target, isRegular(target) ? target : std::string(),
                              [&](int fd) { return writeFully(fd, bytes); });
}

bool appendText(const std::string& path, std::string_view line) {
    assertUiThread();
    std::string target = nativePath(path);
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::string data(line);
    data += "\r\n";
    bool ok = writeFully(fd, data);
    ok = (::close(fd) == 0) && ok;
    return ok;
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& patterns, bool subfolders) {
    assertUiThread();
    std::vector<std::vector<uint32_t>> compiled;
    for (const auto& p : splitPatterns(patterns))
        compiled.push_back(foldedCodePoints(p));
    std::vector<std::string> out;
    if (compiled.empty())
        return out;
    collectFiles(nativePath(folder), compiled, subfolders, out);
    std::sort(out.begin(), out.end());
    return out;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    auto p = foldedCodePoints(pattern);
    auto n = foldedCodePoints(name);
    if (matchCodePoints(p, n))
        return true;
    // A name without an extension also matches as "name.", which is how "*." and "*.?" select it.
    if (std::find(n.begin(), n.end(), uint32_t('.')) != n.end())
        return false;
    n.push_back('.');
    return matchCodePoints(p, n);
}

bool copyDirectory(const std::string& src, const std::string& dst) {
    assertUiThread();
    std::string from = nativePath(src);
    std::string to = nativePath(dst);
    if (!isDir(from))
        return false;
    // The whole list is taken first, so copying a folder into its own subfolder ends.
    std::vector<std::pair<std::string, bool>> entries;
    walkTree(from, "", entries);
    bool ok = createNativeFolders(to);
    runFolderHook();
    for (const auto& [rel, folder] : entries) {
        std::string target = nativePath(to + "/" + rel);
        if (folder) {
            ok = createNativeFolders(target) && ok;
            runFolderHook();
        } else {
            const bool copied = copyNative(from + "/" + rel, target);
            if (copied)
                reportFileCopied(target);
            ok = copied && ok;
        }
    }
    return ok;
}

bool copyTableFiles(const std::string& srcEdb, const std::string& dstEdb) {
    assertUiThread();
    if (!copyFile(srcEdb, dstEdb))
        return false;
    std::string srcMemo = nativePath(memoCompanion(srcEdb));
    if (!isRegular(srcMemo))
        return true;
    return copyNative(srcMemo, nativePath(memoCompanion(dstEdb)));
}

namespace {

// True when both native files exist and hold the same bytes.
bool sameBytes(const std::string& a, const std::string& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = fa < 0 ? -1 : ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat sa, sb;
    bool same = fb >= 0 && ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) &&
                S_ISREG(sb.st_mode) && sa.st_size == sb.st_size;
    std::vector<char> bufA(64 * 1024), bufB(bufA.size());
    while (same) {
        const ssize_t n = ::read(fa, bufA.data(), bufA.size());
        if (n <= 0) {
            same = n == 0 && ::read(fb, bufB.data(), 1) == 0;
            break;
        }
        ssize_t got = 0;
        while (got < n) {
            const ssize_t m = ::read(fb, bufB.data() + got, static_cast<size_t>(n - got));
            if (m <= 0)
                break;
            got += m;
        }
        same = got == n && std::memcmp(bufA.data(), bufB.data(), static_cast<size_t>(n)) == 0;
    }
    if (fb >= 0)
        ::close(fb);
    if (fa >= 0)
        ::close(fa);
    return same;
}

}  // namespace

bool tableFilesMatch(const std::string& srcEdb, const std::string& dstEdb) {
    assertUiThread();
    const std::string src = nativePath(srcEdb), dst = nativePath(dstEdb);
    if (hasCompanion(src) || hasCompanion(dst) || !sameBytes(src, dst))
        return false;
    const std::string srcMemo = nativePath(memoCompanion(srcEdb));
    return !isRegular(srcMemo) || sameBytes(srcMemo, nativePath(memoCompanion(dstEdb)));
}

std::string makeTempFileNear(const std::string& nativeTarget) {
    std::string temp;
    int fd = openTempNear(nativeTarget, temp);
    if (fd < 0)
        return {};
    ::close(fd);
    return temp;
}

namespace {

bool isAlnumTail(std::string_view tail) {
    return tail.size() == 6 &&
           std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// ".name.tmpXXXXXX": a file's temporary copy from makeTempFileNear or replaceThroughTemp.
bool isFileTempName(std::string_view name) {
    const size_t tmp = name.rfind(".tmp");
    return name.size() >= 2 && name[0] == '.' && tmp != std::string_view::npos && tmp >= 2 &&
           isAlnumTail(name.substr(tmp + 4));
}

}  // namespace

bool isStrayTempName(std::string_view name) {
    if (name.size() < 2 || name[0] != '.')
        return false;
    if (isFileTempName(name))
        return true;
    // libzip writes an archive into a temporary file of its own beside the one it was opened on
    // (ours), named after it with a dot and six more characters, and renames it over ours at the
    // end; killed before that, it stays.
    if (name.size() > 7 && name[name.size() - 7] == '.' && isAlnumTail(name.substr(name.size() - 6)) &&
        isFileTempName(name.substr(0, name.size() - 7)))
        return true;
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp < 2)
        return false;
    const std::string_view tail = name.substr(tmp + 4);
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // A table's temporary copy: the writer's process id and a counter.
    const size_t bar = tail.find('_');
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == tail.size())
        return false;
    return std::all_of(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(bar), digit) &&
           std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(bar) + 1, tail.end(), digit);
}

int removeStrayTempFiles(const std::string& folder) {
    std::vector<std::string> strays;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it.depth() >= 4)
            it.disable_recursion_pending();  // data sits a few levels down at most
        std::error_code typeError;
        if (it->is_regular_file(typeError) && !it->is_symlink(typeError) &&
            isStrayTempName(it->path().filename().string()))
            strays.push_back(it->path().string());
    }
    int removed = 0;
    for (const auto& stray : strays)
        if (::unlink(stray.c_str()) == 0)
            ++removed;
    return removed;
}

int removeStrayTempFilesOf(const std::string& target) {
    const std::string native = nativePath(target);
    const std::string folder = parentOf(native);
    const std::string prefix = "." + leafOf(native) + ".tmp";
    int removed = 0;
    for (const std::string& name : detail::sortedEntryNames(folder)) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Ours, and libzip's beside ours.
        const std::string_view tail = std::string_view(name).substr(prefix.size());
        if (!isAlnumTail(tail) &&
            !(tail.size() == 13 && tail[6] == '.' && isAlnumTail(tail.substr(0, 6)) && isAlnumTail(tail.substr(7))))
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstatOf(path, st) && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool writeOwnerOnly(const std::string& nativePath, std::string_view bytes) {
    // Written beside the file and renamed over it: a writer killed halfway leaves the old file
    // whole (and a temporary file that the next start removes), never an empty or cut one.
    std::string temp;
    const int fd = openTempNear(nativePath, temp);
    if (fd < 0)
        return false;
    // mkostemp's mode passes through the umask, which may take the owner's own bits away.
    bool ok = writeFully(fd, bytes) && ::fchmod(fd, kOwnerOnlyMode) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), nativePath.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool createOwnerOnlyFile(const std::string& nativePath) {
    // A file of that name (a killed writer's, say) goes first: O_EXCL then makes sure the file
    // opened is the one made here with this mode, and no link put in its place.
    ::unlink(nativePath.c_str());
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyMode);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, kOwnerOnlyMode) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(nativePath.c_str());
    return ok;
}

bool replaceFileWith(const std::string& tempNativePath, const std::string& dst, bool flushFirst) {
    std::string target = nativePath(dst);
    if (isDir(target)) {
        ::unlink(tempNativePath.c_str());
        return false;
    }
    if (flushFirst && !flushDeferred()) {
        int fd = ::open(tempNativePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
    }
    return publish(tempNativePath, target);
}

bool syncFileSystemOf(const std::string& nativePath) {
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {
std::atomic<int> deferredFlushes{0};
}  // namespace

DeferredFlush::DeferredFlush() { ++deferredFlushes; }

DeferredFlush::~DeferredFlush() {
    if (active_)
        --deferredFlushes;
}

bool DeferredFlush::finish(const std::string& folder) {
    if (active_) {
        active_ = false;
        --deferredFlushes;
    }
    return syncFileSystemOf(nativePath(folder));
}

bool flushDeferred() { return deferredFlushes.load() > 0; }

}  // namespace rt
