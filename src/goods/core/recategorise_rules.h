#pragma once
// Moving goods from one category to another, and finding goods whose category is not a leaf of the
// category tree. Goods are picked by their codes, so a list shown earlier can never steer a move
// onto the wrong records.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/table_database.h"

namespace goods {

struct ListedGoods {
    std::string code, name;
};

// Refills the work table with the goods of the category and every category below it and returns
// them in table order. nullopt-like empty result with ok false when the work table cannot be filled.
struct CategoryListing {
    bool ok = false;
    std::vector<ListedGoods> goods;
};
CategoryListing listCategoryGoods(rt::TableSession& session, const std::string& workTablePath,
                                  const std::string& goodsTablePath, const std::string& sourcePath);

enum class MoveResult { Moved, NothingTicked, BackupFailed, Failed };

// Moves the ticked goods of the source category to the target: the goods table is backed up to
// backupPath, the category's goods are listed afresh, and in one transaction they are deleted and
// appended again from the work table with the ticked ones carrying the target path.
MoveResult moveGoodsToCategory(rt::TableSession& session, const std::string& workTablePath,
                               const std::string& goodsTablePath, const std::string& backupPath,
                               const std::string& sourcePath, const std::string& targetPath,
                               const std::set<std::string>& tickedCodes);

// The goods whose category is none of the leaf paths; empty when there are no leaves.
std::vector<ListedGoods> goodsWithBadCategory(rt::TableSession& session, const std::string& goodsTablePath,
                                              const std::vector<std::string>& leafPaths);

// The number of goods in the goods table, -1 when it is not open.
int goodsTableCount(rt::TableSession& session, const std::string& goodsTablePath);

// Gives the first goods of each code the target category, all in one batch: either every listed
// goods that exists is changed, or (ok false) none is.
struct RepairResult {
    bool ok = false;
    int changed = 0;
};
RepairResult repairGoodsCategories(rt::TableSession& session, const std::string& goodsTablePath,
                                   const std::vector<std::string>& codes, const std::string& targetPath);

}  // namespace goods
