#include "goods/core/goods_navigator_rules.h"

#include <algorithm>

#include "common/core/text_items.h"
#include "goods/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace goods {

bool categoryMatches(const std::string& goodsCategory, const std::string& chosenCategory) {
    return rt::isPathAtOrBelow(goodsCategory, chosenCategory);
}

bool fillGoodsWorkTable(rt::TableSession& s, const std::string& workTablePath, const std::string& goodsTablePath,
                        const std::string& chosenCategory, std::vector<NavigatorRow>* listed) {
    if (listed) listed->clear();
    if (!s.select(workTablePath) || !s.empty()) return false;
    // SQLite tests the category on the stored records and copies the picked ones itself, so no
    // record of the goods table is handed to the program on the way.
    rt::StoredTest inCategory;
    inCategory.kind = rt::StoredTest::Kind::PathAtOrBelow;
    inCategory.field = kGoodsCategory;
    inCategory.text = chosenCategory;
    if (s.appendPassing(goodsTablePath, {inCategory}) < 0) return false;
    if (listed) *listed = navigatorRowsOf(s, workTablePath);
    return true;
}

namespace {

// Item k (1-based) of flags already split at "|", as flagItem gives it.
std::string_view flagOf(const std::vector<std::string_view>& items, int k) {
    if (k < 1 || k > static_cast<int>(items.size())) return "0";
    std::string_view item = items[k - 1];
    const size_t b = item.find_first_not_of(' ');
    if (b == std::string_view::npos) return "0";
    item = item.substr(b, item.find_last_not_of(' ') - b + 1);
    return item;
}

}  // namespace

std::string flagItem(const std::string& flags, int k) { return std::string(flagOf(common::splitItemViews(flags, "|"), k)); }

std::string baseUnitOf(const std::string& unitList, const std::string& entrySep, const std::string& fieldSep) {
    if (unitList.empty()) return "";
    for (std::string_view entry : common::splitItemViews(unitList, entrySep)) {
        const std::vector<std::string_view> fields = common::splitItemViews(entry, fieldSep);
        for (std::string_view f : fields) {
            const double x = rt::textToNumber(f);
            if (rt::numEq(x, 1) || rt::numEq(x, 0)) return std::string(fields.front());
        }
    }
    return "";
}

std::string allUnitNames(const std::string& unitList, const std::string& entrySep, const std::string& fieldSep) {
    if (unitList.empty()) return "";
    std::string out;
    bool firstEntry = true;
    for (std::string_view entry : common::splitItemViews(unitList, entrySep)) {
        if (!firstEntry) out += "/";
        out += common::splitItemView(entry, 1, fieldSep);
        firstEntry = false;
    }
    return out;
}

NavigatorRow navigatorRowOf(const std::string& code, const std::string& name, const std::string& shortcut,
                            const std::string& flags, const std::string& units, const std::string& header) {
    // Seven flags are read per row; splitting the flags once per item made the flag text the
    // costliest part of a long listing.
    const std::vector<std::string_view> flagItems = common::splitItemViews(flags, "|");
    NavigatorRow row;
    row.texts[0] = code;
    row.texts[1] = name;
    row.texts[2] = shortcut;
    for (int k = 1; k <= 5; ++k) row.checks[2 + k] = flagOf(flagItems, k) != "0";
    row.texts[8] = baseUnitOf(units, "&", "!");
    row.texts[9] = allUnitNames(units, "&", "!");
    row.checks[10] = flagOf(flagItems, 7) == "1";
    row.checks[11] = flagOf(flagItems, 8) == "1";
    row.texts[13] = common::splitItem(header, 1, "&");
    row.texts[14] = common::splitItem(header, 2, "&");
    return row;
}

int forEachNavigatorRow(rt::TableSession& s, const std::string& tablePath,
                        const std::function<void(NavigatorRow&&)>& take) {
    if (!s.select(tablePath)) return -1;
    // Only the fields a row is made of are read, at positions 1.. in this order.
    static const std::vector<std::string> kRowFields = {kGoodsCode,  kGoodsName,  kGoodsShortcut,
                                                        kGoodsFlags, kGoodsUnits, kGoodsHeader};
    return s.countWhereReading(kRowFields, [&](const rt::Row& r) {
        take(navigatorRowOf(r.get(1).text(), r.get(2).text(), r.get(3).text(), r.get(4).text(), r.get(5).text(),
                            r.get(6).text()));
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
