#pragma once
// The goods-related selections of the statistics panel: finding one goods by article code or by a
// field of the goods copy (lskj.edb), and choosing the collected lines of a goods, a goods cell, a
// category or a partner into a work table for the goods table or the detail listing.
//
// A colour-and-size cell is told by its goods code, matrix row and matrix column. A kept line holds
// no row or column of its own, only 实际编号 (code, row and column joined without a separator) and
// the row's parameter value in 颜色; with ten or more values on a side two cells can join to the
// same 实际编号 ((1, 12) and (11, 2)), and 颜色 then tells them apart.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/matrix_text.h"
#include "common/core/table_def.h"
#include "runtime/data/table_database.h"

namespace statistics {

inline constexpr const char* kSearchMissMessage = "指定的查询对象不存在";
inline constexpr const char* kNoSourceTickedMessage = "没有选择单据来源。";
inline constexpr const char* kNoSearchFieldMessage = "没有选择指定对象。";
inline constexpr const char* kNoGoodsPicked = "暂未指定";
inline constexpr const char* kGeneralParameter = "综合";
inline constexpr const char* kPickedGoodsScope = "指定商品";

// The items of 组合框1, in list order; item 0 searches the code grids.
inline constexpr const char* kArticleCodeField = "货号";
const std::vector<std::string>& searchFieldItems();

// The row and the column (from 1) of the cell of a code grid whose text, blanks trimmed at both
// ends, equals the searched text: a later row replaces an earlier hit, within a row the first cell
// counts. {0, 0} when no cell holds it.
std::pair<int, int> findCodeInGrid(const std::string& codeText, const std::string& searched);

// The goods found or picked on the panel; its cell grid is what the parameter statistics choose in.
struct PickedGoods {
    std::string code, name, header, barcode;
    bool singleCode = false;  // no ExtensionFlags::itemNumberPerCell: 总条码 is the one code
    common::TextGrid grid;    // 总条码 as a grid (empty for a single-code goods)
};

// One goods cell: code, matrix row and column from 1, and the row's parameter value as kept lines
// carry it in 颜色 (empty when the goods' header does not list the row).
struct GoodsCell {
    std::string code;
    int row = 0, column = 0;
    std::string rowValue;
};
// 商品编号 followed by the row and the column, as kept lines write 实际编号.
std::string joinedCellCode(const std::string& code, int row, int column);
// The cell (row, column) of a goods with this header.
GoodsCell cellOf(const std::string& code, const std::string& header, int row, int column);

// The article-code hit: the goods, and for a goods with a code grid the matching cell.
struct ArticleCodeHit {
    PickedGoods goods;
    GoodsCell cell;  // row and column 1 for a single-code goods
};
// The first goods of lskj.edb (in its 商品编号 order) whose single code equals the typed text, or
// whose code grid holds it (findCodeInGrid). nullopt when none does or the table cannot be read.
std::optional<ArticleCodeHit> findArticleCode(rt::TableSession& session, const std::string& goodsCopyPath,
                                              const std::string& password, const std::string& typed);

// The field search over lskj.edb: the goods whose field begins with the typed text, in table order,
// up to and without the first goods whose field equals it exactly, which is `exact`.
struct FieldSearch {
    std::vector<PickedGoods> candidates;
    std::optional<PickedGoods> exact;
    bool tableEmpty = false;  // no goods at all (or no table): nothing is listed
};
FieldSearch searchGoodsField(rt::TableSession& session, const std::string& goodsCopyPath,
                             const std::string& password, const std::string& field, const std::string& typed);

// The goods' 表头 and 总条码 by its code in lskj.edb; nullopt when the goods is gone.
std::optional<PickedGoods> goodsOfCode(rt::TableSession& session, const std::string& goodsCopyPath,
                                       const std::string& password, const std::string& code);

// The items a parameter list offers for list n (1 level-1, 2 level-2) of a header: item n of the
// header split at "&", all blanks removed, split at "!"; "综合" alone when that leaves nothing.
std::vector<std::string> parameterItems(const std::string& header, int n);

// True when the picked goods' cell grid fits parameter lists of these sizes (one row and one
// column more than the lists, for the totals) and both chosen items lie inside the lists.
bool parameterCellFits(const PickedGoods& goods, int level1Count, int level2Count, int chosen1, int chosen2);

// Conditions over collected lines (sjk.edb and the tables sorted from it). Every text is compared
// exactly, byte for byte.
rt::ConditionRoutine linesOfGoods(const std::string& code);
rt::ConditionRoutine linesOfCell(const GoodsCell& cell);
rt::ConditionRoutine linesOfPartner(const std::string& partner);
// 分类 is the picked path or lies below it ("鞋\男鞋" under "鞋", never "鞋帽").
rt::ConditionRoutine linesOfCategory(const std::string& categoryPath);

// The lines of the article-code hit: a single-code goods by its 编号, a cell by its three values.
rt::ConditionRoutine linesOfHit(const ArticleCodeHit& hit);

// Sorts the lines of `from` that meet the condition by the key field into the work table `into`,
// made anew: the eleven sorted-line fields, or every field of `from` with `allFields`. A source
// not collected yet gives an empty table. False when the copy fails.
bool selectLinesInto(rt::TableSession& session, const std::string& from, const common::TableDef& into,
                     const std::string& password, const rt::ConditionRoutine& condition,
                     const std::string& keyField = "编号", bool allFields = false);

}  // namespace statistics
