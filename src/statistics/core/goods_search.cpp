/*
 * Finds goods in the goods copy and turns a choice into a condition over the collected lines. A
 * search opens the copy, walks its rows and hands back plain values, so a result stays usable once
 * the table is released. An article-code hit becomes a condition through linesOfHit, while a
 * partner, a category or a goods code has its own builder; selectLinesInto applies the condition
 * as it sorts the lines into a work table. Nothing is remembered here between calls, but a
 * successful selection replaces what its work table held.
 */
#include "statistics/core/goods_search.h"

#include <algorithm>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "statistics/core/collection.h"
#include "statistics/core/tables.h"

namespace statistics {

namespace {

std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The code text is split into a grid only for a goods with a number per cell. For a single-code
// goods the grid stays empty, and parameterCellFits turns such a goods away before it looks at any
// size.
PickedGoods pickedOf(const rt::Row& r) {
    PickedGoods g;
    g.code = r.text(goods::kGoodsCode);
    g.name = r.text(goods::kGoodsName);
    g.header = r.text(goods::kGoodsHeader);
    g.barcode = r.text(goods::kGoodsBarcode);
    g.singleCode = !goods::ExtensionFlags::of(r.text(goods::kGoodsFlags)).itemNumberPerCell;
    if (!g.singleCode)
        g.grid = common::textToGrid2D(g.barcode, common::kMatrixRowSeparator, common::kMatrixCellSeparator);
    return g;
}

}  // namespace

const std::vector<std::string>& searchFieldItems() {
    static const std::vector<std::string> items{kArticleCodeField, goods::kGoodsName, goods::kGoodsCode,
                                                goods::kGoodsShortcut};
    return items;
}

std::pair<int, int> findCodeInGrid(const std::string& codeText, const std::string& searched) {
    std::pair<int, int> found{0, 0};
    const common::TextGrid grid =
        common::textToGrid2D(codeText, common::kMatrixRowSeparator, common::kMatrixCellSeparator);
    for (size_t i = 0; i < grid.size(); ++i) {
        for (size_t j = 0; j < grid[i].size(); ++j) {
            if (common::trimSpaces(grid[i][j]) == searched) {
                found = {static_cast<int>(i + 1), static_cast<int>(j + 1)};
                // Leaves the inner loop only, so the rows below are still searched: a code at (1,
                // 2) and again at (3, 1) gives {3, 1}.
                break;
            }
        }
    }
    return found;
}

std::string joinedCellCode(const std::string& code, int row, int column) {
    return code + std::to_string(row) + std::to_string(column);
}

GoodsCell cellOf(const std::string& code, const std::string& header, int row, int column) {
    GoodsCell cell{code, row, column, {}};
    const std::string rowList = common::splitItem(header, 1, common::kMatrixRowSeparator);
    // Blanks are dropped only to see whether the list holds anything. The value keeps its own
    // blanks, as linesOfCell compares it byte for byte with the kept colour.
    if (!withoutSpaces(rowList).empty() && row >= 1)
        cell.rowValue = common::splitItem(rowList, row, common::kMatrixCellSeparator);
    return cell;
}

std::optional<ArticleCodeHit> findArticleCode(rt::TableSession& session, const std::string& goodsCopyPath,
                                              const std::string& password, const std::string& typed) {
    std::string error;
    common::TableUse use(session, goodsCopyPath, password, error);
    if (!use) return std::nullopt;
    std::optional<ArticleCodeHit> hit;
    // The callback hands its find out through the captured hit and returns false for every row, so
    // the count means nothing. Once a hit is set, the remaining rows are passed over.
    session.countWhere([&](const rt::Row& r) {
        if (hit) return false;
        const std::string barcode = r.text(goods::kGoodsBarcode);
        if (!goods::ExtensionFlags::of(r.text(goods::kGoodsFlags)).itemNumberPerCell) {
            if (barcode != typed) return false;
            ArticleCodeHit h;
            h.goods = pickedOf(r);
            h.cell = {h.goods.code, 1, 1, {}};
            hit = std::move(h);
            return false;
        }
        if (barcode.empty()) return false;
        const auto [row, column] = findCodeInGrid(barcode, typed);
        // Positions count from 1, so row 0 can only mean that no cell matched.
        if (row == 0) return false;
        ArticleCodeHit h;
        h.goods = pickedOf(r);
        h.cell = cellOf(h.goods.code, h.goods.header, row, column);
        hit = std::move(h);
        return false;
    });
    return hit;
}

FieldSearch searchGoodsField(rt::TableSession& session, const std::string& goodsCopyPath,
                             const std::string& password, const std::string& field, const std::string& typed) {
    FieldSearch out;
    std::string error;
    common::TableUse use(session, goodsCopyPath, password, error);
    if (!use || session.recordCount() <= 0) {
        out.tableEmpty = true;
        return out;
    }
    session.countWhere([&](const rt::Row& r) {
        if (out.exact) return false;
        const std::string value = r.text(field);
        // Equality is tested first, since an equal value would also pass the prefix test. A value
        // shorter than the typed text fails both: "AB" is no candidate for "ABC".
        if (value == typed) {
            out.exact = pickedOf(r);
        } else if (value.compare(0, typed.size(), typed) == 0) {
            out.candidates.push_back(pickedOf(r));
        }
        return false;
    });
    return out;
}

std::optional<PickedGoods> goodsOfCode(rt::TableSession& session, const std::string& goodsCopyPath,
                                       const std::string& password, const std::string& code) {
    std::string error;
    common::TableUse use(session, goodsCopyPath, password, error);
    if (!use) return std::nullopt;
    std::optional<PickedGoods> found;
    session.countWhere([&](const rt::Row& r) {
        if (!found && r.text(goods::kGoodsCode) == code) found = pickedOf(r);
        return false;
    });
    return found;
}

std::vector<std::string> parameterItems(const std::string& header, int n) {
    const std::string list = withoutSpaces(common::splitItem(header, n, common::kMatrixRowSeparator));
    std::vector<std::string> items;
    if (!list.empty()) items = common::splitItems(list, common::kMatrixCellSeparator);
    // The result is never empty. A list of this one item needs a grid side of two in
    // parameterCellFits.
    if (items.empty()) items.push_back(kGeneralParameter);
    return items;
}

// Lists of 3 and 4 items need a grid of 4 rows whose first row has 5 cells. The chosen positions
// count from 0, so 0 to 2 and 0 to 3 pass. The test for an empty grid must stay ahead of front().
bool parameterCellFits(const PickedGoods& goods, int level1Count, int level2Count, int chosen1, int chosen2) {
    if (goods.singleCode || goods.grid.empty()) return false;
    if (static_cast<int>(goods.grid.size()) != level1Count + 1) return false;
    if (static_cast<int>(goods.grid.front().size()) != level2Count + 1) return false;
    return chosen1 >= 0 && chosen1 < level1Count && chosen2 >= 0 && chosen2 < level2Count;
}

rt::ConditionRoutine linesOfGoods(const std::string& code) {
    return [code](const rt::Row& r) { return r.text(bills::kKeptGoodsCode) == code; };
}

rt::ConditionRoutine linesOfCell(const GoodsCell& cell) {
    // The joined code is built once, not per line, and is held by value like the cell, so the
    // condition may outlive the argument.
    return [cell, joined = joinedCellCode(cell.code, cell.row, cell.column)](const rt::Row& r) {
        // The goods code is tested as well because two goods can join alike: "A1" with cell (1, 1)
        // and "A" with cell (11, 1) both give "A111".
        if (r.text(bills::kKeptGoodsCode) != cell.code || r.text(bills::kKeptActualCode) != joined) return false;
        return cell.rowValue.empty() || r.text(bills::kKeptColour) == cell.rowValue;
    };
}

rt::ConditionRoutine linesOfPartner(const std::string& partner) {
    return [partner](const rt::Row& r) { return r.text(bills::kKeptParty) == partner; };
}

rt::ConditionRoutine linesOfCategory(const std::string& categoryPath) {
    return [categoryPath](const rt::Row& r) {
        return goods::categoryMatches(r.text(bills::kKeptCategory), categoryPath);
    };
}

rt::ConditionRoutine linesOfHit(const ArticleCodeHit& hit) {
    // The cell (1, 1) of a single-code goods is a filler; linesOfCell would wrongly demand an 实际编号
    // ending in "11".
    return hit.goods.singleCode ? linesOfGoods(hit.goods.code) : linesOfCell(hit.cell);
}

bool selectLinesInto(rt::TableSession& session, const std::string& from, const common::TableDef& into,
                     const std::string& password, const rt::ConditionRoutine& condition,
                     const std::string& keyField, bool allFields) {
    const std::string intoPath = into.programPath();
    // Closed before either path below writes a new table under this name.
    session.close(intoPath);
    if (!rt::exists(from)) {
        // Nothing collected yet: an empty table, so the readers show no rows.
        common::TableDef empty = into;
        if (allFields) empty.fields = collectedLinesTable().fields;
        return makeWorkTable(session, empty, password);
    }
    std::string error;
    common::TableUse use(session, from, password, error);
    // A source that is there but cannot be opened leaves the earlier work table as it was, so its
    // rows must not be read after false.
    if (!use) return false;
    // Only a negative result is a failure; a condition that no line meets still succeeds, with
    // zero lines.
    return session.sortTo(intoPath, keyField, condition,
                          allFields ? std::vector<std::string>{} : sortedLineFields()) >= 0;
}

}  // namespace statistics
