/*
 * Keeps one goods' stock sheet in memory from loading to saving. Loading finds the record, lays
 * out its rows and fills the columns, together with the share of the other warehouses, which
 * typing leaves alone. An edit replaces one cell and rebuilds its total from that share; saving
 * hands the columns on to the sheet rules. A field kept once for the goods stands in row 0 with
 * the other rows blank, and filling and editing both rely on this.
 */
#include "stock/core/stock_sheet_document.h"

#include "stock/core/sheet_totals.h"
#include "stock/core/stock_listing.h"
#include "stock/core/stock_matrix_text.h"
#include "stock/core/stock_sheet_rules.h"

namespace stock {

namespace {

// The totals cannot be reached by field, so an edit changes them only as a consequence of a
// quantity or an amount. The pointer leads into doc itself and must not outlive it; it is null for
// a value outside the enumeration.
std::vector<std::string>* columnOf(StockSheetDocument& doc, SheetField field) {
    switch (field) {
    case SheetField::Quantity: return &doc.columns.quantity;
    case SheetField::Amount: return &doc.columns.amount;
    case SheetField::Price: return &doc.columns.price;
    case SheetField::ItemCode: return &doc.columns.itemCode;
    case SheetField::Detail: return &doc.columns.detail;
    }
    return nullptr;
}

// A field kept once for the goods: its text on the first row, nothing on the others.
std::vector<std::string> once(int rows, const std::string& text) {
    std::vector<std::string> out(static_cast<size_t>(rows));
    // front() needs at least one element, hence the test for a sheet without rows.
    if (rows > 0) out.front() = text;
    return out;
}

void fillSingleRow(StockSheetDocument& doc, const std::string& quantity, const std::string& amount) {
    const goods::GoodsRecord& g = doc.record;
    SheetColumns& c = doc.columns;
    c.quantity = {quantity};
    c.amount = {amount};
    c.totalQuantity = {g.managed[0]};
    c.totalAmount = {g.managed[1]};
    c.price = {g.managed[2]};
    c.itemCode = {g.managed[3]};
    c.detail = {g.managed[4]};
    // The other warehouses' share is what the stored total leaves after this warehouse: a total of
    // 10 with 4 here gives 6.
    doc.otherQuantity = {differenceText(g.managed[0], quantity)};
    doc.otherAmount = {differenceText(g.managed[1], amount)};
    doc.amountsPerCell = true;
}

// Fills the columns of a sheet with one row per parameter combination. Each field is either spread
// over the rows or put once on the first, as the goods' flags say, and the shares of the other
// warehouses are worked out last because they need the finished columns.
void fillMatrix(StockSheetDocument& doc, const WarehouseTexts& stock, const std::string& quantity,
                const std::string& amount) {
    const goods::GoodsRecord& g = doc.record;
    const StockSheetLayout& layout = doc.layout;
    const int n = static_cast<int>(layout.rows.size());
    // If either axis has no values there are no cells to spread, and perCell then returns n blank
    // texts in place of reading the matrix.
    const bool cells = layout.a > 0 && layout.b > 0;
    SheetColumns& c = doc.columns;
    const std::vector<std::string> empty(static_cast<size_t>(n));
    auto perCell = [&](const std::string& matrix) { return cells ? columnCellsOf(layout, matrix) : empty; };
    c.quantity = perCell(quantity);
    // The totals are summed afresh from the warehouses' own matrices, not taken from managed[0],
    // so each row's share of the others rests on the same texts as its quantity.
    c.totalQuantity = perCell(sumWarehouseMatrices(stock.quantities, layout.a, layout.b));
    doc.otherQuantity = empty;
    doc.otherAmount = empty;
    const goods::ExtensionFlags kept = goods::ExtensionFlags::of(g.flags);
    doc.amountsPerCell = kept.amountPerCell;
    if (doc.amountsPerCell) {
        c.amount = perCell(amount);
        c.totalAmount = perCell(sumWarehouseMatrices(stock.amounts, layout.a, layout.b));
    } else {
        c.amount = once(n, amount);
        c.totalAmount = once(n, g.managed[1]);
        // An amount kept once has a single difference, on row 0. It is set here because the loop
        // below handles amounts only when they are kept per cell.
        doc.otherAmount = once(n, differenceText(g.managed[1], amount));
    }
    // 其他 = all warehouses less this one, row by row; an amount kept once has its own already.
    if (cells)
        for (int k = 0; k < n; ++k) {
            doc.otherQuantity[k] = differenceText(c.totalQuantity[k], c.quantity[k]);
            if (doc.amountsPerCell) doc.otherAmount[k] = differenceText(c.totalAmount[k], c.amount[k]);
        }
    auto field = [&](bool keptPerCell, const std::string& text) { return keptPerCell ? perCell(text) : once(n, text); };
    c.price = field(kept.pricePerCell, g.managed[2]);
    c.itemCode = field(kept.itemNumberPerCell, g.managed[3]);
    c.detail = field(kept.detailPerCell, g.managed[4]);
}

}  // namespace

bool StockSheetDocument::keptPerRow(SheetField field) const {
    // A sheet that is no matrix has a single row, so every field belongs to it whatever the flags
    // say.
    if (!layout.matrix) return true;
    const goods::ExtensionFlags kept = goods::ExtensionFlags::of(record.flags);
    switch (field) {
    case SheetField::Quantity: return true;
    case SheetField::Amount: return amountsPerCell;
    case SheetField::Price: return kept.pricePerCell;
    case SheetField::ItemCode: return kept.itemNumberPerCell;
    case SheetField::Detail: return kept.detailPerCell;
    }
    return true;
}

std::optional<StockSheetDocument> loadStockSheetDocument(goods::GoodsModule& module, const std::string& workTablePath,
                                                         const SheetGoods& goods, int warehousePosition, bool swapped) {
    std::optional<goods::GoodsRecord> record = sheetGoodsAt(module, workTablePath, goods.workRecord, goods.code);
    if (!record) return std::nullopt;
    StockSheetDocument doc;
    doc.workTablePath = workTablePath;
    doc.goods = goods;
    // The local record is moved from here on; the layout and the warehouse texts below have to be
    // taken from doc.record.
    doc.record = std::move(*record);
    // Raised to 0 before the cast to size_t below, which would turn a negative position into a
    // huge index.
    doc.warehousePosition = std::max(warehousePosition, 0);
    doc.swapped = swapped;
    doc.layout = stockSheetLayoutOf(doc.record.flags, doc.record.header, doc.record.content, swapped);
    const WarehouseTexts stock = warehouseTextsOf(doc.record);
    const size_t w = static_cast<size_t>(doc.warehousePosition);
    // A position beyond the stored warehouses reads as an empty text, so the sheet still opens
    // with blank figures for it.
    const std::string quantity = w < stock.quantities.size() ? stock.quantities[w] : std::string();
    const std::string amount = w < stock.amounts.size() ? stock.amounts[w] : std::string();
    if (doc.layout.matrix) fillMatrix(doc, stock, quantity, amount);
    else fillSingleRow(doc, quantity, amount);
    return doc;
}

void setSheetText(StockSheetDocument& doc, SheetField field, int row, const std::string& text) {
    std::vector<std::string>* column = columnOf(doc, field);
    if (!column || row < 0 || row >= static_cast<int>(column->size())) return;
    // A field kept once accepts text on row 0 only; typing into another row is dropped without a
    // message.
    if (row > 0 && !doc.keptPerRow(field)) return;
    (*column)[row] = text;
    // The total is rebuilt from the share and not adjusted from its last value, so repeated typing
    // does not add up: with 6 elsewhere, typing 5 gives 11 and then typing 7 gives 13.
    if (field == SheetField::Quantity) doc.columns.totalQuantity[row] = totalText(text, doc.otherQuantity[row]);
    if (field == SheetField::Amount) doc.columns.totalAmount[row] = totalText(text, doc.otherAmount[row]);
}

std::string sheetText(const StockSheetDocument& doc, SheetField field, int row) {
    // The const_cast only lets columnOf serve both callers; the column is read here and not
    // changed.
    const std::vector<std::string>* column = columnOf(const_cast<StockSheetDocument&>(doc), field);
    if (!column || row < 0 || row >= static_cast<int>(column->size())) return {};
    return (*column)[row];
}

// Blanks the texts but keeps the number of rows, so the row checks above still hold. The shares of
// the other warehouses go too, and a figure typed afterwards is totalled without them.
void clearSheetTexts(StockSheetDocument& doc) {
    SheetColumns& c = doc.columns;
    for (std::vector<std::string>* column : {&c.quantity, &c.amount, &c.price, &c.itemCode, &c.totalQuantity,
                                             &c.totalAmount, &c.detail, &doc.otherQuantity, &doc.otherAmount})
        for (std::string& text : *column) text.clear();
}

common::RuleResult saveStockSheetDocument(goods::GoodsModule& module, const StockSheetDocument& doc) {
    // The columns are read with the flags and axis sizes held in the document, the same ones the
    // target below carries or was laid out from, so texts and layout agree. The document is not
    // changed by saving.
    const StockSheetValues values = stockSheetValuesOf(doc.record.flags, doc.layout.a, doc.layout.b, doc.columns);
    const StockSheetTarget target{doc.workTablePath, doc.goods.workRecord, doc.goods.code, doc.warehousePosition,
                                  doc.record.flags,   doc.record.header,     doc.record.content};
    return saveStockSheet(module, target, values);
}

}  // namespace stock
