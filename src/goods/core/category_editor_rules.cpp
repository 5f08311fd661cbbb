/*
 * Edits the category tree and the goods' category paths together in memory and writes both back in
 * one save. The tree is a flat list in depth-first order where only the levels give the structure,
 * so parents, children, paths and codes are worked out from order and level on each call.
 * CategoryEditorModel::load fills the nodes and goods, the edit methods change both so that the
 * paths keep matching the tree, and save stores them in one transaction. An edit must keep each
 * subtree contiguous, and adding or deleting shifts the node indexes behind it.
 */
#include "goods/core/category_editor_rules.h"

#include <algorithm>
#include <set>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/tree_table.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace goods {

namespace {

// The goods path that a goods in `from` (or below it) gets when `from` becomes `to`.
std::string movedPath(const std::string& category, const std::string& from, const std::string& to) {
    // Needs a category that starts with from; substr throws when from is longer. Moving "服装\女士\裙"
    // from "服装\女士" to "衣服\女士" leaves "\裙" and gives "衣服\女士\裙". With an empty target the leading
    // backslash is dropped and "裙" remains.
    const std::string rest = category.substr(from.size());  // "" or "\..."
    if (to.empty()) return rest.empty() ? std::string() : rest.substr(1);
    return to + rest;
}

// The width of the goods' category field when it has one: a path wider than that would be stored
// cut and match no category again. 0 when the field takes any length.
int categoryPathWidth() {
    for (const rt::FieldDef& f : goodsFixedFields())
        if (f.name == kGoodsCategory) return f.kind == rt::FieldKind::Text ? f.width : 0;
    return 0;
}

std::optional<std::string> pathRefusal(const std::string& path) {
    return common::widthRefusal("分类路径", path, categoryPathWidth());
}

}  // namespace

std::string nextCategoryCode(const std::vector<int>& siblingCodes) {
    // The smallest free number from 1 up is taken, so siblings 1, 2 and 4 give 3, and no siblings
    // give 1. Duplicate codes collapse in the set.
    const std::set<int> used(siblingCodes.begin(), siblingCodes.end());
    int code = 1;
    while (used.count(code)) ++code;
    return std::to_string(code);
}

std::vector<CategoryTreeRecord> readCategoryRecords(rt::TableSession& s, const std::string& path) {
    std::vector<CategoryTreeRecord> out;
    // A table that cannot be selected gives the same empty list as a table without records.
    if (!s.select(path)) return out;
    // countWhere serves as a walk over the rows: the callback collects each one and returns false,
    // so none is counted.
    s.countWhere([&](const rt::Row& row) {
        CategoryTreeRecord r;
        r.title = row.text(common::kTreeTitle);
        r.code = static_cast<int>(row.number(kCategoryCode));
        r.pictureIndex = static_cast<int>(row.number(common::kTreePicture));
        r.selectedPicture = static_cast<int>(row.number(common::kTreeSelectedPicture));
        r.itemValue = static_cast<int>(row.number(common::kTreeValue));
        r.flag = static_cast<int>(row.number(common::kTreeFlag));
        // Top-level categories are looked up by level 1, so a smaller stored level is raised to
        // it.
        r.level = std::max(1, static_cast<int>(row.number(common::kTreeLevel)));
        out.push_back(r);
        return false;
    });
    return out;
}

int categoryParentOf(const std::vector<CategoryTreeRecord>& records, int node) {
    if (node < 0 || node >= static_cast<int>(records.size())) return -1;
    // The parent is the nearest earlier record with a smaller level. With levels 1, 2, 3, 2 the
    // last record passes over the 3 and the 2 and finds record 0.
    for (int i = node - 1; i >= 0; --i)
        if (records[i].level < records[node].level) return i;
    return -1;
}

// Climbs from the item to the top level and puts each ancestor's title in front; an index outside
// the list gives an empty path.
std::string categoryPathOf(const std::vector<CategoryTreeRecord>& records, int node) {
    if (node < 0 || node >= static_cast<int>(records.size())) return "";
    std::string path = records[node].title;
    for (int p = categoryParentOf(records, node); p >= 0; p = categoryParentOf(records, p))
        path = records[p].title + "\\" + path;
    return path;
}

std::string categoryFullCode(const std::vector<CategoryTreeRecord>& records, int node) {
    if (node < 0 || node >= static_cast<int>(records.size())) return "";
    // Codes are joined top level first without separator or padding: code 12 under code 3 gives
    // "312".
    std::string code = std::to_string(records[node].code);
    for (int p = categoryParentOf(records, node); p >= 0; p = categoryParentOf(records, p))
        code = std::to_string(records[p].code) + code;
    return code;
}

