#include "runtime/data/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "runtime/data/dir_listing.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/legacy_codepage.h"
#include "runtime/data/paths.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

struct TreeEntry {
    std::string rel;
    bool folder = false;
    bool empty = false;
};

void walk(const std::string& root, const std::string& rel, std::vector<TreeEntry>& out) {
    for (const auto& name : detail::sortedEntryNames(rel.empty() ? root : root + "/" + rel)) {
        std::string r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (::lstat((root + "/" + r).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            size_t at = out.size();
            out.push_back({r, true, false});
            walk(root, r, out);
            out[at].empty = (out.size() == at + 1);
        } else if (S_ISREG(st.st_mode)) {
            out.push_back({r, false, false});
        }
        // Symbolic links are left out: following them could pack files from outside the folder.
    }
}

// The smallest valid archive: an end-of-central-directory record and nothing else. libzip deletes
// an archive with no entries instead of writing it.
bool writeEmptyArchive(const std::string& nativeFile) {
    static const char eocd[22] = {'P', 'K', 5, 6};
    int fd = ::open(nativeFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, eocd, sizeof eocd) == static_cast<ssize_t>(sizeof eocd);
    return (::close(fd) == 0) && ok;
}

struct PlannedEntry {
    zip_uint64_t index;
    std::string rel;
    std::string target;  // native path
    bool folder;
    zip_uint64_t size;
};

std::optional<std::string> entryName(zip_t* za, zip_uint64_t i) {
    const char* raw = zip_get_name(za, i, ZIP_FL_ENC_RAW);
    const char* strict = zip_get_name(za, i, ZIP_FL_ENC_STRICT);
    if (!raw || !strict)
        return std::nullopt;
    std::string rawName(raw);
    // Strict decoding differs from the raw bytes only for a non-ASCII name without the UTF-8 flag,
    // which old Chinese tools wrote in CP936.
    if (rawName == strict)
        return rawName;
    if (auto decoded = decodeCp936(rawName))
        return decoded;
    if (isValidUtf8(rawName))
        return rawName;
    return std::nullopt;
}

bool isWithin(const fs::path& base, const fs::path& candidate) {
    auto b = base.lexically_normal().string();
    auto c = candidate.lexically_normal().string();
    if (!b.empty() && b.back() != '/')
        b += '/';
    return c.rfind(b, 0) == 0;
}

// Unpacks one entry into the new file `temp` (native). False when the data is damaged (libzip
// checks the CRC at the end) or differs in length from what the directory promised.
bool extractTo(zip_t* za, const PlannedEntry& e, const std::string& temp) {
    zip_file_t* zf = zip_fopen_index(za, e.index, 0);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = zf && fd >= 0;
    zip_uint64_t written = 0;
    std::vector<char> buf(1 << 16);
    while (ok) {
        zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        written += static_cast<zip_uint64_t>(n);
        if (written > e.size) {  // more data than the directory promised: the size check was lied to
            ok = false;
            break;
        }
        const char* p = buf.data();
        size_t left = static_cast<size_t>(n);
        while (ok && left > 0) {
            ssize_t w = ::write(fd, p, left);
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            if (ok) {
                p += w;
                left -= static_cast<size_t>(w);
            }
        }
    }
    ok = ok && written == e.size;
    if (zf)
        zip_fclose(zf);
    if (fd >= 0)
        ok = (::close(fd) == 0) && ok;
    return ok;
}

// A fresh hidden folder inside `base` for the unpacked files, on the same file system as their
// targets so each can be moved into place.
std::string makeStagingFolder(const std::string& base) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base + "/.unpack" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        // The umask may take even the owner's bits away from mkdir's mode.
        if (::mkdir(candidate.c_str(), 0700) == 0 && ::chmod(candidate.c_str(), 0700) == 0)
            return candidate;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Whether entries and what is already on disk agree on what is a file and what a folder. Names are
// compared without regard to ASCII case, as every path of the program resolves.
class ShapeCheck {
public:
    explicit ShapeCheck(std::string base) : base_(std::move(base)) {}

    // False for a name the archive already gave, in any case: unpacked in turn, the last copy
    // would silently win over the first.
    bool add(const std::string& rel, bool folder) {
        if (!named_.insert(asciiLower(rel)).second)
            return false;
        size_t slash = 0;
        while ((slash = rel.find('/', slash)) != std::string::npos) {
            if (!note(rel.substr(0, slash), true))
                return false;
            ++slash;
        }
        return note(rel, folder);
    }

private:
    bool note(const std::string& rel, bool folder) {
        auto [it, fresh] = kinds_.emplace(asciiLower(rel), folder);
        if (!fresh)
            return it->second == folder;
        std::error_code ec;
        fs::file_status st = fs::status(nativePath(base_ + "/" + rel), ec);
        if (!fs::exists(st))
            return true;
        return fs::is_directory(st) == folder;
    }
    std::string base_;
    std::map<std::string, bool> kinds_;  // folded relative name -> folder
    std::set<std::string> named_;        // folded names of the entries so far
};

bool tooExpanded(uint64_t size, uint64_t packed, const ZipLimits& limits) {
    return size > limits.ratioFloorBytes &&
           static_cast<double>(size) > limits.maxRatio * static_cast<double>(std::max<uint64_t>(packed, 1));
}

// Turns libzip's share of the archive written into entries done; every entry is reported even
// when one step of the share covers several (empty files add nothing to it).
struct PackProgress {
    const ZipArchive::Progress* progress = nullptr;
    uint64_t total = 0;
    uint64_t reported = 0;

    void at(double share) {
        const uint64_t done = std::min<uint64_t>(total, static_cast<uint64_t>(share * static_cast<double>(total) + 1e-9));
        if (done == reported) {
            (*progress)(done, total);  // inside a long entry
            return;
        }
        while (reported < done)
            (*progress)(++reported, total);
    }
    static void callback(zip_t*, double share, void* self) { static_cast<PackProgress*>(self)->at(share); }
};

}  // namespace

