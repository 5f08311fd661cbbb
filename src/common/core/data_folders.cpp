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

std::string withSlash(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder;
    return folder + "\\";
}

std::string baseName(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Subfolder names of a folder, in name order.
std::vector<std::string> subfolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(rt::nativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
    if (!rt::createFolder(target)) return false;
    if (!rt::isFolder(source)) return true;
    for (const auto& file : rt::listFiles(source, "*", false)) {
        const std::string name = baseName(file);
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

bool copyDataFolders(const std::string& folderList, const std::string& sourceRoot, const std::string& targetRoot) {
    const auto list = names(folderList);
    if (list.empty()) return false;
    for (const auto& name : list)
        if (!copyDirectory(withSlash(sourceRoot) + name, withSlash(targetRoot) + name)) return false;
    return true;
}

int listFiles(const std::string& folder, const std::string& patterns, std::vector<std::string>& result,
              bool subfolders) {
    const std::string base = withSlash(folder);
    const std::string all = trimSpaces(patterns).empty() ? std::string("*.*") : patterns;
    for (const auto& pattern : splitItems(all, "|")) {
        if (pattern.empty()) continue;
        for (const auto& file : rt::listFiles(folder, pattern, false)) result.push_back(base + baseName(file));
    }
    if (subfolders) {
        const auto subs = subfolderNames(folder);
        if (!subs.empty()) {
            BusyScope busy;
            for (const auto& name : subs) {
                pumpWork();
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
            const bool emptied = session.open(table, tablePassword) && session.empty();
            ok = ok && emptied;
            session.closeAll();
        }
    }
    return ok;
}

bool deletePayrollFiles() {
    std::vector<std::string> files;
    listFiles(underRoot("gzk"), "*.?", files, false);
    bool ok = true;
    for (const auto& f : files) ok = rt::deleteFile(f) && ok;
    return ok;
}

bool redateSampleData(const std::string& tablePassword) {
    const rt::DateTime today = rt::today();
    bool ok = true;
    rt::TableSession session;
    auto redate = [&](const std::string& relative, int year, int month) {
        const std::string path = underRoot(relative);
        if (!rt::exists(path)) return;
        if (!session.open(path, tablePassword)) {
            ok = false;
            return;
        }
        std::vector<std::pair<std::string, std::variant<rt::Value, rt::ValueRoutine>>> values;
        // A balance table without a 日 field just keeps the fields it has.
        if (session.hasField("年")) values.push_back({"年", rt::Value(year)});
        if (session.hasField("月")) values.push_back({"月", rt::Value(month)});
        if (session.hasField("日")) values.push_back({"日", rt::Value(today.day)});
        if (!values.empty() && session.replaceWhere({}, values) < 0) ok = false;
        session.closeAll();
    };
    redate("hsk\\bb.edb", today.year - 1, 12);
    redate("hsk\\mxbb.edb", today.year - 1, 12);
    redate("hsk\\pz.edb", today.year, today.month);

    const std::string sample = underRoot("gzk\\管理人员2008年8月");
    if (rt::exists(sample)) {
        const std::string current = underRoot("gzk\\管理人员" + std::to_string(today.year) + "年" +
                                              std::to_string(today.month) + "月");
        if (rt::exists(current)) rt::deleteFile(current);
        ok = rt::renameFile(sample, current) && ok;
    }
    return ok;
}

bool initChartOfAccounts(const std::string& tablePassword) {
    const std::string presets = underRoot("cspz.ini");
    bool ok = true;
    rt::TableSession session;
    auto fill = [&](const std::string& relative, const std::string& key, auto recordOf) {
        const std::string path = underRoot(relative);
        if (!rt::exists(path)) return;
        if (!session.open(path, tablePassword) || !session.empty()) {
            ok = false;
            session.closeAll();
            return;
        }
        for (const auto& entry : splitItems(rt::IniFile::read(presets, "配置", key), "/")) {
            const auto items = splitItems(entry, ",");
            if (items.size() < 3) continue;
            if (!session.append(recordOf(items))) ok = false;
        }
        session.closeAll();
    };
    fill("hsk\\zzkm.edb", "一级", [](const std::vector<std::string>& i) {
        return std::vector<rt::Value>{rt::Value(i[0]), rt::Value(i[1]), rt::Value(i[2])};
    });
    fill("hsk\\slkm.edb", "明细", [](const std::vector<std::string>& i) {
        return std::vector<rt::Value>{rt::Value(), rt::Value(), rt::Value(i[0]), rt::Value(i[1]), rt::Value(), rt::Value(i[2])};
    });
    return ok;
}

}  // namespace common