std::optional<std::string> categoryCodeOfPath(const std::vector<CategoryTreeRecord>& records,
                                              const std::string& path) {
    // Gives the item's own code, not the joined one of categoryFullCode; the first record with
    // that path wins.
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        if (categoryPathOf(records, i) == path) return std::to_string(records[i].code);
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> categoryCodeRows(const std::vector<CategoryTreeRecord>& saved) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < saved.size(); ++i) {
        // Children are read from the saved records themselves, so the table prints as it stands.
        const bool parent = i + 1 < saved.size() && saved[i + 1].level > saved[i].level;
        // In depth-first order a record has children exactly when the next one is deeper. Such a
        // parent gets an empty code, and the codes appear on the leaves.
        rows.emplace_back(saved[i].title, parent ? std::string() : std::to_string(saved[i].code));
    }
    return rows;
}

bool CategoryEditorModel::load(rt::TableSession& s, const std::string& categoryTablePath,
                               const std::string& goodsTablePath) {
    // The result of load speaks for the goods table; a category table that cannot be selected
    // leaves the tree empty.
    nodes = readCategoryRecords(s, categoryTablePath);
    // The tree shows each item's position as its value, as every tree load does.
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i].itemValue = static_cast<int>(i) + 1;
    goods.clear();
    goodsCleared = false;
    changed = false;
    if (!s.select(goodsTablePath)) return false;
    // A negative count is taken as a failed read; a table without goods gives 0 and loads
    // successfully.
    return s.countWhere([&](const rt::Row& row) {
        Goods g;
        g.record = row.recordNumber();
        g.code = row.text(kGoodsCode);
        // category follows the edits while savedCategory keeps what the table holds. save compares
        // the two to find the records to rewrite and to recognise each record.
        g.category = g.savedCategory = row.text(kGoodsCategory);
        goods.push_back(g);
        return false;
    }) >= 0;
}

int CategoryEditorModel::parentOf(int node) const { return categoryParentOf(nodes, node); }

bool CategoryEditorModel::hasChildren(int node) const {
    return node >= 0 && node + 1 < static_cast<int>(nodes.size()) && nodes[node + 1].level > nodes[node].level;
}

std::vector<int> CategoryEditorModel::childrenOf(int parent) const {
    std::vector<int> out;
    // Parent -1 asks for the top-level categories. Deeper descendants fail the exact level test,
    // and the walk ends at the first record that is no deeper than the parent, where its subtree
    // ends.
    const int level = parent < 0 ? 1 : nodes[parent].level + 1;
    for (int i = parent + 1; i < static_cast<int>(nodes.size()); ++i) {
        if (parent >= 0 && nodes[i].level <= nodes[parent].level) break;
        if (nodes[i].level == level) out.push_back(i);
    }
    return out;
}

std::string CategoryEditorModel::pathOf(int node) const { return categoryPathOf(nodes, node); }

std::string CategoryEditorModel::nextCode(int parent) const {
    std::vector<int> codes;
    for (int i : childrenOf(parent)) codes.push_back(nodes[i].code);
    return nextCategoryCode(codes);
}

int CategoryEditorModel::goodsCount(const std::string& path) const {
    return static_cast<int>(std::count_if(goods.begin(), goods.end(), [&](const Goods& g) {
        // Deleted goods stay in the list, marked, until save removes their records, so they must
        // be left out here.
        return !g.deleted && categoryMatches(g.category, path);
    }));
}

// Gives the words for the first problem found, or an empty string when the title may be used.
std::string CategoryEditorModel::titleProblem(const std::string& title, int node, CategoryPlace place) const {
    if (title.empty()) return "分类名称不能为空";
    // The goods record their category as titles joined by "\"; one inside a title would split it.
    if (title.find('\\') != std::string::npos) return "分类名称不能含有“\\”";
    // What the category table refuses to store (its other separators, a control character, a
    // character the GBK tree file cannot hold) is refused as it is typed, not at the save.
    common::TextRule rule = categoryTable().textRule(common::kTreeTitle, rt::FieldKind::Text);
    rule.field = "分类名称";
    if (auto refusal = common::storedTextRefusal(rule, title)) return *refusal;
    // A title cut to its field would no longer be the one its goods' paths are built from.
    if (auto refusal = common::widthRefusal("分类名称", title, common::kTreeTitleWidth)) return *refusal;
    // With node -1 both places lead to the top-level categories. In a rename the category is among
    // its own siblings, so its present title counts as taken too.
    const std::vector<int> siblings = place == kUnderSelected ? childrenOf(node) : childrenOf(parentOf(node));
    for (int i : siblings)
        if (nodes[i].title == title) return "名称重复！";
    return "";
}

