/*
 * Keeps a tree of categories and the table of model names filed under them. The tree is a flat
 * list of rows in which order and level alone tell parents, children and subtrees, so an edit must
 * keep each subtree in one run behind its root. A name belongs to a category through the
 * category's slash path, which is why a rename also rewrites paths in the names' table and a
 * removal is refused while names are found at or below it. Edits change the rows in memory, and
 * save writes them to the category table and then to the tree file.
 */
#include "goods/core/param_category_rules.h"

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"

namespace goods {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// Widths come from the table's own field definitions, so the checks follow a change of the
// structure; an unknown field name gives 0.
int modelFieldWidth(const char* name) {
    for (const rt::FieldDef& f : modelNameTableFields())
        if (f.name == name) return f.width;
    return 0;
}

constexpr const char* kCategoryTitleName = "分类名称";
constexpr const char* kModelNameLabel = "型号名称";

// A path of the names' table wider than its field would be stored cut and no longer match.
std::optional<std::string> modelPathRefusal(const std::string& path) {
    return common::widthRefusal("型号分类路径", path, modelPathWidth());
}

// Nothing to do (no item): not done, and nothing to tell.
RuleResult nothingDone() {
    RuleResult r;
    r.ok = false;
    return r;
}

}  // namespace

int modelPathWidth() { return modelFieldWidth(kModelNameField1); }
int modelNameWidth() { return modelFieldWidth(kModelNameField2); }

// True for the category itself and whatever lies below it. The character after the prefix must be
// a slash: "A/B" takes in "A/B/C" but not "A/BC".
bool modelPathMatches(const std::string& modelPath, const std::string& categoryPath) {
    if (modelPath.size() < categoryPath.size() || modelPath.compare(0, categoryPath.size(), categoryPath) != 0)
        return false;
    return modelPath.size() == categoryPath.size() || modelPath[categoryPath.size()] == '/';
}

std::vector<std::string> modelNamesOf(rt::TableSession& s, const std::string& modelTablePath,
                                      const std::string& categoryPath, bool trimmed) {
    std::vector<std::string> names;
    if (!s.select(modelTablePath)) return names;
    // The count serves only as a walk over the records: the condition collects the names and
    // returns false, so its result is ignored. The comparison is for equality, so names of
    // sub-categories are not listed.
    s.countWhere([&](const rt::Row& r) {
        const std::string path = r.text(kModelNameField1);
        if ((trimmed ? common::trimSpaces(path) : path) == categoryPath) names.push_back(r.text(kModelNameField2));
        return false;
    });
    return names;
}

int modelNamesBelow(rt::TableSession& s, const std::string& modelTablePath, const std::string& categoryPath) {
    if (!s.select(modelTablePath)) return 0;
    // Stored paths are trimmed before the comparison, so a name whose path has blanks around it
    // still counts as belonging to the category.
    return s.countWhere([&](const rt::Row& r) { return modelPathMatches(common::trimSpaces(r.text(kModelNameField1)), categoryPath); });
}

RuleResult addModelName(rt::TableSession& s, const std::string& modelTablePath, const ModelNameRecord& record) {
    if (auto refusal = modelPathRefusal(record.path)) return RuleResult::failure(*refusal, NoticeIcon::Error);
    if (auto refusal = common::widthRefusal(kModelNameLabel, record.name, modelNameWidth()))
        return RuleResult::failure(*refusal, NoticeIcon::Error);
    // The values go in by position, path first and name second, and must keep the order of the
    // table's fields.
    if (!s.select(modelTablePath) || !s.append({rt::Value(record.path), rt::Value(record.name)}))
        return common::writeFailure(s.lastRefusal(), "添加失败");
    return RuleResult::success();
}

RuleResult renameModelName(rt::TableSession& s, const std::string& modelTablePath, const std::string& categoryPath,
                           const std::string& oldName, const std::string& newName) {
    if (auto refusal = common::widthRefusal(kModelNameLabel, newName, modelNameWidth()))
        return RuleResult::failure(*refusal, NoticeIcon::Error);
    if (!s.select(modelTablePath)) return RuleResult::failure("修改失败", NoticeIcon::Error);
    // findFirst leaves the session on the record that replace then changes, so nothing may move it
    // in between. When the same name is stored twice under the path, only the first is renamed.
    const bool found = s.findFirst([&](const rt::Row& r) {
        return r.text(kModelNameField1) == categoryPath && r.text(kModelNameField2) == oldName;
    });
    if (!found || !s.replace({{kModelNameField2, rt::Value(newName)}}))
        return common::writeFailure(s.lastRefusal(), "修改失败");
    return RuleResult::success();
}

