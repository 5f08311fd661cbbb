/*
 * Carries the general settings window's values to and from storage: settings go out as key/value
 * pairs, warehouses come in from the goods table. Currency rows are meant to pass currencyRefusal
 * before currencyLists joins them into two "|" texts matched by position, since the joining itself
 * checks nothing. The text rules behind the refusals are declared once, while the program loads,
 * and shared by later calls.
 */
#include "app/core/shop_settings.h"

#include "common/core/ini_keys.h"
#include "common/core/setting_texts.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"

namespace app {

bool writeSettingsGroup(const std::string& iniPath, const std::string& password, const std::vector<IniWrite>& writes) {
    for (const auto& w : writes) {
        // A value of nothing but spaces counts as empty too; any other value is written untrimmed.
        if (common::trimSpaces(w.value).empty()) continue;  // an empty value keeps the stored one
        // Pairs ahead of the failing one have already been written by then; those after it are not
        // tried.
        if (!common::writeIniKey(iniPath, password, w.section, w.key, w.value)) return false;
    }
    return true;
}

namespace {

constexpr const char* kAmountSection = "金额控制";
constexpr const char* kCurrencyNamesKey = "货币名称";

// The currency names are one "|"-joined list, read back by every bill and checkout.
const common::SettingTextRule& currencyNamesRule() {
    static const common::SettingTextRule rule = common::declareSettingText(
        {"", kAmountSection, kCurrencyNamesKey, common::TextRule{kCurrencyNamesKey, common::TextUse::Value, {}}, "|"});
    return rule;
}

// The parameter names head the bill print's columns, whose titles are one "&" list.
const common::SettingTextRule& parameterTitleRule(bool horizontal) {
    // Both rules are built on the first call, whichever direction it asks for, and live for the
    // rest of the run, so the returned reference stays valid.
    static const common::SettingTextRule across = common::declareSettingText(
        {"", "标题控制", "横向", common::TextRule{"仓库表格横向参数命名", common::TextUse::Value, "&|"}});
    static const common::SettingTextRule down = common::declareSettingText(
        {"", "标题控制", "纵向", common::TextRule{"仓库表格纵向参数命名", common::TextUse::Value, "&|"}});
    return horizontal ? across : down;
}

// Declared before any window writes the keys.
[[maybe_unused]] const bool kShopSettingTextsDeclared =
    (currencyNamesRule(), parameterTitleRule(true), parameterTitleRule(false), true);

}  // namespace

std::optional<common::CellRefusal> currencyRefusal(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r.first);
    // Names are compared as a whole list first, because a duplicate shows only against the other
    // rows. Column 0 of the refusal is the name, column 1 the ratio.
    if (auto refused = common::uniqueNamesRefusal(kCurrencyNamesKey, names, "|"))
        return common::CellRefusal{static_cast<int>(refused->index), 0, refused->message};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (auto refusal = common::settingTextRefusal(currencyNamesRule(), names[i]))
            return common::CellRefusal{static_cast<int>(i), 0, *refusal};
    // Ratios come last, so a bad name in row 3 is reported before a bad ratio in row 0.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (auto refusal = common::ratioRefusal("兑换比例", rows[i].second))
            return common::CellRefusal{static_cast<int>(i), 1, *refusal};
    return std::nullopt;
}

std::optional<std::string> parameterTitleRefusal(bool horizontal, const std::string& title) {
    return common::settingTextRefusal(parameterTitleRule(horizontal), title);
}

std::pair<std::string, std::string> currencyLists(const std::vector<std::pair<std::string, std::string>>& rows) {
    if (rows.empty()) return {"元", "1"};
    std::string names, ratios;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The separator goes before every item but the first: rows ("元", "1") and ("美元", "７．２")
        // give "元|美元" and "1|7.2", so item n of one list belongs to item n of the other.
        if (i) {
            names += '|';
            ratios += '|';
        }
        names += rows[i].first;
        // Stored as the number it reads as: "７．２" is kept "7.2" for every reader of the file.
        ratios += rt::plainNumberText(rows[i].second);
    }
    return {names, ratios};
}

std::vector<WarehouseChoice> listWarehouseChoices(const std::string& tablePassword, std::string* error) {
    rt::TableSession session;
    std::vector<WarehouseChoice> out;
    // The code reads as the table shows it: "401", no decimals.
    for (const goods::WarehouseRecord& w : common::recordsIfAny<goods::WarehouseRecord>(
             session, rt::dataRoot() + "\\" + goods::warehouseTable().programPath(), tablePassword, error))
        out.push_back({w.name, rt::numberText(w.code)});
    return out;
}

std::string fixedWarehouseName(const std::vector<WarehouseChoice>& warehouses, const std::string& code,
                               const std::string& storedName) {
    // Codes are compared as text, which works for codes in the form listWarehouseChoices gives,
    // such as "401". A matching warehouse with an empty name is passed over, leaving the stored
    // name as the fallback.
    for (const WarehouseChoice& w : warehouses)
        if (w.code == code && !w.name.empty()) return w.name;
    return storedName;
}

}  // namespace app
