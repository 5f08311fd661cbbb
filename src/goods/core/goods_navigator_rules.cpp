#include "goods/core/goods_navigator_rules.h"

#include <algorithm>
#include <optional>

#include "common/core/text_items.h"
#include "goods/core/extension_flags.h"
#include "goods/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace goods {

bool categoryMatches(const std::string& goodsCategory, const std::string& chosenCategory) {
    return rt::isPathAtOrBelow(goodsCategory, chosenCategory);
}

bool fillGoodsWorkTable(rt::TableSession& s, const std::string& workTablePath, const std::string& goodsTablePath,
                        const std::string& chosenCategory, std::vector<NavigatorRow>* listed, int* copied) {
    if (listed) listed->clear();
    if (copied) *copied = -1;
    if (!s.select(workTablePath) || !s.empty()) return false;
    // SQLite tests the category on the stored records and copies the picked ones itself, so no
    // record of the goods table is handed to the program on the way.
    rt::StoredTest inCategory;
    inCategory.kind = rt::StoredTest::Kind::PathAtOrBelow;
    inCategory.field = kGoodsCategory;
    inCategory.text = chosenCategory;
    const int n = s.appendPassing(goodsTablePath, {inCategory});
    if (n < 0) return false;
    if (copied) *copied = n;
    if (listed) *listed = navigatorRowsOf(s, workTablePath);
    return true;
}

namespace {

// Hands `take` the items of `text` split at `separator` (the whole text when it is empty), as
// common::splitItemViews gives them, until `take` returns true; true when it did. A listing
// splits several texts per row, and making a list for each was much of its cost.
template <class Take>
bool anyItem(std::string_view text, std::string_view separator, Take&& take) {
    if (separator.empty()) return take(text);
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        if (take(text.substr(from, at == std::string_view::npos ? at : at - from))) return true;
        if (at == std::string_view::npos) return false;
        from = at + separator.size();
    }
}

}  // namespace

bool keptPerParameterCell(const std::string& flags, int levelOneValues, int levelTwoValues) {
    return ExtensionFlags::of(flags).quantityPerCell && levelOneValues > 0 && levelTwoValues > 0;
}

bool keptPerParameterCell(const std::string& flags, const std::string& header) {
    // A non-empty list holds at least one value; only whether there is one matters here.
    const bool levelOne = !common::splitItemView(header, 1, "&").empty();
    const bool levelTwo = !common::splitItemView(header, 2, "&").empty();
    return keptPerParameterCell(flags, levelOne ? 1 : 0, levelTwo ? 1 : 0);
}

std::string baseUnitOf(std::string_view unitList, std::string_view entrySep, std::string_view fieldSep) {
    if (unitList.empty()) return "";
    std::string_view base;
    anyItem(unitList, entrySep, [&](std::string_view entry) {
        std::optional<std::string_view> first;
        return anyItem(entry, fieldSep, [&](std::string_view f) {
            if (!first) first = f;
            const double x = rt::textToNumber(f);
            if (!rt::numEq(x, 1) && !rt::numEq(x, 0)) return false;
            base = *first;
            return true;
        });
    });
    return std::string(base);
}

std::string allUnitNames(std::string_view unitList, std::string_view entrySep, std::string_view fieldSep) {
    if (unitList.empty()) return "";
    // The names and their slashes are fewer bytes than the list.
    std::string out;
    out.reserve(unitList.size());
    bool firstEntry = true;
    anyItem(unitList, entrySep, [&](std::string_view entry) {
        if (!firstEntry) out += "/";
        out += common::splitItemView(entry, 1, fieldSep);
        firstEntry = false;
        return false;
    });
    return out;
}

bool NavigatorRow::isChecked(int column) const {
    return std::find(checked.begin(), checked.end(), column) != checked.end();
}

namespace {

// The parts of a navigator row made of one field each, so that a listing reads each field just
// before its part is made (a text read from a record of another kind lasts until the next read).
void putNavigatorFlags(NavigatorRow& row, std::string_view flags) {
    const ExtensionFlags f = ExtensionFlags::of(flags);
    row.checked.clear();
    for (int k = 0; k < ExtensionFlags::kManagedColumns; ++k)
        if (f.managed(k)) row.checked.push_back(3 + k);
    if (f.discontinued) row.checked.push_back(10);
    if (f.kit) row.checked.push_back(11);
}

void putNavigatorUnits(NavigatorRow& row, std::string_view units) {
    row.texts[8] = baseUnitOf(units, "&", "!");
    row.texts[9] = allUnitNames(units, "&", "!");
}

void putNavigatorHeader(NavigatorRow& row, std::string_view header) {
    row.texts[13] = common::splitItem(header, 1, "&");
    row.texts[14] = common::splitItem(header, 2, "&");
}

}  // namespace

NavigatorRow navigatorRowOf(std::string_view code, std::string_view name, std::string_view shortcut,
                            std::string_view flags, std::string_view units, std::string_view header) {
    NavigatorRow row;
    row.texts[0] = code;
    row.texts[1] = name;
    row.texts[2] = shortcut;
    putNavigatorFlags(row, flags);
    putNavigatorUnits(row, units);
    putNavigatorHeader(row, header);
    return row;
}

int forEachNavigatorRow(rt::TableSession& s, const std::string& tablePath,
                        const std::function<void(NavigatorRow&&)>& take) {
    if (!s.select(tablePath)) return -1;
    // Only the fields a row is made of are read, at positions 1.. in this order.
    static const std::vector<std::string> kRowFields = {kGoodsCode,  kGoodsName,  kGoodsShortcut,
                                                        kGoodsFlags, kGoodsUnits, kGoodsHeader};
    // One row serves the whole listing: `take` takes its texts over, and the list of its checked
    // columns keeps its room from row to row.
    NavigatorRow row;
    return s.countWhereReading(kRowFields, [&](const rt::Row& r) {
        // Each text is read where the record holds it and copied once, into the row.
        row.texts.assign(kNavigatorColumns, {});
        for (int k = 0; k < 3; ++k) row.texts[static_cast<size_t>(k)] = r.textAt(k + 1);
        putNavigatorFlags(row, r.textAt(4));
        putNavigatorUnits(row, r.textAt(5));
        putNavigatorHeader(row, r.textAt(6));
        take(std::move(row));
        return true;
    });
}

std::vector<NavigatorRow> navigatorRowsOf(rt::TableSession& s, const std::string& tablePath) {
    std::vector<NavigatorRow> rows;
    if (s.select(tablePath)) rows.reserve(static_cast<size_t>(std::max(s.recordCount(), 0)));
    forEachNavigatorRow(s, tablePath, [&](NavigatorRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

bool goodsCodeExists(rt::TableSession& s, const std::string& goodsTablePath, const std::string& code) {
    return s.select(goodsTablePath) && s.countWhere([&](const rt::Row& r) { return r.text(kGoodsCode) == code; }) > 0;
}

std::string goodsPrintSettingsPath(const std::string& goodsDataFolder) { return goodsDataFolder + "\\dycc.ini"; }

}  // namespace goods