RuleResult deleteModelName(rt::TableSession& s, const std::string& modelTablePath, const std::string& categoryPath,
                           const std::string& name) {
    if (!s.select(modelTablePath)) return RuleResult::failure("删除失败", NoticeIcon::Error);
    // Every record with this path and name goes, duplicates included. Zero matches still count as
    // success; only a negative result or a failed pack is reported.
    const int n = s.deleteWhere([&](const rt::Row& r) {
        return r.text(kModelNameField1) == categoryPath && r.text(kModelNameField2) == name;
    });
    // A name listed from a path stored with blanks around it matches nothing here; the list still
    // drops it, as it always has.
    if (n < 0 || !s.pack()) return RuleResult::failure("删除失败", NoticeIcon::Error);
    return RuleResult::success();
}

int moveModelCategory(rt::TableSession& s, const std::string& modelTablePath, const std::string& oldPath,
                      const std::string& newPath) {
    if (!s.select(modelTablePath)) return -1;
    // Only the leading part of the path is exchanged. Moving "A/B" to "A/X" turns "A/B/C" into
    // "A/X" plus "/C", and a name filed directly under "A/B" gets an empty rest and so exactly
    // "A/X".
    return s.replaceWhere([&](const rt::Row& r) { return modelPathMatches(r.text(kModelNameField1), oldPath); },
                          {{kModelNameField1, rt::ValueRoutine([&](const rt::Row& r) {
                                return rt::Value(newPath + r.text(kModelNameField1).substr(oldPath.size()));
                            })}});
}

int ParamCategoryTree::parentOf(int item) const {
    if (item < 0 || item >= static_cast<int>(rows.size())) return -1;
    // The parent is the nearest earlier row with a lower level. With levels 1, 2, 3, 2 the last
    // row skips the rows of level 3 and 2 and finds row 0. A top row finds none and gives -1.
    for (int i = item - 1; i >= 0; --i)
        if (rows[i].level < rows[item].level) return i;
    return -1;
}

bool ParamCategoryTree::hasChildren(int item) const {
    // A first child stands directly after its parent, so looking at the next row is enough.
    return item >= 0 && item + 1 < static_cast<int>(rows.size()) && rows[item + 1].level > rows[item].level;
}

std::string ParamCategoryTree::slashPath(int item) const {
    if (item < 0 || item >= static_cast<int>(rows.size())) return "";
    std::string path = rows[item].title;
    // Titles are put in front while climbing, so the path reads from the top category down to the
    // item.
    for (int p = parentOf(item); p >= 0; p = parentOf(p)) path = rows[p].title + "/" + path;
    return path;
}

int ParamCategoryTree::insertAt(int parent, const std::string& title, RuleResult* why) {
    // The path is checked before the list is touched, so a refusal leaves the tree unchanged.
    // Without a parent the title is the whole path.
    const std::string path = parent < 0 ? title : slashPath(parent) + "/" + title;
    if (auto refusal = modelPathRefusal(path)) {
        if (why) *why = RuleResult::failure(*refusal, NoticeIcon::Error);
        return -1;
    }
    common::TreeRowRecord row;
    row.title = title;
    row.selectedPicture = 2;
    row.level = parent < 0 ? 1 : rows[parent].level + 1;
    // A new item is the last child: it goes after the parent's whole subtree.
    int at = static_cast<int>(rows.size());
    if (parent >= 0) {
        // With levels 1, 2, 3, 2, 1 a new child of row 0 goes in at index 4, before the next top
        // row. Rows from there on move down by one, so indexes held by a caller must be taken
        // again.
        at = parent + 1;
        while (at < static_cast<int>(rows.size()) && rows[at].level > rows[parent].level) ++at;
    }
    rows.insert(rows.begin() + at, row);
    if (why) *why = RuleResult::success();
    return at;
}

int ParamCategoryTree::addSibling(int item, RuleResult* why) {
    // An index past the end is treated like no selection and adds a top category. The new item
    // becomes the last child of the shared parent, not the row right after the given item.
    if (item >= static_cast<int>(rows.size())) item = -1;
    return insertAt(item < 0 ? -1 : parentOf(item), "新项目", why);
}

int ParamCategoryTree::addChild(int item, RuleResult* why) {
    // A child needs an existing parent; without one nothing is added and the reason in why is left
    // as it was.
    if (item < 0 || item >= static_cast<int>(rows.size())) return -1;
    return insertAt(item, "新子项目", why);
}

