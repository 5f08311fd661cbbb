#pragma once
// The goods category tree as the category editor changes it, together with the categories of the
// goods it moves. Both live in memory until "保存" writes them in one table transaction, so the
// goods table never names a category that the saved tree lacks, and a window closed without
// saving leaves both tables as they were.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace goods {

// One record of spxl.edb: the tree-row fields and the category's code among its siblings.
struct CategoryTreeRecord {
    std::string title;
    int code = 0;
    int pictureIndex = 0, selectedPicture = 2, itemValue = 0, flag = 0;
    int level = 1;
};

// The smallest positive whole number that none of the codes uses ("3" for 1, 2, 4).
std::string nextCategoryCode(const std::vector<int>& siblingCodes);

// Every record of the (open) category table, in tree order.
std::vector<CategoryTreeRecord> readCategoryRecords(rt::TableSession& session, const std::string& path);

// Over records in tree order, as the tree view numbers its items: the parent (-1 for a top-level
// category), the path (titles joined by "\"), and the full code (the codes of the category and
// its ancestors, top first, joined without separator: 1 then 2 gives "12").
int categoryParentOf(const std::vector<CategoryTreeRecord>& records, int node);
std::string categoryPathOf(const std::vector<CategoryTreeRecord>& records, int node);
std::string categoryFullCode(const std::vector<CategoryTreeRecord>& records, int node);
// The category's own code (among its siblings) for a whole "\"-path; nullopt when no category
// has that path. A title may stand in several places of the tree, so only the whole path counts.
std::optional<std::string> categoryCodeOfPath(const std::vector<CategoryTreeRecord>& records,
                                              const std::string& path);

// The printed code table: each title with its code, or no code for a category with sub-categories.
std::vector<std::pair<std::string, std::string>> categoryCodeRows(const std::vector<CategoryTreeRecord>& saved);

// Where a new category goes relative to the selected one.
enum CategoryPlace : int { kBesideSelected = 1, kUnderSelected = 2 };

class CategoryEditorModel {
public:
    struct Goods {
        int record = 0;             // record number in the goods table when the editor opened
        std::string code;           // 商品编号, to tell that the record still holds this goods
        std::string category;       // as the editor has it now
        std::string savedCategory;  // as the table has it
        bool deleted = false;
    };

    std::vector<CategoryTreeRecord> nodes;  // tree order
    std::vector<Goods> goods;
    bool goodsCleared = false;  // "清空重填": every goods goes at the next save
    bool changed = false;       // anything to save

    // Reads the tree and the category of every goods.
    bool load(rt::TableSession& session, const std::string& categoryTablePath, const std::string& goodsTablePath);

    int parentOf(int node) const;  // -1 for a top-level category
    bool hasChildren(int node) const;
    std::vector<int> childrenOf(int parent) const;  // parent -1: the top level
    std::string pathOf(int node) const;             // titles joined by "\"
    std::string nextCode(int parent) const;
    // How many goods the category and its sub-categories hold.
    int goodsCount(const std::string& path) const;

    // Why a title cannot be used ("" when it can): empty, holding the path separator, wider than
    // the title field, or taken by one of the siblings beside `node` or under it.
    std::string titleProblem(const std::string& title, int node, CategoryPlace place) const;

    // Adds beside or under the selected node (-1: none, the top level); *added
    // is the new node, or -1 when the result says why not. Adding the first child of a category
    // moves the category's own goods into it.
    common::RuleResult addCategory(int selected, CategoryPlace place, const std::string& title, int* added = nullptr);
    // Renames the node; its goods and those below it follow. Refused titles change nothing.
    common::RuleResult renameCategory(int node, const std::string& title);
    // True when deleting the node would delete goods (a top-level category holding any): the
    // window asks first.
    bool deleteDeletesGoods(int node) const;
    // Removes the node with its sub-categories. A top-level category's goods are deleted; the
    // goods of a lower one move to its parent.
    bool deleteCategory(int node);
    // Empties the tree and marks every goods for deletion.
    void clearAll();

    // Writes the tree and every goods change in one transaction, then the tree file spk\spfl.dat.
    // A clear of the goods first copies the goods table to backupPath. "保存失败" or "备份失败"
    // when nothing could be written, also when a goods record no longer holds the goods it held
    // at loading (the table was changed meanwhile); the tables are then as they were.
    common::RuleResult save(rt::TableSession& session, const std::string& categoryTablePath,
                            const std::string& goodsTablePath, const std::string& backupPath);
};

}  // namespace goods
