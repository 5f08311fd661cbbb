/*
 * Works on the lines of a bill in memory: it tells which cells may be typed in and what they
 * offer, and settles what follows from an edit. finishCellEdit expects the new text to be in the
 * line already, derives the columns that depend on it and ends by computing the line again.
 * Titles, units and stock-cell indexes are all read from columns of the line itself, so the steps
 * pass their results on through it. The remaining functions check lines, split the details text,
 * read a picture and store the line text in the held bill's record.
 */
#include "bills/core/detail/detail_editing.h"

#include <cmath>
#include <filesystem>

#include "bills/core/tables.h"
#include "bills/core/detail/detail_goods.h"
#include "bills/core/detail/line_cells.h"
#include "common/core/matrix_text.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace bills {

using common::NoticeIcon;
using common::RuleResult;

namespace {

using linecells::withoutBlanks;
using linecells::at;
using linecells::cellOf;

std::vector<std::string> titlesOf(const std::string& list) {
    // Tested first so that an empty cell surely gives no titles; applyMatrixChoice answers an
    // empty list with the general title.
    if (list.empty()) return {};
    return common::splitItems(list, common::kMatrixCellSeparator);
}

int numberOf(const std::string& text) {
    const double x = rt::textToNumber(text);
    // Written as a negation so that NaN is refused too, and capped so that the cast stays within
    // int. "3" gives 3, "2.7" gives 2 and "0.5" gives 0, which callers read as no index.
    if (!(x >= 1) || x > 1e9) return 0;
    return static_cast<int>(x);
}

// The units of a line (column 19): rows of unit name and units per line unit.
common::TextGrid unitRows(const BillLine& line) {
    const std::string& units = cellOf(line, kColUnits);
    common::TextGrid rows;
    if (units.empty()) return rows;
    // A text that lists a piece with factor 1 and a box with factor 12 becomes the rows {piece, 1}
    // and {box, 12}. A unit listed by name alone gives a row of one cell, so callers check the
    // size before they read the factor.
    for (const std::string& entry : common::splitItems(units, common::kMatrixRowSeparator))
        rows.push_back(common::splitItems(entry, common::kMatrixCellSeparator));
    return rows;
}

// A colour or size chosen: its index, and with both known the cell-dependent columns again.
CellEditResult applyMatrixChoice(std::vector<BillLine>& lines, int index, int column,
                                 const DetailLineContext& context) {
    CellEditResult out;
    out.build.row = index;
    BillLine& line = lines[static_cast<size_t>(index)];
    const bool colour = column == kColColour;
    const std::vector<std::string> titles =
        titlesOf(withoutBlanks(cellOf(line, colour ? kColRowTitle : kColColumnTitle)));
    // The chosen title is stored as an index in its own column; the other column tells whether the
    // second half of the stock cell is known yet.
    const int own = colour ? kColMatrixRow : kColMatrixCol;
    const int other = colour ? kColMatrixCol : kColMatrixRow;
    if (titles.empty()) {
        at(line, column) = kGeneralTitle;
        return out;
    }
    // An emptied colour or size no longer names a stock cell, so the item number and base price
    // taken for one are dropped.
    if (cellOf(line, column).empty()) {
        at(line, kColItemNumber).clear();
        at(line, kColBasePrice).clear();
        return out;
    }
    const int v = findChoice(titles, cellOf(line, column));
    if (v == 0) {
        // A title the goods lacks names no stock cell: the line keeps the one it has, or waits.
        const int kept = numberOf(cellOf(line, own));
        // With the titles red and blue and a kept index of 2, typing "green" puts "blue" back;
        // with no index kept the cell goes blank.
        at(line, column) = kept >= 1 && kept <= static_cast<int>(titles.size()) ? titles[static_cast<size_t>(kept - 1)]
                                                                               : std::string();
        return out;
    }
    // The index counts from 1: choosing blue out of red and blue stores "2".
    at(line, own) = std::to_string(v);
    // With only one of the two chosen there is no stock cell yet, so the code, price and details
    // wait for the other one.
    if (cellOf(line, other).empty()) return out;
    const int R = numberOf(cellOf(line, kColMatrixRow)), C = numberOf(cellOf(line, kColMatrixCol));
    at(line, kColActualCode) = actualCode(cellOf(line, kColGoodsCode), R, C);
    // Row -1 tells finishCellEdit to stop, so the line is not computed any further.
    if (confirmDuplicateLine(lines, index, context)) {
        out.build.row = -1;
        out.build.result.ok = false;
        return out;
    }
    // Looked up again because confirmDuplicateLine was handed the whole vector: had it added or
    // removed lines, the reference taken above would no longer hold.
    BillLine& kept = lines[static_cast<size_t>(index)];
    const std::string flags = cellOf(kept, kColFlags);
    // With itemNumberPerCell the barcode column holds a matrix text, from which row R and column C
    // pick one number; otherwise all cells share the one barcode.
    at(kept, kColItemNumber) =
        goods::ExtensionFlags::of(flags).itemNumberPerCell ? matrixCell(R, C, cellOf(kept, kColBarcode)) : cellOf(kept, kColBarcode);
    const bool sales = context.type >= 1 && context.type <= 4;
    if (sales && !isKitGoods(flags)) {
        setSalesPriceAndCost(kept, R, C, context);
        out.build.result = emptyCellPriceNotice(kept);
    } else if (sales && isMatrixLine(kept)) {
        // For a kit the total-quantity column carries its contents, which is why checkLineGoods
        // asks a kit for that column alone.
        const RuleResult kit = setKitColumns(kept, matrixCell(R, C, cellOf(kept, kColTotalQuantity)), context);
        if (!kit.ok) {
            // A kit whose columns cannot be set leaves the bill. The erase ends the life of the
            // reference kept, so the function returns without touching the line again.
            lines.erase(lines.begin() + index);
            out.build.row = -1;
            out.build.result = kit;
            return out;
        }
    }
    // These are the same types for which cellLockFor locks the unit price: their price comes from
    // the goods' cost and not from typing.
    if (context.type >= 10 && context.type <= 12) setCostPrice(kept, R, C);
    at(kept, kColCellDetails) = matrixCell(R, C, cellOf(kept, kColAllDetails));
    out.details = cellOf(kept, kColCellDetails);
    return out;
}

}  // namespace

