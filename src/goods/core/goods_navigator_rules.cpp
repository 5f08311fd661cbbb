#include "goods/core/goods_navigator_rules.h"

#include <algorithm>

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

bool fillGoodsWorkTable(rt::TableSession& s, const std::string& workTablePath, const std::string& goodsTablePath,
                        const std::string& chosenCategory) {
    if (!s.select(workTablePath) || !s.empty()) return false;
    const int n = s.appendFrom(goodsTablePath, [chosenCategory](const rt::Row& row) {
        const rt::Value v = row.get(kGoodsCategory);
        const std::string* raw = v.rawText();
        return categoryMatches(raw ? *raw : v.text(), chosenCategory);
    });
    return n >= 0;
}

namespace {

// Item k (1-based) of flags already split at "|", as flagItem gives it.
std::string flagOf(const std::vector<std::string>& items, int k) {
    if (k < 1 || k > static_cast<int>(items.size())) return "0";
    const std::string item = common::trimSpaces(items[k - 1]);
    return item.empty() ? "0" : item;
}

// The 1-based position of a field of the current table, found as a Row finds a name; 0, which
// reads as an empty value, when the table has no such field.
int fieldPosition(rt::TableSession& s, const std::string& name) {
    const int n = s.fieldCount();
    for (int pos = 1; pos <= n; ++pos)
        if (rt::asciiEqualNoCase(s.fieldName(pos), name)) return pos;
    return 0;
}

}  // namespace

std::string flagItem(const std::string& flags, int k) { return flagOf(common::splitItems(flags, "|"), k); }

std::string baseUnitOf(const std::string& unitList, const std::string& entrySep, const std::string& fieldSep) {
    if (unitList.empty()) return "";
    for (const std::string& entry : common::splitItems(unitList, entrySep)) {
        const std::vector<std::string> fields = common::splitItems(entry, fieldSep);
        for (const std::string& f : fields) {
            const double x = rt::textToNumber(f);
            if (rt::numEq(x, 1) || rt::numEq(x, 0)) return fields.front();
        }
    }
    return "";
}

std::string allUnitNames(const std::string& unitList, const std::string& entrySep, const std::string& fieldSep) {
    if (unitList.empty()) return "";
    std::string out;
    bool firstEntry = true;
    for (const std::string& entry : common::splitItems(unitList, entrySep)) {
        if (!firstEntry) out += "/";
        out += common::splitItems(entry, fieldSep).front();
        firstEntry = false;
    }
    return out;
}

NavigatorRow navigatorRowOf(const std::string& code, const std::string& name, const std::string& shortcut,
                            const std::string& flags, const std::string& units, const std::string& header) {
    // Seven flags are read per row; splitting the flags once per item made the flag text the
    // costliest part of a long listing.
    const std::vector<std::string> flagItems = common::splitItems(flags, "|");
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
    // Positions found once, not a name lookup per field of every record.
    const int code = fieldPosition(s, kGoodsCode), name = fieldPosition(s, kGoodsName),
              shortcut = fieldPosition(s, kGoodsShortcut), flags = fieldPosition(s, kGoodsFlags),
              units = fieldPosition(s, kGoodsUnits), header = fieldPosition(s, kGoodsHeader);
    s.countWhere([&](const rt::Row& r) {
        rows.push_back(navigatorRowOf(r.get(code).text(), r.get(name).text(), r.get(shortcut).text(),
                                      r.get(flags).text(), r.get(units).text(), r.get(header).text()));
        return false;
    });
    return rows;
}

bool goodsCodeExists(rt::TableSession& s, const std::string& goodsTablePath, const std::string& code) {
    return s.select(goodsTablePath) && s.countWhere([&](const rt::Row& r) { return r.text(kGoodsCode) == code; }) > 0;
}

std::string goodsPrintSettingsPath(const std::string& goodsDataFolder) { return goodsDataFolder + "\\dycc.ini"; }

}  // namespace goods
