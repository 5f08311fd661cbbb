/*
 * Builds bill lines for goods found by item number, found by name or code, or picked in the
 * navigator, and prices them. Each of the three add routines appends a line to the bill first and
 * fills it in place, so a refusal or a declined duplicate has to erase it again. Pricing reads the
 * columns already written to the line rather than the goods, which fixes the order: goods columns,
 * commission scheme, price and cost, then the final computation. A matrix goods whose cell is not
 * yet known leaves early, with its line unpriced and not marked complete.
 */
#include "bills/core/detail/detail_lines.h"

#include "bills/core/detail/line_cells.h"
#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/text_helpers.h"

namespace bills {

using common::NoticeIcon;
using common::RuleResult;

namespace {

using linecells::withoutBlanks;
using linecells::at;
using linecells::cellOf;

// The two type ranges do not overlap, so a line is priced for sale, at cost, or by neither rule.
bool salesType(int type) { return type >= 1 && type <= 4; }
bool costType(int type) { return type >= 10 && type <= 12; }

std::string headerItem(const std::string& header, int n) {
    return common::splitItem(header, n, common::kMatrixRowSeparator);
}

// The goods columns every road writes from the goods itself.
void writeGoodsColumns(BillLine& line, const DetailGoods& g, const DetailLineContext& context) {
    // The stock and total columns written here are the input of the later pricing. For a kit on a
    // sales line setKitColumns replaces three of them with component texts.
    at(line, kColGoodsCode) = g.code;
    at(line, kColGoodsName) = g.name;
    at(line, kColCategory) = g.category;
    at(line, kColWarehouse) = context.warehouseCode;
    at(line, kColFlags) = g.flags;
    at(line, kColStockQuantity) = g.stockQuantity;
    at(line, kColStockAmount) = g.stockAmount;
    at(line, kColPrice) = g.price;
    at(line, kColUnits) = g.units;
    at(line, kColTotalQuantity) = g.totalQuantity;
    at(line, kColTotalAmount) = g.totalAmount;
    at(line, kColBarcode) = g.barcode;
    at(line, kColBillNumber) = context.billNumber;
}

// A bill without a discount gives the line the text 1, so the column is not left empty.
void setDiscount(BillLine& line, const DetailLineContext& context) {
    at(line, kColDiscount) = context.billDiscount.empty() ? "1" : context.billDiscount;
}

// The base unit of the lookup roads: a goods with several units needs a usable list.
bool setBaseUnit(BillLine& line, const DetailGoods& g) {
    std::string base = g.units;
    if (goods::ExtensionFlags::of(g.flags).unitList) {
        base = goods::baseUnitOf(g.units, "&", "!");
        // Returns before either unit column is written; the callers answer with a refusal that
        // removes the line.
        if (base.empty()) return false;
    }
    // Both columns get the same unit, which fits the conversion of 1 the callers set beside it.
    at(line, kColUnit) = base;
    at(line, kColBaseUnit) = base;
    return true;
}

// Takes the line at index out of the bill and reports the failure. Erasing ends the life of
// references to that line, so callers return at once. ok is forced to false, so a result that
// arrives as a success still counts as a refusal. Progress noted in the caller's own LineBuild,
// such as blueName, is not carried over.
LineBuild refused(std::vector<BillLine>& lines, int index, RuleResult result) {
    lines.erase(lines.begin() + index);
    LineBuild out;
    out.result = std::move(result);
    out.result.ok = false;
    return out;
}

// A refusal with a default result, so no message is passed on to the user.
LineBuild removedSilently(std::vector<BillLine>& lines, int index) { return refused(lines, index, RuleResult{}); }

// Price, cost and commission of a sales line, or the kit columns of a kit; the cost price of the
// types that move goods at cost.
RuleResult priceLine(BillLine& line, const std::string& composition, int r, int c, const DetailLineContext& context) {
    const std::string flags = cellOf(line, kColFlags);
    if (salesType(context.type)) {
        // A kit skips the normal sales pricing: its price, cost and ratio come from the
        // components, and a failure here makes the caller drop the line.
        if (isKitGoods(flags)) return setKitColumns(line, composition, context);
        setSalesPriceAndCost(line, r, c, context);
        // Has to follow the pricing, because it judges the base price just written.
        return emptyCellPriceNotice(line);
    }
    if (costType(context.type)) setCostPrice(line, r, c);
    return RuleResult::success();
}

// Last step of a finished line. Quantity, unit, conversion and prices must be in place before it.
// The notices of the computation are added behind those already in out, so an earlier price
// warning is kept.
void finishLine(BillLine& line, int editedColumn, const DetailLineContext& context, LineBuild& out) {
    const RuleResult computed = computeBillLine(line, context.group, context.type, context.priceStrategy, editedColumn);
    for (const auto& n : computed.notices) out.result.notices.push_back(n);
    out.complete = true;
    out.cursorColumn = kColQuantity;
}

}  // namespace

// Joins code, row and column without a separator: A1 at row 2, column 3 becomes A123. A goods
// without a matrix uses row 1, column 1, so A1 becomes A111.
std::string actualCode(const std::string& goodsCode, int row, int column) {
    return goodsCode + std::to_string(row) + std::to_string(column);
}

// Looks for another line with the same goods and matrix cell. Row and column are compared as
// numbers, so "1" and "1.0" agree. The other line must already have an actual code: a matrix line
// still waiting for its colour and size has none and is no duplicate yet. An index outside the
// bill gives false.
bool hasDuplicateLine(const std::vector<BillLine>& lines, int index) {
    if (index < 0 || index >= static_cast<int>(lines.size())) return false;
    const BillLine& line = lines[static_cast<size_t>(index)];
    const double row = rt::textToNumber(cellOf(line, kColMatrixRow));
    const double col = rt::textToNumber(cellOf(line, kColMatrixCol));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (i == index) continue;
        const BillLine& other = lines[static_cast<size_t>(i)];
        if (cellOf(other, kColGoodsCode) == cellOf(line, kColGoodsCode) &&
            rt::numEq(rt::textToNumber(cellOf(other, kColMatrixRow)), row) &&
            rt::numEq(rt::textToNumber(cellOf(other, kColMatrixCol)), col) && !cellOf(other, kColActualCode).empty())
            return true;
    }
    return false;
}