common::RuleResult CategoryEditorModel::addCategory(int selected, CategoryPlace place, const std::string& title,
                                                    int* added) {
    if (added) *added = -1;
    // An index past the end is treated as nothing selected, which adds at the top level.
    if (selected >= static_cast<int>(nodes.size())) selected = -1;
    if (place != kUnderSelected) place = kBesideSelected;
    const int parent = place == kUnderSelected ? selected : parentOf(selected);
    std::string problem = titleProblem(title, selected, place);
    if (problem.empty()) {
        const std::string parentPath = parent < 0 ? std::string() : pathOf(parent);
        // The title may fit its own field while the whole path is too wide for the goods' category
        // field, so the path is checked separately.
        if (auto refusal = pathRefusal(parentPath.empty() ? title : parentPath + "\\" + title)) problem = *refusal;
    }
    // Nothing has been changed up to here, so a refusal leaves the model as it was.
    if (!problem.empty()) return common::RuleResult::failure(problem, common::NoticeIcon::Error);
    CategoryTreeRecord r;
    r.title = title;
    r.code = static_cast<int>(rt::textToNumber(nextCode(parent)));
    r.level = parent < 0 ? 1 : nodes[parent].level + 1;
    // The last child goes after the parent's whole subtree.
    int at = parent + 1;
    // A new top-level category goes to the end of the list. Under a parent, with levels 1, 2, 3, 1
    // and parent 0, the position moves from 1 to 3, just before the next top-level record.
    if (parent < 0) {
        at = static_cast<int>(nodes.size());
    } else {
        while (at < static_cast<int>(nodes.size()) && nodes[at].level > nodes[parent].level) ++at;
    }
    if (place == kUnderSelected) {
        // Goods of a category that gets its first child move down into it; later children take none.
        const std::string parentPath = parent < 0 ? std::string() : pathOf(parent);
        const std::string childPath = parentPath.empty() ? title : parentPath + "\\" + title;
        // The match is exact: goods further down already carry the path of another child and must
        // keep it.
        for (Goods& g : goods)
            if (!g.deleted && g.category == parentPath) g.category = childPath;
    }
    // Indexes from this position on move up by one, so an index taken earlier may now name another
    // category; the new one is handed back through added.
    nodes.insert(nodes.begin() + at, r);
    changed = true;
    if (added) *added = at;
    return common::RuleResult::success();
}

common::RuleResult CategoryEditorModel::renameCategory(int node, const std::string& title) {
    if (node < 0 || node >= static_cast<int>(nodes.size())) {
        // The failure carries no notice, so showResult would return false without a message box.
        common::RuleResult none;
        none.ok = false;
        return none;
    }
    const std::string problem = titleProblem(title, node, kBesideSelected);
    if (!problem.empty()) return common::RuleResult::failure(problem, common::NoticeIcon::Error);
    // Taken before the title changes: the goods still carry this path, and pathOf can no longer
    // give it afterwards.
    const std::string oldPath = pathOf(node);
    const std::string oldTitle = nodes[node].title;
    // The new title is set as a trial so that pathOf yields the new paths of the whole subtree.
    // The first path that does not fit puts the old title back, before any goods are touched.
    nodes[node].title = title;
    // The deepest category below decides whether every new path still fits.
    int end = node + 1;
    while (end < static_cast<int>(nodes.size()) && nodes[end].level > nodes[node].level) ++end;
    for (int i = node; i < end; ++i) {
        if (auto refusal = pathRefusal(pathOf(i))) {
            nodes[node].title = oldTitle;
            return common::RuleResult::failure(*refusal, common::NoticeIcon::Error);
        }
    }
    const std::string newPath = pathOf(node);
    // Goods in the subcategories carry the old title inside their paths, so they are moved as
    // well.
    for (Goods& g : goods)
        if (!g.deleted && categoryMatches(g.category, oldPath)) g.category = movedPath(g.category, oldPath, newPath);
    changed = true;
    return common::RuleResult::success();
}

// Tells beforehand which branch deleteCategory will take and must stay in step with it. Only a
// top-level category has no parent to receive its goods, so deleting "服装" deletes them, while
// deleting "服装\女士" moves them to "服装".
bool CategoryEditorModel::deleteDeletesGoods(int node) const {
    return node >= 0 && node < static_cast<int>(nodes.size()) && parentOf(node) < 0 && goodsCount(pathOf(node)) > 0;
}

bool CategoryEditorModel::deleteCategory(int node) {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return false;
    // Path and parent are read from the node list, so both are needed before the erase below.
    const std::string path = pathOf(node);
    const int parent = parentOf(node);
    if (goodsCount(path) > 0) {
        if (parent < 0) {
            for (Goods& g : goods)
                if (!g.deleted && categoryMatches(g.category, path)) g.deleted = true;
        } else {
            // Everything of the category and below goes to the parent, which stays.
            const std::string parentPath = pathOf(parent);
            for (Goods& g : goods)
                if (!g.deleted && categoryMatches(g.category, path)) g.category = parentPath;
        }
    }
    int end = node + 1;
    while (end < static_cast<int>(nodes.size()) && nodes[end].level > nodes[node].level) ++end;
    // The subtree lies directly behind its category, so one range removes them together; leaving
    // the children would attach them to whatever record comes before.
    nodes.erase(nodes.begin() + node, nodes.begin() + end);
    changed = true;
    return true;
}

