/*
 * Turns the stored parameter texts of a goods into the data rows of its sheet, and turns the
 * sheet's columns back into the texts a save stores. The layout comes first: it fixes A, B and the
 * row order, and columnCellsOf then pairs matrix cells with those rows by index alone.
 * stockSheetValuesOf goes the other way and decides again between one figure and a matrix, so it
 * has to be given the same flags, A and B. Nothing is kept between calls.
 */
#include "stock/core/stock_sheet_layout.h"

#include <algorithm>

#include "goods/goods.h"
#include "runtime/data/text_helpers.h"

namespace stock {

namespace {

// Width of a parameter column: `perByte` pixels per GBK byte of its longest text, at least 50.
int columnWidthFor(const std::vector<std::string>& texts, double perByte) {
    int bytes = 0;
    for (const std::string& t : texts) bytes = std::max(bytes, rt::gbkLength(t));
    // At 8 pixels per byte a longest text of 10 bytes gives 80, while 6 bytes (48) or an empty
    // list gives 50.
    return std::max(50, static_cast<int>(perByte * bytes));
}

}  // namespace

StockSheetLayout stockSheetLayoutOf(const std::string& flags, const std::string& header, const std::string& content,
                                    bool swapped) {
    StockSheetLayout layout;
    const ParameterAxes axes = parameterAxesOf(header);
    layout.a = axes.a();
    layout.b = axes.b();
    if (!goods::keptPerParameterCell(flags, layout.a, layout.b)) {
        // matrix stays false and both widths keep their defaults.
        layout.rows.push_back({1, 1, "综合", "综合", false});
        return layout;
    }
    layout.matrix = true;
    const std::vector<std::string> labels = stockMatrixCells(content, layout.a, layout.b);
    for (int i = 1; i <= layout.a; ++i)
        for (int j = 1; j <= layout.b; ++j) {
            const std::string& value = axes.levelOne[i - 1];
            // Level-1-major index: with B = 3, combination (2, 1) reads labels[3].
            const std::string& label = labels[static_cast<size_t>(i - 1) * layout.b + (j - 1)];
            SheetDataRow row{i, j, "", "", false};
            const std::string shownValue = j == 1 ? value : std::string();
            row.first = swapped ? label : shownValue;
            row.second = swapped ? shownValue : label;
            // An empty level-1 value hides just the first row of its group; the rows below it go
            // by their own labels.
            row.hidden = label.empty() || (j == 1 && value.empty());
            layout.rows.push_back(std::move(row));
        }
    if (swapped) {
        layout.firstWidth = columnWidthFor(labels, 7.5);
        layout.secondWidth = columnWidthFor(axes.levelOne, 7.5);
    } else {
        layout.firstWidth = columnWidthFor(axes.levelOne, 8);
        layout.secondWidth = columnWidthFor(labels, 8);
    }
    return layout;
}

std::vector<std::string> columnCellsOf(const StockSheetLayout& layout, const std::string& matrixText) {
    const std::vector<std::string> cells = stockMatrixCells(matrixText, layout.a, layout.b);
    std::vector<std::string> out;
    out.reserve(layout.rows.size());
    // Hidden rows use up their cell too, otherwise every later row would show its neighbour's
    // figure.
    for (size_t k = 0; k < layout.rows.size() && k < cells.size(); ++k)
        out.push_back(layout.rows[k].hidden ? std::string() : cells[k]);
    return out;
}

StockSheetValues stockSheetValuesOf(const std::string& flags, int a, int b, const SheetColumns& c) {
    // A column is stored as a matrix when this holds and its own flag says per cell.
    const bool matrix = goods::keptPerParameterCell(flags, a, b);
    auto first = [](const std::vector<std::string>& column) { return column.empty() ? std::string() : column.front(); };
    auto value = [&](const std::vector<std::string>& column, bool perCell) {
        return matrix && perCell ? stockMatrixText(column, a, b) : first(column);
    };
    const goods::ExtensionFlags kept = goods::ExtensionFlags::of(flags);
    StockSheetValues v;
    v.quantity = value(c.quantity, kept.quantityPerCell);
    v.totalQuantity = value(c.totalQuantity, kept.quantityPerCell);
    v.amount = value(c.amount, kept.amountPerCell);
    v.totalAmount = value(c.totalAmount, kept.amountPerCell);
    v.price = value(c.price, kept.pricePerCell);
    v.itemCode = value(c.itemCode, kept.itemNumberPerCell);
    v.detail = value(c.detail, kept.detailPerCell);
    return v;
}

}  // namespace stock