// True means the line was removed, and the caller must stop using it. A duplicate stays when the
// user agrees, and also when no confirm callback is set, since nobody can be asked.
bool confirmDuplicateLine(std::vector<BillLine>& lines, int index, const DetailLineContext& context) {
    if (!hasDuplicateLine(lines, index)) return false;
    const common::Notice question{kDuplicateLineQuestion, kDuplicateLineTitle, NoticeIcon::Question};
    if (!context.confirm || context.confirm(question)) return false;
    lines.erase(lines.begin() + index);
    return true;
}

// A record whose mode is true holds ratios per cell, so its text is parked in the line until
// setCommissionFromText knows row and column; otherwise the region's ratio is written at once.
// Without the scheme, the lookup or a record, the line stays as it was.
void applyCommissionScheme(BillLine& line, const DetailLineContext& context) {
    if (!context.kit.commissionByGoods || !context.kit.findCommission) return;
    const auto record = context.kit.findCommission(cellOf(line, kColGoodsCode));
    if (!record) return;
    if (rt::Value(record->mode).logical())
        at(line, kColCommissionText) = record->ratio;  // resolved per cell once the cell is known
    else
        at(line, kColCommissionRatio) = regionCommissionRate(record->ratio, context.kit.commission);
}

void setCommissionFromText(BillLine& line, int r, int c, const DetailLineContext& context) {
    const std::string& text = cellOf(line, kColCommissionText);
    // No parked text means there is nothing to resolve per cell, so a ratio applyCommissionScheme
    // wrote directly survives.
    if (text.empty()) return;
    at(line, kColCommissionRatio) = regionCellCommissionRate(text, context.kit.commission, r, c);
}

