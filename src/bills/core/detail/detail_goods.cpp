/*
 * Reads goods records for the goods detail window and turns them into lists, single hits, matrix
 * cells and unit costs. Both listings and the four single lookups first get the warehouse's two
 * stock fields from warehouseStockFields, then open the goods table, resolve field positions once
 * and walk the records. The single lookups share firstGoods, and two of them pass its answer
 * through refusedOrFound, which applies the bill group's refusal. They share the session's current
 * table, so positions must be resolved and records walked while the goods table is the selected
 * one. Matrix texts are addressed with 1-based rows and columns, 0 meaning not found.
 */
#include "bills/core/detail/detail_goods.h"

#include "bills/core/entry/bill_lines.h"

#include <algorithm>
#include <cmath>

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace bills {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// The 14 goods fields of the navigation grid, in column order, with the bill warehouse's pair.
std::vector<std::string> navigatorFieldNames(const std::pair<std::string, std::string>& stock) {
    using namespace goods;
    // The scratch table takes its columns in this order, which must stay the order of both
    // navigatorRowOf overloads. The shortcut is not among them.
    return {kGoodsCategory, kGoodsCode,      kGoodsName,  kGoodsUnits, kGoodsFlags, kGoodsHeader, kGoodsTotalQuantity,
            kGoodsTotalAmount, kGoodsPrice, kGoodsContent, stock.first, stock.second, kGoodsBarcode, kGoodsPicture};
}

// Prefers the stored text and falls back to the value's text form when rawText gives no pointer.
std::string textOf(const rt::Value& v) {
    const std::string* raw = v.rawText();
    return raw ? *raw : v.text();
}

// Field positions of the current goods table, found once so a walk over many records reads by
// position instead of by name.
struct GoodsFieldPositions {
    // 1-based positions; 0 stands for a field the table does not have.
    int category = 0, code = 0, name = 0, units = 0, flags = 0, header = 0, totalQuantity = 0, totalAmount = 0,
        price = 0, content = 0, stockQuantity = 0, stockAmount = 0, barcode = 0, picture = 0, shortcut = 0;

    // Must be built while the goods table is current, since it asks the session for that table's
    // fields. An object built for one table must not be used to read rows of another.
    GoodsFieldPositions(rt::TableSession& s, const std::pair<std::string, std::string>& stock) {
        const int n = s.fieldCount();
        auto at = [&](const std::string& name) {
            // The scan is linear, which is affordable because it runs once per field and not once
            // per record.
            for (int pos = 1; pos <= n; ++pos)
                if (s.fieldName(pos) == name) return pos;
            return 0;
        };
        using namespace goods;
        category = at(kGoodsCategory);
        code = at(kGoodsCode);
        name = at(kGoodsName);
        units = at(kGoodsUnits);
        flags = at(kGoodsFlags);
        header = at(kGoodsHeader);
        totalQuantity = at(kGoodsTotalQuantity);
        totalAmount = at(kGoodsTotalAmount);
        price = at(kGoodsPrice);
        content = at(kGoodsContent);
        stockQuantity = at(stock.first);
        stockAmount = at(stock.second);
        barcode = at(kGoodsBarcode);
        picture = at(kGoodsPicture);
        shortcut = at(kGoodsShortcut);
    }

    // Position 0 reads as an empty value.
    DetailGoods read(const rt::Row& r) const {
        // Numbers stay text here; unitCost converts quantity and amount when it needs them,
        // because for matrix goods these fields may hold a whole matrix.
        DetailGoods g;
        g.category = textOf(r.get(category));
        g.code = textOf(r.get(code));
        g.name = textOf(r.get(name));
        g.units = textOf(r.get(units));
        g.flags = textOf(r.get(flags));
        g.header = textOf(r.get(header));
        g.totalQuantity = textOf(r.get(totalQuantity));
        g.totalAmount = textOf(r.get(totalAmount));
        g.price = textOf(r.get(price));
        g.content = textOf(r.get(content));
        g.stockQuantity = textOf(r.get(stockQuantity));
        g.stockAmount = textOf(r.get(stockAmount));
        g.barcode = textOf(r.get(barcode));
        g.picture = textOf(r.get(picture));
        g.shortcut = textOf(r.get(shortcut));
        return g;
    }
};

// Accepts ASCII digits only and refuses the empty text, so a code that passes can only add digits
// to a field name.
bool digitsOnly(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Entry n (1-based) of a "!"-joined title list, "" beyond its end.
std::string titleAt(const std::string& list, int n) {
    // Title positions come from findMatrixCell, where 0 means no cell, so anything below 1 yields
    // no title.
    if (list.empty() || n < 1) return {};
    return common::splitItem(list, n, common::kMatrixCellSeparator);
}

}  // namespace

// The position of a value here is its column number in the navigation grid, and
// goodsOfNavigatorRow reads it back by the kNav constants. A new field has to be added in all
// these places at once.
std::vector<std::string> navigatorRowOf(const DetailGoods& g) {
    return {g.category, g.code,    g.name,          g.units,       g.flags,   g.header,  g.totalQuantity,
            g.totalAmount, g.price, g.content, g.stockQuantity, g.stockAmount, g.barcode, g.picture};
}

// Moves the texts out instead of copying them, for long listings; the goods passed in must not be
// read afterwards. The order must equal that of the copying overload.
std::vector<std::string> navigatorRowOf(DetailGoods&& g) {
    std::vector<std::string> row;
    row.reserve(kNavigatorColumnCount);
    for (std::string* f : {&g.category, &g.code, &g.name, &g.units, &g.flags, &g.header, &g.totalQuantity,
                           &g.totalAmount, &g.price, &g.content, &g.stockQuantity, &g.stockAmount, &g.barcode,
                           &g.picture})
        row.push_back(std::move(*f));
    return row;
}

// The way back from a grid row. A row shorter than the grid gives empty texts for the cells it
// lacks, and the shortcut stays empty because the grid does not carry it.
DetailGoods goodsOfNavigatorRow(const std::vector<std::string>& row) {
    auto cell = [&](int c) { return c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)] : std::string(); };
    DetailGoods g;
    g.category = cell(kNavCategory);
    g.code = cell(kNavCode);
    g.name = cell(kNavName);
    g.units = cell(kNavUnits);
    g.flags = cell(kNavFlags);
    g.header = cell(kNavHeader);
    g.totalQuantity = cell(kNavTotalQuantity);
    g.totalAmount = cell(kNavTotalAmount);
    g.price = cell(kNavPrice);
    g.content = cell(kNavContent);
    g.stockQuantity = cell(kNavStockQuantity);
    g.stockAmount = cell(kNavStockAmount);
    g.barcode = cell(kNavBarcode);
    g.picture = cell(kNavPicture);
    return g;
}