int ZipArchive::compressFolder(const std::string& folder, const std::string& archive, const Progress& progress) {
    std::string root = nativePath(folder);
    struct stat st;
    if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    std::string target = nativePath(archive);
    std::vector<TreeEntry> entries;
    walk(root, "", entries);

    std::string temp = makeTempFileNear(target);
    if (temp.empty())
        return 0;
    int err = 0;
    zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        ::unlink(temp.c_str());
        return 0;
    }
    bool ok = true;
    int added = 0;
    const std::string tempLeaf = fs::path(temp).filename().string();
    for (const auto& e : entries) {
        std::string full = root + "/" + e.rel;
        if (full == target || full == temp || fs::path(full).filename().string().rfind(tempLeaf, 0) == 0)
            continue;  // the archive being written may sit inside the folder it packs
        if (!e.folder) {
            // A table is packed settled; its journal or WAL is then gone and gets no entry (a
            // journal packed beside the table would be played into it on restore).
            struct stat now;
            if (::lstat(full.c_str(), &now) != 0 && isTableCompanion(e.rel))
                continue;
            if (!settleTableFile(full)) {
                ok = false;
                break;
            }
        }
        zip_flags_t enc = isValidUtf8(e.rel) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
        if (e.folder) {
            if (e.empty) {
                ok = zip_dir_add(za, e.rel.c_str(), enc) >= 0;
                ++added;
            }
        } else {
            zip_source_t* src = zip_source_file(za, full.c_str(), 0, -1);
            zip_int64_t idx = src ? zip_file_add(za, e.rel.c_str(), src, enc) : -1;
            if (idx < 0) {
                if (src)
                    zip_source_free(src);
                ok = false;
            } else {
                ok = zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 0) == 0;
                ++added;
            }
        }
        if (!ok)
            break;
    }
    if (!ok) {
        zip_discard(za);
        ::unlink(temp.c_str());
        return 0;
    }
    PackProgress pack{&progress, static_cast<uint64_t>(added), 0};
    if (progress && added > 0)
        zip_register_progress_callback_with_state(za, 0.001, &PackProgress::callback, nullptr, &pack);
    if (zip_close(za) != 0) {
        zip_discard(za);
        ::unlink(temp.c_str());
        return 0;
    }
    if (added == 0 && !writeEmptyArchive(temp)) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (!replaceFileWith(temp, archive))
        return 0;
    if (progress) {
        if (pack.total == 0)
            progress(0, 0);
        else if (pack.reported < pack.total)
            pack.at(1.0);
    }
    return 1;
}