// A cell outside the price matrix gives an empty text, not 0, and emptyCellPriceNotice relies on
// that to tell a missing price from a price of 0.
std::string cellPrice(const std::string& flags, const std::string& price, int r, int c) {
    // A price kept per cell is a matrix text; a goods whose price was entered once (its 标价, as
    // the stock sheet shows it for every cell) sells every cell at that price.
    const bool matrix = price.find(common::kMatrixRowSeparator) != std::string::npos ||
                        price.find(common::kMatrixCellSeparator) != std::string::npos;
    if (!goods::ExtensionFlags::of(flags).pricePerCell || !matrix) return price;
    return matrixCell(r, c, price);
}

// Reads price, stock and flags from the line, so the goods columns must be written before. With no
// cells, a stock quantity of 4 and an amount of 50 give a base cost of 12.5; a quantity of 0 gives
// 0. The commission comes last and needs the text applyCommissionScheme parked.
void setSalesPriceAndCost(BillLine& line, int r, int c, const DetailLineContext& context) {
    const std::string flags = cellOf(line, kColFlags);
    at(line, kColBasePrice) = cellPrice(flags, cellOf(line, kColPrice), r, c);
    at(line, kColBaseCost) = rt::numberText(
        unitCost(flags, isMatrixLine(line), cellOf(line, kColStockQuantity), cellOf(line, kColStockAmount), r, c));
    setCommissionFromText(line, r, c, context);
}

RuleResult emptyCellPriceNotice(const BillLine& line) {
    // The goods keeps a price per cell and this cell has none: the line would sell at 0, and the
    // user is told so with the warning a goods without any price gets.
    const std::string flags = cellOf(line, kColFlags);
    // An entirely empty price text is left out here, as this notice is about a single cell missing
    // from a price that exists.
    const bool perCell = goods::ExtensionFlags::of(flags).pricePerCell && !cellOf(line, kColPrice).empty();
    if (!perCell || !common::trimSpaces(cellOf(line, kColBasePrice)).empty()) return RuleResult::success();
    return RuleResult::success().notify(kNoCellPriceMessage, NoticeIcon::Warning);
}

// For types that move goods at cost: base cost, unit price and base price all end up with the unit
// cost. A stock quantity of 4 with an amount of 50 puts 12.5 in all three.
void setCostPrice(BillLine& line, int r, int c) {
    const std::string flags = cellOf(line, kColFlags);
    at(line, kColBasePrice) = cellPrice(flags, cellOf(line, kColPrice), r, c);
    const std::string cost =
        rt::numberText(unitCost(flags, isMatrixLine(line), cellOf(line, kColStockQuantity), cellOf(line, kColStockAmount), r, c));
    at(line, kColBaseCost) = cost;
    at(line, kColUnitPrice) = cost;
    at(line, kColBasePrice) = cost;
}

// Gives three goods columns a new meaning on a kit line: stock quantity holds the composition,
// stock amount the component rows for stock, and total amount the component rows for the line.
// After a failure the composition has already replaced the stock quantity, so the caller has to
// drop the line.
RuleResult setKitColumns(BillLine& line, const std::string& composition, const DetailLineContext& context) {
    at(line, kColStockQuantity) = composition;
    const KitResult kit = expandBundle(composition, context.kit);
    if (kit.status == KitResult::Status::MissingComponent)
        return RuleResult::failure(kKitNotBuiltMessage, NoticeIcon::Information);
    // An expansion that yields nothing still succeeds but empties these columns; otherwise the
    // goods' own amounts would stay where component texts are expected.
    const bool expanded = kit.status == KitResult::Status::Expanded;
    at(line, kColStockAmount) = expanded ? kit.expansion.stockRows : "";
    at(line, kColBasePrice) = expanded ? kit.expansion.price : "";
    at(line, kColBaseCost) = expanded ? kit.expansion.cost : "";
    at(line, kColCommissionRatio) = expanded ? kit.expansion.ratio : "";
    at(line, kColTotalAmount) = expanded ? kit.expansion.lineRows : "";
    return RuleResult::success();
}