// Decides from the flags together with the header, as the flags alone do not tell whether there
// are titles to keep cells by.
bool isMatrixGoods(const DetailGoods& g) { return goods::keptPerParameterCell(g.flags, g.header); }
// A bill line holds only its own two chosen titles and no header, so each title present counts as
// one. A line with a row title but no column title asks with 1 and 0.
bool isMatrixLine(const std::vector<std::string>& line) {
    auto cell = [&](int c) { return c < static_cast<int>(line.size()) ? line[static_cast<size_t>(c)] : std::string(); };
    return goods::keptPerParameterCell(cell(kColFlags), cell(kColRowTitle).empty() ? 0 : 1,
                                       cell(kColColumnTitle).empty() ? 0 : 1);
}
bool isKitGoods(const std::string& flags) { return goods::ExtensionFlags::of(flags).kit; }
bool isDiscontinued(const std::string& flags) { return goods::ExtensionFlags::of(flags).discontinued; }

// Group 1 is the sales group: it refuses discontinued goods and lets kits pass, while the other
// groups refuse kits and let discontinued goods pass. An empty text means the goods are accepted.
std::string groupRefusal(const std::string& flags, int group) {
    if (group == 1) return isDiscontinued(flags) ? kDiscontinuedMessage : "";
    return isKitGoods(flags) ? kKitSalesOnlyMessage : "";
}

