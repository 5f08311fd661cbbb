#include "goods/core/stock_fields.h"

#include <algorithm>
#include <utility>

#include "common/core/text_items.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/tables.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "goods/core/extension_flags.h"

namespace goods {

namespace {

constexpr const char* kRow = common::kMatrixRowSeparator;
constexpr const char* kCell = common::kMatrixCellSeparator;

std::vector<std::string> titlesOf(const std::string& list) {
    if (list.empty()) return {};
    return common::splitItems(list, kCell);
}

// A cell's figure. A stock sheet stores a cell as it was typed, full-width digits included.
double figureOf(const std::string& text) { return rt::textToNumber(rt::toHalfWidth(text)); }

// Titles compare without their blanks: bill lines keep them stripped, 内容 keeps the space the
// matrix writer puts after a row's empty last cell.
std::string blankless(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The 1-based place of `name` among the titles, kept when `at` already names it; 0 when absent.
int placeOf(const std::vector<std::string>& titles, int at, const std::string& name) {
    const std::string wanted = blankless(name);
    if (wanted.empty()) return 0;
    if (at >= 1 && at <= static_cast<int>(titles.size()) && blankless(titles[at - 1]) == wanted) return at;
    for (size_t i = 0; i < titles.size(); ++i)
        if (blankless(titles[i]) == wanted) return static_cast<int>(i) + 1;
    return 0;
}

// A name that stands for no title: a plain goods' lines carry "综合".
bool namesATitle(const std::string& name) {
    const std::string n = blankless(name);
    return !n.empty() && n != kGoodsMixed;
}

// The level-2 titles of row `row`: for a goods whose colours have sizes of their own (item 1 "2")
// the row's cells of 内容, else the level-2 titles of 表头. Empty when the record has none to check.
std::vector<std::string> cellTitlesOf(const std::string& flags, const std::string& header, const std::string& content,
                                      StockShape shape, int row) {
    if (!ExtensionFlags::of(flags).titlesPerRow) return titlesOf(common::splitItem(header, 2, kRow));
    if (content.empty()) return {};
    const std::vector<std::string> rows = common::splitItems(content, kRow);
    if (static_cast<int>(rows.size()) != shape.rows + 1 || row < 1 || row > shape.rows) return {};
    std::vector<std::string> cells = titlesOf(rows[static_cast<size_t>(row - 1)]);
    cells.resize(static_cast<size_t>(shape.columns));  // the last cell is the total column
    return cells;
}

// The cell of the record that `ref` names; nullopt when it has none.
std::optional<std::pair<int, int>> resolveCell(StockRecordFields& record, StockShape shape, const StockCellRef& ref) {
    const std::string header = record.text(kGoodsHeader);
    int row = ref.row, column = ref.column;
    if (namesATitle(ref.rowTitle)) {
        row = placeOf(titlesOf(common::splitItem(header, 1, kRow)), ref.row, ref.rowTitle);
        if (row == 0) return std::nullopt;
    }
    if (namesATitle(ref.cellTitle)) {
        const std::vector<std::string> titles =
            cellTitlesOf(record.text(kGoodsFlags), header, record.text(kGoodsContent), shape, row);
        if (!titles.empty()) {
            column = placeOf(titles, ref.column, ref.cellTitle);
            if (column == 0) return std::nullopt;
        }
    }
    if (row < 1 || row > shape.rows || column < 1 || column > shape.columns) return std::nullopt;
    return std::pair{row, column};
}

// The new texts of one write, set on the record only once all of them are known.
class PendingTexts {
public:
    explicit PendingTexts(StockRecordFields& record) : record_(record) {}

    std::string current(const std::string& field) {
        for (const auto& [name, text] : texts_)
            if (name == field) return text;
        return record_.text(field);
    }
    void put(const std::string& field, std::string text) {
        for (auto& [name, kept] : texts_)
            if (name == field) {
                kept = std::move(text);
                return;
            }
        texts_.emplace_back(field, std::move(text));
    }
    void apply() {
        for (auto& [name, text] : texts_) record_.set(name, std::move(text));
        texts_.clear();
    }

private:
    StockRecordFields& record_;
    std::vector<std::pair<std::string, std::string>> texts_;
};

// Adds x to one field, as a matrix cell or as a plain figure.
bool addToField(PendingTexts& texts, const std::string& field, bool perCell, StockShape shape,
                std::pair<int, int> cell, double x) {
    const std::string now = texts.current(field);
    if (!perCell) {
        texts.put(field, addToPlainStock(now, x));
        return true;
    }
    std::optional<std::string> moved = addToStockCell(now, shape, cell.first, cell.second, x);
    if (!moved) return false;
    texts.put(field, std::move(*moved));
    return true;
}

struct MoveSetup {
    StockKeeping keeping;
    std::pair<int, int> cell{1, 1};
};

// The goods' own keeping and the cell of a movement; the status says why there is none.
StockWrite setUpMove(StockRecordFields& record, const std::vector<std::string>& fields, const StockCellRef& ref,
                     MoveSetup& out) {
    for (const std::string& f : fields)
        if (!record.has(f)) return StockWrite::MissingField;
    // A goods whose 数量 is not ticked keeps plain figures whatever its titles: 表头 is not read.
    const std::string flags = record.text(kGoodsFlags);
    out.keeping = stockKeepingOf(flags, ExtensionFlags::of(flags).onePerGoods() ? std::string() : record.text(kGoodsHeader));
    if (!out.keeping.quantityPerCell) return StockWrite::Written;
    const auto cell = resolveCell(record, out.keeping.shape, ref);
    if (!cell) return StockWrite::NoSuchCell;
    out.cell = *cell;
    return StockWrite::Written;
}

}  // namespace

StockShape stockShapeOf(const std::string& header) {
    return {static_cast<int>(titlesOf(common::splitItem(header, 1, kRow)).size()),
            static_cast<int>(titlesOf(common::splitItem(header, 2, kRow)).size())};
}

StockKeeping stockKeepingOf(const std::string& flags, const std::string& header) {
    StockKeeping k;
    k.shape = stockShapeOf(header);
    k.quantityPerCell = keptPerParameterCell(flags, k.shape.rows, k.shape.columns);
    k.amountPerCell = k.quantityPerCell && ExtensionFlags::of(flags).amountPerCell;
    return k;
}

common::TextGrid stockCellsOf(const std::string& text, StockShape shape) {
    const int rows = std::max(shape.rows, 0), columns = std::max(shape.columns, 0);
    common::TextGrid cells(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
    if (text.empty() || !shape.hasCells()) return cells;
    const common::TextGrid stored = common::textToGrid2D(text, kRow, kCell, rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) cells[r][c] = stored[r][c];
    return cells;
}

namespace {

// The sums of a grid laid out as data rows then a total row. With blankOverNothing a sum over cells
// that hold nothing stays blank, as the goods editor writes the row of a colour it adds.
void recomputeSums(common::TextGrid& grid, bool blankOverNothing) {
    if (grid.empty()) return;
    auto sumText = [blankOverNothing](double sum, bool anyFigure) {
        return anyFigure || !blankOverNothing ? rt::numberText(sum) : std::string();
    };
    const size_t dataRows = grid.size() - 1;
    for (auto& row : grid) {
        if (row.empty()) continue;
        double sum = 0;
        bool anyFigure = false;
        for (size_t c = 0; c + 1 < row.size(); ++c) {
            sum += figureOf(row[c]);
            anyFigure = anyFigure || !blankless(row[c]).empty();
        }
        row.back() = sumText(sum, anyFigure);
    }
    if (dataRows == 0) return;
    auto& totals = grid.back();
    for (size_t c = 0; c < totals.size(); ++c) {
        double sum = 0;
        bool anyFigure = false;
        for (size_t r = 0; r < dataRows; ++r)
            if (c < grid[r].size()) {
                sum += figureOf(grid[r][c]);
                anyFigure = anyFigure || !blankless(grid[r][c]).empty();
            }
        totals[c] = sumText(sum, anyFigure);
    }
}

std::string matrixTextWithSums(const common::TextGrid& cells, StockShape shape, bool blankOverNothing) {
    const size_t rows = static_cast<size_t>(std::max(shape.rows, 0));
    const size_t columns = static_cast<size_t>(std::max(shape.columns, 0));
    common::TextGrid grid(rows + 1, std::vector<std::string>(columns + 1));
    for (size_t r = 0; r < rows && r < cells.size(); ++r)
        for (size_t c = 0; c < columns && c < cells[r].size(); ++c) grid[r][c] = cells[r][c];
    recomputeSums(grid, blankOverNothing);
    return common::grid2DToText(grid, kRow, kCell);
}

}  // namespace

void recomputeStockTotals(common::TextGrid& grid) { recomputeSums(grid, false); }

std::string stockMatrixText(const common::TextGrid& cells, StockShape shape) {
    return matrixTextWithSums(cells, shape, false);
}

std::optional<std::string> addToStockCell(const std::string& text, StockShape shape, int row, int column,
                                          double delta) {
    if (!shape.hasCells() || row < 1 || row > shape.rows || column < 1 || column > shape.columns)
        return std::nullopt;
    common::TextGrid cells = stockCellsOf(text, shape);
    std::string& cell = cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
    cell = rt::numberText(figureOf(cell) + delta);
    // A movement leaves the rows and columns it did not reach in the form they were written in: a
    // colour the goods editor added, with nothing in it yet, keeps its blank sums.
    return matrixTextWithSums(cells, shape, true);
}

std::string addToPlainStock(const std::string& text, double delta) {
    return rt::numberText(figureOf(text) + delta);
}

std::string sumOfStockMatrices(const std::vector<std::string>& texts, StockShape shape) {
    const size_t rows = static_cast<size_t>(std::max(shape.rows, 0));
    const size_t columns = static_cast<size_t>(std::max(shape.columns, 0));
    std::vector<std::vector<double>> sums(rows, std::vector<double>(columns, 0.0));
    for (const std::string& text : texts) {
        const common::TextGrid cells = stockCellsOf(text, shape);
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < columns; ++c) sums[r][c] += figureOf(cells[r][c]);
    }
    common::TextGrid cells(rows, std::vector<std::string>(columns));
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) cells[r][c] = rt::numberText(sums[r][c]);
    return stockMatrixText(cells, shape);
}

bool StockRecordEdit::has(const std::string& field) { return s_.hasField(field); }

std::string StockRecordEdit::text(const std::string& field) {
    if (const auto* c = kept(field)) return c->second.text();
    return s_.read(field).text();
}

void StockRecordEdit::set(const std::string& field, std::string text) {
    if (auto* c = kept(field)) c->second = rt::Value(std::move(text));
    else changes_.emplace_back(field, rt::Value(std::move(text)));
}

bool StockRecordEdit::write() {
    std::vector<std::pair<std::string, rt::Value>> changes;
    changes.swap(changes_);
    return changes.empty() || s_.replace(changes);
}

std::pair<std::string, rt::Value>* StockRecordEdit::kept(const std::string& field) {
    for (auto& c : changes_)
        if (rt::asciiEqualNoCase(c.first, field)) return &c;
    return nullptr;
}

StockFieldPair stockFieldsOf(const std::string& warehouseCode) {
    return {stockQuantityField(warehouseCode), stockAmountField(warehouseCode)};
}

StockWrite moveGoodsStock(StockRecordFields& record, const std::string& warehouseCode, const StockCellRef& ref,
                          double quantity, double value) {
    const StockFieldPair w = stockFieldsOf(warehouseCode);
    MoveSetup m;
    const StockWrite ready =
        setUpMove(record, {w.quantity, w.amount, kGoodsTotalQuantity, kGoodsTotalAmount}, ref, m);
    if (ready != StockWrite::Written) return ready;
    const StockShape shape = m.keeping.shape;
    PendingTexts texts(record);
    const bool q = m.keeping.quantityPerCell, a = m.keeping.amountPerCell;
    if (!addToField(texts, w.quantity, q, shape, m.cell, quantity) ||
        !addToField(texts, kGoodsTotalQuantity, q, shape, m.cell, quantity) ||
        !addToField(texts, w.amount, a, shape, m.cell, value) ||
        !addToField(texts, kGoodsTotalAmount, a, shape, m.cell, value))
        return StockWrite::NoSuchCell;
    texts.apply();
    return StockWrite::Written;
}

StockWrite transferGoodsStock(StockRecordFields& record, const std::string& fromCode, const std::string& toCode,
                              const StockCellRef& ref, double quantity, double value) {
    const StockFieldPair from = stockFieldsOf(fromCode), to = stockFieldsOf(toCode);
    MoveSetup m;
    const StockWrite ready = setUpMove(record, {from.quantity, from.amount, to.quantity, to.amount}, ref, m);
    if (ready != StockWrite::Written) return ready;
    const StockShape shape = m.keeping.shape;
    PendingTexts texts(record);
    const bool q = m.keeping.quantityPerCell, a = m.keeping.amountPerCell;
    if (!addToField(texts, to.quantity, q, shape, m.cell, quantity) ||
        !addToField(texts, from.quantity, q, shape, m.cell, -quantity) ||
        !addToField(texts, to.amount, a, shape, m.cell, value) ||
        !addToField(texts, from.amount, a, shape, m.cell, -value))
        return StockWrite::NoSuchCell;
    texts.apply();
    return StockWrite::Written;
}

StockWrite setWarehouseStock(StockRecordFields& record, const std::vector<StockFieldPair>& warehouses, size_t target,
                             const WarehouseFigures& figures) {
    if (target >= warehouses.size()) return StockWrite::MissingField;
    for (const char* total : {kGoodsTotalQuantity, kGoodsTotalAmount})
        if (!record.has(total)) return StockWrite::MissingField;
    const StockFieldPair& here = warehouses[target];
    if (!record.has(here.quantity) || !record.has(here.amount)) return StockWrite::MissingField;
    const StockKeeping k = stockKeepingOf(record.text(kGoodsFlags), record.text(kGoodsHeader));
    const common::TextGrid labels = stockCellsOf(record.text(kGoodsContent), k.shape);
    PendingTexts texts(record);

    // One field of the warehouse and its total: a matrix total is the sum of the warehouses'
    // matrices (the other warehouses as stored now), a plain one moves by this warehouse's change.
    const auto setField = [&](bool perCell, std::string StockFieldPair::*field, const char* total,
                              const common::TextGrid& cells, const std::string& plain) {
        const std::string& name = here.*field;
        if (perCell) {
            texts.put(name, stockMatrixText(cells, k.shape));
            std::vector<std::string> all;
            for (const StockFieldPair& w : warehouses)
                if (record.has(w.*field)) all.push_back(texts.current(w.*field));
            // A cell that is no combination of the goods (蓝 without M) holds no figure in the
            // total either, as the sheet leaves it empty in the warehouse.
            common::TextGrid sums = stockCellsOf(sumOfStockMatrices(all, k.shape), k.shape);
            for (int r = 0; r < k.shape.rows; ++r)
                for (int c = 0; c < k.shape.columns; ++c)
                    if (labels[r][c].empty()) sums[r][c].clear();
            texts.put(total, stockMatrixText(sums, k.shape));
        } else {
            // A figure saved as it stood leaves its total as written.
            const double moved = figureOf(plain) - figureOf(texts.current(name));
            if (!rt::numEq(moved, 0)) texts.put(total, addToPlainStock(texts.current(total), moved));
            texts.put(name, plain);
        }
    };
    setField(k.quantityPerCell, &StockFieldPair::quantity, kGoodsTotalQuantity, figures.quantityCells,
             figures.quantity);
    setField(k.amountPerCell, &StockFieldPair::amount, kGoodsTotalAmount, figures.amountCells, figures.amount);
    texts.apply();
    return StockWrite::Written;
}

}  // namespace goods