RuleResult ParamCategoryTree::rename(rt::TableSession& s, const std::string& modelTablePath, int item,
                                     const std::string& title) {
    if (item < 0 || item >= static_cast<int>(rows.size())) return nothingDone();
    // An empty title would leave the category's path ending in "/", which no name can be told by.
    if (title.empty()) return RuleResult::failure("分类名称不能为空", NoticeIcon::Error);
    // A slash separates levels in a path, so a title holding one would read as two categories.
    if (title.find('/') != std::string::npos) return RuleResult::failure("分类名称不能含有“/”", NoticeIcon::Error);
    if (auto refusal = common::widthRefusal(kCategoryTitleName, title, common::kTreeTitleWidth))
        return RuleResult::failure(*refusal, NoticeIcon::Error);
    // A control character, or one the GBK tree file cannot hold, as every tree title refuses.
    common::TextRule titles = common::treeTitleRule();
    titles.field = kCategoryTitleName;
    if (auto refusal = common::storedTextRefusal(titles, title)) return RuleResult::failure(*refusal, NoticeIcon::Error);
    // The old path must be taken before the title changes, because slashPath reads the titles as
    // they stand; setting the new title first lets the same routine give the new paths for the
    // checks below.
    const std::string oldPath = slashPath(item);
    const std::string oldTitle = rows[item].title;
    rows[item].title = title;
    const std::string newPath = slashPath(item);
    // Every category below gets a path as much longer as the new title is; the deepest decides.
    int end = item + 1;
    while (end < static_cast<int>(rows.size()) && rows[end].level > rows[item].level) ++end;
    for (int i = item; i < end; ++i) {
        if (auto refusal = modelPathRefusal(slashPath(i))) {
            rows[item].title = oldTitle;
            return RuleResult::failure(*refusal, NoticeIcon::Error);
        }
    }
    // The names' table is written only after every path in the subtree has passed, and the old
    // title returns if the write fails, so tree and names keep agreeing. The names move at once,
    // while the category table changes only in save.
    if (moveModelCategory(s, modelTablePath, oldPath, newPath) < 0) {
        rows[item].title = oldTitle;
        return RuleResult::failure("修改失败", NoticeIcon::Error);
    }
    return RuleResult::success();
}

RuleResult ParamCategoryTree::remove(rt::TableSession& s, const std::string& modelTablePath, int item) {
    if (item < 0 || item >= static_cast<int>(rows.size())) return nothingDone();
    // Names of sub-categories count too: they would stay behind without any category.
    if (modelNamesBelow(s, modelTablePath, slashPath(item)) > 0)
        return RuleResult::failure("分类中有数据，请先删除型号数据", NoticeIcon::Error);
    int end = item + 1;
    while (end < static_cast<int>(rows.size()) && rows[end].level > rows[item].level) ++end;
    // The item goes together with its whole subtree; rows left behind would fall to another
    // parent, since parents are found by position.
    rows.erase(rows.begin() + item, rows.begin() + end);
    return RuleResult::success();
}

RuleResult ParamCategoryTree::nameCheck(int item, const std::string& name) const {
    if (item < 0 || item >= static_cast<int>(rows.size())) return RuleResult::failure("请选择分类");
    // Names may be filed only under a category without children that itself has a parent. The
    // order of the tests decides which message the user sees when several apply.
    if (hasChildren(item)) return RuleResult::failure("请选择最小分类", NoticeIcon::Question);
    if (name.empty()) return RuleResult::failure("请填写型号名称", NoticeIcon::Question);
    if (parentOf(item) < 0) return RuleResult::failure("请添加或选择二级分类才能操作", NoticeIcon::Question);
    return RuleResult::success();
}

RuleResult ParamCategoryTree::save(rt::TableSession& s, const std::string& categoryTablePath,
                                   const std::string& treeFilePath) const {
    std::vector<common::TreeRowRecord> written;
    bool ok = s.select(categoryTablePath);
    if (ok) {
        // Emptying the table and appending the rows belong to one batch, committed only when each
        // append succeeded.
        rt::TableBatch batch = s.batch();
        ok = batch.active() && s.empty();
        const int n = static_cast<int>(rows.size());
        for (int i = 0; ok && i < n; ++i) {
            common::TreeRowRecord r = rows[i];
            // The flag depends on position, so it is worked out anew on a copy at each save: three
            // rows get 3, 2 and 0. A single row is both first and last and gets 3, as the first
            // test wins.
            r.flag = i == 0 ? 3 : (i == n - 1 ? 0 : 2);
            ok = s.append(common::treeRowValues(r));
            written.push_back(r);
        }
        ok = ok && batch.commit();
    }
    if (!ok) return common::writeFailure(s.lastRefusal(), "保存失败");
    // The file is encoded from the same flagged rows as the table and written after the commit, so
    // a failed table write leaves the file as it was.
    rt::writeAll(treeFilePath, common::TreeContentFile::encode(common::TreeContentFile::fromRows(written)));
    return RuleResult::success();
}

}  // namespace goods