// The lookup has already settled the matrix cell, so this road can finish a matrix goods in one
// go. A lookup without goods returns an untouched result and adds no line.
LineBuild addLineByItemNumber(std::vector<BillLine>& lines, const GoodsLookup& hit, const DetailLineContext& context) {
    LineBuild out;
    if (!hit.goods) return out;
    const DetailGoods& g = *hit.goods;
    const int r = hit.row, c = hit.column;
    lines.emplace_back(kBillLineColumnCount);
    // The position is kept beside the reference, because erasing and the duplicate question work
    // by index.
    const int index = static_cast<int>(lines.size()) - 1;
    BillLine& line = lines.back();
    writeGoodsColumns(line, g, context);
    at(line, kColRowTitle) = withoutBlanks(headerItem(g.header, 1));
    at(line, kColColumnTitle) = withoutBlanks(headerItem(g.header, 2));
    at(line, kColSize) = hit.columnTitle;
    at(line, kColColour) = hit.rowTitle;
    at(line, kColActualCode) = actualCode(g.code, r, c);
    at(line, kColMatrixRow) = std::to_string(r);
    at(line, kColMatrixCol) = std::to_string(c);
    at(line, kColLevel2Name) = g.content;
    at(line, kColAllDetails) = g.picture;
    at(line, kColCellDetails) = isMatrixGoods(g) ? matrixCell(r, c, g.picture) : g.picture;
    // Must come before pricing, which turns a per-cell commission text into the ratio of this
    // cell.
    if (context.group == 1) applyCommissionScheme(line, context);
    setDiscount(line, context);

    // Asked once code, row and column are set, since those are what is compared, and before any
    // pricing is done.
    if (confirmDuplicateLine(lines, index, context)) {
        out.result.ok = false;
        return out;
    }
    BillLine& kept = lines[static_cast<size_t>(index)];
    at(kept, kColConversion) = "1";
    if (!setBaseUnit(kept, g)) return refused(lines, index, RuleResult::failure(kBaseUnitMessage, NoticeIcon::Error));
    at(kept, kColItemNumber) = goods::ExtensionFlags::of(g.flags).itemNumberPerCell ? matrixCell(r, c, g.barcode) : g.barcode;

    // Kits are handled here rather than in priceLine because a matrix kit keeps one composition
    // per cell, and only that of the found cell may be expanded.
    if (salesType(context.type) && isKitGoods(g.flags)) {
        // A kit without any composition text leaves the bill with no message.
        if (common::trimSpaces(g.totalQuantity).empty()) return removedSilently(lines, index);
        const std::string composition =
            isMatrixGoods(g) ? matrixCell(r, c, g.totalQuantity) : g.totalQuantity;
        const RuleResult kit = setKitColumns(kept, composition, context);
        if (!kit.ok) return refused(lines, index, kit);
    } else {
        // The composition can stay empty: a kit on a sales line took the branch above, so
        // priceLine does not reach its kit case from here.
        out.result = priceLine(kept, "", r, c, context);
    }
    // The quantity must be there before finishLine computes the line.
    at(kept, kColQuantity) = "1";
    out.row = index;
    finishLine(kept, kColDiscount, context, out);
    return out;
}

