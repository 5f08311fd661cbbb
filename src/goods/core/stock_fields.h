#pragma once
// The arithmetic of a goods' stock fields, written once for every writer: the quantity and amount
// of each warehouse (K<编号>数量, K<编号>金额) and the goods' totals over all warehouses (合计数量,
// 合计金额). A goods kept per colour and size holds each of them as a matrix: one row per level-1
// title of its 表头, one cell per level-2 title (for a goods whose colours have sizes of their own,
// one per size position), each row followed by its sum and a last row of column sums that ends in
// the grand total. Other goods hold one plain figure.
//
// The shape, and whether a field is a matrix at all, are read from the goods record being written,
// at the moment it is written. A copy of the goods' titles taken earlier (a bill line's row and
// column titles, a sheet's layout) can be narrower than the record: a colour with fewer sizes than
// another lists only its own, and a colour added in the goods editor since is missing from it. A
// matrix rebuilt in such a shape loses every cell outside it.

#include <optional>
#include <string>
#include <vector>

#include "common/core/matrix_text.h"
#include "runtime/data/table_database.h"

namespace goods {

// Rows and data cells of a goods' stock matrices.
struct StockShape {
    int rows = 0, columns = 0;
    bool hasCells() const { return rows > 0 && columns > 0; }
    bool operator==(const StockShape&) const = default;
};

// The shape 表头 gives: its level-1 titles ("!"-joined, before the "&") and its level-2 titles.
StockShape stockShapeOf(const std::string& header);

// How a goods keeps its stock fields under its own 扩展方式 and 表头: quantities per cell when
// 数量 is ticked and the titles give at least one cell, amounts per cell only beside them and
// under item 2 "1" (every reader takes any other item 2 for one plain amount).
struct StockKeeping {
    StockShape shape;
    bool quantityPerCell = false, amountPerCell = false;
};
StockKeeping stockKeepingOf(const std::string& flags, const std::string& header);

// The rows × columns data cells of a stored matrix text, as written (missing ones empty). Its sums,
// and anything outside the shape, are not data.
common::TextGrid stockCellsOf(const std::string& text, StockShape shape);

// The stored form of rows × columns data cells (missing ones empty): the cells as given, each row
// followed by its sum, then the column sums and the grand total. Every cell counts as its number
// (empty or no number: 0); sums are plain number texts.
std::string stockMatrixText(const common::TextGrid& cells, StockShape shape);

// The sums of a matrix laid out as data rows then a total row, each row ending in its total cell,
// recomputed in place from its data cells.
void recomputeStockTotals(common::TextGrid& grid);

// The stored matrix with delta added to cell (row, column) (from 1); every other data cell stays
// as stored and the sums are recomputed, a sum over cells that hold nothing left blank (the form
// the goods editor writes an empty row in). nullopt when the cell lies outside the shape.
std::optional<std::string> addToStockCell(const std::string& text, StockShape shape, int row, int column,
                                          double delta);
// A plain figure with delta added.
std::string addToPlainStock(const std::string& text, double delta);

// The cell-by-cell sum of matrices (the warehouses' matrices of one field), with its sums.
std::string sumOfStockMatrices(const std::vector<std::string>& texts, StockShape shape);

// ---- Writing a goods record ----------------------------------------------------------------

// One goods record's fields by name, as a stock write reads and changes them. Reads see the
// changes set before them.
class StockRecordFields {
public:
    virtual ~StockRecordFields() = default;
    virtual bool has(const std::string& field) = 0;
    virtual std::string text(const std::string& field) = 0;
    virtual void set(const std::string& field, std::string text) = 0;
};

// The current record of a table session as stock fields. The changes are kept until `write` puts
// them into the record in one update (a movement changes up to four fields of one record, and
// four updates would rewrite it four times); reads see them before that.
class StockRecordEdit : public StockRecordFields {
public:
    explicit StockRecordEdit(rt::TableSession& session) : s_(session) {}
    bool has(const std::string& field) override;
    std::string text(const std::string& field) override;
    void set(const std::string& field, std::string text) override;
    // Writes the kept changes; nothing is kept afterwards, whether the write succeeded or not.
    bool write();

private:
    std::pair<std::string, rt::Value>* kept(const std::string& field);

    rt::TableSession& s_;
    std::vector<std::pair<std::string, rt::Value>> changes_;
};

// A warehouse's two stock fields.
struct StockFieldPair {
    std::string quantity, amount;
};
StockFieldPair stockFieldsOf(const std::string& warehouseCode);

// The cell a movement goes to: the 1-based row and column it was entered with and, when it has
// them, the colour and size names it was entered by. Names are looked up in the record's own
// titles (表头, and 内容 for a goods whose colours have sizes of their own), so a colour or size
// removed or moved in the goods editor since never sends the stock to another cell.
struct StockCellRef {
    int row = 0, column = 0;
    std::string rowTitle, cellTitle;
};

enum class StockWrite {
    Written,
    MissingField,  // the goods table lacks a field the write needs
    NoSuchCell,    // the goods no longer has the cell
};

// Moves quantity and value into a warehouse and the goods' totals (out of them when negative):
// the one cell of each matrix field, or the plain figure. Nothing is set unless all is.
StockWrite moveGoodsStock(StockRecordFields& record, const std::string& warehouseCode, const StockCellRef& cell,
                          double quantity, double value);

// Moves quantity and value from one warehouse to another; the totals stay.
StockWrite transferGoodsStock(StockRecordFields& record, const std::string& fromCode, const std::string& toCode,
                              const StockCellRef& cell, double quantity, double value);

// A warehouse's figures as a stock sheet enters them: the data cells of a field kept per cell, the
// plain text of one that is not.
struct WarehouseFigures {
    common::TextGrid quantityCells, amountCells;
    std::string quantity, amount;
};

// Sets warehouse `target` (an index into `warehouses`, every warehouse of the goods table) to the
// figures and the totals with it: a total kept per cell becomes the sum of every warehouse's
// matrix (empty in a cell whose label in 内容 is empty: the goods has no such combination), a
// plain total moves by what the warehouse's figure moved.
StockWrite setWarehouseStock(StockRecordFields& record, const std::vector<StockFieldPair>& warehouses, size_t target,
                             const WarehouseFigures& figures);

}  // namespace goods
