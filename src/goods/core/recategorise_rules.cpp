/*
 * Lists the goods of a category, moves ticked ones to another category, and finds and repairs
 * goods filed outside the leaf categories. A move goes through a work table: the listing fills it,
 * the ticked records are changed there, and the whole category is then replaced in the goods table
 * from it. Repairs write to the goods table directly in a batch.
 */
#include "goods/core/recategorise_rules.h"

#include <algorithm>

#include "goods/core/goods_navigator_rules.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"

namespace goods {

CategoryListing listCategoryGoods(rt::TableSession& s, const std::string& workTablePath,
                                  const std::string& goodsTablePath, const std::string& sourcePath) {
    CategoryListing out;
    if (!fillGoodsWorkTable(s, workTablePath, goodsTablePath, sourcePath) || !s.select(workTablePath)) return out;
    // The count serves as a scan: the predicate collects each record and returns false, so success
    // gives 0 and a negative result means failure.
    out.ok = s.countWhere([&](const rt::Row& r) {
        out.goods.push_back({r.text(kGoodsCode), r.text(kGoodsName)});
        return false;
    }) >= 0;
    return out;
}

MoveResult moveGoodsToCategory(rt::TableSession& s, const std::string& workTablePath,
                               const std::string& goodsTablePath, const std::string& backupPath,
                               const std::string& sourcePath, const std::string& targetPath,
                               const std::set<std::string>& tickedCodes) {
    if (tickedCodes.empty()) return MoveResult::NothingTicked;
    if (!rt::copyTableFiles(goodsTablePath, backupPath)) return MoveResult::BackupFailed;
    if (!listCategoryGoods(s, workTablePath, goodsTablePath, sourcePath).ok) return MoveResult::Failed;
    rt::TableTransaction tx = s.transaction({workTablePath, goodsTablePath});
    if (!tx.active() || !s.select(workTablePath)) return MoveResult::Failed;
    // Only the work table is changed here; unticked goods keep their category. A ticked code no
    // longer in the source category matches nothing, and the move still goes on.
    if (s.replaceWhere([&](const rt::Row& r) { return tickedCodes.count(r.text(kGoodsCode)) > 0; },
                       {{kGoodsCategory, rt::Value(targetPath)}}) < 0)
        return MoveResult::Failed;
    if (!s.select(goodsTablePath)) return MoveResult::Failed;
    // The three counts must agree before the commit. With 5 goods in the category and 2 ticked, 5
    // are deleted and 5 appended, 2 of them with the new path; if the work table supplied 4, the
    // result is Failed.
    const int listed = s.countWhere([&](const rt::Row& r) { return categoryMatches(r.text(kGoodsCategory), sourcePath); });
    if (s.deleteWhere([&](const rt::Row& r) { return categoryMatches(r.text(kGoodsCategory), sourcePath); }) != listed)
        return MoveResult::Failed;
    if (s.appendFrom(workTablePath) != listed) return MoveResult::Failed;
    if (!tx.commit()) return MoveResult::Failed;
    // Packing waits until the move is committed, and its outcome does not change the result.
    s.select(goodsTablePath);
    s.pack();
    return MoveResult::Moved;
}

std::vector<ListedGoods> goodsWithBadCategory(rt::TableSession& s, const std::string& goodsTablePath,
                                              const std::vector<std::string>& leafPaths) {
    std::vector<ListedGoods> out;
    // Without leaves every goods would count as misfiled, so nothing is reported.
    if (leafPaths.empty() || !s.select(goodsTablePath)) return out;
    s.countWhere([&](const rt::Row& r) {
        const std::string category = r.text(kGoodsCategory);
        // Whole paths are compared: with leaves "A/x" and "A/y", a goods filed under "A" is
        // reported.
        if (std::find(leafPaths.begin(), leafPaths.end(), category) == leafPaths.end())
            out.push_back({r.text(kGoodsCode), r.text(kGoodsName)});
        return false;
    });
    return out;
}

int goodsTableCount(rt::TableSession& s, const std::string& goodsTablePath) {
    return s.select(goodsTablePath) ? s.recordCount() : -1;
}

RepairResult repairGoodsCategories(rt::TableSession& s, const std::string& goodsTablePath,
                                   const std::vector<std::string>& codes, const std::string& targetPath) {
    RepairResult result;
    if (!s.select(goodsTablePath)) return result;
    rt::TableBatch batch = s.batch();
    if (!batch.active()) return result;
    for (const std::string& code : codes) {
        // A code that is not found is skipped without failing the batch. A code listed twice is
        // written and counted twice.
        if (!s.findFirst([&](const rt::Row& r) { return r.text(kGoodsCode) == code; })) continue;
        if (!s.replace({{kGoodsCategory, rt::Value(targetPath)}})) return {};
        ++result.changed;
    }
    result.ok = batch.commit();
    if (!result.ok) result.changed = 0;
    return result;
}

}  // namespace goods
