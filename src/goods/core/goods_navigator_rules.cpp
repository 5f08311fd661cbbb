#include "goods/core/goods_navigator_rules.h"

#include <algorithm>
#include <optional>

#include "common/core/text_items.h"
#include "goods/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace goods {

bool categoryMatches(const std::string& goodsCategory, const std::string& chosenCategory) {
    if (goodsCategory.size() < chosenCategory.size()) return false;
    if (goodsCategory.compare(0, chosenCategory.size(), chosenCategory) != 0) return false;
    return goodsCategory.size() == chosenCategory.size() || goodsCategory[chosenCategory.size()] == '\\';
}

namespace {

// The positions of the fields a navigator row is made of, found once per walk, not per record.
struct NavigatorFields {
    int code = 0, name = 0, shortcut = 0, flags = 0, units = 0, header = 0;
    explicit NavigatorFields(const rt::Row& r)
        : code(r.position(kGoodsCode)), name(r.position(kGoodsName)), shortcut(r.position(kGoodsShortcut)),
          flags(r.position(kGoodsFlags)), units(r.position(kGoodsUnits)), header(r.position(kGoodsHeader)) {}
    NavigatorRow rowOf(const rt::Row& r) const {
        return navigatorRowOf(r.get(code).text(), r.get(name).text(), r.get(shortcut).text(), r.get(flags).text(),
                              r.get(units).text(), r.get(header).text());
    }
};

}  // namespace

bool fillGoodsWorkTable(rt::TableSession& s, const std::string& workTablePath, const std::string& goodsTablePath,
                        const std::string& chosenCategory, std::vector<NavigatorRow>* listed) {
    if (listed) listed->clear();
    if (!s.select(workTablePath) || !s.empty()) return false;
    // Field positions are found on the first record of the walk and hold for all of them.
    std::optional<NavigatorFields> fields;
    int category = 0;
    const int n = s.appendFrom(goodsTablePath, [&](const rt::Row& row) {
        if (!fields) {
            fields.emplace(row);
            category = row.position(kGoodsCategory);
        }
        const rt::Value v = row.get(category);
        const std::string* raw = v.rawText();
        const bool picked = categoryMatches(raw ? *raw : v.text(), chosenCategory);
        if (picked && listed) listed->push_back(fields->rowOf(row));
        return picked;
    });
    if (n < 0) {
        if (listed) listed->clear();
        return false;
    }
    // Should the copy ever pick records otherwise than one call per record in order, the rows
    // come from what the work table holds.
    if (listed && listed->size() != static_cast<size_t>(n)) *listed = navigatorRowsOf(s, workTablePath);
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

std::vector<NavigatorRow> navigatorRowsOf(rt::TableSession& s, const std::string& tablePath) {
    std::vector<NavigatorRow> rows;
    if (!s.select(tablePath)) return rows;
    rows.reserve(static_cast<size_t>(std::max(s.recordCount(), 0)));
    std::optional<NavigatorFields> fields;
    s.countWhere([&](const rt::Row& r) {
        if (!fields) fields.emplace(r);
        rows.push_back(fields->rowOf(r));
        return false;
    });
    return rows;
}

bool goodsCodeExists(rt::TableSession& s, const std::string& goodsTablePath, const std::string& code) {
    return s.select(goodsTablePath) && s.countWhere([&](const rt::Row& r) { return r.text(kGoodsCode) == code; }) > 0;
}

std::string goodsPrintSettingsPath(const std::string& goodsDataFolder) { return goodsDataFolder + "\\dycc.ini"; }

}  // namespace goods