// Gives nullopt for a code that is not all digits, a table that does not open, or a table lacking
// either field. Callers cannot tell these apart, so the listings check for an unreadable table
// beforehand.
std::optional<std::pair<std::string, std::string>> warehouseStockFields(rt::TableSession& session,
                                                                        const DetailTables& tables) {
    // The code names two fields; only digits may do so, and only fields the table has.
    if (!digitsOnly(tables.warehouseCode)) return std::nullopt;
    std::string error;
    common::TableUse use(session, tables.goodsTablePath, tables.password, error);
    if (!use) return std::nullopt;
    std::pair<std::string, std::string> names{goods::stockQuantityField(tables.warehouseCode),
                                              goods::stockAmountField(tables.warehouseCode)};
    if (!session.hasField(names.first) || !session.hasField(names.second)) return std::nullopt;
    return names;
}

namespace {

// The failure for a goods table that is there but cannot be opened, said before its fields are
// asked for: a listing of it is no category or shortcut without goods.
std::optional<RuleResult> unreadGoodsTable(rt::TableSession& session, const DetailTables& tables) {
    // A missing file is no failure here; it is left to the stock field check that follows in both
    // callers.
    if (!rt::exists(tables.goodsTablePath)) return std::nullopt;
    std::string error;
    common::TableUse use(session, tables.goodsTablePath, tables.password, error);
    if (use) return std::nullopt;
    return RuleResult::failure(common::unreadTableMessage(tables.goodsTablePath, error), NoticeIcon::Error);
}

// Takes the session's last error, so it must be called right after the walk that failed, before
// another table operation can replace that error.
RuleResult goodsReadFailure(rt::TableSession& session, const DetailTables& tables) {
    return RuleResult::failure(common::unreadTableMessage(tables.goodsTablePath, session.lastError()),
                               NoticeIcon::Error);
}

}  // namespace

// Lists the goods of a category that the group may use and, when a work table path is given,
// writes the same records there in one pass. The result holds either the full list or a failure
// with no goods.
GoodsListing listCategoryGoods(rt::TableSession& session, const DetailTables& tables, const std::string& categoryPath,
                               int group, const std::string& workTablePath) {
    GoodsListing out;
    if (auto unread = unreadGoodsTable(session, tables)) {
        out.result = *unread;
        return out;
    }
    const auto stock = warehouseStockFields(session, tables);
    if (!stock) {
        out.result = RuleResult::failure(kNoStockFieldsMessage, NoticeIcon::Error);
        return out;
    }
    // The copy below writes to this path, so a work table still open from an earlier listing has
    // to be closed first.
    if (session.isOpen(workTablePath)) session.close(workTablePath);
    std::string error;
    common::TableUse use(session, tables.goodsTablePath, tables.password, error);
    if (!use) {
        out.result = RuleResult::failure(kNoStockFieldsMessage, NoticeIcon::Error);
        return out;
    }
    const GoodsFieldPositions pos(session, *stock);
    // A negative record count is raised to 0, as its conversion to size_t would ask for an
    // enormous reservation.
    out.goods.reserve(static_cast<size_t>(std::max(session.recordCount(), 0)));
    const bool sales = group == 1;
    // The filter also collects: each accepted record goes into the list while the walk passes it.
    // Running it a second time therefore needs an emptied list.
    auto keep = [&](const rt::Row& r) {
        if (!goods::categoryMatches(textOf(r.get(pos.category)), categoryPath)) return false;
        const std::string flags = textOf(r.get(pos.flags));
        // The same rule as groupRefusal, applied silently: refused goods are left out of the list
        // instead of raising a notice.
        if (sales ? isDiscontinued(flags) : isKitGoods(flags)) return false;
        out.goods.push_back(pos.read(r));
        return true;
    };
    // Without a work table the walk is made only for what the filter collects; the count matters
    // only when it is negative, the sign of a failed read.
    if (workTablePath.empty()) {
        if (session.countWhere(keep) < 0) out.result = goodsReadFailure(session, tables);
    } else if (session.copyRecordsTo(workTablePath, keep, navigatorFieldNames(*stock)) < 0) {
        // The listing stands even when the scratch copy cannot be written.
        out.goods.clear();
        // The failed copy may already have collected some goods, hence the clearing above, without
        // which they would be listed twice. The goods table is selected again because countWhere
        // walks the current table.
        session.select(tables.goodsTablePath);
        if (session.countWhere(keep) < 0) out.result = goodsReadFailure(session, tables);
    }
    // A walk that broke off leaves part of the goods behind; a partial list must not pass for the
    // whole category.
    if (!out.result.ok) out.goods.clear();
    return out;
}