bool chosenInGoodsDetail(int column) {
    for (int c : kColumnsChosenInGoodsDetail)
        if (c == column) return true;
    return false;
}

CellLock cellLockFor(int column, const LineEditRights& rights) {
    // Typed in the bill window's grid, a colour, size or unit would only re-price the line while
    // the posting still moved the cell and the base quantity it was picked with.
    if (rights.billWindowGrid && chosenInGoodsDetail(column)) return CellLock::Locked;
    const bool sales = rights.group == 1;
    const bool customerReturn = rights.type == 4;
    switch (column) {
    case kColItemNumber:
    case kColGoodsCode:
    case kColGoodsName:
    case kColAmount:
        return CellLock::Locked;
    case kColUnitPrice:
        if (sales) {
            // A return is priced by hand only by someone who may change prices or discounts.
            const bool open = rights.priceEditable || (customerReturn && rights.canChangeDiscount);
            return open ? CellLock::Unlocked : CellLock::Locked;
        }
        return rights.type >= 10 && rights.type <= 12 ? CellLock::Locked : CellLock::Unlocked;
    case kColDiscount:
        if (!sales) return CellLock::Locked;
        return rights.discountEditable || (customerReturn && rights.canChangeDiscount) ? CellLock::Unlocked
                                                                                       : CellLock::Locked;
    default:
        return CellLock::Keep;
    }
}

