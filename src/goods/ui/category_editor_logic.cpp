/*
 * Keeps the category tree as a flat list in tree order, where each record's level gives its depth,
 * beside a list of goods holding record number and category path. Titles joined by a backslash
 * link the two lists, so an edit that changes a path also rewrites the goods under it. Edits touch
 * only memory; save writes both tables in one transaction and then renumbers the goods to match
 * the packed table. The record numbers come from load, so load has to run before any edit that is
 * to be saved.
 */
#include "goods/ui/category_editor_logic.h"

#include <algorithm>
#include <set>

#include "common/core/tree_table.h"
#include "goods/core/goods_navigator_logic.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"

namespace goods {

namespace {

// The goods path that a goods in `from` (or below it) gets when `from` becomes `to`.
std::string movedPath(const std::string& category, const std::string& from, const std::string& to) {
    // Needs category to begin with from. For category A\B\C with from A\B and to A\X, rest is \C
    // and the result is A\X\C.
    const std::string rest = category.substr(from.size());  // "" or "\..."
    // With no new prefix the leading backslash of rest has to go, or the path would start with an
    // empty title.
    if (to.empty()) return rest.empty() ? std::string() : rest.substr(1);
    return to + rest;
}

}  // namespace

// Returns the lowest positive number not in use, so gaps are filled again: siblings 1, 2 and 4
// give 3, and no siblings give 1.
std::string nextCategoryCode(const std::vector<int>& siblingCodes) {
    const std::set<int> used(siblingCodes.begin(), siblingCodes.end());
    int code = 1;
    while (used.count(code)) ++code;
    return std::to_string(code);
}

// Record order in the table is the tree order, and parents are found from it later. A table that
// cannot be selected and an empty one both give an empty list.
std::vector<CategoryTreeRecord> readCategoryRecords(rt::TableSession& s, const std::string& path) {
    std::vector<CategoryTreeRecord> out;
    if (!s.select(path) || !s.first()) return out;
    while (!s.isPastEnd()) {
        CategoryTreeRecord r;
        r.title = s.read(common::kTreeTitle).text();
        r.code = static_cast<int>(s.read(kCategoryCode).number());
        r.pictureIndex = static_cast<int>(s.read(common::kTreePicture).number());
        r.selectedPicture = static_cast<int>(s.read(common::kTreeSelectedPicture).number());
        r.itemValue = static_cast<int>(s.read(common::kTreeValue).number());
        r.flag = static_cast<int>(s.read(common::kTreeFlag).number());
        // A stored level below 1 is raised to 1, the level childrenOf treats as the top.
        r.level = std::max(1, static_cast<int>(s.read(common::kTreeLevel).number()));
        out.push_back(r);
        if (!s.next()) break;
    }
    return out;
}

// Only leaves show a code; a record followed by a deeper one is a parent and gets an empty cell.
// Levels 1, 2, 2, 1 leave the first code blank and print the other three.
std::vector<std::pair<std::string, std::string>> categoryCodeRows(const std::vector<CategoryTreeRecord>& saved) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < saved.size(); ++i) {
        // Children are read from the saved records themselves, so the table prints as it stands.
        const bool parent = i + 1 < saved.size() && saved[i + 1].level > saved[i].level;
        rows.emplace_back(saved[i].title, parent ? std::string() : std::to_string(saved[i].code));
    }
    return rows;
}

// Replaces whatever the model held and drops pending edits. The result is false only when the
// goods table cannot be selected; a goods table without records is a success.
bool CategoryEditorModel::load(rt::TableSession& s, const std::string& categoryTablePath,
                               const std::string& goodsTablePath) {
    nodes = readCategoryRecords(s, categoryTablePath);
    // The tree shows each item's position as its value, as every tree load does.
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i].itemValue = static_cast<int>(i) + 1;
    goods.clear();
    goodsCleared = false;
    changed = false;
    if (!s.select(goodsTablePath)) return false;
    if (!s.first()) return true;
    while (!s.isPastEnd()) {
        Goods g;
        // save returns to the goods by this number, so it holds only while the table's records
        // keep their places.
        g.record = s.recordNumber();
        // savedCategory stays as read while edits change category; save compares the two to find
        // the goods it must write.
        g.category = g.savedCategory = s.read(kGoodsCategory).text();
        goods.push_back(g);
        if (!s.next()) break;
    }
    return true;
}

// The parent is the nearest earlier node with a smaller level: with levels 1, 2, 3, 2 the last
// node belongs to node 0. Returns -1 for a top-level node and for an index out of range.
int CategoryEditorModel::parentOf(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return -1;
    for (int i = node - 1; i >= 0; --i)
        if (nodes[i].level < nodes[node].level) return i;
    return -1;
}