// Finds goods whose shortcut begins with the typed text: "AB" finds "AB" and "ABC" but not "A".
// Empty text returns an empty list without a failure, since as a prefix it would match every
// record.
GoodsListing listShortcutMatches(rt::TableSession& session, const DetailTables& tables, const std::string& text) {
    GoodsListing out;
    if (text.empty()) return out;
    if (auto unread = unreadGoodsTable(session, tables)) {
        out.result = *unread;
        return out;
    }
    const auto stock = warehouseStockFields(session, tables);
    if (!stock) {
        out.result = RuleResult::failure(kNoStockFieldsMessage, NoticeIcon::Error);
        return out;
    }
    std::string error;
    common::TableUse use(session, tables.goodsTablePath, tables.password, error);
    if (!use) return out;
    const GoodsFieldPositions pos(session, *stock);
    // The filter answers false for every record because only its collecting is wanted. A
    // successful walk thus counts 0, and a negative value still marks a failed read.
    const int walked = session.countWhere([&](const rt::Row& r) {
        const rt::Value v = r.get(pos.shortcut);
        const std::string* raw = v.rawText();
        const std::string shortcut = raw ? *raw : v.text();
        if (shortcut.compare(0, text.size(), text) != 0 || shortcut.size() < text.size()) return false;
        // Discontinued goods are dropped whatever the bill group, as no group is passed in; kits
        // stay in the list.
        if (isDiscontinued(textOf(r.get(pos.flags)))) return false;
        out.goods.push_back(pos.read(r));
        return false;
    });
    if (walked < 0) {
        out.goods.clear();
        out.result = goodsReadFailure(session, tables);
    }
    return out;
}

// Returns the 1-based row and column of a cell, or 0 and 0. The cells are trimmed before
// comparing, the wanted text is not.
std::pair<int, int> findMatrixCell(const std::string& text, const std::string& wanted) {
    std::pair<int, int> found{0, 0};
    if (text.empty()) return found;
    const std::vector<std::string> rows = common::splitItems(text, common::kMatrixRowSeparator);
    // The last row holds the column totals and each row's last cell its row total.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        // With 3 rows of 4 cells, rows 1 and 2 and columns 1 to 3 are searched. A text of a single
        // row has nothing but totals and finds nothing.
        const std::vector<std::string> cells = common::splitItems(rows[i], common::kMatrixCellSeparator);
        for (size_t j = 0; j + 1 < cells.size(); ++j) {
            if (common::trimSpaces(cells[j]) == wanted) {
                found = {static_cast<int>(i + 1), static_cast<int>(j + 1)};
                // Leaves only the current row, so the search goes on below. For a text standing in
                // rows 1 and 3, the answer is row 3, at its first matching column.
                break;
            }
        }
    }
    return found;
}

// Unlike findMatrixCell this also reaches the totals row and the row totals. A position outside
// the text, or one in a row that is too short, gives an empty text.
std::string matrixCell(int r, int c, const std::string& text) {
    if (r < 1 || c < 1 || text.empty()) return {};
    const std::vector<std::string> rows = common::splitItems(text, common::kMatrixRowSeparator);
    if (static_cast<int>(rows.size()) < r) return {};
    const std::vector<std::string> cells = common::splitItems(rows[static_cast<size_t>(r - 1)], common::kMatrixCellSeparator);
    if (static_cast<int>(cells.size()) < c) return {};
    return cells[static_cast<size_t>(c - 1)];
}