LineCheck checkLineGoods(const BillLine& line) {
    LineCheck out;
    const std::string& flags = cellOf(line, kColFlags);
    // Without flags an ordinary goods cannot be told from a kit, so neither set of checks below
    // could be chosen.
    if (flags.empty()) {
        out.result = RuleResult::failure(kIncompleteGoodsMessage, NoticeIcon::None);
        return out;
    }
    if (!isKitGoods(flags)) {
        static const std::pair<int, const char*> checks[] = {
            {kColStockQuantity, "没有设置单库库存数量，继续操作将使仓库库存数量付增"},
            {kColStockAmount, "没有设置单库库存金额，继续操作将使仓库库存金额付增"},
            {kColPrice, kNoCellPriceMessage},
            {kColUnits, kNoUnitMessage},
            {kColTotalQuantity, "没有设置总库库存数量，继续操作将使仓库库存数量付增"},
            {kColTotalAmount, "没有设置总库库存金额，继续操作将使仓库库存金额付增"},
        };
        // The first empty column ends the checks, so a line gives one message at a time. Only a
        // missing unit asks for the line to be removed; the other gaps warn and leave the result
        // ok.
        for (const auto& [column, message] : checks) {
            if (!cellOf(line, column).empty()) continue;
            out.removeLine = column == kColUnits;
            out.result = RuleResult{}.notify(message, NoticeIcon::Warning);
            out.result.ok = !out.removeLine;
            return out;
        }
        return out;
    }
    if (cellOf(line, kColTotalQuantity).empty()) {
        out.result = RuleResult::failure(kNoKitContentMessage, NoticeIcon::None);
        out.removeLine = true;
    }
    return out;
}

CellChoices cellChoicesFor(BillLine& line, int column, const std::vector<std::pair<std::string, std::string>>& discounts,
                           bool salesBill) {
    CellChoices out;
    const goods::ExtensionFlags flags = goods::ExtensionFlags::of(cellOf(line, kColFlags));
    auto offer = [&](bool on, std::vector<std::string> items) {
        if (!on) return;
        out.items = std::move(items);
        out.dropDown = true;
    };
    switch (column) {
    case kColColour:
        offer(flags.quantityPerCell, titlesOf(cellOf(line, kColRowTitle)));
        break;
    case kColSize:
        if (flags.titlesPerRow) {
            // The index is the one applyMatrixChoice stored for the colour, counted from 1, so 0
            // means that no colour has been settled.
            const int n = numberOf(cellOf(line, kColMatrixRow));
            if (n == 0) {
                out.skip = true;  // the sizes of a row are known once its colour is
                break;
            }
            const std::string row = common::splitItem(cellOf(line, kColLevel2Name), n, common::kMatrixRowSeparator);
            // The row's last cell is its total column: only titled cells can be chosen.
            for (const std::string& t : titlesOf(row))
                if (!common::trimSpaces(t).empty()) out.items.push_back(t);
            out.dropDown = true;
            std::string titles = row;
            // Drops the separator in front of a blank cell, so "S!M! " becomes "S!M ". Each pass
            // removes one separator, so the loop ends.
            for (size_t p; (p = titles.find("! ")) != std::string::npos;) titles.replace(p, 2, " ");
            // applyMatrixChoice looks the chosen size up in this column. Without this write it
            // would search whatever titles the column held before, perhaps those of another
            // colour.
            at(line, kColColumnTitle) = titles;
        } else {
            offer(flags.quantityPerCell, titlesOf(cellOf(line, kColColumnTitle)));
        }
        break;
    case kColQuantity: {
        std::vector<std::string> numbers;
        for (int i = 1; i <= 100; ++i) numbers.push_back(std::to_string(i));
        offer(true, std::move(numbers));
        break;
    }
    case kColUnit: {
        for (const auto& row : unitRows(line)) out.items.push_back(row.empty() ? std::string() : row.front());
        // Without a unit list the units column is just one unit name. It becomes both unit and
        // base unit with factor 1, and there is nothing to choose.
        if (!flags.unitList) {
            out.items.clear();
            at(line, kColUnit) = cellOf(line, kColUnits);
            at(line, kColBaseUnit) = cellOf(line, kColUnits);
            at(line, kColConversion) = "1";
        } else {
            out.dropDown = true;
        }
        break;
    }
    case kColDiscount:
        if (!salesBill) break;
        // The list offers the factor of each pair and not its name, since the factor is what the
        // discount cell holds.
        for (const auto& d : discounts) out.items.push_back(d.second);
        out.dropDown = true;
        break;
    default:
        break;
    }
    return out;
}

// Returns the position counted from 1, matching the stored row and column indexes, and 0 when no
// title fits. Of two equal titles the first one wins.
int findChoice(const std::vector<std::string>& titles, const std::string& text) {
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == text) return static_cast<int>(i + 1);
    return 0;
}

void colourChanging(BillLine& line, const std::string& newText) {
    // Compares with the colour still in the line, so this has to run before the new text is
    // written. A real change drops the size, its index and the base price, because the sizes may
    // differ from colour to colour.
    if (newText == cellOf(line, kColColour)) return;
    at(line, kColSize).clear();
    at(line, kColMatrixCol).clear();
    at(line, kColBasePrice).clear();
}