// A name or code names the goods but no matrix cell. A plain goods is therefore finished here at
// cell (1, 1), while a matrix goods is left with the cursor on its colour.
LineBuild addLineByField(std::vector<BillLine>& lines, const DetailGoods& g, const DetailLineContext& context) {
    LineBuild out;
    lines.emplace_back(kBillLineColumnCount);
    const int index = static_cast<int>(lines.size()) - 1;
    BillLine& line = lines.back();
    writeGoodsColumns(line, g, context);
    at(line, kColLevel2Name) = g.content;
    // The details follow the line on this road too, so the panel shows them as on the others.
    at(line, kColAllDetails) = g.picture;
    // For a matrix goods the details of one cell cannot be chosen before the cell is known, so the
    // column stays empty.
    if (!isMatrixGoods(g)) at(line, kColCellDetails) = g.picture;
    setDiscount(line, context);
    out.blueName = goods::ExtensionFlags::of(g.flags).titlesPerRow;

    if (isMatrixGoods(g)) {
        at(line, kColRowTitle) = withoutBlanks(headerItem(g.header, 1));
        at(line, kColColumnTitle) = withoutBlanks(headerItem(g.header, 2));
        // The unit and its conversion are set now: without them the line would be priced at 0
        // once its colour and size are chosen.
        at(line, kColConversion) = "1";
        if (!setBaseUnit(line, g)) return refused(lines, index, RuleResult::failure(kBaseUnitMessage, NoticeIcon::Error));
        // The scheme is looked up now, while the per-cell text can wait in the line for the chosen
        // cell.
        if (context.group == 1) applyCommissionScheme(line, context);
        out.row = index;
        out.cursorColumn = kColColour;
        // Returns without a duplicate check, as there is no row or column to compare yet.
        return out;
    }
    // A goods without a matrix is treated as a single cell, row 1 and column 1, titled 综合, so
    // later steps can address it like a matrix goods.
    at(line, kColSize) = kGeneralTitle;
    at(line, kColColour) = kGeneralTitle;
    at(line, kColActualCode) = actualCode(g.code, 1, 1);
    at(line, kColMatrixRow) = "1";
    at(line, kColMatrixCol) = "1";
    at(line, kColItemNumber) = g.barcode;
    at(line, kColQuantity) = "1";
    if (confirmDuplicateLine(lines, index, context)) {
        out.result.ok = false;
        return out;
    }
    BillLine& kept = lines[static_cast<size_t>(index)];
    if (context.group == 1) applyCommissionScheme(kept, context);
    at(kept, kColConversion) = "1";
    if (!setBaseUnit(kept, g)) return refused(lines, index, RuleResult::failure(kBaseUnitMessage, NoticeIcon::Error));
    // The total quantity text is passed as the composition; priceLine uses it only when a kit is
    // sold and ignores it for other goods.
    const RuleResult priced = priceLine(kept, g.totalQuantity, 1, 1, context);
    if (!priced.ok) return refused(lines, index, priced);
    out.result = priced;
    out.row = index;
    finishLine(kept, kColItemNumber, context, out);
    return out;
}