// Divides amount by quantity, taken from one of three places: plain fields, the matrix grand total
// against a single amount, or the same cell of two matrices. The position r, c matters only in the
// last case.
double unitCost(const std::string& flags, bool perCell, const std::string& quantityText, const std::string& amountText,
                int r, int c) {
    double q = 0, a = 0;
    if (!perCell) {
        q = rt::textToNumber(quantityText);
        a = rt::textToNumber(amountText);
    } else if (!goods::ExtensionFlags::of(flags).amountPerCell) {
        // The grand total is the last cell of the last row, so it follows the last separator. A
        // quantity text ending in "!12" with the amount 30 gives 2.5. Text without a separator is
        // read whole.
        const size_t bang = quantityText.rfind(common::kMatrixCellSeparator);
        q = rt::textToNumber(bang == std::string::npos ? quantityText : quantityText.substr(bang + 1));
        a = rt::textToNumber(amountText);
    } else {
        q = rt::textToNumber(matrixCell(r, c, quantityText));
        a = rt::textToNumber(matrixCell(r, c, amountText));
    }
    // Written as a negation so that a quantity that is not a number also gives 0. Negative stock
    // passes: -10 over -4 costs 2.5.
    if (!(std::abs(q) > 1e-7)) return 0;
    // Rounded to two decimals: 10 over 3 gives 3.33.
    return rt::roundTo(a / q, 2);
}

namespace {

// Walks the goods table in order to the first record the match accepts and reads it whole.
template <class Match>
std::optional<DetailGoods> firstGoods(rt::TableSession& session, const DetailTables& tables, Match match,
                                      bool needStock, bool* stockMissing = nullptr) {
    // Asked for before the goods table is opened for the walk, because this call makes its own use
    // of the same table.
    std::optional<std::pair<std::string, std::string>> stock = warehouseStockFields(session, tables);
    if (!stock) {
        // With needStock the search is given up here, and the flag lets the caller tell missing
        // stock fields from goods that were not found.
        if (needStock) {
            if (stockMissing) *stockMissing = true;
            return std::nullopt;
        }
        stock.emplace();  // no stock pair: those two fields read empty
    }
    std::string error;
    common::TableUse use(session, tables.goodsTablePath, tables.password, error);
    if (!use) return std::nullopt;
    const GoodsFieldPositions pos(session, *stock);
    std::optional<DetailGoods> hit;
    // The record is read inside the walk, while the row is at hand. Among several matches the
    // first in table order wins.
    if (!session.findFirst([&](const rt::Row& r) {
            if (!match(r, pos)) return false;
            hit = pos.read(r);
            return true;
        }))
        return std::nullopt;
    return hit;
}

// Turns the raw outcome of a search into the notice for the user. Missing stock fields are tested
// first, since they also leave the goods empty and would otherwise be reported as a miss.
GoodsLookup refusedOrFound(GoodsLookup out, int group, bool stockMissing) {
    if (stockMissing) {
        out.result = RuleResult::failure(kNoStockFieldsMessage, NoticeIcon::Error);
        out.goods.reset();
        return out;
    }
    if (!out.goods) {
        out.result = RuleResult::failure(kLookupMissMessage, NoticeIcon::Question);
        return out;
    }
    const std::string refusal = groupRefusal(out.goods->flags, group);
    if (!refusal.empty()) {
        out.result = RuleResult::failure(refusal, NoticeIcon::Question);
        // Refused goods are taken out of the answer, so a caller cannot put them on a line by
        // looking at the goods alone.
        out.goods.reset();
    }
    return out;
}

}  // namespace