void CategoryEditorModel::clearAll() {
    nodes.clear();
    for (Goods& g : goods) g.deleted = true;
    // Makes save back up the goods table and empty it as a whole instead of deleting record by
    // record. It stays set until a save succeeds or load runs again.
    goodsCleared = true;
    changed = true;
}

common::RuleResult CategoryEditorModel::save(rt::TableSession& s, const std::string& categoryTablePath,
                                             const std::string& goodsTablePath, const std::string& backupPath) {
    // The backup comes before the transaction, so a failed copy ends the save with both tables
    // untouched.
    if (goodsCleared && !rt::copyTableFiles(goodsTablePath, backupPath))
        return common::RuleResult::failure("备份失败", common::NoticeIcon::Error);
    bool ok = false;
    {
        // Both tables share one transaction because the goods' paths are only valid together with
        // the tree they were built from. The enclosing block ends it before the packing below.
        rt::TableTransaction tx = s.transaction({categoryTablePath, goodsTablePath});
        ok = tx.active() && s.select(categoryTablePath) && s.empty();
        for (size_t i = 0; ok && i < nodes.size(); ++i) {
            const CategoryTreeRecord& n = nodes[i];
            // The first record gets 3, the last 0 and those between 2; a single category is the
            // first and gets 3.
            const int flag = i == 0 ? 3 : (i + 1 == nodes.size() ? 0 : 2);
            // A blank record is appended and then filled. The first failure clears ok, which ends
            // the loop and skips the remaining steps.
            ok = s.append({}) && s.replace({{common::kTreeTitle, rt::Value(n.title)},
                                            {kCategoryCode, rt::Value(n.code)},
                                            {common::kTreePicture, rt::Value(n.pictureIndex)},
                                            {common::kTreeSelectedPicture, rt::Value(n.selectedPicture)},
                                            {common::kTreeValue, rt::Value(n.itemValue)},
                                            {common::kTreeFlag, rt::Value(flag)},
                                            {common::kTreeLevel, rt::Value(n.level)}});
        }
        ok = ok && s.select(goodsTablePath);
        if (ok && goodsCleared) {
            ok = s.empty();
        } else if (ok) {
            // A record number names the goods only while nobody else changed the table: a record
            // that holds another goods now stops the save instead of moving or deleting that one.
            auto reach = [&](const Goods& g) {
                // Compared with savedCategory, since the table still holds the old path even when
                // category has changed in memory.
                return s.gotoRecord(g.record) && s.read(kGoodsCode).text() == g.code &&
                       s.read(kGoodsCategory).text() == g.savedCategory;
            };
            // Paths are rewritten before any record is deleted, while the record numbers from load
            // still hold. Goods that were moved and later deleted are skipped here and only
            // removed below.
            for (const Goods& g : goods)
                if (ok && !g.deleted && g.category != g.savedCategory)
                    ok = reach(g) && s.replace({{kGoodsCategory, rt::Value(g.category)}});
            // From the last record back, so each record number still names its goods.
            for (auto it = goods.rbegin(); ok && it != goods.rend(); ++it)
                if (it->deleted) ok = reach(*it) && s.deleteCurrent();
        }
        // Reached with ok still true only when every write before it succeeded.
        ok = ok && tx.commit();
    }
    // A title the category table refuses stops the save with its words.
    if (!ok) return common::writeFailure(s.lastRefusal(), "保存失败");
    // The category table may be the last one worked on, so the goods table is made current before
    // packing.
    s.select(goodsTablePath);
    s.pack();
    // Renumber what the editor holds, as the table now stands.
    std::vector<Goods> kept;
    if (!goodsCleared) {
        int record = 0;
        // The remaining goods are numbered from 1 in list order: when record 2 of 4 was deleted,
        // records 1, 3 and 4 become 1, 2 and 3. A second save without a new load then still finds
        // its records.
        for (Goods g : goods) {
            if (g.deleted) continue;
            g.record = ++record;
            g.savedCategory = g.category;
            kept.push_back(g);
        }
    }
    goods = std::move(kept);
    goodsCleared = false;
    changed = false;

    std::vector<common::TreeRowRecord> rows;
    for (const CategoryTreeRecord& n : nodes)
        rows.push_back({n.title, n.pictureIndex, n.selectedPicture, n.itemValue, 0, n.level});
    // The tables are already committed, so the outcome of this write does not change the result.
    rt::writeAll(common::treeScratchFilePath(), common::TreeContentFile::encode(common::TreeContentFile::fromRows(rows)));
    return common::RuleResult::success();
}

}  // namespace goods