// Unlike the two lookup roads, this one takes the base unit as baseUnitOf gives it and does not
// refuse an empty one. The group check comes before a line is appended, so that refusal has
// nothing to erase.
LineBuild addLineFromNavigator(std::vector<BillLine>& lines, const DetailGoods& g, const DetailLineContext& context) {
    LineBuild out;
    // The category listing of a purchase or warehouse bill hides kits; the shortcut list shows
    // them on every bill, so the pick refuses them as the lookups do.
    if (context.group != 1 && isKitGoods(g.flags)) {
        out.result = RuleResult::failure(kKitSalesOnlyMessage, NoticeIcon::Question);
        return out;
    }
    lines.emplace_back(kBillLineColumnCount);
    const int index = static_cast<int>(lines.size()) - 1;
    BillLine& line = lines.back();
    writeGoodsColumns(line, g, context);
    at(line, kColQuantity) = "1";
    at(line, kColBaseUnit) = goods::baseUnitOf(g.units, "&", "!");
    at(line, kColConversion) = "1";
    at(line, kColUnit) = cellOf(line, kColBaseUnit);
    at(line, kColAllDetails) = g.picture;
    out.blueName = goods::ExtensionFlags::of(g.flags).titlesPerRow;

    if (isMatrixGoods(g)) {
        if (goods::ExtensionFlags::of(g.flags).titlesPerRow) at(line, kColLevel2Name) = g.content;
        at(line, kColRowTitle) = headerItem(g.header, 1);
        at(line, kColColumnTitle) = withoutBlanks(headerItem(g.header, 2));
        if (!isKitGoods(g.flags)) {
            // With no stock text for the warehouse, the line gets a matrix shaped like the totals
            // but with empty cells, so rows and columns can still be addressed. A kit is left out
            // because its total quantity holds a composition, not stock.
            if (cellOf(line, kColStockQuantity).empty() && !cellOf(line, kColTotalQuantity).empty())
                at(line, kColStockQuantity) = blankStockText(cellOf(line, kColTotalQuantity));
            if (cellOf(line, kColStockAmount).empty() && !cellOf(line, kColTotalAmount).empty())
                at(line, kColStockAmount) = blankStockText(cellOf(line, kColTotalAmount));
        } else if (common::trimSpaces(cellOf(line, kColTotalQuantity)).empty()) {
            return refused(lines, index, RuleResult::failure(kNoKitContentSaleMessage, NoticeIcon::Information));
        }
        setDiscount(line, context);
        if (context.group == 1) applyCommissionScheme(line, context);
        out.row = index;
        // The cell is still to be picked, so duplicates, pricing and the final computation are
        // left for later.
        return out;
    }

    at(line, kColSize) = kGeneralTitle;
    at(line, kColColour) = kGeneralTitle;
    at(line, kColActualCode) = actualCode(g.code, 1, 1);
    at(line, kColMatrixRow) = "1";
    at(line, kColMatrixCol) = "1";
    at(line, kColItemNumber) = g.barcode;
    // A starting value for the unit price; setCostPrice replaces it below for types that move
    // goods at cost.
    at(line, kColUnitPrice) = g.price;
    if (confirmDuplicateLine(lines, index, context)) {
        out.result.ok = false;
        return out;
    }
    BillLine& kept = lines[static_cast<size_t>(index)];
    setDiscount(kept, context);
    if (context.group == 1) applyCommissionScheme(kept, context);
    if (context.group == 1 && isKitGoods(g.flags)) {
        // Blanks are stripped just to see whether any composition is there; the expansion gets the
        // text as stored.
        const std::string composition = withoutBlanks(cellOf(kept, kColTotalQuantity));
        if (composition.empty())
            return refused(lines, index, RuleResult::failure(kKitNotBuiltMessage, NoticeIcon::Information));
        const RuleResult kit = setKitColumns(kept, cellOf(kept, kColTotalQuantity), context);
        if (!kit.ok) return refused(lines, index, kit);
    } else if (context.group == 1) {
        setSalesPriceAndCost(kept, 1, 1, context);
    }
    // Runs after the unit price was set from the goods, so the cost is what remains.
    if (costType(context.type)) setCostPrice(kept, 1, 1);
    at(kept, kColCellDetails) = cellOf(kept, kColAllDetails);
    out.row = index;
    finishLine(kept, kColItemNumber, context, out);
    return out;
}

// Adds the amount column as it stands, without rounding; a bill with no lines gives 0.
double detailTotal(const std::vector<BillLine>& lines) {
    double sum = 0;
    for (const BillLine& line : lines) sum += rt::textToNumber(cellOf(line, kColAmount));
    return sum;
}

// Keeps the shape of a matrix text and empties its cells: 2 rows of 3 figures become 2 rows of 3
// empty cells. The width is taken from the first row and used for all rows. The callers here pass
// a text only when it is not empty, so there is a first row to measure.
std::string blankStockText(const std::string& text) {
    const std::vector<std::string> rows = common::splitItems(text, common::kMatrixRowSeparator);
    const size_t cells = common::splitItems(rows.front(), common::kMatrixCellSeparator).size();
    const common::TextGrid blank(rows.size(), std::vector<std::string>(cells));
    return common::rowsToMatrixText(blank, common::kMatrixRowSeparator, common::kMatrixCellSeparator);
}

}  // namespace bills
