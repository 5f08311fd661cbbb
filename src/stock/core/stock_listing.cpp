/*
 * Builds the rows of the stock windows from a goods work table. A listing first copies the
 * admitted goods into that table; the row builders then walk it in record order, so entry k of a
 * result belongs to the k-th record visited. Each walk selects the table first, which changes the
 * session's current table, and looks up the field positions once before the first record. Goods
 * without usable stock flags still get an entry, because leaving them out would shift all later
 * rows.
 */
#include "stock/core/stock_listing.h"

#include <cmath>

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace stock {

namespace {

// The 1-based position of a field of the current table, 0 (an empty value) when it has none.
// Positions are found once per listing, not by name for every field of every record.
int fieldPosition(rt::TableSession& s, const std::string& name) {
    // warehousePairOf gives empty names for a missing warehouse; they end here as position 0,
    // which textOf turns into an empty text.
    if (name.empty()) return 0;
    const int n = s.fieldCount();
    for (int pos = 1; pos <= n; ++pos)
        if (s.fieldName(pos) == name) return pos;
    return 0;
}

// The field positions a stock listing reads.
struct StockFields {
    int code, name, flags, upper, lower, quantity, amount, totalQuantity, totalAmount, units, price, picture;
};

StockFields stockFieldsOf(rt::TableSession& s, const WarehousePair& pair) {
    using namespace goods;
    // The aggregate is filled by position, so this order must match the members of StockFields.
    // All of them are int, and a swapped pair would still compile.
    return {fieldPosition(s, kGoodsCode),          fieldPosition(s, kGoodsName),
            fieldPosition(s, kGoodsFlags),         fieldPosition(s, kGoodsUpper),
            fieldPosition(s, kGoodsLower),         fieldPosition(s, pair.quantityField),
            fieldPosition(s, pair.amountField),    fieldPosition(s, kGoodsTotalQuantity),
            fieldPosition(s, kGoodsTotalAmount),   fieldPosition(s, kGoodsUnits),
            fieldPosition(s, kGoodsPrice),         fieldPosition(s, kGoodsPicture)};
}

// Walks the work table's records in order.
template <class Visit>
bool eachRecord(rt::TableSession& s, const std::string& path, const WarehousePair& pair, Visit visit) {
    if (!s.select(path)) return false;
    const StockFields f = stockFieldsOf(s, pair);
    // The visitor does its work as a side effect and matches no record, so the count itself is of
    // no interest; only a negative result is taken as failure.
    return s.countWhere([&](const rt::Row& r) {
        visit(f, r);
        return false;
    }) >= 0;
}

std::string textOf(const rt::Row& r, int pos) { return pos > 0 ? r.get(pos).text() : std::string(); }

// Column 9: the unit, or the base unit of a unit list.
std::string unitCell(const std::string& units, const std::string& flags) {
    return goods::ExtensionFlags::of(flags).unitList ? goods::baseUnitOf(units, "&", "!") : units;
}

}  // namespace

std::string navigatorModeTitle(int mode) {
    switch (mode) {
    case 0: return "商品总库存表";
    case 1: return "基本参数库存表";
    case 2: return "二类结构库存表";
    case 3: return "高级参数库存表";
    default: return "";
    }
}

bool modeAdmits(NavigatorMode mode, const std::string& flags) {
    const goods::ExtensionFlags f = goods::ExtensionFlags::of(flags);
    // Tested before the switch so that kits are kept out of AllGoods too, which otherwise admits
    // everything.
    if (f.kit) return false;  // bundle kits keep a composition, not stock
    switch (mode) {
    case NavigatorMode::AllGoods: return true;
    case NavigatorMode::Basic: return f.onePerGoods();
    case NavigatorMode::TwoClass: return f.titlesShared();
    case NavigatorMode::Advanced: return f.titlesPerRow;
    }
    return false;
}

bool scopeAdmits(const ListingScope& scope, const rt::Row& goodsRow) {
    if (!modeAdmits(scope.mode, goodsRow.text(goods::kGoodsFlags))) return false;
    if (scope.allCategories) return true;
    const rt::Value v = goodsRow.get(goods::kGoodsCategory);
    // The raw text is used where the value offers one; a null pointer falls back to text().
    const std::string* raw = v.rawText();
    return goods::categoryMatches(raw ? *raw : v.text(), scope.category);
}

bool fillStockWorkTable(rt::TableSession& s, const std::string& workTablePath, const std::string& goodsTablePath,
                        const ListingScope& scope) {
    // The work table must be the current one before it is emptied and appended to. If the append
    // fails the old rows are already gone, so a false result does not mean the table is unchanged.
    if (!s.select(workTablePath) || !s.empty()) return false;
    return s.appendFrom(goodsTablePath, [scope](const rt::Row& r) { return scopeAdmits(scope, r); }) >= 0;
}

WarehousePair warehousePairOf(const goods::GoodsModuleState& state, int warehouseIndex) {
    const std::vector<std::string> names = goods::warehouseStockFieldNames(state);
    if (warehouseIndex < 0) return {};
    // The names lie in pairs, quantity before amount: index 2 takes names 4 and 5 and needs a list
    // of at least 6. A negative index is turned away first, as the cast would make it huge.
    const size_t at = static_cast<size_t>(warehouseIndex) * 2;
    if (at + 2 > names.size()) return {};
    return {names[at], names[at + 1]};
}

std::string stockCellValue(const std::string& fieldText, bool perCell) {
    std::string taken = fieldText;
    if (perCell) {
        // The grand total is whatever follows the last "!": "1!2!3&1!2!3" gives 3. A text without
        // "!" is read whole.
        const size_t bang = fieldText.rfind('!');
        taken = bang == std::string::npos ? fieldText : fieldText.substr(bang + 1);
    }
    return rt::numberText(rt::textToNumber(taken));
}

std::vector<NavigatorStockRow> navigatorStockRows(rt::TableSession& s, const std::string& workTablePath,
                                                  const WarehousePair& pair) {
    std::vector<NavigatorStockRow> rows;
    eachRecord(s, workTablePath, pair, [&](const StockFields& f, const rt::Row& r) {
        NavigatorStockRow row;
        const std::string flags = textOf(r, f.flags);
        row.texts[0] = textOf(r, f.code);
        row.texts[1] = textOf(r, f.name);
        row.texts[2] = flags;
        row.texts[3] = textOf(r, f.upper);
        row.texts[4] = textOf(r, f.lower);
        const goods::ExtensionFlags kept = goods::ExtensionFlags::of(flags);
        // The flags decide both whether there is stock to show and how each field is read. Columns
        // 5 and 11 are left empty by this routine.
        row.hasStock = kept.hasAllItems();
        if (row.hasStock) {
            row.texts[6] = stockCellValue(textOf(r, f.quantity), kept.quantityPerCell);
            row.texts[7] = stockCellValue(textOf(r, f.amount), kept.amountPerCell);
            // The all-warehouse total follows the same flag as the warehouse's own quantity, since
            // both are kept in the same form.
            row.texts[8] = stockCellValue(textOf(r, f.totalQuantity), kept.quantityPerCell);
            row.texts[9] = unitCell(textOf(r, f.units), flags);
            row.texts[10] = stockCellValue(textOf(r, f.totalAmount), kept.amountPerCell);
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

// The tolerance of 1e-7 keeps rounding in the figures from producing a mark. With limits 10 and 5,
// a quantity of 12 is Over, 10 is Normal and 3 is Short. Over is tested first, so with an upper
// limit of 5 below a lower limit of 10 a quantity of 7 comes out as Over.
StockMark stockMarkOf(double q, double u, double l) {
    // A limit of 0 is one nobody set: a goods is over or short only against a limit it has.
    const bool hasUpper = std::abs(u) > 1e-7, hasLower = std::abs(l) > 1e-7;
    if (hasUpper && q - u > 1e-7) return StockMark::Over;
    if (hasLower && q - l < -1e-7) return StockMark::Short;
    return StockMark::Normal;
}

int stockMarkColour(StockMark mark) {
    switch (mark) {
    case StockMark::Over: return 0x808000;   // RGB(0, 128, 128)
    case StockMark::Short: return 0x000080;  // RGB(128, 0, 0)
    case StockMark::Normal: break;
    }
    return 0x000000;
}

std::string differenceText(const std::string& a, const std::string& b) {
    return rt::numberText(rt::textToNumber(a) - rt::textToNumber(b));
}

std::vector<BasicStockRow> basicStockRows(rt::TableSession& s, const std::string& workTablePath,
                                          const WarehousePair& pair) {
    std::vector<BasicStockRow> rows;
    eachRecord(s, workTablePath, pair, [&](const StockFields& f, const rt::Row& r) {
        BasicStockRow row;
        const std::string flags = textOf(r, f.flags);
        row.texts[kBasicCode] = textOf(r, f.code);
        row.texts[kBasicName] = textOf(r, f.name);
        row.texts[kBasicFlags] = flags;
        row.texts[3] = textOf(r, f.upper);
        row.texts[4] = textOf(r, f.lower);
        row.hasStock = goods::ExtensionFlags::of(flags).hasAllItems();
        if (row.hasStock) {
            auto& t = row.texts;
            // These texts are taken as stored, without picking a grand total out of a matrix as
            // navigatorStockRows does, so the figures suit goods that keep one number per field.
            t[kBasicQuantity] = textOf(r, f.quantity);
            t[kBasicAmount] = textOf(r, f.amount);
            t[kBasicTotalQuantity] = textOf(r, f.totalQuantity);
            t[kBasicTotalAmount] = textOf(r, f.totalAmount);
            t[kBasicPrice] = textOf(r, f.price);
            t[kBasicPicture] = textOf(r, f.picture);
            // Reads cells assigned just above, so it has to come after them: a total of 10 with 4
            // in this warehouse leaves 6. The average column is not filled here.
            t[kBasicOtherQuantity] = differenceText(t[kBasicTotalQuantity], t[kBasicQuantity]);
            t[kBasicOtherAmount] = differenceText(t[kBasicTotalAmount], t[kBasicAmount]);
            t[kBasicUnit] = unitCell(textOf(r, f.units), flags);
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

std::vector<WarehouseCells> warehouseCellsOf(rt::TableSession& s, const std::string& workTablePath,
                                             const WarehousePair& pair) {
    std::vector<WarehouseCells> cells;
    eachRecord(s, workTablePath, pair, [&](const StockFields& f, const rt::Row& r) {
        WarehouseCells c;
        c.flags = textOf(r, f.flags);
        c.hasStock = goods::ExtensionFlags::of(c.flags).hasAllItems();
        if (c.hasStock) {
            c.quantity = textOf(r, f.quantity);
            c.amount = textOf(r, f.amount);
            c.totalQuantity = textOf(r, f.totalQuantity);
            c.totalAmount = textOf(r, f.totalAmount);
        }
        // Pushed even when hasStock is false, so the entries stay in step with the sheet rows.
        cells.push_back(std::move(c));
    });
    return cells;
}

bool workTableMatches(rt::TableSession& s, const std::string& workTablePath, const std::vector<std::string>& codes) {
    if (!s.select(workTablePath)) return false;
    const int code = fieldPosition(s, goods::kGoodsCode);
    size_t i = 0;
    bool same = true;
    const int n = s.countWhere([&](const rt::Row& r) {
        // The bound is checked before codes[i] is read, so surplus records count as a mismatch
        // instead of running past the list. The walk goes on after a mismatch.
        if (i >= codes.size() || r.get(code).text() != codes[i]) same = false;
        ++i;
        return false;
    });
    // i now holds the number of records visited; comparing it with the list catches a table that
    // has fewer records than there are codes.
    return n >= 0 && same && i == codes.size();
}

}  // namespace stock