int ZipArchive::extract(const std::string& archive, const std::string& folder, const ZipLimits& limits,
                        const Progress& progress) {
    std::string source = nativePath(archive);
    int err = 0;
    zip_t* za = zip_open(source.c_str(), ZIP_RDONLY, &err);
    if (!za)
        return 0;
    std::string base = nativePath(folder);
    std::error_code ec;
    fs::path realBase = fs::weakly_canonical(base, ec);
    if (ec) {
        zip_discard(za);
        return 0;
    }

    // Every entry is checked before anything is written, so a refused archive leaves no trace.
    std::vector<PlannedEntry> plan;
    zip_int64_t count = zip_get_num_entries(za, 0);
    bool ok = count >= 0 && static_cast<uint64_t>(count) <= limits.maxEntries;
    uint64_t total = 0, totalPacked = 0;
    ShapeCheck shapes(base);
    for (zip_uint64_t i = 0; ok && i < static_cast<zip_uint64_t>(count); ++i) {
        auto name = entryName(za, i);
        zip_stat_t zs;
        if (!name || name->empty() || zip_stat_index(za, i, 0, &zs) != 0 || !(zs.valid & ZIP_STAT_SIZE) ||
            !(zs.valid & ZIP_STAT_COMP_SIZE)) {
            ok = false;
            break;
        }
        std::replace(name->begin(), name->end(), '\\', '/');
        bool folderEntry = name->back() == '/';
        if (name->front() == '/' || (name->size() >= 2 && (*name)[1] == ':')) {
            ok = false;
            break;
        }
        std::string rel;
        size_t start = 0;
        while (ok && start < name->size()) {
            size_t slash = name->find('/', start);
            if (slash == std::string::npos)
                slash = name->size();
            std::string part = name->substr(start, slash - start);
            if (part == "..")
                ok = false;
            else if (!part.empty() && part != ".")
                rel += (rel.empty() ? "" : "/") + part;
            start = slash + 1;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (ok && zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX &&
            ((attributes >> 16) & S_IFMT) == S_IFLNK)
            ok = false;
        if (!ok)
            break;
        if (rel.empty())
            continue;  // "./" and the like name the folder itself
        total += zs.size;
        totalPacked += zs.comp_size;
        if (total > limits.maxTotalBytes || tooExpanded(zs.size, zs.comp_size, limits) ||
            tooExpanded(total, totalPacked, limits)) {
            ok = false;
            break;
        }
        std::string target = nativePath(base + "/" + rel);
        fs::path realTarget = fs::weakly_canonical(target, ec);
        if (ec || !isWithin(realBase, realTarget) || realTarget == realBase || !shapes.add(rel, folderEntry)) {
            ok = false;
            break;
        }
        plan.push_back({i, rel, target, folderEntry, zs.size});
    }

    // Every file is unpacked aside before the first one is put in place, so damaged data in any
    // entry leaves the folder as it was.
    const bool hadBase = fs::is_directory(base, ec);
    std::string staging;
    std::vector<std::string> staged(plan.size());
    if (ok && !plan.empty()) {
        createNativeFolders(base);
        staging = makeStagingFolder(base);
        ok = !staging.empty();
        for (size_t k = 0; ok && k < plan.size(); ++k) {
            if (!plan[k].folder) {
                staged[k] = staging + "/" + std::to_string(k);
                ok = extractTo(za, plan[k], staged[k]);
            }
            if (ok && progress)
                progress(k + 1, plan.size());
        }
    }
    zip_discard(za);
    for (size_t k = 0; ok && k < plan.size(); ++k) {
        PlannedEntry& e = plan[k];
        // Resolved again: a folder made by an earlier entry is reused by later entries that spell it
        // in another case.
        e.target = nativePath(base + "/" + e.rel);
        fs::path realTarget = fs::weakly_canonical(e.target, ec);
        if (ec || !isWithin(realBase, realTarget)) {
            ok = false;
            break;
        }
        if (e.folder) {
            ok = createNativeFolders(e.target);
        } else {
            createNativeFolders(fs::path(e.target).parent_path().string());
            ok = replaceFileWith(staged[k], e.target, false);
            staged[k].clear();
        }
        // Putting thousands of files in place takes a while too; the caller keeps its window alive.
        if (ok && progress && (k + 1) % 64 == 0)
            progress(plan.size(), plan.size());
    }
    if (!staging.empty())
        fs::remove_all(staging, ec);
    if (!ok && !hadBase)
        fs::remove(base, ec);  // only when nothing else was put there
    // One flush for the whole archive instead of one per file.
    if (ok && !plan.empty())
        syncFileSystemOf(base);
    if (ok && plan.empty() && progress)
        progress(0, 0);
    return ok ? 1 : 0;
}

}  // namespace rt