// In tree order a first child stands directly after its parent, so looking at one neighbour is
// enough.
bool CategoryEditorModel::hasChildren(int node) const {
    return node >= 0 && node + 1 < static_cast<int>(nodes.size()) && nodes[node + 1].level > nodes[node].level;
}

// A parent of -1 asks for the top-level nodes; any other value must be a valid index.
std::vector<int> CategoryEditorModel::childrenOf(int parent) const {
    std::vector<int> out;
    const int level = parent < 0 ? 1 : nodes[parent].level + 1;
    for (int i = parent + 1; i < static_cast<int>(nodes.size()); ++i) {
        // The first node that is not deeper ends the parent's subtree.
        if (parent >= 0 && nodes[i].level <= nodes[parent].level) break;
        if (nodes[i].level == level) out.push_back(i);
    }
    return out;
}

// Climbs from the node to the top, putting each title in front of the path built so far. An index
// of -1 gives an empty path.
std::string CategoryEditorModel::pathOf(int node) const {
    std::string path;
    for (int i = node; i >= 0; i = parentOf(i)) path = path.empty() ? nodes[i].title : nodes[i].title + "\\" + path;
    return path;
}

// Codes are unique only among the children of one parent, so the same number can occur elsewhere
// in the tree.
std::string CategoryEditorModel::nextCode(int parent) const {
    std::vector<int> codes;
    for (int i : childrenOf(parent)) codes.push_back(nodes[i].code);
    return nextCategoryCode(codes);
}

// Goods marked deleted are skipped, since they stay in the list until save.
int CategoryEditorModel::goodsCount(const std::string& path) const {
    return static_cast<int>(std::count_if(goods.begin(), goods.end(), [&](const Goods& g) {
        return !g.deleted && categoryMatches(g.category, path);
    }));
}

// Returns an empty string when the title is acceptable, otherwise the message to show. Kind 2
// compares with the children of node, any other kind with the nodes beside it; equal titles under
// one parent would give two categories the same path.
std::string CategoryEditorModel::titleProblem(const std::string& title, int node, int kind) const {
    if (title.empty()) return "分类名称不能为空";
    // The goods record their category as titles joined by "\"; one inside a title would split it.
    if (title.find('\\') != std::string::npos) return "分类名称不能含有“\\”";
    const std::vector<int> siblings = kind == 2 ? childrenOf(node) : childrenOf(parentOf(node));
    for (int i : siblings)
        if (nodes[i].title == title) return "名称重复！";
    return "";
}

// Kind 2 adds below the selection, any other kind beside it, and without a selection both add at
// the top level. Returns the new node's index, or -1 once the problem has been shown.
int CategoryEditorModel::addCategory(int selected, int kind, const std::string& title) {
    if (selected >= static_cast<int>(nodes.size())) selected = -1;
    const int parent = kind == 2 ? selected : parentOf(selected);
    const std::string problem = titleProblem(title, selected, kind == 2 ? 2 : 1);
    if (!problem.empty()) {
        rt::messageBox(problem, "", rt::kIconError);
        return -1;
    }
    CategoryTreeRecord r;
    r.title = title;
    r.code = static_cast<int>(rt::textToNumber(nextCode(parent)));
    r.level = parent < 0 ? 1 : nodes[parent].level + 1;
    // The last child goes after the parent's whole subtree.
    int at = parent + 1;
    if (parent < 0) {
        // The top level has no parent whose subtree could mark the end, so the node goes to the
        // end of the list.
        at = static_cast<int>(nodes.size());
    } else {
        while (at < static_cast<int>(nodes.size()) && nodes[at].level > nodes[parent].level) ++at;
    }
    if (kind == 2) {
        // Goods of a category that gets its first child move down into it; later children take none.
        const std::string parentPath = parent < 0 ? std::string() : pathOf(parent);
        // Goods are matched by exact path: adding C under A\B turns A\B into A\B\C but leaves
        // A\B\D alone.
        const std::string childPath = parentPath.empty() ? title : parentPath + "\\" + title;
        for (Goods& g : goods)
            if (!g.deleted && g.category == parentPath) g.category = childPath;
    }
    // Every node from this position on moves up by one, so indexes taken before the call may no
    // longer fit.
    nodes.insert(nodes.begin() + at, r);
    changed = true;
    return at;
}