// Finds the goods by item number and also the matrix cell the number stands for, with its titles.
// The match function fills row, column and titles while the walk runs; the goods join them when it
// ends.
GoodsLookup lookupByItemNumber(rt::TableSession& session, const DetailTables& tables, const std::string& text,
                               int group) {
    GoodsLookup out;
    bool stockMissing = false;
    out.goods = firstGoods(
        session, tables,
        [&](const rt::Row& r, const GoodsFieldPositions& pos) {
            const goods::ExtensionFlags flags = goods::ExtensionFlags::of(textOf(r.get(pos.flags)));
            const std::string barcode = textOf(r.get(pos.barcode));
            // Here the barcode field holds a matrix with one number for each cell, so the number's
            // place in it names the row and column.
            if (flags.itemNumberPerCell) {
                const auto [row, col] = findMatrixCell(barcode, text);
                // Leaving before anything is written keeps a record that does not match from
                // putting its cell into the answer.
                if (row == 0) return false;
                out.row = row;
                out.column = col;
                const std::string header = textOf(r.get(pos.header));
                // Item 1 of the header lists the row titles and item 2 the shared column titles.
                // For a number in row 2, column 3, the row title is the second entry of item 1.
                out.rowTitle = titleAt(common::splitItem(header, 1, common::kMatrixRowSeparator), row);
                if (flags.titlesPerRow) {
                    // Each row has its own column titles here, kept in the matching row of the
                    // content: row 2, column 3 takes the third entry of content row 2.
                    const std::string content = textOf(r.get(pos.content));
                    const std::string rowText = common::splitItem(content, row, common::kMatrixRowSeparator);
                    out.columnTitle = titleAt(rowText, col);
                } else if (flags.titlesShared()) {
                    out.columnTitle = titleAt(common::splitItem(header, 2, common::kMatrixRowSeparator), col);
                } else {
                    out.columnTitle.clear();
                }
                return true;
            }
            // One number for the whole goods, compared exactly and without trimming. Such goods
            // count as cell 1, 1 under the general title.
            if (barcode != text) return false;
            out.row = out.column = 1;
            out.rowTitle = out.columnTitle = kGeneralTitle;
            return true;
        },
        true, &stockMissing);
    return refusedOrFound(std::move(out), group, stockMissing);
}

// Finds goods by their exact name or code; another field name is answered as a miss without
// opening the table. No cell is chosen here, so row, column and titles are not set.
GoodsLookup lookupByField(rt::TableSession& session, const DetailTables& tables, const std::string& field,
                          const std::string& value, int group) {
    GoodsLookup out;
    const bool byName = field == goods::kGoodsName;
    if (!byName && field != goods::kGoodsCode) {
        out.result = RuleResult::failure(kLookupMissMessage, NoticeIcon::Question);
        return out;
    }
    bool stockMissing = false;
    out.goods = firstGoods(
        session, tables,
        [&](const rt::Row& r, const GoodsFieldPositions& pos) {
            return textOf(r.get(byName ? pos.name : pos.code)) == value;
        },
        true, &stockMissing);
    return refusedOrFound(std::move(out), group, stockMissing);
}

// Searches by exact code, name or shortcut. No group is applied, so discontinued goods and kits
// are found too, and without stock fields the goods still come back with those two texts empty.
BarcodeLookup lookupBarcode(rt::TableSession& session, const DetailTables& tables, const std::string& searchField,
                            const std::string& query) {
    BarcodeLookup out;
    if (query.empty()) {
        out.result = RuleResult::failure(kBarcodeEmptyMessage, NoticeIcon::Information);
        return out;
    }
    using namespace goods;
    // Only the three fields the box lists may be searched; another text names no field.
    if (searchField != kGoodsCode && searchField != kGoodsName && searchField != kGoodsShortcut) {
        out.result = RuleResult::failure(kBarcodeMissMessage, NoticeIcon::Information);
        return out;
    }
    out.goods = firstGoods(
        session, tables,
        [&](const rt::Row& r, const GoodsFieldPositions& pos) {
            const int at = searchField == kGoodsCode ? pos.code : searchField == kGoodsName ? pos.name : pos.shortcut;
            return textOf(r.get(at)) == query;
        },
        false);
    if (!out.goods) {
        out.result = RuleResult::failure(kBarcodeMissMessage, NoticeIcon::Information);
        return out;
    }
    // True only when there is a number matrix to show: the flag alone is not enough if the barcode
    // field is empty.
    out.perCellNumbers = goods::ExtensionFlags::of(out.goods->flags).itemNumberPerCell && !out.goods->barcode.empty();
    return out;
}

// Applies no group refusal, so discontinued goods and kits are returned as well. An empty answer
// may mean no such code, but also missing stock fields or a table that does not open.
std::optional<DetailGoods> findGoodsByCode(rt::TableSession& session, const DetailTables& tables,
                                           const std::string& code) {
    return firstGoods(session, tables, [&](const rt::Row& r, const GoodsFieldPositions& pos) {
        return textOf(r.get(pos.code)) == code;
    }, true);
}

}  // namespace bills