CellEditResult finishCellEdit(std::vector<BillLine>& lines, int index, int column, const DetailLineContext& context) {
    CellEditResult out;
    out.build.row = index;
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        out.build.row = -1;
        return out;
    }
    const std::vector<std::string>& titles = billLineColumnTitles();
    // A column outside the title list gets an empty title instead of an index past the end.
    const std::string title = column >= 0 && column < static_cast<int>(titles.size()) ? titles[column] : std::string();
    // The cell is emptied before the switch, so the cases below treat a refused text like an empty
    // cell; the user gets a notice and the line is still computed.
    if (auto refusal = billTextRefusal(title, cellOf(lines[static_cast<size_t>(index)], column), true)) {
        // The line text could not keep this cell apart from its neighbours.
        at(lines[static_cast<size_t>(index)], column).clear();
        out.build.result.notify(*refusal, NoticeIcon::Warning);
    }
    switch (column) {
    case kColColour:
    case kColSize: {
        CellEditResult choice = applyMatrixChoice(lines, index, column, context);
        // The line may already be gone here, and its index could then point at the next line or
        // past the end, so nothing below may run.
        if (choice.build.row < 0) return choice;
        out.details = choice.details;
        for (const auto& n : choice.build.result.notices) out.build.result.notices.push_back(n);
        break;
    }
    case kColUnit: {
        BillLine& line = lines[static_cast<size_t>(index)];
        const common::TextGrid rows = unitRows(line);
        if (rows.empty()) {
            // With no units known the quantity counts in base units.
            at(line, kColConversion) = "1";
        } else {
            // A unit listed without a factor (a goods of one unit lists only its name) is the base
            // unit, as the unit list is read everywhere: an empty factor would give the line no
            // base quantity, so its amount would post with no stock moved.
            const auto factorOf = [](const std::vector<std::string>& row) {
                // {box, 12} gives "12", while {piece} and {piece, 0} both give "1".
                return row.size() > 1 && std::abs(rt::textToNumber(row[1])) > 1e-7 ? row[1] : std::string("1");
            };
            bool listed = false;
            for (const auto& row : rows)
                if (!row.empty() && row.front() == cellOf(line, kColUnit)) {
                    at(line, kColConversion) = factorOf(row);
                    listed = true;
                    break;
                }
            // A unit the goods lacks has no factor: the line keeps the unit of the factor it has.
            if (!listed) {
                at(line, kColUnit).clear();
                // With a piece of factor 1 and a box of factor 12, a line at factor 12 that is
                // given an unknown unit goes back to "box". If no listed factor matches, the unit
                // stays blank.
                for (const auto& row : rows)
                    if (!row.empty() && rt::numEq(rt::textToNumber(factorOf(row)), rt::textToNumber(cellOf(line, kColConversion)))) {
                        at(line, kColUnit) = row.front();
                        break;
                    }
            }
        }
        break;
    }
    case kColUnitPrice:
        // Under this strategy a typed price also resets the price per base unit: 25 for a box of
        // 12 gives 25 / 12, rounded to 2.08.
        if (context.priceStrategy == "3") {
            BillLine& line = lines[static_cast<size_t>(index)];
            const double conversion = rt::textToNumber(cellOf(line, kColConversion));
            // No conversion gives no base price rather than a division by zero.
            at(line, kColBasePrice) = std::abs(conversion) > 1e-7
                                          ? rt::numberText(rt::roundTo(rt::textToNumber(cellOf(line, kColUnitPrice)) / conversion, 2))
                                          : "0";
        }
        break;
    case kColDiscount: {
        BillLine& line = lines[static_cast<size_t>(index)];
        // A factor above 1 would raise the price, so "1.2" becomes "1" while "0.9" stays. The
        // small tolerance keeps rounding noise from counting as more than 1.
        if (rt::textToNumber(cellOf(line, kColDiscount)) - 1 > 1e-7) at(line, kColDiscount) = "1";
        break;
    }
    default:
        break;
    }
    BillLine& line = lines[static_cast<size_t>(index)];
    // Runs last, so that it sees the unit factor, price and discount the cases have settled, and
    // is told which column was edited.
    const RuleResult computed = computeBillLine(line, context.group, context.type, context.priceStrategy, column);
    for (const auto& n : computed.notices) out.build.result.notices.push_back(n);
    out.build.complete = true;
    return out;
}