bool CategoryEditorModel::renameCategory(int node, const std::string& title) {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return false;
    const std::string problem = titleProblem(title, node, 1);
    if (!problem.empty()) {
        rt::messageBox(problem, "", rt::kIconError);
        return false;
    }
    // The old path must be taken before the title changes, because pathOf builds it from the
    // current titles.
    const std::string oldPath = pathOf(node);
    nodes[node].title = title;
    const std::string newPath = pathOf(node);
    for (Goods& g : goods)
        if (!g.deleted && categoryMatches(g.category, oldPath)) g.category = movedPath(g.category, oldPath, newPath);
    changed = true;
    return true;
}

// Goods of a top-level category are deleted with it, after confirmation; those of a deeper one
// move to its parent. Without a callback the deletion goes ahead unasked. The question comes
// before any change, so a refusal leaves the model as it was.
bool CategoryEditorModel::deleteCategory(int node, const std::function<bool()>& confirmGoodsDelete) {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return false;
    const std::string path = pathOf(node);
    const int parent = parentOf(node);
    if (goodsCount(path) > 0) {
        if (parent < 0) {
            if (confirmGoodsDelete && !confirmGoodsDelete()) return false;
            for (Goods& g : goods)
                if (!g.deleted && categoryMatches(g.category, path)) g.deleted = true;
        } else {
            // Everything of the category and below goes to the parent, which stays.
            const std::string parentPath = pathOf(parent);
            for (Goods& g : goods)
                if (!g.deleted && categoryMatches(g.category, path)) g.category = parentPath;
        }
    }
    // The subtree is one unbroken run: with levels 1, 2, 3, 3, 2, deleting node 1 stops at end 4
    // and erases nodes 1 to 3.
    int end = node + 1;
    while (end < static_cast<int>(nodes.size()) && nodes[end].level > nodes[node].level) ++end;
    nodes.erase(nodes.begin() + node, nodes.begin() + end);
    changed = true;
    return true;
}

// Goods are only marked here. goodsCleared makes save take a backup first and then empty the table
// in one step.
void CategoryEditorModel::clearAll() {
    nodes.clear();
    for (Goods& g : goods) g.deleted = true;
    goodsCleared = true;
    changed = true;
}

bool CategoryEditorModel::save(rt::TableSession& s, const std::string& categoryTablePath,
                               const std::string& goodsTablePath, const std::string& backupPath) {
    // The backup comes before any write; if it fails, both tables and the pending edits stay as
    // they are.
    if (goodsCleared && !rt::copyTableFiles(goodsTablePath, backupPath)) {
        rt::messageBox("备份失败", "", rt::kIconError);
        return false;
    }
    bool ok = false;
    {
        // After the first failure ok skips all remaining steps, so commit is reached only when
        // every write succeeded.
        rt::TableTransaction tx = s.transaction({categoryTablePath, goodsTablePath});
        // The category table is emptied and refilled in list order, which readCategoryRecords
        // depends on.
        ok = tx.active() && s.select(categoryTablePath) && s.empty();
        for (size_t i = 0; ok && i < nodes.size(); ++i) {
            const CategoryTreeRecord& n = nodes[i];
            // The first test wins for a single node, which therefore gets 3 and not 0.
            const int flag = i == 0 ? 3 : (i + 1 == nodes.size() ? 0 : 2);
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
            for (const Goods& g : goods)
                if (ok && !g.deleted && g.category != g.savedCategory)
                    ok = s.gotoRecord(g.record) && s.replace({{kGoodsCategory, rt::Value(g.category)}});
            // From the last record back, so each record number still names its goods.
            for (auto it = goods.rbegin(); ok && it != goods.rend(); ++it)
                if (it->deleted) ok = s.gotoRecord(it->record) && s.deleteCurrent();
        }
        ok = ok && tx.commit();
    }
    if (!ok) {
        rt::messageBox("保存失败", "", rt::kIconError);
        return false;
    }
    s.select(goodsTablePath);
    // Packing waits until after the commit, because it closes the gaps and shifts the record
    // numbers the deletions relied on.
    s.pack();
    // Renumber what the editor holds, as the table now stands.
    std::vector<Goods> kept;
    if (!goodsCleared) {
        int record = 0;
        for (Goods g : goods) {
            if (g.deleted) continue;
            // Mirrors the packed table: if record 2 of 3 was deleted, the former record 3 is now
            // 2.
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
    // A failed save has returned above, so the scratch file then keeps its earlier content.
    rt::writeAll(common::treeScratchFilePath(), common::TreeContentFile::encode(common::TreeContentFile::fromRows(rows)));
    return true;
}

}  // namespace goods
