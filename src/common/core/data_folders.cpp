/*
 * Works on whole data folders through recursive copying and listing, with helpers that normalise
 * paths and split name lists. Copying stops at its first failure and leaves what was already
 * copied, while emptying tables and deleting payroll files carry on past failures and report them
 * at the end. The long walks call pumpWork() for each folder they enter.
 */
#include "common/core/data_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/core/text_items.h"
#include "common/core/work_pump.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace fs = std::filesystem;

namespace common {

namespace {

// Lets callers append a name directly, whether or not the folder already ends in a separator.
std::string withSlash(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder;
    return folder + "\\";
}

// Subfolder names of a folder, in name order.
std::vector<std::string> subfolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms report failures without throwing, so a folder that is missing or cannot
    // be opened gives an empty list.
    for (fs::directory_iterator it(rt::nativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Splits at commas, trims each name and drops blanks: "a, ,b " gives "a" and "b".
std::vector<std::string> names(const std::string& list) {
    std::vector<std::string> out;
    for (auto& n : splitItems(list, ","))
        if (!trimSpaces(n).empty()) out.push_back(trimSpaces(n));
    return out;
}

std::string underRoot(const std::string& relative) { return rt::dataRoot() + "\\" + relative; }

}  // namespace

bool isDirectory(const std::string& path) { return rt::isFolder(path); }

bool copyDirectory(const std::string& source, const std::string& target) {
    pumpWork();
    const std::string from = withSlash(source);
    const std::string to = withSlash(target);
    // The target is created before the source is looked at, which is how a missing source still
    // yields an empty folder.
    if (!rt::createFolder(target)) return false;
    if (!rt::isFolder(source)) return true;
    for (const auto& file : rt::listFiles(source, "*", false)) {
        const std::string name = rt::fileNameOf(file);
        if (!rt::copyFile(from + name, to + name)) return false;
    }
    for (const auto& name : subfolderNames(source)) {
        // Dot folders hold tool state, not data.
        if (name.front() == '.') {
            if (!rt::createFolder(to + name)) return false;
            continue;
        }
        if (!copyDirectory(from + name, to + name)) return false;
    }
    return true;
}

bool copyDataFolders(const std::string& folderList, const std::string& sourceRoot, const std::string& targetRoot,
                     std::string* failedFolder) {
    const auto list = names(folderList);
    if (list.empty()) return false;
    for (const auto& name : list)
        if (!copyDirectory(withSlash(sourceRoot) + name, withSlash(targetRoot) + name)) {
            // Folders copied before this one stay in the target.
            if (failedFolder) *failedFolder = name;
            return false;
        }
    return true;
}

int listFiles(const std::string& folder, const std::string& patterns, std::vector<std::string>& result,
              bool subfolders) {
    const std::string base = withSlash(folder);
    const std::string all = trimSpaces(patterns).empty() ? std::string("*.*") : patterns;
    for (const auto& pattern : splitItems(all, "|")) {
        if (pattern.empty()) continue;
        // Patterns are matched one after another without removing duplicates, so a file that fits
        // two of them is listed twice.
        for (const auto& file : rt::listFiles(folder, pattern, false)) result.push_back(base + rt::fileNameOf(file));
    }
    if (subfolders) {
        const auto subs = subfolderNames(folder);
        if (!subs.empty()) {
            BusyScope busy;
            for (const auto& name : subs) {
                pumpWork();
                // The original patterns go down unchanged, and matches gather in the shared
                // result, so the nested call's count is not needed.
                listFiles(base + name, patterns, result, true);
            }
        }
    }
    return static_cast<int>(result.size());
}

bool emptyFolderTables(const std::string& folderList, const std::string& tablePassword) {
    bool ok = true;
    rt::TableSession session;
    for (const auto& name : names(folderList)) {
        std::vector<std::string> tables;
        listFiles(underRoot(name), "*.edb", tables, false);
        for (const auto& table : tables) {
            // Evaluated before it is combined with ok, so an earlier failure does not keep later
            // tables from being emptied.
            const bool emptied = session.open(table, tablePassword) && session.empty();
            ok = ok && emptied;
            // Closes each table before the next is opened, also when opening or emptying failed.
            session.closeAll();
        }
    }
    return ok;
}

bool deletePayrollFiles() {
    std::vector<std::string> files;
    listFiles(underRoot("gzk"), "*.?", files, false);
    bool ok = true;
    // deleteFile() stands left of && so that it runs for every file even after one has failed.
    for (const auto& f : files) ok = rt::deleteFile(f) && ok;
    return ok;
}

}  // namespace common