RuleResult wheelQuantity(BillLine& line, int delta, const DetailLineContext& context) {
    const double q = rt::textToNumber(cellOf(line, kColQuantity));
    // Only the direction of the wheel counts and not its distance: with a quantity of 5, a delta
    // of 120 gives 6 and one of -120 gives 4.
    at(line, kColQuantity) = rt::numberText(q + (delta >= 1 ? 1.0 : -1.0));
    return computeBillLine(line, context.group, context.type, context.priceStrategy, kColQuantity);
}

std::optional<LineDetails> parseLineDetails(const std::string& text) {
    const std::vector<std::string> items = common::splitItems(text, "※");
    // The text must have exactly six parts: the picture path, four texts and the tab captions. Any
    // other count is refused as a whole, so the fixed positions below exist.
    if (items.size() != 6) return std::nullopt;
    LineDetails d;
    d.picturePath = items[0];
    d.texts.assign(items.begin() + 1, items.begin() + 5);
    const std::vector<std::string> tabs = common::splitItems(items[5], "|");
    // Fewer than three captions leave tabCaptions untouched; any beyond the third are ignored.
    if (tabs.size() > 2) d.tabCaptions.assign(tabs.begin(), tabs.begin() + 3);
    return d;
}

std::optional<std::string> readDetailPicture(const std::string& path) {
    if (path.empty()) return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are resolved first, so that ".." and links are followed before the comparison:
    // with the root /srv/data, the path /srv/data/../x/a.png becomes /srv/x/a.png and fails at the
    // second component.
    const fs::path root = fs::weakly_canonical(fs::path(rt::nativePath(rt::dataRoot())), ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::weakly_canonical(fs::path(rt::nativePath(path)), ec);
    if (ec) return std::nullopt;
    // Under the root component by component, so "data2" is not taken for "data".
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return std::nullopt;
    if (!fs::is_regular_file(file, ec) || ec) return std::nullopt;
    // The size is checked before reading, so a file over the limit is not loaded into memory.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxDetailPictureBytes) return std::nullopt;
    return rt::readAll(file.string());
}

WaitingCell firstLineWithoutCell(const std::vector<BillLine>& lines) {
    WaitingCell out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BillLine& line = lines[i];
        // Only lines with a matrix need a stock cell; other lines are passed over even when their
        // colour and size are blank.
        if (!isMatrixLine(line)) continue;
        const bool noColour = cellOf(line, kColColour).empty(), noSize = cellOf(line, kColSize).empty();
        if (!noColour && !noSize) continue;
        out.index = static_cast<int>(i);
        // The colour is asked for first when both are blank, since the sizes on offer may depend
        // on it. The index counts from 0 but the message from 1, so index 2 is reported as 第3行.
        out.column = noColour ? kColColour : kColSize;
        out.result = RuleResult::failure("第" + std::to_string(i + 1) + "行 " + cellOf(line, kColGoodsName) +
                                             " " + kNoCellChosenMessage,
                                         NoticeIcon::Warning);
        return out;
    }
    return out;
}

RuleResult saveDetailLines(rt::TableSession& session, const std::string& heldBillTablePath,
                           const std::string& password, const std::string& billNumber,
                           const std::string& contentText) {
    std::string error;
    common::TableUse use(session, heldBillTablePath, password, error);
    if (!use) return RuleResult::failure(kSaveFailedMessage, NoticeIcon::Error);
    // The held bills' number key finds the bill; a walk would read every held bill on each save.
    const bool found =
        !billNumber.empty() && session.findFirstPassing({rt::StoredTest::textIs(kHeldNumber, billNumber)}) == 1;
    // replace runs only after a successful search, as it writes to the record the search has
    // found. An empty bill number is not searched for at all and ends in the same failure.
    if (!found || !session.replace({{kHeldContent, rt::Value(contentText)}}))
        return RuleResult::failure(kSaveFailedMessage, NoticeIcon::Error);
    return RuleResult::success();
}

}  // namespace bills
