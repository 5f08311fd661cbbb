/*
 * Reads and edits a table whose rows pair a slash-separated category path with a model name.
 * Listing, renaming and deleting names work on one exact path, while counting and moving also take
 * in the paths below it. Each table function selects its table first, which changes the session's
 * current table.
 */
#include "goods/ui/param_category_logic.h"

#include "common/core/text_items.h"
#include "runtime/ui/tree.h"

namespace goods {

std::string treeItemSlashPath(const rt::Tree& tree, int item) {
    if (item < 0 || item >= tree.itemCount()) return "";
    return tree.path(item, "/");
}

// The slash test keeps similar names apart: for "A/B" the paths "A/B" and "A/B/C" match, but
// "A/BC" does not.
bool modelPathMatches(const std::string& modelPath, const std::string& categoryPath) {
    if (modelPath.size() < categoryPath.size() || modelPath.compare(0, categoryPath.size(), categoryPath) != 0)
        return false;
    return modelPath.size() == categoryPath.size() || modelPath[categoryPath.size()] == '/';
}

std::vector<std::string> modelNamesOf(rt::TableSession& s, const std::string& modelTablePath,
                                      const std::string& categoryPath, bool trimmed) {
    std::vector<std::string> names;
    if (!s.select(modelTablePath) || !s.first()) return names;
    while (!s.isPastEnd()) {
        const std::string path = s.read(kModelPath).text();
        if ((trimmed ? common::trimSpaces(path) : path) == categoryPath) names.push_back(s.read(kModelName).text());
        if (!s.next()) break;
    }
    return names;
}

int modelNamesBelow(rt::TableSession& s, const std::string& modelTablePath, const std::string& categoryPath) {
    if (!s.select(modelTablePath)) return 0;
    return s.countWhere([&](const rt::Row& r) { return modelPathMatches(common::trimSpaces(r.text(kModelPath)), categoryPath); });
}

bool addModelName(rt::TableSession& s, const std::string& modelTablePath, const ModelNameRecord& record) {
    return s.select(modelTablePath) && s.append({rt::Value(record.path), rt::Value(record.name)});
}

bool renameModelName(rt::TableSession& s, const std::string& modelTablePath, const std::string& categoryPath,
                     const std::string& oldName, const std::string& newName) {
    if (!s.select(modelTablePath)) return false;
    const bool found = s.findFirst([&](const rt::Row& r) {
        return r.text(kModelPath) == categoryPath && r.text(kModelName) == oldName;
    });
    // Only the first matching row is renamed, because replace acts on the row findFirst stopped
    // at.
    return found && s.replace({{kModelName, rt::Value(newName)}});
}

bool deleteModelName(rt::TableSession& s, const std::string& modelTablePath, const std::string& categoryPath,
                     const std::string& name) {
    if (!s.select(modelTablePath)) return false;
    const int n = s.deleteWhere([&](const rt::Row& r) {
        return r.text(kModelPath) == categoryPath && r.text(kModelName) == name;
    });
    // Finding no matching row is not a failure; only a negative count or a failed pack is.
    return n >= 0 && s.pack();
}

int moveModelCategory(rt::TableSession& s, const std::string& modelTablePath, const std::string& oldPath,
                      const std::string& newPath) {
    if (!s.select(modelTablePath)) return -1;
    // Only the leading part changes: moving "A/B" to "A/X" turns "A/B/C" into "A/X/C". A matched
    // path is at least as long as oldPath, so substr stays in range.
    return s.replaceWhere([&](const rt::Row& r) { return modelPathMatches(r.text(kModelPath), oldPath); },
                          {{kModelPath, rt::ValueRoutine([&](const rt::Row& r) {
                                return rt::Value(newPath + r.text(kModelPath).substr(oldPath.size()));
                            })}});
}

}  // namespace goods
