#include "runtime/data/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "runtime/data/file_ops.h"

namespace rt {

namespace {

std::mutex rootMutex;
std::string rootDir;  // guarded by rootMutex; empty until set or first asked for

std::string executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

bool pathExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The first entry of `folder` that equals `name` ignoring ASCII case, in byte order of names, so the
// choice between several case variants does not depend on directory order.
std::optional<std::string> caseVariant(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(dir)) {
        std::string_view entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        if (asciiEqualNoCase(entry, name) && (!best || entry < *best))
            best = std::string(entry);
    }
    ::closedir(dir);
    return best;
}

}  // namespace

void setDataRoot(const std::string& dir) {
    std::string root = dir;
    std::replace(root.begin(), root.end(), '\\', '/');
    std::error_code ec;
    if (!root.empty() && root.front() != '/')
        root = (std::filesystem::current_path(ec) / root).string();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::lock_guard lock(rootMutex);
    rootDir = root;
}

std::string dataRoot() {
    std::lock_guard lock(rootMutex);
    if (rootDir.empty())
        rootDir = executableFolder();
    return rootDir;
}

std::string settingsFolder() {
    std::string folder = nativePath("system");
    createNativeFolders(folder);
    return folder + "/";
}

std::string spelledNativePath(const std::string& programPath) {
    std::string p = programPath;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p.front() != '/')
        p = dataRoot() + "/" + p;
    std::string literal;
    literal.reserve(p.size());
    for (size_t start = 0; start < p.size();) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos)
            slash = p.size();
        const std::string_view part(p.data() + start, slash - start);
        if (part == "..")
            return {};
        if (!part.empty() && part != ".") {
            literal += '/';
            literal += part;
        }
        start = slash + 1;
    }
    return literal;
}

std::string nativePath(const std::string& programPath) {
    // Most paths name something that exists as spelt. Then every folder on the way exists as spelt
    // too, each step below would keep the name it was given, and one lookup answers for all.
    if (std::string literal = spelledNativePath(programPath); !literal.empty() && pathExists(literal))
        return literal;

    std::string p = programPath;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p.front() != '/')
        p = dataRoot() + "/" + p;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos)
            slash = p.size();
        std::string part = p.substr(start, slash - start);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = slash + 1;
    }

    std::string out;
    bool resolving = true;  // once a component is missing, nothing below it can exist
    for (const auto& part : parts) {
        std::string parent = out;
        if (part == "..") {
            // Taken lexically, so "a\\..\\b" can never name something the checks on "b" would miss.
            auto slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
            resolving = resolving && (out.empty() || pathExists(out));
            continue;
        }
        std::string candidate = out + "/" + part;
        if (resolving && !pathExists(candidate)) {
            if (auto variant = caseVariant(parent, part))
                candidate = out + "/" + *variant;
            else
                resolving = false;
        }
        out = std::move(candidate);
    }
    return out.empty() ? "/" : out;
}

std::string folderOf(std::string_view path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

std::string fileNameOf(std::string_view path) {
    const size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string fileStemOf(std::string_view path) {
    const std::string name = fileNameOf(path);
    return name.substr(0, name.find('.'));
}

std::string pathIn(const std::string& folder, const std::string& file) {
    return folder.empty() ? file : folder + "\\" + file;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

namespace {
// Dynamic initialisation runs on the main thread before main(), which is the thread the window
// system uses, so no call order can make a worker the "UI thread".
const std::thread::id uiThreadId = std::this_thread::get_id();
}  // namespace

bool isUiThread() { return std::this_thread::get_id() == uiThreadId; }

void assertUiThread() {
#ifndef NDEBUG
    assert(isUiThread() && "called off the UI thread");
#endif
}

}  // namespace rt
